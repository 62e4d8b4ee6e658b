// pipe-run's pictures, checked in the gnuplot scripts it writes and
// rendered: a line along its distance above its elevation, a well with its
// depth downward, holdup and flow regime beside pressure and temperature,
// keys beside the axes, a temperature axis that does not stretch a fraction
// of a degree, and map names that neither touch a boundary nor leave the
// axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using host_test::slurp;

class Pictures : public host_test::ProgramTest {
 protected:
  Pictures()
      : ProgramTest("pipe-pictures", fs::path(__FILE__).parent_path().parent_path().parent_path()) {}

  // Runs a bundled example into its own directory; its profile.gp.
  std::string profile_of(const std::string& example, fs::path* out_dir = nullptr) {
    const fs::path out = dir_ / example;
    const host_test::CaseRun r =
        host_test::run_case(program_, source_ / "examples" / (example + ".json"), out,
                            dir_ / "stdout.txt", dir_ / "stderr.txt");
    EXPECT_EQ(r.exit_code, 0) << r.err << r.summary;
    EXPECT_NE(r.summary.find("plot: profile.png"), std::string::npos) << r.summary;
    EXPECT_EQ(slurp(out / "profile.png").rfind("\x89PNG", 0), 0u) << example;
    if (out_dir) *out_dir = out;
    return slurp(out / "profile.gp");
  }
};

// "set <axis> [a:b]" of a script, the n-th one.
std::pair<double, double> axis_range(const std::string& gp, const std::string& axis, int n = 0) {
  const std::string key = "set " + axis + " [";
  std::size_t at = gp.find(key);
  for (int k = 0; k < n && at != std::string::npos; ++k) at = gp.find(key, at + 1);
  if (at == std::string::npos) return {NAN, NAN};
  const std::size_t colon = gp.find(':', at);
  return {std::stod(gp.substr(at + key.size())), std::stod(gp.substr(colon + 1))};
}

// Every "set <what> at screen x,y" of a script, as (x, y).
std::vector<std::pair<double, double>> screen_places(const std::string& gp,
                                                      const std::string& what) {
  std::vector<std::pair<double, double>> at;
  const std::regex re("set " + what + " at screen ([0-9.]+),([0-9.]+)");
  for (auto it = std::sregex_iterator(gp.begin(), gp.end(), re); it != std::sregex_iterator(); ++it)
    at.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return at;
}

std::vector<double> margins(const std::string& gp, const std::string& side) {
  std::vector<double> v;
  const std::regex re("set " + side + " at screen ([0-9.]+)");
  for (auto it = std::sregex_iterator(gp.begin(), gp.end(), re); it != std::sregex_iterator(); ++it)
    v.push_back(std::stod((*it)[1]));
  return v;
}

TEST_F(Pictures, ALineRunsAlongItsDistanceAboveItsElevation) {
  fs::path out;
  const std::string gp = profile_of("flowline", &out);
  // Three panels on the distance axis, from the inlet to the 15840 ft end.
  EXPECT_NE(gp.find("set multiplot title 'Undulating flowline"), std::string::npos) << gp;
  EXPECT_EQ(axis_range(gp, "xrange"), std::make_pair(0.0, 15840.0)) << gp;
  EXPECT_NE(gp.find("using 1:2 with linespoints"), std::string::npos);  // pressure
  EXPECT_NE(gp.find("using 1:3 with linespoints"), std::string::npos);  // temperature
  EXPECT_NE(gp.find("using 1:5 with steps"), std::string::npos);        // holdup
  EXPECT_NE(gp.find("using 1:4 with lines"), std::string::npos);        // elevation
  EXPECT_NE(gp.find("set xlabel 'horizontal distance, ft'"), std::string::npos);
  // The elevation panel is the lowest; its range spans -20 to 60 ft.
  const auto bottoms = margins(gp, "bmargin");
  ASSERT_EQ(bottoms.size(), 3u);
  EXPECT_LT(bottoms[2], bottoms[1]);
  EXPECT_LT(bottoms[1], bottoms[0]);
  EXPECT_EQ(axis_range(gp, "yrange", 2), std::make_pair(-20.0, 60.0));
  // The regime of every segment names a key entry.
  EXPECT_NE(gp.find("title 'B/B INTERMITTENT'"), std::string::npos) << gp;
  // Every key stands right of the axes.
  const auto right = margins(gp, "rmargin");
  ASSERT_EQ(right.size(), 1u);
  const auto keys = screen_places(gp, "key");
  ASSERT_EQ(keys.size(), 3u) << gp;
  for (const auto& k : keys) EXPECT_GT(k.first, right[0] + 0.04) << k.first;
  // The title above the top panel with room for a line between them.
  EXPECT_LE(margins(gp, "tmargin").front(), 0.92);
}

// Each key of a script with the titles of the plot it names, and whether
// every entry ends inside the picture: Nimbus Sans at 11 pt, the pictures'
// font, draws a capital about 9.9 px wide (20 of them measure 198 px) and
// a key entry's text starts 56 px right of the key's left edge; a key in
// columns (horizontal, or more entries than its maxrows) gives each column
// that room.
void expect_keys_inside(const std::string& gp) {
  const std::regex size_re("set terminal png size ([0-9]+),");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(gp, m, size_re)) << gp;
  const double width = std::stod(m[1]);
  const std::regex key_re("set key at screen ([0-9.]+),[0-9.]+ ([^\n]*)");
  const std::regex title_re(" title '([^']*)'");
  int keys = 0;
  for (auto it = std::sregex_iterator(gp.begin(), gp.end(), key_re); it != std::sregex_iterator();
       ++it, ++keys) {
    const double left = std::stod((*it)[1]);
    const std::string how = (*it)[2];
    // The plot command after the key, to its last continued line.
    const std::size_t from = gp.find("\nplot ", static_cast<std::size_t>(it->position()));
    ASSERT_NE(from, std::string::npos);
    std::size_t to = from + 1;
    while ((to = gp.find('\n', to)) != std::string::npos && gp[to - 1] == '\\') ++to;
    const std::string plot = gp.substr(from, to - from);
    std::size_t entries = 0, longest = 0;
    for (auto t = std::sregex_iterator(plot.begin(), plot.end(), title_re);
         t != std::sregex_iterator(); ++t, ++entries)
      longest = std::max(longest, static_cast<std::size_t>((*t)[1].length()));
    std::size_t columns = 1;
    if (how.find("horizontal") != std::string::npos) columns = entries;
    if (how.find("maxrows 4") != std::string::npos) columns = (entries + 3) / 4;
    const double needed = static_cast<double>(columns) * (56.0 + 9.9 * static_cast<double>(longest));
    EXPECT_LE(left * width + needed, width) << "key at " << left << " (" << entries
                                            << " entries, the longest " << longest << ")\n"
                                            << plot;
  }
  EXPECT_GT(keys, 0) << gp;
}

TEST_F(Pictures, EveryKeyEntryEndsInsideThePicture) {
  // The flowline's regime "B/B INTERMITTENT" is its widest entry; the
  // oil well names three regimes under its holdup.
  for (const char* example : {"flowline", "oil_well", "horizontal_oil_well"}) {
    SCOPED_TRACE(example);
    expect_keys_inside(profile_of(example));
  }
}

TEST_F(Pictures, AWellKeepsItsDepthDownward) {
  fs::path out;
  const std::string gp = profile_of("oil_well", &out);
  // Depth from 8000 ft at the bottom of the axis to 0 at its top.
  EXPECT_EQ(axis_range(gp, "yrange"), std::make_pair(8000.0, 0.0)) << gp;
  EXPECT_NE(gp.find("using 2:1 with linespoints"), std::string::npos);  // pressure
  EXPECT_NE(gp.find("using 3:1 with linespoints"), std::string::npos);  // temperature
  EXPECT_NE(gp.find("using 5:1 with fsteps"), std::string::npos);       // holdup
  // Keys under the axes; the x2 (temperature) label between the top of the
  // axes and the title.
  const auto bottom = margins(gp, "bmargin");
  ASSERT_EQ(bottom.size(), 1u);
  for (const auto& k : screen_places(gp, "key")) EXPECT_LT(k.second, bottom[0] - 0.08);
  EXPECT_LE(margins(gp, "tmargin").front(), 0.86);
  for (const char* regime : {"LIQUID", "B/B DISTRIBUTED", "B/B INTERMITTENT"})
    EXPECT_NE(gp.find(std::string("title '") + regime + "'"), std::string::npos) << regime;
}

TEST_F(Pictures, HoldupOfTheLastSegmentReachesTheEnd) {
  fs::path out;
  profile_of("oil_well", &out);
  const auto csv = host_test::read_csv(out / "segments.csv");
  ASSERT_TRUE(csv);
  std::size_t holdup = 0;
  while (holdup < csv->names.size() && csv->names[holdup] != "holdup") ++holdup;
  ASSERT_LT(holdup, csv->names.size());
  // profile.dat: one row per segment end and the start; column 5 the holdup
  // of the segment leaving the point, the end repeating the last segment's.
  std::istringstream dat(slurp(out / "profile.dat"));
  std::string line;
  std::vector<double> rows;
  while (std::getline(dat, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    double v[5];
    for (double& x : v) f >> x;
    rows.push_back(v[4]);
  }
  ASSERT_EQ(rows.size(), csv->rows.size() + 1);
  for (std::size_t k = 0; k < csv->rows.size(); ++k)
    EXPECT_DOUBLE_EQ(rows[k], std::stod(csv->rows[k][holdup])) << k;
  EXPECT_DOUBLE_EQ(rows.back(), std::stod(csv->rows.back()[holdup]));
}

TEST_F(Pictures, AFractionOfADegreeIsNotStretched) {
  // The horizontal well's temperature changes by 0.19 F (180.91 to 181.10 F).
  const std::string gp = profile_of("horizontal_oil_well");
  const auto [lo, hi] = axis_range(gp, "y2range");
  EXPECT_NEAR(hi - lo, 10.0, 1e-9) << gp;
  EXPECT_LT(lo, 180.91);
  EXPECT_GT(hi, 181.10);
  // A change of 17 F (the flowline) keeps its own range.
  const std::string line = profile_of("flowline");
  const auto [lo2, hi2] = axis_range(line, "y2range");
  EXPECT_NEAR(lo2, 132.7223451, 1e-6);
  EXPECT_NEAR(hi2, 150.0, 1e-6);
}

// Segment (a, b) against the box [x0, x1] x [y0, y1]: true when they meet.
bool meets(double ax, double ay, double bx, double by, double x0, double y0, double x1,
           double y1) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  return true;
}

TEST_F(Pictures, MapNamesStayInsideTheAxesAndOffTheBoundaries) {
  std::string text = slurp(source_ / "examples" / "flowline.json");
  const std::string from = R"("method": "TD")";
  ASSERT_NE(text.find(from), std::string::npos);
  // The bundled Taitel-Dukler map and a Mandhane map at an inner node.
  text.replace(text.find("\"flow_regime_maps\": ["), 21,
               R"("flow_regime_maps": [{"node": 4, "method": "MGA", "title": "Hump"},)");
  std::ofstream(dir_ / "maps.json") << text;
  const fs::path out = dir_ / "maps";
  const host_test::CaseRun r = host_test::run_case(program_, dir_ / "maps.json", out,
                                                   dir_ / "stdout.txt", dir_ / "stderr.txt");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const char* headings[] = {"Taitel Dukler map, leaving node 1 at 800.0 psia & 150.0 F",
                            "Mandhane, Gregory & Aziz map, entering node 4 at",
                            "Mandhane, Gregory & Aziz map, leaving node 4 at"};
  for (int m = 1; m <= 3; ++m) {
    const std::string stem = "map_" + std::to_string(m);
    const std::string gp = slurp(out / (stem + ".gp"));
    EXPECT_NE(gp.find(headings[m - 1]), std::string::npos) << gp;
    EXPECT_EQ(slurp(out / (stem + ".png")).rfind("\x89PNG", 0), 0u) << stem;
    // The axes: 0.10 to 0.97 of 900 px wide, 0.17 to 0.87 of 700 px high; a
    // name of n characters is at most 7.4 n px wide and 15 px high.
    const auto [g0, g1] = axis_range(gp, "xrange");
    const auto [l0, l1] = axis_range(gp, "yrange");
    const double per_px_g = std::log10(g1 / g0) / (0.87 * 900), per_px_l = std::log10(l1 / l0) / (0.70 * 700);
    std::vector<std::vector<std::pair<double, double>>> curves(1);
    std::istringstream dat(slurp(out / (stem + ".dat")));
    std::string line;
    int blanks = 0;
    while (std::getline(dat, line)) {
      if (line.empty()) {
        ++blanks;
        if (blanks >= 2 && !curves.back().empty()) curves.emplace_back();
        continue;
      }
      if (line[0] == '#') continue;
      std::istringstream f(line);
      double x, y;
      if (blanks >= 2 && f >> x >> y) curves.back().emplace_back(std::log10(x), std::log10(y));
    }
    const std::regex re("set label '([^']*)' at ([0-9.e+-]+),([0-9.e+-]+) center");
    int names = 0;
    for (auto it = std::sregex_iterator(gp.begin(), gp.end(), re); it != std::sregex_iterator();
         ++it) {
      ++names;
      const std::string name = (*it)[1];
      const double x = std::log10(std::stod((*it)[2])), y = std::log10(std::stod((*it)[3]));
      const double hw = 3.7 * name.size() * per_px_g, hh = 7.5 * per_px_l;
      EXPECT_GE(x - hw, std::log10(g0)) << stem << " " << name;
      EXPECT_LE(x + hw, std::log10(g1)) << stem << " " << name;
      EXPECT_GE(y - hh, std::log10(l0)) << stem << " " << name;
      EXPECT_LE(y + hh, std::log10(l1)) << stem << " " << name;
      for (const auto& c : curves)
        for (std::size_t k = 1; k < c.size(); ++k)
          EXPECT_FALSE(meets(c[k - 1].first, c[k - 1].second, c[k].first, c[k].second, x - hw,
                             y - hh, x + hw, y + hh))
              << stem << " " << name << " crosses a boundary near " << std::pow(10, c[k].first)
              << "," << std::pow(10, c[k].second);
    }
    EXPECT_GE(names, 4) << gp;
  }
}

}  // namespace
