#pragma once
// Slug-tracking bookkeeping of the flow step: the job flag and the clearing
// of the current segment's slug state before every correlation call.
#include <cstdint>
#include <span>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

struct SlugTrackingState {
  pipe_logical job_active = PIPE_FALSE;
  pipe_logical header_pending = PIPE_TRUE;
};
SlugTrackingState& slug_tracking_state();
void slug_tracking_state_reset();

// When the job flag is set: current flow-pattern index 0, the current slug
// values and growth rate unset, the three texts blank.
void ZWKSLART_INIT_RA(PIPE_MAIN_CONTEXT& z) noexcept;

struct USERCORR_BLOCK;

// The slug-tracking correlation of link number 11: one call of the routine
// at routine for the segment in the block.
void ZWKSLART(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, std::span<char> name,
              int32_t& status);

}  // namespace pipe_eng

extern "C" {
PIPE_API void PIPE_ZWKSLART_START_OF_JOB(const pipe_logical* flag);
}
