#pragma once
// Owner: the march. Kept in the model layer because the one calculation
// context holds it.
// The marching part of the calculation context: the working values of the
// segment loop, the segment solve and the sub-step control that the context
// has no general field for. Lengths ft, pressures psia, temperatures degF,
// enthalpies Btu/lb, velocities ft/s.
#include <cstdint>
#include <cstring>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/components/pipe/model/unset.h"

namespace pipe_eng {

// Gradients of the explicit march's last segment: pressure psi/ft,
// temperature F/ft, enthalpy Btu/(lb ft), each a fall along the march
// (unset -1e31 until its first segment).
struct ExplicitGradients {
  double pressure = kUnset;
  double temperature = kUnset;
  double enthalpy = kUnset;
};

struct MarchContext {
  // Outlet pressure estimate on which the pressure step is computed.
  double poute = kUnset;
  // Start values of the segment solve (outlet temperature and enthalpy
  // estimates) and the outlet pressure hint of a sub-step (unset: none).
  double tout_estimate = kUnset;
  double hout_estimate = kUnset;
  double pout_hint = kUnset;
  // Gradient of the last accepted sub-step (psi/ft; unset: none) and the
  // number of the sub-step being solved.
  double substep_gradient = kUnset;
  int32_t substep_number = 0;

  // Running positions of the march: the horizontal distance sum, its signed
  // twin and the running elevation (unset until the first section).
  double horizontal_sum = 0.0;
  double horizontal_sum_signed = 0.0;
  double running_elevation = kUnset;
  // Horizontal distance and elevation change of one nominal segment.
  double horizontal_increment = 0.0;
  double elevation_increment = 0.0;

  // Ambient temperature at the segment inlet and outlet (the average is the
  // heat-transfer part's t_ambient_avg).
  double ambient_in = kUnset;
  double ambient_out = kUnset;

  // Set once a segment was accepted at the 512-segment limit in the current
  // section (silences the tolerance test and the limit messages).
  pipe_logical segment_limit = PIPE_FALSE;
  // The segment being stored was accepted at the segment limit without
  // meeting its tolerances (its result carries the mark "!").
  pipe_logical limit_accepted = PIPE_FALSE;
  // The current pass over the section uses end segments.
  pipe_logical end_segments = PIPE_FALSE;

  // In-situ oil and water velocities of the segment.
  double v_oil_insitu = kUnset;
  double v_water_insitu = kUnset;
  // Segment velocities of the kinetic-energy term: mixture, in-situ liquid
  // and in-situ gas velocity at the inlet, then the same at the outlet.
  double vm_in = 0.0, vl_in = 0.0, vg_in = 0.0;
  double vm_out = 0.0, vl_out = 0.0, vg_out = 0.0;

  // The four marks written behind the regime text by the result step.
  char regime_marks[4];

  // Running maximum of the inside-film ratio of a given coefficient.
  double film_ratio_max = 0.0;
  // Energy-balance iterations of the last segment.
  int32_t energy_iterations = 0;
  // Shortfall of the segment's computed outlet pressure below the section
  // minimum pressure (psi).
  double pressure_shortfall = 0.0;
  // Lost-injection amount of a horizontal-well segment and the count of
  // segments whose correlation plug-in warned, in the current section.
  double lost_injection = 0.0;
  int32_t plugin_warning_segments = 0;
  // The plug-in warning code of the last flow step.
  int32_t plugin_warning = 0;

  // The note that an unknown erosion method computes no velocity was
  // written in this sector calculation.
  pipe_logical erosion_key_noted = PIPE_FALSE;
  // Set at the first segment of a sector calculation; cleared after it.
  pipe_logical first_segment_of_sector = PIPE_TRUE;
  // The step proposed after the last accepted sub-step of this sector
  // calculation (1e20: none yet).
  double last_substep = 1.0e20;

  // The explicit march: the gradients it steps with (kept from section to
  // section of one sector calculation) and the section's ambient gradient
  // (F/ft).
  ExplicitGradients explicit_gradients;
  double explicit_ambient_gradient = 0.0;

  MarchContext() noexcept { std::memset(regime_marks, ' ', sizeof regime_marks); }
};

}  // namespace pipe_eng
