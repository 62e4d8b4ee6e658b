#pragma once
// Heat transfer of a segment: the overall heat-transfer coefficient from the
// inside film, wax layer, steel wall, coats, annulus convection, burial and
// ambient medium, the temperatures at the layer interfaces, and the inside-
// film correlations (field-unit methods and the SI Nusselt catalogue).
//
// Field units throughout (ft, in where marked, F, Btu/(h ft2 F)); every
// coefficient and resistance of the chain is referred to the outer surface
// of the steel wall. The catalogue (PIPE_INSIDEFILM) works in SI.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/unset.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// A link without resistance and a link that does not conduct.
inline constexpr double kNoResistanceCoefficient = 1.0e23;
inline constexpr double kNoConductionResistance = kNone;

// Layer-iteration state of a pass series that did not settle in its 101
// passes (the values are those of the last pass; not an error).
inline constexpr int32_t kLayerNotConverged = 5;
// Status of a layer iteration whose temperatures or U are not finite
// numbers (message 1182 reported; the segment fails).
inline constexpr int32_t kLayerNonFinite = msg::kResultNotANumber;
// Status of film methods 6 and 7 when no wax-model film routine is bound.
inline constexpr int32_t kWaxFilmUnavailable = msg::kRequiredDataMissing;

// 1/x with |x| raised to at least 1e-31, the sign of x kept; 0 gives 1e31.
double guarded_reciprocal(double x) noexcept;

// Film routine of a wax model (replaces the inside-film coefficient).
using WaxFilmRoutine = void (*)(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& h,
                                int32_t& status);

// Module state of heat transfer: what lives as long as the library.
struct HeatState {
  char model_year[8];   // "1983", "2000", "2009"; eight NUL characters at load
  char burial_mode[8];  // "EXPOSED", "BURIED", "PARTIAL", "RAMEY"
  char medium_word[8];  // " water" or " air"
  int32_t dump_unit = -1;  // unit of "ucalc.txt", -1 until first opened
  char dump_mark = ' ';
  bool regime_note_given = false;
  int32_t printed_coats = 0;  // coats with a thickness in the last layer iteration  // the catalogue's out-of-range regime note
  // Wax-model film routines: the Shell and BP bridges at load (a test may
  // bind its own; null gives kWaxFilmUnavailable).
  WaxFilmRoutine shell_film = nullptr;
  WaxFilmRoutine bp_film = nullptr;
  HeatState() noexcept;
};
HeatState& heat_state();
// Back to the state at load (the dump unit, when open, is closed first).
void heat_state_reset();

// ---- Overall coefficient and layer iteration ---------------------------

// U of the segment with layer temperatures and the partial coefficients.
// status 0, also when the layer iteration did not settle (the values are
// those of the last pass, the context's layer_iteration_status says so);
// kLayerNonFinite when a pass gave a layer temperature or U that is not a
// finite number; else the inside-film status.
void UCALC_W(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
void UCALC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view model_year,
           std::string_view burial_mode, int32_t& status);
// A layer temperature of a layer iteration that has not settled by pass 11:
// from pass 11 on the passes go on from the running mean of the passes
// since pass 11, ((pass - 11) mean + value) / (pass - 10); pass 11 starts
// the mean with its own value.
double layer_running_mean(double mean, double value, int32_t pass) noexcept;
// Distributes the fluid-to-ambient difference over the chain.
void TGRAD(PIPE_MAIN_CONTEXT& z, double r_wax, double r_inside, double r_wall,
           std::span<const double, PIPE_MAX_COATS> r_coat, double r_coats, double r_out,
           double r_ground, double r_buried_out);

// ---- Wall, coats, annulus, wax -----------------------------------------

void COATS(PIPE_MAIN_CONTEXT& z, double r_i, double r_o, double& d_coated,
           double& r_annulus_sum, double& r_wall, std::span<double, PIPE_MAX_COATS> r_coat,
           double& r_coats, double& r_coated, double inclination);
// Natural-convection resistance of one annulus coat (referred to the steel
// outer surface).
double UCONV(PIPE_MAIN_CONTEXT& z, int32_t coat, double t_a, double t_b, double r_1, double r_2,
             double r_o, const PIPE_ACHT& table, double table_pressure, double inclination);
void HWAXCALC(PIPE_MAIN_CONTEXT& z);

// ---- Ambient film and ground -------------------------------------------

void HFILMA(PIPE_MAIN_CONTEXT& z, double d_ref, double d_surface, double velocity,
            double inclination, double dt, double& h);
void HGRNDH(PIPE_MAIN_CONTEXT& z, double offset, double d_steel, double depth, double diameter,
            double k_soil, double& h);

// ---- Inside film -------------------------------------------------------

void INSIDE_FILM_COEFFICIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
void HFILMI_A(PIPE_MAIN_CONTEXT& z, double v, double rho, double mu, double cp, double k,
              double& re, double& pr, double& nu, double& h);
void HFILMI_B(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double v_l, double v_g,
              double& pr, double& nu, double& h);
void HFILMI_C(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double v_l, double v_g,
              int32_t form);
void SNULAMIN(PIPE_MAIN_CONTEXT& z, double re, double pr, double& nu);
void SNULAMIN_X(PIPE_MAIN_CONTEXT& z, double& x, double re, double pr, double& nu);
void GET_SDC(PIPE_MAIN_CONTEXT& z, double& factor);

// ---- SI Nusselt catalogue ----------------------------------------------

// The inputs of the catalogue, SI (m, m/s, Pa s, kg/m3, J/(kg K), W/(m K),
// Pa, Pa/m, N/m; angles in degrees).
struct InsideFilmInputs {
  int32_t regime = -1;
  int32_t sp_code = 0;
  int32_t tp_code = 1;
  double d = 0.0;
  double x = 0.0;
  double inclination = 0.0;
  double p = 0.0;
  double u_l = 0.0, mu_l = 0.0, rho_l = 0.0, cp_l = 0.0, k_l = 0.0;
  double u_g = 0.0, mu_g = 0.0, rho_g = 0.0, cp_g = 0.0, k_g = 0.0;
  double sigma = 0.0;
  double dp_ref = 0.0;
  double dp_tp = 0.0;
  double holdup = 0.0;
  double threshold_angle = 0.0;
  double xlfmin = 0.0, xlfmax = 1.0;
  double vsl = 0.0, vsg = 0.0;
  double dp_fref = 0.0, dp_f = 0.0;
  double rel_roughness = 0.0;  // wall roughness / D, for the rough-pipe forms 17, 21, 22
};
struct InsideFilmOutputs {
  double friction = 0.0;  // Darcy friction factor of the carrying phase
  double h1 = kUnset;     // single-phase coefficient, W/(m2 K), inner diameter
  double h = kUnset;
  double nu1 = kUnset;
  double nu = kUnset;
};
void PIPE_INSIDEFILM(const InsideFilmInputs& in, InsideFilmOutputs& out);
void PIPE_INSIDE_FILM_COEFF(const InsideFilmInputs& in, double pr, InsideFilmOutputs& out);
double PIPE_GROLMAN_IFC(double inclination, double d, double rho_l, double rho_g, double vsl,
                        double vsg, double holdup, double sigma);
// The catalogue as a Sherwood-number catalogue for mass transfer: the
// liquid carries (regime 16), the Schmidt number mu_l / (rho_l d_ab) takes
// the Prandtl number's place (0 when in.regime is a gas regime) and the
// diffusivity d_ab (m2/s) the conductivities', so out.nu1/out.nu are
// Sherwood numbers and out.h1/out.h mass-transfer coefficients (m/s).
void PIPE_SHERWOOD(const InsideFilmInputs& in, double d_ab, InsideFilmOutputs& out);

}  // namespace pipe_eng
