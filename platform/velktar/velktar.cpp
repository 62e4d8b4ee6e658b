// Compositional-manager stand-in: a registry of fluids given by their
// components, mass-basis mixing, the dense-phase pressure, property
// gradients, and the annulus property look-up.
// The engine is single-threaded; so is this library's state.
#include "platform/velktar/velktar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/kvo/kvo.h"
#include "platform/velktar/testing.h"
#include "platform/zwkq/zwkq.h"

// The annulus table as this library reads it.
static_assert(sizeof(pipe_array_desc) == 72);
static_assert(sizeof(pipe_array_desc2) == 96);
static_assert(offsetof(pipe_array_desc, base) == 0);
static_assert(offsetof(pipe_array_desc, element_length) == 8);
static_assert(offsetof(pipe_array_desc, flags) == 24);
static_assert(offsetof(pipe_array_desc, count) == 48);
static_assert(offsetof(pipe_array_desc, stride) == 56);
static_assert(offsetof(pipe_array_desc, lower_bound) == 64);
static_assert(offsetof(pipe_array_desc2, count2) == 72);
static_assert(offsetof(pipe_array_desc2, stride2) == 80);
static_assert(offsetof(pipe_array_desc2, lower_bound2) == 88);

namespace {

constexpr int32_t kMaxComponents = 200;
constexpr std::size_t kKeptMixtures = 4096;
constexpr int32_t kLookupRefused = 9991;

struct Component {
  std::string name;  // trimmed
  double fraction;   // mole fraction
  double molar_mass; // g/mol; 1 when the host gave none
};

struct Fluid {
  std::vector<Component> components;
  double dense_pressure = 0.0;
  std::array<double, VKTR_PROP_GRADIENTS_COUNT> gradients{};
  bool precious = false;
};

struct VelktarState {
  std::map<int32_t, Fluid> fluids;
  std::deque<int32_t> unmarked_mixtures;  // oldest first
  int32_t next_id = 1;
  int32_t current = 0;
};

VelktarState& state() {
  static VelktarState s;
  return s;
}

Fluid* find(int32_t id) {
  auto& f = state().fluids;
  auto it = f.find(id);
  return it == f.end() ? nullptr : &it->second;
}

double molar_mass_of(const Fluid& f) {
  double m = 0.0;
  for (const Component& c : f.components) m += c.fraction * c.molar_mass;
  return m;
}

bool same_name(std::string_view a, std::string_view b) { return standin::keyword_equal(a, b); }

int32_t add_fluid(Fluid f) {
  VelktarState& s = state();
  const int32_t id = s.next_id++;
  s.fluids.emplace(id, std::move(f));
  return id;
}

// Forgets the oldest unmarked mixtures beyond the kept number.
void retire_mixtures() {
  VelktarState& s = state();
  while (s.unmarked_mixtures.size() > kKeptMixtures) {
    const int32_t old = s.unmarked_mixtures.front();
    s.unmarked_mixtures.pop_front();
    Fluid* f = find(old);
    if (f != nullptr && !f->precious) {
      s.fluids.erase(old);
      if (s.current == old) s.current = 0;
    }
  }
}

// ---- annulus table ----

bool allocated(const pipe_array_desc& d) noexcept {
  return (d.flags & PIPE_ARRAY_ALLOCATED_BIT) != 0 && d.base != nullptr &&
         d.element_length == static_cast<int64_t>(sizeof(double));
}

double axis_at(const pipe_array_desc& d, int64_t k) noexcept {  // k from 0
  double v;
  std::memcpy(&v, static_cast<const char*>(d.base) + k * d.stride, sizeof v);
  return v;
}

double table_at(const pipe_array_desc2& t, int64_t i, int64_t j) noexcept {  // from 0
  double v;
  std::memcpy(&v, static_cast<const char*>(t.dim1.base) + i * t.dim1.stride + j * t.stride2,
              sizeof v);
  return v;
}

bool axis_ok(const pipe_array_desc& d) noexcept {
  if (!allocated(d) || d.count < 1) return false;
  for (int64_t k = 0; k < d.count; ++k) {
    const double v = axis_at(d, k);
    if (!std::isfinite(v)) return false;
    if (k > 0 && !(v > axis_at(d, k - 1))) return false;
  }
  return true;
}

// Lower index k of the cell holding x (clamped onto the axis) and the weight
// of the upper node.
void locate(const pipe_array_desc& d, double x, int64_t& k, double& w) noexcept {
  const int64_t n = d.count;
  if (n == 1 || x <= axis_at(d, 0)) {
    k = 0;
    w = 0.0;
    return;
  }
  if (x >= axis_at(d, n - 1)) {
    k = n - 2;
    w = 1.0;
    return;
  }
  int64_t lo = 0, hi = n - 1;  // axis(lo) < x < axis(hi)
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (axis_at(d, mid) <= x)
      lo = mid;
    else
      hi = mid;
  }
  k = lo;
  const double a = axis_at(d, lo), b = axis_at(d, lo + 1);
  w = (x - a) / (b - a);
}

struct LookupWork {  // the caller's 32-byte work record
  int32_t i, j;
  double wi, wj;
  double spare;
};
static_assert(sizeof(LookupWork) == 32);

const platform_image_header kImageHeader = {"velktar", 1, 0, "stand-in"};

}  // namespace

extern "C" {

void VKTR_GET_COMP_STRINGS(const int32_t* fluid, const int32_t* selector, char* names,
                           int32_t* count, int64_t names_len) {
  if (count == nullptr) return;
  try {
    const Fluid* f = fluid ? find(*fluid) : nullptr;
    if (f == nullptr || selector == nullptr || *selector != VKTR_SEL_COMPONENT_NAMES ||
        names == nullptr || names_len <= 0 || *count <= 0) {
      *count = 0;
      return;
    }
    const int32_t n = std::min<int32_t>(*count, static_cast<int32_t>(f->components.size()));
    for (int32_t k = 0; k < n; ++k)
      standin::assign(names + static_cast<std::size_t>(k) * static_cast<std::size_t>(names_len),
                         static_cast<std::size_t>(names_len), f->components[k].name);
    *count = n;
  } catch (...) {
    *count = 0;
  }
}

void VKTR_GET_COMP_REALS(const int32_t* fluid, const int32_t* selector, double* values,
                         int32_t* count) {
  if (count == nullptr) return;
  try {
    const Fluid* f = fluid ? find(*fluid) : nullptr;
    if (f == nullptr || selector == nullptr || *selector != VKTR_SEL_MOLE_FRACTIONS ||
        values == nullptr || *count <= 0) {
      *count = 0;
      return;
    }
    const int32_t n = std::min<int32_t>(*count, static_cast<int32_t>(f->components.size()));
    for (int32_t k = 0; k < n; ++k) values[k] = f->components[k].fraction;
    *count = n;
  } catch (...) {
    *count = 0;
  }
}

void VKTR_GET_COMP_REAL(const int32_t* fluid, const int32_t* selector, double* value) {
  if (value == nullptr) return;
  const Fluid* f = fluid ? find(*fluid) : nullptr;
  *value = (f != nullptr && selector != nullptr && *selector == VKTR_SEL_DENSE_PHASE_PRESSURE)
               ? f->dense_pressure
               : 0.0;
}

void VKTR_MARK_PRECIOUS(const int32_t* fluid, int32_t* status) {
  Fluid* f = fluid ? find(*fluid) : nullptr;
  if (f != nullptr) f->precious = true;
  if (status) *status = f != nullptr ? VKTR_OK : VKTR_UNKNOWN_FLUID;
}

void VKTR_MIX(const int32_t* fluids, const double* amounts, const char* basis,
              const int32_t* count, int32_t* mixed, int32_t* status, int64_t basis_len) {
  int32_t st = VKTR_OK;
  try {
    if (mixed) *mixed = 0;
    const std::string_view b =
        (basis && basis_len > 0) ? std::string_view(basis, static_cast<std::size_t>(basis_len))
                                 : std::string_view();
    if (!fluids || !amounts || !count || !mixed || *count < 1 ||
        !standin::keyword_equal(b, "MASS")) {
      st = VKTR_BAD_ARGUMENT;
    } else {
      const int32_t n = *count;
      double total = 0.0;
      for (int32_t k = 0; k < n && st == VKTR_OK; ++k) {
        if (!std::isfinite(amounts[k]) || amounts[k] < 0.0) st = VKTR_BAD_ARGUMENT;
        else if (find(fluids[k]) == nullptr) st = VKTR_UNKNOWN_FLUID;
        else total += amounts[k];
      }
      if (st == VKTR_OK && !(total > 0.0)) st = VKTR_BAD_ARGUMENT;
      if (st == VKTR_OK) {
        Fluid out;
        // Moles of each component: mass amount / molar mass of the fluid,
        // times the component's mole fraction; components matched by name.
        std::vector<double> moles;
        for (int32_t k = 0; k < n; ++k) {
          const Fluid& f = *find(fluids[k]);
          const double wk = amounts[k] / total;
          out.dense_pressure += wk * f.dense_pressure;
          for (std::size_t g = 0; g < out.gradients.size(); ++g)
            out.gradients[g] += wk * f.gradients[g];
          if (amounts[k] == 0.0) continue;
          const double fluid_moles = amounts[k] / molar_mass_of(f);
          for (const Component& c : f.components) {
            std::size_t m = 0;
            while (m < out.components.size() && !same_name(out.components[m].name, c.name)) ++m;
            if (m == out.components.size()) {
              out.components.push_back({c.name, 0.0, c.molar_mass});
              moles.push_back(0.0);
            }
            moles[m] += fluid_moles * c.fraction;
          }
        }
        double sum = 0.0;
        for (double x : moles) sum += x;
        for (std::size_t m = 0; m < moles.size(); ++m)
          out.components[m].fraction = sum > 0.0 ? moles[m] / sum : 0.0;
        const int32_t id = add_fluid(std::move(out));
        state().unmarked_mixtures.push_back(id);
        retire_mixtures();
        *mixed = id;
      }
    }
  } catch (...) {
    st = VKTR_BAD_ARGUMENT;
  }
  if (status) *status = st;
}

void C_GPTFV(const pipe_array_desc* axis1, const pipe_array_desc* axis2,
             const pipe_array_desc2* table, const int32_t* n1, const int32_t* n2,
             const int32_t* n1b, const int32_t* n2b, const double* pressure,
             const double* temperature, const int32_t* first_call, const int32_t* /*option*/,
             double* value, void* work, int32_t* status) {
  int32_t st = VKTR_OK;
  double v = 0.0;
  LookupWork w{};
  if (!axis1 || !axis2 || !table || !axis_ok(*axis1) || !axis_ok(*axis2)) {
    st = VKTR_BAD_TABLE;
  } else {
    const pipe_array_desc2& t = *table;
    const int64_t e1 = axis1->count, e2 = axis2->count;
    bool dims = allocated(t.dim1) && t.dim1.count == e1 && t.count2 == e2;
    for (const int32_t* n : {n1, n1b}) dims = dims && (n == nullptr || *n == e1);
    for (const int32_t* n : {n2, n2b}) dims = dims && (n == nullptr || *n == e2);
    if (!dims) {
      st = VKTR_BAD_TABLE;
    } else if (!pressure || !temperature || !std::isfinite(*pressure) ||
               !std::isfinite(*temperature)) {
      st = VKTR_BAD_POINT;
    } else {
      int64_t i = 0, j = 0;
      double wi = 0.0, wj = 0.0;
      locate(*axis1, *pressure, i, wi);
      locate(*axis2, *temperature, j, wj);
      const int64_t i1 = e1 > 1 ? i + 1 : i, j1 = e2 > 1 ? j + 1 : j;
      v = (1 - wi) * (1 - wj) * table_at(t, i, j) + wi * (1 - wj) * table_at(t, i1, j) +
          (1 - wi) * wj * table_at(t, i, j1) + wi * wj * table_at(t, i1, j1);
      w.i = static_cast<int32_t>(i + axis1->lower_bound);
      w.j = static_cast<int32_t>(j + axis2->lower_bound);
      w.wi = wi;
      w.wj = wj;
    }
  }
  if (work) std::memcpy(work, &w, sizeof w);
  if (value) *value = v;
  if (status) *status = st;
  if (st != VKTR_OK && first_call != nullptr && *first_call == 1) {
    EMAN_DATA_I(&st);
    TORV_ERR_NB(&kLookupRefused);
  }
}

void PROP_GRADIENTS(double* record) {
  if (record == nullptr) return;
  const Fluid* f = find(state().current);
  for (int k = 0; k < VKTR_PROP_GRADIENTS_COUNT; ++k) record[k] = f ? f->gradients[k] : 0.0;
}

void* velktar_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

int32_t velktar_fluid_add(int32_t n, const char* names, int64_t name_len,
                          const double* mole_fractions, const double* molar_masses,
                          double dense_phase_pressure) {
  try {
    if (n < 1 || n > kMaxComponents || names == nullptr || name_len <= 0 ||
        mole_fractions == nullptr || !std::isfinite(dense_phase_pressure) ||
        dense_phase_pressure < 0.0)
      return 0;
    Fluid f;
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      const double z = mole_fractions[k];
      const double m = molar_masses ? molar_masses[k] : 1.0;
      if (!std::isfinite(z) || z < 0.0 || !std::isfinite(m) || m <= 0.0) return 0;
      const std::string_view name = standin::trimmed(std::string_view(
          names + static_cast<std::size_t>(k) * static_cast<std::size_t>(name_len),
          static_cast<std::size_t>(name_len)));
      f.components.push_back({std::string(name), z, m});
      sum += z;
    }
    if (!(sum > 0.0)) return 0;
    for (Component& c : f.components) c.fraction /= sum;
    f.dense_pressure = dense_phase_pressure;
    f.precious = true;
    return add_fluid(std::move(f));
  } catch (...) {
    return 0;
  }
}

int32_t velktar_fluid_set_gradients(int32_t fluid, const double* values, int32_t n) {
  Fluid* f = find(fluid);
  if (f == nullptr) return VKTR_UNKNOWN_FLUID;
  if (n < 0 || n > VKTR_PROP_GRADIENTS_COUNT || (n > 0 && values == nullptr))
    return VKTR_BAD_ARGUMENT;
  f->gradients.fill(0.0);
  for (int32_t k = 0; k < n; ++k) f->gradients[k] = values[k];
  return VKTR_OK;
}

int32_t velktar_set_current_fluid(int32_t fluid) {
  if (fluid != 0 && find(fluid) == nullptr) return VKTR_UNKNOWN_FLUID;
  state().current = fluid;
  return VKTR_OK;
}

int32_t velktar_testing_fluid_exists(int32_t fluid) { return find(fluid) != nullptr ? 1 : 0; }

int32_t velktar_testing_is_precious(int32_t fluid) {
  const Fluid* f = find(fluid);
  return f != nullptr && f->precious ? 1 : 0;
}

void velktar_testing_reset(void) { state() = VelktarState{}; }

}  // extern "C"
