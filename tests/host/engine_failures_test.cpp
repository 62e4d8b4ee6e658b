// Runs of the built pipe-run that the engine ends with an error: the run
// exits 1 and its error output and message file say what went wrong, in the
// engine's own words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace host_test;

class EngineFailures : public ProgramTest {
 protected:
  EngineFailures() : ProgramTest("pipe-engine-failures", PIPE_RUN_SOURCE_DIR) {}
  json example(const std::string& name) {
    std::ifstream in(source_ / "examples" / name);
    return json::parse(in);
  }
  CaseRun run(const json& c) {
    std::ofstream(dir_ / "case.json") << c.dump(2);
    return run_case(program_, dir_ / "case.json", dir_ / "out", dir_ / "stdout.txt",
                    dir_ / "stderr.txt");
  }
  std::string messages() { return slurp(dir_ / "out" / "messages.txt"); }
};

// The horizontal well asked for 1200 psia at its heel: the search's march
// runs out of pressure in the first section, so no inlet pressure gives
// that outlet. That is an unmet target, not a completed run.
TEST_F(EngineFailures, OutletPressureSearchEndedByAPhysicalLimitIsAnUnmetTarget) {
  json c = example("horizontal_oil_well.json");
  c["outlet_pressure_psia"] = 1200.0;
  const CaseRun r = run(c);
  ASSERT_TRUE(r.ran) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.summary;
  for (const std::string& said : {r.err, messages()}) {
    EXPECT_NE(said.find("outlet pressure of 1200 psia was not met"), std::string::npos) << said;
    EXPECT_NE(said.find("stopped at 0 psia before the outlet"), std::string::npos) << said;
  }
}

// The oil well marched back from 200 psia at 30,000 stb/d: the pressure it
// needs down the well climbs past what the fluid correlations describe, so
// no inlet state gives that outlet. The run says so and what it reached.
TEST_F(EngineFailures, BackwardMarchThatCannotReachItsTargetSaysSo) {
  json c = example("oil_well.json");
  c["settings"]["enthalpy_option"] = 0;
  c["outlet_pressure_psia"] = 200.0;
  c["inlet"]["rate"] = 30000.0;
  const CaseRun r = run(c);
  ASSERT_TRUE(r.ran) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.summary;
  for (const std::string& said : {r.err, messages()}) {
    EXPECT_NE(said.find("outlet pressure of 200 psia cannot be reached"), std::string::npos)
        << said;
    EXPECT_NE(said.find("the march back from it reached"), std::string::npos) << said;
  }
}

}  // namespace
