// Blank packing and justification.
#include "engines/zwklib/common/blank_pack.h"

#include <algorithm>
#include <string>

#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"

namespace zwk {

namespace ft = ftext;

namespace {

std::string_view view(std::span<char> s) { return std::string_view(s.data(), s.size()); }

void blank_from(std::span<char> s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) s[i] = ' ';
}

// Library switch 67: a function result field shorter than the text it gets
// is reported (the text is cut all the same).
void report_short_result(std::string_view headline, std::string_view s) {
  USERMSG1(headline);
  USERMSG1(s);
}

// The packing shared by PACKCS and PACKCS1. A blank field counts 1. A field
// without pattern, or with nothing but trailing blanks from it on, is left
// as it is and counts up to its last non-blank (its whole length when pattern
// is not there). Otherwise the characters from pattern up to the last
// non-blank are kept where keep(k) says so, moved up, and the rest blanked.
template <class Keep>
void pack_from(std::span<char> s, int32_t& n, std::string_view pattern, Keep keep) {
  const std::string_view v = view(s);
  if (ft::is_blank_text(v)) {
    n = 1;
    return;
  }
  const std::size_t p = v.find(pattern);
  if (p == std::string_view::npos) {
    n = static_cast<int32_t>(s.size());
    return;
  }
  const std::size_t t = ft::last_nonblank(v);
  if (p >= t) {  // only trailing blanks
    n = static_cast<int32_t>(t);
    return;
  }
  // keep may look at position k + 1 ahead of the write position: out <= k
  // always, so that character is still the original one.
  std::size_t out = p;
  for (std::size_t k = p; k < t; ++k)
    if (keep(k)) s[out++] = s[k];
  blank_from(s, out);
  n = static_cast<int32_t>(out);
}

}  // namespace

void PACKCS(std::span<char> s, int32_t& n) {
  static int32_t handle = 0;
  TraceScope trace(handle, "packcs");
  pack_from(s, n, " ", [&](std::size_t k) { return !ft::is_blank(s[k]); });
}

void PACKCS1(std::span<char> s, int32_t& n) {
  static int32_t handle = 0;
  TraceScope trace(handle, "packcs");
  // A blank is kept only when the next character is not blank, so the last
  // blank of each run survives.
  pack_from(s, n, "  ", [&](std::size_t k) {
    const bool next_blank = (k + 1 >= s.size()) || ft::is_blank(s[k + 1]);
    return !(ft::is_blank(s[k]) && next_blank);
  });
}

void LJCS(std::span<char> s, int32_t& n) {
  static int32_t handle = 0;
  TraceScope trace(handle, "packcs");
  const std::string_view v = view(s);
  if (ft::is_blank_text(v)) {
    n = 1;
    return;
  }
  const std::size_t t = ft::last_nonblank(v);
  n = static_cast<int32_t>(t);
  if (!ft::is_blank(s[0])) return;
  const std::size_t f = ft::first_nonblank(v);  // 1-based
  std::copy(s.begin() + static_cast<std::ptrdiff_t>(f - 1),
            s.begin() + static_cast<std::ptrdiff_t>(t), s.begin());
  blank_from(s, t - f + 1);
  n = static_cast<int32_t>(t - f + 1);
}

void LENCS(std::string_view s, int32_t& n) {
  static int32_t handle = 0;
  TraceScope trace(handle, "packcs");
  n = static_cast<int32_t>(ft::last_nonblank(s));
}

void CJCS2(std::span<char> s, int32_t w) {
  static int32_t handle = 0;
  TraceScope trace(handle, "cjcs");
  const std::string_view v = view(s);
  if (ft::is_blank_text(v)) return;
  const int64_t t = static_cast<int64_t>(ft::last_nonblank(v));
  const int64_t width = std::min<int64_t>(w, static_cast<int64_t>(s.size()));
  const int64_t b = std::max<int64_t>(0, width - t);
  const int64_t c = static_cast<int64_t>(ft::first_nonblank(v));
  const int64_t d = (c > b ? c - b : b - c) / 2;
  if (d == 0) return;
  auto at = [&](int64_t pos) -> char& { return s[static_cast<std::size_t>(pos - 1)]; };
  if (c > b) {
    for (int64_t k = c; k <= t; ++k) at(k - d) = at(k);
    for (int64_t k = t - d + 1; k <= t; ++k) at(k) = ' ';
  } else {
    for (int64_t k = t; k >= c; --k) at(k + d) = at(k);
    for (int64_t k = c; k <= c + d - 1; ++k) at(k) = ' ';
  }
}

void CJCS1(std::span<char> s) { CJCS2(s, 32768); }

int32_t FNBC(std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "fnbc");
  const std::size_t f = ft::first_nonblank(s);
  return f == 0 ? 1 : static_cast<int32_t>(f);
}

void LJCF(std::span<char> result, std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "ljcf");
  const std::size_t c = static_cast<std::size_t>(FNBC(s));
  const std::string_view left = c <= s.size() ? s.substr(c - 1) : std::string_view{};
  if (zwk_switch(ZwkSwitch::kShortResultReport) &&
      static_cast<int64_t>(result.size()) < LENCFQ1(left))
    report_short_result("LJCF declared too small for string:", s);
  const std::string work(left);  // the result field may be the argument's own
  ft::assign(result, work);
}

void RJCF(std::span<char> result, std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "rjcf");
  int32_t t32 = 0;
  LENCS(s, t32);
  const std::size_t t = static_cast<std::size_t>(t32);
  const std::size_t r = result.size();
  std::string work(r, ' ');
  if (t <= r)
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(t),
              work.begin() + static_cast<std::ptrdiff_t>(r - t));
  else
    std::copy(s.begin() + static_cast<std::ptrdiff_t>(t - r),
              s.begin() + static_cast<std::ptrdiff_t>(t), work.begin());
  ft::assign(result, work);
}

void CJCF(std::span<char> result, std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "cjcf");
  const std::size_t c = static_cast<std::size_t>(FNBC(s));
  const std::size_t t = ft::last_nonblank(s);
  const std::size_t w = t >= c ? t - c + 1 : 0;
  const std::size_t r = result.size();
  const std::string_view span = c <= s.size() ? s.substr(c - 1) : std::string_view{};
  std::string work(r, ' ');
  if (w < r) {
    const std::size_t f = (r - w - 1) / 2;
    const std::size_t len = std::min(span.size(), r - f);
    std::copy(span.begin(), span.begin() + static_cast<std::ptrdiff_t>(len),
              work.begin() + static_cast<std::ptrdiff_t>(f));
  } else {
    std::copy(span.begin(), span.begin() + static_cast<std::ptrdiff_t>(r), work.begin());
  }
  ft::assign(result, work);
}

void PACKCF(std::span<char> result, std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "packcf");
  std::string work(s);
  int32_t n = 0;
  PACKCS(work, n);
  if (zwk_switch(ZwkSwitch::kShortResultReport) && static_cast<int64_t>(result.size()) < n)
    report_short_result("PACKCF declared too small for string:", s);
  ft::assign(result, work);
}

}  // namespace zwk
