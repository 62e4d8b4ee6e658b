#pragma once
// Common fixture of the correlation tests: a clean settings view with its
// own switch array, parameter block and report units, diagnostics captured
// line by line, and the error library's recorded reports.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/limited_values.h"
#include "platform/kvo/testing.h"

namespace pipe_eng::testing {

// Bounded inputs holding only a superficial liquid velocity, for the
// routines that read nothing else of them.
inline LIMITED_VALUES lv_with(double vsl) {
  LIMITED_VALUES lv{};
  lv.v[0] = vsl;
  return lv;
}

inline std::vector<std::pair<int32_t, std::string>>& captured_lines() {
  static std::vector<std::pair<int32_t, std::string>> v;
  return v;
}

class CorrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corr_env_reset();
    switches.fill(0);
    for (int k = 1; k <= 200; ++k) supp_block[k - 1] = host_settings_image().supp[k - 1];
    CorrEnv& e = corr_env();
    e.switches = switches.data();
    e.supp = supp_block.data();
    e.nterm = &nterm;
    e.nmain = &nmain;
    e.nprim = &nprim;
    e.twiddle_flag = &twiddle;
    e.write_line = [](int32_t unit, std::string_view line) {
      captured_lines().emplace_back(unit, std::string(line));
    };
    captured_lines().clear();
    kvo_testing_reset();
  }
  void TearDown() override { corr_env_reset(); }

  void set_switch(int k, bool on = true) { switches[k - 1] = on ? -1 : 0; }
  void set_supp(int k, double v) { supp_block[k - 1] = v; }

  static std::vector<std::string> lines_on(int32_t unit) {
    std::vector<std::string> r;
    for (auto& [u, l] : captured_lines())
      if (u == unit) r.push_back(l);
    return r;
  }
  // Reports recorded by the error library since the fixture started.
  static std::vector<kvo_testing_report> reports() {
    int32_t n = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    return std::vector<kvo_testing_report>(r, r + n);
  }
  static bool reported(std::string_view routine, int32_t number) {
    for (const auto& r : reports())
      if (routine == r.routine && r.number == number) return true;
    return false;
  }

  std::array<int32_t, 1000> switches{};
  std::array<double, 200> supp_block{};
  int32_t nterm = 6, nmain = 7, nprim = 8, twiddle = 0;
};

}  // namespace pipe_eng::testing
