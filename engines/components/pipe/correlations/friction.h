#pragma once
// Moody (Darcy) friction factors: the current rule with four treatments of
// the region between the laminar and turbulent limits, the old rule with
// fixed limits, the Colebrook-White turbulent factor and the laminar factor.
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

// Darcy friction factor f (-) for Reynolds number re and relative roughness e (-), by the
// method of the methods record (or supp(78)); under switch 56 the old rule,
// which may raise re to 4000 (visible to the caller).
void MOODY(const PIPE_MAIN_CONTEXT& z, double& re, double e, double& f);
// The same with the method (1..4) of the transition region given; an
// illegal method falls back to the methods record's (after a note).
void MOODY4(const PIPE_MAIN_CONTEXT& z, int32_t method, double& re, double e, double& f);

// Colebrook-White by fixed-point iteration. Every call starts from the same
// explicit estimate, so the result depends on its arguments only. A Reynolds
// number that is not a positive finite number gives 1 (the laminar limit at
// Re = 0).
double moody_turb(double re, double e) noexcept;

// 64 / Re; 1 when Re is not a positive finite number.
void MOODY_LAM(double re, double& f) noexcept;

// The old rule: laminar to 2000, a straight line to the turbulent factor at
// 4000 (re is raised to 4000 there unless switch 175), Colebrook above.
void PIPE_OMOODY(double& re, double e, double& f);

}  // namespace pipe_eng

extern "C" {
// moody_turb for C callers: the Colebrook-White friction factor f (-) at
// Reynolds number *re and relative roughness *e (-); a null pointer: no call.
PIPE_API void MOODY_TURB(const double* re, const double* e, double* f);
}
