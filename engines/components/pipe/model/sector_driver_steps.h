#pragma once
// The rules of the sector driver, as functions of numbers and of which
// arguments were given: the checks of the optional arguments, the choice of
// the mode, the march bounds, a section's inclination and the pressure the
// outlet is flashed at. Pressures psia, lengths ft.
#include <cstdint>

#include "engines/components/pipe/model/sector_driver.h"

namespace pipe_eng {

// Whether a stream's specified rate can be put on every flash of a march:
// a finite number above -1e30 (so never the unset -1e31).
bool has_specified_rate(double spec_rate) noexcept;

// How the six prescribed-profile arguments (rate, march mode, rate out,
// march mode out, profile, march output) were given.
enum class ProfileArguments { none, all, partial };
ProfileArguments profile_arguments(const SectorOptional& opt) noexcept;

// Whether any argument of the iteration mode (outlet pressure, tolerance,
// minimum step, maximum iterations) was given.
bool has_iteration_arguments(const SectorOptional& opt) noexcept;

// The first fault of a complete set of prescribed-profile arguments, in
// the order they are checked.
enum class ProfileFault {
  none,
  with_iteration_arguments,  // combined with the outlet pressure or its iteration
  rate_differs,              // stream rate other than the magnitude of the given rate
  profile_not_associated,    // a mode other than "PQT" without a profile
  profile_empty,             // a mode other than "PQT" with a profile of no points
};
// iteration_args: any iteration argument given; stream_rate and rate: the
// inlet stream's rate and the given one (its sign is the direction of the
// rate); pqt: the march mode is "PQT"; profile_allocated and profile_points:
// the profile array.
ProfileFault profile_argument_fault(bool iteration_args, double stream_rate, double rate,
                                    bool pqt, bool profile_allocated,
                                    int64_t profile_points) noexcept;
// The message of a fault (empty for none); callers and tests match it.
const char* profile_fault_text(ProfileFault f) noexcept;

// The magnitude of rate with the sign of sign_of (negative below 0, else
// positive).
double signed_rate(double sign_of, double rate) noexcept;

// A flow direction is +1 or -1.
bool valid_direction(int32_t direction) noexcept;

// The mode of a calculation: an outlet pressure above 0 (psia) asks for
// the backward march, which only the enthalpy option 0 can run, else for the
// iteration on the inlet pressure; none, for the forward march.
enum class SectorMode { forward, backwards, iterative };
SectorMode sector_mode(double p_out, int32_t enthalpy_option) noexcept;

// The first node and the last start node of a march in direction (+1: from
// node 1 to N-1; -1: from node N down to 2) over node_count nodes.
struct MarchBounds {
  int32_t first_node;
  int32_t last_start;
};
MarchBounds march_bounds(int32_t direction, int32_t node_count) noexcept;

// A section's inclination from its rise and length L (ft): the sine
// (rise / L held to -1..1), the angle in radians and in degrees; all 0 for
// a section of no length.
struct Inclination {
  double sine = 0.0;
  double arad = 0.0;
  double angle_deg = 0.0;
};
Inclination section_inclination(double rise, double L) noexcept;

// The pressure the outlet is flashed at: a march that ended at 0 or below
// is flashed at 0.1 psia unless the pressure limits are off.
double outlet_flash_pressure(double pout, bool pressure_limits_off) noexcept;

}  // namespace pipe_eng
