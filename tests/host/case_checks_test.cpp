// What the case-file reader of pipe-run refuses or notes, through the built
// program as a user runs it: unknown keys, missing fluid keys, keys the
// chosen options leave unused, and values the engine would refuse without
// naming the field (exit 2 with the field's name).
#include <gtest/gtest.h>
#include <sys/stat.h>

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

class CaseChecks : public host_test::ProgramTest {
 protected:
  CaseChecks() : ProgramTest("pipe-run-checks", PIPE_RUN_SOURCE_DIR) {}

  // A bundled case, its wax data file named absolutely (the edited case is
  // written elsewhere).
  json example(const std::string& name) {
    std::ifstream in(source_ / "examples" / (name + ".json"));
    json c = json::parse(in);
    if (c.contains("wax") && c["wax"].contains("data_file"))
      c["wax"]["data_file"] = (source_ / "examples" / c["wax"]["data_file"].get<std::string>()).string();
    return c;
  }
  host_test::CaseRun run(const json& c, const std::string& name = "case") {
    return run_text(name, c.dump(2), dir_ / "stdout.txt", dir_ / "stderr.txt");
  }
};

struct Refusal {
  const char* what;
  const char* example;
  std::function<void(json&)> edit;
  const char* field;    // the field the message names
  const char* message;  // and a part of what it says
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class CaseRefusals : public CaseChecks, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CaseRefusals, ExitTwoNamingTheField) {
  const Refusal& r = GetParam();
  json c = example(r.example);
  r.edit(c);
  const host_test::CaseRun run = this->run(c);
  ASSERT_TRUE(run.ran) << run.err;
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find(std::string(r.field) + ":"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
}

const Refusal kUnknownKeys[] = {
    {"misspelt gas-oil ratio", "oil_well",
     [](json& c) {
       c["fluid"]["gor_scf_stbb"] = c["fluid"]["gor_scf_stb"];
       c["fluid"].erase("gor_scf_stb");
     },
     "fluid.gor_scf_stbb", "the nearest accepted one is \"gor_scf_stb\""},
    {"unknown top-level block", "oil_well", [](json& c) { c["inlett"] = json::object(); },
     "inlett", "the nearest accepted one is \"inlet\""},
    {"unknown key in a node", "oil_well",
     [](json& c) { c["geometry"]["nodes"][2]["ambient_degC"] = 60.0; },
     "geometry.nodes[2].ambient_degC", "the nearest accepted one is \"ambient_degF\""},
    {"unknown key of a coat", "flowline",
     [](json& c) { c["heat_transfer"]["detailed"]["coats"][0]["thickness"] = 2.0; },
     "heat_transfer.detailed.coats[0].thickness", "\"thickness_in\""},
    {"black-oil gravity missing", "oil_well", [](json& c) { c["fluid"].erase("api"); },
     "fluid.api", "missing"},
    {"black-oil ratio missing", "oil_well", [](json& c) { c["fluid"].erase("gor_scf_stb"); },
     "fluid.gor_scf_stb", "missing"},
    {"black-oil water cut missing", "oil_well",
     [](json& c) { c["fluid"].erase("water_cut_percent"); }, "fluid.water_cut_percent",
     "missing"},
    {"black-oil gas gravity missing", "oil_well",
     [](json& c) { c["fluid"].erase("gas_gravity"); }, "fluid.gas_gravity", "missing"},
};

INSTANTIATE_TEST_SUITE_P(UnknownAndMissingKeys, CaseRefusals, ::testing::ValuesIn(kUnknownKeys));

json user_plugin(json c, const std::string& routine) {
  c["correlations"]["horizontal"] = "USER1";
  c["plugin"] = {{"library", "/nonexistent/libplugin.so"}, {"routine", routine},
                 {"link_type", 2}};
  return c;
}

json shell_wax(json c) {
  c["wax"] = {{"model", "SHELL"}, {"time_step_h", 24.0}, {"steps", 2},
              {"shell_table", {{1.0, 60.0}, {-2.0, 80.0}}}};
  return c;
}

const Refusal kRanges[] = {
    {"line end in the name", "oil_well", [](json& c) { c["name"] = "well\nstatus: 0"; }, "name",
     "control characters"},
    {"escape in the name", "oil_well", [](json& c) { c["name"] = "well \x1b[2J"; }, "name",
     "control characters"},
    {"NUL in the plug-in library", "flowline",
     [](json& c) {
       c = user_plugin(c, "usercorr");
       c["plugin"]["library"] = std::string("/tmp/a.so\0/tmp/b.so", 19);
     },
     "plugin.library", "NUL"},
    {"NUL in the plug-in routine", "flowline",
     [](json& c) { c = user_plugin(c, std::string("usercorr\0other", 14)); }, "plugin.routine",
     "NUL"},
    {"NUL in the wax data file", "waxy_flowline",
     [](json& c) { c["wax"]["data_file"] = c["wax"]["data_file"].get<std::string>() + std::string("\0x", 2); },
     "wax.data_file", "NUL"},
    {"trailing blank in the wax data file", "waxy_flowline",
     [](json& c) { c["wax"]["data_file"] = c["wax"]["data_file"].get<std::string>() + " "; },
     "wax.data_file", "blank"},
    {"trailing blank in the plug-in library", "flowline",
     [](json& c) {
       c = user_plugin(c, "usercorr");
       c["plugin"]["library"] = "/tmp/libplugin.so ";
     },
     "plugin.library", "blank"},
    {"plug-in routine over 80 characters", "flowline",
     [](json& c) { c = user_plugin(c, std::string(81, 'r')); }, "plugin.routine",
     "longer than 80"},
    {"wax step of 1e308 h", "waxy_flowline", [](json& c) { c["wax"]["time_step_h"] = 1e308; },
     "wax.time_step_h", "8760 h"},
    {"wax roughness option -1", "waxy_flowline",
     [](json& c) { c["wax"]["roughness_option"] = -1; }, "wax.roughness_option", "expected 1"},
    {"Shell table of negative values", "waxy_flowline", [](json& c) { c = shell_wax(c); },
     "wax.shell_table[1]", "negative"},
    {"threshold angle of 200 deg", "oil_well",
     [](json& c) { c["settings"]["threshold_angle_deg"] = 200.0; },
     "settings.threshold_angle_deg", "0 to 90"},
    {"productivity phase not a phase", "horizontal_oil_well",
     [](json& c) {
       json& k = c["completion"];
       for (const char* key : {"permeability_md", "vertical_permeability_md", "thickness_ft",
                               "drainage_radius_ft", "skin"})
         k.erase(key);
       k["inflow_model"] = "DWELLPI";
       k["productivity_index_per_ft"] = 0.01;
       k["productivity_phase"] = "WATER";
     },
     "completion.productivity_phase", "\"LIQ\", \"MASSI\", \"MASS\", \"GAS\" or \"MASSC\""},
    {"drainage radius inside the wellbore", "horizontal_oil_well",
     [](json& c) { c["completion"]["drainage_radius_ft"] = 0.05; },
     "completion.drainage_radius_ft", "wellbore radius"},
    {"skin that turns the inflow round", "horizontal_oil_well",
     [](json& c) { c["completion"]["skin"] = -20.0; }, "completion.skin", "-ln("},
    {"skin of 1e6", "horizontal_oil_well", [](json& c) { c["completion"]["skin"] = 1e6; },
     "completion.skin", "1000"},
    {"interval beyond the path", "horizontal_oil_well",
     [](json& c) { c["completion"]["interval_end_ft"] = 2500.0; },
     "completion.interval_end_ft", "beyond the end of the path (2000 ft)"},
    {"interval before the path", "horizontal_oil_well",
     [](json& c) { c["completion"]["interval_start_ft"] = -10.0; },
     "completion.interval_start_ft", "negative"},
    {"interval of 5e-324 ft", "horizontal_oil_well",
     [](json& c) {
       c["completion"]["interval_start_ft"] = 0.0;
       c["completion"]["interval_end_ft"] = 5e-324;
     },
     "completion.interval_end_ft", "0.01 ft"},
    {"layer pressure above the stream manager's range", "horizontal_oil_well",
     [](json& c) { c["completion"]["layer_pressure_psia"] = 30000.0; },
     "completion.layer_pressure_psia", "20000 psia"},
    {"node 1e7 ft up", "oil_well",
     [](json& c) { c["geometry"]["nodes"][4]["tvd_ft"] = -1e7; }, "geometry.nodes[4].tvd_ft",
     "100,000 ft"},
    {"BP film method without the BP wax model", "flowline",
     [](json& c) { c["heat_transfer"]["detailed"]["film_method_two_phase"] = 7; },
     "heat_transfer.detailed.film_method_two_phase", "BP wax model"},
    {"burial depth without an earth conductivity", "flowline",
     [](json& c) { c["heat_transfer"]["detailed"].erase("earth_conductivity"); },
     "heat_transfer.detailed.earth_conductivity", "burial_depth_in"},
    {"USER correlation without a plug-in", "flowline",
     [](json& c) { c["correlations"]["vertical"] = "USER1"; }, "correlations.vertical",
     "plugin block"},
};

INSTANTIATE_TEST_SUITE_P(Ranges, CaseRefusals, ::testing::ValuesIn(kRanges));

// A wax data file is a regular, readable file of bounded size; anything
// else is refused naming the file, before any time step runs.
TEST_F(CaseChecks, WaxDataFileMustBeARegularReadableFile) {
  const fs::path fifo = dir_ / "fifo.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.dat");
  struct Bad {
    std::string model, file, why;
  };
  const Bad bad[] = {
      {"BP", fifo.string(), "is not a regular file"},
      {"KAZS", "/dev/zero", "is not a regular file"},
      {"BP", (dir_ / "folder.dat").string(), "is not a regular file"},
      {"KAZS", (dir_ / "missing.dat").string(), "does not exist"},
      {"BP", (dir_ / "missing.dat").string(), "does not exist"},
  };
  for (const Bad& b : bad) {
    json c = example(b.model == "BP" ? "waxy_flowline" : "waxy_hot_line");
    c["wax"]["data_file"] = b.file;
    const host_test::CaseRun r = run(c);
    EXPECT_EQ(r.exit_code, 2) << b.file << ": " << r.err;
    EXPECT_NE(r.err.find("wax.data_file: \"" + b.file + "\" " + b.why), std::string::npos)
        << r.err;
  }
}

// Every bundled example runs as it stands: none holds a key the reader
// does not know.
TEST_F(CaseChecks, BundledExamplesRunUnchanged) {
  for (const auto& e : fs::directory_iterator(source_ / "examples")) {
    if (e.path().extension() != ".json") continue;
    const std::string name = e.path().stem().string();
    const host_test::CaseRun r =
        host_test::run_case(program_, e.path(), dir_ / name, dir_ / "stdout.txt",
                            dir_ / "stderr.txt");
    EXPECT_EQ(r.exit_code, 0) << name << ": " << r.err;
  }
}

// A key the chosen options leave unused is noted once, on standard error
// and in the summary, and the run goes on.
TEST_F(CaseChecks, KeysTheOptionsLeaveUnusedAreNotedOnce) {
  struct Unused {
    const char* example;
    std::function<void(json&)> edit;
    const char* note;
  };
  const Unused cases[] = {
      {"oil_well", [](json& c) { c["fluid"]["oil_density_lb_ft3"] = 50.0; },
       "fluid.oil_density_lb_ft3 is not used by a BLACKOIL fluid"},
      {"waxy_hot_line", [](json& c) { c["fluid"]["api"] = 30.0; },
       "fluid.api is not used by a CONST fluid"},
      {"oil_well", [](json& c) { c["pipe"]["casing_inner_diameter_in"] = 6.0; },
       "pipe.casing_inner_diameter_in is not used by flow_type \"tubing\""},
      {"horizontal_oil_well", [](json& c) { c["completion"]["productivity_index_per_ft"] = 0.1; },
       "completion.productivity_index_per_ft is not used by inflow_model \"SSOIL\""},
      {"waxy_flowline", [](json& c) { c["wax"]["shell_table"] = {{1.0, 60.0}}; },
       "wax.shell_table is not used by the BP model"},
  };
  for (const Unused& u : cases) {
    json c = example(u.example);
    u.edit(c);
    const host_test::CaseRun r = run(c);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (const std::string& where : {r.err, r.summary}) {
      const auto at = where.find(u.note);
      EXPECT_NE(at, std::string::npos) << where;
      if (at != std::string::npos) {
        EXPECT_EQ(where.find(u.note, at + 1), std::string::npos) << where;
      }
    }
  }
}

// The bundled flowline gives no key its options leave unused (its
// coefficient comes from the detailed data, so it gives no U), and its name
// says what its data say: buried, with air moving over the ground.
TEST_F(CaseChecks, BundledFlowlineDrawsNoNote) {
  const json c = example("flowline");
  const host_test::CaseRun r = run(c);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;
  EXPECT_EQ(r.summary.find("note:"), std::string::npos) << r.summary;
  const std::string name = c["name"];
  const json& d = c["heat_transfer"]["detailed"];
  EXPECT_TRUE(d.contains("burial_depth_in"));
  EXPECT_EQ(d["ambient_medium"], "air");
  EXPECT_NE(name.find("buried"), std::string::npos) << name;
  EXPECT_NE(name.find("air at 10 ft/s"), std::string::npos) << name;
}

// The given coefficient may be left out only where the detailed data
// compute it.
TEST_F(CaseChecks, GivenCoefficientIsRequiredUnlessComputed) {
  json c = example("oil_well");
  c["heat_transfer"].erase("u_btu_hr_ft2_F");
  const host_test::CaseRun r = run(c);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find("heat_transfer.u_btu_hr_ft2_F: missing"), std::string::npos) << r.err;
}

}  // namespace
