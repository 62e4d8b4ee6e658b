// The slug plug-in bridge: the state of a slug-flow segment handed to the
// outside slug model "SLUG_RCS" of "bp_slug.dll", loaded through the host
// services on first use, and its eight values and result code stored as
// they come.
#include <cmath>
#include <string>
#include <string_view>

#include "engines/components/pipe/flowassurance/flow_assurance.h"
#include "engines/components/pipe/flowassurance/slug_state.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using SlugRcs = void (*)(const double*, const double*, const double*, const double*,
                         const double*, const double*, const double*, const double*, double*,
                         double*, double*, double*, double*, double*, double*, double*,
                         int32_t*);

constexpr std::string_view kLibrary = "bp_slug.dll";
constexpr std::string_view kRoutine = "SLUG_RCS";

struct PluginState {
  SlugRcs routine = nullptr;  // kept once bound; a failed load is tried again
};
PluginState& plugin() {
  static PluginState p;
  return p;
}

// Loads the library and looks the routine up; the status of the host
// services (0 on success).
int32_t load() {
  int64_t handle = 0;
  const int32_t reserved = 0;
  int32_t st = 0;
  ZWKQ_LOADLIBRARY(kLibrary.data(), &reserved, &handle, &st,
                   static_cast<int64_t>(kLibrary.size()));
  // A host status of -1 would read as a termination of the march by a
  // physical limit: every failure is a positive status.
  if (st != 0) return st > 0 ? st : ZWKQ_LOAD_NOT_FOUND;
  void* address = nullptr;
  ZWKQ_GETPROCADDRESS(&handle, kRoutine.data(), &reserved, &address, &st,
                      static_cast<int64_t>(kRoutine.size()));
  if (st != 0 || !address) return st > 0 ? st : ZWKQ_LOAD_NOT_FOUND;
  plugin().routine = reinterpret_cast<SlugRcs>(address);
  return 0;
}

}  // namespace

void bp_slug_state_reset() { plugin() = PluginState{}; }

void BP_SLUGM_LOAD_DLL(int32_t& status) {
  status = 0;
  if (plugin().routine) return;
  status = load();
}

void BP_SLUGI(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, int32_t& status) {
  PIPE_TRACE("bp_slugi");
  status = 0;
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  if (!psr) return;
  double out[8];
  for (double& v : out) v = PIPE_UNSET_REAL;
  int32_t code = kUnsetInt;
  const PIPE_SECTION* sec = z.ref.section;
  if (sec && (sec->methods.slug_plugin & 1) && slug_regime_flag(z.corr.regime)) {
    PluginState& p = plugin();
    if (!p.routine) {
      // The load status is the segment's status; the next flagged segment
      // tries again.
      BP_SLUGM_LOAD_DLL(status);
      if (status != 0) {
        const int32_t unit = context_unit(z, kUnitNmain);
        if (unit > 0)
          zwk::uio::write_record(unit, " The slug plug-in bp_slug.dll (SLUG_RCS) could not be "
                                       "loaded (loader status " +
                                           std::to_string(status) + ").");
        const int32_t number = msg::kSlugPluginUnavailable;
        ERRNUM(&number);
      }
    }
    if (p.routine) {
      const double d = z.conduit.d_conduit, angle = z.seg.angle_deg;
      const double rg = s.gas_density, rl = s.liquid_density;
      const double mg = s.gas_viscosity, ml = s.liquid_viscosity;
      const double vsg = z.seg.vsg, vsl = z.seg.vsl;
      // The ninth argument is the record's second value, the tenth its first.
      p.routine(&d, &angle, &rg, &rl, &mg, &ml, &vsg, &vsl, &out[1], &out[0], &out[2], &out[3],
                &out[4], &out[5], &out[6], &out[7], &code);
    }
  }
  for (int k = 0; k < 8; ++k) psr->slug_plugin[k] = out[k];
  psr->slug_plugin[8] = static_cast<double>(code);
}

}  // namespace pipe_eng
