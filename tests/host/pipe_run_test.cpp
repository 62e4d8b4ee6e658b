// pipe-run as a program: bad case files are refused with the field named
// and exit status 2; the bundled oil well runs to its end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

#ifndef PIPE_RUN_SOURCE_DIR
#define PIPE_RUN_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
using host_test::slurp;

struct RunResult {
  int exit_code = -1;
  std::string err;
  std::string out;
};

class PipeRun : public host_test::ProgramTest {
 protected:
  PipeRun() : ProgramTest("pipe-run-test", PIPE_RUN_SOURCE_DIR) {}

  RunResult run(const std::vector<std::string>& args) {
    RunResult r;
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const host_test::Spawned s = host_test::spawn_program(program_, args, out, err);
    if (!s.ran) {
      r.err = s.error;
      return r;
    }
    r.exit_code = s.exit_code;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // The oil-well example with one change made by edit.
  fs::path write_case(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p;
  }
  std::string oil_well() { return slurp(source_ / "examples" / "oil_well.json"); }

  std::string example(const std::string& name) { return slurp(source_ / "examples" / name); }

  // The example with each (from, to) change made in turn.
  std::string edited(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text = example(name);
    for (const auto& [from, to] : changes) text = replace(text, from, to);
    return text;
  }

  static std::string replace(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  }
};

TEST_F(PipeRun, BadCaseFilesNameTheFieldAndExitTwo) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"missing field", "\"inner_diameter_in\": 2.441,", "", "pipe.inner_diameter_in: missing"},
      {"wrong type", "\"api\": 35.0", "\"api\": \"thirty-five\"", "fluid.api: expected a number"},
      {"negative diameter", "\"inner_diameter_in\": 2.441", "\"inner_diameter_in\": -2.441",
       "pipe.inner_diameter_in: must be above 0"},
      {"node without ambient", "{\"md_ft\": 6000.0, \"tvd_ft\": 6000.0, \"ambient_degF\": 170.0}",
       "{\"md_ft\": 6000.0, \"tvd_ft\": 6000.0}", "geometry.nodes[1].ambient_degF: missing"},
      {"unknown fluid model", "\"BLACKOIL\"", "\"STEAM\"", "fluid.model"},
      {"not JSON", "{", "{{", "not valid JSON"},
  };
  for (const Case& c : cases) {
    const fs::path p = write_case("bad.json", replace(oil_well(), c.from, c.to));
    const RunResult r = run({p.string(), "--out", (dir_ / "out").string()});
    EXPECT_EQ(r.exit_code, 2) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.field), std::string::npos) << c.name << ": " << r.err;
  }
  EXPECT_EQ(run({}).exit_code, 2);
  EXPECT_EQ(run({(dir_ / "no-such-case.json").string()}).exit_code, 2);
}

TEST_F(PipeRun, DetailedHeatTransferNeedsTheAmbientMedium) {
  const std::string flowline = slurp(source_ / "examples" / "flowline.json");
  const fs::path p = write_case("no-medium.json",
                                replace(flowline, "\"ambient_medium\": \"air\",", ""));
  const RunResult r = run({p.string(), "--out", (dir_ / "out").string()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("heat_transfer.detailed.ambient_medium: missing"), std::string::npos)
      << r.err;
}

TEST_F(PipeRun, OilWellRunsAndWritesItsResultsUnderOut) {
  const fs::path out = dir_ / "deep" / "out";
  const RunResult r = run({(source_ / "examples" / "oil_well.json").string(), "--out", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("status: 0"), std::string::npos) << r.out;
  const std::string csv = slurp(out / "segments.csv");
  std::istringstream lines(csv);
  std::string header, row, last;
  std::getline(lines, header);
  EXPECT_EQ(header.rfind("section,segment,md_ft,tvd_ft,", 0), 0u) << header;
  int rows = 0;
  while (std::getline(lines, row)) {
    ++rows;
    last = row;
  }
  // Four sections of 2000 ft with segments of at most 500 ft: 5 each.
  EXPECT_EQ(rows, 20);
  EXPECT_TRUE(fs::exists(out / "summary.txt"));
  EXPECT_TRUE(fs::exists(out / "report.txt"));
}

struct Refusal {
  const char* name;
  const char* example;
  std::vector<std::pair<std::string, std::string>> changes;
  const char* says;
};

// What the stream manager or the engine would refuse without saying why is
// refused when the case is read, naming the field.
TEST_F(PipeRun, ValuesTheRunCannotTakeAreRefusedNamingTheField) {
  const std::string long_name(81, 'n');
  std::string wide_name;
  for (int k = 0; k < 50; ++k) wide_name += "\u00e9";  // 50 characters, 100 bytes
  const std::vector<Refusal> cases = {
      {"number too large",
       "oil_well.json",
       {{"\"api\": 35.0", "\"api\": 1e999"}},
       "fluid.api: number out of range"},
      {"gas gravity 0.1",
       "oil_well.json",
       {{"\"gas_gravity\": 0.70", "\"gas_gravity\": 0.1"}},
       "fluid.gas_gravity: must be from 0.5 to 2"},
      {"gas gravity 10",
       "oil_well.json",
       {{"\"gas_gravity\": 0.70", "\"gas_gravity\": 10"}},
       "fluid.gas_gravity: must be from 0.5 to 2"},
      {"API 1000",
       "oil_well.json",
       {{"\"api\": 35.0", "\"api\": 1000"}},
       "fluid.api: must be from 0 to 100"},
      {"CO2 fraction 1",
       "oil_well.json",
       {{"\"api\": 35.0", "\"api\": 35.0, \"co2_fraction\": 1"}},
       "fluid.co2_fraction: must be from 0 to 0.9"},
      {"bubble point alone",
       "oil_well.json",
       {{"\"api\": 35.0", "\"api\": 35.0, \"bubble_point_psia\": 2000"}},
       "fluid.bubble_point_temperature_degF: missing"},
      {"constant fluid without gas density",
       "oil_well.json",
       {{"\"BLACKOIL\"", "\"CONST\""},
        {"\"api\": 35.0,", ""},
        {"\"water_gravity\": 1.05", ""},
        {"\"water_cut_percent\": 30.0,", "\"water_cut_percent\": 30.0"}},
       "fluid.gas_density_lb_ft3: missing"},
      {"inlet at 5 F",
       "oil_well.json",
       {{"\"temperature_degF\": 200.0", "\"temperature_degF\": 5"}},
       "inlet.temperature_degF: must be from 10 to 600 degF"},
      {"inlet at 0.5 psia",
       "oil_well.json",
       {{"\"pressure_psia\": 3000.0", "\"pressure_psia\": 0.5"}},
       "inlet.pressure_psia: must be from 1 to 20000 psia"},
      {"ambient of 700 F",
       "oil_well.json",
       {{"\"ambient_degF\": 200.0", "\"ambient_degF\": 700"}},
       "geometry.nodes[0].ambient_degF: must be from 10 to 600"},
      {"gas rate without gas",
       "oil_well.json",
       {{"\"gor_scf_stb\": 600.0", "\"gor_scf_stb\": 0"}, {"\"LIQ\"", "\"GAS\""}},
       "inlet.rate_type: \"GAS\" needs a fluid with gas"},
      {"gas well all water",
       "gas_well.json",
       {{"\"water_cut_percent\": 5.0", "\"water_cut_percent\": 100"}},
       "inlet.rate_type: \"GAS\" needs a fluid with gas"},
      {"negative rate",
       "oil_well.json",
       {{"\"rate\": 1500.0", "\"rate\": -1500"}},
       "inlet.rate: must not be negative (the direction of flow is settings.direction)"},
      {"unknown correlation",
       "oil_well.json",
       {{"\"vertical\": \"BBR\"", "\"vertical\": \"XYZ\""}},
       "correlations.vertical: \"XYZ\" is not a correlation name"},
      {"correlation 1",
       "oil_well.json",
       {{"\"horizontal\": \"BBR\"", "\"horizontal\": \"1\""}},
       "correlations.horizontal: \"1\" is not a correlation name"},
      {"correlation *",
       "oil_well.json",
       {{"\"vertical\": \"BBR\"", "\"vertical\": \"*\""}},
       "correlations.vertical: \"*\" is not a correlation name"},
      {"correlation NUL",
       "oil_well.json",
       {{"\"vertical\": \"BBR\"", "\"vertical\": \"\\u0000\""}},
       "correlations.vertical:"},
      {"measured depth turns back",
       "oil_well.json",
       {{"{\"md_ft\": 4000.0, \"tvd_ft\": 4000.0", "{\"md_ft\": 9000.0, \"tvd_ft\": 4000.0"}},
       "geometry.nodes[2].md_ft: turns back"},
      {"depth beyond reach",
       "oil_well.json",
       {{"{\"md_ft\": 8000.0, \"tvd_ft\": 8000.0", "{\"md_ft\": 1e12, \"tvd_ft\": 1e12"}},
       "geometry.nodes[0].md_ft: beyond"},
      {"annulus outer diameter below the tubing",
       "oil_well.json",
       {{"\"tubing\"", "\"annulus\""},
        {"\"roughness_in\": 0.0006",
         "\"roughness_in\": 0.0006, \"outer_diameter_in\": 2.0, \"casing_inner_diameter_in\": "
         "6.0"}},
       "pipe.outer_diameter_in: not above the tubing inner diameter"},
      {"coat name of 81 characters",
       "flowline.json",
       {{"\"polypropylene insulation\"", "\"" + long_name + "\""}},
       "coats[0].name: longer than 80 characters"},
      {"coat name of 100 bytes",
       "flowline.json",
       {{"\"polypropylene insulation\"", "\"" + wide_name + "\""}},
       "coats[0].name: its 50 characters take 100 bytes"},
      {"detailed data the option does not use",
       "flowline.json",
       {{"\"enthalpy_option\": 2", "\"enthalpy_option\": 1"}},
       "heat_transfer.detailed: used only with settings.enthalpy_option 2"},
  };
  for (const Refusal& c : cases) {
    const fs::path p = write_case("bad.json", edited(c.example, c.changes));
    const RunResult r = run({p.string(), "--out", (dir_ / "out").string()});
    EXPECT_EQ(r.exit_code, 2) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
}

// Failures found by the engine end with exit 1 and say why on standard
// error and in the summary.
TEST_F(PipeRun, EngineFailuresSayWhy) {
  const Refusal cases[] = {
      {"segment count past the memory bound",
       "oil_well.json",
       {{"\"minimum\": 1", "\"minimum\": 1000000"}},
       "minimum_segments 1000000 is above"},
      // The gas well cannot bring its outlet down to 14.7 psia: the search
      // stops at about 38 psia, which is no success.
      {"outlet pressure out of reach",
       "gas_well.json",
       {{"\"outlet_pressure_psia\": 1200.0", "\"outlet_pressure_psia\": 14.7"}},
       "the outlet pressure of 14.7 psia was not met"},
  };
  for (const Refusal& c : cases) {
    const fs::path out = dir_ / "out";
    const fs::path p = write_case("bad.json", edited(c.example, c.changes));
    const RunResult r = run({p.string(), "--out", out.string()});
    EXPECT_EQ(r.exit_code, 1) << c.name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(slurp(out / "summary.txt").find(c.says), std::string::npos) << c.name;
    EXPECT_EQ(slurp(out / "summary.txt").find("(completed)"), std::string::npos) << c.name;
  }
}

// A step whose vertical depth exceeds its measured depth by rounding is
// taken as vertical, with a note; the default vertical correlation is one
// this build computes.
TEST_F(PipeRun, RoundingOfTheSurveyAndTheDefaultCorrelationsRun) {
  const fs::path p = write_case(
      "round.json",
      edited("oil_well.json",
             {{"{\"md_ft\": 6000.0, \"tvd_ft\": 6000.0", "{\"md_ft\": 6000.0, \"tvd_ft\": 5999.99"},
              {"\"correlations\": {\"vertical\": \"BBR\", \"horizontal\": \"BBR\"},", ""}}));
  const RunResult r = run({p.string(), "--out", (dir_ / "out").string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("geometry.nodes[1].tvd_ft: changes by 2000.01 ft over 2000 ft of measured "
                       "depth; the step is taken as vertical"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("status: 0"), std::string::npos) << r.out;
}

// A given coefficient of 0 is no heat transfer under every enthalpy option:
// option 2, which otherwise computes the coefficient, gives the outlet of
// option 1 (the same adiabatic march), while a coefficient of 2 under
// option 1 cools the oil by more than 30 F over the 8000 ft.
TEST_F(PipeRun, ZeroCoefficientIsAdiabaticUnderEveryOption) {
  auto outlet_with = [&](const char* option, const char* u) {
    const fs::path out = dir_ / (std::string("out") + option + u);
    const fs::path p = write_case(
        "u.json",
        edited("oil_well.json",
               {{"\"u_btu_hr_ft2_F\": 2.0", std::string("\"u_btu_hr_ft2_F\": ") + u},
                {"\"enthalpy_option\": 1", std::string("\"enthalpy_option\": ") + option}}));
    const RunResult r = run({p.string(), "--out", out.string()});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return host_test::summary_state(slurp(out / "summary.txt"), "outlet:");
  };
  const auto one = outlet_with("1", "0"), two = outlet_with("2", "0"),
             cooled = outlet_with("1", "2");
  ASSERT_TRUE(one && two && cooled);
  // Both are the same march with no heat term: equal to the printed digits.
  EXPECT_NEAR(two->temperature, one->temperature, 1e-3);
  EXPECT_NEAR(two->pressure, one->pressure, 1e-3);
  EXPECT_GT(one->temperature - cooled->temperature, 30.0);
}

// A march stopped by the pressure limit: the summary says where it stopped,
// with the values of the last row, and that row is marked.
TEST_F(PipeRun, AStoppedMarchIsReportedWhereItStopped) {
  const fs::path out = dir_ / "out";
  const fs::path p = write_case(
      "low.json",
      edited("oil_well.json", {{"\"pressure_psia\": 3000.0", "\"pressure_psia\": 300"}}));
  const RunResult r = run({p.string(), "--out", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string summary = slurp(out / "summary.txt");
  EXPECT_NE(summary.find("status: -1"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("outlet:"), std::string::npos) << summary;
  EXPECT_NE(summary.find("<- the march stopped in this segment"), std::string::npos) << summary;
  const auto stopped = host_test::summary_state(summary, "stopped:");
  const auto csv = host_test::read_csv(out / "segments.csv");
  ASSERT_TRUE(stopped && csv && !csv->rows.empty());
  const std::vector<std::string>& last = csv->rows.back();
  ASSERT_EQ(last.size(), csv->names.size());
  EXPECT_EQ(last.back(), "march stopped");
  EXPECT_DOUBLE_EQ(std::stod(last[6]), stopped->pressure);
  EXPECT_NEAR(std::stod(last[7]), stopped->temperature, 1e-4);
  for (std::size_t k = 0; k + 1 < csv->rows.size(); ++k)
    EXPECT_EQ(csv->rows[k].size(), csv->names.size() - 1);  // no note on the others
}

// Everything lands under --out whatever its length.
TEST_F(PipeRun, ALongOutPathKeepsEveryFileInside) {
  const fs::path parent = dir_ / std::string(100, 'd');
  const fs::path out = parent / std::string(50, 'e');
  const RunResult r =
      run({(source_ / "examples" / "oil_well.json").string(), "--out", out.string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(parent)) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{std::string(50, 'e')});
  for (const char* name : {"report.txt", "messages.txt", "summary.txt", "segments.csv"})
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  EXPECT_NE(slurp(out / "messages.txt").find("pipe writing to message file"), std::string::npos);
}

TEST_F(PipeRun, ASecondRunIntoTheSameOutIsRefused) {
  const fs::path out = dir_ / "out";
  fs::create_directories(out);
  const int fd = ::open(out.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const RunResult r =
      run({(source_ / "examples" / "oil_well.json").string(), "--out", out.string()});
  ::close(fd);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("is in use by another pipe-run"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out / "summary.txt"));
}

// A failed run leaves none of an earlier run's outputs beside its own.
TEST_F(PipeRun, TheEarlierRunsOutputsAreRemoved) {
  const fs::path out = dir_ / "out";
  ASSERT_EQ(
      run({(source_ / "examples" / "oil_well.json").string(), "--out", out.string()}).exit_code, 0);
  ASSERT_TRUE(fs::exists(out / "segments.csv"));
  const fs::path p =
      write_case("bad.json", edited("oil_well.json", {{"\"minimum\": 1", "\"minimum\": 1000000"}}));
  ASSERT_EQ(run({p.string(), "--out", out.string()}).exit_code, 1);
  for (const char* name : {"profile.png", "profile.gp", "profile.dat"})
    EXPECT_FALSE(fs::exists(out / name)) << name;
  EXPECT_EQ(host_test::read_csv(out / "segments.csv")->rows.size(), 0u);
}

// Links planted under --out are replaced, never followed.
TEST_F(PipeRun, LinksInOutAreNotFollowed) {
  const fs::path out = dir_ / "out";
  fs::create_directories(out);
  const fs::path target = dir_ / "precious.txt";
  std::ofstream(target) << "keep";
  for (const char* name :
       {"summary.txt", "report.txt", "segments.csv", "profile.png", "errors.txt"})
    fs::create_symlink(target, out / name);
  const RunResult r =
      run({(source_ / "examples" / "oil_well.json").string(), "--out", out.string()});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(slurp(target), "keep");
  for (const char* name : {"summary.txt", "report.txt", "segments.csv", "errors.txt"}) {
    EXPECT_FALSE(fs::is_symlink(out / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  }
}

}  // namespace
