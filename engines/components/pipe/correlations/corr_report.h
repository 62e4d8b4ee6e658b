#pragma once
// Reports of the flow correlations to the host's error library, and the
// message numbers of the reports that the correlations add of their own.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/message_numbers.h"

namespace pipe_eng {

inline constexpr int32_t kStatusInputError = 2;  // status of a refused input

// Message by number with up to three text items set just before.
void report_texts(int32_t number, std::string_view t1, std::string_view t2 = {},
                  std::string_view t3 = {});
// Internal-error report of text naming the offending code (with the message
// number flag, 0 for none).
void report_interr(std::string_view text, std::string_view code, int32_t flag = 0);
// Message by number without items.
void report_number(int32_t number);

}  // namespace pipe_eng
