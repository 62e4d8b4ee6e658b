#pragma once
// Per-segment flow assurance: slug statistics with the slug plug-in,
// erosional velocity, sand rate, sand erosion and CO2 corrosion. Field
// units: ft (diameters in inches where marked), ft/s, lb/ft3, psia, degF,
// s, per minute; erosion and corrosion rates in mils per year.
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Slug statistics of the current segment into its results record, then the
// slug plug-in. status 0 unless a key is unknown.
void SLUGS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, int32_t& status);
// The slug plug-in: "SLUG_RCS" of "bp_slug.dll" on flagged segments of a
// section with the plug-in option. A plug-in that cannot be loaded leaves
// its values unset and gives the loader's (positive) status; the next
// flagged segment tries again.
void BP_SLUGI(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, int32_t& status);
// Loads "bp_slug.dll" and looks up "SLUG_RCS" unless the routine is already
// known. status 0 or the host services' load or lookup status.
void BP_SLUGM_LOAD_DLL(int32_t& status);
// Erosional velocity, erosion, corrosion and sand rate of the segment.
void EROSION(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, int32_t& status);
// CO2 mole fraction of a compositional fluid (cached by fluid).
void GET_COMPOSITIONAL_CO2_FLOWRATE(int32_t fluid, double& co2_fraction);

// The section's slug-length and sand-unit keys, checked before a section is
// marched (case-insensitively): false with the message of the first unknown
// one. An unknown erosion method is no error: it gives no velocity.
bool flow_assurance_keys_valid(const PIPE_METHODS_DATA& methods, std::string& message);
// An erosion method key EROSION computes a velocity for ("API", "SALAMA1",
// "SALAMA2", any letter case) or one that asks for none (blank, "NONE",
// "OFF"); false for any other key.
bool erosion_method_known(std::string_view key);
// The flow-assurance values of the segment into the record the sector's
// results array holds for it (the array copy is made before they exist).
void flow_assurance_to_results_array(PIPE_MAIN_CONTEXT& z);
// Module state at load: the plug-in reference and its failure note, the
// CO2 cache.
void flow_assurance_state_reset();

namespace fa {

enum class SlugMethod { kOff, kNorrisOriginal, kBrill, kScottShohamBrill, kUnknown };
SlugMethod slug_method(std::string_view key) noexcept;
// Reference slug length (ft) for a pipe of d_in inches (at least 1.1) and
// the mixture velocity vm (ft/s, Brill only).
double reference_slug_length(SlugMethod method, double d_in, double vm) noexcept;
// The gas-velocity factor g = 0.309 exp(0.0405 min(vsg, 100)) of the
// Scott-Shoham-Brill growth (vsg ft/s).
double ssb_gas_factor(double vsg) noexcept;
// The Scott-Shoham-Brill growth factor at s ft from the start of slugging
// with transition distance xt ft and superficial gas velocity vsg ft/s.
double ssb_growth(double vsg, double s, double xt) noexcept;
// The severe-slugging group 144 p vsg / (L rho_l (1 - hl) vsl); 1e10 when
// the denominator is 1e-10 or less.
double severe_slugging_group(double p, double vsg, double length, double rho_l,
                             double gas_fraction, double vsl) noexcept;

enum class SandUnits { kLiquid, kMass, kGas, kAbsolute, kUnknown };
SandUnits sand_units(std::string_view key) noexcept;
// Sand rate (kg/day) of value S in its units with the stream's mass (lb/s),
// liquid (stb/d) and gas (MMscf/d) rates; 0 for S <= 0 or a rate basis
// without flow.
double sand_rate_kg_day(double S, SandUnits units, double sand_sg, double qm, double ql,
                        double qg) noexcept;
// Erosional velocity (ft/s) by the API rule C / sqrt(rho).
double api_erosional_velocity(double C, double rho) noexcept;
// The first Salama form: K mils/yr, rho lb/ft3, D in, W lb/day of sand.
double salama1_velocity(double K_mpy, double rho, double D_in, double W_lb_day) noexcept;
// The second Salama form in SI: out velocity m/s and erosion rate mm/yr.
struct Salama2 {
  double velocity_m_s;
  double erosion_mm_yr;
};
Salama2 salama2(double K_mpy, double G, double F, double rho_lb_ft3, double D_in,
                double dp_thou, double W_kg_day, double vm_ft_s) noexcept;
// de Waard CO2 corrosion (mm/yr) at T degF, pCO2 bar-like (atm: y p / 14.7),
// liquid velocity U m/s, diameter d m, pH (below 0: the saturated pH) and
// multiplier M; -1e31 when pCO2 or U or d is not positive or the scaling
// temperature is not defined.
double de_waard_mm_yr(double t_f, double p_co2, double u_m_s, double d_m, double ph,
                      double M) noexcept;

}  // namespace fa

}  // namespace pipe_eng

extern "C" {
// Sand rate (kg/day) of a sand description: value in the units of the
// 8-character key ("LIQ" ppm of liquid volume, "MASS" ppm of mass, "GAS"
// ppm of gas volume, "ABSOLUTE" lb/day), with the stream's rates. An
// unknown key leaves rate unchanged.
PIPE_API void PIPE_EROSION_GET_SAND_RATE(const double* value, const char* units,
                                         const double* sand_sg, const FLUID_STREAM* stream,
                                         double* rate, int64_t units_len);
}
