// The segment loop through whole sectors: segment lengths with end
// segments, host events, short sections, tolerance refinement and the
// 512-segment limit, and the refined counts and tolerance ratios by hand.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/zwklib/common/unit_io.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::SectorMarch;
using namespace pipe_eng;

struct Seen {
  std::vector<std::string> events;
  std::vector<double> lengths;
  std::vector<double> pin, pout;
  std::vector<std::string> marks;
};
Seen g_seen;

extern "C" void record_event(const char* text, int32_t*, PIPE_SECTION*, FLUID_STREAM*,
                             PIPE_SEGMENT_RESULTS* psr, int64_t n) {
  const std::string e(text, static_cast<std::size_t>(n));
  g_seen.events.push_back(e);
  if (e == "segment end" && psr) {
    g_seen.lengths.push_back(psr->segmtl);
    g_seen.pin.push_back(psr->pin);
    g_seen.pout.push_back(psr->pout);
    g_seen.marks.push_back(std::string(psr->march_marks, 2));
  }
}

class Loop : public SectorMarch {
 protected:
  void SetUp() override {
    SectorMarch::SetUp();
    g_seen = Seen{};
    pipe_setup_state().callbacks[PIPE_SLOT_DO_SGLV5] =
        reinterpret_cast<pipe_host_routine>(&record_event);
    liquid = march_test::const_liquid(50.0, 2.0);
  }
  int count(const std::string& e) const {
    int c = 0;
    for (const std::string& x : g_seen.events) c += x == e;
    return c;
  }
  static int reports(const char* routine, int32_t number) {
    int32_t n = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    int c = 0;
    for (int32_t k = 0; k < n; ++k)
      c += std::string(r[k].routine) == routine && r[k].number == number;
    return c;
  }
  // Messages on a unit opened on a file, read back after the run.
  std::string capture_nmain_begin() {
    // One file per test: ctest runs the tests of this file side by side.
    name = ::testing::TempDir() +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_march_nmain.txt";
    zwk::uio::OpenRequest req;
    req.file = name;
    req.status = "REPLACE";
    EXPECT_EQ(zwk::uio::open(42, req), 0);
    pipe_setup_state().io_units[static_cast<int>(PipeUnit::NMAIN)] = 42;
    return name;
  }
  std::string capture_end() {
    zwk::uio::close(42);
    pipe_setup_state().io_units[static_cast<int>(PipeUnit::NMAIN)] = -1;
    std::ifstream in(name);
    std::stringstream t;
    t << in.rdbuf();
    return t.str();
  }
  int32_t liquid = 0;
  std::string name;
};

TEST(RefinedCount, Table) {
  EXPECT_EQ(refined_segment_count(10, false, 0.5), 20);  // not converged: doubled
  EXPECT_EQ(refined_segment_count(12, true, 3.0), 33);   // max(20, 1.1 x 10 x 3 + 0.999)
  EXPECT_EQ(refined_segment_count(10, false, 1.5), 20);  // max(20, 17.499)
  EXPECT_EQ(refined_segment_count(100, false, 3.0), 330);
  EXPECT_EQ(refined_segment_count(1, false, 347.0), 382);
}

// A 10 ft section of 5 segments with end segments: 1 ft, five of 1.6 ft,
// 1 ft; the count is back to 5 afterwards.
TEST_F(Loop, EndSegmentsOfOneFoot) {
  sector->methods.end_segments = PIPE_TRUE;
  sector->methods.maximum_segment_length = 2.0;  // (10 - 2) / 2 + 0.5 rounds to 5
  nodes({0.0, 10.0}, {0.0, 0.0}, 100.0);
  // Kept per-section counts show the count the section march hands back.
  pipe_eng::array_allocate(sector->min_segments, 1, 4);
  pipe_eng::ArrayView<int32_t>(sector->min_segments)(1) = 0;
  feed(liquid, 5.0, 1000.0, 100.0);
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(g_seen.lengths.size(), 7u);
  EXPECT_DOUBLE_EQ(g_seen.lengths[0], 1.0);
  for (int k = 1; k <= 5; ++k) EXPECT_DOUBLE_EQ(g_seen.lengths[k], 1.6);
  EXPECT_DOUBLE_EQ(g_seen.lengths[6], 1.0);
  EXPECT_EQ(pipe_eng::ArrayView<int32_t>(sector->min_segments)(1), 0);  // not raised to 7
  // Each segment starts where the one before ended.
  for (std::size_t k = 1; k < g_seen.pin.size(); ++k)
    EXPECT_DOUBLE_EQ(g_seen.pin[k], g_seen.pout[k - 1]);
}

TEST_F(Loop, ShortSegmentsGetNoEndSegments) {
  sector->methods.end_segments = PIPE_TRUE;
  sector->methods.maximum_segment_length = 0.5;
  nodes({0.0, 2.0}, {0.0, 0.0}, 100.0);
  feed(liquid, 5.0, 1000.0, 100.0);
  ASSERT_EQ(run(), 0);
  ASSERT_GE(g_seen.lengths.size(), 4u);
  for (double l : g_seen.lengths) EXPECT_DOUBLE_EQ(l, g_seen.lengths[0]);
}

TEST_F(Loop, SectionEventsInOrder) {
  nodes({0.0, 150.0, 300.0}, {0.0, 0.0, 0.0}, 100.0);
  feed(liquid, 5.0, 1000.0, 100.0);
  ASSERT_EQ(run(), 0);
  ASSERT_GE(g_seen.events.size(), 6u);
  EXPECT_EQ(g_seen.events[0], "section new");
  EXPECT_EQ(g_seen.events[1], "section start");
  EXPECT_EQ(g_seen.events[2], "segment end");
  EXPECT_EQ(count("section new"), 2);
  EXPECT_EQ(count("section end"), 2);
  EXPECT_EQ(count("segment end"), 4);  // two segments of 75 ft per section
}

// A section of 0.001 ft is skipped with the skip option 1.0 and marched as
// 0.002 ft without it.
TEST_F(Loop, ShortSections) {
  nodes({0.0, 100.0, 100.001}, {0.0, 0.0, 0.0}, 100.0);
  sector->methods.maximum_segment_length = 200.0;  // one segment per section
  sector->short_section_skip = 1.0;
  feed(liquid, 5.0, 1000.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count("section skipped"), 1);
  EXPECT_EQ(count("segment end"), 1);
  g_seen = Seen{};
  sector->short_section_skip = 0.0;
  feed(liquid, 5.0, 1000.0, 100.0);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count("section skipped"), 0);
  ASSERT_EQ(g_seen.lengths.size(), 2u);
  EXPECT_DOUBLE_EQ(g_seen.lengths[1], 0.002);
}

// A pressure tolerance of 1 psi on a 1000 ft liquid column of about 370 psi
// refines the single segment to int(1.1 x 370 + 0.999) segments in one step.
TEST_F(Loop, PressureToleranceRefinesTheSection) {
  nodes({0.0, 0.0}, {0.0, 1000.0}, 100.0);
  sector->methods.maximum_segment_length = 1000.0;
  sector->methods.tolerance[0] = {1.0, 1e31, 1.0};
  capture_nmain_begin();
  feed(liquid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  const std::string text = capture_end();
  const double drop = 2000.0 - outlet.pressure;
  const int32_t expected = static_cast<int32_t>(1.1 * drop + 0.999);
  EXPECT_NEAR(static_cast<double>(g_seen.lengths.size()), expected, 1.0);
  EXPECT_NE(text.find("Segment Pressure Tolerance exceeded"), std::string::npos) << text;
  EXPECT_NE(text.find(". Trying again with NSEG="), std::string::npos) << text;
  for (std::size_t k = 0; k < g_seen.pin.size(); ++k)
    EXPECT_LT(std::fabs(g_seen.pin[k] - g_seen.pout[k]), 1.0);
  // The refined march gives the same column as the coarse one.
  EXPECT_NEAR(drop, 370.0, 5.0);
}

// A tolerance no segment can meet: refined to 512 segments, then accepted
// with one warning per section and a mark on each such result.
TEST_F(Loop, SegmentLimitAcceptsWithAWarning) {
  nodes({0.0, 0.0, 0.0}, {0.0, 1000.0, 2000.0}, 100.0);
  sector->methods.maximum_segment_length = 1000.0;
  sector->methods.tolerance[0] = {1e-6, 1e31, 1.0};
  capture_nmain_begin();
  feed(liquid, 10.0, 2000.0, 100.0);
  ASSERT_EQ(run(), 0);
  const std::string text = capture_end();
  EXPECT_EQ(g_seen.lengths.size(), 1024u);
  EXPECT_EQ(reports("ERRNUM", 5054), 2);  // once per section
  std::size_t warnings = 0;
  for (std::size_t p = text.find("*** WARNING ***"); p != std::string::npos;
       p = text.find("*** WARNING ***", p + 1))
    ++warnings;
  EXPECT_EQ(warnings, 2u);
  // The first segment of each section is the one accepted against its
  // tolerance; after it the section's tolerance test is silenced.
  EXPECT_EQ(g_seen.marks[0][0], '!');
  EXPECT_EQ(g_seen.marks[512][0], '!');
  EXPECT_EQ(g_seen.marks[1][0], ' ');
  // The accepted segments still carry the column.
  EXPECT_NEAR(2000.0 - outlet.pressure, 2.0 * 370.0, 10.0);
}

// At the limit a backward march keeps its rising pressure: from 14.7 psia at
// the wellhead each segment of a 10000 ft liquid column adds about 7 psi,
// far more than a fifth of the pressure at the top.
TEST_F(Loop, SegmentLimitKeepsTheRiseOfABackwardMarch) {
  nodes({0.0, 0.0}, {0.0, 10000.0}, 100.0);
  sector->methods.maximum_segment_length = 10000.0 / 600.0;
  sector->methods.tolerance[0] = {1e-6, 1e31, 1.0};
  feed(liquid, 1.0, 5000.0, 100.0);
  outlet = inlet;
  const double p_top = 14.7;
  ASSERT_EQ(run(&p_top), 0);
  EXPECT_NEAR(inlet.pressure, p_top + 50.0 * 10000.0 / 144.0, 5.0);
}

// Where no segment converges (tolerances of 0), every segment of a backward
// march is accepted at the limit. The march's pressure rises toward the
// inlet, so a guard against a rise of more than a fifth (the forward
// march's sign of a runaway iteration) would reset each segment of the
// 10000 ft liquid column from 14.7 psia, whose 512 segments add 6.8 psi
// each, to no rise at all and report the wellhead pressure at the bottom.
// Only a fall of the same size is out of line: the column is 50 x 10000 /
// 144 = 3472.2 psi (within 10 psi, the accepted segments' own error).
TEST_F(Loop, UnconvergedBackwardSegmentsAtTheLimitKeepTheirRise) {
  pipe_setup_state().settings.supp[140] = 0.0;
  pipe_setup_state().settings.supp[141] = 0.0;
  nodes({0.0, 0.0}, {0.0, 10000.0}, 100.0);
  sector->methods.maximum_segment_length = 10000.0;
  feed(liquid, 1.0, 5000.0, 100.0);
  outlet = inlet;
  const double p_top = 14.7;
  capture_nmain_begin();
  ASSERT_EQ(run(&p_top), 0);
  capture_end();
  EXPECT_EQ(g_seen.lengths.size(), 512u);
  EXPECT_NEAR(inlet.pressure, p_top + 50.0 * 10000.0 / 144.0, 10.0);
}

// More iterations than the history table has rows: the table is bounded,
// the segment never converges (no tolerance can be met) and the limit
// accepts it.
TEST_F(Loop, IterationLimitAboveTheHistoryTable) {
  pipe_setup_state().settings.supp[61] = 100.0;
  pipe_setup_state().settings.supp[140] = 0.0;
  pipe_setup_state().settings.supp[141] = 0.0;
  set_switch(122);  // the dump reads the table too
  nodes({0.0, 100.0}, {0.0, 0.0}, 100.0);
  feed(liquid, 5.0, 1000.0, 100.0);
  capture_nmain_begin();
  ASSERT_EQ(run(), 0);
  capture_end();
  EXPECT_EQ(g_seen.lengths.size(), 512u);
  EXPECT_EQ(reports("ERRNUM", 5054), 1);
}


}  // namespace

namespace {

// Wax data as constructed name no model ("****") and no time step: the
// section is refused with an error, never marched as if it had no wax.
TEST_F(Loop, WaxDataWithoutAModelIsRefused) {
  nodes({0.0, 100.0}, {0.0, 0.0}, 100.0);
  PIPE_WAX_DEPOSITION_DATA* wax = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* results = nullptr;
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(wax, st);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(results, st);
  ASSERT_EQ(st, 0);
  sector->wax_data = wax;
  sector->wax_results = results;
  feed(liquid, 5.0, 1000.0, 100.0);
  EXPECT_GT(run(), 0);
  wax->time_step = 1.0;
  feed(liquid, 5.0, 1000.0, 100.0);
  EXPECT_GT(run(), 0);
  sector->wax_data = nullptr;
  sector->wax_results = nullptr;
  PIPE_WAX_DEPOSITION_DATA_DESTROY(wax, st);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(results, st);
  EXPECT_EQ(count("segment end"), 0);
}

}  // namespace
