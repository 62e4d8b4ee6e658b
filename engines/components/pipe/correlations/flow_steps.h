#pragma once
// The rules inside the flow step (FLOW): where a multiphase segment goes by
// its source and pressure-loss code, the emulsion test and treatment, the
// blending toward the single-phase gradient near the single-phase limits,
// the bands of the friction and elevation parts around their references and
// the elevation weight of the section. Gradients psi/ft, viscosities cP,
// liquid fractions and weights dimensionless, inclination in degrees.
#include <string_view>

namespace pipe_eng::flow_step {

// The routine that computes a multiphase segment: the Tulsa library, the
// built-in correlations, the built-in correlations after the three codes
// became "NOSLIP", or none (a source other than "TULSA" and "ZWK"). Source
// "TULSA" goes to the library; under "ZWK" the loss codes "XIAO" and "ZHANG"
// go there as well, and "ANSARI" at an inclination of 15 degrees or more;
// "ANSARI" below 15 degrees runs as "NOSLIP". The codes are compared as
// blank-padded fields.
enum class FlowRoute { tulsa, builtin, builtin_noslip, unknown_source };
FlowRoute flow_route(std::string_view source, std::string_view loss_code,
                     double angle_deg) noexcept;

// The liquid viscosity shows an emulsion: 0.99 mu_l above the larger of the
// oil and water viscosities.
bool emulsion_shown(double mu_l, double mu_o, double mu_w) noexcept;

// What the emulsion option word asks for (blank-padded): the liquid
// viscosity for oil and water ("EMULSION"), the separate viscosities
// ("3PHASE"), the separate ones and the liquid one when the model finds oil
// and water dispersed ("HYBRID"); any other word is illegal.
enum class EmulsionTreatment { emulsion, three_phase, hybrid, illegal };
EmulsionTreatment emulsion_treatment(std::string_view word) noexcept;

// The side of a blended segment, by its no-slip liquid fraction: toward the
// gas gradient below xlfmin, toward the liquid gradient above xlfmax, none
// in between (at either limit the multiphase result stands).
enum class BlendSide { none, toward_gas, toward_liquid };
BlendSide blend_side(double frnl, double xlfmin, double xlfmax) noexcept;

// The weight of the multiphase value on the gas side: (frnl - g) / (xlfmin
// - g) with g = f xlfmin, 0 at the gas limit g and 1 at xlfmin (f the band
// factor).
double gas_blend_weight(double frnl, double f, double xlfmin) noexcept;
// The weight of the single-phase value on the liquid side: (frnl - xlfmax) /
// m with m = 1 - (1 - xlfmax) f - xlfmax, 0 at xlfmax and 1 at the liquid
// limit 1 - (1 - xlfmax) f.
double liquid_blend_weight(double frnl, double f, double xlfmax) noexcept;
// The blended gradient from the reference: ref + w (value - ref) on the gas
// side, value + w (ref - value) on the liquid side.
double blended_from_reference(double value, double ref, double w) noexcept;
double blended_toward_reference(double value, double ref, double w) noexcept;

// The friction reference a segment takes from its own multiphase result
// when no single-phase reference was computed: max(dpfg, 0).
double own_friction_reference(double dpfg) noexcept;

// The slip-density elevation gradient: (hl rho_l + (1 - hl) rho_g) sin(theta)
// / 144 (lb/ft3 to psi/ft).
double slip_elevation_gradient(double hl, double rho_l, double rho_g, double sin_theta) noexcept;

// The four limit factors of the gradient bands, in the order of the
// methods record: friction upper and lower, elevation upper and lower.
struct GradientLimits {
  double friction_upper;
  double friction_lower;
  double elevation_upper;
  double elevation_lower;
};
// The friction part held in [lower ref_f, upper ref_f]:
// min(upper ref_f, max(lower ref_f, dpfg)).
double limited_friction(double dpfg, double ref_f, const GradientLimits& lim) noexcept;
// The elevation part held on the side of 0 where its reference lies:
// min(upper ref_e, max(lower ref_e, dpeg)) for ref_e > 0,
// max(upper ref_e, min(dpeg, lower ref_e)) for ref_e < 0, dpeg for ref_e = 0.
double limited_elevation(double dpeg, double ref_e, const GradientLimits& lim) noexcept;
// The part that keeps a total when the other part became clamped:
// total - clamped - dpag.
double kept_total_rest(double total, double clamped, double dpag) noexcept;

// The elevation weight of the section applies when it is set (above the
// unset value -1e31); dpeg then becomes w dpeg + (1 - w) ref_e.
bool elevation_weight_set(double w) noexcept;
double weighted_elevation(double dpeg, double ref_e, double w) noexcept;

}  // namespace pipe_eng::flow_step
