#pragma once
// The rules of the compaction as functions of its work fields: where the
// exponent part starts and what of it is kept, the fraction without its
// trailing zeros, the mantissa zeros that move into the exponent, the sign,
// the single fraction digit that becomes the integer digit, the joined
// result and the power of ten a run of nines stands for. compact.cpp runs
// them in turn on the first characters of a text and writes the result and
// the self-check line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zwk::compact_steps {

// Compaction looks at this many characters of its text.
inline constexpr std::size_t kWork = 20;
using Field = std::array<char, kWork>;

// The value of an exponent part: an optional leading letter, then an
// integer read with blanks ignored. false when the rest is no integer (or
// beyond +-100000).
bool exponent_value(const Field& e, int& value);

// e := the exponent part of v: blank for 0, "-" and the digits below 0, "e"
// and the digits above.
void set_exponent(Field& e, int v);

// Moves the exponent part of n (from its first "D", else "E", "d", "e",
// "+", "-", searched from the second character on) into e, blanking it in
// n; e blank when there is none. true when there was one.
bool split_exponent(Field& n, Field& e);

// Of an exponent part: an upper-case letter directly followed by a sign is
// blanked, then the zeros in front of the digits; a part with no digit left
// is no exponent (e blank). true when a letter or zero was blanked.
bool trim_exponent(Field& e);

// Moves the fraction of n (from its point on) into f, blanking it in n, and
// blanks the trailing zeros of f; a point left alone goes too (f blank).
// f blank when n holds no point. true when a zero or the point was blanked.
bool split_fraction(Field& n, Field& f);

// For a mantissa n without a point and an exponent e: the trailing zeros of
// n are blanked and added to the exponent. Nothing changes when there are
// none or e does not read as an integer. true when zeros moved.
bool shift_mantissa_zeros(Field& n, Field& e);

// A leading "+" or "-" of n is blanked (sign := "-" for a minus, else
// empty), then the zeros in front of the integer digits. true when anything
// was blanked.
bool take_sign(Field& n, std::string_view& sign);

// '.d' with an exponent becomes 'd' with the exponent one lower: when n is
// blank, f a point and one digit and e not blank (and readable), n := the
// digit, f := blank and e := e - 1. Not a change of its own.
void single_fraction_digit(Field& n, Field& f, Field& e);

// The rebuilt text: sign, n, f and e joined in joined and stripped of every
// blank; "0" when n and f are both blank (no mantissa digit is left,
// whatever sign or exponent remained). packed := the length of the result.
using Joined = std::array<char, 80>;
std::string_view joined_text(std::string_view sign, const Field& n, const Field& f,
                             const Field& e, Joined& joined, int32_t& packed);

// The text of an unchanged number: the blank-free copy s, or the power of
// ten that s stands for when it is one of the runs of nines left unrounded
// and the input holds "999".
std::string_view unchanged_text(std::string_view input, std::string_view s);

}  // namespace zwk::compact_steps
