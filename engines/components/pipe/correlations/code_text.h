#pragma once
// Comparison of a fixed-width code or text field with a word, without the
// full length scan: the field equals the word padded with blanks (a NUL
// after the first character ends the field). Same result as comparing the
// trimmed field; used on the per-segment path.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace pipe_eng {

// True when field f equals word w padded with blanks (or ended by a NUL).
inline bool field_is(std::string_view f, std::string_view w) noexcept {
  if (f.size() < w.size() || f.compare(0, w.size(), w) != 0) return false;
  for (std::size_t i = w.size(); i < f.size(); ++i) {
    if (f[i] == '\0' && i >= 1) return true;
    if (f[i] != ' ') return false;
  }
  return true;
}

// True when field f is all blanks up to its end or a NUL after its first character.
inline bool field_blank(std::string_view f) noexcept {
  // Long option fields are mostly all blank: compare them in blocks first.
  static constexpr char kBlanks[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::size_t i = 0;
  while (f.size() - i >= sizeof kBlanks && std::memcmp(f.data() + i, kBlanks, sizeof kBlanks) == 0)
    i += sizeof kBlanks;
  if (i > 0) return field_is(f.substr(i), {}) || (f[i] == '\0');
  return field_is(f, {});
}

}  // namespace pipe_eng
