// The rules inside the acceleration drop, each worked by hand from its
// written rule: the pressure floors, the absolute temperatures, the gas
// densities of the three forms, the first outlet estimate and its skips, the
// stops of the iteration and the limits of the result.
#include <gtest/gtest.h>

#include <cmath>

#include "engines/components/pipe/marching/dpacc2_steps.h"
#include "engines/components/pipe/marching/march.h"

namespace {

using namespace pipe_eng::dpacc2;

constexpr double kC = 9266.112;  // rho v^2 in lb/ft3 ft2/s2 to psi

// Limits off: 14.7 and 13.23; switch 585: 14.7 and 7.35; else 1.47 both.
// The limits off win over switch 585.
TEST(Dpacc2Steps, PressureFloors) {
  const struct {
    double pin, pave;
    bool limits_off, sw585;
    double p1, pa;
  } rows[] = {
      {1.0, 1.0, false, false, 1.47, 1.47},      {1.0, 1.0, true, false, 14.7, 13.23},
      {1.0, 1.0, false, true, 14.7, 7.35},       {1.0, 1.0, true, true, 14.7, 13.23},
      {100.0, 95.0, false, false, 100.0, 95.0},  {100.0, 95.0, true, false, 100.0, 95.0},
      {14.0, 10.0, false, true, 14.7, 10.0},     {14.8, 7.0, false, true, 14.8, 7.35},
      {1.46, 1.48, false, false, 1.47, 1.48},
  };
  for (const auto& r : rows) {
    const Floors f = pressure_floors(r.pin, r.pave, r.limits_off, r.sw585);
    EXPECT_DOUBLE_EQ(f.p1, r.p1) << r.pin << " " << r.limits_off << r.sw585;
    EXPECT_DOUBLE_EQ(f.pa, r.pa) << r.pave << " " << r.limits_off << r.sw585;
  }
}

// Switch 94 takes the gravity form even with switch 119.
TEST(Dpacc2Steps, GasForm) {
  EXPECT_EQ(gas_form(false, false), GasForm::molecular_weight);
  EXPECT_EQ(gas_form(true, false), GasForm::gravity);
  EXPECT_EQ(gas_form(false, true), GasForm::stream);
  EXPECT_EQ(gas_form(true, true), GasForm::gravity);
}

// degF + 459.67 (460 under switch 94), floored at 350 degR, the inlet not
// floored under switch 738, which also drops the density floor to 0.
TEST(Dpacc2Steps, AbsoluteTemperatures) {
  const struct {
    double tin, tout;
    bool sw94, sw738;
    double t1, t2, w;
  } rows[] = {
      {100.0, 100.0, false, false, 559.67, 559.67, 1e-5},
      {100.0, 140.0, true, false, 560.0, 600.0, 1e-5},
      {-200.0, -200.0, false, false, 350.0, 350.0, 1e-5},
      {-200.0, -200.0, false, true, 259.67, 350.0, 0.0},
      {-200.0, -200.0, true, true, 260.0, 350.0, 0.0},
      {-109.0, -110.0, false, false, 350.67, 350.0, 1e-5},
  };
  for (const auto& r : rows) {
    Gas g;
    absolute_temperatures(g, r.tin, r.tout, r.sw94, r.sw738);
    EXPECT_NEAR(g.t1, r.t1, 1e-9) << r.tin << " " << r.sw94 << r.sw738;
    EXPECT_NEAR(g.t2, r.t2, 1e-9) << r.tout << " " << r.sw94 << r.sw738;
    EXPECT_DOUBLE_EQ(g.w, r.w);
  }
}

// With the Z factor taken from the flash at pa and the mean temperature, the
// gravity and molecular-weight forms both give rho_g (p / pa) (Tm / T) at
// either end; the stream form scales rho_g by t1 / t2 alone and forms no Z.
// Here pa = 95 psia, t1 = 500, t2 = 600 degR (Tm = 550), rho_g = 0.3 lb/ft3,
// p1 = 100 psia and the outlet estimate 90 psia.
TEST(Dpacc2Steps, GasDensityAtEitherEnd) {
  const struct {
    GasForm form;
    double zf, rho1, rho2;
  } rows[] = {
      // 144 x 95 x 28.96 x 0.69 / (0.3 x 550 x 1545)
      {GasForm::gravity, 1.0723124, 0.3 * 100.0 / 95.0 * 550.0 / 500.0,
       0.3 * 90.0 / 95.0 * 550.0 / 600.0},
      // 144 x 95 x 20 / (0.3 x 550 x 1545)
      {GasForm::molecular_weight, 1.0732568, 0.3 * 100.0 / 95.0 * 550.0 / 500.0,
       0.3 * 90.0 / 95.0 * 550.0 / 600.0},
      {GasForm::stream, 0.0, 0.3, 0.25},
  };
  for (const auto& r : rows) {
    Gas g;
    g.form = r.form;
    g.gamma = 0.69;
    g.mw = 20.0;
    g.rho_g = 0.3;
    g.t1 = 500.0;
    g.t2 = 600.0;
    g.w = 1e-5;
    const double zf = z_factor(g, 95.0);
    EXPECT_NEAR(zf, r.zf, 1e-6) << static_cast<int>(r.form);
    EXPECT_NEAR(inlet_gas_density(g, zf, 100.0), r.rho1, 1e-12) << static_cast<int>(r.form);
    EXPECT_NEAR(outlet_gas_density(g, zf, 90.0), r.rho2, 1e-12) << static_cast<int>(r.form);
  }
}

// A flash without gas density: the denominators of the molecular-weight
// form are held at the floor w, so the Z factor is large but finite.
TEST(Dpacc2Steps, DensityFloorKeepsTheZFactorFinite) {
  Gas g;
  g.mw = 20.0;
  g.t1 = g.t2 = 550.0;
  g.w = 1e-5;
  const double zf = z_factor(g, 95.0);
  EXPECT_NEAR(zf, 144.0 * 95.0 * 20.0 / 1e-5, 1.0);
  EXPECT_TRUE(std::isfinite(inlet_gas_density(g, zf, 100.0)));
}

TEST(Dpacc2Steps, NoslipMixture) {
  const struct {
    double rho_gas, rho_l, lambda, want;
  } rows[] = {{0.3, 50.0, 0.0, 0.3}, {0.3, 50.0, 1.0, 50.0}, {0.3, 50.0, 0.5, 25.15},
              {0.0, 50.0, 0.2, 10.0}};
  for (const auto& r : rows)
    EXPECT_NEAR(pipe_eng::noslip_mixture(r.rho_gas, r.rho_l, r.lambda), r.want, 1e-12) << r.lambda;
}

// Default e = 2 pa - p1; under switch 365 on a forward march e = p1 less
// the friction and elevation drops, skipped below 14.7. Skipped too without
// flow, below 1.47, or above the sonic velocity.
TEST(Dpacc2Steps, FirstOutletEstimate) {
  const struct {
    double p1, pa, dpf, dpe;
    bool checks, no_flow;
    double vin;
    double e;
    bool skip;
  } rows[] = {
      {100.0, 95.0, 8.0, 2.0, false, false, 10.0, 90.0, false},
      {100.0, 50.73, 8.0, 2.0, false, false, 10.0, 1.46, true},    // just below 1.47
      {100.0, 50.74, 8.0, 2.0, false, false, 10.0, 1.48, false},   // just above
      {100.0, 95.0, 80.0, 5.4, true, false, 10.0, 14.6, true},     // below 14.7
      {100.0, 95.0, 80.0, 5.2, true, false, 10.0, 14.8, false},    // above 14.7
      {100.0, 95.0, 8.0, 2.0, true, false, 10.0, 90.0, false},
      {100.0, 95.0, 8.0, 2.0, false, true, 0.0, 90.0, true},       // no flow
      {100.0, 95.0, 8.0, 2.0, false, false, 1000.0, 90.0, false},  // at sonic
      {100.0, 95.0, 8.0, 2.0, false, false, 1000.1, 90.0, true},   // above sonic
  };
  for (const auto& r : rows) {
    const FirstEstimate f =
        first_outlet_estimate(r.p1, r.pa, r.dpf, r.dpe, r.checks, r.no_flow, r.vin, 1000.0);
    EXPECT_NEAR(f.e, r.e, 1e-9) << r.pa << " " << r.dpe;
    EXPECT_EQ(f.skip, r.skip) << r.pa << " " << r.dpe << " " << r.vin;
  }
}

// rm (vout^2 - vin^2) / 9266.112, the sign turned on a backward march; the
// next estimate p1 less (plus) the three drops.
TEST(Dpacc2Steps, DropAndNextEstimate) {
  EXPECT_NEAR(evaluated_drop(1.0, 10.0, 20.0, false), 300.0 / kC, 1e-15);
  EXPECT_NEAR(evaluated_drop(1.0, 10.0, 20.0, true), -300.0 / kC, 1e-15);
  EXPECT_NEAR(evaluated_drop(2.0, 20.0, 10.0, true), 600.0 / kC, 1e-15);
  EXPECT_DOUBLE_EQ(evaluated_drop(2.0, 10.0, 10.0, false), 0.0);
  EXPECT_DOUBLE_EQ(next_outlet_estimate(100.0, 8.0, 2.0, 0.5, false), 89.5);
  EXPECT_DOUBLE_EQ(next_outlet_estimate(100.0, 8.0, 2.0, 0.5, true), 110.5);
}

// The stops of the iteration at and around their limits.
TEST(Dpacc2Steps, IterationStops) {
  const struct {
    double g;
    bool back, sw365, want;
  } run_out[] = {{1.46, false, false, true},  {1.47, false, false, false},
                 {14.6, false, false, false}, {14.6, false, true, true},
                 {14.7, false, true, false},  {1.0, true, true, false}};
  for (const auto& r : run_out)
    EXPECT_EQ(estimate_run_out(r.g, r.back, r.sw365), r.want) << r.g << r.back << r.sw365;

  const struct {
    double d;
    bool off, want;
  } negligible[] = {{0.99, true, true},  {1.0, true, false},   {-0.99, true, true},
                    {-1.0, true, false}, {0.5, false, false}};
  for (const auto& r : negligible)
    EXPECT_EQ(drop_negligible(r.d, r.off), r.want) << r.d << r.off;

  const struct {
    double r;
    bool off;
    double tol;
    bool want;
  } settled[] = {{0.05, true, 0.001, true},     {0.051, true, 0.001, false},
                 {-0.05, true, 0.001, true},    {0.04, true, 0.001, true},
                 {0.04, false, 0.001, false},   {0.001, false, 0.001, true},
                 {0.0011, false, 0.001, false}, {-0.0009, false, 0.001, true}};
  for (const auto& r : settled)
    EXPECT_EQ(drop_settled(r.r, r.off, r.tol), r.want) << r.r << r.off << r.tol;
  EXPECT_EQ(kLastIteration, 40);
}

// Below -1e6 psi a drop is insane; with the limits off a forward march
// keeps p1 - drop at 14.7 at least, the drop not below 0.
TEST(Dpacc2Steps, LimitsOfTheResult) {
  EXPECT_FALSE(insane_drop(-1.0e6));
  EXPECT_TRUE(insane_drop(-1.000001e6));
  EXPECT_FALSE(insane_drop(5.0));
  const struct {
    double dpa, p1;
    bool off, back;
    double want;
  } rows[] = {
      {90.0, 100.0, true, false, 85.3},  {80.0, 100.0, true, false, 80.0},
      {90.0, 10.0, true, false, 0.0},    {90.0, 100.0, false, false, 90.0},
      {90.0, 100.0, true, true, 90.0},   {-3.0, 10.0, true, false, 0.0},   {-5.0, 10.0, true, false, -5.0},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(limited_drop(r.dpa, r.p1, r.off, r.back), r.want, 1e-12)
        << r.dpa << " " << r.p1 << r.off << r.back;
}

}  // namespace
