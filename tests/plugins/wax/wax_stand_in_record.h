// The call record and failure switches behind wax_stand_in.h, one copy per
// plug-in library (each is loaded on its own).
#pragma once
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/plugins/wax/wax_stand_in.h"

namespace wax_stand_in {

struct Record {
  std::vector<wax_stand_in_call> calls;
  std::string failing;
  int32_t mode = WAX_STAND_IN_OK;
};
inline Record& record() {
  static Record r;
  return r;
}

inline std::string_view trimmed(const char* t, int64_t n) {
  std::string_view s(t, static_cast<std::size_t>(n > 0 ? n : 0));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

inline wax_stand_in_call& add(const char* routine, std::initializer_list<double> args) {
  wax_stand_in_call c{};
  std::strncpy(c.routine, routine, sizeof c.routine - 1);
  for (double a : args)
    if (c.n_args < WAX_STAND_IN_ARGS) c.args[c.n_args++] = a;
  record().calls.push_back(c);
  return record().calls.back();
}

inline void add_text(wax_stand_in_call& c, int which, const char* t, int64_t n) {
  const std::string_view s = trimmed(t, n);
  std::strncpy(c.text[which], std::string(s).c_str(), sizeof c.text[which] - 1);
  c.text_length[which] = n;
}

inline int32_t failure(const char* routine) {
  return record().failing == routine ? record().mode : WAX_STAND_IN_OK;
}

}  // namespace wax_stand_in

#define WAX_STAND_IN_CONTROLS                                                          \
  extern "C" __attribute__((visibility("default"))) int32_t wax_stand_in_count(void) {  \
    return static_cast<int32_t>(wax_stand_in::record().calls.size());                  \
  }                                                                                    \
  extern "C" __attribute__((visibility("default"))) const wax_stand_in_call*           \
  wax_stand_in_get(int32_t i) {                                                        \
    auto& c = wax_stand_in::record().calls;                                            \
    return i >= 0 && i < static_cast<int32_t>(c.size()) ? &c[i] : nullptr;             \
  }                                                                                    \
  extern "C" __attribute__((visibility("default"))) void wax_stand_in_reset(void) {     \
    wax_stand_in::record() = wax_stand_in::Record{};                                   \
  }                                                                                    \
  extern "C" __attribute__((visibility("default"))) void wax_stand_in_fail(             \
      const char* routine, int32_t mode) {                                             \
    wax_stand_in::record().failing = routine ? routine : "";                           \
    wax_stand_in::record().mode = mode;                                                \
  }
