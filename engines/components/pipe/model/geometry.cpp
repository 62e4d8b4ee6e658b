// Preparation of a sector's node arrays: the survey conversion from true
// vertical and measured depth to horizontal distance and elevation, and the
// filling of missing ambient temperatures.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

constexpr int32_t kLengthCode = 12;  // lengths in ft (mid range)

void line_on(int32_t unit, const std::string& text) {
  if (unit > 0) zwk::uio::write_record(unit, text);
}

std::string free_line(std::string_view text, std::initializer_list<double> values) {
  zwk::fmt::FreeLine l;
  l << text;
  for (double v : values) l << v;
  return l.str();
}

double out_length(double ft) { return units::UNITCONV_OD(ft, kLengthCode); }

// The report of an impossible survey step at node k after node prev.
void report_impossible(int32_t k, int32_t prev, const double* tvd, const double* md, double v,
                       double u, double o) {
  if (io_unit(PipeUnit::nterm) < 0) {
    zwk::CREATE_CONSOLE_WINDOW(140, 2000);
    pipe_setup_state().io_units[static_cast<int>(PipeUnit::nterm)] = 6;
  }
  std::string lines[6];
  {
    zwk::fmt::FreeLine l;
    l << " Specified TVD/MD impossible for nodes" << k << " and" << prev << ":";
    lines[0] = l.str();
  }
  auto node_line = [&](int32_t n) {
    zwk::fmt::FreeLine l;
    l << " Node" << n << " TVD=" << out_length(tvd[n - 1]) << "  MD=" << out_length(md[n - 1]);
    return l.str();
  };
  lines[1] = node_line(k);
  lines[2] = node_line(prev);
  {
    zwk::fmt::FreeLine l;
    l << " Hypotenuse=" << out_length(v) << " is smaller than Vertical=" << out_length(u);
    lines[3] = l.str();
  }
  {
    zwk::fmt::FreeLine l;
    l << " ... Pythagoras requires square root of " << o << "!";
    lines[4] = l.str();
  }
  for (PipeUnit which : {PipeUnit::nterm, PipeUnit::NMAIN, PipeUnit::NSUM}) {
    const int32_t unit = io_unit(which);
    if (unit <= 0) continue;
    line_on(unit, " Input Data Error:");
    for (int i = 0; i < 5; ++i) line_on(unit, lines[i]);
  }
  if (io_unit(PipeUnit::nterm) > 0) zwk::uio::flush(io_unit(PipeUnit::nterm));
  const int32_t number = msg::kImpossibleSurveyStep;
  ERRNUM(&number);
}

void report_nodes(int32_t first, int32_t second) {
  const int32_t a = first, b = second;
  EMAN_DATA_I(&a);
  EMAN_DATA_I(&b);
  const int32_t number = msg::kSurveyNodes;
  TORV_ERR_NB(&number);
}

}  // namespace

void PIPE_CONV_TVD(const double* tvd, const double* md, double* horizontal, double* elevation,
                   int32_t n, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "conv_tvd");
  status = 0;
  // A survey needs two nodes; fewer give nothing to march on.
  if (n < 2 || !tvd || !md || !horizontal || !elevation) {
    report_nodes(n, 0);
    status = 2;
    return;
  }
  // A depth that is not a number would pass every comparison below.
  for (int32_t k = 0; k < n; ++k) {
    if (!std::isfinite(tvd[k]) || !std::isfinite(md[k])) {
      const std::string text = "PIPE_CONV_TVD: node " + std::to_string(k + 1) +
                               " has a true vertical or measured depth that is not a number";
      KVO_COMPONENTIZE_COCKUP(text.data(), static_cast<int64_t>(text.size()));
      status = 2;
      return;
    }
  }
  const bool backward = md[0] > md[n - 1];
  const int32_t start = backward ? n : 1;
  const int32_t end = backward ? 1 : n;
  const int32_t step = backward ? -1 : 1;
  double prev_md = 0.0, prev_tvd = 0.0, dist = 0.0;
  double v = 0.0, u = 0.0, hyp = 0.0, horiz = 0.0;
  int32_t prev = 0;
  int32_t ii = start;
  const int32_t nmain = io_unit(PipeUnit::NMAIN);
  const int32_t nterm = io_unit(PipeUnit::nterm);
  for (int32_t k = start;; k += step) {
    ii = k;
    const double t = tvd[k - 1];
    const double m = md[k - 1];
    elevation[k - 1] = -t;
    const double offset = (k == start) ? std::max(t - m, 0.0) : 0.0;
    v = m - prev_md + offset;
    u = t - prev_tvd;
    const double o = v * v - u * u;
    // Two nodes at one place are a section of no length: the march
    // stretches or skips it as it does every short section.
    bool impossible = false;
    double hstep = 0.0;
    if (std::fabs(v) > std::fabs(u) || pipe_switch(PipeSwitch::kSurveyAlwaysHorizontalStep)) {
      if (o < 0.0 || !std::isfinite(o)) {
        impossible = true;
      } else {
        hstep = o > 0.0 ? std::sqrt(o) : 0.0;
      }
    } else if (pipe_switch(PipeSwitch::kSurveyHorizontalCheck) &&
               std::fabs(u) > 1.000001 * std::fabs(v)) {
      impossible = true;
    }
    if (impossible) {
      report_impossible(k, k == start ? k : prev, tvd, md, v, u, o);
      status = 2;
      break;
    }
    horiz = hstep;
    dist += hstep;
    horizontal[k - 1] = dist;
    if (k != start) {
      const double de = elevation[k - 1] - elevation[prev - 1];
      const double dh = horizontal[k - 1] - horizontal[prev - 1];
      hyp = std::sqrt(de * de + dh * dh);
      const double av = std::fabs(v);
      if (hyp != av) {
        const double r = 2.0 * std::fabs(hyp - av) / (av + hyp);
        if (r > 0.0001) {
          const std::string line = free_line(" CONV_TVD: hypotenuse mismatch: ", {av, hyp, 100.0 * r});
          line_on(nterm, line);
          line_on(nmain, line);
          if (nterm > 0) zwk::uio::flush(nterm);
        } else if (pipe_switch(PipeSwitch::kSurveyHypotenuseDebug)) {
          line_on(nmain, free_line(" CONV_TVD: hypotenuse error is ", {100.0 * r}));
        }
      }
    }
    prev_md = m;
    prev_tvd = t;
    prev = k;
    if (k == end) break;
  }
  if (pipe_switch(PipeSwitch::kSurveyHypotenuseDebug) && nmain > 0) {
    auto item = [&](std::string_view label, double value) {
      zwk::fmt::FreeLine l;
      l << label << value;
      line_on(nmain, l.str());
    };
    auto item_i = [&](std::string_view label, int32_t value) {
      zwk::fmt::FreeLine l;
      l << label << value;
      line_on(nmain, l.str());
    };
    item_i("istart     =", start);
    item_i("iend       =", end);
    item_i("step       =", step);
    item_i("ii         =", ii);
    item("prev_dist  =", dist);
    item("prev_tvd   =", prev_tvd);
    item("prev_md    =", prev_md);
    item("vert       =", u);
    item("horiz      =", horiz);
    item("hyp        =", hyp);
    for (int32_t k = 1; k <= n; ++k) {
      zwk::fmt::FreeLine l;
      l << k << horizontal[k - 1] << elevation[k - 1] << tvd[k - 1] << md[k - 1];
      line_on(nmain, l.str());
    }
  }
}

void PIPE_FILL_TAMB(double* t, const double* x, int32_t n, bool flag, int32_t unit,
                    int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_fill_tamb");
  // A success says so: the caller's status word never keeps a stale value.
  status = 0;
  if (n < 1 || !t || !x) {
    report_bad_count("PIPE_FILL_TAMB", "node count", n);
    status = 1;
    return;
  }
  constexpr double kMissing = PIPE_MISSING_TEMPERATURE;
  if (!flag)
    for (int32_t k = 1; k < n; ++k)
      if (t[k] < kMissing) t[k] = t[k - 1];
  bool failed = false;
  for (int32_t k = 0; k < n;) {
    if (t[k] > kMissing) {
      ++k;
      continue;
    }
    const int32_t first = k;
    int32_t last = k;
    while (last + 1 < n && t[last + 1] <= kMissing) ++last;
    if (first == 0) {
      const int32_t number = msg::kAmbientMissingAtFirstNode;
      TORV_ERR_JOB_ABORT(&number, &status);
      failed = true;
      break;
    }
    const int32_t a = first - 1;
    if (last == n - 1) {
      for (int32_t j = first; j <= last; ++j) t[j] = t[a];
    } else {
      const int32_t b = last + 1;
      for (int32_t j = first; j <= last; ++j)
        t[j] = (x[a] == x[b]) ? t[a] : t[a] + (x[j] - x[a]) * (t[a] - t[b]) / (x[a] - x[b]);
    }
    k = last + 1;
  }
  if (pipe_switch(PipeSwitch::kTemperatureProfileTable) && unit > 0) {
    for (int32_t k = 0; k < n; ++k) {
      zwk::fmt::FreeLine l;
      l << k + 1 << x[k] << t[k];
      line_on(unit, l.str());
    }
  }
  (void)failed;
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_CONV_TVD(const double* tvd, const double* md, double* horizontal,
                            double* elevation, const int32_t* n, int32_t* status) {
  pipe_eng::status_entry(status, [&](int32_t& st) {
    pipe_eng::PIPE_CONV_TVD(tvd, md, horizontal, elevation, n ? *n : 0, st);
  });
}

PIPE_API void PIPE_FILL_TAMB(double* temperature, const double* distance, const int32_t* n,
                             const pipe_logical* flag, const int32_t* unit, int32_t* status) {
  zwk::c_entry_guard(status, [&] {
    int32_t st = 0;
    pipe_eng::PIPE_FILL_TAMB(temperature, distance, n ? *n : 0, flag && (*flag & 1),
                             unit ? *unit : -1, st);
    if (status) *status = st;
  });
}

PIPE_API void pipec_fill_tamb(double* temperature, const double* distance, const int32_t* n,
                              const pipe_logical* flag, const int32_t* unit, int32_t* status) {
  PIPE_FILL_TAMB(temperature, distance, n, flag, unit, status);
}

}  // extern "C"
