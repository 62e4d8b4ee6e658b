// Reading back the keyword plot file of traced flow-regime maps.
#include "host/map_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using piperun::parse_map_file;
using piperun::TracedMap;

// A file as the engine writes it: the header, a first map with two
// boundary curves, and a second map appended without a header whose one
// regime has no boundary.
const char* const kTwoMaps =
    "*FHEAD TORVEAN release 4.00  PLOT FILE,C,   1,   2,GO  ,  2,n\n"
    "*modelunit VELOCITY , ft/s\n"
    "*CHEAD 1, Gas Superficial Velocity (ft/sec)   , velocity, ft/sec, .3048, 0., m/sec, LD\n"
    "*CHEAD 2, Liquid Superficial Velocity (ft/sec), velocity, ft/sec, .3048, 0., m/sec, LD\n"
    "\n"
    "*AXISMIN  0.1000000    , 0.1000000E-01\n"
    "*AXISMAX   100.0000    ,  25.11886    \n"
    "*NEWLINE,SCALE,CONT, case 1 Line inlet                          \n"
    "*POINT   99.66328    ,  14.87848    \n"
    "*POINT   95.70994    ,  14.87848    \n"
    "*POINT -0.1000000E+32,-0.1000000E+32\n"
    "*POINT   2.500000    , 0.1000000E-01\n"
    "*POINT   3.000000    , 0.5000000    \n"
    "*POINT   3.500000    ,  1.000000    \n"
    "*POINT -0.1000000E+32,-0.1000000E+32\n"
    "*NEWLINE,SCALE,CONT,  Case 1 Line inlet operating point \n"
    "*POINT   1.750000    ,  2.800000    \n"
    "*POINT   1.785000    ,  2.912000    \n"
    "*POINT   1.715686    ,  2.692308    \n"
    "*POINT   1.750000    ,  2.800000    \n"
    "*POINT   1.715686    ,  2.912000    \n"
    "*POINT   1.785000    ,  2.692308    \n"
    "*NEWLINE,SCALE,CONT,  Case 1 Line inlet Dispersed Bubble\n"
    "*POINT   3.162278    ,  19.66754    \n"
    "*NEWLINE,SCALE,CONT,  Case 1 Line inlet Strat. Wavy\n"
    "*POINT   27.38420    , 0.1154782    \n"
    "*NEWLINE,SCALE,CONT, case 1 Line inlet                          \n"
    "*NEWLINE,SCALE,CONT,  Case 1 Line inlet operating point \n"
    "*POINT  0.5000000E-01, 0.2000000+100\n"
    "*POINT  0.5100000E-01,  1.000000    \n"
    "*POINT  0.4901961E-01,  1.000000    \n"
    "*POINT  0.5000000E-01,  1.000000    \n"
    "*POINT  0.4901961E-01,  1.000000    \n"
    "*POINT  0.5100000E-01,  1.000000    \n"
    "*NEWLINE,SCALE,CONT,  Case 1 Line inlet Bubble\n"
    "*POINT  0.3000000    ,  3.000000    \n";

TEST(MapFile, ReadsEveryMapWithItsCurvesCrossAndLabels) {
  std::string why;
  const std::vector<TracedMap> maps = parse_map_file(kTwoMaps, why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_EQ(maps.size(), 2u);

  const TracedMap& a = maps[0];
  EXPECT_EQ(a.case_label, "Case 1 Line inlet");
  ASSERT_EQ(a.curves.size(), 2u);  // the pen-ups end the curves
  ASSERT_EQ(a.curves[0].size(), 2u);
  EXPECT_DOUBLE_EQ(a.curves[0][1].vsg, 95.70994);
  EXPECT_DOUBLE_EQ(a.curves[0][1].vsl, 14.87848);
  ASSERT_EQ(a.curves[1].size(), 3u);
  EXPECT_DOUBLE_EQ(a.curves[1][0].vsl, 0.01);
  ASSERT_EQ(a.cross.size(), 6u);
  EXPECT_DOUBLE_EQ(a.cross[0].vsg, 1.75);  // the operating point itself
  EXPECT_DOUBLE_EQ(a.cross[0].vsl, 2.8);
  ASSERT_EQ(a.labels.size(), 2u);
  EXPECT_EQ(a.labels[0].text, "Dispersed Bubble");  // names of more than one word
  EXPECT_DOUBLE_EQ(a.labels[0].at.vsl, 19.66754);
  EXPECT_EQ(a.labels[1].text, "Strat. Wavy");
  EXPECT_DOUBLE_EQ(a.labels[1].at.vsg, 27.3842);

  const TracedMap& b = maps[1];
  EXPECT_TRUE(b.curves.empty());
  ASSERT_EQ(b.cross.size(), 6u);
  // An exponent of three digits is written without its E.
  EXPECT_DOUBLE_EQ(b.cross[0].vsl, 0.2e100);
  ASSERT_EQ(b.labels.size(), 1u);
  EXPECT_EQ(b.labels[0].text, "Bubble");
}

TEST(MapFile, TransitionRecordsAndLabelRecordsOfTheOtherLayouts) {
  // Transition records in place of the case record, and labels as label
  // records: the layouts of two of the engine's switches.
  const std::string text =
      "*NEWLINE,SCALE,CONT, transition 1001002\n"
      "*POINT 1.0,1.0\n"
      "*POINT 2.0,2.0\n"
      "*NEWLINE,SCALE,CONT, transition 1002003\n"
      "*POINT 3.0,3.0\n"
      "*POINT -0.1000000E+32,-0.1000000E+32\n"
      "*NEWLINE,SCALE,CONT,  Case 7 operating point \n"
      "*POINT 1.5,1.5\n*POINT 1.5,1.5\n*POINT 1.5,1.5\n"
      "*POINT 1.5,1.5\n*POINT 1.5,1.5\n*POINT 1.5,1.5\n"
      "*LABELTEXT Slug\n"
      "*LABELPARM 1, 0, 0, 0 \n"
      "*LABELPOSN  4.000000    ,  5.000000    \n"
      "*NEWLINE,SCALE,CONT, transition 1001002\n"
      "*POINT 1.0,1.0\n"
      "*NEWLINE,SCALE,CONT,  Case 7 operating point \n"
      "*POINT 1.5,1.5\n*POINT 1.5,1.5\n*POINT 1.5,1.5\n"
      "*POINT 1.5,1.5\n*POINT 1.5,1.5\n*POINT 1.5,1.5\n";
  std::string why;
  const std::vector<TracedMap> maps = parse_map_file(text, why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_EQ(maps.size(), 2u);
  // A transition record ends the curve before it, as a pen-up does.
  ASSERT_EQ(maps[0].curves.size(), 2u);
  EXPECT_EQ(maps[0].curves[0].size(), 2u);
  EXPECT_EQ(maps[0].curves[1].size(), 1u);
  EXPECT_EQ(maps[0].case_label, "Case 7");
  ASSERT_EQ(maps[0].labels.size(), 1u);
  EXPECT_EQ(maps[0].labels[0].text, "Slug");
  EXPECT_DOUBLE_EQ(maps[0].labels[0].at.vsl, 5.0);
  EXPECT_EQ(maps[1].curves.size(), 1u);
  EXPECT_TRUE(maps[1].labels.empty());
}

TEST(MapFile, NothingWrittenIsNoMap) {
  std::string why = "stale";
  EXPECT_TRUE(parse_map_file("", why).empty());
  EXPECT_TRUE(why.empty());
}

TEST(MapFile, AFileOutOfOrderIsRefusedWithItsLine) {
  const std::string cross =
      "*POINT 1,1\n*POINT 1,1\n*POINT 1,1\n*POINT 1,1\n*POINT 1,1\n*POINT 1,1\n";
  const std::string op = "*NEWLINE,SCALE,CONT,  Case 1 A operating point\n";
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"no operating point", "*NEWLINE,SCALE,CONT, case 1 A\n*POINT 1,1\n",
       "line 2: map 1 has no operating point"},
      {"cross cut short", op + "*POINT 1,1\n*POINT 1,1\n",
       "line 3: map 1: the operating point's cross is cut short"},
      {"label without its point", op + cross + "*NEWLINE,SCALE,CONT,  Case 1 A Slug\n",
       "line 8: map 1: a label without its point"},
      {"two label records", op + cross + "*NEWLINE,SCALE,CONT,  Case 1 A Slug\n"
                                         "*NEWLINE,SCALE,CONT,  Case 1 A Mist\n",
       "line 9: a label record without its point"},
      {"point after the labels", op + cross + "*POINT 2,2\n",
       "line 8: a point after the labels"},
      {"pen-up in the cross", op + "*POINT -0.1000000E+32,-0.1000000E+32\n",
       "line 2: a pen-up point in the operating point's cross"},
      {"number that cannot be read", "*POINT 1.0,abc\n", "line 1: a point that cannot be read"},
      {"a point without its comma", "*POINT 1.0 2.0\n", "line 1: a point that cannot be read"},
      {"stars of a field too narrow", "*POINT **************,1.0\n",
       "line 1: a point that cannot be read"},
      {"unknown record", op + cross + "*SOMETHING 1\n", "line 8: unknown record"},
      {"header after a map", op + cross + "*AXISMIN 1,1\n",
       "line 8: a header record after the first map"},
      {"label position first", "*LABELPOSN 1,1\n", "line 1: label position out of place"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_TRUE(parse_map_file(c.text, why).empty()) << c.name;
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
  }
}

}  // namespace
