#include "host/plot.h"

#include <gtest/gtest.h>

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
