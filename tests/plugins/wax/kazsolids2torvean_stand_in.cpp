// Stand-in of the KAZ wax model plug-in (loaded as "kazsolids2torvean.dll"),
// SI units, shared by the single- and multi-component bridges. Its segment
// routine answers exactly as the engine's built-in test mode: wax appears at
// 360 K and deposits at max(0, 360 - wall in K) x 1e-9 m/s, deposit density
// 750 kg/m3, conductivity and yield stress 0. Its control routines refuse a
// value outside the ranges below (DIFFUSION's can never be met); its
// switches and the wax conductivity it reports are its own state; its
// initialisation fails when it cannot open the data file it is given.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "tests/plugins/wax/wax_stand_in_record.h"

namespace {

struct Range {
  const char* keyword;
  double lower, upper;
};
constexpr Range kRanges[] = {
    {"MDMULT", -1000, 1000},  {"SRMULT", -1000, 1000},   {"MAXYIELD", 1, 5000},
    {"MAXOIL", 0, 1},         {"WAXROUGH", 1e-10, 0.01}, {"COEFFT2R", -5, 5},
    {"COEFFS2Y", -5, 5},      {"COEFFSF", -5, 5},        {"COEFFTF", -5, 5},
    {"WAXTRANS", 0, 30},      {"COEFF2P", 0, 5},         {"SDMULT", -1000, 1000},
    {"IDMULT", -1000, 1000},  {"ASPECT", 1e-10, 50},     {"SHIFTWAT", -30, 30},
    {"DIFFUSION", -1e-14, -1e-7}, {"DCDR", -1000, 1000}, {"WAXDENS", 600, 1200},
    {"WETTING", 0, 1},        {"SHEARRATE", 0, 50000},   {"FRICTION", 1e-10, 100},
    {"NUSSELT", 1, 40000},    {"LIQDENS", 400, 1200},    {"LIQVISC", 1e-8, 10},
    {"PDMULT", -1000, 1000},  {"PARTDENS", 600, 1200},   {"STICKPROB", 0, 1},
    {"PARTDIAM", 1e-8, 0.01}, {"WAXCOND", 0, 10}};

std::map<std::string, int32_t>& switches() {
  static std::map<std::string, int32_t> s;
  return s;
}

std::string key(const char* k, int32_t n) { return std::string(wax_stand_in::trimmed(k, n)); }
bool failing(const char* r) { return wax_stand_in::failure(r) == WAX_STAND_IN_ERROR; }

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

WAX_STAND_IN_CONTROLS

EXPORT void KAZ_WAXM_INITIALIZE(int32_t* status, const char* file, int64_t len) {
  auto& c = wax_stand_in::add("KAZ_WAXM_INITIALIZE", {static_cast<double>(*status)});
  wax_stand_in::add_text(c, 0, file, len);
  switches().clear();
  // A model without its data file cannot start (status 7), as the real one.
  std::ifstream data{std::string(wax_stand_in::trimmed(file, len))};
  *status = failing("KAZ_WAXM_INITIALIZE") ? 3 : (data ? 0 : 7);
}

EXPORT void KAZ_WAXM_SEGMENT(int32_t* regime, double* a2, double* a3, double* a4, double* a5,
                             double* a6, double* a7, double* a8, double* a9, double* a10,
                             double* a11, double* a12, double* a13, double* a14, double* a15,
                             double* a16, double* a17, double* a18, double* a19, double* a20,
                             double* a21, double* a22, double* a23, double* rate, double* wat,
                             double* rho_d, double* k_d, double* yield, int32_t* status,
                             char* message, int64_t message_len) {
  wax_stand_in::add("KAZ_WAXM_SEGMENT",
                    {static_cast<double>(*regime), *a2, *a3, *a4, *a5, *a6, *a7, *a8, *a9,
                     *a10, *a11, *a12, *a13, *a14, *a15, *a16, *a17, *a18, *a19, *a20, *a21,
                     *a22, *a23, *rate, *wat, *rho_d, *k_d, *yield,
                     static_cast<double>(*status)});
  *rate = std::max(0.0, 360.0 - *a4) * 1.0e-9;
  *wat = 360.0;
  *rho_d = 750.0;
  *k_d = 0.0;
  *yield = 0.0;
  const std::string m = failing("KAZ_WAXM_SEGMENT") ? "stand-in refused the segment" : "boo";
  std::memset(message, ' ', static_cast<std::size_t>(message_len));
  std::memcpy(message, m.data(), std::min<std::size_t>(m.size(), static_cast<std::size_t>(message_len)));
  *status = failing("KAZ_WAXM_SEGMENT") ? 5 : 0;
}

EXPORT void WAX_INQUIRE_1_PARAM(const char* k, int32_t n, double* value, int32_t* status) {
  auto& c = wax_stand_in::add("WAX_INQUIRE_1_PARAM", {static_cast<double>(n)});
  wax_stand_in::add_text(c, 0, k, n);
  *value = key(k, n) == "WAXCOND" ? 0.25 : -1e31;  // W/(m K)
  *status = failing("WAX_INQUIRE_1_PARAM") ? 1 : 0;
}

EXPORT void WAX_CONTROL_1_PARAM(const char* k, int32_t n, double* value, int32_t* status) {
  auto& c = wax_stand_in::add("WAX_CONTROL_1_PARAM", {static_cast<double>(n), *value});
  wax_stand_in::add_text(c, 0, k, n);
  *status = 0;
  for (const Range& r : kRanges)
    if (key(k, n) == r.keyword && !(*value >= r.lower && *value <= r.upper)) *status = 4;
  if (failing("WAX_CONTROL_1_PARAM")) *status = 4;
}

#ifndef WAX_STAND_IN_PARTIAL
EXPORT void WAX_INQUIRE_1_SWITCH(const char* k, int32_t n, int32_t* value, int32_t* status) {
  auto& c = wax_stand_in::add("WAX_INQUIRE_1_SWITCH", {static_cast<double>(n)});
  wax_stand_in::add_text(c, 0, k, n);
  *value = switches()[key(k, n)];
  *status = failing("WAX_INQUIRE_1_SWITCH") ? 1 : 0;
}
#endif

EXPORT void WAX_CONTROL_1_SWITCH(const char* k, int32_t n, int32_t* value, int32_t* status) {
  auto& c = wax_stand_in::add("WAX_CONTROL_1_SWITCH", {static_cast<double>(n),
                                                       static_cast<double>(*value)});
  wax_stand_in::add_text(c, 0, k, n);
  switches()[key(k, n)] = *value;
  *status = failing("WAX_CONTROL_1_SWITCH") ? 1 : 0;
}

// The film routine records its regime, forms and 19 inputs and answers
// hA = 100, hB = 200 W/(m2 K), NuA = 50, NuB = 60.
EXPORT void NUSSELT(int32_t* regime, int32_t* method_a, int32_t* method_b, double* d, double* x,
                    double* incl, double* p, double* ul, double* mul, double* rhol, double* cpl,
                    double* kl, double* ug, double* mug, double* rhog, double* cpg, double* kg,
                    double* sigma, double* dpref, double* dpf, double* hl, double* f,
                    double* h_a, double* h_b, double* nu_a, double* nu_b) {
  wax_stand_in::add("NUSSELT", {static_cast<double>(*regime), static_cast<double>(*method_a),
                                static_cast<double>(*method_b), *d, *x, *incl, *p, *ul, *mul,
                                *rhol, *cpl, *kl, *ug, *mug, *rhog, *cpg, *kg, *sigma, *dpref,
                                *dpf, *hl, *f});
  *h_a = 100.0;
  *h_b = 200.0;
  *nu_a = 50.0;
  *nu_b = 60.0;
}
