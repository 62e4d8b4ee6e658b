#pragma once
// The rules inside the pressure change of a sudden diameter change at the
// sector's inlet joint (DPSEC): whether the joint applies, the no-slip
// Reynolds number, which of the four formulas, their loss coefficients, the
// settling tests of the iterated ones and when the change is reported.
// Areas ft2, pressures psi(a), densities lb/ft3, velocities ft/s.
#include <cstdint>
#include <string_view>

namespace pipe_eng::dpsec {

// The joint applies: a joint loss option other than 0, an upstream area a1
// set (not negative), a section area a2 above 0 and different from it, and
// the change not switched off (switch 76 or 875).
bool joint_applies(int32_t option, double a1, double a2, bool switched_off) noexcept;

// The no-slip Reynolds number 1488 rho_ns (m / (a2 rho_ns)) D / mu_ns of
// mass rate m (lb/s) through area a2 with hydraulic diameter D (ft), no-slip
// density rho_ns and viscosity mu_ns (cP); 0 without density or viscosity.
double noslip_reynolds(double m, double a2, double hydraulic_diameter, double rho_ns,
                       double mu_ns) noexcept;
// The change applies in turbulent flow only: Re above 1000.
bool turbulent(double reynolds) noexcept;

// The formula of the joint: in the flow direction (ratei > 0) an expansion
// when a1 < a2, else a contraction; against it an expansion when a1 > a2,
// else a contraction; none for a march with no direction (ratei 0).
enum class Joint { none, forward_expansion, forward_contraction, backward_expansion,
                   backward_contraction };
Joint joint_kind(double ratei, double a1, double a2) noexcept;
// "EXPANSION" or "CONTRACTION"; blank for none.
std::string_view joint_word(Joint joint) noexcept;

// The loss coefficients from the small and the large area: expansion
// (1 - small / large)^2, contraction 0.5357142 - 0.541428 small / large.
double expansion_coefficient(double small, double large) noexcept;
double contraction_coefficient(double small, double large) noexcept;
// The change k rho v^2 / 9266.112 (psi) of coefficient k at density rho and
// velocity v.
double joint_change(double k, double rho, double v) noexcept;

// The iterated forward contraction has settled when the density changed by
// at most 0.001 of the new density rho_new.
bool density_settled(double rho, double rho_new) noexcept;
// The iterated backward expansion has settled from the second pass on, when
// the change dp moved by less than 1e-4 dp from the previous pass's.
bool change_settled(int pass, double dp, double dp_prev) noexcept;
// The passes the two iterations may take.
inline constexpr int kContractionPasses = 51;
inline constexpr int kExpansionPasses = 50;

// The change is reported when its magnitude exceeds the section's threshold
// (psi) and the run is not quiet.
bool report_due(double change, double threshold, bool quiet) noexcept;

}  // namespace pipe_eng::dpsec
