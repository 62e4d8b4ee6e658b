#pragma once
// Fixture of the correlation tests that run the stratified root finder: the
// state it keeps between calls starts and ends clear, so no test sees the
// last root of another.
#include "engines/components/pipe/correlations/taitel_dukler.h"
#include "tests/components/pipe/correlations/corr_fixture.h"

namespace pipe_eng::testing {

class RootStateTest : public CorrTest {
 protected:
  void SetUp() override {
    CorrTest::SetUp();
    fxy_root_state_reset();
  }
  void TearDown() override {
    fxy_root_state_reset();
    CorrTest::TearDown();
  }
};

}  // namespace pipe_eng::testing
