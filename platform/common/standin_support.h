#pragma once
// The few helpers the platform stand-ins share: blank-padded text fields and
// the guard of their C entry points. The stand-ins play outside libraries, so
// they carry their own copies and use nothing of the engine.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <utility>

namespace standin {

// ------------------------------------------------------------ text fields
// A field is blank-padded on the right; only the space is blank. A NUL in
// position 2 or later ends the meaningful part (a C caller's terminator).

inline constexpr char to_upper(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline constexpr char to_lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The field without its trailing blanks (NUL counts as a character).
inline std::string_view rtrim(std::string_view t) noexcept {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

inline bool is_blank_text(std::string_view t) noexcept { return rtrim(t).empty(); }

// The meaningful part: up to the last non-blank, cut before a NUL that stands
// in position 2 or later; a blank field gives "".
inline std::string_view trimmed(std::string_view t) noexcept {
  t = rtrim(t);
  if (t.size() >= 2) {
    const std::size_t nul = t.find('\0');
    if (nul != std::string_view::npos && nul >= 1) t = rtrim(t.substr(0, nul));
  }
  return t;
}

// The comparison text: the field up to its first NUL wherever it stands,
// without trailing blanks.
inline std::string_view cmptext(std::string_view t) noexcept {
  const std::size_t nul = t.find('\0');
  if (nul != std::string_view::npos) t = t.substr(0, nul);
  return rtrim(t);
}

// Keyword comparison: both trimmed, only the 26 Latin letters folded.
inline bool keyword_equal(std::string_view a, std::string_view b) noexcept {
  a = trimmed(a);
  b = trimmed(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

// dst := src, blank-padded on the right or cut at the field's width.
inline void assign(std::span<char> dst, std::string_view src) noexcept {
  std::size_t i = 0;
  for (; i < dst.size() && i < src.size(); ++i) dst[i] = src[i];
  for (; i < dst.size(); ++i) dst[i] = ' ';
}
inline void assign(char* dst, std::size_t len, std::string_view src) noexcept {
  assign(std::span<char>(dst, len), src);
}
template <std::size_t N>
inline void assign(char (&field)[N], std::string_view src) noexcept {
  assign(std::span<char>(field, N), src);
}

// A view over a char array member of a C record.
template <std::size_t N>
inline std::string_view view(const char (&field)[N]) noexcept {
  return std::string_view(field, N);
}

// ------------------------------------------------------ C entry guard
// No exception leaves a stand-in through its C interface: an entry that is
// ended by one hands back a positive status instead.
inline constexpr int32_t kFatalStatus = 99;
inline constexpr int32_t kNoMemoryStatus = 98;

// Runs f; f writes *status itself on the normal path. status may be null.
template <class F>
void c_entry_guard(int32_t* status, F&& f) noexcept {
  try {
    f();
  } catch (const std::bad_alloc&) {
    if (status) *status = kNoMemoryStatus;
  } catch (...) {
    if (status) *status = kFatalStatus;
  }
}

// For entries without a status argument: 0 when f ran to its end, else the
// positive status.
template <class F>
int32_t c_entry_guard(F&& f) noexcept {
  int32_t st = 0;
  c_entry_guard(&st, std::forward<F>(f));
  return st;
}

}  // namespace standin
