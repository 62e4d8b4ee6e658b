#pragma once
// The rules inside the segment solve (DOSEGMT): the march mode, the
// iteration limits, the pressure floor, the errors of one iteration, the
// convergence test and the updates of the outlet pressure estimate.
// Pressures psia, temperatures degF, enthalpies Btu/lb. The damped update
// itself (damping_weight, damped_estimate) is declared in march.h.
#include <string_view>

#include "engines/components/pipe/model/unset.h"

namespace pipe_eng::segment_solve {

// How a march mode finds the outlet state: both by the energy balance and
// the pressure step ("PQT"), the temperature from the prescribed profile
// ("PQt", "Pqt"), or the pressure from it ("pqT", "pQT"); unknown for any
// other text. The mode is compared as its 8 characters, blank padded.
enum class MarchMode { PQT, PQt, pqT, unknown };
MarchMode march_mode(std::string_view mode8) noexcept;

// The iteration limit: the integer part of supp(62) when it is above 0
// (and below 1e6), else 20.
int iteration_limit(double supp62) noexcept;
// The first iteration of the convergence test: max(2, |supp(27)|), the
// parameter held within +-1e6.
int first_convergence_test(double supp27) noexcept;
// Rows of the history dump after a failed segment: supp(62) to the nearest
// integer, at most the table's rows (none when 0 or less).
int history_dump_rows(double supp62) noexcept;

// The outlet pressure floor of one iteration, unless the pressure limits are
// off: 0 without switch 365; with switch 365 and switch 120, a result below
// 7.35 psia becomes min(7.35, pin / 2).
double floored_outlet_pressure(double pout, double pin, bool limits_off, bool switch365,
                               bool switch120) noexcept;

// The errors of one iteration: pressure error e = pout - poute, the
// temperature and enthalpy changes against the previous iteration, the
// relative pressure error e / max(pout, poute, 1e-6) and the relative
// temperature change dt / max(tout, previous tout, 1), the temperatures in
// degR.
struct IterationErrors {
  double e = 0.0;
  double dt = 0.0;
  double dh = 0.0;
  double r_p = 0.0;
  double r_t = 0.0;
};
IterationErrors iteration_errors(double pout, double poute, double tout, double previous_tout,
                                 double hout, double previous_hout) noexcept;

// The tolerances of the convergence test: supp(27) (above 0 adds the
// temperature and enthalpy conditions), supp(141) the absolute pressure
// tolerance (psi), supp(142) the relative one, the sub-step tolerance, the
// segment-control key "OFF" and the enthalpy flag.
struct ConvergenceLimits {
  double supp27 = 0.0;
  double absolute = 0.1;
  double relative = 0.0003;
  double substep_tolerance = 0.0;
  bool control_off = true;
  bool with_enthalpy = false;
};
// The iteration settled: the absolute test (key "OFF" only: |e| below the
// absolute tolerance, with |dt| < 0.1 and |dh| < 0.1 or no enthalpy flag
// when supp(27) > 0) or the relative test (with another key only when |r_p|
// is below the sub-step tolerance: |r_p| below the relative tolerance, with
// |r_t| < 0.0003 when supp(27) > 0).
bool iteration_settled(const IterationErrors& err, const ConvergenceLimits& lim) noexcept;

// The bracket pair of the regula-falsi update: the estimates that gave a
// result below them (hi) and above them (lo), with their errors; the
// estimates start unset (-1e31), the errors at 0.
struct Brackets {
  double hi_est = kUnset;
  double lo_est = kUnset;
  double hi_err = 0.0;
  double lo_err = 0.0;
};
// An estimate above its result becomes hi, one below it lo, an exact one
// neither.
void update_brackets(Brackets& b, double poute, double pout, double e) noexcept;
// The regula-falsi update applies: both estimates set and their sum above 0.
bool regula_falsi_applies(const Brackets& b) noexcept;
// The zero of the error interpolated between (hi error, hi estimate) and (lo
// error, lo estimate); the mean of the estimates when the errors are equal.
double regula_falsi_estimate(const Brackets& b);
// The secant update from the second iteration on: the zero of the residual
// estimate - result through (poute, poute - pout) and (previous estimate,
// previous estimate - previous pout), pout when the residuals are equal;
// held within [pout / 2, 2 pout].
double secant_estimate(double poute, double pout, double previous_estimate,
                       double previous_pout);

// The lowest pressure the segment reached, from pin and those of the
// average, estimate and outlet pressures that are set (above -1e31).
double lowest_set_pressure(double pin, double pave, double poute, double pout) noexcept;

}  // namespace pipe_eng::segment_solve
