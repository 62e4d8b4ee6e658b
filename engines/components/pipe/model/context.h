#pragma once
// The calculation context of one sector calculation: the working record that
// every routine of the march receives first. It is engine-internal (no host
// sees its bytes), so its layout is free; it is grouped into one sub-record
// per owning subsystem so that each subsystem can add its fields without
// touching the others.
#include <cstdint>

#include "engines/components/pipe/model/context_heat.h"
#include "engines/components/pipe/model/context_march.h"
#include "engines/components/pipe/model/context_parts.h"
#include "engines/components/pipe/model/context_strat.h"
#include "engines/components/pipe/model/context_wax.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/components/pipe/model/unset.h"

namespace pipe_eng {

// Fallbacks of the values the correlations read through the references to
// the sector's and section's methods records and to the correlation set in
// use, for a context whose references are not set.
struct ContextMethodsRef {
  int32_t moody_method = 1;        // friction-factor method, 1..4
  double moody_lam_re = 2000.0;    // end of the laminar range
  double moody_turb_re = 4000.0;   // start of the turbulent range
  double band_factor = 0.5;        // single-phase band factor of the section
  char emulsion_option[12];        // sector's emulsion option word, "3PHASE"
  double holdup_blend_weight = 0.0;  // of the correlation set in use
};

// Working values of the current segment.
struct ContextSegment {
  pipe_logical reversed = PIPE_FALSE;
  pipe_logical plugin_flag_1 = PIPE_FALSE;  // oil-water regime known
  pipe_logical plugin_flag_2 = PIPE_FALSE;  // oil and water dispersed
  double ehdft = kUnset;   // hydraulic diameter, ft
  double arad = kUnset;    // inclination, rad, positive upward
  double axid = kUnset;    // flow area, ft2
  double dpag = kUnset, dpeg = kUnset, dpfg = kUnset;  // psi/ft
  // Reference gradients of the flow step, in this order: stream-density
  // elevation, reference friction, reference elevation, slip-density
  // elevation.
  double ref_grad[4] = {kUnset, kUnset, kUnset, kUnset};
  // True while the reference gradients are the single-phase values of the
  // current flow step (computed before its dispatch).
  pipe_logical ref_current = PIPE_FALSE;
  double fric = kUnset;
  double sp_fric = kUnset;  // single-phase friction factor
  double sp_re = kUnset;    // single-phase Reynolds number
  double d_flow_ft = kUnset;
  double alt_diameter = kUnset;  // ft
  double reynolds = kUnset;
  double vsl = kUnset, vsg = kUnset, vso = kUnset, vsw = kUnset;  // ft/s
  double vm = kUnset;  // mixture velocity of the segment, ft/s
  double hl = kUnset;
  double hl_water = kUnset;
  int32_t iteration_flag = 0;
  pipe_logical multiphase = PIPE_FALSE;
  double pin = kUnset, pout = kUnset;
  double tin = kUnset, tout = kUnset;
  double hin = kUnset, hout = kUnset;
  double pave = kUnset, tave = kUnset, have = kUnset;
  double angle_deg = kUnset;
  double segmtl = kUnset;          // segment length, ft
  double section_length = kUnset;  // ft
  int32_t iteration = kUnsetInt;   // iteration count of the segment solve
  int32_t section_no = kUnsetInt;
  int32_t segment_no = kUnsetInt;
  char floreg[30];
};

// Method options copied from the methods record per section.
struct ContextMethodOptions {
  char sp_method[12];
  double drag_factor = 0.98;
  double xlfmin = 1e-5, xlfmax = 0.99;
  double efficiency = 1.0;     // Panhandle and Weymouth
  double moody_lam_re = 2000.0, moody_turb_re = 4000.0;
  int32_t moody_method = 1;
  pipe_logical sp_reference = PIPE_FALSE;  // always compute the single-phase reference
  double hazen_c = 100.0;
  // friction upper, friction lower, elevation upper, elevation lower
  double gradient_limits[4] = {kNone, 0.1, kNone, 0.0};
};

// Geometry of the conduit of the current section.
struct ContextConduit {
  double ruff = kUnset;            // absolute wall roughness, in
  double wall_thickness = kUnset;  // in
  double d_flow = kUnset;          // in
  double d_conduit = kUnset;       // effective inner diameter, in
  double d_tubing_od = kUnset;     // in
};

// The correlation in use.
struct ContextCorrelation {
  char loss_code[8], holdup_code[8], map_code[8];
  char accel_method[8];
  char source[8];
  char options[100];
  char orientation[10];
  double hl_tuning = 1.0, fric_tuning = 1.0;
  int32_t regime = -1;
  double elevation_weight = kUnset;
};

// Slug-tracking state.
struct ContextSlug {
  int32_t segment_count = 1;
  int32_t mode = 0;
  double prev[3] = {kUnset, kUnset, kUnset};  // slug length, slug dp, tail velocity
  int32_t prev_index = 0;
  double cur[3] = {kUnset, kUnset, kUnset};
  int32_t cur_index = 0;
  double growth_rate = kUnset;
  char text1[1], text2[12], text3[12];
};

// Extra printout tables.
struct ContextExtra {
  double values[26];
  double values_2[26];
  int32_t count = 0;
  int32_t option = 0;
  char key[12], key_2[12];
  char headings[26][30];
};

// Working values that the Orkiszewski and Aziz-Govier-Fogarasi maps and
// holdups leave for the routines after them in the same segment.
struct ContextVertical {
  double ork_gamma = kUnset;  // liquid distribution coefficient (-)
  double ork_vb = kUnset;     // bubble rise velocity, ft/s
  double ork_lb = kUnset;     // bubble boundary (-)
  double ork_lm = kUnset, ork_ls = kUnset;    // mist and slug boundaries (-)
  double ork_ngv = kUnset, ork_nlv = kUnset;  // gas and liquid velocity numbers (-)
  double agf_nx = kUnset, agf_n2 = kUnset, agf_n3 = kUnset;  // map abscissa and boundaries (-)
};

// Method names of the segment that go with its results.
struct ContextResultNames {
  char single_phase_method[80];
  char vertical[3][80];    // regime, holdup, pressure-loss method
  char horizontal[3][80];
};

struct PIPE_MAIN_CONTEXT {
  ContextMethodsRef methods;
  ContextSegment seg;
  ContextMethodOptions opt;
  ContextConduit conduit;
  ContextCorrelation corr;
  ContextSlug slug;
  ContextExtra extra;
  ContextResultNames names;
  ContextStrat strat;  // stratified-flow values of the correlations
  ContextVertical vert;
  HeatContext hx;  // heat transfer (model/context_heat.h)
  char plugin_regime_text[30];
  char plugin_regime_code[2];
  pipe_logical quiet = PIPE_FALSE;
  char message[256];
  // Filled by the driver, the input unpacking and the result population.
  ContextRefs ref;
  ContextSums sums;
  ContextUnpacked unp;
  ContextHeatCopies heat;
  ContextSegControl ctl;
  ContextMarch march;
  MarchContext mch;  // profile marching (model/context_march.h)
  WaxContext wax;    // wax deposition (model/context_wax.h)

  PIPE_MAIN_CONTEXT() noexcept;
};

// Overwrites the whole context with its default image.
void PIPE_MAIN_MOD_RESET(PIPE_MAIN_CONTEXT& z) noexcept;
// Fills the references and the report-unit references; a report unit above
// 0 that is not open is reported and (unless switch 877) switched off.
void PIPE_MAIN_MOD_SETUP(PIPE_MAIN_CONTEXT& z, PIPE_SECTOR& sector, PIPE_SECTION& section,
                         PIPE_SEGMENT_RESULTS& psr);
// Resets the per-sector values and hands the report units to the error
// library.
void INITIALIZE_PIPE_SECTOR(PIPE_MAIN_CONTEXT& z);
// The report unit k of the context (ContextUnit order); -1 when unset.
int32_t context_unit(const PIPE_MAIN_CONTEXT& z, int k) noexcept;

}  // namespace pipe_eng
