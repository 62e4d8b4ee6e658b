// Effective length, joining, case conversion and NUL-terminated texts.
#include "engines/zwklib/common/text_lengths.h"

#include <algorithm>
#include <string>

#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace zwk {

namespace ft = ftext;

namespace {

int32_t lencfq1_traced(int32_t& handle, std::string_view s) {
  TraceScope trace(handle, "lencfq1");
  return static_cast<int32_t>(std::max(ft::efflen(s), 1));
}

// One piece appended after the effective end of d (or into a blank d).
void append_piece(std::span<char> d, std::string_view piece, int32_t gap) {
  const std::string_view dv(d.data(), d.size());
  if (ft::is_blank_text(dv)) {
    ft::assign(d, piece);
    return;
  }
  // A negative gap would move the insertion point back into (or in front of)
  // the text already present; it counts as no gap.
  const int64_t end = ft::efflen(dv);
  const int64_t pos = end + std::max<int64_t>(gap, 0) + 1;
  if (pos > static_cast<int64_t>(d.size())) return;
  // The gap is made of blanks even where the text ended at a NUL, so that
  // the NUL cannot hide the piece behind it.
  for (int64_t k = end; k < pos - 1; ++k) d[static_cast<std::size_t>(k)] = ' ';
  ft::assign(d.subspan(static_cast<std::size_t>(pos - 1)), piece);
}

void convert_case(std::span<char> s, char (*conv)(char)) {
  const std::size_t t = ft::last_nonblank(std::string_view(s.data(), s.size()));
  for (std::size_t i = 0; i < t; ++i) s[i] = conv(s[i]);
}

char lower(char c) { return ft::to_lower(c); }
char upper(char c) { return ft::to_upper(c); }

// Blanks f from the position of c's first NUL onwards.
void blank_from_nul(std::span<char> f, std::string_view c) {
  const std::size_t nul = c.find('\0');
  if (nul == std::string_view::npos) return;
  for (std::size_t i = nul; i < f.size(); ++i) f[i] = ' ';
}

}  // namespace

int32_t LENCFQ1(std::string_view s) {
  static int32_t handle = 0;
  return lencfq1_traced(handle, s);
}
int32_t LENCFQ1_B(std::string_view s) {
  static int32_t handle = 0;
  return lencfq1_traced(handle, s);
}
int32_t LENCFQ1_C(std::string_view s) {
  static int32_t handle = 0;
  return lencfq1_traced(handle, s);
}
int32_t LENCFQ1_D(std::string_view s) {
  static int32_t handle = 0;
  return lencfq1_traced(handle, s);
}
int32_t LENCFQ1_E(std::string_view s) {
  static int32_t handle = 0;
  return lencfq1_traced(handle, s);
}

void qconcat_pieces(std::span<char> d, std::initializer_list<std::string_view> pieces,
                    int32_t gap, bool blank_first) {
  if (blank_first) ft::assign(d, "");
  for (std::string_view p : pieces) append_piece(d, p, gap);
}

using sv = std::string_view;

void QCONCAT(std::span<char> d, sv p1, int32_t gap) { qconcat_pieces(d, {p1}, gap, false); }
void QCONCAT2(std::span<char> d, sv p1, int32_t gap) { qconcat_pieces(d, {p1}, gap, false); }
void QCONCAT_2(std::span<char> d, sv p1, int32_t gap) { qconcat_pieces(d, {p1}, gap, false); }
void QCONCAT2I(std::span<char> d, sv p1, int32_t gap) { qconcat_pieces(d, {p1}, gap, true); }
void QCONCAT_2I(std::span<char> d, sv p1, int32_t gap) { qconcat_pieces(d, {p1}, gap, true); }

void QCONCAT3(std::span<char> d, sv p1, sv p2, int32_t gap) {
  qconcat_pieces(d, {p1, p2}, gap, false);
}
void QCONCAT_3(std::span<char> d, sv p1, sv p2, int32_t gap) {
  qconcat_pieces(d, {p1, p2}, gap, false);
}
void QCONCAT3I(std::span<char> d, sv p1, sv p2, int32_t gap) {
  qconcat_pieces(d, {p1, p2}, gap, true);
}
void QCONCAT_3I(std::span<char> d, sv p1, sv p2, int32_t gap) {
  qconcat_pieces(d, {p1, p2}, gap, true);
}

void QCONCAT4(std::span<char> d, sv p1, sv p2, sv p3, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3}, gap, false);
}
void QCONCAT_4(std::span<char> d, sv p1, sv p2, sv p3, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3}, gap, false);
}
void QCONCAT4I(std::span<char> d, sv p1, sv p2, sv p3, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3}, gap, true);
}
void QCONCAT_4I(std::span<char> d, sv p1, sv p2, sv p3, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3}, gap, true);
}

void QCONCAT5(std::span<char> d, sv p1, sv p2, sv p3, sv p4, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4}, gap, false);
}
void QCONCAT_5(std::span<char> d, sv p1, sv p2, sv p3, sv p4, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4}, gap, false);
}
void QCONCAT5I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4}, gap, true);
}
void QCONCAT_5I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4}, gap, true);
}

void QCONCAT6(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5}, gap, false);
}
void QCONCAT_6(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5}, gap, false);
}
void QCONCAT6I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5}, gap, true);
}
void QCONCAT_6I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5}, gap, true);
}

void QCONCAT7(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6}, gap, false);
}
void QCONCAT_7(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6}, gap, false);
}
void QCONCAT7I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6}, gap, true);
}
void QCONCAT_7I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6}, gap, true);
}

void QCONCAT8(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, sv p7, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6, p7}, gap, false);
}
void QCONCAT_8(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, sv p7, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6, p7}, gap, false);
}
void QCONCAT8I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, sv p7, int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6, p7}, gap, true);
}
void QCONCAT_8I(std::span<char> d, sv p1, sv p2, sv p3, sv p4, sv p5, sv p6, sv p7,
                int32_t gap) {
  qconcat_pieces(d, {p1, p2, p3, p4, p5, p6, p7}, gap, true);
}

void UTOL(std::span<char> s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "utol");
  convert_case(s, lower);
}
void LTOU(std::span<char> s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "ltou");
  convert_case(s, upper);
}
void ZWKL_LOWERCASE(std::span<char> s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "utol");
  convert_case(s, lower);
}
void ZWKL_UPPERCASE(std::span<char> s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "ltou");
  convert_case(s, upper);
}
void F_UTOL(std::span<char> result, std::string_view s) {
  static int32_t handle = 0;
  TraceScope trace(handle, "f_utol");
  std::string work(s);
  UTOL(work);
  ft::assign(result, work);
}

void F_F2C(std::span<char> result, std::string_view f) {
  std::string work(f);
  put_nul(work, f);
  ft::assign(result, work);
}
int32_t F2C1(std::span<char> s) {
  const std::size_t t = ft::last_nonblank(std::string_view(s.data(), s.size()));
  put_nul(s, std::string_view(s.data(), t));
  return static_cast<int32_t>(t + 1);
}

void C2F(std::string_view c, std::span<char> f) {
  if (!ft::padded_equal(c, std::string_view(f.data(), f.size()))) ft::assign(f, c);
  blank_from_nul(f, c);
}
void F_C2F(std::span<char> result, std::string_view c) {
  std::string work(c);
  blank_from_nul(work, c);
  ft::assign(result, work);
}
void C2F1(std::span<char> s) { blank_from_nul(s, std::string_view(s.data(), s.size())); }

}  // namespace zwk
