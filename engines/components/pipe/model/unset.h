#pragma once
// The pipe engine's unset values: the one definition of each. Part of the
// constants catalogue (constants.h includes it); kept apart so that the
// calculation context can take them without the physical constants.
#include <cstdint>

namespace pipe_eng {

// A real value not (yet) set: -1e31, the unset real of the C records
// (PIPE_UNSET_REAL). Tests of "unset" compare with a bound at or below -1e30.
inline constexpr double kUnset = -1.0e31;
// An integer not (yet) set (iteration counts, section and segment numbers).
inline constexpr int32_t kUnsetInt = -17777;
// The bound of the unset tests: a real at or below it is unset (kUnset, or
// the -1e30 a host or a table writes in its place).
inline constexpr double kUnsetBound = -1.0e30;
// True when x is unset (a NaN is not).
inline constexpr bool unset(double x) noexcept { return x <= kUnsetBound; }
// The unset entry of the wax model tables (written at the bound itself).
inline constexpr double kUnsetTableValue = kUnsetBound;
// A real that stands for none, no limit or no bound: 1e31, the C records'
// PIPE_NONE_REAL; values at or above kNoneBound are taken as none.
inline constexpr double kNone = 1.0e31;
inline constexpr double kNoneBound = 1.0e30;

}  // namespace pipe_eng
