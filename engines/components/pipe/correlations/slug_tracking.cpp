#include "engines/components/pipe/correlations/slug_tracking.h"

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

namespace {
SlugTrackingState g_slug;
}

SlugTrackingState& slug_tracking_state() { return g_slug; }
void slug_tracking_state_reset() { g_slug = SlugTrackingState{}; }

void ZWKSLART_INIT_RA(PIPE_MAIN_CONTEXT& z) noexcept {
  if (g_slug.job_active & 1) {
    z.slug.cur_index = 0;
    for (double& v : z.slug.cur) v = kUnset;
    z.slug.growth_rate = kUnset;
    zwk::ftext::assign(z.slug.text1, "");
    zwk::ftext::assign(z.slug.text2, "");
    zwk::ftext::assign(z.slug.text3, "");
  }
  g_slug.header_pending = PIPE_TRUE;
}

void ZWKSLART(PIPE_MAIN_CONTEXT& /*z*/, USERCORR_BLOCK& /*u*/, void* /*routine*/,
              std::span<char> /*name*/, int32_t& status) {
  report_texts(kMsgNotAvailable, "slug-tracking interface");
  status = kStatusInputError;
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_ZWKSLART_START_OF_JOB(const pipe_logical* flag) {
  zwk::c_entry_guard([&] {
    if (!flag) return;
    pipe_eng::slug_tracking_state().job_active = *flag;
    pipe_eng::slug_tracking_state().header_pending = PIPE_TRUE;
  });
}
