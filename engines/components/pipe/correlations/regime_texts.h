#pragma once
// The regime texts that flow-regime maps write and holdup and gradient
// routines read. Each text is spelt once here, so that a map and the
// routines it feeds can never drift apart by one character. A regime text
// field is 30 characters, blank-padded; these are the texts without their
// padding (compare with field_is, or for kTdIntermittentPrefix by prefix).
#include <string_view>

namespace pipe_eng::regime_text {

// Duns and Ros map.
inline constexpr std::string_view kDrBubble = "D/R BUBBLE";
inline constexpr std::string_view kDrSlug = "D/R SLUG";
inline constexpr std::string_view kDrTransition = "D/R TRANSITION";
inline constexpr std::string_view kDrAnnularMist = "D/R ANNULAR MIST";

// Orkiszewski map.
inline constexpr std::string_view kOrkBubble = "ORK BUBBLE";
inline constexpr std::string_view kOrkSlug = "ORK SLUG";
inline constexpr std::string_view kOrkTransition = "ORK TRANSITION";
inline constexpr std::string_view kOrkAnnularMist = "ORK ANNULAR MIST";

// Aziz, Govier and Fogarasi map.
inline constexpr std::string_view kAgfBubble = "G/A BUBBLE";
inline constexpr std::string_view kAgfSlug = "G/A SLUG";
inline constexpr std::string_view kAgfTransition = "G/A TRANSITION";
inline constexpr std::string_view kAgfMist = "G/A MIST";

// Taitel-Dukler map texts that the Duns and Ros holdup and gradient accept.
inline constexpr std::string_view kTdDispersedBubble = "T/D DISP. BUBBLE";
inline constexpr std::string_view kTdStratSmooth = "T/D STRAT.SMOOTH";
inline constexpr std::string_view kTdStratWavy = "T/D STRAT. WAVY";
inline constexpr std::string_view kTdIntermittentPrefix = "T/D INT";  // any text beginning so
inline constexpr std::string_view kTdAnnularDispersed = "T/D ANNULAR DISP";

}  // namespace pipe_eng::regime_text
