// What the case-file reader of pipe-run refuses or notes, through the built
// program as a user runs it: unknown keys, missing fluid keys, keys the
// chosen options leave unused, and values the engine would refuse without
// naming the field (exit 2 with the field's name).
#include <gtest/gtest.h>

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

  json example(const std::string& name) {
    std::ifstream in(source_ / "examples" / (name + ".json"));
    return json::parse(in);
  }
  host_test::CaseRun run(const json& c, const std::string& name = "case") {
    const fs::path p = dir_ / (name + ".json");
    std::ofstream(p) << c.dump(2);
    return host_test::run_case(program_, p, dir_ / name, dir_ / "stdout.txt",
                               dir_ / "stderr.txt");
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

}  // namespace
