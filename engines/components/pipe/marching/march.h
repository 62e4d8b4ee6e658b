#pragma once
// Profile marching: the section march, the segment loop with its refinement
// and tolerance test, the segment solve, the step-doubling sub-step control,
// the pressure change at a diameter change, the segment pressure step with
// its acceleration drop, the segment energy balance and its terms, and the
// segment results with their events.
//
// Every routine takes the calculation context first and, where it flashes or
// reads fluid properties, the march stream second. Status out-arguments: 0
// success, -1 the run was terminated by a physical limit, positive an error.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// ---- Section march ------------------------------------------------------

// Marches the context's current section from the stream's state to the
// section's outlet node. marched: at least one segment was solved; stop: the
// march must end after this section (completion stop reached).
void DOPNODE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& marched,
             pipe_logical& stop, int32_t& status);
// Chooses the vertical or horizontal correlation set by inclination and
// copies its codes into the active codes.
void ANGLE(PIPE_MAIN_CONTEXT& z);
// The no-slip default for a direction ("V..." or "H...") without a map code.
void FLOWE(PIPE_MAIN_CONTEXT& z, std::string_view direction);
// A section too short to march: its labels only.
void DONTNODE(PIPE_MAIN_CONTEXT& z);

// Module state of the section march: the default counters of FLOWE (they
// live as long as the library) and the slug-state store.
struct SectionMarchState {
  int32_t vertical_defaults = 0;
  int32_t horizontal_defaults = 0;
};
// The library's state and its reset to zero counts.
SectionMarchState& section_march_state();
void section_march_state_reset();

// ---- Segment loop and refinement -----------------------------------------

// One pass over the section's segments. repeat: the section must be marched
// again with the segment count stored in the context.
void DOPNODE_LOOP_1(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, bool end_segments,
                    pipe_logical& marched, pipe_logical& stop, pipe_logical& repeat,
                    int32_t& status);
// Ratio of the worst segment quantity to its tolerance (above 1: too long).
void SEG_TOL(PIPE_MAIN_CONTEXT& z, double& ratio);
// The same test of one quantity, on the values less the base value: base,
// inlet, outlet and absolute_tolerance in the quantity's unit (psia, degF or
// Btu/lb), relative_tolerance %; ratio the larger (mode 1) or smaller (mode
// 2) of the two ratios, 0 for no change, left unchanged for another mode.
void SEG_TOL_H(PIPE_MAIN_CONTEXT& z, double base, double inlet, double outlet, double& ratio,
               double absolute_tolerance, double relative_tolerance, int32_t mode,
               std::string_view quantity, std::string_view inlet_name, int32_t change_code,
               int32_t inlet_code);
// Outlet positions of a segment of length dl (ft) from its inlet positions,
// and the running sums of the march and of the segment results.
void segment_positions(PIPE_MAIN_CONTEXT& z, double dl);
// The minimum-pressure and sonic-velocity checks after a segment (none
// under switch 365).
void segment_end_checks(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
// Equipment at the node through the host's DO_DIP routine.
void APEQUIP(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);

// New segment count after a failed or too long segment: twice the count
// without end segments when the ratio is below 1, else the larger of that
// and 1.1 m ratio + 0.999 (integer part).
int32_t refined_segment_count(int32_t count, bool end_segments, double ratio) noexcept;
// The largest segment count of a section.
inline constexpr int32_t kMaxSegments = 512;

// ---- Segment solve -------------------------------------------------------

// Outlet state of the current segment (z.seg.pout psia, tout degF, hout
// Btu/lb) from its inlet state (z.seg.pin/tin/hin) and length z.seg.segmtl
// (ft), starting from z.mch.tout_estimate and pout_hint. converged false
// after supp(62) iterations (else 20); status the first non-zero status of
// a step, -1 when the pressure fell below the limit of the march's check.
void DOSEGMT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& converged,
             int32_t& status);

// The damped update of the segment solve's outlet pressure estimate (psia).
// The weight s of iteration k: from k = 3 on it grows by 1 when the
// pressure error e changed sign against the previous one and falls by 0.2
// otherwise. The new estimate: s >= 1 averages estimate and result s : 1;
// s < 1 blends s estimate + (1 - s) result (s = 0 substitutes, a negative s
// extrapolates beyond the result), floored at 0.01 psia unless the pressure
// limits are off.
double damping_weight(double s, int k, double e, double previous_e) noexcept;
double damped_estimate(double s, double poute, double pout, bool limits_off) noexcept;

// Rows of the iteration history of the segment solve.
inline constexpr int kHistoryRows = 52;
// The iteration history of the last segment solve (pressures psia,
// temperature change degF), kept for the failure printout.
struct SegmentHistory {
  // pout, poute, pressure error, temperature change, hi estimate, lo
  // estimate, hi error, lo error, damping weight; row k at [k - 1].
  double rows[kHistoryRows][9];
};
SegmentHistory& segment_history();

// ---- Step-doubling sub-step control ---------------------------------------

// The current segment (z.seg.segmtl ft) solved in sub-steps by DOSEGMT whose
// length adapts to the step-doubling error; leaves the segment's drops (psi)
// in z.sums.segment_dp and restores the caller's inlet state and positions.
// converged false when a step would fall below the smallest step (the
// smaller of L/10, 0.5 ft and the hydraulic diameter); status the first
// non-zero status of a sub-step's solve or result step.
void DOASLC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& converged,
            int32_t& status);

// The verdict on a trial sub-step of length h (ft) from its step-doubling
// error err (relative), the sub-step tolerance tol, the segment-length ratio
// of SEG_TOL, the smallest step h_min, whether this is the sub-step's first
// try, whether the step was cut to end at the segment end, and the largest
// growth factor (supp(70)). mark is the progress mark: '+' accepted with
// growth, '%' accepted as it cannot be halved below h_min, '=' accepted
// within the tolerance, '-' rejected (the caller halves h and retries).
// h_next is the proposed next step of an accepted one.
struct SubStepVerdict {
  char mark;
  double h_next;
};
SubStepVerdict substep_verdict(double err, double tol, double ratio, double h, double h_min,
                               bool first_try, bool cut, double growth_cap) noexcept;
// The next step of the half mode (no half steps) after an accepted step h of
// a segment of length L: 2h when ratio < 0.5, else h / (0.99 ratio); h when
// the step was the whole segment.
double half_mode_next_step(double h, double length, double ratio) noexcept;

// The no-slip mixture of a gas and a liquid property (densities, viscosities)
// at no-slip liquid fraction lambda.
inline double noslip_mixture(double gas, double liquid, double lambda) noexcept {
  return gas * (1.0 - lambda) + liquid * lambda;
}

// ---- Pressure change at a diameter change ---------------------------------

// Pressure change (psi) of a sudden expansion or contraction from the
// upstream pipe's flow area to z.seg.axid (ft2), in turbulent flow (Re above
// 1000) and once per sector; sets z.seg.pin/pout (psia) and tin/tout (degF)
// by a flash at the inlet enthalpy (Btu/lb). status: the pressure check's
// (-1 below the minimum pressure) or the flash's.
void DPSEC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);

// ---- Segment pressure step ------------------------------------------------

// The bound on repetitions of a pressure step that keeps asking for a repeat
// (status -5), and the status returned when it is reached.
inline constexpr int kPressureStepRetries = 50;
inline constexpr int32_t kStatusRetriesExhausted = 5051;

// The pressure step of the segment: average state (z.seg.pave psia, tave
// degF, have Btu/lb, at the outlet estimate z.mch.poute), the flash there,
// PSPRES_GRADIENT and PSPRES_ETC; repeated while a step returns -5, status
// kStatusRetriesExhausted after kPressureStepRetries repeats.
void PSPRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
// Superficial velocities (z.seg.vm/vsl/vso/vsw/vsg ft/s), the flow step's
// holdup and gradients (psi/ft), the in-situ velocities (ft/s) and the drops
// of the segment (z.sums.segment_dp psi: friction, elevation, acceleration,
// head). status that of the flow step.
void PSPRES_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
// Outlet pressure z.seg.pout (psia) = pin less (backward: plus) the drops,
// held at the pressure floor (the amount added in z.sums.floor_add[0], psi).
void PSPRES_ETC(PIPE_MAIN_CONTEXT& z);

// ---- Acceleration pressure drop -------------------------------------------

// Acceleration drop dp_acceleration (psi) of the segment from the gas
// expansion between inlet and outlet: dp_friction, dp_elevation psi; pin,
// pave psia; tin, tout degF; area ft2. 0 without flow; a forward march
// (switch 806 off) leaves the floored pin when the outlet estimate is below
// 1.47 psia or the inlet velocity above sonic.
void DPACC2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double dp_friction,
            double dp_elevation, double pin, double tin, double tout, double pave, double area,
            double& dp_acceleration);

// ---- Segment energy balance ------------------------------------------------

// Status of an energy balance whose stream-manager point routine failed.
inline constexpr int32_t kStatusPointRoutineFailed = 5052;

// Energy balance of the segment at outlet pressure estimate z.mch.poute
// (psia): outlet z.seg.tout (degF) and hout (Btu/lb) from the inlet state,
// the heat exchanged through z.heat.u (Btu/(h ft2 F)) and the elevation and
// kinetic terms. temperature_error (degF), enthalpy_error (Btu/lb): the
// last iteration's estimate less result; property_rc the property routine's
// code; converged false after 20 iterations or on a non-zero status
// (kStatusPointRoutineFailed, 1 after supp(7), or a flash status).
void PSTEMP2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& temperature_error,
             double& enthalpy_error, int32_t& property_rc, pipe_logical& converged,
             int32_t& status);

// The limits of the balance's outlet temperature (F): -200 to 1000, to 5000
// for steam.
double limited_outlet_temperature(double t, bool steam) noexcept;

// ---- Energy-balance terms --------------------------------------------------

// Each term is an energy flow (Btu/s, mass rates lb/s); status always 0.
// Potential energy of the segment's rise: mass rate x z.seg.segmtl (ft) x
// sin(z.seg.arad).
void PSELEV2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
// Enthalpy change over the segment's acceleration drop and its elevation
// drop scaled by no-slip / slip density (z.sums.segment_dp, psi): isentropic
// by the stream manager, or liquid head plus gas expansion for the simple
// black-oil model.
void PSELEV(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
// Kinetic energy change of the mixture: z.mch.vm_in to vm_out (ft/s).
void PSVEL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
// Kinetic energy change of liquid and gas apart: z.mch.vl_in/vg_in with the
// inlet side's mass rates to vl_out/vg_out with the outlet side's (ft/s).
void PSVEL2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& inlet_side,
            const FLUID_STREAM& outlet_side, double& term, int32_t& status);
// Overall coefficient z.heat.u (Btu/(h ft2 F)) of a given U: the section's
// value times the methods' factor, with the inside film (z.heat.film) and the
// wax layer (z.hx.h_wax) in series where the modes ask; film_ratio (-) U /
// film under film mode 1. status that of the inside-film routine.
void PSTEMP_GET_HTC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& film_ratio,
                    int32_t& status);
// No heat transfer: z.heat.u, z.heat.film and every coefficient of z.hx set
// to 0 (Btu/(h ft2 F)); status 0.
void PSTEMP_ZERO_HTC(PIPE_MAIN_CONTEXT& z, int32_t& status);

// ---- Segment results and events --------------------------------------------

// The result step of a solved segment (pass "dopnode", "doaslc" or
// "printsr"; last: it ends the section): inventories, section and sector sums
// of the drops (psi), the result record, erosion, slugs, the host events and
// printouts. status the first non-zero status of a step.
void PSRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view pass, bool last,
           int32_t& status);

}  // namespace pipe_eng
