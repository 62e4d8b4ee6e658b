#pragma once
// Tuning of the liquid holdup and of the friction gradient by the factors of
// the correlation set in use.
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Holdup hl (-) in and out: blends it toward the stream's no-slip fraction
// (ptfrnl, -) by the set's weight, applies the
// holdup tuning factor and the caps supp(72) and supp(73). The result lies
// in [0, 1] whatever the factors; a value that is not a number stays one, for
// the caller's check.
void TUNEHL(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double& hl);
// Friction gradient dpfg (psi/ft) in and out, times the set's friction tuning
// factor (-).
void TUNEFG(const PIPE_MAIN_CONTEXT& z, double& dpfg);

}  // namespace pipe_eng
