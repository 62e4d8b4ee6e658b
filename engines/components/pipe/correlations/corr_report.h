#pragma once
// Reports of the flow correlations to the host's error library, and the
// message numbers of the reports that the correlations add of their own.
#include <cstdint>
#include <string_view>

namespace pipe_eng {

inline constexpr int32_t kStatusInputError = 2;  // status of a refused input

inline constexpr int32_t kMsgAgfGradientRegime = 1102;  // Aziz-Govier-Fogarasi gradient: regime not handled
inline constexpr int32_t kMsgAgfHoldupRegime = 1103;    // Aziz-Govier-Fogarasi holdup: regime not handled
inline constexpr int32_t kMsgBbRegime = 1104;          // Beggs and Brill: regime not handled
inline constexpr int32_t kMsgDrGradientRegime = 1115;  // Duns and Ros gradient: regime not handled
inline constexpr int32_t kMsgDrHoldupRegime = 1116;    // Duns and Ros holdup: regime not handled
inline constexpr int32_t kMsgFcval = 1119;             // invalid correlation combination
inline constexpr int32_t kMsgWrongRegime = 1141;       // method cannot handle the regime
inline constexpr int32_t kMsgOrkHoldupRegime = 1142;   // Orkiszewski holdup: regime not handled
inline constexpr int32_t kMsgBadInput = 1181;          // items: routine, quantity
inline constexpr int32_t kMsgNonFinite = 1182;         // items: routine, quantity

// Message by number with up to three text items set just before.
void report_texts(int32_t number, std::string_view t1, std::string_view t2 = {},
                  std::string_view t3 = {});
// Internal-error report of text naming the offending code (with the message
// number flag, 0 for none).
void report_interr(std::string_view text, std::string_view code, int32_t flag = 0);
// Message by number without items.
void report_number(int32_t number);

}  // namespace pipe_eng
