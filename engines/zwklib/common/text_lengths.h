#pragma once
// Effective length, joining of pieces into a message line, case conversion
// and the conversion between blank-padded and NUL-terminated texts. Input
// texts are views over the whole field, output and in/out texts spans over
// the caller's field. Functions that return a text take the caller's result
// field as their first argument.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "engines/zwklib/common/nul_text.h"

namespace zwk {

// Effective length: up to the last non-blank character, ending before a NUL
// in position 2 or later; 1 for a blank text.
int32_t LENCFQ1(std::string_view s);
int32_t LENCFQ1_B(std::string_view s);
int32_t LENCFQ1_C(std::string_view s);
int32_t LENCFQ1_D(std::string_view s);
int32_t LENCFQ1_E(std::string_view s);

// Appends every piece in order to d, each gap blanks after the effective end
// of what d holds; with blank_first d is blanked before the first piece. A
// negative gap counts as 0. The QCONCAT members below are this operation.
void qconcat_pieces(std::span<char> d, std::initializer_list<std::string_view> pieces,
                    int32_t gap, bool blank_first);

void QCONCAT(std::span<char> d, std::string_view p1, int32_t gap);
void QCONCAT2(std::span<char> d, std::string_view p1, int32_t gap);
void QCONCAT_2(std::span<char> d, std::string_view p1, int32_t gap);
void QCONCAT2I(std::span<char> d, std::string_view p1, int32_t gap);
void QCONCAT_2I(std::span<char> d, std::string_view p1, int32_t gap);
void QCONCAT3(std::span<char> d, std::string_view p1, std::string_view p2, int32_t gap);
void QCONCAT_3(std::span<char> d, std::string_view p1, std::string_view p2, int32_t gap);
void QCONCAT3I(std::span<char> d, std::string_view p1, std::string_view p2, int32_t gap);
void QCONCAT_3I(std::span<char> d, std::string_view p1, std::string_view p2, int32_t gap);
void QCONCAT4(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
              int32_t gap);
void QCONCAT_4(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               int32_t gap);
void QCONCAT4I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               int32_t gap);
void QCONCAT_4I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
                int32_t gap);
void QCONCAT5(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
              std::string_view p4, int32_t gap);
void QCONCAT_5(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, int32_t gap);
void QCONCAT5I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, int32_t gap);
void QCONCAT_5I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
                std::string_view p4, int32_t gap);
void QCONCAT6(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
              std::string_view p4, std::string_view p5, int32_t gap);
void QCONCAT_6(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, int32_t gap);
void QCONCAT6I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, int32_t gap);
void QCONCAT_6I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
                std::string_view p4, std::string_view p5, int32_t gap);
void QCONCAT7(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
              std::string_view p4, std::string_view p5, std::string_view p6, int32_t gap);
void QCONCAT_7(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, std::string_view p6, int32_t gap);
void QCONCAT7I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, std::string_view p6, int32_t gap);
void QCONCAT_7I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
                std::string_view p4, std::string_view p5, std::string_view p6, int32_t gap);
void QCONCAT8(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
              std::string_view p4, std::string_view p5, std::string_view p6, std::string_view p7,
              int32_t gap);
void QCONCAT_8(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, std::string_view p6, std::string_view p7,
               int32_t gap);
void QCONCAT8I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
               std::string_view p4, std::string_view p5, std::string_view p6, std::string_view p7,
               int32_t gap);
void QCONCAT_8I(std::span<char> d, std::string_view p1, std::string_view p2, std::string_view p3,
                std::string_view p4, std::string_view p5, std::string_view p6, std::string_view p7,
                int32_t gap);

// Case conversion of the 26 Latin letters, positions 1 to the last non-blank
// character; every other byte (NUL included) stays.
void UTOL(std::span<char> s);
void LTOU(std::span<char> s);
void ZWKL_LOWERCASE(std::span<char> s);
void ZWKL_UPPERCASE(std::span<char> s);
// result := s converted as UTOL converts (s itself unchanged).
void F_UTOL(std::span<char> result, std::string_view s);

// Blank-padded to NUL-terminated: F2C (nul_text.h), and the same into a
// result field.
void F_F2C(std::span<char> result, std::string_view f);
// In place; returns the trimmed length + 1 (not capped at the field length).
int32_t F2C1(std::span<char> s);

// NUL-terminated to blank-padded: f := c, blank from c's first NUL onwards.
void C2F(std::string_view c, std::span<char> f);
void F_C2F(std::span<char> result, std::string_view c);
void C2F1(std::span<char> s);

}  // namespace zwk
