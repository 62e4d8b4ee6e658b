// Black-oil property manager: published correlations, the fluid table and
// the evaluation of one fluid at a pressure and temperature. The stream
// manager and the tests use this C++ interface; hosts and the engine use the
// Fortran-style entry points of morrikan15.h.
//
// Units are oilfield units throughout: psia, degF (degR where named), lb/ft3,
// cP, dyn/cm, scf/stb, Btu/lb, Btu/(lb F), Btu/(h ft F).
#pragma once
#include <cstdint>

#include "platform/platform_export.h"

namespace bo {

// Constants of the standard state and of the unit conversions.
inline constexpr double kPsc = 14.7;              // standard pressure, psia
inline constexpr double kTscF = 60.0;             // standard temperature, degF
inline constexpr double kRankine = 459.67;        // degF to degR
inline constexpr double kAirMw = 28.9625;         // molecular weight of air
inline constexpr double kGasR = 10.7316;          // psia ft3/(lbmol R)
inline constexpr double kGasRBtu = 1.98588;       // Btu/(lbmol R)
inline constexpr double kJoule = 778.169;         // ft lbf per Btu
inline constexpr double kFt3PerBbl = 5.614583;    // ft3 per bbl
inline constexpr double kWaterSc = 62.368;        // fresh water at standard conditions, lb/ft3
// Air density at standard conditions, lb/scf: 28.9625 x 14.7 / (10.7316 x 519.67).
inline constexpr double kAirSc = kAirMw * kPsc / (kGasR * (kTscF + kRankine));
inline constexpr double kUnset = -1e31;

// ---------------------------------------------------------------------------
// Correlations (each names its source and units in its definition).

PLATFORM_EXPORT double standing_bubble_point(double rs, double gas_sg, double api, double t_f);
PLATFORM_EXPORT double standing_solution_gor(double p, double gas_sg, double api, double t_f);
PLATFORM_EXPORT double standing_oil_fvf(double rs, double gas_sg, double oil_sg, double t_f);
PLATFORM_EXPORT double vasquez_beggs_compressibility(double rs, double gas_sg, double api, double t_f,
                                                     double p);
PLATFORM_EXPORT double beggs_robinson_dead_oil_viscosity(double api, double t_f);
PLATFORM_EXPORT double beggs_robinson_live_oil_viscosity(double dead_viscosity, double rs);
PLATFORM_EXPORT double vasquez_beggs_undersaturated_viscosity(double saturated_viscosity, double p,
                                                              double pb);

// The same forms from the parts that an evaluation computes once and shares:
// Standing's temperature term 10^(0.00091 T - 0.0125 API) and ratio term
// (rs/gg)^0.83, the Standing gravity term (gg/go)^0.5, the Beggs-Robinson
// term 10^(3.0324 - 0.02023 API), and ln(p/pb).
PLATFORM_EXPORT double standing_temperature_term(double api, double t_f);
PLATFORM_EXPORT double standing_ratio_term(double rs, double gas_sg);
PLATFORM_EXPORT double standing_bubble_point_of(double ratio_term, double temperature_term);
PLATFORM_EXPORT double standing_solution_gor_of(double p, double gas_sg, double temperature_term);
PLATFORM_EXPORT double standing_oil_fvf_of(double rs, double gravity_term, double t_f);
PLATFORM_EXPORT double beggs_robinson_api_term(double api);
PLATFORM_EXPORT double beggs_robinson_dead_oil_viscosity_of(double api_term, double t_f);
PLATFORM_EXPORT double vasquez_beggs_undersaturated_viscosity_of(double saturated_viscosity,
                                                                 double p, double ln_p_pb);

struct PseudoCritical {
  double tpc_r;     // pseudo-critical temperature, degR
  double ppc_psia;  // pseudo-critical pressure, psia
};
PLATFORM_EXPORT PseudoCritical sutton_pseudo_critical(double gas_sg, double y_co2);

// Z factor and residual properties of a gas at a pseudo-reduced state.
struct GasState {
  double z;         // compressibility factor
  double h_res_rt;  // residual enthalpy / (R T)
  double s_res_r;   // residual entropy / R (against the ideal gas at the same T and P)
  int32_t fallback; // 1 when the density solve needed bisection
};
// z_start: a Z near the answer (the last one of the same gas at a nearby
// state) to start the density solve from; otherwise the ideal gas.
PLATFORM_EXPORT GasState dak_gas_state(double tpr, double ppr, double z_start = 0.0);
PLATFORM_EXPORT double dak_z(double tpr, double ppr);

PLATFORM_EXPORT double lee_gonzalez_eakin_viscosity(double gas_mw, double t_r, double density);
PLATFORM_EXPORT double mccain_water_fvf(double p, double t_f);
PLATFORM_EXPORT double mccain_water_viscosity(double p, double t_f, double salinity_wt);
PLATFORM_EXPORT double mccain_salinity_from_density(double standard_density);
PLATFORM_EXPORT double baker_swerdloff_oil_gas_tension(double api, double t_f, double p);
PLATFORM_EXPORT double hough_gas_water_tension(double p, double t_f);

// ---------------------------------------------------------------------------
// Fluids.

struct BlackOilSpec {
  double api = 35.0;
  double gas_sg = 0.65;
  double water_sg = 1.0;
  double gor = 500.0;            // producing gas-oil ratio, scf/stb
  double water_cut = 0.0;        // percent of the stock-tank liquid
  double pb_cal = kUnset;        // measured bubble point, psia (unset: Standing as is)
  double t_cal = kUnset;         // its temperature, degF
  double y_co2 = 0.0;            // CO2 mole fraction of the gas
  int32_t model = 2;             // the model number reported as "BOMODEL"
  double cp_oil = 0.5, cp_gas = 0.53, cp_water = 1.0;      // Btu/(lb F)
  double k_oil = 0.08, k_gas = 0.02, k_water = 0.35;       // Btu/(h ft F)
  double sigma_oil_water = 30.0;                           // dyn/cm
};

// Pressure and temperature range of the correlations; a state outside is
// refused. Inside the hard range but outside the data range the flash warns.
inline constexpr double kMinPressure = 1.0, kMaxPressure = 20000.0;
inline constexpr double kMinTemperature = 10.0, kMaxTemperature = 600.0;
inline constexpr double kDataMinPressure = 14.7, kDataMaxPressure = 10000.0;
inline constexpr double kDataMinTemperature = 32.0, kDataMaxTemperature = 400.0;

// Status of the fluid operations.
enum : int32_t {
  kOk = 0,
  kBadArgument = 1,   // null, non-finite or out-of-range input
  kUnknownFluid = 2,  // no such fluid identifier
  kOutOfRange = 3,    // pressure or temperature outside the correlations' range
};

// Everything a flash needs of one fluid at (P, T), per stock-tank barrel of
// liquid (oil plus water). The oil phase carries its dissolved gas.
struct PhasePoint {
  double p = 0, t_f = 0;
  double m_oil = 0, m_gas = 0, m_water = 0, m_total = 0;  // lb per stb of liquid
  double v_oil = 0, v_gas = 0, v_water = 0;                // ft3 per stb of liquid
  double q_oil = 0, q_water = 0;                           // stb per stb of liquid
  double gas_scf = 0;                                      // produced gas, scf per stb of liquid
  double rho_oil = 0, rho_gas = 0, rho_water = 0;          // lb/ft3
  double mu_oil = 0, mu_gas = 0, mu_water = 0;             // cP
  double sigma_oil_gas = 0, sigma_water_gas = 0, sigma_oil_water = 0;  // dyn/cm
  double rs = 0, bo = 0, bw = 0, bg = 0, z = 0, pb = 0;    // scf/stb, rb/stb, rb/stb, ft3/scf, -, psia
  double gas_sg = 0, gas_mw = 0, oil_sg = 0, water_sg = 0, rho_gas_sc = 0;
  double cp_oil = 0, cp_gas = 0, cp_water = 0, k_oil = 0, k_gas = 0, k_water = 0;
  double kappa = 0;                  // cp/cv of the gas
  double c_oil = 0, c_water = 0;     // compressibilities, 1/psi
  double h = 0, s = 0;               // Btu/lb and Btu/(lb R) of the whole fluid
  int32_t limited = 0;               // values held at a floor or ceiling
  int32_t outside = 0;               // 1 pressure, 2 temperature, 3 both outside the data range
  int32_t fallbacks = 0;             // inner solves that needed bisection
};

// Registers a fluid; ids start at 1. Status kBadArgument for a desc outside
// the correlations' range.
PLATFORM_EXPORT int32_t register_fluid(const BlackOilSpec& desc, int32_t* id);
PLATFORM_EXPORT bool fluid_exists(int32_t id);
PLATFORM_EXPORT const BlackOilSpec* fluid_spec(int32_t id);

// Properties at (P, T). thermo_only: only the amounts per stock-tank barrel,
// the solution gas-oil ratio, the heat capacities and h, s (what a
// temperature solve needs).
// z_start: the Z of the last evaluation of the same fluid at a nearby state
// (0: none); it only shortens the Z-factor solve.
PLATFORM_EXPORT int32_t evaluate(int32_t id, double p, double t_f, bool thermo_only, PhasePoint* out,
                                 double z_start = 0.0);

// Mixes count fluids by mass into a new fluid (or returns the one fluid when
// all with a positive amount are the same).
PLATFORM_EXPORT int32_t mix_by_mass(const int32_t* ids, const double* masses, int32_t count,
                                    int32_t* mixed);

// Keeps a mixed fluid from being reused; false for an unknown fluid.
PLATFORM_EXPORT bool mark_precious(int32_t id);

// The fluid the named settings (BO_GET_I4, BO_GET_R8) refer to.
PLATFORM_EXPORT void set_current_fluid(int32_t id);
PLATFORM_EXPORT int32_t current_fluid();

// Drops every fluid and the current fluid (tests).
PLATFORM_EXPORT void reset_fluids();

}  // namespace bo
