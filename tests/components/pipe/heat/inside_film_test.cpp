// Inside-film methods in field units: the turbulent form against the Colburn
// form 0.023 Re^0.8 Pr^(1/3) (Dittus-Boelter's with the cooling-side
// exponent near 1/3), continuity at the transition limits, the laminar
// entrance mean, method selection, missing phases and the refused methods.
#include "tests/components/pipe/heat/heat_fixture.h"

#include <string>

namespace pipe_eng::heat_test {
namespace {

class InsideFilmTest : public HeatFixture {
 protected:
  int32_t run() {
    int32_t status = -99;
    INSIDE_FILM_COEFFICIENT(*z, stream, status);
    return status;
  }
  // Sets the liquid velocity for a Reynolds number on the 6 in bore.
  void at_reynolds(double re) {
    const double v = re * 0.5 / (0.5 * 62.0 * 1488.0);
    z->seg.vsl = z->seg.vm = v;
  }
  double pr() const { return 1.0 * 0.5 * 3600.0 / (0.36 * 1488.0); }
  double od() const { return 7.0 / 12.0; }
};

TEST_F(InsideFilmTest, TurbulentAgainstColburn) {
  set_switch(382, true);  // fully developed: no short-duct factor
  for (double re : {1.0e4, 5.0e4, 2.0e5}) {
    at_reynolds(re);
    ASSERT_EQ(run(), 0);
    const double nu = 0.023 * std::pow(re, 0.8) * std::cbrt(pr());
    // Pr^0.33 against Pr^(1/3): 0.4 % at Pr = 3.4.
    EXPECT_NEAR(z->hx.film_nu, nu, 0.005 * nu) << re;
    EXPECT_NEAR(z->hx.film_re, re, 1e-9 * re);
    // Referred to the outer diameter: h = Nu k / OD.
    EXPECT_NEAR(z->heat.film, z->hx.film_nu * 0.36 / od(), 1e-12 * z->heat.film);
    EXPECT_EQ(z->hx.film_method, 5);
  }
}

TEST_F(InsideFilmTest, ShortDuctFactor) {
  z->hx.cumulative_length = 5.0;  // ten diameters from the entrance
  double f = 0.0;
  GET_SDC(*z, f);
  EXPECT_NEAR(f, 1.0 + std::pow(0.1, 0.7), 1e-12);
  z->hx.cumulative_length = 0.1;  // inside the first diameter
  GET_SDC(*z, f);
  EXPECT_NEAR(f, 2.0, 1e-12);
  set_switch(382, true);
  GET_SDC(*z, f);
  EXPECT_DOUBLE_EQ(f, 1.0);
}

TEST_F(InsideFilmTest, ContinuousAtTheTransitionLimits) {
  for (int32_t method : {0, 5}) {
    z->heat.film_method_1 = method;
    for (double edge : {2000.0, 6000.0}) {
      at_reynolds(edge * (1.0 - 1e-9));
      ASSERT_EQ(run(), 0);
      const double below = z->heat.film;
      at_reynolds(edge * (1.0 + 1e-9));
      ASSERT_EQ(run(), 0);
      EXPECT_NEAR(z->heat.film, below, 1e-6 * below) << method << " at " << edge;
    }
  }
}

TEST_F(InsideFilmTest, LaminarMeanOverTheSegment) {
  // Re = 1000, far from the entrance: the Graetz form 1.86 Gz^0.33 averaged
  // over the segment, x = 5000 ft and x_s = 4900 ft; at least 4.
  at_reynolds(1000.0);
  ASSERT_EQ(run(), 0);
  auto nu_gz = [&](double x) { return std::max(1.86 * std::pow(1000.0 * pr() * 0.5 / x, 0.33), 4.0); };
  const double mean = (nu_gz(5000.0) * 5000.0 - nu_gz(4900.0) * 4900.0) / 100.0;
  EXPECT_NEAR(z->hx.film_nu, std::max(mean, 4.0), 1e-9);
  EXPECT_DOUBLE_EQ(z->hx.film_nu, 4.0);  // a long pipe reaches the floor
  // Near the entrance the developing value is above the floor.
  z->hx.cumulative_length = 2.0;
  z->seg.segmtl = 2.0;
  ASSERT_EQ(run(), 0);
  EXPECT_GT(z->hx.film_nu, 4.0);
  set_switch(381, true);
  ASSERT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(z->hx.film_nu, 4.0);
}

// Forms 3 and 4 of the liquid stream (Pr = 0.5 x 3600 / (0.36 x 1488) =
// 3.360215), worked by hand. Turbulent, Re = 5e4: form 3 0.029 Re^0.87
// Pr^0.33 = 529.911, form 4 2.6 Re^0.39 Pr^0.33 = 263.799 (no short-duct
// factor in either). In the band, Re = 4000, 5000 ft from the entrance: the
// laminar value is the floor 4 (Gz = 2000 Pr 0.5 / 5000 = 0.672), the
// turbulent value is taken at Re_hi = 6000 (form 3: 83.7704, form 4:
// 115.386), and Nu = 4 (4000/2000)^p with p = ln(T/4) / ln 3: 27.2607 and
// 33.3639. Tolerance 1e-5 relative; an exponent 1 % off moves the
// turbulent values by 9 % and 4 %.
TEST_F(InsideFilmTest, Forms3And4WorkedByHand) {
  const struct {
    int32_t method;
    double re, nu;
  } rows[] = {{3, 5.0e4, 529.911}, {4, 5.0e4, 263.799}, {3, 4000.0, 27.2607}, {4, 4000.0, 33.3639}};
  for (const auto& r : rows) {
    z->heat.film_method_1 = r.method;
    at_reynolds(r.re);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(z->hx.film_method, r.method);
    EXPECT_NEAR(z->hx.film_re, r.re, 1e-9 * r.re);
    EXPECT_NEAR(z->hx.film_nu, r.nu, 1e-5 * r.nu) << "form " << r.method << " at Re " << r.re;
    EXPECT_NEAR(z->heat.film, r.nu * 0.36 / od(), 1e-5 * z->heat.film);
  }
}

// The developing laminar value at Re = 1000, worked by hand. A first
// segment of 2 ft from the entrance (x/D = 4): Gz = 1000 Pr 0.5 / 2 =
// 840.054, Pr^0.167 sqrt(Gz) = 35.47, Nu = 0.25 Gz ln(1 / (1 - 2.6 /
// 35.47)) = 15.9802 (the segment holds the entrance, so the end value
// stands). A segment from 5 ft to 10 ft: at 10 ft (x/D = 20, half way
// between the developing form, 7.02, and 1.86 Gz^0.33, 10.58) Nu_e =
// 8.80251; at 5 ft (x/D = 10, developing) Nu_s = 10.3432; the mean over
// the segment (10 Nu_e - 5 Nu_s) / 5 = 7.26180. Tolerance 1e-5 relative.
TEST_F(InsideFilmTest, DevelopingLaminarValueWorkedByHand) {
  at_reynolds(1000.0);
  z->hx.cumulative_length = 2.0;
  z->seg.segmtl = 2.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->hx.film_nu, 15.9802, 1e-5 * 15.9802);
  z->hx.cumulative_length = 10.0;
  z->seg.segmtl = 5.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->hx.film_nu, 7.26180, 1e-5 * 7.26180);
  double x = 10.0, nu = 0.0;
  SNULAMIN_X(*z, x, 1000.0, pr(), nu);
  EXPECT_NEAR(nu, 8.80251, 1e-5 * 8.80251);
}

TEST_F(InsideFilmTest, HoldupAtTheLimitSelectsTheTwoPhaseMethod) {
  z->heat.film_method_1 = 5;
  z->heat.film_method_2 = 3;
  z->seg.hl = z->opt.xlfmax;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z->hx.film_method, 3);
  z->seg.hl = z->opt.xlfmin;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z->hx.film_method, 3);
  z->seg.hl = 1.0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(z->hx.film_method, 5);
}

TEST_F(InsideFilmTest, NoGasNeverDivides) {
  // Every field method with a liquid-only stream (no gas properties).
  for (int32_t m : {0, 1, 2, 3, 4, 5}) {
    z->heat.film_method_1 = m;
    at_reynolds(3.0e4);
    ASSERT_EQ(run(), 0) << m;
    EXPECT_TRUE(std::isfinite(z->heat.film)) << m;
    EXPECT_GT(z->heat.film, 0.0) << m;
  }
  EXPECT_DOUBLE_EQ(z->hx.phase_film[0], 0.0);  // method 5: no gas, gas Re 0
}

TEST_F(InsideFilmTest, Method1WeightsThePhasesOnlyInTwoPhaseFlow) {
  z->heat.film_method_1 = 1;
  ASSERT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(z->hx.phase_film[8], kUnset);
  EXPECT_DOUBLE_EQ(z->hx.phase_film[3], kUnset);
  z->heat.film_method_2 = 1;
  z->seg.hl = 0.5;
  z->seg.vsl = 1.5;
  z->seg.vsg = 1.5;
  stream.gas_density = 5.0;
  stream.gas_viscosity = 0.015;
  stream.gas_heat_capacity = 0.5;
  stream.gas_conductivity = 0.02;
  ASSERT_EQ(run(), 0);
  const HeatContext& x = z->hx;
  EXPECT_NEAR(x.phase_film[8], (x.phase_film[3] * 1.5 + x.phase_film[7] * 1.5) / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(z->heat.film, x.phase_film[8]);
}

TEST_F(InsideFilmTest, AnnularFilmMethod) {
  // Nu = 0.06 (rho_L/rho_G)^0.28 (G D / mu_L)^0.87 Pr_L^0.4, evaluated here
  // in SI units as an independent check of the field-unit groups: G = 62 x
  // 3 lb/(s ft2) = 908.13 kg/(m2 s), D = 0.1524 m, mu_L = 5e-4 Pa s: G D /
  // mu_L = 276799; Pr_L = 4186.8 x 5e-4 / (0.36 x 1.730735) = 3.35984;
  // density ratio 62 / 5: Nu = 10703.3. The field factors (1488 for
  // 1488.16 lb/(ft s) per cP) differ by 1e-4: tolerance 5e-4 relative.
  z->heat.film_method_1 = 2;
  stream.gas_density = 5.0;
  z->seg.vsg = 10.0;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(z->hx.film_nu, 10703.3, 5e-4 * 10703.3);
  EXPECT_NEAR(z->hx.film_pr, 3.35984, 5e-4 * 3.35984);
  EXPECT_NEAR(z->heat.film, z->hx.film_nu * 0.36 / od(), 1e-9 * z->heat.film);
}

TEST_F(InsideFilmTest, SiMethodMatchesTheFieldForm) {
  // Method 110: the catalogue's 0.021 Re^0.8 Pr^0.4, through SI and back.
  z->heat.film_method_1 = 110;
  at_reynolds(5.0e4);
  ASSERT_EQ(run(), 0);
  const double nu = 0.021 * std::pow(5.0e4, 0.8) * std::pow(pr(), 0.4);
  // The field factor 1488 for 1488.16 lb/(ft s) per cP: 2e-4 in Re and Pr.
  EXPECT_NEAR(z->hx.film_nu, nu, 5e-4 * nu);
  EXPECT_NEAR(z->heat.film, nu * 0.36 / od(), 1e-3 * z->heat.film);
}

TEST_F(InsideFilmTest, UnrecognisedMethodEndsTheRun) {
  for (int32_t m : {8, 100, 123, 216}) {
    z->heat.film_method_1 = m;
    try {
      run();
      ADD_FAILURE() << m;
    } catch (const zwk::FatalEnd& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("Unrecognised ifc_method in inside-film_coefficient: " + std::to_string(m), 0),
                0u);
    }
  }
}

TEST_F(InsideFilmTest, WaxFilmMethods) {
  // Method 6 without Shell wax data: the form-5 value.
  z->heat.film_method_1 = 5;
  ASSERT_EQ(run(), 0);
  const double h5 = z->heat.film;
  z->heat.film_method_1 = 6;
  ASSERT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(z->heat.film, h5);
  wax_data_for("BP");
  ASSERT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(z->heat.film, h5);
  // The bridges find no plug-in to load: an error status, the form-5 value
  // kept.
  wax_data_for("SHELL");
  EXPECT_NE(run(), 0);
  EXPECT_DOUBLE_EQ(z->heat.film, h5);
  // No routine bound at all: a clear status.
  heat_state().shell_film = nullptr;
  EXPECT_EQ(run(), kWaxFilmUnavailable);
  z->heat.film_method_1 = 7;
  wax_data_for("BP");
  EXPECT_NE(run(), 0);
  heat_state().bp_film = nullptr;
  EXPECT_EQ(run(), kWaxFilmUnavailable);
  // A bound routine replaces the coefficient.
  heat_state().bp_film = [](PIPE_MAIN_CONTEXT&, FLUID_STREAM&, double& h, int32_t& st) {
    h = 42.0;
    st = 0;
  };
  EXPECT_EQ(run(), 0);
  EXPECT_DOUBLE_EQ(z->heat.film, 42.0);
  // Method 7 without the BP model ends the run.
  wax_data_for("SHELL");
  EXPECT_THROW(run(), zwk::FatalEnd);
}

}  // namespace
}  // namespace pipe_eng::heat_test
