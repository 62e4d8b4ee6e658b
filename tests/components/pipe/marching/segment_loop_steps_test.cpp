// The rules inside one pass of the segment loop, worked by hand: the
// nominal segment length with and without end segments and the outlet of a
// segment accepted at the segment limit.
#include <gtest/gtest.h>

#include "engines/components/pipe/marching/segment_loop_steps.h"

namespace {

using namespace pipe_eng::segment_loop;

// 100 ft in 10 segments: 10 ft each; with end segments 1 ft at both ends
// and 98 / 8 = 12.25 ft between. End segments need a section above 3 ft and
// more than 2 segments.
TEST(SegmentLoopSteps, NominalSegmentLength) {
  const struct {
    double length;
    int n, i;
    bool end_segments;
    double want;
  } rows[] = {
      {100.0, 10, 1, false, 10.0},  {100.0, 10, 5, false, 10.0}, {100.0, 10, 10, false, 10.0},
      {100.0, 10, 1, true, 1.0},    {100.0, 10, 2, true, 12.25}, {100.0, 10, 9, true, 12.25},
      {100.0, 10, 10, true, 1.0},   {100.0, 3, 2, true, 98.0},   {100.0, 2, 1, true, 50.0},
      {3.0, 10, 1, true, 0.3},      {3.1, 3, 1, true, 1.0},      {3.1, 3, 2, true, 1.1},
  };
  for (const auto& r : rows)
    EXPECT_NEAR(nominal_segment_length(r.length, r.n, r.i, r.end_segments), r.want, 1e-12)
        << r.length << " ft, " << r.n << " segments, segment " << r.i << " ends "
        << r.end_segments;
}

// Inlet 500 psia, 150 F, 10 Btu/lb. Forward: a pressure above 1.2 x 500 =
// 600 becomes 500; backward: one below 500 / 1.2 = 416.67 does. A
// temperature above 500 F or below -100 F becomes 150; the enthalpy is
// always the inlet's.
TEST(SegmentLoopSteps, LimitAcceptedOutlet) {
  const struct {
    const char* name;
    SegmentOutlet out;
    bool backward;
    SegmentOutlet want;
  } rows[] = {
      {"in line", {450.0, 140.0, 9.0}, false, {450.0, 140.0, 10.0}},
      {"forward rise above 1.2 pin", {601.0, 140.0, 9.0}, false, {500.0, 140.0, 10.0}},
      {"forward rise at 1.2 pin", {600.0, 140.0, 9.0}, false, {600.0, 140.0, 10.0}},
      {"forward fall kept", {100.0, 140.0, 9.0}, false, {100.0, 140.0, 10.0}},
      {"backward fall below pin / 1.2", {416.0, 140.0, 9.0}, true, {500.0, 140.0, 10.0}},
      {"backward fall above pin / 1.2", {417.0, 140.0, 9.0}, true, {417.0, 140.0, 10.0}},
      {"backward rise kept", {700.0, 140.0, 9.0}, true, {700.0, 140.0, 10.0}},
      {"temperature above 500", {450.0, 500.5, 9.0}, false, {450.0, 150.0, 10.0}},
      {"temperature at 500", {450.0, 500.0, 9.0}, false, {450.0, 500.0, 10.0}},
      {"temperature below -100", {450.0, -100.5, 9.0}, false, {450.0, 150.0, 10.0}},
      {"temperature at -100", {450.0, -100.0, 9.0}, false, {450.0, -100.0, 10.0}},
  };
  for (const auto& r : rows) {
    const SegmentOutlet got = limit_accepted_outlet(500.0, 150.0, 10.0, r.out, r.backward);
    EXPECT_DOUBLE_EQ(got.pout, r.want.pout) << r.name;
    EXPECT_DOUBLE_EQ(got.tout, r.want.tout) << r.name;
    EXPECT_DOUBLE_EQ(got.hout, r.want.hout) << r.name;
  }
}

}  // namespace
