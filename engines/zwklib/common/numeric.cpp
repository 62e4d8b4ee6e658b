// Counters, selection, snapshots, relative difference, Lagrange
// interpolation and single-precision helpers.
#include "engines/zwklib/common/numeric.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace zwk {

namespace ft = ftext;

// ---- counters ----
// The increment runs in unsigned arithmetic, so that the largest value wraps
// to the smallest without signed overflow.
namespace {
inline int32_t incremented(int32_t i) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(i) + 1u);
}
}  // namespace

void PLUS1S(int32_t& i) noexcept { i = incremented(i); }
int32_t PLUS1F(const int32_t& i) noexcept { return incremented(i); }
int32_t IPLUSPLUS(int32_t& i) noexcept {
  const int32_t before = i;
  i = incremented(i);
  return before;
}
int32_t PLUSPLUSI(int32_t& i) noexcept {
  i = incremented(i);
  return i;
}

// ---- selection ----
namespace {

template <class T>
void select_value(int32_t& handle, int32_t k, T& out, std::initializer_list<const T*> values) {
  TraceScope trace(handle, "select");
  if (k < 1 || static_cast<std::size_t>(k) > values.size()) return;
  const T* v = values.begin()[k - 1];
  if (v) out = *v;
}

void select_value(int32_t& handle, int32_t k, std::span<char> out,
                  std::initializer_list<const std::string_view*> values) {
  TraceScope trace(handle, "select");
  if (k < 1 || static_cast<std::size_t>(k) > values.size()) return;
  const std::string_view* v = values.begin()[k - 1];
  if (v) ft::assign(out, *v);
}

}  // namespace

void SELECTC_COMMON(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
                    const std::string_view* v3, const std::string_view* v4,
                    const std::string_view* v5, const std::string_view* v6,
                    const std::string_view* v7, const std::string_view* v8,
                    const std::string_view* v9) {
  static int32_t handle = 0;
  select_value(handle, k, out, {&v1, &v2, v3, v4, v5, v6, v7, v8, v9});
}
void SELECT_C2(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2) {
  SELECTC_COMMON(k, out, v1, v2);
}
void SELECT_C3(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3) {
  SELECTC_COMMON(k, out, v1, v2, v3);
}
void SELECT_C4(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4);
}
void SELECT_C5(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4, const std::string_view* v5) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4, v5);
}
void SELECT_C6(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4, const std::string_view* v5,
               const std::string_view* v6) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4, v5, v6);
}
void SELECT_C7(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4, const std::string_view* v5,
               const std::string_view* v6, const std::string_view* v7) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7);
}
void SELECT_C8(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4, const std::string_view* v5,
               const std::string_view* v6, const std::string_view* v7, const std::string_view* v8) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8);
}
void SELECT_C9(int32_t k, std::span<char> out, std::string_view v1, std::string_view v2,
               const std::string_view* v3, const std::string_view* v4, const std::string_view* v5,
               const std::string_view* v6, const std::string_view* v7, const std::string_view* v8,
               const std::string_view* v9) {
  SELECTC_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8, v9);
}

void SELECTD_COMMON(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
                    const double* v4, const double* v5, const double* v6, const double* v7,
                    const double* v8, const double* v9) {
  static int32_t handle = 0;
  select_value(handle, k, out, {&v1, &v2, v3, v4, v5, v6, v7, v8, v9});
}
void SELECT_D2(int32_t k, double& out, const double& v1, const double& v2) {
  SELECTD_COMMON(k, out, v1, v2);
}
void SELECT_D3(int32_t k, double& out, const double& v1, const double& v2, const double* v3) {
  SELECTD_COMMON(k, out, v1, v2, v3);
}
void SELECT_D4(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4);
}
void SELECT_D5(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4, const double* v5) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4, v5);
}
void SELECT_D6(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4, const double* v5, const double* v6) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4, v5, v6);
}
void SELECT_D7(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4, const double* v5, const double* v6, const double* v7) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7);
}
void SELECT_D8(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4, const double* v5, const double* v6, const double* v7,
               const double* v8) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8);
}
void SELECT_D9(int32_t k, double& out, const double& v1, const double& v2, const double* v3,
               const double* v4, const double* v5, const double* v6, const double* v7,
               const double* v8, const double* v9) {
  SELECTD_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8, v9);
}

void SELECTR_COMMON(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
                    const float* v4, const float* v5, const float* v6, const float* v7,
                    const float* v8, const float* v9) {
  static int32_t handle = 0;
  select_value(handle, k, out, {&v1, &v2, v3, v4, v5, v6, v7, v8, v9});
}
void SELECT_R2(int32_t k, float& out, const float& v1, const float& v2) {
  SELECTR_COMMON(k, out, v1, v2);
}
void SELECT_R3(int32_t k, float& out, const float& v1, const float& v2, const float* v3) {
  SELECTR_COMMON(k, out, v1, v2, v3);
}
void SELECT_R4(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4);
}
void SELECT_R5(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4, const float* v5) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4, v5);
}
void SELECT_R6(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4, const float* v5, const float* v6) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4, v5, v6);
}
void SELECT_R7(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4, const float* v5, const float* v6, const float* v7) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7);
}
void SELECT_R8(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4, const float* v5, const float* v6, const float* v7,
               const float* v8) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8);
}
void SELECT_R9(int32_t k, float& out, const float& v1, const float& v2, const float* v3,
               const float* v4, const float* v5, const float* v6, const float* v7, const float* v8,
               const float* v9) {
  SELECTR_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8, v9);
}

void SELECTI_COMMON(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2,
                    const int32_t* v3, const int32_t* v4, const int32_t* v5, const int32_t* v6,
                    const int32_t* v7, const int32_t* v8, const int32_t* v9) {
  static int32_t handle = 0;
  select_value(handle, k, out, {&v1, &v2, v3, v4, v5, v6, v7, v8, v9});
}
void SELECT_I2(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2) {
  SELECTI_COMMON(k, out, v1, v2);
}
void SELECT_I3(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3) {
  SELECTI_COMMON(k, out, v1, v2, v3);
}
void SELECT_I4(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4);
}
void SELECT_I5(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4, const int32_t* v5) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4, v5);
}
void SELECT_I6(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4, const int32_t* v5, const int32_t* v6) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4, v5, v6);
}
void SELECT_I7(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4, const int32_t* v5, const int32_t* v6, const int32_t* v7) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7);
}
void SELECT_I8(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4, const int32_t* v5, const int32_t* v6, const int32_t* v7,
               const int32_t* v8) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8);
}
void SELECT_I9(int32_t k, int32_t& out, const int32_t& v1, const int32_t& v2, const int32_t* v3,
               const int32_t* v4, const int32_t* v5, const int32_t* v6, const int32_t* v7,
               const int32_t* v8, const int32_t* v9) {
  SELECTI_COMMON(k, out, v1, v2, v3, v4, v5, v6, v7, v8, v9);
}

// ---- snapshots ----
namespace {

void snapshot(std::string_view which, std::span<double> store,
              std::initializer_list<double*> values) {
  const std::string_view w = which.substr(0, ft::last_nonblank(which));
  const bool save = (w == "save");
  if (!save && w != "restore") BOMBOUT("ASNAPd: which isn't 'save' or 'restore'.");
  std::size_t k = 0;
  for (double* x : values) {
    if (x) {
      if (save)
        store[k] = *x;
      else
        *x = store[k];
    }
    ++k;
  }
}

}  // namespace

void ASNAPD(std::string_view which, std::span<double, 1> store, double& x1) {
  snapshot(which, store, {&x1});
}
void ASNAP_1D(std::string_view which, std::span<double, 1> store, double& x1) {
  ASNAPD(which, store, x1);
}
void ASNAP_2D(std::string_view which, std::span<double, 2> store, double& x1, double* x2) {
  snapshot(which, store, {&x1, x2});
}
void ASNAP_3D(std::string_view which, std::span<double, 3> store, double& x1, double* x2,
              double* x3) {
  snapshot(which, store, {&x1, x2, x3});
}
void ASNAP_4D(std::string_view which, std::span<double, 4> store, double& x1, double* x2,
              double* x3, double* x4) {
  snapshot(which, store, {&x1, x2, x3, x4});
}
void ASNAP_5D(std::string_view which, std::span<double, 5> store, double& x1, double* x2,
              double* x3, double* x4, double* x5) {
  snapshot(which, store, {&x1, x2, x3, x4, x5});
}
void ASNAP_6D(std::string_view which, std::span<double, 6> store, double& x1, double* x2,
              double* x3, double* x4, double* x5, double* x6) {
  snapshot(which, store, {&x1, x2, x3, x4, x5, x6});
}
void ASNAP_7D(std::string_view which, std::span<double, 7> store, double& x1, double* x2,
              double* x3, double* x4, double* x5, double* x6, double* x7) {
  snapshot(which, store, {&x1, x2, x3, x4, x5, x6, x7});
}
void ASNAP_8D(std::string_view which, std::span<double, 8> store, double& x1, double* x2,
              double* x3, double* x4, double* x5, double* x6, double* x7, double* x8) {
  snapshot(which, store, {&x1, x2, x3, x4, x5, x6, x7, x8});
}
void ASNAP_9D(std::string_view which, std::span<double, 9> store, double& x1, double* x2,
              double* x3, double* x4, double* x5, double* x6, double* x7, double* x8, double* x9) {
  snapshot(which, store, {&x1, x2, x3, x4, x5, x6, x7, x8, x9});
}
void ASNAPD_COMMON(std::string_view which, std::span<double, 10> store, double& x1, double* x2,
                   double* x3, double* x4, double* x5, double* x6, double* x7, double* x8,
                   double* x9, double* x10) {
  snapshot(which, store, {&x1, x2, x3, x4, x5, x6, x7, x8, x9, x10});
}
void ASNAP_10D(std::string_view which, std::span<double, 10> store, double& x1, double* x2,
               double* x3, double* x4, double* x5, double* x6, double* x7, double* x8, double* x9,
               double* x10) {
  ASNAPD_COMMON(which, store, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10);
}

// ---- relative difference ----
namespace {

template <class T>
T relative_difference(T a, T b) noexcept {
  if (a == b) return T(0);
  const T mean = (std::abs(a) + std::abs(b)) * T(0.5);
  if (mean == T(0)) return T(0);
  return std::abs(a - b) / mean;
}

template <class T>
T signed_relative_difference(T a, T b) noexcept {
  const T d = relative_difference(a, b);
  return a < b ? -d : d;
}

}  // namespace

double ERR_FUNC8(const double& a, const double& b) noexcept { return relative_difference(a, b); }
double ERR_FUNC(const double& a, const double& b) noexcept { return ERR_FUNC8(a, b); }
float ERR_FUNC4(const float& a, const float& b) noexcept { return relative_difference(a, b); }
double ERR_FUNC_SIGNED8(const double& a, const double& b) noexcept {
  return signed_relative_difference(a, b);
}
float ERR_FUNC_SIGNED4(const float& a, const float& b) noexcept {
  return signed_relative_difference(a, b);
}

// ---- Lagrange interpolation ----
namespace {

template <class T>
T lagrange(int32_t& handle, std::string_view trace_name, std::string_view routine,
           std::span<const T> xtab, std::span<const T> ytab, T x, int32_t m, int32_t n) {
  TraceScope trace(handle, trace_name);
  const int64_t np = n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
  // The stencil must lie inside the table and inside the caller's arrays.
  if (m < 0)
    BOMBOUT(std::string(routine) + ": negative interpolation order " + std::to_string(m) + ".");
  if (np < static_cast<int64_t>(m) + 1)
    BOMBOUT(std::string(routine) + ": interpolation of order " + std::to_string(m) + " needs " +
            std::to_string(static_cast<int64_t>(m) + 1) + " table points; the table holds " +
            std::to_string(np) + ".");
  if (static_cast<std::size_t>(np) > xtab.size() || static_cast<std::size_t>(np) > ytab.size())
    BOMBOUT(std::string(routine) + ": table of " + std::to_string(np) +
            " points is longer than its arrays (" + std::to_string(xtab.size()) + " abscissae, " +
            std::to_string(ytab.size()) + " ordinates).");
  if (std::isnan(x)) return std::numeric_limits<T>::quiet_NaN();

  // 1-based positions as in the chart tables.
  auto X = [&](int64_t i) { return xtab[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int64_t i) { return ytab[static_cast<std::size_t>(i - 1)]; };
  if (np == 1) return Y(1);

  const bool increasing = X(2) > X(1);
  if (increasing) {
    if (x <= X(1)) return Y(1);
    if (x >= X(np)) return Y(np);
  } else {
    if (x >= X(1)) return Y(1);
    if (x <= X(np)) return Y(np);
  }

  int64_t f = np;
  for (int64_t i = static_cast<int64_t>(m) + 1; i <= np; ++i) {
    if (increasing ? X(i) > x : X(i) < x) {
      f = i;
      break;
    }
  }
  if (zwk_switch(ZwkSwitch::kInterpolationCentred)) f = std::min<int64_t>(f + (m - 2) / 2, np);
  const int64_t lo = f - m;

  for (int64_t i = lo; i <= f; ++i)
    if (x == X(i)) return Y(i);

  T p = T(1);
  for (int64_t j = lo; j <= f; ++j) p *= (x - X(j));
  T sum = T(0);
  for (int64_t i = lo; i <= f; ++i) {
    T d = T(1);
    for (int64_t j = lo; j <= f; ++j)
      if (j != i) d *= (X(i) - X(j));
    sum += p * Y(i) / ((x - X(i)) * d);
  }
  return sum;
}

}  // namespace

double FLAGR8(std::span<const double> xtab, std::span<const double> ytab, double x, int32_t m,
              int32_t n) {
  static int32_t handle = 0;
  return lagrange<double>(handle, "flagr8", "FLAGR8", xtab, ytab, x, m, n);
}
float FLAGR4(std::span<const float> xtab, std::span<const float> ytab, float x, int32_t m,
             int32_t n) {
  static int32_t handle = 0;
  return lagrange<float>(handle, "flagr4", "FLAGR4", xtab, ytab, x, m, n);
}

// ---- single precision ----
namespace {
constexpr float kRealMachineConstants[5] = {1.1754944e-38f, 3.4028235e+38f, 5.9604645e-08f,
                                            1.1920929e-07f, 0.30103f};
}  // namespace

float DOUBLE_TO_REAL_CLAMPED(double x) noexcept {
  const double tiny = kRealMachineConstants[0];
  const double huge = kRealMachineConstants[1];
  const double ax = std::abs(x);
  if (ax < tiny) return 0.0f;
  if (ax > huge) return x < 0 ? -kRealMachineConstants[1] : kRealMachineConstants[1];
  return static_cast<float>(x);
}

float REAL_MACHINE_CONSTANT(int32_t i) {
  if (i < 1 || i > 5)
    BOMBOUT("REAL_MACHINE_CONSTANT: there is no constant number " + std::to_string(i) +
            "; the numbers are 1 to 5.");
  return kRealMachineConstants[i - 1];
}

}  // namespace zwk
