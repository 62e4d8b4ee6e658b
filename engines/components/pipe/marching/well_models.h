#pragma once
// Well models of the march: the Cullender-Smith gas-well integration, the
// horizontal-well segment with its inflow from a reservoir layer, and the
// explicit gradient march. Field units throughout: psia, degF (Rankine as
// degF + 460 inside the Cullender-Smith method), ft, in where marked, md, cP,
// gas rates MMscf/d.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/marching/march_entry.h"
#include "engines/components/pipe/model/unset.h"
#include "platform/nesfield/fluid_stream.h"
#include "platform/wendrake/wendrake.h"

namespace pipe_eng {

// ---- Cullender-Smith gas-well method -------------------------------------

// CULSMTHGASCORR_Q and CULSMTHGASCORR (march_entry.h): p psia, q MMscf/d,
// g gas gravity (air 1), temperatures degF, d and e in, L measured length
// ft, H vertical height ft; -1e31 when the pressure cannot be computed.

namespace cullender_smith {

// Z factor (-) and gas viscosity (cP) of gas of gravity g at p psia and an
// absolute temperature (degR, degF + 460); false when they are not known.
using GasPvt = std::function<bool(double g, double p, double t_rankine, double& z, double& mu)>;
// Darcy friction factor (-) at a Reynolds number and a relative roughness.
using Friction = std::function<double(double re, double relative_roughness)>;

struct Well {
  double q = 0.0;    // MMscf/d
  double g = 0.0;    // gas gravity, air 1
  double d = 0.0;    // in
  double e = 0.0;    // absolute roughness, in
  double L = 0.0;    // measured length, ft
  double H = 0.0;    // vertical height, ft
};

struct Result {
  double p = kUnset;      // psia; -1e31 when not computed
  bool converged = true;  // both halves settled within 0.01 psi
};

// The two-half trapezoid integration from the given end (pressure p_given,
// temperature t_given degF) to the far end (t_far degF), rising or falling.
Result integrate(const Well& w, double p_given, double t_given, double t_far, bool rising,
                 const GasPvt& pvt, const Friction& friction);

// The integrand I(p, T) of the gas-flow equation; +inf where the
// denominator vanishes (a level line without flow), -1e31 when the
// properties are not known.
double integrand(const Well& w, double p, double t_rankine, const GasPvt& pvt,
                 const Friction& friction);

}  // namespace cullender_smith

// ---- Explicit gradient march ----------------------------------------------

// Marches the section with lengths chosen from the gradients (switch 129).
// The end-segment flag is not used.
void DOPNODE_LOOP_2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, bool end_segments,
                    pipe_logical& marched, pipe_logical& stop, int32_t& status);
// One explicit segment: its length and outlet state; last: it ends the
// section.
void DO_SEGMENT_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& last,
                         int32_t& status);
// The energy gradients of the current segment: temperature F/ft, heat loss
// F/ft, enthalpy Btu/(lb ft), each a fall along the march.
void GET_TEMP_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& dtdl,
                       double& loss_gradient, double& dhdl, int32_t& status);

namespace explicit_march {

using Gradients = ExplicitGradients;

// Largest change per segment: length ft, pressure psi, temperature F,
// enthalpy Btu/lb (1e31: no limit).
struct Limits {
  double length = kNone;
  double pressure = kNone;
  double temperature = kNone;
  double enthalpy = kNone;
};
// The sector's limits; a limit of 0 or unset is no limit.
Limits limits_of(const PIPE_MAIN_CONTEXT& z) noexcept;
// The step (ft) that keeps every change within its limit, each gradient's
// magnitude floored at 1e-10, and at most the remaining length.
double step_length(const Limits& limits, const Gradients& gradients, double remaining) noexcept;

struct EnergyGradient {
  bool valid = false;
  double temperature = 0.0;  // F/ft
  double enthalpy = 0.0;     // Btu/(lb ft)
  double loss = 0.0;         // F/ft
};
// The energy gradients of the current segment at its average temperature
// z.seg.tave (degF): heat loss through z.heat.u (Btu/(h ft2 F)) over the
// outside diameter, the line heat input, the elevation and kinetic terms
// per ft, over mass rate (lb/s) and heat capacity. valid false when a term's
// or the coefficient's status is non-zero (status then set).
EnergyGradient energy_gradient(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);

// Segments of one section: the results array keeps a record of about 10 kB
// per segment, so the count is held to what 200 MB of records take.
inline constexpr int32_t kMaxExplicitSegments =
    static_cast<int32_t>((200u << 20) / sizeof(PIPE_SEGMENT_RESULTS));

}  // namespace explicit_march

}  // namespace pipe_eng
