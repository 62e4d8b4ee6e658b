#include "engines/zwklib/common/slot.h"

#include <string>

#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/messages.h"

namespace zwk {

void empty_slot(const char* name) {
  BOMBOUT3("SLOT",
           "Slot " + std::string(name) + " is empty: the engine's start routine has not filled it",
           kFatalStatus);
}

}  // namespace zwk
