#pragma once
// The rules of a pipe-run that decide between its ways on: whether the wax
// time steps follow the clean-pipe march, the status after them, whether the
// march stopped short of the outlet, what a status means in the summary,
// and the exit status of the run.
#include <cstdint>

namespace piperun {

// Status of the engine (the march's): 0 completed, -1 ended by a physical
// limit (a termination check), positive an engine error.

// The wax time steps follow a clean-pipe march of a case with wax data that
// the engine did not end with an error.
constexpr bool wax_steps_follow(bool wax_data, int32_t status) noexcept {
  return wax_data && status <= 0;
}

// The run's status after the wax steps: an error of theirs, else the clean
// pipe's (a physical limit of a wax step is not the run's).
constexpr int32_t status_after_wax(int32_t clean_status, int32_t wax_status) noexcept {
  return wax_status > 0 ? wax_status : clean_status;
}

// The march ended in its last reported segment by a termination check: the
// outlet was not reached.
constexpr bool march_stopped(int32_t status, bool any_rows) noexcept {
  return status == -1 && any_rows;
}

// The summary's words for a status.
constexpr const char* status_meaning(int32_t status) noexcept {
  if (status == 0) return "completed";
  if (status == -1) return "ended by a physical limit (termination check)";
  return "engine error";
}

// Exit status of a run that got as far as the march: 1 for an engine error
// or an output that could not be written, else 0 (also when a physical limit
// ended the march).
constexpr int run_exit_status(int32_t status, bool write_failed) noexcept {
  return status > 0 || write_failed ? 1 : 0;
}

}  // namespace piperun
