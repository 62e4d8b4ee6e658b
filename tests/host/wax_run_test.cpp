// pipe-run over the time steps of a waxy flowline: the bundled case through
// the BP stand-in plug-in, its per-step CSV and plots, and bad wax input.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::slurp;

class WaxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = host_test::pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << "pipe-run is not built: " << program_;
    source_ = host_test::source_dir(fs::path(__FILE__).parent_path().parent_path().parent_path());
    dir_ = host_test::make_temp_dir("pipe-wax");
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }
  host_test::CaseRun run(const fs::path& case_file, const fs::path& out) {
    return host_test::run_case(program_, case_file, out, dir_ / "stdout.txt", dir_ / "stderr.txt");
  }
  // A bundled example's text with each (from, to) replaced once; a failure
  // when one is not there.
  std::string example_with(const char* example,
                           std::initializer_list<std::pair<std::string, std::string>> edits) {
    std::ifstream in(source_ / "examples" / example);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      if (at == std::string::npos) {
        ADD_FAILURE() << from << " is not in " << example;
        continue;
      }
      text.replace(at, from.size(), to);
    }
    return text;
  }
  fs::path program_, source_, dir_;
};

TEST_F(WaxRun, BundledFlowlineWaxesStepByStep) {
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(source_ / "examples" / "waxy_flowline.json", out);
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.summary << r.err;
  for (int step = 1; step <= 5; ++step)
    EXPECT_NE(r.summary.find("wax step " + std::to_string(step) + " ("), std::string::npos)
        << r.summary;
  // One plot, a curve of the thickness after each step (a block of wax.dat
  // each), the step's time in the key.
  const std::string gp = slurp(out / "wax.gp");
  for (int step = 1; step <= 5; ++step) {
    EXPECT_NE(gp.find("index " + std::to_string(step - 1) + " using 1:2 with steps"),
              std::string::npos)
        << gp;
    EXPECT_NE(gp.find("title '" + std::to_string(168 * step) + " h (step " +
                      std::to_string(step) + ")'"),
              std::string::npos)
        << gp;
  }
  EXPECT_EQ(gp.find("index 5 "), std::string::npos);
  if (fs::exists(out / "profile.png")) {  // gnuplot is there
    EXPECT_TRUE(fs::exists(out / "wax.png"));
  }
  // The model's variables file goes to the output directory.
  EXPECT_TRUE(fs::exists(out / "variables.txt"));

  // Per position, the thickness after each step is at least the one before,
  // and somewhere it grows.
  std::ifstream csv(out / "wax.csv");
  std::string line;
  std::getline(csv, line);
  std::map<double, std::map<int, double>> by_position;
  while (std::getline(csv, line)) {
    std::istringstream f(line);
    std::string cell;
    std::vector<double> v;
    while (std::getline(f, cell, ',')) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 9u) << line;
    by_position[v[3]][static_cast<int>(v[0])] = v[4];
  }
  ASSERT_GT(by_position.size(), 10u);
  bool grew = false;
  for (const auto& [x, steps] : by_position) {
    ASSERT_EQ(steps.size(), 5u) << x;
    for (int s = 2; s <= 5; ++s) {
      EXPECT_GE(steps.at(s), steps.at(s - 1)) << x << " ft, step " << s;
      grew = grew || steps.at(s) > steps.at(s - 1);
    }
    EXPECT_GE(steps.at(1), 0.0);
  }
  EXPECT_TRUE(grew);
}

// The key entries of wax.gp: "NaN with linespoints lc rgb '#...' lw W pt P
// ps S title '...'", as (colour and point type, title).
std::vector<std::pair<std::string, std::string>> wax_keys(const std::string& gp) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (std::size_t at = gp.find("NaN with linespoints"); at != std::string::npos;
       at = gp.find("NaN with linespoints", at + 1)) {
    const std::string line = gp.substr(at, gp.find('\n', at) - at);
    const std::size_t lc = line.find("lc "), pt = line.find(" pt "), ps = line.find(" ps ");
    const std::size_t title = line.find("title '");
    if (lc == std::string::npos || pt == std::string::npos || title == std::string::npos) continue;
    keys.emplace_back(line.substr(lc, line.find(" lw") - lc) + line.substr(pt, ps - pt),
                      line.substr(title + 7, line.rfind('\'') - title - 7));
  }
  return keys;
}

// Ten steps: each curve has a colour and marker of its own, its time in the
// key; the distance axis ends where the line ends, and each step's block
// closes there with the last segment's thickness, so that the last segment
// is drawn as the others are.
TEST_F(WaxRun, TenStepsStayApartAndReachTheEndOfTheLine) {
  std::string text = slurp(source_ / "examples" / "waxy_flowline.json");
  const std::string from = "\"steps\": 5";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"steps\": 10");
  fs::copy_file(source_ / "examples" / "waxy_flowline_bp.dat", dir_ / "waxy_flowline_bp.dat");
  std::ofstream(dir_ / "ten.json") << text;
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(dir_ / "ten.json", out);
  ASSERT_EQ(r.exit_code, 0) << r.summary << r.err;
  const std::string gp = slurp(out / "wax.gp");
  const auto keys = wax_keys(gp);
  ASSERT_EQ(keys.size(), 10u) << gp;
  std::set<std::string> colours, points;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    colours.insert(keys[k].first.substr(0, keys[k].first.find(" pt")));
    points.insert(keys[k].first.substr(keys[k].first.find(" pt")));
    EXPECT_EQ(keys[k].second, std::to_string(168 * (k + 1)) + " h (step " +
                                  std::to_string(k + 1) + ")");
  }
  EXPECT_EQ(colours.size(), 10u) << gp;
  EXPECT_EQ(points.size(), 10u) << gp;
  // Three legs of 8800 ft rising or falling 20, 20 and 10 ft: the line is
  // 2 sqrt(8800^2 + 20^2) + sqrt(8800^2 + 10^2) = 26400.0511 ft long along
  // the pipe, the measure of the deposit's positions.
  const std::size_t at = gp.find("set xrange [0:");
  ASSERT_NE(at, std::string::npos) << gp;
  const double end = std::stod(gp.substr(at + 14));
  EXPECT_NEAR(end, 26400.0511, 1e-3);
  // Each block of wax.dat ends at the line's end with the thickness of the
  // segment before it.
  std::istringstream dat(slurp(out / "wax.dat"));
  std::string line;
  std::vector<std::vector<double>> block;
  int closed = 0;
  auto close = [&] {
    if (block.size() < 2) return;
    EXPECT_DOUBLE_EQ(block.back()[0], end);
    EXPECT_DOUBLE_EQ(block.back()[1], block[block.size() - 2][1]);
    EXPECT_LT(block[block.size() - 2][0], end);
    ++closed;
  };
  while (std::getline(dat, line)) {
    if (line.empty()) {
      close();
      block.clear();
      continue;
    }
    if (line[0] == '#') continue;
    std::istringstream f(line);
    std::vector<double> v(3);
    f >> v[0] >> v[1] >> v[2];
    block.push_back(v);
  }
  close();
  EXPECT_EQ(closed, 10);
  EXPECT_EQ(slurp(out / "wax.png").rfind("\x89PNG", 0), 0u);
}

// The wax.csv rows of a run: (step, position) -> thickness.
std::map<std::pair<int, double>, double> thickness_rows(const fs::path& csv_file) {
  std::map<std::pair<int, double>, double> rows;
  std::ifstream csv(csv_file);
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    std::istringstream f(line);
    std::string cell;
    std::vector<double> v;
    while (std::getline(f, cell, ',')) v.push_back(std::stod(cell));
    if (v.size() == 9) rows[{static_cast<int>(v[0]), v[3]}] = v[4];
  }
  return rows;
}

// A hot line through the KAZ stand-in, whose deposition rate is max(0, 360 K
// - wall) x 1e-9 m/s: the insulated first mile keeps its wall above 360 K
// (188.3 F; the liquid enters at 250 F and loses little) and stays clean,
// the bare second mile waxes once its wall has cooled below it, more at each
// step. The built-in test mode of switch 818 gives the same deposit.
TEST_F(WaxRun, HotLineWaxesOnlyWhereItsWallIsBelow360K) {
  const fs::path out = dir_ / "out";
  const fs::path case_file = source_ / "examples" / "waxy_hot_line.json";
  const host_test::CaseRun r = run(case_file, out);
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << r.summary << r.err;
  const auto rows = thickness_rows(out / "wax.csv");
  ASSERT_GT(rows.size(), 30u);
  bool bare_grew = false;
  for (const auto& [key, t] : rows) {
    const auto [step, x] = key;
    if (x < 5280.0) {
      EXPECT_EQ(t, 0.0) << "insulated, step " << step << " at " << x;
    }
    if (step > 1 && rows.count({step - 1, x})) {
      EXPECT_GE(t, rows.at({step - 1, x})) << x;
      bare_grew = bare_grew || t > rows.at({step - 1, x});
    }
  }
  EXPECT_TRUE(bare_grew);
  // The line's far end is below 360 K: it waxes.
  EXPECT_GT(rows.rbegin()->second, 0.0);

  // The same case in switch 818's test mode.
  std::ifstream in(case_file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const std::string from = "\"ambient_profile\": true";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), from + ", \"switches\": [818, 366]");
  // The data file beside the copied case.
  fs::copy_file(source_ / "examples" / "waxy_hot_line_kaz.dat", dir_ / "waxy_hot_line_kaz.dat");
  std::ofstream(dir_ / "test_mode.json") << text;
  const fs::path out2 = dir_ / "out2";
  const host_test::CaseRun r2 = run(dir_ / "test_mode.json", out2);
  ASSERT_EQ(r2.exit_code, 0) << r2.summary << r2.err;
  const auto rows2 = thickness_rows(out2 / "wax.csv");
  ASSERT_EQ(rows2.size(), rows.size());
  for (const auto& [key, t] : rows) {
    ASSERT_TRUE(rows2.count(key));
    EXPECT_NEAR(rows2.at(key), t, 1e-9 * (1.0 + t)) << key.first << " at " << key.second;
  }
}

// The hot line with an oil of 16.2 lb/ft3, below the KAZ model's LIQDENS
// range (400 to 1200 kg/m3, 25.0 to 74.9 lb/ft3): the run fails, and why
// stands in its message file and on its error output, not only on a
// console the run never opened.
TEST_F(WaxRun, KazRefusalReasonReachesTheMessageFileAndErrors) {
  const std::string text = example_with(
      "waxy_hot_line.json", {{"\"oil_density_lb_ft3\": 50.0", "\"oil_density_lb_ft3\": 16.2"}});
  fs::copy_file(source_ / "examples" / "waxy_hot_line_kaz.dat", dir_ / "waxy_hot_line_kaz.dat");
  std::ofstream(dir_ / "light.json") << text;
  const fs::path out = dir_ / "out";
  const host_test::CaseRun r = run(dir_ / "light.json", out);
  ASSERT_TRUE(r.ran) << r.err;
  EXPECT_EQ(r.exit_code, 1) << r.summary << r.err;
  EXPECT_NE(r.err.find("The current value of LIQDENS is 16.2 and it is out of range; The minimum "
                       "& maximum values are: 25.0 and 74.9"),
            std::string::npos)
      << r.err;
  const std::string messages = slurp(out / "messages.txt");
  EXPECT_NE(messages.find(" The current value of LIQDENS is   16.2     and it is out of range"),
            std::string::npos)
      << messages;
}

// A data file that is gone when the model reads it ends the run with exit
// 1 naming the file, for each model that reads one. The file stands in
// --out under a name pipe-run clears before it runs (wax.dat), so the case
// file names a file that exists when it is read and is gone by the steps.
TEST_F(WaxRun, DataFileGoneBeforeTheStepsIsAnErrorNamingIt) {
  struct Case {
    const char* example;
    const char* data_file;
    const char* model;  // the case's model, replaced by this one
  };
  const Case cases[] = {{"waxy_flowline.json", "waxy_flowline_bp.dat", "BP"},
                        {"waxy_hot_line.json", "waxy_hot_line_kaz.dat", "KAZS"},
                        {"waxy_hot_line.json", "waxy_hot_line_kaz.dat", "KAZM"}};
  for (const Case& c : cases) {
    const fs::path out = dir_ / (std::string("out_") + c.model);
    fs::create_directories(out);
    const fs::path data = out / "wax.dat";
    fs::copy_file(source_ / "examples" / c.data_file, data);
    const std::string text = example_with(
        c.example, {{std::string("\"") + c.data_file + "\"", "\"" + data.string() + "\""},
                    {std::string("\"model\": \"") + (c.model[0] == 'B' ? "BP" : "KAZS") + "\"",
                     std::string("\"model\": \"") + c.model + "\""}});
    const fs::path case_file = dir_ / (std::string(c.model) + ".json");
    std::ofstream(case_file) << text;
    const host_test::CaseRun r = run(case_file, out);
    ASSERT_TRUE(r.ran) << r.err;
    EXPECT_EQ(r.exit_code, 1) << c.model << "\n" << r.summary << r.err;
    const std::string said = std::string(c.model) + " wax model: data file \"" + data.string() +
                             "\" cannot be read (No such file or directory)";
    EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    EXPECT_NE(r.summary.find(said), std::string::npos) << r.summary;
  }
}

TEST_F(WaxRun, BadWaxInputNamesTheField) {
  const fs::path c = dir_ / "bad.json";
  std::ifstream in(source_ / "examples" / "waxy_flowline.json");
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  const std::string from = "\"model\": \"BP\"";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"model\": \"WAXY\"");
  std::ofstream(c) << text;
  const host_test::CaseRun r = run(c, dir_ / "out");
  ASSERT_TRUE(r.ran) << r.err;
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("wax.model"), std::string::npos) << r.err;
}

}  // namespace
