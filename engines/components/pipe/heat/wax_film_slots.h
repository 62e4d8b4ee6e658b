#pragma once
// The wax-model film routines heat transfer starts with (film methods 6 and
// 7): flow assurance, which lies above heat, puts its Shell and BP bridges
// here when the library starts (engines/components/pipe/engine_start.cpp).
// heat_state() takes them at load and on every reset; a film slot left empty
// gives the clear status kWaxFilmUnavailable.
#include "engines/components/pipe/heat/heat.h"

namespace pipe_eng {

struct WaxFilmSlots {
  WaxFilmRoutine shell = nullptr;  // PIPE_WAX_SHELL_HFI
  WaxFilmRoutine bp = nullptr;     // PIPE_WAX_BP_HFI
};
WaxFilmSlots& wax_film_slots();

}  // namespace pipe_eng
