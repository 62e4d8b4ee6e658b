// The stream flash: constant-property fluids against hand values, black-oil
// fluids against their correlations, pressure-enthalpy flashes, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/morrikan15/blackoil.h"
#include "platform/morrikan15/morrikan15.h"
#include "platform/nesfield/nesfield.h"
#include "platform/nesfield/testing.h"
#include "tests/platform/nesfield/fluid_test_support.h"

namespace {

using fluid_test::flash;
using fluid_test::make_stream;
using fluid_test::put_text;

// Every real the flash fills, by name, for the finiteness checks.
struct Real {
  const char* name;
  double FLUID_STREAM::*field;
  bool positive;  // must be > 0 after a flash
};
#define R(f, pos) Real{#f, &FLUID_STREAM::f, pos}
const Real kReals[] = {
    R(ptmbp, true), R(ptmbt, false), R(mass_rate, false), R(liquid_mass_rate, false),
    R(oil_mass_rate, false), R(water_mass_rate, false), R(ptfrnl, false),
    R(liquid_mass_fraction, false), R(water_cut, false), R(water_fraction_liquid, false),
    R(oil_fraction_liquid, false), R(liquid_mu_b, true), R(oil_mu_b, true), R(water_mu_b, true),
    R(ptenth, false), R(ptstnl, true), R(water_gas_tension, true), R(oil_gas_tension, true),
    R(oil_water_tension, true), R(gas_density, true), R(liquid_density, true),
    R(oil_density, true), R(water_density, true), R(noslip_density, true),
    R(insitu_density, true), R(gas_viscosity, true), R(liquid_viscosity, true),
    R(mixture_viscosity, true), R(oil_viscosity, true), R(water_viscosity, true),
    R(gas_heat_capacity, true), R(oil_heat_capacity, true), R(water_heat_capacity, true),
    R(liquid_heat_capacity, true), R(mixture_heat_capacity, true), R(gas_conductivity, true),
    R(oil_conductivity, true), R(water_conductivity, true), R(liquid_conductivity, true),
    R(mixture_conductivity, true), R(oil_fvf, true), R(water_fvf, true), R(liquid_fvf, true),
    R(solution_gor, false), R(bubble_point_pressure, true), R(liquid_rate, false),
    R(oil_rate_std, false), R(water_rate_std, false), R(gas_rate_std, false),
    R(gas_rate_flowing, false), R(sonic_velocity, true), R(heat_capacity_ratio, true),
    R(gas_specific_gravity, true), R(gas_molecular_weight, true), R(gas_z_factor, true),
    R(oil_specific_gravity, true), R(water_specific_gravity, true), R(tulsa_value, false),
    R(gas_reference_density, true), R(stream_density, true), R(temperature, false),
    R(enthalpy, false),
};

class FlashTest : public fluid_test::FluidTest {};

TEST_F(FlashTest, WaterColumnOfAConstantFluid) {
  nsfd_fluid_desc sp;
  nsfd_fluid_desc_init(&sp, "CONST");
  sp.water_cut = 100.0;
  sp.water_density = 62.4;
  sp.ideal_gas = -1;
  int32_t id = 0;
  ASSERT_EQ(nsfd_register_fluid(&sp, &id), NSFD_OK);
  EXPECT_GT(id, NSFD_CONST_ID_BASE);
  FLUID_STREAM s = make_stream(id, "CONST", 1000.0, "LIQ", 2000.0, 150.0);
  ASSERT_EQ(flash(s), 0);
  EXPECT_DOUBLE_EQ(s.ptfrnl, 1.0);
  EXPECT_DOUBLE_EQ(s.water_fraction_liquid, 1.0);
  EXPECT_DOUBLE_EQ(s.liquid_density, 62.4);
  // the hydrostatic gradient of fresh water: 62.4 / 144 = 0.4333 psi/ft
  EXPECT_NEAR(s.noslip_density / 144.0, 0.4333, 5e-5);
  // 1000 stb/d x 5.614583 ft3/bbl x 62.4 lb/ft3 / 86400 s
  EXPECT_NEAR(s.mass_rate, 1000.0 * 5.614583 * 62.4 / 86400.0, 1e-12);
  EXPECT_DOUBLE_EQ(s.water_mass_rate, s.mass_rate);
  EXPECT_DOUBLE_EQ(s.liquid_rate, 1000.0);
  EXPECT_DOUBLE_EQ(s.water_rate_std, 1000.0);
  EXPECT_EQ(s.gas_rate_std, 0.0);
}

TEST_F(FlashTest, ConstantFluidWithIdealGasByHand) {
  nsfd_fluid_desc sp;
  nsfd_fluid_desc_init(&sp, "CONST");
  sp.ideal_gas = -1;
  sp.gas_sg = 0.65;
  sp.gas_z = 0.9;
  sp.gor = 1000.0;
  sp.water_cut = 50.0;
  sp.oil_density = 50.0;
  sp.water_density = 62.4;
  sp.oil_viscosity = 2.0;
  sp.water_viscosity = 0.8;
  sp.gas_viscosity = 0.012;
  sp.oil_gas_tension = 20.0;
  sp.water_gas_tension = 60.0;
  int32_t id = 0;
  ASSERT_EQ(nsfd_register_fluid(&sp, &id), NSFD_OK);
  FLUID_STREAM s = make_stream(id, "CONST", 1000.0, "LIQ", 1000.0, 100.0);
  ASSERT_EQ(flash(s), 0);
  // rho_g = 28.9625 x 0.65 x 1000 / (0.9 x 10.7316 x 559.67) = 3.482654 lb/ft3
  EXPECT_NEAR(s.gas_density, 3.482654, 1e-6);
  EXPECT_DOUBLE_EQ(s.gas_z_factor, 0.9);
  // per stb of liquid: oil 0.5 x 50 x 5.614583 = 140.3646 lb, water 175.1750 lb,
  // gas 0.5 x 1000 scf x 0.0763416 lb/scf x 0.65 = 24.8110 lb
  const double mo = 140.364575, mw = 175.1749896, mg = 24.81102004;
  EXPECT_NEAR(s.mass_rate, 1000.0 * (mo + mw + mg) / 86400.0, 1e-9);
  EXPECT_NEAR(s.oil_mass_rate, 1000.0 * mo / 86400.0, 1e-9);
  EXPECT_NEAR(s.liquid_mass_rate, 1000.0 * (mo + mw) / 86400.0, 1e-9);
  // no-slip liquid fraction 5.614583 / (5.614583 + 24.8110 / 3.482654) = 0.440748
  EXPECT_NEAR(s.ptfrnl, 0.440748, 1e-6);
  EXPECT_NEAR(s.liquid_density, (50.0 + 62.4) / 2.0, 1e-12);
  EXPECT_NEAR(s.liquid_viscosity, 1.4, 1e-12);
  EXPECT_NEAR(s.ptstnl, 40.0, 1e-12);
  EXPECT_NEAR(s.gas_rate_std, 0.5, 1e-12);  // 500 stb oil/d x 1000 scf/stb
  EXPECT_NEAR(s.gas_rate_flowing, 1000.0 * mg / 3.482654477, 1e-3);
  EXPECT_NEAR(s.noslip_density, (mo + mw + mg) / (5.614583 + mg / 3.482654477), 1e-9);
  EXPECT_NEAR(s.gas_reference_density, 0.65 * 0.0763416, 1e-7);
  // enthalpy from 60 degF: cp dT plus the liquids' v dP
  const double dp = (1000.0 - 14.7) * 144.0 / 778.169;
  const double h = (mo * (0.5 * 40.0 + dp / 50.0) + mw * (1.0 * 40.0 + dp / 62.4) + mg * 0.53 * 40.0) /
                   (mo + mw + mg);
  EXPECT_NEAR(s.ptenth, h, 1e-10);
  EXPECT_DOUBLE_EQ(s.enthalpy, s.ptenth);
  EXPECT_DOUBLE_EQ(s.ptmbt, 100.0);
  // mixing rules: heat capacities by mass, conductivities and viscosities by
  // no-slip volume
  const double lam = 0.4407482677;
  EXPECT_NEAR(s.liquid_heat_capacity, (mo * 0.5 + mw * 1.0) / (mo + mw), 1e-12);
  EXPECT_NEAR(s.mixture_heat_capacity, (mo * 0.5 + mw * 1.0 + mg * 0.53) / (mo + mw + mg), 1e-9);
  EXPECT_NEAR(s.liquid_conductivity, 0.5 * 0.08 + 0.5 * 0.35, 1e-12);
  EXPECT_NEAR(s.mixture_conductivity, lam * 0.215 + (1 - lam) * 0.02, 1e-9);
  EXPECT_NEAR(s.mixture_viscosity, lam * 1.4 + (1 - lam) * 0.012, 1e-9);
  EXPECT_DOUBLE_EQ(s.gas_heat_capacity, 0.53);
  EXPECT_DOUBLE_EQ(s.water_conductivity, 0.35);
  EXPECT_NEAR(s.liquid_fvf, 1.0, 1e-12);
  EXPECT_NEAR(s.liquid_mu_b, 1.4, 1e-12);
  EXPECT_NEAR(s.liquid_mass_fraction, (mo + mw) / (mo + mw + mg), 1e-10);
}

TEST_F(FlashTest, RateTypesGiveTheSameState) {
  const int32_t id = black_oil(600.0, 30.0);
  FLUID_STREAM liq = make_stream(id, "BLACKOIL", 2000.0, "LIQ", 1500.0, 150.0);
  ASSERT_EQ(flash(liq), 0);
  FLUID_STREAM gas = make_stream(id, "BLACKOIL", liq.gas_rate_std, "GAS", 1500.0, 150.0);
  ASSERT_EQ(flash(gas), 0);
  FLUID_STREAM mass = make_stream(id, "BLACKOIL", liq.mass_rate, "MASS", 1500.0, 150.0);
  ASSERT_EQ(flash(mass), 0);
  EXPECT_NEAR(gas.liquid_rate, 2000.0, 1e-9);
  EXPECT_NEAR(mass.liquid_rate, 2000.0, 1e-9);
  // 2000 stb/d, 70 % oil at 600 scf/stb
  EXPECT_NEAR(liq.gas_rate_std, 2000.0 * 0.7 * 600.0 / 1e6, 1e-12);
  EXPECT_NEAR(liq.oil_rate_std, 1400.0, 1e-9);
  EXPECT_NEAR(liq.water_rate_std, 600.0, 1e-9);
}

// A rate type or model text in another spelling (lower case, NUL-padded)
// names the same basis and model as the engine's own blank-padded upper
// case, and gives the same flash to the bit.
TEST_F(FlashTest, RateTypeAndModelSpellingsGiveTheSameFlash) {
  const int32_t id = black_oil(600.0, 30.0);
  struct Case {
    const char* rate_type;
    const char* model;
  };
  const Case cases[] = {{"liq", "blackoil"}, {"Liq", "BlackOil"}, {"LIQ", ""}};
  FLUID_STREAM ref = make_stream(id, "BLACKOIL", 2000.0, "LIQ", 1500.0, 150.0);
  ASSERT_EQ(flash(ref), 0);
  for (const Case& c : cases) {
    FLUID_STREAM s = make_stream(id, c.model, 2000.0, c.rate_type, 1500.0, 150.0);
    ASSERT_EQ(flash(s), 0) << c.rate_type << " " << c.model;
    EXPECT_EQ(std::memcmp(&s.ptmbp, &ref.ptmbp, sizeof s.ptmbp), 0);
    EXPECT_EQ(s.mass_rate, ref.mass_rate) << c.rate_type;
    EXPECT_EQ(s.gas_rate_std, ref.gas_rate_std) << c.rate_type;
    EXPECT_EQ(s.liquid_density, ref.liquid_density) << c.model;
  }
  FLUID_STREAM nul = make_stream(id, "BLACKOIL", 2000.0, "LIQ", 1500.0, 150.0);
  std::memset(nul.rate_type, 0, sizeof nul.rate_type);
  std::memcpy(nul.rate_type, "GAS", 3);
  nul.rate = ref.gas_rate_std;
  ASSERT_EQ(flash(nul), 0);
  EXPECT_NEAR(nul.liquid_rate, 2000.0, 1e-9);
  FLUID_STREAM other = make_stream(id, "CONST", 2000.0, "LIQ", 1500.0, 150.0);
  EXPECT_EQ(flash(other), NSFD_UNKNOWN_FLUID);
}

TEST_F(FlashTest, BlackOilFlashFollowsItsCorrelations) {
  const double api = 35.0, gg = 0.75, gor = 800.0, p = 1200.0, t = 180.0;
  const int32_t id = black_oil(gor, 20.0, api, gg);
  FLUID_STREAM s = make_stream(id, "BLACKOIL", 1000.0, "LIQ", p, t);
  ASSERT_EQ(flash(s), 0);
  const double go = 141.5 / (131.5 + api);
  const double rs = bo::standing_solution_gor(p, gg, api, t);
  ASSERT_LT(rs, gor);  // free gas
  EXPECT_NEAR(s.solution_gor, rs, 1e-9);
  EXPECT_NEAR(s.oil_fvf, bo::standing_oil_fvf(rs, gg, go, t), 1e-12);
  EXPECT_NEAR(s.bubble_point_pressure, bo::standing_bubble_point(gor, gg, api, t), 1e-9);
  // Standing's live-oil density (62.4 go + 0.0136 Rs gg) / Bo within 0.1 %
  EXPECT_NEAR(s.oil_density, (62.4 * go + 0.0136 * rs * gg) / s.oil_fvf, 1e-3 * s.oil_density);
  double z = 0;
  BO8_GASZ(&gg, &t, &p, &z);
  EXPECT_NEAR(s.gas_z_factor, z, 1e-12);
  EXPECT_NEAR(s.gas_density, 28.9625 * gg * p / (z * 10.7316 * (t + 459.67)), 1e-9);
  const double tr = t + 459.67, one = 1.0;
  double mu = 0;
  BO8_GASVIS(&gg, &tr, &s.gas_density, &one, &mu);
  EXPECT_NEAR(s.gas_viscosity, mu, 1e-12);
  const double mod = bo::beggs_robinson_dead_oil_viscosity(api, t);
  EXPECT_NEAR(s.oil_viscosity, bo::beggs_robinson_live_oil_viscosity(mod, rs), 1e-12);
  EXPECT_NEAR(s.water_fvf, bo::mccain_water_fvf(p, t), 1e-12);
  EXPECT_NEAR(s.water_density, 62.368 / s.water_fvf, 1e-9);
  EXPECT_NEAR(s.oil_gas_tension, bo::baker_swerdloff_oil_gas_tension(api, t, p), 1e-12);
  EXPECT_NEAR(s.water_gas_tension, bo::hough_gas_water_tension(p, t), 1e-12);
  EXPECT_DOUBLE_EQ(s.gas_specific_gravity, gg);
  EXPECT_NEAR(s.gas_molecular_weight, 28.9625 * gg, 1e-12);
  EXPECT_NEAR(s.oil_specific_gravity, go, 1e-12);
  EXPECT_DOUBLE_EQ(s.water_cut, 20.0);
  // Mass balance: the flowing volumes at the phase densities carry the mass.
  const double q_oil = 800.0 * s.oil_fvf * 5.614583 / 86400.0;    // ft3/s
  const double q_wat = 200.0 * s.water_fvf * 5.614583 / 86400.0;  // ft3/s
  const double q_gas = s.gas_rate_flowing / 86400.0;
  EXPECT_NEAR(s.oil_mass_rate, s.oil_density * q_oil, 1e-9 * s.mass_rate);
  EXPECT_NEAR(s.water_mass_rate, s.water_density * q_wat, 1e-9 * s.mass_rate);
  EXPECT_NEAR(s.mass_rate - s.liquid_mass_rate, s.gas_density * q_gas, 1e-9 * s.mass_rate);
  EXPECT_NEAR(s.noslip_density * (q_oil + q_wat + q_gas), s.mass_rate, 1e-9 * s.mass_rate);
  EXPECT_NEAR(s.ptfrnl, (q_oil + q_wat) / (q_oil + q_wat + q_gas), 1e-12);
  // free gas at standard conditions: (800 scf/stb - Rs) x 800 stb/d
  EXPECT_NEAR(s.gas_rate_flowing, (gor - rs) * 800.0 * s.gas_z_factor * tr / p * 14.7 / 519.67,
              1e-6 * s.gas_rate_flowing);
  EXPECT_NEAR(s.oil_mu_b, s.oil_viscosity * s.oil_fvf, 1e-12);
  EXPECT_NEAR(s.gas_reference_density, 28.9625 * 14.7 / (10.7316 * 519.67) * gg, 1e-12);
  EXPECT_DOUBLE_EQ(s.tulsa_value, t);
  EXPECT_DOUBLE_EQ(s.stream_density, s.noslip_density);
}

TEST_F(FlashTest, UndersaturatedOilHasNoFreeGasAndCompresses) {
  const int32_t id = black_oil(300.0, 0.0);
  FLUID_STREAM a = make_stream(id, "BLACKOIL", 1000.0, "LIQ", 3000.0, 150.0);
  FLUID_STREAM b = make_stream(id, "BLACKOIL", 1000.0, "LIQ", 5000.0, 150.0);
  ASSERT_EQ(flash(a), 0);
  ASSERT_EQ(flash(b), 0);
  ASSERT_LT(a.bubble_point_pressure, 3000.0);
  EXPECT_DOUBLE_EQ(a.ptfrnl, 1.0);
  EXPECT_EQ(a.gas_rate_flowing, 0.0);
  EXPECT_DOUBLE_EQ(a.solution_gor, 300.0);
  EXPECT_LT(b.oil_fvf, a.oil_fvf);
  EXPECT_GT(b.oil_viscosity, a.oil_viscosity);
  // Vasquez-Beggs: Bo = Bob (pb/p)^A, A = 1e-5 (-1433 + 5 Rs + 17.2 T - 1180 gg + 12.61 API)
  const double coeff = 1e-5 * (-1433.0 + 5 * 300.0 + 17.2 * 150.0 - 1180 * 0.75 + 12.61 * 35.0);
  EXPECT_NEAR(b.oil_fvf / a.oil_fvf, std::pow(3000.0 / 5000.0, coeff), 1e-12);
  // the absent gas still has finite, positive properties at the flash state
  EXPECT_GT(a.gas_density, 0.0);
  EXPECT_GT(a.gas_viscosity, 0.0);
}

TEST_F(FlashTest, DeadOilIsCompressedFromAtmosphericPressure) {
  // Without gas Standing's bubble point is below atmospheric: the oil is
  // compressed from 14.7 psia (Vasquez-Beggs) and its viscosity raised from
  // the dead-oil value there.
  const int32_t id = black_oil(0.0, 0.0);
  FLUID_STREAM s = make_stream(id, "BLACKOIL", 1000.0, "LIQ", 500.0, 150.0);
  ASSERT_EQ(flash(s), 0);
  const double go = 141.5 / 166.5;
  const double bob = bo::standing_oil_fvf(0.0, 0.75, go, 150.0);
  const double coeff = 1e-5 * (-1433.0 + 17.2 * 150.0 - 1180 * 0.75 + 12.61 * 35.0);
  EXPECT_DOUBLE_EQ(s.bubble_point_pressure, 14.7);
  EXPECT_NEAR(s.oil_fvf, bob * std::pow(14.7 / 500.0, coeff), 1e-12);
  EXPECT_GT(s.oil_fvf, 1.0);
  EXPECT_NEAR(s.oil_density, 62.368 * go / s.oil_fvf, 1e-9);
  const double mu_dead = bo::beggs_robinson_dead_oil_viscosity(35.0, 150.0);
  EXPECT_NEAR(s.oil_viscosity, bo::vasquez_beggs_undersaturated_viscosity(
                                   bo::beggs_robinson_live_oil_viscosity(mu_dead, 0.0), 500.0, 14.7),
              1e-12);
}

TEST_F(FlashTest, IsentropicEnthalpyChangeIsNearVdp) {
  // Over a small pressure step at constant entropy, dh = v dP for a fluid
  // whose enthalpy and entropy are consistent. Dead oil and water: within the
  // shrinkage of the oil (stock-tank against flowing volume); live oils with
  // the solution gas: within 20 %.
  struct Case {
    double gor, p, tol;
  };
  const Case cases[] = {{0.0, 2000.0, 0.06}, {800.0, 500.0, 0.2}, {800.0, 2000.0, 0.2},
                        {3000.0, 2000.0, 0.2}, {1e7, 1000.0, 0.02}};
  for (const Case& c : cases) {
    const int32_t id = black_oil(c.gor, c.gor > 1e6 ? 0.0 : 20.0, 35.0, 0.75);
    double t = 150.0, h1, s1, t2, h2;
    int32_t st = -1;
    const double p2 = c.p - 10.0;
    NSFD_GPTFHS(&id, &c.p, &t, &h1, &s1, &st);
    ASSERT_EQ(st, 0);
    NSFD_GPSFTH(&id, &p2, &s1, &t2, &h2, &st);
    ASSERT_EQ(st, 0);
    FLUID_STREAM m = make_stream(id, "BLACKOIL", 1.0, "LIQ", c.p - 5.0, 0.5 * (t + t2));
    ASSERT_EQ(flash(m), 0);
    const double vdp = 10.0 * 144.0 / (m.noslip_density * 778.169);
    EXPECT_NEAR((h1 - h2) / vdp, 1.0, c.tol) << c.gor << " " << c.p;
    EXPECT_LE(t2, t) << c.gor << " " << c.p;  // expansion at constant entropy cools
  }
}

TEST_F(FlashTest, PressureEnthalpyFlashReturnsTheTemperature) {
  const int32_t fluids[] = {black_oil(800.0, 20.0), black_oil(0.0, 0.0), black_oil(0.0, 100.0),
                            black_oil(30000.0, 0.0, 45.0, 0.65)};
  for (int32_t id : fluids) {
    for (double p : {50.0, 800.0, 3000.0, 8000.0}) {
      for (double t : {40.0, 150.0, 350.0}) {
        FLUID_STREAM pt = make_stream(id, "BLACKOIL", 500.0, "LIQ", p, t);
        ASSERT_EQ(flash(pt), 0);
        FLUID_STREAM ph = make_stream(id, "BLACKOIL", 500.0, "LIQ", p, -1e31, pt.ptenth);
        ASSERT_EQ(flash(ph), 0) << id << " " << p << " " << t;
        EXPECT_NEAR(ph.ptmbt, t, 1e-8) << id << " " << p << " " << t;
        EXPECT_DOUBLE_EQ(ph.temperature, ph.ptmbt);
        EXPECT_NEAR(ph.gas_density, pt.gas_density, 1e-9 * pt.gas_density);
        EXPECT_NEAR(ph.ptfrnl, pt.ptfrnl, 1e-9);
        EXPECT_NEAR(ph.oil_viscosity, pt.oil_viscosity, 1e-8 * pt.oil_viscosity);
      }
    }
  }
}

TEST_F(FlashTest, PressureEnthalpyFlashDoesNotDependOnTheRecordsPast) {
  // The march reflashes one record; the temperature found must not depend on
  // where the record was before, beyond the solve's tolerance.
  const int32_t id = black_oil(800.0, 20.0);
  FLUID_STREAM ref = make_stream(id, "BLACKOIL", 500.0, "LIQ", 900.0, 130.0);
  ASSERT_EQ(flash(ref), 0);
  const double h = ref.ptenth;
  FLUID_STREAM fresh = make_stream(id, "BLACKOIL", 500.0, "LIQ", 900.0, -1e31, h);
  ASSERT_EQ(flash(fresh), 0);
  for (double t_before : {20.0, 330.0, 590.0}) {
    FLUID_STREAM s = make_stream(id, "BLACKOIL", 500.0, "LIQ", 4000.0, t_before);
    ASSERT_EQ(flash(s), 0);
    s.pressure = 900.0;
    s.temperature = -1e31;
    s.enthalpy = h;
    ASSERT_EQ(flash(s), 0);
    EXPECT_NEAR(s.ptmbt, fresh.ptmbt, 1e-9) << t_before;
    EXPECT_NEAR(s.ptmbt, 130.0, 1e-8) << t_before;
  }
}

TEST_F(FlashTest, FlowingAloneFlashesFromTheRecord) {
  const int32_t id = black_oil(500.0, 10.0);
  FLUID_STREAM s = make_stream(id, "BLACKOIL", 800.0, "LIQ", 2000.0, 120.0);
  int32_t st = -1;
  NSFD_STREAM_FLOWING(&s, &st);
  ASSERT_EQ(st, 0);
  const double h = s.ptenth;
  // a new pressure on a record that holds temperature and enthalpy: the
  // temperature is kept and the enthalpy follows
  s.pressure = 1000.0;
  NSFD_STREAM_FLOWING(&s, &st);
  ASSERT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(s.ptmbt, 120.0);
  EXPECT_NE(s.ptenth, h);
  EXPECT_DOUBLE_EQ(s.ptmbp, 1000.0);
  // temperature unset: flash at pressure and enthalpy
  s.temperature = -1e31;
  s.enthalpy = h;
  s.pressure = 2000.0;
  NSFD_STREAM_FLOWING(&s, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(s.ptmbt, 120.0, 1e-8);
}

TEST_F(FlashTest, StateStepResolvesWithoutTouchingTheInputs) {
  const int32_t id = black_oil(500.0, 10.0);
  FLUID_STREAM pt = make_stream(id, "BLACKOIL", 800.0, "LIQ", 2000.0, 120.0);
  ASSERT_EQ(flash(pt), 0);
  FLUID_STREAM s = make_stream(id, "BLACKOIL", 800.0, "LIQ", 2000.0, -1e31, pt.ptenth);
  int32_t st = -1;
  NSFD_STREAM_ST(&s, &st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(s.ptmbt, 120.0, 1e-8);
  EXPECT_EQ(s.temperature, -1e31);
  EXPECT_DOUBLE_EQ(s.ptenth, pt.ptenth);
  EXPECT_DOUBLE_EQ(s.mass_rate, pt.mass_rate);
}

TEST_F(FlashTest, NoNanOverTheWorkingRange) {
  const int32_t fluids[] = {black_oil(1000.0, 0.0), black_oil(150.0, 0.0),
                            black_oil(1000.0, 100.0), black_oil(400.0, 60.0, 15.0, 1.1)};
  const double pressures[] = {14.7, 30.0, 100.0, 300.0, 700.0, 1500.0, 2500.0, 4000.0, 6000.0,
                              8000.0, 10000.0};
  int free_gas = 0, no_gas = 0;
  for (int32_t id : fluids) {
    for (double p : pressures) {
      for (double t = 32.0; t <= 400.0; t += 46.0) {
        FLUID_STREAM s = make_stream(id, "BLACKOIL", 1000.0, "LIQ", p, t);
        ASSERT_EQ(flash(s), 0) << id << " " << p << " " << t;
        for (const Real& r : kReals) {
          const double v = s.*(r.field);
          ASSERT_TRUE(std::isfinite(v)) << r.name << " " << id << " " << p << " " << t;
          if (r.positive) {
            EXPECT_GT(v, 0.0) << r.name << " " << id << " " << p << " " << t;
          }
        }
        EXPECT_GE(s.ptfrnl, 0.0);
        EXPECT_LE(s.ptfrnl, 1.0);
        (s.ptfrnl < 1.0 ? free_gas : no_gas)++;
      }
    }
  }
  EXPECT_GT(free_gas, 50);
  EXPECT_GT(no_gas, 50);
}

TEST_F(FlashTest, GasThrottlingCoolsLikeTheRealGasEquation) {
  // A gas-dominated fluid: (dh/dP)_T must be v - T (dv/dT)_P of the
  // Dranchuk-Abou-Kassem gas, -(R T^2 / (M P)) (dZ/dT)_P, in Btu/lb/psi.
  const double gg = 0.65;
  const int32_t id = black_oil(1e7, 0.0, 45.0, gg);
  const double p = 1500.0, t = 100.0, dp = 1.0, dt = 0.01;
  double h1, h2, st1 = 0;
  int32_t st = 0;
  const double p1 = p - dp, p2 = p + dp;
  NSFD_GPTFH(&id, &p1, &t, &h1, &st);
  NSFD_GPTFH(&id, &p2, &t, &h2, &st);
  (void)st1;
  const double dhdp = (h2 - h1) / (2 * dp);
  double z1, z2;
  const double t1 = t - dt, t2 = t + dt;
  BO8_GASZ(&gg, &t1, &p, &z1);
  BO8_GASZ(&gg, &t2, &p, &z2);
  const double tr = t + 459.67, mw = 28.9625 * gg;
  const double expected = -(10.7316 * tr * tr / (mw * p)) * ((z2 - z1) / (2 * dt)) * 144.0 / 778.169;
  EXPECT_NEAR(dhdp, expected, 0.01 * std::fabs(expected));
  EXPECT_LT(dhdp, 0.0);
  // and the throttled gas cools by a few degF per 100 psi
  FLUID_STREAM a = make_stream(id, "BLACKOIL", 10.0, "GAS", 1500.0, 100.0);
  ASSERT_EQ(flash(a), 0);
  FLUID_STREAM b = make_stream(id, "BLACKOIL", 10.0, "GAS", 1000.0, -1e31, a.ptenth);
  ASSERT_EQ(flash(b), 0);
  EXPECT_LT(b.ptmbt, 100.0 - 10.0);
  EXPECT_GT(b.ptmbt, 100.0 - 60.0);
}

TEST_F(FlashTest, EntropyOfTheGasFollowsMaxwell) {
  // (ds/dP)_T = -(dv/dT)_P = -(R / (M P)) (Z + T (dZ/dT)_P), Btu/(lb R psi)
  const double gg = 0.65;
  const int32_t id = black_oil(1e7, 0.0, 45.0, gg);
  const double p = 2000.0, t = 150.0, dp = 1.0, dt = 0.01;
  const double p1 = p - dp, p2 = p + dp;
  double s1, s2;
  int32_t st = 0;
  NSFD_GPTFS(&id, &p1, &t, &s1, &st);
  NSFD_GPTFS(&id, &p2, &t, &s2, &st);
  double z, z1, z2;
  const double t1 = t - dt, t2 = t + dt;
  BO8_GASZ(&gg, &t, &p, &z);
  BO8_GASZ(&gg, &t1, &p, &z1);
  BO8_GASZ(&gg, &t2, &p, &z2);
  const double tr = t + 459.67, mw = 28.9625 * gg;
  const double expected =
      -(10.7316 / (mw * p)) * (z + tr * (z2 - z1) / (2 * dt)) * 144.0 / 778.169;
  EXPECT_NEAR((s2 - s1) / (2 * dp), expected, 0.01 * std::fabs(expected));
}

TEST_F(FlashTest, FailuresLeaveThePropertiesUnset) {
  const int32_t id = black_oil(500.0, 10.0);
  struct Case {
    const char* what;
    double p, t, h;
    const char* type;
    int32_t fluid;
    const char* model;
    int32_t status;
  };
  const Case cases[] = {
      {"pressure not a number", NAN, 100.0, -1e31, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"pressure too high", 25000.0, 100.0, -1e31, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"pressure zero", 0.0, 100.0, -1e31, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"temperature too high", 1000.0, 700.0, -1e31, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"temperature infinite", 1000.0, INFINITY, -1e31, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"enthalpy out of reach", 1000.0, -1e31, 1e6, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"enthalpy not a number", 1000.0, -1e31, NAN, "LIQ", id, "BLACKOIL", NSFD_OUT_OF_RANGE},
      {"no state", 1000.0, -1e31, -1e31, "LIQ", id, "BLACKOIL", NSFD_NO_STATE},
      {"unknown rate type", 1000.0, 100.0, -1e31, "VOL", id, "BLACKOIL", NSFD_BAD_RATE},
      {"unknown fluid", 1000.0, 100.0, -1e31, "LIQ", 77, "BLACKOIL", NSFD_UNKNOWN_FLUID},
      {"other model", 1000.0, 100.0, -1e31, "LIQ", id, "VELKTAR", NSFD_UNKNOWN_FLUID},
  };
  for (const Case& c : cases) {
    FLUID_STREAM s = make_stream(c.fluid, c.model, 100.0, c.type, c.p, c.t, c.h);
    int32_t st = 0;
    NSFD_STREAM_FLOWING(&s, &st);
    EXPECT_EQ(st, c.status) << c.what;
    for (const Real& r : kReals) {
      // the caller's temperature and enthalpy are inputs and stay as given
      if (r.field == &FLUID_STREAM::temperature || r.field == &FLUID_STREAM::enthalpy) continue;
      EXPECT_EQ(s.*(r.field), -1e31) << c.what << " " << r.name;
    }
    NSFD_STREAM_ST(&s, &st);
    EXPECT_EQ(st, c.status) << c.what;
  }
  // a negative rate, and a gas rate for a fluid without gas
  FLUID_STREAM neg = make_stream(id, "BLACKOIL", -5.0, "LIQ", 1000.0, 100.0);
  EXPECT_EQ(flash(neg), NSFD_BAD_RATE);
  const int32_t dead = black_oil(0.0, 0.0);
  FLUID_STREAM g = make_stream(dead, "BLACKOIL", 1.0, "GAS", 1000.0, 100.0);
  EXPECT_EQ(flash(g), NSFD_BAD_RATE);
  // a record whose magic number or end mark was overwritten is refused
  FLUID_STREAM bad = make_stream(id, "BLACKOIL", 100.0, "LIQ", 1000.0, 100.0);
  bad.magic2 = 1;
  int32_t st = 0;
  NSFD_STREAM_FLOWING(&bad, &st);
  EXPECT_EQ(st, NSFD_BAD_RECORD);
  FLUID_STREAM bad2 = make_stream(id, "BLACKOIL", 100.0, "LIQ", 1000.0, 100.0);
  bad2.end_mark[3] = 'x';
  NSFD_STREAM_ST(&bad2, &st);
  EXPECT_EQ(st, NSFD_BAD_RECORD);
  NSFD_STREAM_FLOWING(nullptr, &st);
  EXPECT_EQ(st, NSFD_BAD_RECORD);
}

TEST_F(FlashTest, RegistrationRefusesFluidsOutsideTheCorrelations) {
  struct Case {
    const char* what;
    double api, gas_sg, gor, wcut;
  };
  const Case cases[] = {{"API zero", 0.0, 0.75, 500, 0},    {"light gas", 35, 0.3, 500, 0},
                        {"negative GOR", 35, 0.75, -1, 0},  {"water cut above 100", 35, 0.75, 500, 120},
                        {"GOR not a number", 35, 0.75, NAN, 0}};
  for (const Case& c : cases) {
    nsfd_fluid_desc sp;
    nsfd_fluid_desc_init(&sp, "BLACKOIL");
    sp.api = c.api;
    sp.gas_sg = c.gas_sg;
    sp.gor = c.gor;
    sp.water_cut = c.wcut;
    int32_t id = 5;
    EXPECT_EQ(nsfd_register_fluid(&sp, &id), NSFD_BAD_SPEC) << c.what;
    EXPECT_EQ(id, 0) << c.what;
  }
  nsfd_fluid_desc sp;
  nsfd_fluid_desc_init(&sp, "CONST");  // no gas density and not ideal
  int32_t id = 0;
  EXPECT_EQ(nsfd_register_fluid(&sp, &id), NSFD_BAD_SPEC);
  nsfd_fluid_desc_init(&sp, "STEAM");
  EXPECT_EQ(nsfd_register_fluid(&sp, &id), NSFD_BAD_SPEC);
}

TEST_F(FlashTest, BubblePointCalibrationShiftsTheSaturation) {
  nsfd_fluid_desc sp;
  nsfd_fluid_desc_init(&sp, "BLACKOIL");
  sp.gor = 600.0;
  sp.pb_cal = 2500.0;
  sp.t_cal = 180.0;
  int32_t id = 0;
  ASSERT_EQ(nsfd_register_fluid(&sp, &id), NSFD_OK);
  FLUID_STREAM s = make_stream(id, "BLACKOIL", 100.0, "LIQ", 2500.0, 180.0);
  ASSERT_EQ(flash(s), 0);
  EXPECT_NEAR(s.bubble_point_pressure, 2500.0, 1e-9);
  EXPECT_NEAR(s.solution_gor, 600.0, 1e-9);
  FLUID_STREAM below = make_stream(id, "BLACKOIL", 100.0, "LIQ", 2400.0, 180.0);
  ASSERT_EQ(flash(below), 0);
  EXPECT_LT(below.ptfrnl, 1.0);
  EXPECT_LT(below.solution_gor, 600.0);
  // a calibration without its temperature is refused
  sp.t_cal = -1e31;
  EXPECT_EQ(nsfd_register_fluid(&sp, &id), NSFD_BAD_SPEC);
}

TEST_F(FlashTest, FlashMakesTheFluidCurrentForNamedSettings) {
  nsfd_fluid_desc sp;
  nsfd_fluid_desc_init(&sp, "BLACKOIL");
  sp.y_co2 = 0.05;
  sp.bomodel = 1;
  int32_t a = 0, b = 0;
  ASSERT_EQ(nsfd_register_fluid(&sp, &a), NSFD_OK);
  sp.y_co2 = 0.2;
  sp.bomodel = 2;
  ASSERT_EQ(nsfd_register_fluid(&sp, &b), NSFD_OK);
  double y = 0;
  int32_t model = 0, st = 0;
  FLUID_STREAM s = make_stream(a, "BLACKOIL", 100.0, "LIQ", 1000.0, 100.0);
  ASSERT_EQ(flash(s), 0);
  BO_GET_R8("YCO2", &y, &st, 4);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(y, 0.05);
  BO_GET_I4("BOMODEL", &model, &st, 7);
  EXPECT_EQ(model, 1);
  s.fluid_id = b;
  ASSERT_EQ(flash(s), 0);
  BO_GET_R8("yco2", &y, &st, 4);
  EXPECT_DOUBLE_EQ(y, 0.2);
  BO_GET_I4("BOMODEL", &model, &st, 7);
  EXPECT_EQ(model, 2);
}

TEST_F(FlashTest, WarningsMarkStatesOutsideTheData) {
  const int32_t id = black_oil(500.0, 10.0);
  FLUID_STREAM inside = make_stream(id, "BLACKOIL", 100.0, "LIQ", 1000.0, 150.0);
  ASSERT_EQ(flash(inside), 0);
  EXPECT_EQ(inside.flash_warning_code, 0);
  FLUID_STREAM hot = make_stream(id, "BLACKOIL", 100.0, "LIQ", 1000.0, 450.0);
  ASSERT_EQ(flash(hot), 0);
  EXPECT_EQ(hot.flash_warning_code, 2);
  FLUID_STREAM both = make_stream(id, "BLACKOIL", 100.0, "LIQ", 12000.0, 20.0);
  ASSERT_EQ(flash(both), 0);
  EXPECT_EQ(both.flash_warning_code, 3);
  EXPECT_EQ(inside.flash_warning_count, 0);
  EXPECT_EQ(inside.flash_warning_count2, 0);
  // A cold dead heavy oil: the Vasquez-Beggs compressibility would be
  // negative and is held at its floor, which the count reports.
  const int32_t heavy = black_oil(0.0, 0.0, 15.0, 0.6);
  FLUID_STREAM cold = make_stream(heavy, "BLACKOIL", 100.0, "LIQ", 3000.0, 60.0);
  ASSERT_EQ(flash(cold), 0);
  EXPECT_GE(cold.flash_warning_count, 1);
  EXPECT_LT(cold.oil_fvf, 1.0 + 1e-3);
}

TEST_F(FlashTest, SonicVelocityOfGasAndLiquid) {
  // nearly dry gas: Wood's equation tends to sqrt(144 g k P / rho_g)
  const int32_t gas = black_oil(1e7, 0.0, 45.0, 0.65);
  FLUID_STREAM g = make_stream(gas, "BLACKOIL", 10.0, "GAS", 1000.0, 100.0);
  ASSERT_EQ(flash(g), 0);
  const double c_gas = std::sqrt(144.0 * 32.174 * g.heat_capacity_ratio * 1000.0 / g.gas_density);
  EXPECT_NEAR(g.sonic_velocity, c_gas, 0.01 * c_gas);
  // heat-capacity ratio of the ideal gas: cp / (cp - R/M)
  EXPECT_NEAR(g.heat_capacity_ratio, 0.53 / (0.53 - 1.98588 / (28.9625 * 0.65)), 1e-12);
  // water alone: sqrt(144 g / (rho c_w)) with c_w = 3e-6 1/psi
  const int32_t water = black_oil(0.0, 100.0);
  FLUID_STREAM w = make_stream(water, "BLACKOIL", 1000.0, "LIQ", 3000.0, 100.0);
  ASSERT_EQ(flash(w), 0);
  EXPECT_NEAR(w.sonic_velocity, std::sqrt(144.0 * 32.174 / (w.water_density * 3e-6)), 1e-6);
  // a bubbly mixture is slower than either phase
  const int32_t mix = black_oil(800.0, 0.0);
  FLUID_STREAM m = make_stream(mix, "BLACKOIL", 1000.0, "LIQ", 500.0, 100.0);
  ASSERT_EQ(flash(m), 0);
  const double c_free = std::sqrt(144.0 * 32.174 * m.heat_capacity_ratio * 500.0 / m.gas_density);
  EXPECT_LT(m.sonic_velocity, 0.5 * c_free);
}

}  // namespace
