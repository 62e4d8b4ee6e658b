// The flow classes the BP and Shell wax models get for each regime number,
// against the class lists of each model (written per class, inverted here):
// every regime -1 to 35, the unused 36 to 38, and the numbers just outside.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "engines/components/pipe/flowassurance/wax.h"

namespace {

using pipe_eng::bp_wax_class;
using pipe_eng::shell_wax_class;

// class -> the regime numbers of that class
using ClassLists = std::map<int32_t, std::vector<int32_t>>;

const ClassLists kBpLists{
    {1, {3, 7, 13, 26, 27, 28}},
    {2, {0, 1, 5, 9, 10, 11, 22, 23, 25, 34}},
    {3, {2, 6, 12, 14}},
    {4, {8}},
    {5, {4, 15, 16, 35}},
    {6, {-1, 18, 20, 24, 29, 30, 31, 32, 33}},
    {7, {17, 19, 21}},
};
const ClassLists kShellLists{
    {1, {0, 1, 5, 9, 34}},
    {2, {10, 11, 22, 23}},
    {3, {3, 7, 13, 26, 27, 28}},
    {4, {25}},
    {5, {2, 6, 12, 14}},
    {6, {17, 21}},
    {7, {-1, 4, 8, 15, 16, 18, 19, 20, 24, 29, 30, 31, 32, 33, 35}},
};

// The class of every regime -2 to 39 by the lists; 0 where no list names it.
std::map<int32_t, int32_t> by_regime(const ClassLists& lists) {
  std::map<int32_t, int32_t> out;
  for (int32_t n = -2; n <= 39; ++n) out[n] = 0;
  for (const auto& [cls, regimes] : lists)
    for (int32_t n : regimes) out[n] = cls;
  return out;
}

TEST(WaxRegimeClass, EachModelsClassOfEveryRegime) {
  const std::map<int32_t, int32_t> bp = by_regime(kBpLists);
  const std::map<int32_t, int32_t> shell = by_regime(kShellLists);
  for (int32_t n = -2; n <= 39; ++n) {
    EXPECT_EQ(bp_wax_class(n), bp.at(n)) << "BP, regime " << n;
    EXPECT_EQ(shell_wax_class(n), shell.at(n)) << "Shell, regime " << n;
  }
  // Every regime -1 to 35 has a class in both models.
  for (int32_t n = -1; n <= 35; ++n) {
    EXPECT_GT(bp.at(n), 0) << n;
    EXPECT_GT(shell.at(n), 0) << n;
  }
}

TEST(WaxRegimeClass, TableLookupAtItsBounds) {
  pipe_eng::WaxRegimeClasses table{};
  for (int32_t i = 0; i < 40; ++i) table[i] = 100 + i;
  struct Case {
    int32_t regime, cls;
  };
  const std::array<Case, 7> cases{{
      {-3, 0}, {-2, 0},      // below the first entry
      {-1, 100}, {0, 101},   // entry n + 1
      {37, 138}, {38, 139},  // the last entry
      {39, 0},               // above
  }};
  for (const Case& c : cases)
    EXPECT_EQ(pipe_eng::wax_regime_class(table, c.regime), c.cls) << "regime " << c.regime;
}

}  // namespace
