/*
 * Runs one external correlation routine for a pipe segment and turns its answer into the engine's
 * own quantities. USERCORR fills an SI block from the context, stream and limited values, presets
 * the outputs with a marker, and lets the set's link type choose the adapter that makes the call.
 * The status is judged first, then the presence of the results; only after both checks do holdup,
 * gradients, regime and flow numbers go into the context. The order matters: the regime and report
 * texts build on the set's texts copied before the call, and the friction factor uses the gradient
 * after mending.
 */
#include "engines/components/pipe/correlations/usercorr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/fx_adapters.h"
#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/correlations/slug_tracking.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

constexpr double kFtPerM = 3.2808399;
// Divides lb/ft3 to give kg/m3: 62.4286 lb/ft3 becomes 1000.
constexpr double kLbFt3PerKgM3 = 0.0624286;
constexpr double kPaPerPsi = 6895.0;
// Slightly shorter than kFtPerM, so swapping one for the other shifts the gradients by about 1
// part in 80000. With kPaPerPsi it makes 22621.116 Pa/m equal to 1 psi/ft.
constexpr double kFtPerMGradient = 3.2808;  // the gradients' own conversion

// Module state: the four message lines of the reports and the regime name.
struct UsercorrState {
  char lines[4][80];
  char regime_name[30];
  UsercorrState() noexcept {
    std::memset(lines, ' ', sizeof lines);
    std::memset(regime_name, ' ', sizeof regime_name);
  }
};
// One copy serves all calls, so calls of USERCORR must not overlap in time. The texts are
// blank-padded without a terminating null, which is why lengths go along with them.
UsercorrState g_uc;

// Pa/m into psi/ft.
double psi_per_ft(double pa_per_m) noexcept { return pa_per_m / kPaPerPsi / kFtPerMGradient; }

// Status reporting of the routine's ISTAT (the set's initial regime text
// stands in floreg at this point).
void report_istat(PIPE_MAIN_CONTEXT& z, const USERCORR_BLOCK& u, std::string_view name) {
  std::string l1 = " ";
  l1 += zwk::ftext::trimmed(zwk::ftext::view(z.seg.floreg));
  l1 += " error no.";
  l1 += zwk::fmt::I(u.ISTAT, 5);
  l1 += ":";
  assign(g_uc.lines[0], l1);
  assign(g_uc.lines[1], "");
  // A negative status is a warning only: its value is kept in plugin_warning, the routine's MSG is
  // not shown, and the segment's calculation goes on.
  if (u.ISTAT < 0) {
    EMAN_DATA_C1(g_uc.lines[0], 80);
    TORV_ERR_NB(&msg::kPluginWarning);
    z.mch.plugin_warning = u.ISTAT;
    return;
  }
  assign(g_uc.lines[1], std::string_view(u.MSG, 80));
  if (u.ISTAT == 2) assign(g_uc.lines[2], "Input data out of range, solution not attempted.");
  else if (u.ISTAT >= 3 && u.ISTAT <= 50)
    assign(g_uc.lines[2], " Error in User-supplied correlation routine.");
  else if (u.ISTAT >= 51 && u.ISTAT <= 99)
    assign(g_uc.lines[2], " Non-critical error in User-supplied correlation routine.");
  assign(g_uc.lines[3], "");
  EMAN_DATA_C(name.data(), static_cast<int64_t>(name.size()));
  EMAN_DATA_C2(g_uc.lines[0], g_uc.lines[1], 80, 80);
  EMAN_DATA_C2(g_uc.lines[2], g_uc.lines[3], 80, 80);
  EMAN_DATA_I(&u.ISTAT);
  TORV_ERR_NB(&msg::kPluginNonCritical);
}

// A result the routine should have written but did not.
void missing_result(std::string_view what, int32_t& status) {
  report_texts(msg::kRequiredDataMissing, what);
  // The maximum keeps a more severe status that is already set.
  status = std::max<int32_t>(status, kStatusInputError);
}

}  // namespace

USERCORR_BLOCK usercorr_block_image() noexcept {
  USERCORR_BLOCK b;
  // The block has no default initialisers, so a real added to USERCORR_BLOCK must be added to this
  // list too, or the routine would read an indeterminate value.
  for (double* d : {&b.USL,   &b.USG,   &b.USHT,  &b.USW,   &b.ROL,    &b.ROG,   &b.VISL,
                    &b.VISG,  &b.EPS,   &b.DIAM,  &b.FI,    &b.P,      &b.WCUT,  &b.ROW,
                    &b.VISW,  &b.ROH,   &b.VISH,  &b.DXSEG, &b.DZSEG,  &b.DLSEG, &b.SIGMA,
                    &b.SIGWG, &b.SIGHG, &b.SIGWH, &b.RFIRST, &b.DP,    &b.fricgrad,
                    &b.elevgrad, &b.accgrad, &b.WAT, &b.H})
    *d = kUnset;
  b.id = b.ii = b.ISTAT = kUnsetInt;
  std::memset(b.MSG, ' ', sizeof b.MSG);
  b.MSG[0] = '\x01';
  std::memset(b.LIBTEXT, ' ', sizeof b.LIBTEXT);
  b.LIBTEXT[0] = '\x01';
  // Exactly 8 characters fill the field, with no room for a terminating null; USERCORR later
  // replaces them with the convention's name.
  std::memcpy(b.LINKCONV, "unset!!!", 8);
  b.padding[0] = b.padding[1] = 0;
  std::fill(std::begin(b.EXTRA), std::end(b.EXTRA), kUnset);
  return b;
}

int32_t plugin_message_number(int32_t istat) noexcept {
  // The numbers the message table holds for plug-in statuses.
  const int64_t n = msg::kPluginStatusBase + static_cast<int64_t>(istat);
  if ((n >= msg::kPluginLowestStatusMessage && n <= msg::kPluginHighestStatusMessage) ||
      n == msg::kPluginNonCritical)
    return static_cast<int32_t>(n);
  return msg::kPluginOtherStatus;
}

// A text set here takes precedence over the name of the routine's own index in usercorr_regime. It
// has to be set after usercorr_set_texts, which blanks the field in each call.
void set_plugin_regime_text(PIPE_MAIN_CONTEXT& z, std::string_view prefix, int32_t n) {
  std::string t(prefix);
  t += zwk::ftext::trimmed(REGIME_NAMES(n));
  assign(z.plugin_regime_text, t);
}

// Link type 8 gives Compaq with adapter 8, and 1008 gives Intel with the same adapter 8. The
// number is not checked here: 1000 passes as Compaq 1000 and is turned down by
// plugin_adapter_known.
PluginLink plugin_link(int32_t link_type) noexcept {
  if (link_type >= 1 && link_type <= 1000) return {PluginLink::kCompaq, link_type};
  if (link_type >= 1001 && link_type <= 2000) return {PluginLink::kIntel, link_type - 1000};
  return {PluginLink::kNone, 0};
}

// Must list the same numbers as the switch in usercorr_call_adapter, whose default does nothing: a
// number known only here would end in a call that never happens.
bool plugin_adapter_known(int32_t number) noexcept {
  return number == 2 || number == 3 || number == 4 || number == 5 || number == 6 || number == 7 ||
         number == 8 || number == 11 || number == 21;
}

PluginGradients mend_negative_friction(PluginGradients g, double elev_from_density,
                                       const NegativeFrictionSwitches& sw) noexcept {
  // Written as a negated comparison so that a friction that is not a number is also returned
  // unchanged.
  if (!(g.fric < 0.0)) return g;
  // Example: total 0.30, elevation 0.35, friction -0.05, no acceleration. A density elevation of
  // 0.28 gives friction 0.02 and ends here. With 0.33 friction is still -0.03, and the new
  // elevation stays in place for the next step. Results that carry only a total already use the
  // density elevation, so this step leaves them as they are.
  if (sw.recompute_elevation) {
    g.elev = elev_from_density;
    g.fric = g.total - g.elev - g.acc;
    if (g.fric >= 0.0) return g;
  }
  // Continuing with friction -0.03: it becomes 0.03, and with absolute_with_elevation the
  // elevation becomes 0.27, so that the parts add up to 0.30 again. Under absolute alone the
  // elevation stays 0.33 and the parts no longer add up to the total. With no switch on, the
  // negative friction is passed through.
  if (sw.absolute || sw.absolute_with_elevation) {
    g.fric = std::fabs(g.fric);
    if (sw.absolute_with_elevation) g.elev = g.total - g.fric - g.acc;
  }
  return g;
}

int32_t plugin_regime_number(int32_t id) noexcept {
  return (id >= kRegimeFirst && id <= kRegimeLast) ? id : -1;
}

// Negative ids count as 2 or less, so ii 99 with id -1 is marked, while id 3 is not. The preset ii
// of -99 gives no mark.
bool plugin_slug_marked(int32_t ii, int32_t id) noexcept { return ii >= 99 && id <= 2; }

// A blank text gives 16, a text ending at 18 gives 20. A text ending at 30 also gives 30, so the
// mark then replaces its last character.
std::size_t plugin_slug_mark_position(std::size_t last_nonblank) noexcept {
  return std::clamp<std::size_t>(last_nonblank + 2, 16, 30);
}

namespace {

// Step 3: the segment's flow state in SI units.
void usercorr_inputs(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
                     USERCORR_BLOCK& u) {
  const auto& g = z.seg;
  // Held within 0 to 100 m/s: a negative velocity is passed as 0, and anything above about 328
  // ft/s as 100.
  auto velocity = [](double ft_s) { return std::clamp(ft_s / kFtPerM, 0.0, 100.0); };
  u.USL = velocity(g.vsl);
  u.USG = velocity(g.vsg);
  u.USHT = velocity(g.vso);
  u.USW = velocity(g.vsw);
  u.ROL = lv.rho_l() / kLbFt3PerKgM3;
  u.ROG = lv.rho_g() / kLbFt3PerKgM3;
  u.ROH = lv.rho_o() / kLbFt3PerKgM3;
  u.ROW = lv.rho_w() / kLbFt3PerKgM3;
  // Centipoise into Pa s.
  u.VISL = lv.mu_l() / 1000.0;
  u.VISG = lv.mu_g() / 1000.0;
  u.VISH = lv.mu_o() / 1000.0;
  u.VISW = lv.mu_w() / 1000.0;
  // Inches into metres: 0.0006 in becomes 0.00001524 m.
  u.EPS = z.conduit.ruff * 0.0254;
  u.DIAM = g.ehdft / kFtPerM;
  u.FI = std::clamp(g.arad * 180.0 / kPi15, -90.0, 90.0);
  // 14.7 psia is taken as 100000 Pa here (the routines expect this scale).
  u.P = g.pave / 14.7 * 100000.0;
  // Percent into a fraction.
  u.WCUT = s.water_cut / 100.0;
  u.DXSEG = z.mch.horizontal_increment / kFtPerM;
  u.DZSEG = z.mch.elevation_increment / kFtPerM;
  u.DLSEG = g.segmtl / kFtPerM;
  u.SIGMA = s.ptstnl / 1000.0;
  u.SIGWG = s.water_gas_tension / 1000.0;
  u.SIGHG = s.oil_gas_tension / 1000.0;
  u.SIGWH = s.oil_water_tension / 1000.0;
}

// Step 4: the outputs preset, so that an unwritten one shows.
void usercorr_preset(USERCORR_BLOCK& u) {
  // The marker differs from kUnset so that a value the routine left alone can be told from other
  // contents; usercorr_results_written turns it into kUnset after the call.
  for (double* d : {&u.RFIRST, &u.DP, &u.fricgrad, &u.elevgrad, &u.accgrad, &u.WAT, &u.H})
    *d = kPluginPreset;
  // A status still at -99 after the call counts as negative, so it is reported as a warning and
  // not as a failure.
  u.id = u.ii = u.ISTAT = -99;
  assign(std::span<char>(u.MSG), "*unset");
}

// Step 6: the set's texts into the name, the regime text and the options.
void usercorr_set_texts(PIPE_MAIN_CONTEXT& z, const CORRELATION_SET& set, std::span<char> name) {
  assign(name, zwk::ftext::view(set.display_name));
  // Must precede the call and the status report: report_istat opens its first line with this text,
  // and usercorr_regime may append the regime name to it.
  assign(z.seg.floreg, zwk::ftext::view(set.initial_regime));
  std::memcpy(z.corr.options, set.option_string, sizeof z.corr.options);
  std::memset(z.plugin_regime_text, ' ', sizeof z.plugin_regime_text);
  std::memset(z.plugin_regime_code, ' ', sizeof z.plugin_regime_code);
}

// Step 7: the adapter of the number.
void usercorr_call_adapter(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, int32_t number, void* routine,
                           std::span<char> name, int32_t& status) {
  // Only the adapters that receive status can raise it themselves; for 2, 3, 5 and 6 a failure
  // shows only through ISTAT or a missing result.
  switch (number) {
    case 2: FX_TYPE2(u, routine); break;
    case 3: FX_TYPE3(u, routine); break;
    case 4: FX_TYPE4(z, u, routine, status); break;
    case 5: FX_TYPE5(z, u, routine); break;
    case 6: FX_TYPE6(u, routine); break;
    case 7: FX_TYPE7(z, u, routine, status); break;
    case 8: FX_TYPE8(z, u, routine, status); break;
    case 11: ZWKSLART(z, u, routine, name, status); break;
    case 21: FX_TYPE21(z, u, routine, status); break;
    default: break;
  }
}

// Steps 8 and 9: the routine's status reported (under kPluginStatus55
// every call is reported as a non-critical error).
void usercorr_status(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, std::string_view shown_name,
                     int32_t& status) {
  // The switch replaces the routine's own status, a failing one included; 55 lies in the
  // non-critical range, so the results are still taken.
  if (pipe_switch(PipeSwitch::kPluginStatus55)) u.ISTAT = 55;
  // Cleared in each call, since report_istat sets it only for a negative status and an earlier
  // segment's warning would otherwise remain.
  z.mch.plugin_warning = 0;
  if (u.ISTAT != 0) {
    report_istat(z, u, shown_name);
    // A failed or unattempted solution is an error of the segment.
    if (plugin_status_failed(u.ISTAT)) status = std::max<int32_t>(status, kStatusInputError);
  }
}

// The results the routine must write: false (after the report) when one
// is missing. What the routine did not write reads as unset.
bool usercorr_results_written(USERCORR_BLOCK& u, bool total_only, int32_t& status) {
  // Only holdup and the gradients in use are required below. An unwritten WAT goes on as kUnset
  // into the context's water holdup.
  for (double* d : {&u.RFIRST, &u.DP, &u.fricgrad, &u.elevgrad, &u.accgrad, &u.WAT, &u.H})
    if (*d == kPluginPreset) *d = kUnset;
  if (u.H == kUnset || !std::isfinite(u.H)) {
    missing_result("holdup of the plug-in correlation", status);
    return false;
  }
  // The markers are finite numbers and need their own comparison. One test of the sum is enough
  // for the rest, as an infinite or undefined part makes the sum non-finite.
  if (total_only ? (u.DP == kUnset || !std::isfinite(u.DP))
                 : (u.fricgrad == kUnset || u.elevgrad == kUnset || u.accgrad == kUnset ||
                    !std::isfinite(u.fricgrad + u.elevgrad + u.accgrad))) {
    missing_result("pressure gradient of the plug-in correlation", status);
    return false;
  }
  return true;
}

// Steps 11 to 14: holdup and the three gradients (psi/ft) into the context;
// returns the mixture density (lb/ft3).
double usercorr_gradients(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const USERCORR_BLOCK& u,
                          bool total_only) {
  auto& g = z.seg;
  g.hl = u.H;
  // Uses the stream's own densities, not the limited ones sent to the routine. Liquid 50 and gas 5
  // lb/ft3 at holdup 0.4 give 23 lb/ft3, and in a vertical upward pipe 23 / 144 = 0.16 psi/ft of
  // elevation gradient.
  const double rho_m = s.liquid_density * u.H + s.gas_density * (1.0 - u.H);

  const double sin_t = std::sin(g.arad);
  const double elev_from_density = sin_t * rho_m / kIn2PerFt2;
  PluginGradients d;
  if (total_only) {
    // Only the total is known here, so friction is what remains after the density elevation, and
    // acceleration stays at its default 0.
    d.total = psi_per_ft(u.DP);
    d.elev = elev_from_density;
    d.fric = d.total - d.elev;
  } else {
    d.fric = psi_per_ft(u.fricgrad);
    d.elev = psi_per_ft(u.elevgrad);
    d.acc = psi_per_ft(u.accgrad);
    d.total = d.fric + d.elev + d.acc;
  }
  // A negative friction mended: elevation from the density first, or
  // |friction|, or |friction| and elevation as the rest.
  d = mend_negative_friction(d, elev_from_density,
                             {pipe_switch(PipeSwitch::kPluginElevationRecomputed),
                              pipe_switch(PipeSwitch::kPluginFrictionAbsolute),
                              pipe_switch(PipeSwitch::kPluginFrictionAbsoluteElevation)});
  g.dpfg = d.fric;
  g.dpeg = d.elev;
  g.dpag = d.acc;
  g.hl_water = u.WAT;
  return rho_m;
}

// Steps 15 to 18: regime name and number, floreg and the slug mark.
void usercorr_regime(PIPE_MAIN_CONTEXT& z, const USERCORR_BLOCK& u) {
  auto& g = z.seg;
  // Outside 0..35 the index names no regime.
  if (!zwk::ftext::is_blank_text(zwk::ftext::view(z.plugin_regime_text))) {
    std::memcpy(g_uc.regime_name, z.plugin_regime_text, 30);
  } else if (u.id >= 0 && u.id <= kRegimeLast) {
    assign(g_uc.regime_name, REGIME_NAMES(u.id));
  } else {
    char num[20];
    zwk::INT2ASC(num, u.id);
    std::string t = "UNDEFINED ";
    t += std::string_view(num, 10);
    assign(g_uc.regime_name, t);
  }
  // The number follows the routine's id even when the name came from plugin_regime_text.
  z.corr.regime = plugin_regime_number(u.id);
  // The regime name after the set's initial regime text, when asked.
  if (pipe_switch(PipeSwitch::kPluginRegimeNameAppended))
    zwk::QCONCAT(g.floreg, zwk::ftext::view(g_uc.regime_name), 1);
  else
    std::memcpy(g.floreg, g_uc.regime_name, 30);

  // Done last, because the position depends on the finished floreg and either way of writing the
  // name would displace the mark. Positions count from 1, hence pos - 1; the rest of the 30
  // characters is blanked.
  if (plugin_slug_marked(u.ii, u.id)) {
    const std::size_t pos =
        plugin_slug_mark_position(zwk::ftext::last_nonblank(zwk::ftext::view(g.floreg)));
    g.floreg[pos - 1] = '*';
    std::memset(g.floreg + pos, ' ', 30 - pos);
  }
}

// Steps 19 to 21: mixture velocity, Reynolds number and friction factor.
void usercorr_flow_numbers(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const USERCORR_BLOCK& u,
                           double rho_m) {
  auto& g = z.seg;
  g.vm = g.vsl + g.vsg;
  const double mu_m = s.liquid_viscosity * u.H + s.gas_viscosity * (1.0 - u.H);
  g.reynolds = mu_m > 0.0 ? kReynoldsFactor * rho_m * g.vm * g.ehdft / mu_m : kUnset;
  // The friction factor is worked back from dpfg = f rho vm^2 / (2 gc d) / 144. At zero velocity,
  // or where the division gives no finite value, there is no factor and kUnset is stored, while
  // the Reynolds number at zero velocity is 0 if the viscosity is positive.
  const double denom = rho_m * g.vm * g.vm / (kTwoGc * g.alt_diameter) / kIn2PerFt2;
  g.fric = (denom > 0.0 && std::isfinite(denom)) ? g.dpfg / denom : kUnset;
}

}  // namespace

void USERCORR(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
              std::string_view /*loss_code*/, std::span<char> name, int32_t& status) {
  PIPE_TRACE("usercorr");
  USERCORR_BLOCK u = usercorr_block_image();
  usercorr_inputs(z, s, lv, u);
  usercorr_preset(u);

  // Link type and calling convention.
  const CORRELATION_SET* set = z.ref.corr_set;
  // A missing set counts as link type 0, which has no convention, and so ends in the BOMBOUT
  // below; the later use of *set relies on that call not returning.
  const PluginLink link = plugin_link(set ? set->link_type : 0);
  if (link.convention == PluginLink::kNone) zwk::BOMBOUT("Unknown linktype magnitude in USERCORR.");
  std::memcpy(u.LINKCONV, link.convention == PluginLink::kCompaq ? "Compaq  " : "Intel   ", 8);

  usercorr_set_texts(z, *set, name);
  // A view of the caller's buffer, not a copy, so the status report shows the name as it stands
  // after the adapter's call.
  const std::string_view shown_name(name.data(), name.size());
  void* routine = set->plugin_routine;
  if (!plugin_adapter_known(link.number)) {
    if (const int32_t t = unit_nterm(); t > 0) {
      zwk::fmt::FreeLine l;
      l << " USERCORR: link type wrong: " << link.number;
      unit_write(t, l.str());
    }
    zwk::BOMBOUT("Bug in USERCORR.");
  }
  // Checked before the adapter uses the address. The set's texts are already in the context by
  // now, but holdup and gradients are untouched.
  if (routine == nullptr) {
    missing_result("entry address of the plug-in correlation routine", status);
    return;
  }
  usercorr_call_adapter(z, u, link.number, routine, name, status);
  usercorr_status(z, u, shown_name, status);
  // Stops on a failed status and on one raised by an adapter; warnings and the non-critical range
  // 51 to 99 go on to the results.
  if (status > 0) return;

  // Results of adapters 2 and 3 are read as one total gradient in DP, those of the others as three
  // separate parts.
  const bool total_only = link.number == 2 || link.number == 3;
  if (!usercorr_results_written(u, total_only, status)) return;
  const double rho_m = usercorr_gradients(z, s, u, total_only);
  usercorr_regime(z, u);
  usercorr_flow_numbers(z, s, u, rho_m);
}

}  // namespace pipe_eng
