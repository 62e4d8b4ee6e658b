#pragma once
// The flow-regime vocabulary: regime numbers -1 to 35 with their two-letter
// codes and 30-character names, which the correlations, the slug and wax
// models and the maps exchange.
#include <string_view>

namespace pipe_eng {

inline constexpr int kRegimeFirst = -1;
inline constexpr int kRegimeLast = 35;

// Two-letter code of regime number n (blank-padded); "? " outside -1..35.
std::string_view REGIME_CODES(int n) noexcept;
// Name of regime number n, blank-padded to 30; the name of -1 outside -1..35.
std::string_view REGIME_NAMES(int n) noexcept;

// Reports that a correlation met a regime text it cannot handle (message
// 1141 with the regime text, the method and the quantity); the caller sets
// its own status.
void PIPE_WRONGF(std::string_view method, std::string_view quantity, std::string_view regime_text);

}  // namespace pipe_eng
