#pragma once
// The bounded inputs of the flow-regime and holdup evaluation: superficial
// velocities, densities, viscosities and pressure, with the liquid always
// heavier and more viscous than the gas.
namespace pipe_eng {

struct LIMITED_VALUES {
  double v[13];
  // Superficial velocities (ft/s): liquid, gas, oil, water.
  double vsl() const noexcept { return v[0]; }
  double vsg() const noexcept { return v[1]; }
  double vso() const noexcept { return v[2]; }
  double vsw() const noexcept { return v[3]; }
  // Densities (lb/ft3): gas, liquid, oil, water.
  double rho_g() const noexcept { return v[4]; }
  double rho_l() const noexcept { return v[5]; }
  double rho_o() const noexcept { return v[6]; }
  double rho_w() const noexcept { return v[7]; }
  // Viscosities (cP): gas, liquid, oil, water.
  double mu_g() const noexcept { return v[8]; }
  double mu_l() const noexcept { return v[9]; }
  double mu_o() const noexcept { return v[10]; }
  double mu_w() const noexcept { return v[11]; }
  // Average pressure of the segment (psia).
  double pave() const noexcept { return v[12]; }
};
static_assert(sizeof(LIMITED_VALUES) == 13 * sizeof(double), "13 reals");

}  // namespace pipe_eng
