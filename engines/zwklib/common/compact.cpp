#include "engines/zwklib/common/compact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/compact_steps.h"
#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"

namespace zwk {
namespace {

// Trace handle words, one per routine (SIG10_R is a second entry of SIG10).
int32_t h_rcompact = 0;
int32_t h_rcompact_2 = 0;
int32_t h_rcompact_replace_e = 0;
int32_t h_sig10 = 0;
int32_t h_fcompact_d = 0;
int32_t h_fcompact_r = 0;
int32_t h_rcompact_d = 0;
int32_t h_rcompact_r = 0;

using compact_steps::Field;
using compact_steps::kWork;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_blank(const Field& f, std::size_t from = 0) {
  for (std::size_t i = from; i < kWork; ++i)
    if (f[i] != ' ') return false;
  return true;
}

bool has_digit(const Field& f) {
  for (const char c : f)
    if (is_digit(c)) return true;
  return false;
}

std::size_t find(const Field& f, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < kWork; ++i)
    if (f[i] == c) return i;
  return kWork;
}

std::string_view view(const Field& f) { return std::string_view(f.data(), f.size()); }

// Moves f[from..] to the start of to (blank before) and blanks it in f.
void move_tail(Field& f, std::size_t from, Field& to) {
  to.fill(' ');
  for (std::size_t i = from; i < kWork; ++i) {
    to[i - from] = f[i];
    f[i] = ' ';
  }
}

// Runs of nines that the run time leaves unrounded, with the power of ten
// they stand for.
struct NinesRow {
  std::string_view run;
  std::string_view power;
};
constexpr NinesRow kNines[] = {
    {".9999999", "1"},   {"9.999999", "10"},  {"99.99999", "100"},
    {"999.9999", "1E3"}, {"9999.999", "1E4"}, {"99999.99", "1E5"},
    {"999999.9", "1E6"}, {"9999999.", "1E7"}, {"99999999", "1E8"},
};

// Writes the self-check line when the compacted text no longer reads as the
// value of its input (both read from their first 12 characters).
void self_check(std::string_view input, std::string_view result) {
  double before = 0.0, after = 0.0;
  if (!fmt::read_F(input.substr(0, 12), before) || !fmt::read_F(result.substr(0, 12), after)) return;
  if (before == after || (std::isnan(before) && std::isnan(after))) return;
  fmt::FreeLine line;
  line << "RCOMPACT error: " << before << after;
  uio::write_free(6, line);
}

// The work field: the first kWork characters of the text without blanks.
Field packed_field(std::string_view input) {
  Field n;
  ftext::assign(std::span<char>(n), input.substr(0, std::min(kWork, input.size())));
  int32_t len = 0;
  PACKCS(n, len);
  return n;
}

// The rebuilt number into the text (checked under the self-check switch);
// its packed length.
int32_t write_rebuilt(std::span<char> text, std::string_view input, std::string_view sign,
                      const Field& n, const Field& f, const Field& e) {
  compact_steps::Joined joined;
  int32_t packed = 0;
  const std::string_view result = compact_steps::joined_text(sign, n, f, e, joined, packed);
  if (zwk_switch(ZwkSwitch::kCompactSelfCheck)) self_check(input, result);
  ftext::assign(text, result);
  return packed;
}

// The compaction itself; returns the length of the result (the packed length
// when the text was rebuilt, otherwise LENCFQ1 of the result).
int32_t compact(std::span<char> text) {
  const std::string_view input(text.data(), text.size());
  Field n_field = packed_field(input);
  const Field s_copy = n_field;
  const bool had_point = find(n_field, '.') != kWork;

  Field e_field, f_field;
  const bool has_exponent = compact_steps::split_exponent(n_field, e_field);
  bool changed = has_exponent && compact_steps::trim_exponent(e_field);
  if (compact_steps::split_fraction(n_field, f_field)) changed = true;
  if (!had_point && has_exponent && compact_steps::shift_mantissa_zeros(n_field, e_field))
    changed = true;
  std::string_view sign;
  if (compact_steps::take_sign(n_field, sign)) changed = true;
  compact_steps::single_fraction_digit(n_field, f_field, e_field);

  if (changed) return write_rebuilt(text, input, sign, n_field, f_field, e_field);
  // Nothing to shorten.
  ftext::assign(text, compact_steps::unchanged_text(input, ftext::trimmed(view(s_copy))));
  return LENCFQ1(input);
}

// ---- SIG10 ----

// Decimal digits of |x| rounded to n significant digits, and the exponent
// X with |x| = d1.d2...dn x 10**X.
struct Sci {
  char digits[24];
  int exp10;
};
Sci scientific(double x, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(x));
  Sci s{};
  int k = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (is_digit(*p)) s.digits[k++] = *p;
  s.digits[k] = '\0';
  s.exp10 = std::atoi(p + 1);
  return s;
}

std::string to_11(std::string r) {
  r.resize(11, ' ');
  return r;
}

std::string with_exponent(std::string r, char letter, int e) {
  if (letter != '\0') r.push_back(letter);
  r += std::to_string(e);
  return r;
}

// x >= 1e7: ' d.dddddEee', or with switch 26 ' dddddddEee' (the digits as a
// whole number times ten to the power ee).
std::string sig10_large_positive(double x) {
  if (zwk_switch(ZwkSwitch::kCompactScaledDigits)) {
    const std::string t = fmt::E(x * 1e-7, 14, 7);  // ' 0.dddddddE+ee'
    if (t[10] == 'E') return " " + t.substr(3, 8) + t.substr(12, 2);
    // A three-digit exponent: six digits as a whole number.
    const Sci s = scientific(x, 6);
    return with_exponent(" " + std::string(s.digits), 'E', s.exp10 - 5);
  }
  const std::string t = fmt::PE(x, 12, 5);  // ' d.dddddE+ee'
  if (t[8] == 'E') return t.substr(0, 9) + t.substr(10, 2);
  // A three-digit exponent: one decimal fewer.
  const Sci s = scientific(x, 5);
  return with_exponent(std::string(" ") + s.digits[0] + "." + std::string(s.digits + 1), 'E', s.exp10);
}

// -1e14 < x <= -1e7 (and smaller values that round into it): ' -dddddddEe'.
std::string sig10_large_negative(double x) {
  const std::string t = fmt::E(x * 1e-7, 14, 7);  // '-0.dddddddE+0e'
  return " -" + t.substr(3, 8) + t.substr(13, 1);
}

std::string sig10_bands(double x) {
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x > 0 ? " Infinity" : " -Infinity";
  if (x >= 1e7) return sig10_large_positive(x);
  if (x >= 1.0) {
    // Seven significant digits in fixed form, 9 columns and 4 blanks. A
    // value that rounds to 1e7 takes the text of the band above.
    const std::string t = fmt::G(x, 13, 7);
    if (t.find('E') != std::string::npos) return sig10_large_positive(x);
    return t[0] != ' ' ? " " + t : t;
  }
  if (x >= 0.1) return fmt::F(x, 9, 7);
  if (x >= 0.01) return fmt::F(x, 10, 8);
  if (x >= 0.001) return fmt::F(x, 11, 9);
  if (x > 0.0) {
    const std::string t = fmt::E(x, 14, 7);  // ' 0.dddddddE-ee'
    if (t[10] == 'E') {
      if (t[12] == '0') return " " + t.substr(2, 8) + "-" + t.substr(13, 1);
      return " " + t.substr(2, 7) + t.substr(11, 3);
    }
    // A three-digit exponent: ' .ddddd-eee'.
    const Sci s = scientific(x, 5);
    return with_exponent(" ." + std::string(s.digits), '\0', s.exp10 + 1);
  }
  if (x == 0.0) return " 0.";
  if (x > -1e-10) {
    const std::string t = fmt::E(x, 12, 5);  // '-0.dddddE-ee'
    if (t[8] == 'E') return " -." + t.substr(3, 5) + "-" + t.substr(10, 2);
    // A three-digit exponent: ' -.dddd-eee'.
    const Sci s = scientific(x, 4);
    return with_exponent(" -." + std::string(s.digits), '\0', s.exp10 + 1);
  }
  if (x > -0.01) {
    const std::string t = fmt::E(x, 13, 6);  // '-0.ddddddE-0e'
    return " -." + t.substr(3, 6) + "-" + t.substr(12, 1);
  }
  if (x > -0.1) return fmt::F(x, 11, 8);
  if (x > -1.0) return fmt::F(x, 10, 7);
  if (x > -1e7) {
    const std::string t = fmt::G(x, 14, 7);
    if (t.find('E') != std::string::npos) return sig10_large_negative(x);
    return t;
  }
  if (x > -1e14) return sig10_large_negative(x);
  const std::string t = fmt::E(x * 1e-6, 13, 6);  // '-0.ddddddE+ee'
  if (t[9] == 'E') return " -" + t.substr(3, 7) + t.substr(11, 2);
  // A three-digit exponent: five digits as a whole number.
  const Sci s = scientific(x, 5);
  return with_exponent(" -" + std::string(s.digits), 'E', s.exp10 - 4);
}

std::string sig10(double x) {
  if (zwk_switch(ZwkSwitch::kCompactThreeDigits)) return to_11(" " + fmt::G(x, 10, 3));
  std::string r = to_11(sig10_bands(x));
  if (r[0] == '0' && r[1] == '.') {
    r[0] = ' ';
  } else if (r[0] == '-' && r[1] == '0' && r[2] == '.') {
    r[0] = ' ';
    r[1] = '-';
  }
  return r;
}

}  // namespace

namespace compact_steps {

// The whole part is read, so exponents of three digits and parts that keep
// a lower-case letter give their true value.
bool exponent_value(const Field& e, int& value) {
  std::string_view s = view(e);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && (s.front() == 'E' || s.front() == 'D' || s.front() == 'e' || s.front() == 'd'))
    s.remove_prefix(1);
  int64_t v = 0;
  if (!fmt::read_I(s, v) || v > 100000 || v < -100000) return false;
  value = static_cast<int>(v);
  return true;
}

void set_exponent(Field& e, int v) {
  e.fill(' ');
  if (v == 0) return;
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, v < 0 ? "%d" : "e%d", v);
  for (int i = 0; i < n && static_cast<std::size_t>(i) < kWork; ++i) e[static_cast<std::size_t>(i)] = buf[i];
}

// The first kind found decides, searched from the second character on so
// that a leading sign is never taken for it.
bool split_exponent(Field& n, Field& e) {
  e.fill(' ');
  for (const char kind : {'D', 'E', 'd', 'e', '+', '-'}) {
    const std::size_t p = find(n, kind, 1);
    if (p == kWork) continue;
    move_tail(n, p, e);
    return true;
  }
  return false;
}

bool trim_exponent(Field& e) {
  bool changed = false;
  std::size_t digits = 1;
  if ((e[0] == 'D' || e[0] == 'E') && (e[1] == '+' || e[1] == '-')) {
    e[0] = ' ';
    changed = true;
    digits = 2;
  }
  for (; digits < kWork && e[digits] == '0'; ++digits) {
    e[digits] = ' ';
    changed = true;
  }
  // An exponent whose digits were all zeros is no exponent at all (this
  // also covers a lone sign left after the letter went).
  if (!has_digit(e)) e.fill(' ');
  return changed;
}

bool split_fraction(Field& n, Field& f) {
  f.fill(' ');
  const std::size_t q = find(n, '.');
  if (q == kWork) return false;
  bool changed = false;
  move_tail(n, q, f);
  std::size_t last = kWork - 1;
  while (last > 0 && f[last] == ' ') --last;
  while (last > 0 && f[last] == '0') {
    f[last--] = ' ';
    changed = true;
  }
  if (all_blank(f, 1)) {
    f.fill(' ');
    changed = true;
  }
  return changed;
}

bool shift_mantissa_zeros(Field& n, Field& e) {
  std::size_t end = kWork;
  while (end > 0 && n[end - 1] == ' ') --end;
  std::size_t start = end;
  while (start > 0 && n[start - 1] == '0') --start;
  const int zeros = static_cast<int>(end - start);
  Field e_read = e;
  if (e_read[0] == 'E' || e_read[0] == 'D') e_read[0] = '+';
  int ev = 0;
  if (zeros <= 0 || !exponent_value(e_read, ev)) return false;
  for (std::size_t i = start; i < end; ++i) n[i] = ' ';
  set_exponent(e, ev + zeros);
  return true;
}

bool take_sign(Field& n, std::string_view& sign) {
  bool changed = false;
  sign = {};
  std::size_t int_start = 0;
  if (n[0] == '+' || n[0] == '-') {
    if (n[0] == '-') sign = "-";
    n[0] = ' ';
    changed = true;
    int_start = 1;
  }
  for (std::size_t i = int_start; i < kWork && n[i] == '0'; ++i) {
    n[i] = ' ';
    changed = true;
  }
  return changed;
}

void single_fraction_digit(Field& n, Field& f, Field& e) {
  if (!all_blank(n) || f[0] != '.' || !is_digit(f[1]) || !all_blank(f, 2) || all_blank(e)) return;
  int ev = 0;
  if (!exponent_value(e, ev)) return;
  set_exponent(e, ev - 1);
  n[0] = f[1];
  f.fill(' ');
}

std::string_view joined_text(std::string_view sign, const Field& n, const Field& f,
                             const Field& e, Joined& joined, int32_t& packed) {
  joined.fill(' ');
  std::size_t at = 0;
  for (const std::string_view part : {sign, view(n), view(f), view(e)}) {
    for (const char c : part) joined[at++] = c;
  }
  PACKCS(joined, packed);
  if (all_blank(n) && all_blank(f)) {
    packed = 1;
    return "0";
  }
  return std::string_view(joined.data(), static_cast<std::size_t>(packed));
}

std::string_view unchanged_text(std::string_view input, std::string_view s) {
  if (input.find("999") == std::string_view::npos) return s;
  for (const NinesRow& row : kNines)
    if (s == row.run) return row.power;
  return s;
}

}  // namespace compact_steps

void RCOMPACT(std::span<char> text) {
  TraceScope trace(h_rcompact, "rcompact");
  compact(text);
}

void RCOMPACT_2(std::span<char> text, int32_t& n) {
  TraceScope trace(h_rcompact_2, "rcompact");
  const int32_t len = compact(text);
  n = std::min(len, static_cast<int32_t>(text.size()));
}

void RCOMPACT_REPLACE_E(std::span<char> text) {
  TraceScope trace(h_rcompact_replace_e, "rcompact_replace_e");
  const std::size_t work = std::min(kWork, text.size());
  std::size_t minus = work, plus = work;
  for (std::size_t i = 1; i < work; ++i) {
    if (text[i] == '-' && minus == work) minus = i;
    if (text[i] == '+' && plus == work) plus = i;
  }
  std::size_t i;
  if (minus == work && plus == work) return;
  if (minus == work) i = plus;
  else if (plus == work) i = minus;
  else i = std::max(minus, plus);
  const char before = text[i - 1];
  if (before == 'E' || before == 'e' || before == 'D' || before == 'd') return;
  if (text[i] == '+') {
    text[i] = 'e';
    return;
  }
  // Insert the letter; the rest moves one place right within the work span.
  for (std::size_t k = work - 1; k > i; --k) text[k] = text[k - 1];
  text[i] = 'e';
}

std::string SIG10(double x) {
  TraceScope trace(h_sig10, "sig10");
  return sig10(x);
}

std::string SIG10_R(float x) {
  TraceScope trace(h_sig10, "sig10");
  return sig10(static_cast<double>(x));
}

namespace {

// A SIG10 text compacted in a work field of its own, so that a text narrower
// than SIG10's 11 characters gets the compacted value rather than a cut one.
std::string compacted(std::string_view sig10_text) {
  std::string field(kWork, ' ');
  ftext::assign(std::span<char>(field), sig10_text);
  compact(field);
  return field;
}

}  // namespace

std::string FCOMPACT_D(double x) {
  TraceScope trace(h_fcompact_d, "rcompact");
  return compacted(SIG10(x));
}

std::string FCOMPACT_R(float x) {
  TraceScope trace(h_fcompact_r, "rcompact");
  return compacted(SIG10_R(x));
}

void RCOMPACT_D(double x, std::span<char> text) {
  TraceScope trace(h_rcompact_d, "rcompact");
  ftext::assign(text, compacted(SIG10(x)));
}

void RCOMPACT_R(float x, std::span<char> text) {
  TraceScope trace(h_rcompact_r, "rcompact");
  ftext::assign(text, compacted(SIG10_R(x)));
}

}  // namespace zwk
