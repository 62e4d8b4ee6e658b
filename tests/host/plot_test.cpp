#include "host/plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

pipe_results_type segment(double start, double end, double p1, double p2, double t1, double t2) {
  pipe_results_type r{};
  r.second_coordinate_1 = start;  // measured depth in a well
  r.second_coordinate_2 = end;
  r.first_coordinate_1 = start + 1000.0;  // distance in a line (differs on purpose)
  r.first_coordinate_2 = end + 1000.0;
  r.p1 = p1;
  r.p2 = p2;
  r.t1 = t1;
  r.t2 = t2;
  return r;
}

TEST(ProfilePlot, PointsStartAtTheInletEndAndFollowTheMarch) {
  const std::vector<pipe_results_type> rs = {segment(8000, 7000, 3000, 2650, 200, 198),
                                             segment(7000, 6000, 2650, 2300, 198, 195)};
  const auto well = piperun::profile_points(rs, 1);
  ASSERT_EQ(well.size(), 3u);
  EXPECT_DOUBLE_EQ(well[0].position, 8000);
  EXPECT_DOUBLE_EQ(well[0].pressure, 3000);
  EXPECT_DOUBLE_EQ(well[0].temperature, 200);
  EXPECT_DOUBLE_EQ(well[2].position, 6000);
  EXPECT_DOUBLE_EQ(well[2].pressure, 2300);
  const auto line = piperun::profile_points(rs, 2);
  EXPECT_DOUBLE_EQ(line[0].position, 9000);
  EXPECT_TRUE(piperun::profile_points({}, 1).empty());
}

TEST(ProfilePlot, BackwardMarchStartsAtTheOutletEnd) {
  // A march from the outlet: its records keep the ends in the direction of
  // the flow (1 upstream, 2 downstream) and say so with the direction -1.
  std::vector<pipe_results_type> rs = {segment(400, 0, 750, 659, 86, 80),
                                       segment(800, 400, 845, 750, 92, 86)};
  for (pipe_results_type& r : rs) r.reversed = -1;
  const auto well = piperun::profile_points(rs, 1);
  ASSERT_EQ(well.size(), 3u);
  EXPECT_DOUBLE_EQ(well[0].position, 0);
  EXPECT_DOUBLE_EQ(well[0].pressure, 659);
  EXPECT_DOUBLE_EQ(well[0].temperature, 80);
  EXPECT_DOUBLE_EQ(well[1].position, 400);
  EXPECT_DOUBLE_EQ(well[1].pressure, 750);
  EXPECT_DOUBLE_EQ(well[2].position, 800);
  EXPECT_DOUBLE_EQ(well[2].pressure, 845);
  EXPECT_DOUBLE_EQ(well[2].temperature, 92);
  const auto line = piperun::profile_points(rs, 2);
  EXPECT_DOUBLE_EQ(line[0].position, 1000);
  EXPECT_DOUBLE_EQ(line[2].position, 1800);
}

TEST(ProfilePlot, TitleKeepsOnlyPlainCharacters) {
  EXPECT_EQ(piperun::plot_safe_title("Well A-1 (8000 ft), 2.441 in"),
            "Well A-1 (8000 ft), 2.441 in");
  // Quotes, backquotes and line ends could end the title string or start a
  // command in the plot script: they become blanks.
  EXPECT_EQ(piperun::plot_safe_title("x'`rm -rf /`\"\n"), "x  rm -rf /   ");
}

}  // namespace

namespace {

pipe_results_type numbered(int32_t section, int32_t number, double end) {
  pipe_results_type r = segment(end + 100.0, end, 0, 0, 0, 0);
  r.section_no = section;
  r.segment_no = number;
  return r;
}

TEST(ResultsTable, ARejectedPassOfASectionIsDropped) {
  // Section 1 in two segments; section 2 marched with two, rejected after
  // its second, and marched again with three.
  std::vector<pipe_results_type> rs;
  for (const pipe_results_type& r :
       {numbered(1, 1, 900), numbered(1, 2, 800), numbered(2, 1, 700), numbered(2, 2, 600),
        numbered(2, 1, 733), numbered(2, 2, 667), numbered(2, 3, 600)})
    piperun::add_accepted_result(rs, r);
  ASSERT_EQ(rs.size(), 5u);
  const double ends[] = {900, 800, 733, 667, 600};
  for (std::size_t k = 0; k < rs.size(); ++k) EXPECT_DOUBLE_EQ(rs[k].second_coordinate_2, ends[k]);
  EXPECT_EQ(rs[2].section_no, 2);
  EXPECT_EQ(rs[2].segment_no, 1);
  // A new section starting at segment 1 keeps the rows before it.
  piperun::add_accepted_result(rs, numbered(3, 1, 500));
  EXPECT_EQ(rs.size(), 6u);
}

TEST(ProfilePlot, ALongCaseNameIsCutInTheTitle) {
  const std::string title = piperun::plot_safe_title(std::string(300000, 'x'));
  EXPECT_EQ(title.size(), piperun::kTitleLength);
  EXPECT_EQ(title.substr(title.size() - 3), "...");
  const std::string fits(piperun::kTitleLength, 'y');
  EXPECT_EQ(piperun::plot_safe_title(fits), fits);
}

}  // namespace

namespace {

// A map picture in a fresh directory of its own.
class MapPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/map-plot-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string script() const {
    std::ifstream in(dir_ / "m.gp");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static piperun::TracedMap one_regime(const std::string& name) {
    piperun::TracedMap m;
    m.cross = {{2.0, 1.0}, {2.04, 1.04}, {1.96, 0.96}, {2.0, 1.0}, {1.96, 1.04}, {2.04, 0.96}};
    m.labels = {{name, {3.0, 1.5}}};
    return m;
  }
  std::filesystem::path dir_;
};

TEST_F(MapPlot, AMapOfOneRegimeIsDrawnWithItsLabelInView) {
  // No boundary: the window spans a decade around the cross and the label.
  // Along vsg they reach from 1.96 to 3 ft/s, widened by sqrt(10 x 1.96 / 3)
  // either way: sqrt(1.96 x 3 / 10) = 0.76681 to sqrt(10 x 1.96 x 3) = 7.6681.
  ASSERT_EQ(piperun::write_map_plot(dir_, "m", "one regime", one_regime("Slug")), "");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "m.png"));
  const std::string gp = script();
  EXPECT_NE(gp.find("set label 'Slug' at 3,1.5"), std::string::npos) << gp;
  EXPECT_NE(gp.find("set xrange [0.7668115805:7.668115805]"), std::string::npos) << gp;
  EXPECT_EQ(gp.find("regime boundaries"), std::string::npos);
}

TEST_F(MapPlot, RegimeNamesCannotEndTheirTextInTheScript) {
  ASSERT_EQ(piperun::write_map_plot(dir_, "m", "t'`x`", one_regime("Sl'ug`id`\n@a")), "");
  const std::string gp = script();
  EXPECT_NE(gp.find("set label 'Sl ug id   a' at"), std::string::npos) << gp;
  EXPECT_NE(gp.find("set title 't  x '"), std::string::npos) << gp;
}

TEST_F(MapPlot, AMapWithNothingOnLogAxesIsNotDrawn) {
  piperun::TracedMap m;
  m.cross = {{0.0, 1.0}};
  EXPECT_EQ(piperun::write_map_plot(dir_, "m", "t", m),
            "the map has no point with positive velocities");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "m.gp"));
}

}  // namespace

namespace {

// Pictures drawn through one gnuplot session, in a directory of their own.
class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/plot-session-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // name.gp drawing name.png with the given commands after the terminal.
  std::filesystem::path script(const std::string& name, const std::string& body) {
    const std::filesystem::path gp = dir_ / (name + ".gp");
    std::ofstream(gp) << "set terminal png size 200,150\nset output '"
                      << (dir_ / (name + ".png")).string() << "'\n"
                      << body;
    return gp;
  }
  bool drawn(const std::string& name) const {
    return std::filesystem::file_size(dir_ / (name + ".png")) > 0;
  }
  std::filesystem::path dir_;
};

TEST_F(Session, EachPictureStartsFromTheDefaultSettings) {
  piperun::GnuplotSession session;
  // A picture on log axes, then one whose range is negative: the second
  // fails if the first one's log scale were still set.
  EXPECT_EQ(session.render(script("log", "set logscale xy\nset xrange [1:10]\nplot x\n")), "");
  EXPECT_EQ(session.render(script("plain", "set xrange [-2:2]\nplot x\n")), "");
  EXPECT_TRUE(drawn("log"));
  EXPECT_TRUE(drawn("plain"));
}

TEST_F(Session, AFailedPictureIsSaidAndTheNextOneIsDrawn) {
  piperun::GnuplotSession session;
  EXPECT_EQ(session.render(script("bad", "plot no_such_function(x)\n")),
            "gnuplot failed on bad.gp");
  EXPECT_EQ(session.render(script("good", "plot x\n")), "");
  EXPECT_TRUE(drawn("good"));
  // A script that ends gnuplot: the next picture starts it again.
  EXPECT_EQ(session.render(script("quit", "exit gnuplot\n")),
            "gnuplot failed on quit.gp (gnuplot ended)");
  EXPECT_EQ(session.render(script("again", "plot x\n")), "");
  EXPECT_TRUE(drawn("again"));
}

TEST_F(Session, PicturesHandedOverTogetherGetTheirOwnAnswers) {
  piperun::GnuplotSession session;
  // All four are sent before any answer is read; the third ends gnuplot,
  // so the fourth goes again to a new process.
  const int good = session.submit(script("first", "plot x\n"));
  const int bad = session.submit(script("bad", "plot no_such_function(x)\n"));
  const int quit = session.submit(script("quit", "exit gnuplot\n"));
  const int after = session.submit(script("after", "plot x\n"));
  EXPECT_EQ(session.answer(after), "");
  EXPECT_EQ(session.answer(quit), "gnuplot failed on quit.gp (gnuplot ended)");
  EXPECT_EQ(session.answer(bad), "gnuplot failed on bad.gp");
  EXPECT_EQ(session.answer(good), "");
  EXPECT_TRUE(drawn("first"));
  EXPECT_TRUE(drawn("after"));
}

TEST_F(Session, APictureWithoutASessionDrawsThroughAProcessOfItsOwn) {
  EXPECT_EQ(piperun::run_gnuplot(script("alone", "plot x\n")), "");
  EXPECT_TRUE(drawn("alone"));
}

}  // namespace

namespace {

// A window of three decades each way on axes of 600 x 600 px, a vertical
// boundary at vsg = 1 ft/s (pixel 200) and a horizontal one at vsl = 10
// ft/s (pixel 400) left of it.
piperun::MapFrame frame() {
  piperun::MapFrame f;
  f.lo_g = 0.1, f.hi_g = 100.0, f.lo_l = 0.01, f.hi_l = 10.0;
  f.width = f.height = 600;
  f.char_px = 8.0, f.line_px = 16.0;
  return f;
}

piperun::TracedMap walled(const std::vector<piperun::MapLabel>& labels) {
  piperun::TracedMap m;
  m.curves = {{{1.0, 0.01}, {1.0, 10.0}}, {{0.1, 5.0}, {1.0, 5.0}}};
  m.cross = {{10.0, 0.1}};
  m.labels = labels;
  return m;
}

TEST(MapLabels, ANameNextToABoundaryMovesOffItWithinItsRegion) {
  // "Stratified" (10 characters, 82 px wide) centred at vsg 0.95, 3 px
  // left of the boundary: it moves left until its right end clears the
  // boundary's three pixels, staying at its height.
  const auto placed = piperun::place_map_labels(walled({{"Stratified", {0.95, 0.1}}}), frame());
  ASSERT_TRUE(placed[0]);
  EXPECT_FALSE(placed[0]->pointer);
  const double u = std::log10(placed[0]->at.vsg / 0.1) * 200.0;
  EXPECT_LE(u + 43.0, 199.0);
  EXPECT_GE(u - 43.0, 0.0);
  EXPECT_NEAR(std::log10(placed[0]->at.vsl / 0.01) * 200.0, 200.0, 2.0);
}

TEST(MapLabels, ANameOutsideTheAxesComesInside) {
  const auto placed = piperun::place_map_labels(walled({{"Mist", {500.0, 0.1}}}), frame());
  ASSERT_TRUE(placed[0]);
  EXPECT_FALSE(placed[0]->pointer);
  // "Mist" is 32 px wide: its right end at most at the axes' edge.
  EXPECT_LE(std::log10(placed[0]->at.vsg / 0.1) * 200.0 + 16.0, 600.0);
  EXPECT_GT(placed[0]->at.vsg, 1.0);  // still right of the boundary
}

TEST(MapLabels, ARegionWithoutRoomGetsAnArrow) {
  // A strip between vsl 9.5 and 10 ft/s (4.5 px high) does not hold a
  // name 16 px high: it stands below and points there.
  piperun::TracedMap m = walled({{"Dispersed Bubble", {0.3, 9.8}}});
  m.curves[1] = {{0.1, 9.5}, {1.0, 9.5}};
  const auto placed = piperun::place_map_labels(m, frame());
  ASSERT_TRUE(placed[0]);
  EXPECT_TRUE(placed[0]->pointer);
  EXPECT_LT(placed[0]->at.vsl, 9.5);
  EXPECT_NEAR(placed[0]->to.vsg, 0.3, 1e-9);
}

}  // namespace
