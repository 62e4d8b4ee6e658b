// The engine's options that the sector data record has no field for, set
// from the case file: the methods record (through the engine's sector
// routine and pipe_sector_c_methods), the correlation codes and the
// settings block; and the refusals of bad values (exit 2 naming the key).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class EngineOptions : public host_test::ProgramTest {
 protected:
  EngineOptions() : ProgramTest("pipe-run-options", PIPE_RUN_SOURCE_DIR) {}
  json flowline() {
    std::ifstream in(source_ / "examples" / "flowline.json");
    return json::parse(in);
  }
  host_test::CaseRun run(const json& c, const std::string& name) {
    return run_text(name, c.dump(2), dir_ / (name + ".out"), dir_ / (name + ".err"));
  }
  // A column of segments.csv as numbers.
  std::vector<double> column(const std::string& name, const std::string& col) {
    const auto t = host_test::read_csv(dir_ / name / "segments.csv");
    std::vector<double> v;
    if (!t) return v;
    std::size_t k = 0;
    while (k < t->names.size() && t->names[k] != col) ++k;
    for (const auto& r : t->rows)
      if (k < r.size()) v.push_back(std::stod(r[k]));
    return v;
  }
};

// The Minami-Brill holdup and the Mandhane-Gregory-Aziz map, which no name
// selects, given as codes: the engine marches them (its resolved set says
// so) and the holdup differs from the Beggs and Brill one of the name.
TEST_F(EngineOptions, DirectCodesSelectBriminAndTheMgaMap) {
  json c = flowline();
  const auto base = run(c, "bbr");
  ASSERT_EQ(base.exit_code, 0) << base.err;
  c["correlations"]["horizontal_codes"] = {{"holdup", "BRIMIN"}, {"map", "MGA"}};
  const auto r = run(c, "brimin");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The set is named by the codes marched, not by the case's name, whose
  // codes these are not.
  EXPECT_NE(r.summary.find("horizontal: codes MGA, BRIMIN, BBR, ZWK"), std::string::npos)
      << r.summary;
  EXPECT_EQ(r.summary.find("horizontal BBR"), std::string::npos) << r.summary;
  EXPECT_NE(base.summary.find("horizontal BBR: BB, BBR, BBR, ZWK"), std::string::npos)
      << base.summary;
  const auto h0 = column("bbr", "holdup"), h1 = column("brimin", "holdup");
  ASSERT_EQ(h0.size(), h1.size());
  ASSERT_FALSE(h0.empty());
  double most = 0.0;
  for (std::size_t k = 0; k < h0.size(); ++k) most = std::max(most, std::fabs(h1[k] - h0[k]));
  EXPECT_GT(most, 1e-3);
}

// A dry gas at 100 psia and 60 degF through 10,000 ft of level 6 in line: a
// constant-property ideal gas (Z = 1, gravity 0.65), 1.5 MMscf/d, so little
// liquid (gas-oil ratio 1e7 scf/stb) that every segment is single-phase gas.
// The temperature stays at the ambient 60 degF, so the first row starts from
// the inlet state whatever the options.
json dry_gas_line() {
  return json::parse(R"({
    "name": "Dry gas line",
    "fluid": {"model": "CONST", "ideal_gas": true, "gas_z": 1.0, "gas_gravity": 0.65,
              "gor_scf_stb": 1e7, "water_cut_percent": 0.0},
    "geometry": {"mode": "elevation", "nodes": [
      {"distance_ft": 0.0, "elevation_ft": 0.0, "ambient_degF": 60.0},
      {"distance_ft": 10000.0, "elevation_ft": 0.0, "ambient_degF": 60.0}]},
    "pipe": {"inner_diameter_in": 6.0, "wall_thickness_in": 0.28, "roughness_in": 0.0006},
    "heat_transfer": {"u_btu_hr_ft2_F": 0.0},
    "segments": {"minimum": 3},
    "settings": {"enthalpy_option": 0},
    "inlet": {"pressure_psia": 100.0, "temperature_degF": 60.0, "rate": 1.5, "rate_type": "GAS"}
  })");
}

// The first row of the dry gas line marched with the given methods keys.
struct GasRow {
  double friction = 0.0, velocity = 0.0, length = 0.0, regime = 0.0;
};
class GasLine : public EngineOptions {
 protected:
  void first_row(const json& methods, const std::string& name, GasRow& row) {
    json c = dry_gas_line();
    c["methods"] = methods;
    const auto r = run(c, name);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto f = column(name, "dpdl_friction_psi_ft"), v = column(name, "mixture_velocity_ft_s"),
               l = column(name, "length_ft"), regime = column(name, "regime");
    ASSERT_FALSE(f.empty() || v.empty() || l.empty() || regime.empty());
    row = {f[0], v[0], l[0], regime[0]};
  }
};

struct GasEquation {
  const char* method;  // as a user may write it (any case)
  double c, a1, a2, a3, a4;  // Qg 1e6 = C E (Tb/Pb)^a1 (dP2 / (T Lmi Z))^a2 (1/gg)^a3 d^a4
};
void PrintTo(const GasEquation& g, std::ostream* os) { *os << g.method; }

class GasEquations : public GasLine, public ::testing::WithParamInterface<GasEquation> {};

// The Panhandle and Weymouth equations solved for d(P^2)/dL by hand:
// (Qg 1e6 / (C E (519.67 / 14.7)^a1 (1/gg)^a3 d^a4))^(1/a2) T Z / 5280
// (psia^2/ft, T in degR, d in in), so the efficiency E divides it by
// E^(1/a2): E^2 for Weymouth. The first row's friction gradient is
// (P1 - sqrt(P1^2 - d(P^2)/dL L)) / L over its length L from the inlet.
TEST_P(GasEquations, FrictionIsTheEquationsAndFollowsTheEfficiency) {
  const GasEquation& g = GetParam();
  const double p1 = 100.0, qg = 1.5, gg = 0.65, t_r = 60.0 + 459.67, d_in = 6.0, z = 1.0;
  const auto dp2_per_ft = [&](double e) {
    const double k = qg * 1e6 /
                     (g.c * e * std::pow(519.67 / 14.7, g.a1) * std::pow(1.0 / gg, g.a3) *
                      std::pow(d_in, g.a4));
    return std::pow(k, 1.0 / g.a2) * t_r * z / 5280.0;
  };
  for (const double e : {1.0, 0.85}) {
    GasRow row;
    const json methods = {{"single_phase_method", g.method}, {"pipeline_efficiency", e}};
    ASSERT_NO_FATAL_FAILURE(
        first_row(methods, "gas" + std::to_string(static_cast<int>(e * 100)), row));
    EXPECT_EQ(row.regime, 19.0) << "not a single-phase gas segment";
    const double l = row.length;
    const double expected = (p1 - std::sqrt(p1 * p1 - dp2_per_ft(e) * l)) / l;
    // The printed gradient carries 10 significant digits.
    EXPECT_NEAR(row.friction, expected, 1e-6 * expected) << "E = " << e;
    // And what the row implies for d(P^2)/dL scales as E^(-1/a2).
    const double implied = (p1 * p1 - std::pow(p1 - row.friction * l, 2)) / l;
    EXPECT_NEAR(implied / dp2_per_ft(1.0), std::pow(e, -1.0 / g.a2), 1e-5) << "E = " << e;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, GasEquations,
    ::testing::Values(GasEquation{"weymouth", 433.5, 1.0, 0.5, 0.5, 2.667},
                      GasEquation{"PAN-A", 435.87, 1.0788, 0.5394, 0.4604, 2.618},
                      GasEquation{"Pan-B", 737.0, 1.02, 0.51, 0.49, 2.53}));

// The AGA equation in partially turbulent flow: 1/sqrt(f) = (Df / 2) F with
// F = 4 log10(Re / (1.4126 F)) the smooth-pipe transmission factor, so the
// Darcy factor, and the friction gradient f rho v^2 / (2 g D) with it, goes as
// 1/Df^2. Here Re is about 2e5 (gas 0.34 lb/ft3 at 13 ft/s, 0.015 cP, 0.5 ft),
// far below the rough-pipe limit 1.413 x 4 log10(b) b^(1/Df) with
// b = 3.7 / (0.0006 / 6), some 1e6 for either factor. The mass flux
// rho v is the same in both runs, and with it Re and F; the mean state of the
// first segment is not (its outlet pressure differs), so the gradient is
// compared per unit of mixture velocity: f (rho v) v / (2 g D).
TEST_F(GasLine, AgaDragFactorScalesTheFrictionAsOneOverItsSquare) {
  std::vector<double> per_velocity;
  for (const double df : {0.98, 0.85}) {
    GasRow row;
    ASSERT_NO_FATAL_FAILURE(first_row({{"single_phase_method", "AGA"}, {"aga_drag_factor", df}},
                                      "aga" + std::to_string(static_cast<int>(df * 100)), row));
    EXPECT_EQ(row.regime, 19.0) << "not a single-phase gas segment";
    per_velocity.push_back(row.friction / row.velocity);
  }
  // The transmission factor's iteration stops at a relative change of 1e-4
  // whatever Df is, so the ratio is exact but for the trace of liquid, whose
  // share of the mixture moves with the pressure (some 1e-8 here).
  EXPECT_NEAR(per_velocity[1] / per_velocity[0], std::pow(0.98 / 0.85, 2), 1e-6);
}

// Minami and Brill's first holdup fit, given as a code (no name selects it),
// worked by hand for each row of a constant-property oil (53 lb/ft3, 1 cP,
// 20 dyn/cm against gas) and ideal gas in a level 4 in line:
// HL = 1 - exp(-((ln X + 9.21) / 8.7115)^4.3374), with Eaton's abscissa
// X = Nlv^0.575 (P / 14.7)^0.05 (Nl / 0.00226)^0.1 / (Ngv Nd^0.0277) of the
// Ros numbers Nlv, Ngv = 1.938 v (rho / sigma)^0.25, Nd = 120.872 D
// (rho / sigma)^0.5, Nl = 0.15726 mu / (rho sigma^3)^0.25. The superficial
// velocities are the row's no-slip fraction of its mixture velocity; P is the
// segment's mean pressure, taken as the mean of its end pressures (X goes
// as P^0.05, so the difference is far inside the tolerance).
TEST_F(EngineOptions, BriminHoldupIsMinamiBrillsFitOfTheRow) {
  json c = json::parse(R"({
    "name": "Oil and gas line",
    "fluid": {"model": "CONST", "ideal_gas": true, "gas_z": 1.0, "gas_gravity": 0.7,
              "gor_scf_stb": 500.0, "water_cut_percent": 0.0, "oil_density_lb_ft3": 53.0,
              "oil_viscosity_cp": 1.0, "oil_gas_tension_dyn_cm": 20.0},
    "geometry": {"mode": "elevation", "nodes": [
      {"distance_ft": 0.0, "elevation_ft": 0.0, "ambient_degF": 100.0},
      {"distance_ft": 6000.0, "elevation_ft": 0.0, "ambient_degF": 100.0}]},
    "pipe": {"inner_diameter_in": 4.0, "wall_thickness_in": 0.25, "roughness_in": 0.0006},
    "heat_transfer": {"u_btu_hr_ft2_F": 0.0},
    "correlations": {"horizontal_codes": {"holdup": "BRIMIN", "map": "MGA"}},
    "segments": {"minimum": 3, "maximum_length_ft": 2000.0},
    "settings": {"enthalpy_option": 0},
    "inlet": {"pressure_psia": 800.0, "temperature_degF": 100.0, "rate": 3000.0, "rate_type": "LIQ"}
  })");
  const auto r = run(c, "brimin_hand");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.summary.find("horizontal: codes MGA, BRIMIN, BBR, ZWK"), std::string::npos)
      << r.summary;
  const auto p = column("brimin_hand", "pressure_psia"),
             vm = column("brimin_hand", "mixture_velocity_ft_s"),
             lambda = column("brimin_hand", "noslip_holdup"), hl = column("brimin_hand", "holdup");
  ASSERT_EQ(p.size(), 4u);
  const double rho = 53.0, sigma = 20.0, mu = 1.0, d = 4.0 / 12.0;
  const double r4 = std::pow(rho / sigma, 0.25);
  const double nd = 120.872 * d * std::sqrt(rho / sigma);
  const double nl = 0.15726 * mu / std::pow(rho * sigma * sigma * sigma, 0.25);
  double p_in = 800.0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const double nlv = 1.938 * lambda[k] * vm[k] * r4, ngv = 1.938 * (1.0 - lambda[k]) * vm[k] * r4;
    const double mean_p = 0.5 * (p_in + p[k]);
    const double x = std::pow(nlv, 0.575) * std::pow(mean_p / 14.7, 0.05) *
                     std::pow(nl / 0.00226, 0.1) / (ngv * std::pow(nd, 0.0277));
    const double expected = 1.0 - std::exp(-std::pow((std::log(x) + 9.21) / 8.7115, 4.3374));
    EXPECT_NEAR(hl[k], expected, 1e-4 * expected) << "row " << k + 1;
    // The fit, not the no-slip fraction: the liquid lags here.
    EXPECT_GT(hl[k], lambda[k] + 0.1) << "row " << k + 1;
    p_in = p[k];
  }
}

// Whatever the case sets reaches every quiet trial of an outlet-pressure
// search, not only the printing march: the march at the inlet pressure the
// search found ends at the outlet pressure asked for (the search's relative
// tolerance of 1e-5), which it would miss if the trials had marched the
// name's codes.
TEST_F(EngineOptions, CodesReachEveryTrialOfTheSearch) {
  json c = flowline();
  c["correlations"]["horizontal_codes"] = {{"holdup", "BRIMIN2"}};
  const auto forward = run(c, "forward");
  ASSERT_EQ(forward.exit_code, 0) << forward.err;
  const auto p_out = host_test::summary_state(forward.summary, "outlet:");
  ASSERT_TRUE(p_out);
  // Ask for 100 psi more at the outlet than the given inlet reaches.
  const double goal = p_out->pressure + 100.0;
  c["outlet_pressure_psia"] = goal;
  const auto search = run(c, "search");
  ASSERT_EQ(search.exit_code, 0) << search.err;
  const auto p = column("search", "pressure_psia");
  ASSERT_FALSE(p.empty());
  EXPECT_NEAR(p.back(), goal, 2e-5 * goal) << search.summary;
}

// supp(88), the march's minimum pressure, reaches the engine: the march
// stops in the segment whose end pressure first falls below it.
TEST_F(EngineOptions, SettingsBlockReachesTheEngine) {
  json c = flowline();
  const auto base = run(c, "base");
  ASSERT_EQ(base.exit_code, 0) << base.err;
  const auto p0 = column("base", "pressure_psia");
  ASSERT_GT(p0.size(), 3u);
  // A floor between the pressures at the ends of the second and third rows.
  const double floor = 0.5 * (p0[1] + p0[2]);
  c["engine_settings"] = {{"supp", {{"88", floor}}}};
  const auto r = run(c, "floor");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.summary.find("status: -1"), std::string::npos) << r.summary;
  const auto p1 = column("floor", "pressure_psia");
  ASSERT_EQ(p1.size(), 3u) << r.summary;
  EXPECT_GE(p1[1], floor);
  EXPECT_LT(p1[2], floor);
}

struct Refusal {
  const char* what;
  std::function<void(json&)> edit;
  const char* message;  // the key and a part of what is said
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class OptionRefusals : public EngineOptions, public ::testing::WithParamInterface<Refusal> {};

TEST_P(OptionRefusals, ExitTwoNamingTheKey) {
  json c = flowline();
  GetParam().edit(c);
  const auto r = run(c, "bad");
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OptionRefusals,
    ::testing::Values(
        Refusal{"efficiency above 1", [](json& c) { c["methods"] = {{"pipeline_efficiency", 1.5}}; },
                "methods.pipeline_efficiency: must be above 0 and at most 1"},
        Refusal{"drag factor 0", [](json& c) { c["methods"] = {{"aga_drag_factor", 0.0}}; },
                "methods.aga_drag_factor: must be above 0"},
        Refusal{"drag factor above 1", [](json& c) { c["methods"] = {{"aga_drag_factor", 1.2}}; },
                "methods.aga_drag_factor: must be above 0 and at most 1"},
        Refusal{"efficiency a text",
                [](json& c) { c["methods"] = {{"pipeline_efficiency", "high"}}; },
                "methods.pipeline_efficiency: expected a number"},
        Refusal{"unknown single-phase method",
                [](json& c) { c["methods"] = {{"single_phase_method", "FANNING"}}; },
                "methods.single_phase_method: expected one of \"MOODY\""},
        Refusal{"four tolerance groups",
                [](json& c) { c["methods"] = {{"segment_tolerances", json::array({{}, {}, {}, {}})}}; },
                "methods.segment_tolerances: expected a list of 1 to 3"},
        Refusal{"negative tolerance",
                [](json& c) {
                  c["methods"] = {{"segment_tolerances", json::array({{{"absolute", -1.0}}})}};
                },
                "methods.segment_tolerances[0].absolute"},
        Refusal{"unknown slug-length correlation",
                [](json& c) { c["methods"] = {{"slug_size_correlation", "NORRIS"}}; },
                "methods.slug_size_correlation: expected one of"},
        Refusal{"unknown erosion method",
                [](json& c) { c["methods"] = {{"erosion_method", "DNV"}}; },
                "methods.erosion_method: expected one of"},
        Refusal{"pH 15", [](json& c) { c["methods"] = {{"water_ph", 15.0}}; },
                "methods.water_ph: must be from 0 to 14"},
        Refusal{"unknown methods key", [](json& c) { c["methods"] = {{"efficiency", 0.9}}; },
                "methods.efficiency"},
        Refusal{"supp 201", [](json& c) { c["engine_settings"] = {{"supp", {{"201", 1.0}}}}; },
                "engine_settings.supp.201: expected a parameter number from 1 to 200"},
        Refusal{"supp text", [](json& c) { c["engine_settings"] = {{"supp", {{"88", "x"}}}}; },
                "engine_settings.supp.88: expected a number"},
        Refusal{"codes the engine refuses",
                [](json& c) { c["correlations"]["vertical_codes"] = {{"holdup", "ORK"}}; },
                "correlations.vertical_codes: the engine refuses the codes"},
        Refusal{"unknown correlation name lists the names",
                [](json& c) { c["correlations"]["vertical"] = "XYZQ"; },
                "correlations.vertical: \"XYZQ\" is not a correlation name (accepted: ANSARI, "}));

}  // namespace
