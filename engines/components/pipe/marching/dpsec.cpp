// Pressure change of a sudden expansion or contraction where the sector
// joins the pipe upstream of it, applied once per sector calculation in
// turbulent flow before the first section is marched.
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/march.h"
#include "engines/components/pipe/marching/march_util.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/termination.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

namespace {
constexpr int32_t kPressureChangeCode = 1;

void debug_line(const PIPE_MAIN_CONTEXT& z, double p2, double t2, double h1) {
  zwk::fmt::FreeLine l;
  l << " DPSEC: P2, temp2, h1: " << p2 << t2 << h1;
  march_detail::line(march_detail::nmain(z), l.str());
}

void report(PIPE_MAIN_CONTEXT& z, std::string_view word, double p1) {
  using namespace march_detail;
  const double change = z.seg.pin - p1;
  const double threshold = z.ref.section ? z.ref.section->further.joint_loss_threshold : 0.0;
  if (!(std::fabs(change) > threshold) || is_set(z.quiet)) return;
  const std::string_view label =
      units::unit_label_pair(units::UNIT_LABEL_PAIRS.pressure, units::current_output_column());
  std::string text = "** SEC Loss     : type = " + padded(word, 12) + " DP = " +
                     zwk::fmt::F(units::UNITCONV_OD(change, kPressureChangeCode), 9, 3) +
                     padded(label, 8) + " **";
  if (nprim(z) > 0) {
    poutb_elu(nprim(z), 1);
    line(nprim(z), text);
  }
  if (nsum(z) > 0) {
    line(nsum(z), text);
    poutb_elu(nsum(z), 1);
  }
  if (ttyv(z) >= 2 && nterm(z) > 0) {
    line(nterm(z), text);
    flush(nterm(z));
  }
}

}  // namespace

void DPSEC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
  using namespace march_detail;
  static int32_t handle = -1;
  PipeTrace trace(handle, "dpsec");
  status = 0;

  PIPE_SECTOR* sector = z.ref.sector;
  const double a1 = sector ? sector_extra(*sector).upstream_flow_area : kUnset;
  const double a2 = z.seg.axid;
  const int32_t option = z.ref.section ? z.ref.section->further.joint_loss : 0;

  // Every path ends here: the joint is applied at most once per sector.
  struct ClearUpstream {
    PIPE_SECTOR* sector;
    ~ClearUpstream() {
      if (!sector || !sector->extra) return;
      sector->extra->upstream_flow_area = kUnset;
      sector->extra->upstream_value = kUnset;
    }
  } clear{sector};

  if (option == 0 || a1 < 0.0 || a1 == a2 || pipe_switch(PipeSwitch::kNoJointLoss) ||
      pipe_switch(PipeSwitch::kLowPressureTextAndNoJointLoss))
    return;
  if (!(a2 > 0.0)) return;

  const double m = s.mass_rate;
  if (z.seg.reynolds < 0.0) {
    const double lambda = s.ptfrnl;
    const double rho_ns = s.liquid_density * lambda + s.gas_density * (1.0 - lambda);
    const double mu_ns = s.liquid_viscosity * lambda + s.gas_viscosity * (1.0 - lambda);
    z.seg.reynolds = (rho_ns > 0.0 && mu_ns > 0.0)
                         ? kReynoldsFactor * rho_ns * (m / (a2 * rho_ns)) * z.seg.ehdft / mu_ns
                         : 0.0;
  }
  if (!(z.seg.reynolds > 1000.0)) return;

  // A march with no direction matches neither formula: no change.
  if (z.march.ratei == 0.0) return;

  int32_t st = 0;
  PIPE_MBAL4(z, s, z.seg.pin, z.seg.tin, z.seg.hin, st);
  if (st != 0) {
    status = st;
    return;
  }
  const double p1 = z.seg.pin;
  double h1 = z.seg.hin;
  double rho = s.noslip_density;
  if (!(rho > 0.0)) return;
  double v = m / (a1 * rho);
  z.seg.vm = v;

  double p2 = p1;
  std::string word;
  double t_unset = kUnset;
  // The stream flashed at p with the inlet enthalpy; t gets its temperature.
  // False, with the status set, when the flash fails.
  auto flash_at = [&](double p, double& t) {
    t = t_unset;
    double h = h1;
    PIPE_MBAL4(z, s, p, t, h, st);
    if (st != 0) status = st;
    return st == 0;
  };

  if (z.march.ratei > 0.0) {
    if (a1 < a2) {
      word = "EXPANSION";
      const double k = (1.0 - a1 / a2) * (1.0 - a1 / a2);
      p2 = p1 - k * rho * v * v / kPsiFromRhoV2;
      PIPE_CHECKP(z, p2, status);
      if (status != 0) {
        z.seg.pin = z.seg.pout = p2;
        report(z, word, p1);
        return;
      }
    } else {
      word = "CONTRACTION";
      double v2 = (a1 / a2) * v;
      const double k = 0.5357142 - 0.541428 * a2 / a1;
      for (int pass = 1; pass <= 51; ++pass) {
        p2 = p1 - k * rho * v2 * v2 / kPsiFromRhoV2;
        PIPE_CHECKP(z, p2, status);
        if (status != 0) {
          z.seg.pin = z.seg.pout = p2;
          report(z, word, p1);
          return;
        }
        double t2 = t_unset;
        if (!flash_at(p2, t2)) return;
        if (pipe_switch(PipeSwitch::kMarchProgressLines)) debug_line(z, p2, t2, h1);
        const double rho_new = s.noslip_density;
        const bool settled = std::fabs(rho - rho_new) <= 0.001 * rho_new;
        if (pipe_switch(PipeSwitch::kJointLossOutletVelocityUpdate) && rho_new > 0.0)
          v2 = m / (rho_new * a2);
        rho = rho_new;
        if (settled) break;
      }
    }
  } else {
    if (a1 > a2) {
      word = "EXPANSION";
      const double k = (1.0 - a2 / a1) * (1.0 - a2 / a1);
      double dp_prev = 0.0;
      for (int pass = 1; pass <= 50; ++pass) {
        const double dp = rho * v * v / kPsiFromRhoV2 * k;
        p2 = p1 + dp;
        if (pass > 1 && std::fabs(dp - dp_prev) < 1e-4 * dp) break;
        dp_prev = dp;
        double t2 = t_unset;
        if (!flash_at(p2, t2)) return;
        rho = s.noslip_density;
        if (!(rho > 0.0)) break;
        v = m / (a2 * rho);
        z.seg.vm = v;
      }
    } else {
      word = "CONTRACTION";
      p2 = p1 + (0.5357142 - 0.541428 * a1 / a2) * rho * v * v / kPsiFromRhoV2;
    }
  }

  double t2 = t_unset;
  if (!flash_at(p2, t2)) return;
  if (pipe_switch(PipeSwitch::kMarchProgressLines)) debug_line(z, p2, t2, h1);
  z.seg.pin = z.seg.pout = p2;
  z.seg.tin = z.seg.tout = t2;
  z.seg.hin = z.seg.hout = h1;
  if (pipe_host_routine r = callback(PIPE_SLOT_PLOTEQ_2)) {
    using Routine = void (*)(FLUID_STREAM*, int32_t*);
    reinterpret_cast<Routine>(r)(&s, &status);
    if (status != 0) return;
  }
  report(z, word, p1);
}

}  // namespace pipe_eng
