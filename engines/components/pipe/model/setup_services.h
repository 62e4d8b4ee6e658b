#pragma once
// What the set-up and the input unpacking need of the correlations and of
// flow assurance, as slots: both lie above the model, so they put their
// routines here when the library starts (engines/components/pipe/
// engine_start.cpp). The routines are declared by their owners
// (correlations/fcval.h, correlations/exhead.h, flowassurance/slug_state.h).
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/zwklib/common/slot.h"

namespace pipe_eng {

struct SetupServices {
  // fcval: checks a correlation set's pressure-loss, holdup and map codes
  // against each other and the source library (header, ploss, holdup, map,
  // source: see fcval.h); 0 when accepted, 2 after the message.
  zwk::Slot<int32_t(std::string_view, std::string_view, std::string_view, std::string_view,
                    std::string_view)>
      correlation_codes_check{"setup_services().correlation_codes_check (fcval)"};
  // PIPE_EXHEAD: the headings (30 characters each) and column count of the
  // extra printout key.
  zwk::Slot<void(std::string_view, int32_t, int32_t, std::string_view, std::span<char[30]>,
                 int32_t&)>
      extra_headings{"setup_services().extra_headings (PIPE_EXHEAD)"};
  // apply_segregated_slug_setting: supp(Supp::kSegregatedSlugStatistics) to
  // the slug-statistics flag of the segregated regime.
  zwk::Slot<void(double)> segregated_slug_setting{
      "setup_services().segregated_slug_setting (apply_segregated_slug_setting)"};
  // slug_growth_restore: the slug growth state back from the six reals a
  // section record keeps.
  zwk::Slot<void(const double (&)[6])> slug_growth_restore{
      "setup_services().slug_growth_restore (slug_growth_restore)"};
};
SetupServices& setup_services();

}  // namespace pipe_eng
