// The engine's start fills every slot through which a lower layer calls a
// higher one, before any test code runs (this program calls nothing to get
// it: it links the engine's start object, as libpipe.so holds it), and an
// emptied slot ends the calculation with the fatal end naming it.
#include <gtest/gtest.h>

#include <string>

#include "engines/components/pipe/engine_start.h"
#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/wax_film_slots.h"
#include "engines/components/pipe/marching/march_slots.h"
#include "engines/components/pipe/model/march_services.h"
#include "engines/components/pipe/model/setup_services.h"
#include "engines/zwklib/common/fatal.h"

namespace pipe_eng {
namespace {

TEST(EngineSlots, EverySlotIsFilledWhenTheProgramStarts) {
  const SetupServices& setup = setup_services();
  EXPECT_NE(setup.correlation_codes_check.routine, nullptr);
  EXPECT_NE(setup.extra_headings.routine, nullptr);
  EXPECT_NE(setup.segregated_slug_setting.routine, nullptr);
  EXPECT_NE(setup.slug_growth_restore.routine, nullptr);
  const MarchServices& march = march_services();
  EXPECT_NE(march.dopnode.routine, nullptr);
  EXPECT_NE(march.horwell_segment_initialize.routine, nullptr);
  EXPECT_NE(march.cullender_smith_q.routine, nullptr);
  EXPECT_NE(march.cullender_smith.routine, nullptr);
  const MarchSlots& fa = march_slots();
  EXPECT_NE(fa.wax_section_start.routine, nullptr);
  EXPECT_NE(fa.wax_section_end.routine, nullptr);
  EXPECT_NE(fa.wax_segment_start.routine, nullptr);
  EXPECT_NE(fa.wax_segment.routine, nullptr);
  EXPECT_NE(fa.erosion_method_known.routine, nullptr);
  EXPECT_NE(fa.flow_assurance_keys_valid.routine, nullptr);
  EXPECT_NE(fa.erosion.routine, nullptr);
  EXPECT_NE(fa.slugs.routine, nullptr);
  EXPECT_NE(fa.flow_assurance_to_results_array.routine, nullptr);
  EXPECT_NE(fa.map.routine, nullptr);
  EXPECT_NE(wax_film_slots().shell, nullptr);
  EXPECT_NE(wax_film_slots().bp, nullptr);
}

// Heat transfer's state takes the wax films at load and after every reset.
TEST(EngineSlots, HeatStateTakesTheWaxFilmsAfterAReset) {
  heat_state().shell_film = nullptr;
  heat_state().bp_film = nullptr;
  heat_state_reset();
  EXPECT_EQ(heat_state().shell_film, wax_film_slots().shell);
  EXPECT_EQ(heat_state().bp_film, wax_film_slots().bp);
  EXPECT_NE(heat_state().bp_film, nullptr);
}

// A slot the start did not fill (emptied here) is no silent skip: the call
// ends with the engine's fatal end, naming the slot and the routine.
TEST(EngineSlots, AnEmptiedSlotIsTheFatalEndNamingIt) {
  MarchSlots& fa = march_slots();
  const auto kept = fa.erosion_method_known.routine;
  fa.erosion_method_known.routine = nullptr;
  try {
    (void)fa.erosion_method_known("API");
    ADD_FAILURE() << "the empty slot returned";
  } catch (const zwk::FatalEnd& e) {
    EXPECT_NE(std::string(e.what()).find("march_slots().erosion_method_known (erosion_method_known)"),
              std::string::npos)
        << e.what();
  }
  // The start again fills what is empty and changes nothing else.
  pipe_engine_start();
  EXPECT_EQ(fa.erosion_method_known.routine, kept);
  EXPECT_TRUE(fa.erosion_method_known("API"));
  EXPECT_FALSE(fa.erosion_method_known("NOSUCH"));
}

}  // namespace
}  // namespace pipe_eng
