// Stand-in of the Shell wax model plug-in (loaded as "wdrs.dll"), field
// units. Its wax appearance temperature is the first temperature of the
// data's value-temperature table (table 4), else 100 F; its wax density the
// first real parameter. On a wall colder than that temperature the deposit
// grows at C x (WAT - wall) x (fluid - wall)/(flow radius) ft/h, C being the
// sixth real parameter when above 0, else 1e-7; on a warmer wall nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "tests/plugins/wax/wax_stand_in_record.h"

namespace {

struct Model {
  double wat_f = 100.0;
  double density = 0.0;
  double coefficient = 1.0e-7;
};
Model& model() {
  static Model m;
  return m;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979;
int32_t failure(const char* r) { return wax_stand_in::failure(r); }

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

WAX_STAND_IN_CONTROLS

#ifndef WAX_STAND_IN_PARTIAL
EXPORT void WDRINA(double* tables, double* arrays, double* reals, int32_t* ints) {
  auto& c = wax_stand_in::add("WDRINA", {});
  for (int i = 0; i < 8; ++i) c.args[c.n_args++] = reals[i];
  for (int i = 0; i < 10; ++i) c.args[c.n_args++] = ints[i];
  // Table 1 and table 3 heads, then the first of the eleven arrays.
  c.args[c.n_args++] = tables[0];
  c.args[c.n_args++] = tables[60];
  c.args[c.n_args++] = tables[90];
  c.args[c.n_args++] = arrays[0];
  model() = Model{};
  if (tables[90] > -1.0e30) model().wat_f = tables[90];
  model().density = reals[0];
  if (reals[5] > 0.0) model().coefficient = reals[5];
  ints[9] = failure("WDRINA") == WAX_STAND_IN_ERROR ? 7 : -1;
}
#endif

EXPORT void WDRSA(double* r, int32_t* ib) {
  auto& c = wax_stand_in::add("WDRSA", {});
  for (int i = 0; i < 35; ++i) c.args[c.n_args++] = r[i];
  for (int i = 0; i < 3; ++i) c.args[c.n_args++] = ib[i];
  const double tw = r[2], t = r[0];
  const double df = r[5], thickness = std::max(r[6], 0.0), length = r[7], dt = r[9];
  if (ib[2] == 3) {
    r[16] = 0.8 * r[16];  // the deposit's own film correlation
  } else {
    const double d_pipe = df + 2.0 * thickness;
    const double under = model().wat_f - tw;
    const double growth =
        under > 0.0 && df > 0.0 ? model().coefficient * under * std::fabs(t - tw) / (0.5 * df) : 0.0;
    const double t1 = std::min(thickness + growth * dt, 0.5 * d_pipe);
    r[6] = t1;
    r[5] = d_pipe - 2.0 * t1;
    r[8] = kPi * t1 * (d_pipe - t1) * length;
    r[10] = model().wat_f;
    // Mass rate in the unit the engine turns back into in/h of growth.
    const double growth_in_h = growth * 12.0;
    r[11] = model().density > 0.0
                ? growth_in_h * model().density * 1.0e6 / (2.204634 * 1728.0) : 0.0;
    r[19] = t1 > 0.0 ? 0.0001 : r[18];
    if (failure("WDRSA") == WAX_STAND_IN_NAN) r[8] = kNaN;
  }
  ib[1] = failure("WDRSA") == WAX_STAND_IN_ERROR ? 3 : -1;
}

EXPORT void WDRTS(double* v1, double* v2, double* d_ft, double* clock, double* size,
                  int32_t* status) {
  wax_stand_in::add("WDRTS", {*v1, *v2, *d_ft, *clock});
  *size = *v1 > 0.0 ? *v1 : 5.0;
  *clock += *size;
  // A negative value 2 is the status to give (the silent and the reported
  // ones); else -1, all well.
  *status = failure("WDRTS") == WAX_STAND_IN_ERROR ? 0 : (*v2 < 0.0 ? static_cast<int32_t>(*v2) : -1);
}

EXPORT void WDRERR(int32_t* status, char* text, int64_t len) {
  wax_stand_in::add("WDRERR", {static_cast<double>(*status)});
  std::string m = "wdrs stand-in status " + std::to_string(*status);
  std::memset(text, ' ', static_cast<std::size_t>(len));
  std::memcpy(text, m.data(), std::min<std::size_t>(m.size(), static_cast<std::size_t>(len)));
}
