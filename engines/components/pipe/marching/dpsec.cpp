// Pressure change of a sudden expansion or contraction where the sector
// joins the pipe upstream of it, applied once per sector calculation in
// turbulent flow before the first section is marched.
#include <cmath>
#include <string>

#include "engines/components/pipe/marching/dpsec_steps.h"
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

namespace dpsec {

bool joint_applies(int32_t option, double a1, double a2, bool switched_off) noexcept {
  if (option == 0 || a1 < 0.0 || a1 == a2 || switched_off) return false;
  return a2 > 0.0;
}

double noslip_reynolds(double m, double a2, double hydraulic_diameter, double rho_ns,
                       double mu_ns) noexcept {
  return (rho_ns > 0.0 && mu_ns > 0.0)
             ? kReynoldsFactor * rho_ns * (m / (a2 * rho_ns)) * hydraulic_diameter / mu_ns
             : 0.0;
}

bool turbulent(double reynolds) noexcept { return reynolds > 1000.0; }

Joint joint_kind(double ratei, double a1, double a2) noexcept {
  if (ratei == 0.0) return Joint::none;
  if (ratei > 0.0) return a1 < a2 ? Joint::forward_expansion : Joint::forward_contraction;
  return a1 > a2 ? Joint::backward_expansion : Joint::backward_contraction;
}

std::string_view joint_word(Joint joint) noexcept {
  switch (joint) {
    case Joint::forward_expansion:
    case Joint::backward_expansion:
      return "EXPANSION";
    case Joint::forward_contraction:
    case Joint::backward_contraction:
      return "CONTRACTION";
    case Joint::none:
      break;
  }
  return "";
}

double expansion_coefficient(double small, double large) noexcept {
  return (1.0 - small / large) * (1.0 - small / large);
}

double contraction_coefficient(double small, double large) noexcept {
  return 0.5357142 - 0.541428 * small / large;
}

double joint_change(double k, double rho, double v) noexcept {
  return k * rho * v * v / kPsiFromRhoV2;
}

bool density_settled(double rho, double rho_new) noexcept {
  return std::fabs(rho - rho_new) <= 0.001 * rho_new;
}

bool change_settled(int pass, double dp, double dp_prev) noexcept {
  return pass > 1 && std::fabs(dp - dp_prev) < 1e-4 * dp;
}

bool report_due(double change, double threshold, bool quiet) noexcept {
  return std::fabs(change) > threshold && !quiet;
}

}  // namespace dpsec

namespace {

using namespace march_detail;
using namespace dpsec;

constexpr int32_t kPressureChangeCode = 1;

void debug_line(const PIPE_MAIN_CONTEXT& z, double p2, double t2, double h1) {
  zwk::fmt::FreeLine l;
  l << " DPSEC: P2, temp2, h1: " << p2 << t2 << h1;
  line(nmain(z), l.str());
}

void report(PIPE_MAIN_CONTEXT& z, std::string_view word, double p1) {
  const double change = z.seg.pin - p1;
  const double threshold = z.ref.section ? z.ref.section->further.joint_loss_threshold : 0.0;
  if (!report_due(change, threshold, is_set(z.quiet))) return;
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

// What a step of the joint leaves to do: go on, report the change found
// (after a failed pressure check too), or end without a report (a failed
// flash or host routine; status tells).
enum class Step { go_on, report, end };

// The working values of the joint: the areas upstream (a1) and of the
// section (a2), the mass rate, the inlet pressure and enthalpy, the no-slip
// density and velocity, and the pressure behind the joint.
struct Change {
  PIPE_MAIN_CONTEXT& z;
  FLUID_STREAM& s;
  int32_t& status;
  double a1 = 0.0, a2 = 0.0, m = 0.0;
  double p1 = 0.0, h1 = 0.0, rho = 0.0, v = 0.0, p2 = 0.0;
  int32_t st = 0;
};

// The stream flashed at p with the inlet enthalpy; t gets its temperature.
// False, with the status set, when the flash fails.
bool flash_at(Change& c, double p, double& t) {
  t = kUnset;
  double h = c.h1;
  PIPE_MBAL4(c.z, c.s, p, t, h, c.st);
  if (c.st != 0) c.status = c.st;
  return c.st == 0;
}

// The pressure check of p2; a failing one leaves the inlet and outlet
// pressure at p2 for the report.
bool checked(Change& c) {
  PIPE_CHECKP(c.z, c.p2, c.status);
  if (c.status == 0) return true;
  c.z.seg.pin = c.z.seg.pout = c.p2;
  return false;
}

// The Reynolds number (formed when not yet known) and the inlet state: the
// flash at the inlet, its no-slip density and the upstream velocity. False
// when the joint is left alone (laminar, no direction, no density) or the
// flash failed (status set).
bool dpsec_inlet(Change& c) {
  PIPE_MAIN_CONTEXT& z = c.z;
  const FLUID_STREAM& s = c.s;
  if (z.seg.reynolds < 0.0) {
    const double lambda = s.ptfrnl;
    const double rho_ns = noslip_mixture(s.gas_density, s.liquid_density, lambda);
    const double mu_ns = noslip_mixture(s.gas_viscosity, s.liquid_viscosity, lambda);
    z.seg.reynolds = noslip_reynolds(c.m, c.a2, z.seg.ehdft, rho_ns, mu_ns);
  }
  if (!turbulent(z.seg.reynolds)) return false;

  // A march with no direction matches neither formula: no change.
  if (z.march.ratei == 0.0) return false;

  PIPE_MBAL4(z, c.s, z.seg.pin, z.seg.tin, z.seg.hin, c.st);
  if (c.st != 0) {
    c.status = c.st;
    return false;
  }
  c.p1 = z.seg.pin;
  c.h1 = z.seg.hin;
  c.rho = s.noslip_density;
  if (!(c.rho > 0.0)) return false;
  c.v = c.m / (c.a1 * c.rho);
  z.seg.vm = c.v;
  c.p2 = c.p1;
  return true;
}

Step forward_expansion(Change& c) {
  const double k = expansion_coefficient(c.a1, c.a2);
  c.p2 = c.p1 - joint_change(k, c.rho, c.v);
  return checked(c) ? Step::go_on : Step::report;
}

// The contraction velocity from the area ratio, the change re-flashed until
// the density settles.
Step forward_contraction(Change& c) {
  double v2 = (c.a1 / c.a2) * c.v;
  const double k = contraction_coefficient(c.a2, c.a1);
  for (int pass = 1; pass <= kContractionPasses; ++pass) {
    c.p2 = c.p1 - joint_change(k, c.rho, v2);
    if (!checked(c)) return Step::report;
    double t2 = kUnset;
    if (!flash_at(c, c.p2, t2)) return Step::end;
    if (pipe_switch(PipeSwitch::kMarchProgressLines)) debug_line(c.z, c.p2, t2, c.h1);
    const double rho_new = c.s.noslip_density;
    const bool settled = density_settled(c.rho, rho_new);
    if (pipe_switch(PipeSwitch::kJointLossOutletVelocityUpdate) && rho_new > 0.0)
      v2 = c.m / (rho_new * c.a2);
    c.rho = rho_new;
    if (settled) break;
  }
  return Step::go_on;
}

// The expansion against the flow, re-flashed with the velocity in the
// section until the change settles.
Step backward_expansion(Change& c) {
  const double k = expansion_coefficient(c.a2, c.a1);
  double dp_prev = 0.0;
  for (int pass = 1; pass <= kExpansionPasses; ++pass) {
    // The coefficient multiplies last here, as the change has always been
    // formed on this branch.
    const double dp = c.rho * c.v * c.v / kPsiFromRhoV2 * k;
    c.p2 = c.p1 + dp;
    if (change_settled(pass, dp, dp_prev)) break;
    dp_prev = dp;
    double t2 = kUnset;
    if (!flash_at(c, c.p2, t2)) return Step::end;
    c.rho = c.s.noslip_density;
    if (!(c.rho > 0.0)) break;
    c.v = c.m / (c.a2 * c.rho);
    c.z.seg.vm = c.v;
  }
  return Step::go_on;
}

Step backward_contraction(Change& c) {
  c.p2 = c.p1 + joint_change(contraction_coefficient(c.a1, c.a2), c.rho, c.v);
  return Step::go_on;
}

// The state behind the joint: the flash at p2 and the inlet enthalpy into
// the segment's inlet and outlet, and the host's equipment-like step.
Step dpsec_outlet(Change& c) {
  PIPE_MAIN_CONTEXT& z = c.z;
  double t2 = kUnset;
  if (!flash_at(c, c.p2, t2)) return Step::end;
  if (pipe_switch(PipeSwitch::kMarchProgressLines)) debug_line(z, c.p2, t2, c.h1);
  z.seg.pin = z.seg.pout = c.p2;
  z.seg.tin = z.seg.tout = t2;
  z.seg.hin = z.seg.hout = c.h1;
  if (pipe_host_routine r = callback(PIPE_SLOT_PLOTEQ_2)) {
    using Routine = void (*)(FLUID_STREAM*, int32_t*);
    reinterpret_cast<Routine>(r)(&c.s, &c.status);
    if (c.status != 0) return Step::end;
  }
  return Step::report;
}

}  // namespace

void DPSEC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& s, int32_t& status) {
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

  const bool switched_off = pipe_switch(PipeSwitch::kNoJointLoss) ||
                            pipe_switch(PipeSwitch::kLowPressureTextAndNoJointLoss);
  if (!joint_applies(option, a1, a2, switched_off)) return;

  Change c{z, s, status, a1, a2, s.mass_rate};
  if (!dpsec_inlet(c)) return;
  const Joint joint = joint_kind(z.march.ratei, a1, a2);
  Step step = Step::end;
  switch (joint) {
    case Joint::forward_expansion:
      step = forward_expansion(c);
      break;
    case Joint::forward_contraction:
      step = forward_contraction(c);
      break;
    case Joint::backward_expansion:
      step = backward_expansion(c);
      break;
    case Joint::backward_contraction:
      step = backward_contraction(c);
      break;
    case Joint::none:
      break;
  }
  if (step == Step::go_on) step = dpsec_outlet(c);
  if (step == Step::report) report(z, joint_word(joint), c.p1);
}

}  // namespace pipe_eng
