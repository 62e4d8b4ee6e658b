#pragma once
// Blank-padded to NUL-terminated texts, the conversion the messages use for
// the host (and text_lengths.h offers with its relatives). Kept apart from
// text_lengths so that the messages, which the length routines trace
// through, need nothing of them.
#include <span>
#include <string_view>

namespace zwk {

// Puts the NUL of the conversion into c after the last non-blank character
// of f, or into c's last position when f's text fills c.
void put_nul(std::span<char> c, std::string_view f);

// Blank-padded to NUL-terminated: c := f with a NUL after f's last non-blank
// character, or in c's last position when f's text fills c.
void F2C(std::string_view f, std::span<char> c);

}  // namespace zwk
