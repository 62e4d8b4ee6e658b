#pragma once
// Headings of the extra printout columns of a method, chosen by key.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

using Heading = char[30];

// Fills the headings and the column count for key; headings a key does not
// define keep their contents; an unknown key writes none and gives 10. At
// most min(capacity, headings.size()) headings are written and counted.
// coatings: the coating layers of "TGRAD" (4 columns at least); kind "LIQ",
// "GAS" or "MASS": the inflow column of "SKIN". Texts of 30, no units.
void PIPE_EXHEAD(std::string_view key, int32_t capacity, int32_t coatings, std::string_view kind,
                 std::span<Heading> headings, int32_t& count);

}  // namespace pipe_eng

extern "C" {
// PIPE_EXHEAD for C callers (texts with their lengths; headings of 30
// characters); nothing happens for a null argument or heading_len other than 30.
PIPE_API void PIPE_EXHEAD(const char* key, const int32_t* capacity, const int32_t* coatings,
                          const char* kind, char* headings, int32_t* count, int64_t key_len,
                          int64_t kind_len, int64_t heading_len);
}
