// The rules inside the section march, each worked by hand from the written
// rule: the joint change, short sections, the refined pass and its held
// properties, the end segments, and the outlet temperature estimate a pass
// starts from.
#include <gtest/gtest.h>

#include "engines/components/pipe/marching/section_march_steps.h"

namespace {

using namespace pipe_eng;

// A set upstream area (above 0) that differs from the section's.
TEST(SectionMarchSteps, JointChange) {
  const struct {
    double upstream, area;
    bool want;
  } rows[] = {
      {-1e31, 0.1, false}, {0.0, 0.1, false}, {0.1, 0.1, false},
      {0.2, 0.1, true},    {0.05, 0.1, true}, {1e-9, 0.0, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(joint_change_applies(r.upstream, r.area), r.want) << r.upstream << " " << r.area;
}

// Below 0.002 ft: skipped from a skip option of 1.0 on, else stretched; at
// 0.002 ft and above marched as it is whatever the option.
TEST(SectionMarchSteps, ShortSections) {
  const struct {
    double length, skip;
    ShortSection want;
  } rows[] = {
      {0.001, 0.0, ShortSection::stretch},   {0.001, 0.999, ShortSection::stretch},
      {0.001, 1.0, ShortSection::skip},      {0.0019999, 2.0, ShortSection::skip},
      {0.0, 1.0, ShortSection::skip},        {0.002, 1.0, ShortSection::march},
      {0.002, 0.0, ShortSection::march},     {100.0, 1.0, ShortSection::march},
  };
  for (const auto& r : rows)
    EXPECT_EQ(short_section(r.length, r.skip), r.want) << r.length << " " << r.skip;
  EXPECT_EQ(kShortSectionLength, 0.002);
}

// Above 64 segments and above the entry count.
TEST(SectionMarchSteps, RefinedPass) {
  const struct {
    int32_t count, entry;
    bool want;
  } rows[] = {
      {64, 10, false}, {65, 10, true}, {65, 65, false}, {66, 65, true},
      {128, 64, true}, {100, 200, false}, {10, 5, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(refined_pass(r.count, r.entry), r.want) << r.count << " " << r.entry;
}

// Held on a refined pass under its switch; in every other case the switch
// that holds them always decides, also on a refined pass without the first.
TEST(SectionMarchSteps, HeldProperties) {
  const struct {
    bool refined, hold_refined, hold_always, want;
  } rows[] = {
      {true, true, false, true},   {true, true, true, true},   {true, false, false, false},
      {true, false, true, true},   {false, true, false, false}, {false, true, true, true},
      {false, false, false, false}, {false, false, true, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(pass_holds_properties(r.refined, r.hold_refined, r.hold_always), r.want)
        << r.refined << r.hold_refined << r.hold_always;
}

// Not suppressed, asked for, and segments longer than 1 ft: 20 ft over 10
// segments is 2 ft, 10 ft is exactly 1 ft (not added), 10.1 ft just above.
TEST(SectionMarchSteps, EndSegments) {
  const struct {
    bool suppressed, option;
    int32_t count;
    double length;
    bool want;
  } rows[] = {
      {false, true, 10, 20.0, true},  {false, true, 10, 10.0, false},
      {false, true, 10, 10.1, true},  {true, true, 10, 20.0, false},
      {false, false, 10, 20.0, false}, {false, true, 0, 20.0, false},
      {false, true, -1, 20.0, false}, {false, true, 1, 1.5, true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(end_segments_added(r.suppressed, r.option, r.count, r.length), r.want)
        << r.suppressed << r.option << " " << r.count << " " << r.length;
}

// Current estimate 150 F, inlet 200 F, inlet-node ambient 60 F: kept, the
// inlet, or the mean 130 F unless the ambient varies along the section and
// the varying rule is on.
TEST(SectionMarchSteps, OutletTemperatureEstimate) {
  const struct {
    bool varying, keep, mean, inlet_when_varying;
    double want;
  } rows[] = {
      {true, true, true, true, 150.0},     {false, true, false, false, 150.0},
      {false, false, false, false, 200.0}, {true, false, false, true, 200.0},
      {true, false, true, false, 130.0},   {true, false, true, true, 200.0},
      {false, false, true, true, 130.0},   {false, false, true, false, 130.0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(pass_outlet_temperature_estimate(150.0, 200.0, 60.0, r.varying, r.keep, r.mean,
                                               r.inlet_when_varying),
              r.want)
        << r.varying << r.keep << r.mean << r.inlet_when_varying;
}

}  // namespace
