#include "engines/components/pipe/correlations/tuning.h"

#include <algorithm>
#include <cmath>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/methods_view.h"

namespace pipe_eng {

void TUNEHL(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, double& hl) {
  const double w = holdup_blend_weight(z);
  const double lambda = s.ptfrnl;
  const double c = z.corr.hl_tuning;
  const double a = w * lambda + (1.0 - w) * hl;
  double d;
  if (pipe_switch(PipeSwitch::kHoldupTuningLinear)) {
    d = std::min(1.0, a * c);
  } else {
    const double cp = std::min(c, 2.0);
    d = (cp + (1.0 - cp) * a) * a;
  }
  const double s72 = supp(Supp::kHoldupCap);
  if (s72 != 0.0) d = std::min(d, s72);
  const double s73 = supp(Supp::kHoldupCapOfNoSlip);
  hl = s73 != 0.0 ? std::min(d, s73 * lambda) : d;
  // Factors outside their range (a negative tuning factor or blend weight, a
  // negative cap) must not carry the holdup outside the physical range.
  if (!std::isnan(hl)) hl = std::clamp(hl, 0.0, 1.0);
}

void TUNEFG(const PIPE_MAIN_CONTEXT& z, double& dpfg) { dpfg *= z.corr.fric_tuning; }

}  // namespace pipe_eng
