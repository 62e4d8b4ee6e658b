// Module state of heat transfer and the guarded reciprocal.
#include <cmath>
#include <cstring>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/wax_film_slots.h"
#include "engines/zwklib/common/macopen.h"

namespace pipe_eng {

// Copies the film routines bound at this moment, so a routine bound after construction is seen
// only once the state is rebuilt.
HeatState::HeatState() noexcept {
  std::memset(model_year, 0, sizeof model_year);
  std::memset(burial_mode, ' ', sizeof burial_mode);
  std::memset(medium_word, ' ', sizeof medium_word);
  shell_film = wax_film_slots().shell;
  bp_film = wax_film_slots().bp;
}

WaxFilmSlots& wax_film_slots() {
  static WaxFilmSlots s;
  return s;
}

HeatState& heat_state() {
  static HeatState s;
  return s;
}

// Closes an open dump unit first, because the assignment would lose its number; the slots live
// outside this state and keep their bindings.
void heat_state_reset() {
  HeatState& s = heat_state();
  if (s.dump_unit >= 0) {
    int32_t u = s.dump_unit;
    zwk::MACCLOSE(u);
  }
  s = HeatState{};
}

// Keeps the sign and limits the magnitude to 1e31: -1e-40 gives -1e31.
double guarded_reciprocal(double x) noexcept {
  if (x == 0.0) return kNoConductionResistance;
  const double a = std::fabs(x) < 1.0e-31 ? 1.0e-31 : std::fabs(x);
  return x < 0.0 ? -1.0 / a : 1.0 / a;
}

}  // namespace pipe_eng
