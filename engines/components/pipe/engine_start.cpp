#include "engines/components/pipe/engine_start.h"

#include "engines/components/pipe/correlations/exhead.h"
#include "engines/components/pipe/correlations/fcval.h"
#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/flowassurance/wax.h"
#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/wax_film_slots.h"
#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_entry.h"
#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/model/march_services.h"
#include "engines/components/pipe/model/setup_services.h"

namespace pipe_eng {

void pipe_engine_start() noexcept {
  // The model: the code check and the extra headings of the correlations,
  // the slug-statistics state of flow assurance, the march.
  SetupServices& setup = setup_services();
  setup.correlation_codes_check.routine = &fcval;
  setup.extra_headings.routine = &PIPE_EXHEAD;
  setup.segregated_slug_setting.routine = &apply_segregated_slug_setting;
  setup.slug_growth_restore.routine = &slug_growth_restore;
  MarchServices& march = march_services();
  march.dopnode.routine = &DOPNODE;
  march.horwell_segment_initialize.routine = &DO_HORWELL_SEGMENT_INITIALIZE;
  march.cullender_smith_q.routine = &CULSMTHGASCORR_Q;
  march.cullender_smith.routine = &CULSMTHGASCORR;

  // Heat transfer: the wax models' film routines, for the state at load and
  // for every reset.
  WaxFilmSlots& films = wax_film_slots();
  films.shell = &PIPE_WAX_SHELL_HFI;
  films.bp = &PIPE_WAX_BP_HFI;
  heat_state().shell_film = films.shell;
  heat_state().bp_film = films.bp;

  // The march: the wax, erosion and slug steps of flow assurance and the
  // flow-regime maps.
  MarchSlots& fa = march_slots();
  fa.wax_section_start.routine = &PIPE_WAX_SECTION_START;
  fa.wax_section_end.routine = &PIPE_WAX_SECTION_END;
  fa.wax_segment_start.routine = &PIPE_WAX_SEGMENT_START;
  fa.wax_segment.routine = &PIPE_WAX_SEGMENT;
  fa.erosion_method_known.routine = &erosion_method_known;
  fa.flow_assurance_keys_valid.routine = &flow_assurance_keys_valid;
  fa.erosion.routine = &EROSION;
  fa.slugs.routine = &SLUGS;
  fa.flow_assurance_to_results_array.routine = &flow_assurance_to_results_array;
  fa.map.routine = &MAP;
}

namespace {

// Runs the start when the object is loaded: with libpipe.so, or with a
// program that links the engine's start object.
[[maybe_unused]] const bool started = (pipe_engine_start(), true);

}  // namespace

}  // namespace pipe_eng
