// The detailed heat-transfer coefficient of a bare steel tubing, marched
// end to end through the built pipe-run and through the C entry
// pipe_sector_c, against the outside correlations worked by hand:
//   free convection, horizontal cylinder   Nu_D  = 0.53 Ra^0.25
//   free convection, vertical cylinder     Nu_3D = 0.555 Ra^0.25 (Ra <= 1e9)
//                                          Nu_3D = 0.021 Ra^0.4  (above)
//   forced convection across the cylinder  Nu_D  = (0.4 Re^0.5 + 0.06 Re^0.67) Pr^0.4
// with the free and forced coefficients added, and for a buried pipe the
// conduction shape factor of a cylinder at depth z under a flat surface,
// h = 2 k_soil / (D acosh(2 z / D)), in series with the ground-surface film.
//
// The hand calculation takes the inside film coefficient the engine
// reports for the segment (the inside-film correlations are checked on
// their own elsewhere) and the conduction of the wall, and solves the
// outside film for the temperature of the outer surface, where the heat
// through the inner chain equals the heat the film carries away:
//   (T_fluid - T_surface) / r_in = h_out(T_surface - T_ambient) (T_surface - T_ambient).
//
// Tolerance 1 % on U. The hand calculation uses g = 32.174 ft/s2 and
// 1 cP = 6.7197e-4 lb/(ft s); the engine rounds the group g/(cP in lb/ft s)^2
// to 7.1e7 (0.36 % below) and 1/cP to 1488 (0.01 %), which moves Nu by at
// most 0.4 x 0.36 = 0.15 %. The engine's layer iteration stops when no
// layer temperature moves by more than 1e-3 of its absolute value (about
// 1 degF at 500 degF), up to 0.25 % of the surface's rise over the ambient,
// which moves the free-convection film by at most 0.4 x 0.25 = 0.1 % on
// still air; and the hand calculation takes the fluid temperature of a
// segment as the mean of its ends, where the march takes its own mean
// state (segments of 10 ft lose at most a few degF each, below 1 % of the
// temperature difference that drives the loss).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "platform/nesfield/nesfield.h"
#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kTolerance = 0.01;  // relative, on U: see the head of the file

// The pipe of the cases: 2.441 in bore, 0.217 in wall of conductivity 26,
// 100 ft of it, oil at 500 degF and 5000 stb/d, ambient 40 degF.
constexpr double kBoreIn = 2.441, kWallIn = 0.217, kWallConductivity = 26.0;
constexpr double kLengthFt = 100.0, kInletF = 500.0, kAmbientF = 40.0, kRate = 5000.0;

// The ambient media of the heat-transfer record's default image: density
// (lb/ft3), viscosity (cP), heat capacity (Btu/(lb F)), conductivity
// (Btu/(h ft F)), expansion (1/F).
struct Medium {
  const char* name;
  double rho, mu_cp, cp, k, beta;
};
constexpr Medium kWater{"water", 63.04, 0.6, 1.0, 0.35, 0.00025};
constexpr Medium kAir{"air", 0.07, 0.02, 0.24, 0.014, 0.002};

constexpr double kG = 32.174;              // ft/s2
constexpr double kCpToLbFtS = 6.7197e-4;   // 1 cP in lb/(ft s)
constexpr double kPi = 3.14159265358979323846;

double r_inner_ft() { return kBoreIn / 24.0; }
double r_outer_ft() { return r_inner_ft() + kWallIn / 12.0; }
double d_outer_ft() { return 2.0 * r_outer_ft(); }

// The outside film of an exposed cylinder of diameter D (ft), per unit of
// its surface, for a surface dt (F) above the ambient.
double outside_film(const Medium& m, bool vertical, double velocity, double dt) {
  const double d = d_outer_ft();
  const double mu = m.mu_cp * kCpToLbFtS;            // lb/(ft s)
  const double pr = m.cp * mu * 3600.0 / m.k;         // k per hour
  const double len = vertical ? 3.0 * d : d;          // length of the buoyant flow
  const double ra = kG * m.beta * dt * std::pow(len, 3) * m.rho * m.rho / (mu * mu) * pr;
  double nu_free = 0.0;
  if (ra > 0.0) {
    if (!vertical) nu_free = 0.53 * std::pow(ra, 0.25);
    else if (ra <= 1e9) nu_free = 0.555 * std::pow(ra, 0.25);
    else nu_free = 0.021 * std::pow(ra, 0.4);
  }
  const double re = velocity * d * m.rho / mu;
  const double nu_forced =
      re > 0.0 ? (0.4 * std::sqrt(re) + 0.06 * std::pow(re, 0.67)) * std::pow(pr, 0.4) : 0.0;
  return nu_free * m.k / len + nu_forced * m.k / d;
}

// The inner chain per unit of the steel's outer surface: the inside film
// (as the engine reports it, on that surface) and the wall.
double inner_resistance(double inside_film) {
  return 1.0 / inside_film +
         r_outer_ft() * std::log(r_outer_ft() / r_inner_ft()) / kWallConductivity;
}

// U of the bare exposed pipe by hand: the surface temperature found by
// bisection on the balance of the two paths.
double exposed_u(const Medium& m, bool vertical, double velocity, double inside_film,
                 double fluid_f) {
  const double r_in = inner_resistance(inside_film);
  const double total = fluid_f - kAmbientF;
  double lo = 0.0, hi = total;
  for (int i = 0; i < 200; ++i) {
    const double dt = 0.5 * (lo + hi);
    const double out = outside_film(m, vertical, velocity, dt) * dt;
    const double in = (total - dt) / r_in;
    (out > in ? hi : lo) = dt;
  }
  const double dt = 0.5 * (lo + hi);
  return (total - dt) / r_in / total;
}

struct Segment {
  double t_start = NAN, t_end = NAN, u = NAN, film = NAN;
};

// The case of the tubing, vertical (depth mode, flowing up) or horizontal.
json tubing_case(bool vertical, const Medium& m, double velocity) {
  json nodes = json::array();
  if (vertical) {
    nodes.push_back({{"md_ft", kLengthFt}, {"tvd_ft", kLengthFt}, {"ambient_degF", kAmbientF}});
    nodes.push_back({{"md_ft", 0.0}, {"tvd_ft", 0.0}, {"ambient_degF", kAmbientF}});
  } else {
    nodes.push_back({{"distance_ft", 0.0}, {"elevation_ft", 0.0}, {"ambient_degF", kAmbientF}});
    nodes.push_back(
        {{"distance_ft", kLengthFt}, {"elevation_ft", 0.0}, {"ambient_degF", kAmbientF}});
  }
  return {
      {"name", "bare tubing"},
      {"fluid",
       {{"model", "BLACKOIL"}, {"api", 35.0}, {"gas_gravity", 0.7}, {"gor_scf_stb", 0.0},
        {"water_cut_percent", 0.0}}},
      {"geometry", {{"mode", vertical ? "depth" : "elevation"}, {"nodes", nodes}}},
      {"pipe", {{"inner_diameter_in", kBoreIn}, {"wall_thickness_in", kWallIn},
                {"roughness_in", 0.0006}}},
      {"heat_transfer",
       {{"u_btu_hr_ft2_F", 2.0},
        {"detailed",
         {{"wall_conductivity", kWallConductivity}, {"ambient_medium", m.name},
          {"ambient_velocity_ft_s", velocity}}}}},
      {"segments", {{"minimum", 10}, {"maximum_length_ft", 10.0}}},
      {"settings", {{"enthalpy_option", 2}}},
      {"inlet", {{"pressure_psia", 3000.0}, {"temperature_degF", kInletF}, {"rate", kRate},
                 {"rate_type", "LIQ"}}}};
}

struct Exposure {
  bool vertical;
  const Medium* medium;
  double velocity;  // ft/s
};

void PrintTo(const Exposure& e, std::ostream* os) {
  *os << (e.vertical ? "vertical" : "horizontal") << " in " << e.medium->name << " at "
      << e.velocity << " ft/s";
}

const Exposure kExposures[] = {
    {true, &kAir, 0.0},   {false, &kAir, 0.0},   {true, &kWater, 0.0},
    {false, &kWater, 0.0}, {true, &kWater, 1.0}, {false, &kWater, 1.0},
};

void expect_exposed(const Exposure& e, const std::vector<Segment>& segments) {
  ASSERT_GE(segments.size(), 5u);
  for (const Segment& s : segments) {
    ASSERT_TRUE(std::isfinite(s.u) && std::isfinite(s.film)) << s.u << " " << s.film;
    const double fluid = 0.5 * (s.t_start + s.t_end);
    const double u = exposed_u(*e.medium, e.vertical, e.velocity, s.film, fluid);
    EXPECT_NEAR(s.u, u, kTolerance * u) << "fluid at " << fluid << " degF, inside film " << s.film;
  }
}

// Through pipe-run as a user runs it: the segments table's U and film.
class ExposedHeatRun : public host_test::ProgramTest {
 protected:
  ExposedHeatRun() : ProgramTest("pipe-run-heat", PIPE_RUN_SOURCE_DIR) {}

  std::vector<Segment> run(const json& c) {
    const fs::path case_file = dir_ / "case.json";
    std::ofstream(case_file) << c.dump(2);
    const host_test::CaseRun r = host_test::run_case(program_, case_file, dir_ / "out",
                                                     dir_ / "out.txt", dir_ / "err.txt");
    EXPECT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<Segment> segments;
    const auto t = host_test::read_csv(dir_ / "out" / "segments.csv");
    if (!t) return segments;
    auto column = [&](const char* name) {
      for (std::size_t i = 0; i < t->names.size(); ++i)
        if (t->names[i] == name) return i;
      return t->names.size();
    };
    const std::size_t ct = column("temperature_degF"), cu = column("u_btu_hr_ft2_F"),
                      cf = column("film_btu_hr_ft2_F");
    double before = kInletF;
    for (const auto& cells : t->rows) {
      if (std::max({ct, cu, cf}) >= cells.size()) continue;
      // A blank cell is a value that is not a number.
      auto number = [](const std::string& cell) { return cell.empty() ? NAN : std::stod(cell); };
      Segment s;
      s.t_start = before;
      s.t_end = before = number(cells[ct]);
      s.u = number(cells[cu]);
      s.film = number(cells[cf]);
      segments.push_back(s);
    }
    return segments;
  }
};

class ExposedHeatRunCases : public ExposedHeatRun,
                            public ::testing::WithParamInterface<Exposure> {};

// A case without a burial depth is an exposed pipe: before, it was marched
// buried infinitely deep (U of the inside film and the wall alone, about
// 220 whatever the medium).
TEST_P(ExposedHeatRunCases, UIsTheExposedPipesByHand) {
  const Exposure& e = GetParam();
  expect_exposed(e, run(tubing_case(e.vertical, *e.medium, e.velocity)));
}

INSTANTIATE_TEST_SUITE_P(Media, ExposedHeatRunCases, ::testing::ValuesIn(kExposures));

// A pipe buried 10 ft (to its centre line) in soil of conductivity 0.5,
// water at 5 ft/s over the ground, the 1983 model: the soil's shape factor
// in series with the ground-surface film and the inner chain. The film's
// free-convection part is left out of the hand figure: the forced film
// (about 500) holds under 0.3 % of the resistance, so its free part is far
// inside the tolerance.
TEST_F(ExposedHeatRun, BuriedPipeFollowsTheShapeFactor) {
  json c = tubing_case(false, kWater, 5.0);
  json& d = c["heat_transfer"]["detailed"];
  d["burial_depth_in"] = 120.0;
  d["earth_conductivity"] = 0.5;
  d["model_year"] = 1983;
  const std::vector<Segment> segments = run(c);
  ASSERT_GE(segments.size(), 5u);
  const double depth = 10.0, k_soil = 0.5, dia = d_outer_ft();
  const double h_soil = 2.0 * k_soil / (dia * std::acosh(2.0 * depth / dia));
  const double h_film = outside_film(kWater, false, 5.0, 0.0);
  for (const Segment& s : segments) {
    const double u = 1.0 / (inner_resistance(s.film) + 1.0 / h_soil + 1.0 / h_film);
    EXPECT_NEAR(s.u, u, kTolerance * u) << s.film;
  }
}

// A case that gives the heat-transfer record's "none" depth (1e31 in) and
// "none" conductivity asks for a pipe buried infinitely deep in an earth
// without resistance: U is the inside film and the wall alone. Before, every
// few segments U was NaN (a blank cell of the table) and the march broke the
// pipe into hundreds of segments.
TEST_F(ExposedHeatRun, ImageBurialIsTheInsideFilmAndWallAlone) {
  json c = tubing_case(true, kAir, 0.0);
  json& d = c["heat_transfer"]["detailed"];
  d["burial_depth_in"] = 1.0e31;
  d["earth_conductivity"] = 1.0e31;
  const std::vector<Segment> segments = run(c);
  ASSERT_GE(segments.size(), 5u);
  EXPECT_LE(segments.size(), 20u);
  for (const Segment& s : segments) {
    ASSERT_TRUE(std::isfinite(s.u) && std::isfinite(s.film)) << s.u << " " << s.film;
    const double u = 1.0 / inner_resistance(s.film);
    EXPECT_NEAR(s.u, u, 1e-3 * u) << s.film;
  }
}

// Through the C entry as a C host calls it: the records from their images,
// the burial depth unset for an exposed pipe.
std::vector<pipe_results_type> g_rows;

extern "C" void keep_row(FLUID_STREAM*, pipe_results_type* r) {
  if (!r) return;
  for (std::size_t k = g_rows.size(); k > 0; --k) {
    if (g_rows[k - 1].segment_no == r->segment_no) {
      g_rows.resize(k - 1);
      break;
    }
  }
  g_rows.push_back(*r);
}

// Every real of the heat-transfer results the host's per-segment routine
// receives that is not a number, by byte offset in that record.
std::vector<std::size_t> g_nan_heat;

extern "C" void keep_heat(int32_t*, PIPE_SECTION*, FLUID_STREAM*, PIPE_SEGMENT_RESULTS* r,
                          const char*, int64_t) {
  if (!r) return;
  const auto* base = reinterpret_cast<const unsigned char*>(&r->heat);
  auto scan = [&](std::size_t from, std::size_t to) {
    for (std::size_t at = from; at + 8 <= to; at += 8) {
      double v;
      std::memcpy(&v, base + at, 8);
      if (std::isnan(v)) g_nan_heat.push_back(at);
    }
  };
  scan(offsetof(pipe_detailed_heat_transfer_results_type, ambient_velocity),
       offsetof(pipe_detailed_heat_transfer_results_type, film_method));
  scan(offsetof(pipe_detailed_heat_transfer_results_type, overall_values),
       offsetof(pipe_detailed_heat_transfer_results_type, reserved_1384));
}

// Every real of the flat summary rows that is not a number, by name.
std::vector<std::string> nan_fields(const pipe_results_type& r) {
  const std::pair<const char*, double> v[] = {
      {"first_coordinate_1", r.first_coordinate_1}, {"second_coordinate_1", r.second_coordinate_1},
      {"first_coordinate_2", r.first_coordinate_2}, {"second_coordinate_2", r.second_coordinate_2},
      {"segment_length", r.segment_length}, {"inclination", r.inclination},
      {"p1", r.p1}, {"t1", r.t1}, {"h1", r.h1}, {"p2", r.p2}, {"t2", r.t2}, {"h2", r.h2},
      {"vm", r.vm}, {"total_gradient", r.total_gradient}, {"v_liquid", r.v_liquid},
      {"v_gas", r.v_gas}, {"vsl", r.vsl}, {"vsg", r.vsg}, {"axid", r.axid}, {"ehdft", r.ehdft},
      {"dpfg", r.dpfg}, {"dpeg", r.dpeg}, {"dpag", r.dpag}, {"hl", r.hl},
      {"insitu_density", r.insitu_density}, {"reynolds_noslip", r.reynolds_noslip},
      {"reynolds", r.reynolds}, {"fric_noslip", r.fric_noslip}, {"fric_product", r.fric_product},
      {"dpfg_reference", r.dpfg_reference}, {"u", r.u}, {"film_coefficient", r.film_coefficient}};
  std::vector<std::string> out;
  for (const auto& [name, x] : v)
    if (std::isnan(x)) out.push_back(name);
  return out;
}

// How the C host describes the pipe's surroundings in the heat-transfer
// record: the burial depth unset (an exposed pipe), or the image's burial
// depth and earth conductivity kept as they stand.
enum class Burial { Unset, Image };

std::vector<Segment> march_c(const Exposure& e, Burial burial = Burial::Unset,
                             FLUID_STREAM* outlet_out = nullptr) {
  g_rows.clear();
  g_nan_heat.clear();
  nsfd_fluid_desc desc;
  nsfd_fluid_desc_init(&desc, "BLACKOIL");
  desc.api = 35.0;
  desc.gas_sg = 0.7;
  desc.gor = 0.0;
  desc.water_cut = 0.0;
  int32_t fluid = 0;
  EXPECT_EQ(nsfd_register_fluid(&desc, &fluid), NSFD_OK);

  FLUID_STREAM inlet, outlet;
  NSFD_RESET_STREAM(&inlet);
  NSFD_RESET_STREAM(&outlet);
  inlet.rate = inlet.spec_rate = kRate;
  std::memcpy(inlet.rate_type, "LIQ ", 4);
  std::memcpy(inlet.spec_rate_type, "LIQ ", 4);
  inlet.fluid_id = inlet.spec_fluid_id = fluid;
  std::memset(inlet.fluid_model, ' ', 8);
  std::memcpy(inlet.fluid_model, "BLACKOIL", 8);
  std::memcpy(inlet.spec_fluid_model, inlet.fluid_model, 8);
  inlet.pressure = 3000.0;
  inlet.temperature = inlet.spec_temperature = kInletF;
  inlet.enthalpy = inlet.spec_enthalpy = PIPE_UNSET_REAL;

  pipe_c_data_type d;
  std::memset(&d, 0, sizeof d);
  d.magic[0] = PIPE_RECORD_MAGIC_1;
  d.magic[1] = PIPE_RECORD_MAGIC_2;
  std::memcpy(d.end_mark, PIPE_END_MARK, 8);
  int32_t status = 0;
  PIPE_C_DATA_CHECK(&d, 1, &status);
  EXPECT_EQ(status, 0);
  d.tubing_inner_diameter = kBoreIn;
  d.wall_thickness = kWallIn;
  d.roughness = 0.0006;
  d.given_u = 2.0;
  d.tubing_outer_diameter = kBoreIn + 2.0 * kWallIn;
  d.casing_inner_diameter = PIPE_UNSET_REAL;
  d.flow_type = 1;
  d.minimum_segments = 10;
  d.maximum_segment_length = 10.0;
  std::memset(d.vertical_name, ' ', 12);
  std::memset(d.horizontal_name, ' ', 12);
  std::memcpy(d.vertical_name, "BBR", 3);
  std::memcpy(d.horizontal_name, "BBR", 3);
  d.threshold_angle = 45.0;
  d.vertical_holdup_tuning = d.vertical_friction_tuning = 1.0;
  d.horizontal_holdup_tuning = d.horizontal_friction_tuning = 1.0;
  d.enthalpy_option = 2;
  d.ambient_profile = PIPE_TRUE;
  d.geometry_mode = e.vertical ? 1 : 2;
  d.node_count = 2;
  d.direction = 1;
  d.outlet_pressure = 0.0;
  d.state = PIPE_TRUE;

  pipe_detailed_heat_transfer_data_type h;
  std::memset(&h, 0, sizeof h);
  h.magic[0] = PIPE_RECORD_MAGIC_1;
  h.magic[1] = PIPE_RECORD_MAGIC_2;
  std::memcpy(h.end_mark, PIPE_END_MARK, 8);
  pipe_detailed_heat_transfer_data_check(&h, 1, &status);
  EXPECT_EQ(status, 0);
  h.wall_conductivity = kWallConductivity;
  h.ambient_medium = e.medium == &kWater ? 1 : 2;
  h.ambient_velocity = e.velocity;
  if (burial == Burial::Unset) h.burial_depth = PIPE_UNSET_REAL;  // not buried

  // Mode 1: true vertical and measured depth; mode 2: elevation and distance.
  double depth_or_elevation[2], md_or_distance[2];
  if (e.vertical) {
    depth_or_elevation[0] = md_or_distance[0] = kLengthFt;
    depth_or_elevation[1] = md_or_distance[1] = 0.0;
  } else {
    depth_or_elevation[0] = depth_or_elevation[1] = 0.0;
    md_or_distance[0] = 0.0;
    md_or_distance[1] = kLengthFt;
  }
  double ambient[2] = {kAmbientF, kAmbientF};
  pipe_sector_c(&d, &inlet, depth_or_elevation, md_or_distance, ambient, nullptr, nullptr, &h,
                nullptr, reinterpret_cast<pipe_host_routine>(&keep_row),
                reinterpret_cast<pipe_host_routine>(&keep_heat), &outlet, &status);
  EXPECT_EQ(status, 0);
  if (outlet_out) *outlet_out = outlet;
  int32_t st = 0;
  pipe_c_data_cleanup(&d, &st);

  std::vector<Segment> segments;
  for (const pipe_results_type& r : g_rows) segments.push_back({r.t1, r.t2, r.u, r.film_coefficient});
  return segments;
}

class ExposedHeatCEntry : public ::testing::TestWithParam<Exposure> {};

TEST_P(ExposedHeatCEntry, UIsTheExposedPipesByHand) {
  const Exposure& e = GetParam();
  expect_exposed(e, march_c(e));
}

INSTANTIATE_TEST_SUITE_P(Media, ExposedHeatCEntry, ::testing::ValuesIn(kExposures));

// A C host that keeps the heat-transfer record's default image for the
// burial depth (1e31 in) and the earth conductivity (1e31) asks for a pipe
// buried infinitely deep in an earth without resistance: the outer surface
// sits at the ambient temperature whatever the medium and its velocity, and
// U is the inside film and the wall in series, on the steel's outer
// surface. Before, the film of a still medium over a surface at the ambient
// temperature was 0 and the buried form divided infinity by infinity: U
// and the layer temperatures were NaN.
class ImageBurialCEntry : public ::testing::TestWithParam<Exposure> {};

TEST_P(ImageBurialCEntry, UIsTheInsideFilmAndWallAlone) {
  const Exposure& e = GetParam();
  FLUID_STREAM outlet;
  const std::vector<Segment> segments = march_c(e, Burial::Image, &outlet);
  ASSERT_GE(segments.size(), 5u);
  for (const Segment& s : segments) {
    ASSERT_TRUE(std::isfinite(s.u) && std::isfinite(s.film)) << s.u << " " << s.film;
    const double u = 1.0 / inner_resistance(s.film);
    EXPECT_NEAR(s.u, u, 1e-3 * u) << "inside film " << s.film;
  }
  for (const pipe_results_type& r : g_rows) {
    const std::vector<std::string> bad = nan_fields(r);
    EXPECT_TRUE(bad.empty()) << "segment " << r.segment_no << ": " << ::testing::PrintToString(bad);
  }
  EXPECT_TRUE(g_nan_heat.empty()) << "heat results offsets " << ::testing::PrintToString(g_nan_heat);
  EXPECT_TRUE(std::isfinite(outlet.pressure) && std::isfinite(outlet.temperature))
      << outlet.pressure << " " << outlet.temperature;
}

INSTANTIATE_TEST_SUITE_P(Media, ImageBurialCEntry, ::testing::ValuesIn(kExposures));

}  // namespace
