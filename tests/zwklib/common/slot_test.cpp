// Slots: a filled slot is the routine put there (arguments passed through,
// references kept); an empty one is the fatal end naming the slot.
#include "engines/zwklib/common/slot.h"

#include <gtest/gtest.h>

#include <string>

#include "engines/zwklib/common/fatal.h"

namespace {

int doubled_into(int x, int& out) {
  out = 2 * x;
  return out + 1;
}

TEST(Slot, FilledSlotCallsItsRoutineWithTheCallersArguments) {
  zwk::Slot<int(int, int&)> slot{"test_slot"};
  slot.routine = &doubled_into;
  int out = 0;
  EXPECT_EQ(slot(21, out), 43);
  EXPECT_EQ(out, 42);  // written through the reference
}

TEST(Slot, EmptySlotIsTheFatalEndNamingTheSlot) {
  zwk::Slot<int(int, int&)> slot{"march_slots().wax_segment (PIPE_WAX_SEGMENT)"};
  int out = 7;
  try {
    (void)slot(1, out);
    FAIL() << "an empty slot returned";
  } catch (const zwk::FatalEnd& e) {
    EXPECT_EQ(e.tag(), "SLOT");
    EXPECT_EQ(e.code(), zwk::kFatalStatus);
    EXPECT_NE(std::string(e.what()).find("march_slots().wax_segment (PIPE_WAX_SEGMENT) is empty"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(out, 7);  // nothing ran
}

}  // namespace
