// The rules that choose pipe-run's way on after the march, each against the
// statuses at and around its boundaries: 0 completed, -1 a physical limit,
// positive an engine error.
#include "host/run_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(RunSteps, WaxStepsAndTheStatusAfterThem) {
  struct Case {
    bool wax_data;
    int32_t clean, wax;  // the clean pipe's status, the wax steps'
    bool follow;
    int32_t after;       // the run's status after them
  };
  const std::array<Case, 8> cases{{
      {true, 0, 0, true, 0},
      {true, 0, -1, true, 0},    // a wax step's physical limit is not the run's
      {true, 0, 3, true, 3},     // a wax step's error is
      {true, -1, 0, true, -1},   // a clean march ended by a limit still has wax steps
      {true, -1, 1, true, 1},    // the least error
      {true, 1, 0, false, 1},    // an engine error: no wax steps
      {false, 0, 0, false, 0},   // no wax data
      {false, -1, 0, false, -1},
  }};
  for (const Case& c : cases) {
    const std::string row = "wax " + std::to_string(c.wax_data) + ", clean " +
                            std::to_string(c.clean) + ", wax steps " + std::to_string(c.wax);
    EXPECT_EQ(piperun::wax_steps_follow(c.wax_data, c.clean), c.follow) << row;
    EXPECT_EQ(piperun::status_after_wax(c.clean, c.wax), c.after) << row;
  }
}

TEST(RunSteps, StoppedMarchesMeaningsAndExitStatus) {
  struct Case {
    int32_t status;
    bool any_rows, write_failed;
    bool stopped;
    const char* meaning;
    int exit_status;
  };
  const std::array<Case, 9> cases{{
      {0, true, false, false, "completed", 0},
      {0, true, true, false, "completed", 1},  // an output not written
      {-1, true, false, true, "ended by a physical limit (termination check)", 0},
      {-1, false, false, false, "ended by a physical limit (termination check)", 0},
      {-1, true, true, true, "ended by a physical limit (termination check)", 1},
      {-2, true, false, false, "engine error", 0},  // not a status the engine gives
      {1, true, false, false, "engine error", 1},   // the least error
      {1, false, false, false, "engine error", 1},
      {1971, true, true, false, "engine error", 1},
  }};
  for (const Case& c : cases) {
    const std::string row = "status " + std::to_string(c.status) +
                            (c.any_rows ? ", rows" : ", no rows") +
                            (c.write_failed ? ", a write failed" : "");
    EXPECT_EQ(piperun::march_stopped(c.status, c.any_rows), c.stopped) << row;
    EXPECT_STREQ(piperun::status_meaning(c.status), c.meaning) << row;
    EXPECT_EQ(piperun::run_exit_status(c.status, c.write_failed), c.exit_status) << row;
  }
}

}  // namespace
