#pragma once
// The rules of the step-doubling sub-step control (DOASLC) that are
// arithmetic alone: the smallest step, the step-doubling error, the outlet
// pressure hint, the reductions of a failed or too long full step, the
// floor after a first half step, the end of the segment and the next step.
// Lengths in ft, pressures in psia, temperatures in degF.
#include "engines/components/pipe/model/context_march.h"

namespace pipe_eng {

// The smallest sub-step of a segment of length L: min(L / 10, 0.5 ft, the
// hydraulic diameter). A degenerate segment (no length or no diameter)
// still ends the reductions: max(1e-6, 1e-6 |L|) then.
double substep_min_length(double length, double ehdft) noexcept;

// The relative difference of a and b after both are shifted by shift (1000
// psi for pressures, 500 F for temperatures, so that values near 0 do not
// blow it up): |x - y| / max(|x|, |y|, 1e-5) with x = a + shift, y = b + shift.
double substep_relative_error(double a, double b, double shift) noexcept;

// The outlet pressure hint (psia) of a trial step of length step from the
// inlet pressure pin and the last accepted sub-step's gradient (psi/ft);
// sense is -1 down a forward march, +1 up a backward one. Unset
// (kUnset) while the gradient is unset.
double substep_pout_hint(double gradient, double pin, double sense, double step) noexcept;

// The step after a full step of length h that did not converge (h / 2) or
// converged too long for the segment-length tolerance, ratio > 1
// (h / (1.1 ratio)).
double substep_after_failed_full_step(double h) noexcept;
double substep_after_long_full_step(double h, double ratio) noexcept;

// The first half step's outlet pressure as the second half's inlet: 1.47
// psia when it is 0 or less, unless the floor is off (switch 541).
double half_step_pressure(double p1, bool floor_off) noexcept;

// The share f = dl / L of a sub-step of length dl in a segment of length
// L, by which the positions move (1 for a segment without length).
double substep_share(double dl, double length) noexcept;

// The segment is covered when covered reaches L within 1e-9 max(1, L) ft.
bool segment_covered(double covered, double length) noexcept;

// The next trial step from the proposed h_next: cut to end at the segment
// end (cut true) when covered + h_next passes L.
struct NextSubStep {
  double h;
  bool cut;
};
NextSubStep next_substep(double covered, double h_next, double length) noexcept;

}  // namespace pipe_eng
