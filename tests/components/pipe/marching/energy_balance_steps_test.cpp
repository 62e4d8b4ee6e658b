// The rules inside the segment energy balance, each worked by hand from the
// written rule: the coefficient's route, the stale average state, the cap on
// the loss and the loss used, the outlet enthalpy's floor, the limited loss,
// the sign contradiction, the convergence test, the relaxed estimates, the
// brackets, the oscillation count and the bisection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engines/components/pipe/marching/energy_balance_steps.h"

namespace {

using namespace pipe_eng;

// Method 2 is the detailed model unless the average is at ambient or the
// section gives exactly 0; every other method takes the given coefficient,
// also at dt 0.
TEST(EnergyBalanceSteps, CoefficientRoute) {
  const struct {
    int32_t option;
    double dt;
    bool adiabatic;
    BalanceCoefficient want;
  } rows[] = {
      {0, 10.0, false, BalanceCoefficient::given},
      {1, 0.0, false, BalanceCoefficient::given},
      {1, 10.0, true, BalanceCoefficient::given},
      {2, 10.0, false, BalanceCoefficient::computed},
      {2, -0.001, false, BalanceCoefficient::computed},
      {2, 0.0, false, BalanceCoefficient::none},
      {2, 10.0, true, BalanceCoefficient::none},
  };
  for (const auto& r : rows)
    EXPECT_EQ(balance_coefficient(r.option, r.dt, r.adiabatic), r.want)
        << "option " << r.option << " dt " << r.dt << " adiabatic " << r.adiabatic;
}

// More than 1 F or 1 Btu/lb from the last flash; exactly 1 is not stale.
TEST(EnergyBalanceSteps, AverageStateStale) {
  const struct {
    double t_avg, h_avg, ptmbt, ptenth;
    bool want;
  } rows[] = {
      {100.0, 50.0, 99.0, 50.0, false},  {100.0, 50.0, 98.9, 50.0, true},
      {100.0, 50.0, 101.0, 49.0, false}, {100.0, 50.0, 100.0, 51.5, true},
      {100.0, 50.0, 100.5, 48.5, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(average_state_stale(r.t_avg, r.h_avg, r.ptmbt, r.ptenth), r.want)
        << r.ptmbt << " " << r.ptenth;
}

// The inlet's heat above ambient caps while it is the larger in magnitude
// (a tie goes to the outlet's), or always under the switch; the loss used is
// the cap with its own sign when the loss exceeds it in magnitude.
TEST(EnergyBalanceSteps, LossCapAndLossUsed) {
  const struct {
    double q_max, x_cap;
    bool always;
    double cap;
  } caps[] = {
      {10.0, 5.0, false, 10.0}, {5.0, 10.0, false, 10.0}, {5.0, 10.0, true, 5.0},
      {-10.0, 5.0, false, -10.0}, {5.0, -5.0, false, -5.0}, {0.0, 0.0, false, 0.0},
  };
  for (const auto& r : caps)
    EXPECT_EQ(energy_loss_cap(r.q_max, r.x_cap, r.always), r.cap)
        << r.q_max << " " << r.x_cap << " " << r.always;
  const struct {
    double q, cap, used;
  } used[] = {
      {3.0, 10.0, 3.0}, {10.0, 10.0, 10.0}, {12.0, 10.0, 10.0},
      {-12.0, 10.0, 10.0}, {12.0, -10.0, -10.0}, {5.0, 0.0, 0.0},
  };
  for (const auto& r : used)
    EXPECT_EQ(energy_loss_used(r.q, r.cap), r.used) << r.q << " " << r.cap;
}

// J / m, floored at -9999999 Btu/lb from -1e7 down.
TEST(EnergyBalanceSteps, OutletEnthalpyOfTheBalance) {
  const struct {
    double j, mdot, want;
  } rows[] = {
      {500.0, 10.0, 50.0},           {-30.0, 2.0, -15.0},
      {-99999000.0, 10.0, -9999900.0}, {-1e8, 10.0, -9999999.0},
      {-2e8, 10.0, -9999999.0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(balance_outlet_enthalpy(r.j, r.mdot), r.want) << r.j << " / " << r.mdot;
}

// 10 lb/s, c 0.5, in at 200 F, ambient 60 F, loss 300 of which 200 used:
// out at 160 F holds |10 x 0.5 x 40| = 200, f = 200 / (100 + 200) = 2/3, the
// outlet 60 + 100 x 2/3. An outlet at the inlet holds nothing and ends at
// ambient; so does a zero or infinite denominator.
TEST(EnergyBalanceSteps, CappedLossMovesTheOutletTowardAmbient) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double q, q_used, t_out, want;
  } rows[] = {
      {300.0, 200.0, 160.0, 60.0 + 100.0 * 2.0 / 3.0},
      {300.0, 200.0, 200.0, 60.0},
      {200.0, 200.0, 200.0, 60.0},
      {inf, 200.0, 160.0, 60.0},
      {-300.0, -200.0, 100.0, 60.0 + 40.0 * (500.0 / 600.0)},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(capped_loss_outlet_temperature(r.q, r.q_used, 10.0, 0.5, 200.0, r.t_out, 60.0),
                r.want, 1e-12)
        << r.q << " " << r.t_out;
}

// Opposite signs, both drops above 1e-6, above 14.7 psia.
TEST(EnergyBalanceSteps, SignContradiction) {
  const struct {
    double dh, dti, poute;
    bool want;
  } rows[] = {
      {-5.0, 3.0, 100.0, true},  {5.0, 3.0, 100.0, false},  {-5.0, -3.0, 100.0, false},
      {-5.0, 3.0, 14.7, false},  {-5.0, 3.0, 14.8, true},   {-1e-7, 3.0, 100.0, false},
      {-2e-6, 3.0, 100.0, true}, {5.0, -1e-6, 100.0, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(balance_signs_contradict(r.dh, r.dti, r.poute), r.want)
        << r.dh << " " << r.dti << " " << r.poute;
}

// From the first tested pass on, the error of the flag's quantity strictly
// below the tolerance (0.1).
TEST(EnergyBalanceSteps, Convergence) {
  const struct {
    int k, first;
    bool with_enthalpy;
    double e_t, e_h;
    bool want;
  } rows[] = {
      {1, 2, false, 0.0, 0.0, false},  {2, 2, false, 0.05, 5.0, true},
      {2, 2, false, -0.05, 5.0, true}, {2, 2, false, 0.1, 0.0, false},
      {2, 2, true, 0.05, 5.0, false},  {3, 2, true, 5.0, -0.05, true},
      {4, 5, false, 0.0, 0.0, false},  {5, 5, false, 0.0, 0.0, true},
      {1, 0, false, 0.01, 0.0, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(energy_balance_converged(r.k, r.first, r.with_enthalpy, r.e_t, r.e_h, 0.1), r.want)
        << "k " << r.k << " first " << r.first << " enthalpy " << r.with_enthalpy;
}

// Outlet plus weight times error; the temperature floored at -459.67 F, the
// enthalpy not.
TEST(EnergyBalanceSteps, RelaxedEstimates) {
  const struct {
    double t_out, h_out, e_t, e_h, w, t, h;
  } rows[] = {
      {100.0, 50.0, 10.0, -4.0, 0.5, 105.0, 48.0},
      {100.0, 50.0, 10.0, 4.0, 0.0, 100.0, 50.0},
      {-450.0, -300.0, -30.0, -100.0, 0.5, -459.67, -350.0},
      {-459.0, 0.0, -1.34, 0.0, 0.5, -459.67, 0.0},
  };
  for (const auto& r : rows) {
    const BalanceEstimates e = relaxed_balance_estimates(r.t_out, r.h_out, r.e_t, r.e_h, r.w);
    EXPECT_NEAR(e.t, r.t, 1e-12) << r.t_out;
    EXPECT_NEAR(e.h, r.h, 1e-12) << r.h_out;
  }
}

// Estimates with errors +2, +1, +1, -3, 0, -1 in turn: the first of each side
// is taken as it comes, then the upper bound keeps the least, the lower the
// greatest; an error of 0 counts as a lower bound.
TEST(EnergyBalanceSteps, BracketNarrowing) {
  const struct {
    double estimate, error, hi, lo;
  } steps[] = {
      {100.0, 2.0, 100.0, kUnset}, {90.0, 1.0, 90.0, kUnset}, {95.0, 1.0, 90.0, kUnset},
      {80.0, -3.0, 90.0, 80.0},    {85.0, 0.0, 90.0, 85.0},   {70.0, -1.0, 90.0, 85.0},
  };
  BalanceBracket b;
  for (const auto& s : steps) {
    narrow_balance_bracket(b, s.estimate, s.error);
    EXPECT_EQ(b.hi, s.hi) << "estimate " << s.estimate;
    EXPECT_EQ(b.lo, s.lo) << "estimate " << s.estimate;
  }
}

// Not at least halved (either quantity) and a change of sign (either one).
TEST(EnergyBalanceSteps, Oscillation) {
  const struct {
    double e_t, e_t_prev, e_h, e_h_prev;
    bool want;
  } rows[] = {
      {4.0, -6.0, 0.0, 0.0, true},   {2.0, -6.0, 0.0, 0.0, false},
      {3.0, -6.0, 0.0, 0.0, false},  {4.0, 6.0, 0.0, 0.0, false},
      {1.0, -6.0, 5.0, -2.0, true},  {4.0, 6.0, 1.0, -1.0, true},
      {1.0, -6.0, 0.5, -2.0, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(balance_oscillates(r.e_t, r.e_t_prev, r.e_h, r.e_h_prev), r.want)
        << r.e_t << " " << r.e_t_prev << " " << r.e_h << " " << r.e_h_prev;
}

// Both brackets closed and more than 4 oscillations; the midpoint; a stall
// where the midpoint meets a bound, as it does between neighbouring doubles.
TEST(EnergyBalanceSteps, Bisection) {
  const BalanceBracket t{100.0, 80.0}, h{60.0, 40.0};
  const BalanceBracket open_hi{kUnset, 80.0}, open_lo{60.0, kUnset};
  const struct {
    BalanceBracket t, h;
    int oscillations;
    bool want;
  } rows[] = {
      {t, h, 5, true},        {t, h, 4, false},      {open_hi, h, 9, false},
      {t, open_lo, 9, false}, {BalanceBracket{}, BalanceBracket{}, 9, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(bisection_due(r.t, r.h, r.oscillations), r.want) << r.oscillations;

  EXPECT_EQ(bracket_midpoint(t), 90.0);
  EXPECT_FALSE(bisection_stalled(90.0, t));
  EXPECT_TRUE(bisection_stalled(100.0, t));
  EXPECT_TRUE(bisection_stalled(80.0, t));
  const BalanceBracket tight{1.0, std::nextafter(1.0, 0.0)};
  EXPECT_TRUE(bisection_stalled(bracket_midpoint(tight), tight));
}

}  // namespace
