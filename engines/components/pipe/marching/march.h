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
// The same test of one quantity, on the values less the base value; ratio
// is left unchanged for a mode other than 1 or 2.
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
struct SegmentHistory {
  // pout, poute, pressure error, temperature change, hi estimate, lo
  // estimate, hi error, lo error, damping weight; row k at [k - 1].
  double rows[kHistoryRows][9];
};
SegmentHistory& segment_history();

// ---- Step-doubling sub-step control ---------------------------------------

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

// ---- Pressure change at a diameter change ---------------------------------

void DPSEC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);

// ---- Segment pressure step ------------------------------------------------

// The bound on repetitions of a pressure step that keeps asking for a repeat
// (status -5), and the status returned when it is reached.
inline constexpr int kPressureStepRetries = 50;
inline constexpr int32_t kStatusRetriesExhausted = 5051;

void PSPRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
void PSPRES_GRADIENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
void PSPRES_ETC(PIPE_MAIN_CONTEXT& z);

// ---- Acceleration pressure drop -------------------------------------------

void DPACC2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double dp_friction,
            double dp_elevation, double pin, double tin, double tout, double pave, double area,
            double& dp_acceleration);

// ---- Segment energy balance ------------------------------------------------

// Status of an energy balance whose stream-manager point routine failed.
inline constexpr int32_t kStatusPointRoutineFailed = 5052;

void PSTEMP2(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& temperature_error,
             double& enthalpy_error, int32_t& property_rc, pipe_logical& converged,
             int32_t& status);

// The limits of the balance's outlet temperature (F): -200 to 1000, to 5000
// for steam.
double limited_outlet_temperature(double t, bool steam) noexcept;

// ---- Energy-balance terms --------------------------------------------------

void PSELEV2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
void PSELEV(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
void PSVEL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double& term, int32_t& status);
void PSVEL2(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& inlet_side,
            const FLUID_STREAM& outlet_side, double& term, int32_t& status);
void PSTEMP_GET_HTC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& film_ratio,
                    int32_t& status);
void PSTEMP_ZERO_HTC(PIPE_MAIN_CONTEXT& z, int32_t& status);

// ---- Segment results and events --------------------------------------------

void PSRES(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view pass, bool last,
           int32_t& status);

}  // namespace pipe_eng
