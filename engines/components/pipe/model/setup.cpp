// The host set-up entry points: the settings block, switches, call trace,
// report units, host event routines and the image header.
#include <algorithm>
#include <bit>
#include <string>
#include <cstring>

#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_services.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "engines/zwklib/common/text_lengths.h"

// The sibling libraries' image-header entry points, only listed in the
// engine's own image header, never called. Weak, so that the engine loads
// beside a sibling that lacks one (its entry is then null).
extern "C" {
__attribute__((weak)) void* zwkq_GetImageHeader(void);
__attribute__((weak)) void* morrikan15_GetImageHeader(void);
__attribute__((weak)) void* velktar_GetImageHeader(void);
__attribute__((weak)) void* ubrel_GetImageHeader(void);
__attribute__((weak)) void* kvo_GetImageHeader(void);
__attribute__((weak)) void* nesfield_GetImageHeader(void);
__attribute__((weak)) void* wendrake_GetImageHeader(void);
__attribute__((weak)) void* wexla_GetImageHeader(void);
}

namespace pipe_eng {

static_assert(sizeof(HOST_SETTINGS) == sizeof(units::UNITS_SETTINGS),
              "the units library keeps a copy of the whole settings block");

namespace {

// Slot names in the order they are tried, with their slots.
struct SlotName {
  const char* name;
  pipe_callback_slot slot;
};
constexpr SlotName kSlotNames[PIPE_CALLBACK_SLOTS] = {
    {"PIPE_RESULTS", PIPE_SLOT_PIPE_RESULTS},
    {"POUT1_CALLBACK", PIPE_SLOT_POUT1_CALLBACK},
    {"PRPROF_SECTOR_START", PIPE_SLOT_PRPROF_SECTOR_START},
    {"PRPROF_SECTION", PIPE_SLOT_PRPROF_SECTION},
    {"PR_SUM", PIPE_SLOT_PR_SUM},
    {"PR_SUM_1", PIPE_SLOT_PR_SUM_1},
    {"PR_SUM_2", PIPE_SLOT_PR_SUM_2},
    {"PR_SUM_LN", PIPE_SLOT_PR_SUM_LN},
    {"SHC3", PIPE_SLOT_SHC3},
    {"POUTB_REPEAT", PIPE_SLOT_POUTB_REPEAT},
    {"PLOTCC_5", PIPE_SLOT_PLOTCC_5},
    {"PR_LABEL", PIPE_SLOT_PR_LABEL},
    {"PLOTEQ_2", PIPE_SLOT_PLOTEQ_2},
    {"POUTB_ELU", PIPE_SLOT_POUTB_ELU},
    {"POUT0", PIPE_SLOT_POUT0},
    {"PLOT_5", PIPE_SLOT_PLOT_5},
    {"GL_ETC", PIPE_SLOT_GL_ETC},
    {"DO_DIP", PIPE_SLOT_DO_DIP},
    {"DO_SGLV5", PIPE_SLOT_DO_SGLV5},
    {"PRESSURE_LENDER", PIPE_SLOT_PRESSURE_LENDER},
};

int32_t& unit_ref(PipeUnit u) { return pipe_setup_state().io_units[static_cast<int>(u)]; }

// Steps 1 and 2 of the common set-up: the unit tables and the support
// library's units.
void common_units_step() {
  units::CFACTORS_BLOCK_DATA_LOADER();
  units::CSTRINGS_BLOCK_DATA_LOADER();
}
void common_report_units_step() {
  zwk::BPSINI(-5, io_unit(PipeUnit::nterm), io_unit(PipeUnit::NMAIN), io_unit(PipeUnit::NPRIM),
              io_unit(PipeUnit::NMAIN));
}
// Steps 3 and 4: the settings block to the units library, the segregated
// regime's slug-statistics parameter to the slug statistics.
void common_settings_step() {
  const HOST_SETTINGS& s = pipe_setup_state().settings;
  units::SETUP_UNITS_LIB(std::bit_cast<units::UNITS_SETTINGS>(s));
  setup_services().segregated_slug_setting(supp(Supp::kSegregatedSlugStatistics));
}
void common_steps() {
  common_units_step();
  common_report_units_step();
  common_settings_step();
}

// Signed switch number n: pipe switch |n| for |n| <= 1000, support-library
// switch |n| - 1000 for 1000 < |n| <= 1100; any other number is ignored.
void apply_signed_switch(int32_t n) {
  const int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
  if (m < 1 || m > PIPE_SWITCH_COUNT + PIPE_LIBRARY_SWITCH_COUNT) return;
  if (m <= PIPE_SWITCH_COUNT) {
    pipe_setup_state().switches[m - 1] = n > 0 ? PIPE_TRUE : PIPE_FALSE;
    return;
  }
  const int32_t k = static_cast<int32_t>(m - PIPE_SWITCH_COUNT);
  zwk::ZWKDBSET(n > 0 ? k : -k);
}

PIPE_IMAGE_HEADER make_image_header() {
  static const char name[8] = {'p', 'i', 'p', 'e', 0, 0, 0, 0};
  using Entry = void* (*)(void);
  static void* const siblings[] = {
      reinterpret_cast<void*>(static_cast<Entry>(&zwkq_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&morrikan15_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&velktar_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&ubrel_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&kvo_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&nesfield_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&wendrake_GetImageHeader)),
      reinterpret_cast<void*>(static_cast<Entry>(&wexla_GetImageHeader)),
      nullptr};
  PIPE_IMAGE_HEADER h{};
  h.name = name;
  h.siblings = siblings;
  const PipeSetupState& st = pipe_setup_state();
  h.data_start = &st;
  h.data_end = &st + 1;
  return h;
}

}  // namespace

void PIPE_SETUP_I(const int32_t* nprim, const int32_t* nmain, const int32_t* nterm,
                  const int32_t* nreport, pipe_host_routine pipe_results,
                  pipe_host_routine pout1_callback, const HOST_SETTINGS* settings,
                  const pipe_logical* trace_flag, const pipe_array_desc* switches,
                  const int32_t* twiddle_flag, const void* notice, const int32_t* signed_switch) {
  PipeSetupState& st = pipe_setup_state();
  common_units_step();
  if (nprim) unit_ref(PipeUnit::NPRIM) = *nprim;
  if (nmain) unit_ref(PipeUnit::NMAIN) = *nmain;
  if (nterm) unit_ref(PipeUnit::nterm) = *nterm;
  if (nreport) unit_ref(PipeUnit::Nreport) = *nreport;
  common_report_units_step();
  if (pipe_results) st.callbacks[PIPE_SLOT_PIPE_RESULTS] = pipe_results;
  if (pout1_callback) st.callbacks[PIPE_SLOT_POUT1_CALLBACK] = pout1_callback;
  if (settings) std::memcpy(&st.settings, settings, sizeof st.settings);
  common_settings_step();
  if (switches && array_allocated(*switches)) {
    ArrayView<const pipe_logical> v(*switches);
    const int64_t n = std::min<int64_t>(v.size(), PIPE_SWITCH_COUNT);
    for (int64_t k = 0; k < n; ++k) st.switches[k] = v(v.lower() + k);
  }
  if (trace_flag) st.trace_flag = *trace_flag;
  if (signed_switch) apply_signed_switch(*signed_switch);
  if (twiddle_flag) st.twiddle_flag = *twiddle_flag;
  if (notice)
    zwk::uio::standard_output(
        "call to reset_psr removed from pipe_setup coz its not a global any more...");
}

void PIPE_SETUP_C(int32_t type, int32_t value) {
  if (type != 1 && type != 2) return;
  common_steps();
  if (type == 1) {
    pipe_setup_state().trace_flag = value != 0 ? PIPE_TRUE : PIPE_FALSE;
  } else {
    apply_signed_switch(value);
  }
}

void PIPE_BIND_EXT(std::string_view name, pipe_host_routine routine, int32_t& status) {
  std::string upper(name);
  zwk::LTOU(std::span<char>(upper.data(), upper.size()));
  // Equal after padding the shorter with blanks: trailing blanks do not
  // matter, leading ones do.
  std::string_view given(upper);
  while (!given.empty() && given.back() == ' ') given.remove_suffix(1);
  for (const SlotName& s : kSlotNames) {
    if (given == s.name) {
      pipe_setup_state().callbacks[s.slot] = routine;
      status = 0;
      return;
    }
  }
  status = 1;
}

const PIPE_IMAGE_HEADER& pipe_image_header() {
  static const PIPE_IMAGE_HEADER header = make_image_header();
  return header;
}

void pipe_library_start() {
  PipeSetupState& st = pipe_setup_state();
  if (st.module_handle) return;
  st.module_handle = &st;
  PIPE_SETUP_I(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr, nullptr, nullptr);
}

}  // namespace pipe_eng

// The load-time start-up: keeps the module handle once and runs the set-up
// with every argument absent.
__attribute__((constructor)) static void pipe_library_loaded() {
  zwk::c_entry_guard([] { pipe_eng::pipe_library_start(); });
}

extern "C" {

PIPE_API void PIPE_SETUP(const int32_t* nprim, const int32_t* nmain, const int32_t* nterm,
                         const int32_t* nreport, pipe_host_routine pipe_results,
                         pipe_host_routine pout1_callback, const HOST_SETTINGS* settings,
                         const pipe_logical* trace_flag, const pipe_array_desc* switches,
                         const int32_t* twiddle_flag, const void* notice,
                         const int32_t* signed_switch) {
  zwk::c_entry_guard([&] {
    pipe_eng::PIPE_SETUP_I(nprim, nmain, nterm, nreport, pipe_results, pout1_callback, settings,
                         trace_flag, switches, twiddle_flag, notice, signed_switch);
  });
}

PIPE_API void pipe_setup_c(int32_t type, int32_t value) {
  zwk::c_entry_guard([&] { pipe_eng::PIPE_SETUP_C(type, value); });
}

PIPE_API void PIPE_BIND_EXTERNAL(const char* name, pipe_host_routine routine, int32_t* status,
                                 int64_t name_len) {
  zwk::c_entry_guard(status, [&] {
    int32_t st = 1;
    if (name && name_len > 0)
      pipe_eng::PIPE_BIND_EXT(std::string_view(name, static_cast<std::size_t>(name_len)),
                              routine, st);
    if (status) *status = st;
  });
}

PIPE_API void* pipe_GetImageHeader(void) {
  return const_cast<PIPE_IMAGE_HEADER*>(&pipe_eng::pipe_image_header());
}

}  // extern "C"
