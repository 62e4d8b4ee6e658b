#pragma once
// The rules inside the acceleration drop (DPACC2): the pressure floors, the
// absolute temperatures, the gas density at either end of the segment, the
// first outlet estimate, the stops of the iteration and the limits of the
// result. Pressures psia, temperatures degR, densities lb/ft3, velocities
// ft/s, drops psi.

namespace pipe_eng::dpacc2 {

// The floored inlet pressure p1 and average pressure pa: 14.7 and 13.23
// with the pressure limits off, 14.7 and 7.35 under switch 585, else 1.47
// both.
struct Floors {
  double p1 = 0.0;
  double pa = 0.0;
};
Floors pressure_floors(double pin, double pave, bool limits_off, bool switch585) noexcept;

// How the gas density at either end is formed: from the gas gravity and a Z
// factor in degR + 460 (switch 94), the flash's gas density scaled by the
// temperature ratio alone (switch 119), or from the molecular weight and a
// Z factor (the default).
enum class GasForm { gravity, stream, molecular_weight };
GasForm gas_form(bool switch94, bool switch119) noexcept;

// The gas of the segment: its form, gravity, molecular weight and density
// at the flash state, the absolute inlet and outlet temperatures (t1, t2)
// and the floor w of the denominators.
struct Gas {
  GasForm form = GasForm::molecular_weight;
  double gamma = 0.0;
  double mw = 0.0;
  double rho_g = 0.0;
  double t1 = 0.0;
  double t2 = 0.0;
  double w = 0.0;
};
// The absolute temperatures (degF + 459.67, + 460 under switch 94): t2 at
// least 350, t1 at least 350 unless switch 738 is set; the density floor w
// 1e-5, 0 under switch 738. Written into gas.
void absolute_temperatures(Gas& gas, double tin, double tout, bool switch94,
                           bool switch738) noexcept;
// The Z factor of the flash at pa and the mean of t1 and t2 (0 for the
// stream form, which forms none).
double z_factor(const Gas& gas, double pa) noexcept;
// The gas density at the inlet pressure p1 and at the outlet estimate e,
// with Z factor zf.
double inlet_gas_density(const Gas& gas, double zf, double p1) noexcept;
double outlet_gas_density(const Gas& gas, double zf, double e) noexcept;

// The first outlet estimate e and whether the iteration is skipped: under
// switch 365 on a forward march (termination_checks) e = p1 less the
// friction and elevation drops, skipped below 14.7; else e = 2 pa - p1.
// Skipped too without flow, below 1.47 or with the inlet velocity vin above
// the sonic velocity.
struct FirstEstimate {
  double e = 0.0;
  bool skip = false;
};
FirstEstimate first_outlet_estimate(double p1, double pa, double dp_friction,
                                    double dp_elevation, bool termination_checks, bool no_flow,
                                    double vin, double sonic_velocity) noexcept;

// The drop of one evaluation: the mean no-slip density rm times the change
// of the squared velocity, outlet less inlet (inlet less outlet on a
// backward march).
double evaluated_drop(double rm, double vin, double vout, bool back) noexcept;
// The next outlet estimate: p1 less the drops (plus them on a backward
// march).
double next_outlet_estimate(double p1, double dp_friction, double dp_elevation, double d,
                            bool back) noexcept;
// The outlet estimate g has run out of pressure (a forward march only):
// below 1.47, or below 14.7 under switch 365.
bool estimate_run_out(double g, bool back, bool switch365) noexcept;
// With key "OFF" a drop below 1 psi in magnitude ends the iteration.
bool drop_negligible(double d, bool control_off) noexcept;
// The relative change r of the drop has settled: |r| <= 0.05 with key
// "OFF", |r| <= the sub-step tolerance with any other key.
bool drop_settled(double r, bool control_off, double substep_tolerance) noexcept;
// The evaluation after the last one the iteration may take (41 in all).
inline constexpr int kLastIteration = 40;

// The drop after its checks: a drop below -1e6 psi is insane (reported and
// replaced by 0); with the pressure limits off a forward march keeps p1 -
// drop at 14.7 at least, the drop not below 0.
bool insane_drop(double dpa) noexcept;
double limited_drop(double dpa, double p1, bool limits_off, bool back) noexcept;

}  // namespace pipe_eng::dpacc2
