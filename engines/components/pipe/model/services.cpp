// The model's slots for routines of the layers above it, empty until the
// engine's start routine fills them.
#include "engines/components/pipe/model/march_services.h"
#include "engines/components/pipe/model/setup_services.h"

namespace pipe_eng {

MarchServices& march_services() {
  static MarchServices s;
  return s;
}

SetupServices& setup_services() {
  static SetupServices s;
  return s;
}

}  // namespace pipe_eng
