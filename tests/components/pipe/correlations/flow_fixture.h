#pragma once
// The dispatch and flow-step tests on the benches' two-phase segment
// (bench/two_phase_segment.h).
#include "bench/two_phase_segment.h"
#include "engines/components/pipe/correlations/dispatch.h"
#include "engines/components/pipe/correlations/flow.h"
#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/pipe/model/context.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng::testing {

using two_phase_segment::two_phase_context;
using two_phase_segment::two_phase_stream;

// A test of the flow step on the segment above, with the dispatch, flow and
// slug-tracking state at their load values.
class FlowStepTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    dispatch_state_reset();
    flow_state_reset();
    slug_tracking_state_reset();
    two_phase_context(z);
    s = two_phase_stream();
  }
  void TearDown() override {
    slug_tracking_state_reset();
    CorrTest::TearDown();
  }
  PIPE_MAIN_CONTEXT z;
  FLUID_STREAM s;
};

}  // namespace pipe_eng::testing
