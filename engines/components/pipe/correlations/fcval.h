#pragma once
// Validation of the pressure-loss, holdup and map codes of one correlation
// set against each other and their source library, before any segment is
// calculated.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

// Checks the pressure-loss, holdup and map codes against each other and the
// source library (header a line printed above the message). Returns 0 when the
// combination is accepted, 2 (after the message) when it is rejected. The
// message line of the last rejection is kept in fcval_message().
int32_t fcval(std::string_view ploss, std::string_view holdup, std::string_view map,
              std::string_view source, std::string_view header);
std::string_view fcval_message();

}  // namespace pipe_eng

extern "C" {
// fcval for C callers (texts with their lengths; a null text reads as blank);
// *ierr receives its status when ierr is not null.
PIPE_API void PIPE_FCVAL(const char* ploss, const char* holdup, const char* map, const char* source,
                         const char* header, int32_t* ierr, int64_t ploss_len, int64_t holdup_len,
                         int64_t map_len, int64_t source_len, int64_t header_len);
}
