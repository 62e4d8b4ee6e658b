// Prescribed-profile look-ups and the march output table.
#include "engines/components/pipe/model/prescribed_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/kvo/kvo.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/nesfield/nesfield.h"
#include "platform/velktar/velktar.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

void job_abort(std::string_view text, int32_t& status) {
  EMAN_DATA_C(text.data(), static_cast<int64_t>(text.size()));
  const int32_t n = msg::kRequiredDataMissing;
  TORV_ERR_JOB_ABORT(&n, &status);
}

// The length marched so far in the current section (0 before its first
// segment).
double marched_in_section(const PIPE_MAIN_CONTEXT& z) noexcept {
  return z.ctl.loop[1] > kUnset ? z.ctl.loop[1] : 0.0;
}

bool profile_present(const pipe_array_desc* p) { return p && array_allocated(*p) && p->count > 0; }

std::string_view mode_of(const PIPE_MAIN_CONTEXT& z) {
  return zwk::ftext::trimmed(zwk::ftext::view(z.march.march_mode));
}

// The bracketing elements of x: i and i + 1 (both 1 for one point).
struct Bracket {
  int64_t i;
  int64_t j;
};
Bracket bracket(const pipe_array_desc& profile, double x) {
  ArrayView<MARCH_MODE_POINT> v(profile);
  const int64_t n = v.size();
  if (n <= 1) return {1, 1};
  int64_t i = MM_FIND_ELEMENT(profile, x);
  if (i >= n) i = n - 1;
  return {i, i + 1};
}

}  // namespace

const MARCH_MODE_POINT& march_point_image() noexcept {
  static const MARCH_MODE_POINT image = {PIPE_NONE_REAL, kUnset, kUnset, kUnset, kUnset, 0, 0};
  return image;
}

void PIPE_MARCH_MODE_GROW(pipe_array_desc& array, const int32_t* count) {
  const bool exists = array_allocated(array);
  const int64_t old = array_count(array);
  int64_t want;
  if (exists) {
    want = count ? *count : 2 * old;
    // An array of no elements would stay empty by doubling.
    if (!count && want < 1) want = 10;
  } else {
    want = count ? *count : 10;
  }
  if (want < 0) want = 0;
  pipe_array_desc fresh;
  array_allocate(fresh, want, sizeof(MARCH_MODE_POINT));
  ArrayView<MARCH_MODE_POINT> to(fresh);
  for (int64_t k = 0; k < want; ++k) to(to.lower() + k) = march_point_image();
  if (exists) {
    ArrayView<MARCH_MODE_POINT> from(array);
    const int64_t keep = std::min(old, want);
    for (int64_t k = 0; k < keep; ++k) to(to.lower() + k) = from(from.lower() + k);
  }
  array_free(array);
  array = fresh;
}

void MM_GET_POSITIONS(const PIPE_MAIN_CONTEXT& z, double& start, double& end) noexcept {
  const double cumulative = z.ref.psr ? z.ref.psr->sector.measured_length : 0.0;
  start = cumulative - z.seg.section_length + marched_in_section(z);
  end = start + z.seg.segmtl;
  if (z.march.direction == -1 && z.ref.well_extent) {
    const double total = z.ref.well_extent[1];
    start = total - start;
    end = total - end;
  }
}

int64_t MM_FIND_ELEMENT(const pipe_array_desc& profile, double x) noexcept {
  ArrayView<MARCH_MODE_POINT> v(profile);
  const int64_t n = v.size();
  if (n <= 1) return 1;
  auto pos = [&](int64_t k) { return v(v.lower() + k - 1).position; };
  const double s = pos(2) > pos(1) ? 1.0 : -1.0;
  int64_t u = n, l = 1, prev = -1, m = -1;
  double t = 0.0;
  while (u != l) {
    m = (u + l) / 2;
    if (m == prev) break;
    prev = m;
    t = (pos(m) - x) * s;
    if (t < 0) {
      l = m;
    } else if (t > 0) {
      u = m;
    } else {
      return m;
    }
  }
  int64_t index = t > 0 ? m - 1 : m;
  return index < 1 ? 1 : index;
}

double mm_profile_value(const pipe_array_desc& profile, double x,
                        double MARCH_MODE_POINT::*field) {
  ArrayView<MARCH_MODE_POINT> v(profile);
  if (v.size() < 1) return kUnset;
  const Bracket b = bracket(profile, x);
  const MARCH_MODE_POINT& a = v(v.lower() + b.i - 1);
  const MARCH_MODE_POINT& c = v(v.lower() + b.j - 1);
  // One point, an exact hit, or two points at one position: no line.
  if (b.i == b.j || a.position == x || a.position == c.position) return a.*field;
  if (c.position == x) return c.*field;
  return KVO_NTRPL8(&a.position, &c.position, &(a.*field), &(c.*field), &x);
}

void PIPE_MARCH_MODE_GET_PRESSURE(PIPE_MAIN_CONTEXT& z, int32_t& status) {
  if (!profile_present(z.march.pamm)) {
    job_abort("March_Mode_Get_Pressure: pamm unallocated.", status);
    return;
  }
  double a = 0, b = 0;
  MM_GET_POSITIONS(z, a, b);
  z.seg.pin = mm_profile_value(*z.march.pamm, a, &MARCH_MODE_POINT::pressure);
  z.seg.pout = mm_profile_value(*z.march.pamm, b, &MARCH_MODE_POINT::pressure);
  z.seg.pave = 0.5 * (z.seg.pin + z.seg.pout);
}

void PIPE_MARCH_MODE_GET_THQC(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status) {
  if (!profile_present(z.march.pamm)) {
    job_abort("March_Mode_Get_THQC: pamm unallocated.", status);
    return;
  }
  const pipe_array_desc& pamm = *z.march.pamm;
  ArrayView<MARCH_MODE_POINT> v(pamm);
  double a = 0, b = 0;
  MM_GET_POSITIONS(z, a, b);
  const double mid = 0.5 * (a + b);
  z.seg.tin = mm_profile_value(pamm, a, &MARCH_MODE_POINT::temperature);
  z.seg.hin = mm_profile_value(pamm, a, &MARCH_MODE_POINT::enthalpy);
  const double rate_a = mm_profile_value(pamm, a, &MARCH_MODE_POINT::rate);
  z.seg.tout = mm_profile_value(pamm, b, &MARCH_MODE_POINT::temperature);
  z.seg.hout = mm_profile_value(pamm, b, &MARCH_MODE_POINT::enthalpy);
  const double rate_b = mm_profile_value(pamm, b, &MARCH_MODE_POINT::rate);
  const Bracket ba = bracket(pamm, a);
  const Bracket bb = bracket(pamm, b);
  const MARCH_MODE_POINT* pts[4] = {&v(v.lower() + ba.i - 1), &v(v.lower() + ba.j - 1),
                                    &v(v.lower() + bb.i - 1), &v(v.lower() + bb.j - 1)};
  int32_t fluids[4];
  double dist[4];
  for (int k = 0; k < 4; ++k) {
    fluids[k] = pts[k]->fluid_id;
    dist[k] = v.size() == 1 ? 0.0 : std::fabs(pts[k]->position - mid);
  }
  z.seg.have = 0.5 * (z.seg.hin + z.seg.hout);
  z.seg.tave = 0.5 * (z.seg.tin + z.seg.tout);

  const std::string_view mode = mode_of(z);
  double rate = z.march.ratei;
  if (mode == "PQt") {
    rate = z.march.ratei;
  } else if (mode == "Pqt") {
    const int32_t dir = z.march.direction;
    const double ra = pts[0]->direction != dir ? -rate_a : rate_a;
    const double rb = pts[2]->direction != dir ? -rate_b : rate_b;
    rate = 0.5 * (ra + rb);
  } else {
    job_abort("Unrecognised march mode in pipe/march_mode_mod/get_thqc", status);
    return;
  }

  int32_t fluid = fluids[0];
  if (!(fluids[1] == fluid && fluids[2] == fluid && fluids[3] == fluid)) {
    const double sum = dist[0] + dist[1] + dist[2] + dist[3];
    double amounts[4];
    for (int k = 0; k < 4; ++k) amounts[k] = sum - dist[k];
    const int32_t count = 4;
    const std::string_view model = zwk::ftext::trimmed(zwk::ftext::view(z.march.fluid_keyword));
    int32_t mixed = 0;
    // A mixture may take the identifier of a fluid kept results were of.
    flash_cache_clear();
    if (model == "VELKTAR") {
      VKTR_MIX(fluids, amounts, "mass", &count, &mixed, &status, 4);
      fluid = mixed;
    } else if (model == "BLACKOIL") {
      BO_MIX_8(fluids, amounts, "mass", &count, &mixed, &status, 4);
      fluid = mixed;
    } else {
      fluid = fluids[3];
    }
  }
  if (fluid != z.march.fluid_id || rate != z.march.ratei) {
    z.march.fluid_id = fluid;
    z.march.ratei = rate;
    double p = stream.pressure, t = z.seg.tave, h = kUnset;
    PIPE_MBAL4(z, stream, p, t, h, status);
  }
  NSFD_GPTFH(&fluid, &z.seg.pin, &z.seg.tin, &z.seg.hin, &status);
  NSFD_GPTFH(&fluid, &z.seg.pout, &z.seg.tout, &z.seg.hout, &status);
  z.seg.have = 0.5 * (z.seg.hin + z.seg.hout);
}

double PIPE_MARCH_MODE_END_OF_SEGMENT(PIPE_MAIN_CONTEXT& z) {
  if (pipe_array_desc* out = z.march.march_out; out && array_allocated(*out)) {
    const int32_t seg = z.ref.psr ? z.ref.psr->segment_number : z.seg.segment_no;
    const int64_t index = static_cast<int64_t>(seg) + z.march.march_points;
    while (index > array_count(*out)) PIPE_MARCH_MODE_GROW(*out);
    if (index >= 1) {
      ArrayView<MARCH_MODE_POINT> v(*out);
      double a = 0, b = 0;
      MM_GET_POSITIONS(z, a, b);
      MARCH_MODE_POINT& p = v(v.lower() + index - 1);
      p.position = std::min(a, b);
      p.rate = z.march.ratei;
      p.fluid_id = z.march.fluid_id;
      p.direction = z.march.direction;
      const bool forward = z.march.direction == 1;
      p.pressure = forward ? z.seg.pin : z.seg.pout;
      p.temperature = forward ? z.seg.tin : z.seg.tout;
      p.enthalpy = forward ? z.seg.hin : z.seg.hout;
      if (index < v.size()) v(v.lower() + index).position = PIPE_NONE_REAL;
    }
  }
  const double marched = marched_in_section(z) + z.seg.segmtl;
  z.ctl.loop[1] = marched;
  return marched;
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_MARCH_MODE_GROW(pipe_array_desc* array, const int32_t* count) {
  if (!array) return;
  zwk::c_entry_guard([&] { pipe_eng::PIPE_MARCH_MODE_GROW(*array, count); });
}
