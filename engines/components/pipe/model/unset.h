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

}  // namespace pipe_eng
