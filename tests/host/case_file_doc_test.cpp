// docs/case-file.md against the case-file reader: every key the document
// lists is one the reader accepts in its block, and every key the reader
// asks for is in the document. The reader's keys are those it asked for
// while reading the bundled examples and a case that holds every optional
// block and sub-block; the document's are the first cells of its table rows
// ("| `block.key` | ...").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/case_file.h"
#include "tests/host/host_test_support.h"

#ifndef PIPE_RUN_SOURCE_DIR
#define PIPE_RUN_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

// The keys of the document's tables: the first backquoted text of each row
// that starts with one.
std::set<std::string> document_keys(const fs::path& doc) {
  std::set<std::string> keys;
  std::ifstream in(doc);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::size_t end = line.find('`', 3);
    if (end != std::string::npos) keys.insert(line.substr(3, end - 3));
  }
  return keys;
}

// A case with every optional block and sub-block, each holding one of its
// keys at least, that the reader takes without complaint.
std::string full_case(const fs::path& examples) {
  return R"({
  "name": "every block",
  "fluid": {"model": "BLACKOIL", "api": 35.0, "gas_gravity": 0.7, "gor_scf_stb": 300.0,
            "water_cut_percent": 10.0},
  "geometry": {"mode": "elevation", "nodes": [
    {"distance_ft": 0.0, "elevation_ft": 0.0, "ambient_degF": 60.0},
    {"distance_ft": 1000.0, "elevation_ft": 10.0, "ambient_degF": 60.0},
    {"distance_ft": 2000.0, "elevation_ft": 0.0, "ambient_degF": 60.0}]},
  "pipe": {"flow_type": "tubing", "inner_diameter_in": 4.0, "wall_thickness_in": 0.25,
           "roughness_in": 0.0006},
  "heat_transfer": {"detailed": {"ambient_medium": "water", "water": {"density_lb_ft3": 64.0},
                                 "air": {"density_lb_ft3": 0.07},
                                 "coats": [{"thickness_in": 1.0, "conductivity": 0.1}]}},
  "correlations": {"vertical": "USER1", "horizontal": "BBR",
                   "vertical_codes": {"holdup": "BRIMIN"},
                   "horizontal_codes": {"map": "MGA", "source": "ZWK"}},
  "methods": {"single_phase_method": "AGA", "segment_tolerances": [{"mode": 1}]},
  "engine_settings": {"supp": {"88": 200}, "pressure_limits_off": false},
  "segments": {"minimum": 2},
  "settings": {"enthalpy_option": 2, "switches": [22]},
  "inlet": {"pressure_psia": 2000.0, "temperature_degF": 150.0, "rate": 100.0, "rate_type": "LIQ"},
  "flow_regime_maps": [{"node": 2, "method": "TD"}],
  "completion": {"layer_pressure_psia": 2500.0, "inflow_model": "SSOIL", "permeability_md": 100.0,
                 "thickness_ft": 50.0, "interval_end_ft": 1000.0},
  "wax": {"model": "BP", "data_file": ")" +
         (examples / "waxy_flowline_bp.dat").string() + R"(", "time_step_h": 24.0, "steps": 1},
  "plugin": {"library": "./libnot_loaded_by_the_reader.so", "routine": "r", "link_type": 3}
})";
}

class CaseFileDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = host_test::source_dir(PIPE_RUN_SOURCE_DIR);
    dir_ = host_test::make_temp_dir("pipe-run-doc");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
    doc_ = document_keys(source_ / "docs" / "case-file.md");
    ASSERT_FALSE(doc_.empty()) << "no keys in " << source_ / "docs" / "case-file.md";
    std::vector<fs::path> cases;
    for (const auto& e : fs::directory_iterator(source_ / "examples"))
      if (e.path().extension() == ".json") cases.push_back(e.path());
    ASSERT_FALSE(cases.empty());
    const fs::path full = dir_ / "full.json";
    std::ofstream(full) << full_case(source_ / "examples");
    cases.push_back(full);
    for (const fs::path& c : cases) {
      try {
        piperun::read_case(c.string(), &asked_);
      } catch (const piperun::CaseError& e) {
        FAIL() << c << " is not read: " << e.what();
      }
    }
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }

  fs::path source_, dir_;
  std::set<std::string> doc_, asked_;
};

// The reader's report is what the unknown-key check goes by: a key of the
// file in an object of a list is named through the list, a top-level key
// alone.
TEST_F(CaseFileDoc, TheReaderReportsTheKeysOfEachBlockByTheirPath) {
  for (const char* key : {"name", "fluid", "fluid.model", "geometry.nodes[].distance_ft",
                          "geometry.nodes[].md_ft", "heat_transfer.detailed.coats[].thickness_in",
                          "heat_transfer.detailed.water.density_lb_ft3", "flow_regime_maps[].node",
                          "wax.data_file", "plugin.routine", "completion.interval_end_ft",
                          "correlations.vertical_codes.holdup", "methods.segment_tolerances[].mode",
                          "engine_settings.supp"})
    EXPECT_TRUE(asked_.count(key)) << key;
  EXPECT_FALSE(asked_.count("nodes[].md_ft"));
  EXPECT_FALSE(asked_.count("md_ft"));
  // A parameter number of the settings block is an entry of its table, not a
  // key of its own.
  EXPECT_FALSE(asked_.count("engine_settings.supp.88"));
}

TEST_F(CaseFileDoc, EveryKeyTheReaderAsksForIsDocumented) {
  for (const std::string& key : asked_)
    EXPECT_TRUE(doc_.count(key)) << "docs/case-file.md does not list `" << key << "`";
}

TEST_F(CaseFileDoc, EveryDocumentedKeyIsAcceptedInItsBlock) {
  for (const std::string& key : doc_)
    EXPECT_TRUE(asked_.count(key))
        << "docs/case-file.md lists `" << key
        << "`, which the reader does not accept there (or no case of this test holds its "
           "block: add the block to full_case)";
}

// A user finds the document from the program's help and the README.
TEST_F(CaseFileDoc, HelpAndReadmePointToTheDocument) {
  const fs::path out = dir_ / "help.txt", err = dir_ / "help.err";
  const host_test::Spawned s =
      host_test::spawn_program(host_test::pipe_run_program(), {"--help"}, out, err);
  ASSERT_TRUE(s.ran) << s.error;
  EXPECT_EQ(s.exit_code, 0);
  EXPECT_NE(host_test::slurp(out).find("docs/case-file.md"), std::string::npos)
      << host_test::slurp(out);
  EXPECT_NE(host_test::slurp(source_ / "README.md").find("docs/case-file.md"), std::string::npos);
}

}  // namespace
