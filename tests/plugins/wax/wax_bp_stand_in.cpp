// Stand-in of the BP wax model plug-in (loaded as "wax_bp.dll"), SI units.
// Its data file holds lines "WAT <K>", "DENSITY <kg/m3>" and "RATE <mm/day
// per K per K/m>". Wax deposits only on a wall colder than WAT: the growth
// rate is RATE x (WAT - wall) x the radial temperature gradient at the wall,
// and nothing on a warmer wall. It also writes the variables file it is
// given, so tests can see where that lands.
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "tests/plugins/wax/wax_stand_in_record.h"

namespace {

struct Model {
  double wat_k = 0.0;
  double density = 0.0;
  double rate = 0.0;
};
Model& model() {
  static Model m;
  return m;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
bool nan_of(const char* r) { return wax_stand_in::failure(r) == WAX_STAND_IN_NAN; }

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

WAX_STAND_IN_CONTROLS

EXPORT void READDCDT(const char* file, const char* vars, int64_t file_len, int64_t vars_len) {
  auto& c = wax_stand_in::add("READDCDT", {});
  wax_stand_in::add_text(c, 0, file, file_len);
  wax_stand_in::add_text(c, 1, vars, vars_len);
  model() = Model{};
  std::ifstream in{std::string(wax_stand_in::trimmed(file, file_len))};
  std::string key;
  double value = 0.0;
  while (in >> key >> value) {
    if (key == "WAT") model().wat_k = value;
    if (key == "DENSITY") model().density = value;
    if (key == "RATE") model().rate = value;
  }
  std::ofstream out{std::string(wax_stand_in::trimmed(vars, vars_len))};
  out << "WAT " << model().wat_k << "\nDENSITY " << model().density << "\n";
}

EXPORT void THERMO(double* w1, double* w2, double* w3, double* w4, double* w5, double* tw_k,
                   double* p, double* w6, double* w7, double* mu_w) {
  wax_stand_in::add("THERMO", {*tw_k, *p, *mu_w});
  *w1 = 1.0;
  *w2 = 2.0;
  *w3 = 3.0;
  *w4 = nan_of("THERMO") ? kNaN : model().density;
  *w5 = 5.0;
  *w6 = 6.0;
  *w7 = model().wat_k;
}

EXPORT void DEPOSIT(double* w1, double* w2, double* w3, double* w4, double* w5, double* mu_w,
                    int32_t* option_2, double* x, double* max_oil, double* md_mult,
                    double* sr_mult, double* tw_c, double* grad, double* w6, double* dt,
                    double* delta, double* b, double* k_l, double* cp_l) {
  wax_stand_in::add("DEPOSIT", {*w1, *w2, *w3, *w4, *w5, *mu_w, static_cast<double>(*option_2),
                                *x, *max_oil, *md_mult, *sr_mult, *tw_c, *grad, *w6, *dt, *delta,
                                *b, *k_l, *cp_l});
  const double undercooling = model().wat_k - (*tw_c + 273.16);
  const double growth = undercooling > 0.0 ? model().rate * undercooling * std::fabs(*grad) : 0.0;
  *b = growth;                     // mm/day
  *delta = growth * *dt / 86400.0;  // mm over the step
  if (nan_of("DEPOSIT")) *delta = kNaN;
}

EXPORT void WAX_BP_WRAPPER(int32_t* cls, int32_t* option_1, double* f, double* d, double* theta,
                           double* q, double* rho_l, double* rho_g, double* mu_l, double* mu_g,
                           double* sigma, double* vsl, double* vsg, double* p_avg, double* a1,
                           double* hl, double* a2) {
  wax_stand_in::add("WAX_BP_WRAPPER",
                    {static_cast<double>(*cls), static_cast<double>(*option_1), *f, *d, *theta,
                     *q, *rho_l, *rho_g, *mu_l, *mu_g, *sigma, *vsl, *vsg, *p_avg, *a1, *hl, *a2});
  *a1 = *vsl + *vsg;  // the mixture velocity, m/s
  *a2 = *hl;
}

#ifndef WAX_STAND_IN_PARTIAL
// Dittus-Boelter on the liquid at the mixture velocity, with the wall's
// viscosity in the Reynolds number.
EXPORT void HTPOSU(int32_t* cls, double* a1, double* x, double* hl, double* w, double* df,
                   double* rho_l, double* vsl, double* vsg, double* k_l, double* k_g,
                   double* mu_g, double* mu_gw, double* mu_l, double* mu_lw, double* m_l,
                   double* m_g, double* cp_l, double* h, double* a2) {
  wax_stand_in::add("HTPOSU", {static_cast<double>(*cls), *a1, *x, *hl, *w, *df, *rho_l, *vsl,
                               *vsg, *k_l, *k_g, *mu_g, *mu_gw, *mu_l, *mu_lw, *m_l, *m_g, *cp_l,
                               *h, *a2});
  double value = 0.0;
  if (*mu_lw > 0.0 && *k_l > 0.0 && *df > 0.0) {
    const double re = *rho_l * *a1 * *df / *mu_lw;
    const double pr = *cp_l * *mu_l / *k_l;
    value = 0.023 * std::pow(re, 0.8) * std::pow(pr, 0.4) * *k_l / *df;
  }
  *h = nan_of("HTPOSU") ? kNaN : value;
}
#endif
