// Completion-library stand-in: record checks, copies and release, the
// Vogel inflow curve and the relative-permeability table.
#include "platform/wendrake/wendrake.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/image_header.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace {

constexpr int32_t kRecordRefused = 10101;
constexpr char kTypeName[] = "WELL_COMPLETION";

int32_t check(const WELL_COMPLETION* c) noexcept {
  if (c == nullptr) return WENDRAKE_NULL_RECORD;
  if (c->magic != WENDRAKE_MAGIC || c->size != static_cast<int32_t>(sizeof(WELL_COMPLETION)) ||
      std::memcmp(c->end_mark, WENDRAKE_END_MARK, 8) != 0)
    return WENDRAKE_BAD_RECORD;
  return WENDRAKE_OK;
}

void report_refused(const char* routine) noexcept {
  EMAN_DATA_C2(kTypeName, routine, static_cast<int64_t>(sizeof kTypeName - 1),
               static_cast<int64_t>(std::strlen(routine)));
  TORV_ERR_NB(&kRecordRefused);
}

// Checks and reports; the status of the check.
int32_t checked(const WELL_COMPLETION* c, const char* routine) noexcept {
  const int32_t st = check(c);
  if (st == WENDRAKE_BAD_RECORD) report_refused(routine);
  return st;
}

void release(WELL_COMPLETION* c) noexcept {
  c->magic = 0;  // a stale reference to it no longer passes the check
  std::free(c);
}

constexpr double kUnset = -1.0e31;
constexpr double kNotGiven = 1.0e31;

bool usable(const WENDRAKE_SATURATION_TABLE* t) noexcept {
  if (t == nullptr || t->count < 2 || t->count > WENDRAKE_SATURATION_POINTS) return false;
  for (int k = 1; k < t->count; ++k)
    if (!(t->water_saturation[k] > t->water_saturation[k - 1])) return false;
  return true;
}

// kro and krw at saturation s, linear between the points, held at the ends.
void relperms_at(const WENDRAKE_SATURATION_TABLE& t, double s, double& kro, double& krw) noexcept {
  const int n = t.count;
  if (s <= t.water_saturation[0]) {
    kro = t.oil_relperm[0];
    krw = t.water_relperm[0];
    return;
  }
  if (s >= t.water_saturation[n - 1]) {
    kro = t.oil_relperm[n - 1];
    krw = t.water_relperm[n - 1];
    return;
  }
  int k = 1;
  while (t.water_saturation[k] < s) ++k;
  const double f =
      (s - t.water_saturation[k - 1]) / (t.water_saturation[k] - t.water_saturation[k - 1]);
  kro = t.oil_relperm[k - 1] + f * (t.oil_relperm[k] - t.oil_relperm[k - 1]);
  krw = t.water_relperm[k - 1] + f * (t.water_relperm[k] - t.water_relperm[k - 1]);
}

// mu B of a phase, or its viscosity where the product is not known; never 0.
double mobility_denominator(double mu_b, double mu) noexcept {
  if (mu_b > 0.0 && std::isfinite(mu_b)) return mu_b;
  if (mu > 0.0 && std::isfinite(mu)) return mu;
  return 1.0;
}

const platform_image_header kImageHeader = {"wendrake", 1, 0, "stand-in"};

}  // namespace

extern "C" {

void WENDRAKE_CHECK_STRUCTURE_C(const WELL_COMPLETION* completion, int32_t* status) {
  int32_t st = check(completion);
  if (st != WENDRAKE_OK) report_refused("WENDRAKE_CHECK_STRUCTURE_C");
  if (status) *status = st;
}

void WENDRAKE_COPY(WELL_COMPLETION* const* source, WELL_COMPLETION** target, int32_t* status) {
  int32_t st = WENDRAKE_OK;
  if (target == nullptr) {
    st = WENDRAKE_NULL_RECORD;
  } else if (source == nullptr || *source == nullptr) {
    if (*target != nullptr) {
      st = checked(*target, "WENDRAKE_COPY");
      if (st == WENDRAKE_OK) {
        release(*target);
        *target = nullptr;
      }
    }
  } else if ((st = checked(*source, "WENDRAKE_COPY")) == WENDRAKE_OK && *target != *source) {
    if (*target == nullptr) {
      auto* c = static_cast<WELL_COMPLETION*>(std::malloc(sizeof(WELL_COMPLETION)));
      if (c == nullptr) {
        st = WENDRAKE_NO_MEMORY;
      } else {
        std::memcpy(c, *source, sizeof(WELL_COMPLETION));
        *target = c;
      }
    } else if ((st = checked(*target, "WENDRAKE_COPY")) == WENDRAKE_OK) {
      std::memcpy(*target, *source, sizeof(WELL_COMPLETION));
    }
  }
  if (status) *status = st;
}

void WENDRAKE_DESTROY(WELL_COMPLETION** completion, int32_t* status) {
  int32_t st = WENDRAKE_OK;
  if (completion != nullptr && *completion != nullptr) {
    st = checked(*completion, "WENDRAKE_DESTROY");
    if (st == WENDRAKE_OK) {
      release(*completion);
      *completion = nullptr;
    }
  }
  if (status) *status = st;
}

double WENDRAKE_F_VOGEL_Q(const double* reference_pressure, const double* flowing_pressure,
                          const double* vogel_coefficient, const double* rate_scale) {
  if (!reference_pressure || !flowing_pressure || !vogel_coefficient || !rate_scale) return 0.0;
  const double pr = *reference_pressure;
  if (pr <= 0.0) return 0.0;
  const double r = *flowing_pressure / pr;
  const double v = *vogel_coefficient;
  return *rate_scale * (1.0 - (1.0 - v) * r - v * r * r);
}

void* wendrake_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

void CL_PERMTAB_SAT2WCUT(const WENDRAKE_SATURATION_TABLE* table, const double* saturation,
                         FLUID_STREAM* stream, double* oil_relperm, double* water_relperm,
                         int32_t* status) {
  int32_t st = WENDRAKE_OK;
  double kro = kUnset, krw = kUnset;
  if (!usable(table) || saturation == nullptr || !std::isfinite(*saturation)) {
    st = WENDRAKE_BAD_TABLE;
  } else {
    relperms_at(*table, *saturation, kro, krw);
    if (stream != nullptr) {
      const double mo = mobility_denominator(stream->oil_mu_b, stream->oil_viscosity);
      const double mw = mobility_denominator(stream->water_mu_b, stream->water_viscosity);
      const double lo = kro / mo, lw = krw / mw;
      stream->water_cut = (lo + lw) > 0.0 ? 100.0 * lw / (lo + lw) : 0.0;
    }
  }
  if (oil_relperm) *oil_relperm = kro;
  if (water_relperm) *water_relperm = krw;
  if (status) *status = st;
}

void CL_PERMTAB_A(const WENDRAKE_SATURATION_TABLE* table, const double* water_fraction,
                  wendrake_permtab_callback callback, void* closure, double* oil_relperm,
                  double* water_relperm, double* saturation, int32_t* status) {
  int32_t st = WENDRAKE_BAD_TABLE;
  double kro = kUnset, krw = kUnset, sw = kUnset;
  if (usable(table) && water_fraction && std::isfinite(*water_fraction) && callback) {
    const double target = std::clamp(*water_fraction, 0.0, 1.0);
    // The water share of the inflow at a saturation; -1 when there is none.
    auto share = [&](double s, double& o, double& w) {
      relperms_at(*table, s, o, w);
      double pi_o = 0.0, pi_w = 0.0;
      const double unused = 0.0;
      callback(&o, &w, &pi_o, &unused, &pi_w, closure);
      const double sum = pi_o + pi_w;
      return (std::isfinite(sum) && sum > 0.0) ? pi_w / sum : -1.0;
    };
    const int n = table->count;
    double lo = table->water_saturation[0], hi = table->water_saturation[n - 1];
    double o = 0.0, w = 0.0;
    const double f_lo = share(lo, o, w), f_hi = share(hi, o, w);
    if (f_lo >= 0.0 && f_hi >= 0.0) {
      st = WENDRAKE_OK;
      if (target <= f_lo) {
        sw = lo;
      } else if (target >= f_hi) {
        sw = hi;
      } else {
        for (int k = 0; k < 60 && hi - lo > 1e-9; ++k) {
          const double mid = 0.5 * (lo + hi);
          const double f = share(mid, o, w);
          if (f < 0.0) {
            st = WENDRAKE_BAD_TABLE;
            break;
          }
          (f < target ? lo : hi) = mid;
        }
        sw = 0.5 * (lo + hi);
      }
      if (st == WENDRAKE_OK) relperms_at(*table, sw, kro, krw);
      else sw = kUnset;
    }
  }
  if (oil_relperm) *oil_relperm = kro;
  if (water_relperm) *water_relperm = krw;
  if (saturation) *saturation = sw;
  if (status) *status = st;
}

void wendrake_completion_init(WELL_COMPLETION* completion, double layer_pressure) {
  if (completion == nullptr) return;
  std::memset(completion, 0, sizeof(WELL_COMPLETION));
  WELL_COMPLETION& c = *completion;
  c.tolerance = kUnset;
  c.reservoir_temperature = kUnset;
  c.completed_length = kUnset;
  c.water_saturation = kUnset;
  c.given_inflow = kUnset;
  for (double* x : {&c.kx, &c.ky, &c.kz, &c.eccentricity, &c.given_skin, &c.perforation_length,
                    &c.box_a, &c.box_b, &c.box_h, &c.box_x0, &c.box_z0, &c.box_y1, &c.box_y2,
                    &c.box_ymid})
    *x = kNotGiven;
  for (char* t : {c.inflow_model, c.skin_model}) std::memset(t, ' ', 12);
  std::memset(c.temperature_option, ' ', sizeof c.temperature_option);
  std::memset(c.given_pi_phase, ' ', sizeof c.given_pi_phase);
  std::memset(c.given_inflow_rate_type, ' ', sizeof c.given_inflow_rate_type);
  completion->magic = WENDRAKE_MAGIC;
  completion->size = static_cast<int32_t>(sizeof(WELL_COMPLETION));
  completion->layer_pressure = layer_pressure;
  std::memcpy(completion->end_mark, WENDRAKE_END_MARK, 8);
}

WELL_COMPLETION* wendrake_completion_create(double layer_pressure) {
  auto* c = static_cast<WELL_COMPLETION*>(std::malloc(sizeof(WELL_COMPLETION)));
  if (c != nullptr) wendrake_completion_init(c, layer_pressure);
  return c;
}

}  // extern "C"
