// A slug plug-in for tests: SLUG_RCS writes output k as 1000 k plus input
// k (the outputs numbered by their argument place: the ninth argument is
// output 1), so every position and the swap of the ninth and tenth values
// are visible in the record. The result code is BP_SLUG_RESULT_CODE from
// the environment (0 when unset). Built a second time without SLUG_RCS
// (BP_SLUG_WITHOUT_ROUTINE) for the failed look-up.
#include <cstdint>
#include <cstdlib>

#ifndef BP_SLUG_WITHOUT_ROUTINE
extern "C" __attribute__((visibility("default"))) void SLUG_RCS(
    const double* d, const double* angle, const double* rho_g, const double* rho_l,
    const double* mu_g, const double* mu_l, const double* vsg, const double* vsl, double* o1,
    double* o2, double* o3, double* o4, double* o5, double* o6, double* o7, double* o8,
    int32_t* code) {
  const double* in[8] = {d, angle, rho_g, rho_l, mu_g, mu_l, vsg, vsl};
  double* out[8] = {o1, o2, o3, o4, o5, o6, o7, o8};
  for (int k = 0; k < 8; ++k) *out[k] = 1000.0 * (k + 1) + *in[k];
  const char* c = std::getenv("BP_SLUG_RESULT_CODE");
  *code = c ? static_cast<int32_t>(std::strtol(c, nullptr, 10)) : 0;
}
#else
extern "C" __attribute__((visibility("default"))) int bp_slug_other_routine() { return 0; }
#endif
