// The march's slots, empty until the engine's start routine fills them.
#include "engines/components/pipe/marching/march_slots.h"

namespace pipe_eng {

MarchSlots& march_slots() {
  static MarchSlots s;
  return s;
}

}  // namespace pipe_eng
