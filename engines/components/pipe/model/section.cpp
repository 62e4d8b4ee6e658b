// The section record: construct, copy and destroy.
#include <cstring>

#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/wendrake/wendrake.h"

namespace pipe_eng {

namespace {

// Keeps a record the section already has, yet the switch below sets its model year to 2 all the
// same.
void give_dhtd(PIPE_SECTION& s) {
  if (!s.dhtd) s.dhtd = dhtd_new(true);
  if (pipe_switch(PipeSwitch::kHeatTransferModelYear2)) s.dhtd->model_year = 2;
}

}  // namespace

void PIPE_SECTION_CONSTRUCT(PIPE_SECTION*& section, int32_t& status,
                            const pipe_logical* heat_transfer) {
  PIPE_TRACE("pipe_section_construct");
  status = 0;
  // A section passed in is kept with its values; only a null one is filled from the image.
  if (!section) section = record_new(section_image());
  if (flag_set(heat_transfer)) give_dhtd(*section);
}

void PIPE_SECTION_COPY(const PIPE_SECTION* source, PIPE_SECTION*& target, int32_t& status) {
  PIPE_TRACE("pipe_section_copy");
  status = 0;
  if (!source) {
    // A null source gives status 1 and leaves the target untouched.
    status = 1;
    return;
  }
  if (source == target) return;
  if (!target) target = record_new(section_image());
  PIPE_SECTION& t = *target;
  // The memcpy overwrites these two pointers with the source's. Without the saved values the
  // target would lose its own records and share the source's, and destroying both sections would
  // free them twice.
  PIPE_DHTD* const own_dhtd = t.dhtd;
  WELL_COMPLETION* const own_completion = t.completion;
  std::memcpy(&t, source, sizeof t);
  t.dhtd = own_dhtd;
  t.completion = own_completion;
  if (!source->dhtd) {
    PIPE_DHTD_DESTRUCT_I(t.dhtd);
  } else {
    // A new record is made as the construct makes it (switch 49 included);
    // the source's values are then copied over it.
    if (!t.dhtd) give_dhtd(t);
    dhtd_copy_into(*source->dhtd, *t.dhtd);
  }
  // The library takes the address of a pointer, so a local one stands in for the field of the
  // const source. The call is made for a null completion too.
  WELL_COMPLETION* const from = source->completion;
  WENDRAKE_COPY(&from, &t.completion, &status);
}

void PIPE_SECTION_DESTROY(PIPE_SECTION*& section, int32_t& status) {
  PIPE_TRACE("pipe_section_destroy");
  status = 0;
  if (!section) return;
  PIPE_DHTD_DESTRUCT_I(section->dhtd);
  WENDRAKE_DESTROY(&section->completion, &status);
  // The record goes last, because its two owned components are reached through it. It is freed
  // even when the completion's destroy returned a non-zero status.
  record_free(section);
}

void PIPE_CORRS_USED_RESET(std::span<char, 560> names) noexcept {
  // Seven names of 80 characters fill the 560 exactly: k = 6 covers 480 to 559.
  for (std::size_t k = 0; k < 7; ++k) zwk::ftext::assign(names.subspan(k * 80, 80), "Not used.");
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_SECTION_CONSTRUCT(PIPE_SECTION** section, int32_t* status,
                                     const pipe_logical* heat_transfer) {
  pipe_eng::guarded_entry(section, status, [&] {
    pipe_eng::PIPE_SECTION_CONSTRUCT(*section, *status, heat_transfer);
  });
}

PIPE_API void PIPE_SECTION_COPY(PIPE_SECTION* const* source, PIPE_SECTION** target,
                                int32_t* status) {
  // Tests only the addresses of the two references. A null *source gets status 1 from the copy
  // itself, and a null *target receives a new record.
  pipe_eng::guarded_entry(source && target, status, [&] {
    pipe_eng::PIPE_SECTION_COPY(*source, *target, *status);
  });
}

PIPE_API void PIPE_SECTION_DESTROY(PIPE_SECTION** section, int32_t* status) {
  pipe_eng::guarded_entry(section, status, [&] {
    pipe_eng::PIPE_SECTION_DESTROY(*section, *status);
  });
}

PIPE_API void PIPE_START_OF_PROFILE(void) {}

}  // extern "C"
