// Result population into the results array and the host's per-segment
// record.
#include "engines/components/pipe/model/results_output.h"

#include <memory>
#include <vector>

#include "driver_test_support.h"
#include "engines/zwklib/common/fatal.h"
#include "platform/nesfield/nesfield.h"

namespace {

using pipe_eng::PIPE_MAIN_CONTEXT;

std::vector<pipe_results_type> g_sent;
extern "C" void on_results(FLUID_STREAM*, pipe_results_type* r) { g_sent.push_back(*r); }

class Results : public driver_test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    g_sent.clear();
    z_ = std::make_unique<PIPE_MAIN_CONTEXT>();
    psr_ = pipe_eng::record_new(pipe_eng::segment_results_image());
    sector_ = pipe_eng::record_new(pipe_eng::sector_image());
    std::memset(&sector_->results, 0, sizeof sector_->results);
    std::memset(&sector_->spare1, 0, sizeof sector_->spare1);
    std::memset(&sector_->spare2, 0, sizeof sector_->spare2);
    z_->ref.psr = psr_;
    z_->ref.sector = sector_;
    NSFD_RESET_STREAM(&stream_);
  }
  void TearDown() override {
    int32_t st = 0;
    pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*> a(sector_->results);
    for (int64_t k = a.lower(); k <= a.upper(); ++k) pipe_eng::PIPE_SEGMENT_RESULTS_DESTROY(a(k), st);
    pipe_eng::array_free(sector_->results);
    pipe_eng::array_free(sector_->spare1);
    pipe_eng::array_free(sector_->spare2);
    pipe_eng::record_free(sector_);
    pipe_eng::record_free(psr_);
    DriverTest::TearDown();
  }
  void segment(int32_t section, int32_t seg, int32_t count, double pout) {
    z_->seg.section_no = section;
    z_->seg.segment_no = seg;
    z_->ctl.segment_count = count;
    psr_->section_number = section;
    psr_->segment_number = seg;
    z_->seg.pout = pout;
    int32_t st = 5;
    pipe_eng::POPULATE_PSR(*z_, stream_, "segment", st);
    EXPECT_EQ(st, 0);
  }
  void give_array() {
    int32_t st = 0;
    const int32_t two = 2;
    pipe_eng::PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector_->results, st, &two);
  }
  PIPE_SEGMENT_RESULTS* at(int64_t k) {
    return pipe_eng::ArrayView<PIPE_SEGMENT_RESULTS*>(sector_->results)(k);
  }
  std::unique_ptr<PIPE_MAIN_CONTEXT> z_;
  PIPE_SEGMENT_RESULTS* psr_ = nullptr;
  PIPE_SECTOR* sector_ = nullptr;
  FLUID_STREAM stream_;
};

TEST_F(Results, WithoutResultsArrayNothingIsAppended) {
  segment(2, 1, 4, 900.0);
  EXPECT_EQ(z_->march.record_count, 0);
  EXPECT_DOUBLE_EQ(psr_->pout, 900.0);
}

TEST_F(Results, ThreeSectionsOfFourSegments) {
  give_array();
  for (int32_t s = 2; s <= 4; ++s)
    for (int32_t k = 1; k <= 4; ++k) segment(s, k, 4, 1000.0 - 10 * (4 * (s - 2) + k));
  EXPECT_EQ(z_->march.record_count, 12);
  EXPECT_GE(pipe_eng::array_count(sector_->results), 12);
  EXPECT_DOUBLE_EQ(at(12)->pout, 880.0);
  EXPECT_EQ(at(5)->section_number, 3);
}

TEST_F(Results, SectionMarchedAgainOverwritesFromItsFirstRecord) {
  give_array();
  for (int32_t k = 1; k <= 4; ++k) segment(2, k, 4, 1000.0 - k);
  for (int32_t k = 1; k <= 4; ++k) segment(3, k, 4, 900.0 - k);
  for (int32_t k = 1; k <= 8; ++k) segment(3, k, 8, 800.0 - k);
  EXPECT_EQ(z_->march.record_count, 12);
  EXPECT_DOUBLE_EQ(at(4)->pout, 996.0);
  EXPECT_DOUBLE_EQ(at(5)->pout, 799.0);
  EXPECT_DOUBLE_EQ(at(12)->pout, 792.0);
}

TEST_F(Results, SpareNodeValuesAtTheSectionEnds) {
  pipe_eng::array_allocate(sector_->spare1, 3, 8);
  pipe_eng::array_allocate(sector_->spare2, 3, 8);
  for (int k = 1; k <= 3; ++k) {
    pipe_eng::ArrayView<double>(sector_->spare1)(k) = 10.0 * k;
    pipe_eng::ArrayView<double>(sector_->spare2)(k) = 100.0 * k;
  }
  psr_->start_node = 2;
  psr_->end_node = 3;
  segment(3, 1, 3, 0.0);
  EXPECT_DOUBLE_EQ(psr_->spare_node_values[0], 20.0);
  EXPECT_DOUBLE_EQ(psr_->spare_node_values[1], 200.0);
  segment(3, 2, 3, 0.0);
  EXPECT_DOUBLE_EQ(psr_->spare_node_values[0], -1e31);
  segment(3, 3, 3, 0.0);
  EXPECT_DOUBLE_EQ(psr_->spare_node_values[0], 30.0);
  EXPECT_DOUBLE_EQ(psr_->spare_node_values[1], 300.0);
}

TEST_F(Results, DerivedVelocities) {
  z_->seg.hl = 0.5;
  z_->seg.vsl = 2.0;
  z_->seg.vsg = 3.0;
  z_->seg.vso = 1.2;
  z_->seg.vsw = 0.8;
  z_->seg.hl_water = 0.25;
  segment(2, 1, 1, 0.0);
  EXPECT_DOUBLE_EQ(psr_->v_liquid, 4.0);
  EXPECT_DOUBLE_EQ(psr_->v_gas, 6.0);
  EXPECT_DOUBLE_EQ(psr_->v_oil, 1.2 / (0.75 * 0.5));
  EXPECT_DOUBLE_EQ(psr_->v_water, 0.8 / (0.5 * 0.25));
  // Without a three-phase split both take the liquid velocity, the water
  // one only with water in the stream.
  z_->seg.hl_water = -1e31;
  stream_.water_cut = 0.0;
  segment(2, 1, 1, 0.0);
  EXPECT_DOUBLE_EQ(psr_->v_oil, 4.0);
  EXPECT_DOUBLE_EQ(psr_->v_water, -1e31);
}

TEST_F(Results, HostRecordEndsFollowTheFlowAndStartSendsNothing) {
  pipe_eng::pipe_setup_state().callbacks[PIPE_SLOT_PIPE_RESULTS] =
      reinterpret_cast<pipe_host_routine>(&on_results);
  int32_t st = 0;
  pipe_eng::PIPE_POUT1(*z_, stream_, "start", st);
  EXPECT_TRUE(g_sent.empty());
  sector_->geometry_mode = 2;
  z_->seg.pin = 1000.0;
  z_->seg.pout = 900.0;
  z_->seg.section_no = 3;
  zwk::ftext::assign(z_->seg.floreg, "SLUG");
  const double pos[8] = {0.0, 0.0, -1, -1, 100.0, 5.0, -1, -1};
  std::copy(pos, pos + 8, z_->ctl.positions);
  // Switch 952 with no output unit: no table, the record is still sent.
  set_switch(952, true);
  pipe_eng::PIPE_POUT1(*z_, stream_, "segment", st);
  z_->seg.reversed = PIPE_TRUE;
  pipe_eng::PIPE_POUT1(*z_, stream_, "segment", st);
  ASSERT_EQ(g_sent.size(), 2u);
  EXPECT_DOUBLE_EQ(g_sent[0].p1, 1000.0);
  EXPECT_DOUBLE_EQ(g_sent[0].first_coordinate_2, 100.0);
  EXPECT_EQ(g_sent[0].reversed, 1);
  EXPECT_EQ(g_sent[0].section_no, 2);
  EXPECT_STREQ(g_sent[0].floreg, "SLUG");
  EXPECT_DOUBLE_EQ(g_sent[1].p1, 900.0);
  EXPECT_DOUBLE_EQ(g_sent[1].p2, 1000.0);
  EXPECT_DOUBLE_EQ(g_sent[1].first_coordinate_1, 100.0);
  EXPECT_EQ(g_sent[1].reversed, -1);
}

// The host record's in-situ velocities and friction values by hand: vsl 1,
// vsg 6 ft/s at holdup 0.25 give 1 / 0.25 = 4 and 6 / 0.75 = 8 ft/s; a
// two-phase multiplier 1.3 on a no-slip factor 0.02 gives the product
// 0.026. With holdup 1 (no gas area) the gas velocity is the mixture's 7
// ft/s, with holdup 0 the liquid one.
TEST_F(Results, HostRecordVelocitiesAndFrictionProduct) {
  pipe_eng::pipe_setup_state().callbacks[PIPE_SLOT_PIPE_RESULTS] =
      reinterpret_cast<pipe_host_routine>(&on_results);
  int32_t st = 0;
  pipe_eng::PIPE_POUT1(*z_, stream_, "start", st);
  z_->seg.vsl = 1.0;
  z_->seg.vsg = 6.0;
  z_->seg.vm = 7.0;
  z_->seg.fric = 1.3;
  z_->seg.sp_fric = 0.02;
  z_->seg.sp_re = 5.0e4;
  z_->seg.dpfg = 0.01;
  z_->seg.dpeg = 0.2;
  z_->seg.dpag = 0.001;
  for (const double hl : {0.25, 1.0, 0.0}) {
    z_->seg.hl = hl;
    pipe_eng::PIPE_POUT1(*z_, stream_, "segment", st);
  }
  ASSERT_EQ(g_sent.size(), 3u);
  EXPECT_DOUBLE_EQ(g_sent[0].v_liquid, 4.0);
  EXPECT_DOUBLE_EQ(g_sent[0].v_gas, 8.0);
  EXPECT_DOUBLE_EQ(g_sent[0].fric_noslip, 0.02);
  EXPECT_NEAR(g_sent[0].fric_product, 0.026, 1e-15);
  EXPECT_DOUBLE_EQ(g_sent[0].reynolds_noslip, 5.0e4);
  EXPECT_NEAR(g_sent[0].total_gradient, 0.211, 1e-15);
  EXPECT_DOUBLE_EQ(g_sent[1].v_liquid, 1.0);
  EXPECT_DOUBLE_EQ(g_sent[1].v_gas, 7.0);
  EXPECT_DOUBLE_EQ(g_sent[2].v_liquid, 7.0);
  EXPECT_DOUBLE_EQ(g_sent[2].v_gas, 6.0);
}

TEST_F(Results, UnknownKindEndsTheJob) {
  int32_t st = 0;
  EXPECT_THROW(pipe_eng::POPULATE_PSR(*z_, stream_, "segmnt", st), zwk::FatalEnd);
  EXPECT_EQ(count_reports("KILLER"), 1);
}

}  // namespace
