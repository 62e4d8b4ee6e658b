// The stream flash of the march and the flow area of the conduit: kept
// apart from the rest of the input unpacking, since nearly every routine of
// the march calls them and nothing else of the unpacking.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

namespace {

// A unit number of zero or below means no terminal unit is open, so the note is dropped. The flush
// after each record puts the note out at once, even if the march stops right after it.
void flash_note(int32_t nterm, std::string_view text, int32_t code) {
  if (nterm <= 0) return;
  zwk::fmt::FreeLine line;
  line << text << code;
  zwk::uio::write_record(nterm, line.str());
  zwk::uio::flush(nterm);
}

// Every answer is a view of a string literal, so it stays valid after the return. A status outside
// the listed ones still gets a word, so the report never prints an empty meaning.
std::string_view refusal_meaning(int32_t status) {
  switch (status) {
    case NSFD_BAD_RECORD: return "the stream record is damaged";
    case NSFD_UNKNOWN_FLUID: return "the fluid is not known";
    case NSFD_OUT_OF_RANGE: return "the state is outside the range of its fluid correlations";
    case NSFD_BAD_RATE: return "the rate cannot be taken (negative, or a gas rate of a fluid "
                               "without gas)";
    case NSFD_NO_STATE: return "neither temperature nor enthalpy is given";
    case NSFD_NO_CONVERGENCE: return "the temperature for the enthalpy was not found";
    default: return "refused";
  }
}

}  // namespace

// One record serves the whole process. Each refusal overwrites the one before, so a report shows
// the latest refusal only and has to be made before another is kept.
FlashRefusal& flash_refusal() {
  static FlashRefusal r;
  return r;
}

// Plain stores, no text work on the march's path.
void keep_flash_refusal(const FLUID_STREAM& s, int32_t status, const char* subject) {
  // The subject is kept as a pointer, not copied, so callers must pass text that lives until the
  // report, such as a string literal.
  FlashRefusal& r = flash_refusal();
  r.status = status;
  r.pressure = s.pressure;
  r.temperature = s.temperature;
  r.enthalpy = s.enthalpy;
  r.rate = s.rate;
  std::memcpy(r.rate_type, s.rate_type, 4);
  r.subject = subject;
}

// For a refusal where only a pressure and temperature are at hand. The rate and its type come from
// the march, in the same form in which mbal4 fills a stream.
void keep_state_refusal(const PIPE_MAIN_CONTEXT& z, double pressure, double temperature,
                        int32_t status, const char* subject) {
  FlashRefusal& r = flash_refusal();
  r.status = status;
  r.pressure = pressure;
  r.temperature = temperature;
  // Unset here makes the report leave the enthalpy out instead of printing an old value.
  r.enthalpy = kUnset;
  r.rate = std::fabs(z.march.ratei);
  std::memcpy(r.rate_type, z.march.rate_type, 4);
  r.subject = subject;
}

void report_flash_refusal(PIPE_MAIN_CONTEXT& z) {
  const FlashRefusal& r = flash_refusal();
  char text[320];
  // snprintf returns the length the full text would have had, so n can pass the buffer size. The
  // helper below then adds nothing more, and the text stays cut but terminated.
  int n = std::snprintf(text, sizeof text,
                        "The stream manager refused %s (status %d: %.*s): pressure %.6g psia",
                        r.subject, static_cast<int>(r.status),
                        static_cast<int>(refusal_meaning(r.status).size()),
                        refusal_meaning(r.status).data(), r.pressure);
  auto more = [&](const char* format, double v) {
    if (n > 0 && n < static_cast<int>(sizeof text))
      n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), format, v);
  };
  if (r.temperature > kUnset) more(", temperature %.6g degF", r.temperature);
  if (r.enthalpy > kUnset) more(", enthalpy %.6g Btu/lb", r.enthalpy);
  more(", rate %.6g", r.rate);
  std::string line(text);
  // The rate type is four characters without a terminator, hence the view with an explicit length
  // before trimming.
  line += " " + std::string(zwk::ftext::trimmed(std::string_view(r.rate_type, 4)));
  KVO_COMPONENTIZE_COCKUP(line.data(), static_cast<int64_t>(line.size()));
  const int32_t nmain = context_unit(z, kUnitNmain);
  if (nmain > 0) zwk::uio::write_record(nmain, " " + line);
  zwk::ftext::assign(z.message, line);
}

namespace {

void mbal4(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& p, double& t, double& h,
           int32_t& status, bool full) {
  // The march carries a signed rate, but the stream manager refuses a negative one, so only the
  // magnitude goes into the stream.
  stream.rate = std::fabs(z.march.ratei);
  stream.pressure = p;
  stream.temperature = t;
  stream.enthalpy = h;
  std::memcpy(stream.rate_type, z.march.rate_type, 4);
  stream.fluid_id = z.march.fluid_id;
  std::memcpy(stream.fluid_model, z.march.fluid_keyword, 8);
  // With the lowest bit of the flag set and an enthalpy given, the temperature is withdrawn so
  // that the enthalpy decides the state. Only the stream's copy changes; the caller's t is
  // untouched.
  if ((z.march.enthalpy_flag & 1) && h > kUnset) stream.temperature = kUnset;
  const int32_t nterm = context_unit(z, kUnitNterm);
  int32_t st = 0;
  NSFD_STREAM_ST(&stream, &st);
  if (st != 0) {
    // A state the stream manager could not resolve is not flashed at all:
    // the march must not go on from a stale state.
    flash_note(nterm, " rcode from nsfd st in mbalwrap:", st);
    keep_flash_refusal(stream, st);
    status = st;
    return;
  }
  // Without the full flash st is still 0 from the test above, so the next check passes straight
  // through.
  if (full) flash_flowing(stream, st, true);
  if (st != 0) {
    flash_note(nterm, " rcode from nsfd fl in mbalwrap:", st);
    keep_flash_refusal(stream, st);
    status = st;
    return;
  }
  status = 0;
  // Only missing values are filled in from the resolved stream; a temperature or enthalpy the
  // caller gave is kept. Both early returns come before this, so a refusal leaves t and h as they
  // were passed.
  if (t < PIPE_MISSING_TEMPERATURE) t = stream.ptmbt;
  if (h <= kUnset) h = stream.ptenth;
}

}  // namespace

void PIPE_MBAL4(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& p, double& t, double& h,
                int32_t& status) {
  mbal4(z, stream, p, t, h, status, true);
}

// Resolves the state only and skips the flowing flash, so callers must not rely on results which
// that flash would put into the stream.
void PIPE_MBAL4_STATE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& p, double& t,
                      double& h, int32_t& status) {
  mbal4(z, stream, p, t, h, status, false);
}

// Diameters come in inches; the flow area goes out in square feet and the hydraulic diameter in
// feet. Without a section, or with a flow type outside 1 to 3, the segment keeps its former
// values.
void SET_EHD(PIPE_MAIN_CONTEXT& z) {
  if (!z.ref.section) return;
  const PIPE_SECTION& sec = *z.ref.section;
  const double d = z.conduit.d_conduit;
  const int32_t type = sec.point.flow_type;
  if (type < 1 || type > 3) return;
  const double dt = z.conduit.d_tubing_od;
  // A deposit that has closed the conduit leaves no flow area, whatever the
  // formulas below would give for a negative diameter.
  if (!(d > 0.0) || (type != 1 && !(d > dt))) {
    // The negated comparisons above also bring a NaN diameter here. Type 1 is not compared with
    // the tubing diameter, as its formulas do not use it.
    z.seg.axid = 0.0;
    z.seg.ehdft = 0.0;
    return;
  }
  // The flow areas and perimeters take the 15-digit pi (kPi15) that every
  // area of the march is computed with, so that they agree bit for bit.
  if (type == 1) {
    if (sec.point.inner_string_outer_diameter > 0.0) {
      // The cap keeps a gap open when the inner string is as wide as the conduit: with d = 2 and a
      // string of 2.5, c is 1.98 and ehdft is 0.02 / 12 ft.
      const double c = std::min(z.unp.d_inner_string, 0.99 * d);
      z.seg.axid = kPi15 / 4.0 * (d * d - c * c) / kIn2PerFt2;
      z.seg.ehdft = (d - c) / 12.0;
    } else {
      z.seg.axid = kPi15 / 4.0 * d * d / kIn2PerFt2;
      z.seg.ehdft = d / 12.0;
    }
    return;
  }
  if (type == 2) {
    const double area = sec.point.annulus_flow_area > 0.0
                            ? sec.point.annulus_flow_area
                            : kPi15 / 4.0 * (d * d - dt * dt) / kIn2PerFt2;
    z.seg.axid = area;
    double perimeter;
    // A given hydraulic diameter goes before a given wetted perimeter, and the other of the two
    // follows from diameter = 4 area / perimeter. With neither given, d = 8 and dt = 4 yield 4 /
    // 12 = 0.333 ft and a perimeter of 3.142 ft.
    if (sec.point.hydraulic_diameter > 0.0) {
      z.seg.ehdft = sec.point.hydraulic_diameter;
      perimeter = 4.0 * area / z.seg.ehdft;
    } else if (sec.point.wetted_perimeter > 0.0) {
      perimeter = sec.point.wetted_perimeter;
      z.seg.ehdft = 4.0 * area / perimeter;
    } else {
      z.seg.ehdft = (d - dt) / 12.0;
      perimeter = kPi15 * (d + dt) / 12.0;
    }
    if (z.ref.psr) z.ref.psr->wetted_perimeter = perimeter;
    return;
  }
  // Flow type 3 adds the bore of the inner tubing to the annulus, in the area and in the perimeter
  // alike. With d = 8, dt = 4 and di = 3, the area is 0.311 ft2 and g is 57 / 15 / 12 = 0.317 ft.
  const double di = z.unp.d_third;
  const double area = kPi15 / 4.0 * (d * d - dt * dt + di * di) / kIn2PerFt2;
  z.seg.axid = area;
  const double g = 4.0 * area / (kPi15 * (d + dt + di) / 12.0);
  // The switches are tried in this order and the first one set decides, so a later one has no
  // effect beside it.
  if (pipe_switch(PipeSwitch::kHydraulicDiameterOfAnnulus)) {
    z.seg.ehdft = g;
  } else if (pipe_switch(PipeSwitch::kHydraulicDiameterBlend)) {
    const double at = kPi15 / 4.0 * di * di / kIn2PerFt2;
    const double gt = 4.0 * area / (kPi15 * di / 12.0);
    z.seg.ehdft = (std::sqrt(at) * gt + std::sqrt(area) * g) / (std::sqrt(at) + std::sqrt(area));
  } else if (pipe_switch(PipeSwitch::kHydraulicDiameterOfLargerGap)) {
    z.seg.ehdft = std::max((d - dt) / 12.0, di / 12.0);
  } else {
    // By default the result is never below the bore of the inner tubing: in the example above
    // 0.317 ft stands against 3 / 12 = 0.25 ft, so g is taken.
    z.seg.ehdft = std::max(g, di / 12.0);
  }
}

}  // namespace pipe_eng
