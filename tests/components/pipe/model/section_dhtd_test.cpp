#include <cstring>

#include "engines/zwklib/common/fixed_text.h"
#include "platform/wendrake/wendrake.h"
#include "tests/components/pipe/model/model_test_support.h"

using namespace pipe_eng;
using pipe_test::text;

namespace {

class SectionTest : public pipe_test::ModelTest {
 protected:
  void TearDown() override {
    int32_t st = 0;
    PIPE_SECTION_DESTROY(a_, st);
    PIPE_SECTION_DESTROY(b_, st);
    PIPE_DHTD_DESTRUCT_I(d_);
    PIPE_DHTD_DESTRUCT_I(e_);
    ModelTest::TearDown();
  }
  PIPE_SECTION* a_ = nullptr;
  PIPE_SECTION* b_ = nullptr;
  PIPE_DHTD* d_ = nullptr;
  PIPE_DHTD* e_ = nullptr;
};

PIPE_DHTD_COAT& coat(PIPE_DHTD* d, int i) { return ArrayView<PIPE_DHTD_COAT>(d->coats)(i); }

TEST_F(SectionTest, NewSectionIsTheImage) {
  int32_t st = 4;
  PIPE_SECTION_CONSTRUCT(a_, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(a_->magic[0], PIPE_RECORD_MAGIC_1);
  EXPECT_EQ(a_->magic[1], PIPE_RECORD_MAGIC_2);
  EXPECT_EQ(std::memcmp(a_->end_mark, "++end+++", 8), 0);
  EXPECT_EQ(a_->point.flow_type, PIPE_UNSET_INT);
  EXPECT_EQ(a_->methods.enthalpy_option, PIPE_UNSET_INT);
  EXPECT_EQ(a_->start_node, -1);
  EXPECT_EQ(a_->end_node, -1);
  EXPECT_EQ(a_->geometry_mode, -1);
  EXPECT_EQ(a_->length, PIPE_UNSET_REAL);
  EXPECT_EQ(text(a_->methods.single_phase_method), "MOODY");
  EXPECT_EQ(text(a_->methods.erosion_method), "API");
  EXPECT_EQ(a_->methods.end_segments, PIPE_TRUE);
  EXPECT_EQ(a_->methods.tolerance[2].mode, 1.0);
  EXPECT_EQ(a_->methods.tolerance[0].absolute, PIPE_NONE_REAL);
  EXPECT_EQ(a_->methods.sand_grain_diameter, 0.003937007874015749);
  EXPECT_EQ(a_->dhtd, nullptr);
  EXPECT_EQ(a_->completion, nullptr);
}

TEST_F(SectionTest, HeatTransferFlagAndSwitch49) {
  int32_t st = 0;
  set_switch(49, true);
  const pipe_logical off = PIPE_FALSE;
  PIPE_SECTION_CONSTRUCT(a_, st, &off);
  EXPECT_EQ(a_->dhtd, nullptr);
  const pipe_logical on = PIPE_TRUE;
  PIPE_SECTION_CONSTRUCT(a_, st, &on);
  ASSERT_NE(a_->dhtd, nullptr);
  EXPECT_EQ(a_->dhtd->model_year, 2);
  EXPECT_EQ(array_count(a_->dhtd->coats), 26);
}

TEST_F(SectionTest, CopyKeepsTargetReferencesAndSharesWaxRecords) {
  int32_t st = 0;
  const pipe_logical on = PIPE_TRUE;
  PIPE_SECTION_CONSTRUCT(a_, st, &on);
  PIPE_SECTION_CONSTRUCT(b_, st, &on);
  a_->dhtd->coats_in_use = 1;
  coat(a_->dhtd, 1).thickness = 2.5;
  a_->completion = wendrake_completion_create(2000.0);
  PIPE_WAX_DEPOSITION_DATA* wax = nullptr;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(wax, st);
  a_->wax_data = wax;
  a_->length = 123.0;
  PIPE_DHTD* own = b_->dhtd;
  PIPE_SECTION_COPY(a_, b_, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(b_->dhtd, own);  // deep-copied into the target's own record
  EXPECT_EQ(coat(b_->dhtd, 1).thickness, 2.5);
  EXPECT_EQ(b_->length, 123.0);
  EXPECT_EQ(b_->wax_data, wax);
  ASSERT_NE(b_->completion, nullptr);
  EXPECT_NE(b_->completion, a_->completion);
  PIPE_SECTION_DESTROY(a_, st);
  EXPECT_EQ(b_->completion->layer_pressure, 2000.0);
  EXPECT_EQ(wax->time_step, PIPE_UNSET_REAL);  // not freed by the destroy
  b_->wax_data = nullptr;
  PIPE_WAX_DEPOSITION_DATA_DESTROY(wax, st);
}

TEST_F(SectionTest, CopyOfFewerCoatsLeavesTheTargetsExtraCoats) {
  int32_t st = 0;
  const pipe_logical on = PIPE_TRUE;
  PIPE_SECTION_CONSTRUCT(b_, st, &on);
  PIPE_SECTION_CONSTRUCT(a_, st);
  a_->dhtd = dhtd_new(false);
  array_allocate(a_->dhtd->coats, 3, sizeof(PIPE_DHTD_COAT));
  for (int i = 1; i <= 3; ++i) coat(a_->dhtd, i) = coat_image();
  coat(a_->dhtd, 3).thickness = 1.0;
  a_->dhtd->coats_in_use = 3;
  coat(b_->dhtd, 4).thickness = 9.0;
  PIPE_SECTION_COPY(a_, b_, st);
  EXPECT_EQ(array_count(b_->dhtd->coats), 26);
  EXPECT_EQ(coat(b_->dhtd, 3).thickness, 1.0);
  EXPECT_EQ(coat(b_->dhtd, 4).thickness, 9.0);
  EXPECT_EQ(b_->dhtd->coats_in_use, 3);
}

TEST_F(SectionTest, CopyFromSourceWithoutHeatTransferDropsTheTargets) {
  int32_t st = 0;
  const pipe_logical on = PIPE_TRUE;
  PIPE_SECTION_CONSTRUCT(a_, st);
  PIPE_SECTION_CONSTRUCT(b_, st, &on);
  PIPE_SECTION_COPY(a_, b_, st);
  EXPECT_EQ(b_->dhtd, nullptr);
}

TEST_F(SectionTest, DestroyOfNullIsNothing) {
  int32_t st = 5;
  PIPE_SECTION_DESTROY(a_, st);
  EXPECT_EQ(st, 0);
}

TEST_F(SectionTest, CorrsUsedResetWritesSevenNames) {
  char names[560];
  std::memset(names, 'x', sizeof names);
  PIPE_CORRS_USED_RESET(std::span<char, 560>(names, 560));
  for (int k = 0; k < 7; ++k) EXPECT_EQ(text(names + 80 * k, 80), "Not used.");
}

// ---- Heat-transfer data -------------------------------------------------

TEST_F(SectionTest, DhtdImage) {
  d_ = dhtd_new(true);
  EXPECT_EQ(d_->wall_conductivity, 35.0);
  EXPECT_EQ(d_->earth_conductivity, PIPE_NONE_REAL);
  EXPECT_EQ(d_->model_year, 3);
  EXPECT_EQ(d_->burial_flag, PIPE_TRUE);
  EXPECT_EQ(d_->water_properties[0], 63.04);
  EXPECT_EQ(d_->air_properties[4], 0.002);
  EXPECT_EQ(text(d_->burial_reference), "CENTRELINE");
  EXPECT_EQ(text(d_->transient_model), "OFF");
  EXPECT_EQ(d_->energy_option, 2);
  EXPECT_EQ(std::memcmp(d_->end_mark, "++end+++", 8), 0);
  EXPECT_EQ(d_->coats.element_length, 128);
  EXPECT_EQ(d_->coats.flags, 5);
  EXPECT_EQ(coat(d_, 26).conductivity, PIPE_NONE_REAL);
  EXPECT_EQ(coat(d_, 1).annulus_parameter, 1000.0);
}

TEST_F(SectionTest, DhtdConstructOwnersAndFlag) {
  int32_t st = 0;
  PIPE_SECTION_CONSTRUCT(a_, st);
  const pipe_logical even = PIPE_FALSE;
  PIPE_DHTD_CONSTRUCT_I(nullptr, a_, nullptr, &even);
  ASSERT_NE(a_->dhtd, nullptr);
  EXPECT_FALSE(array_allocated(a_->dhtd->coats));
  PIPE_DHTD_RESET_COATS(*a_->dhtd);  // nothing to reset
  // A section's existing record: nothing created, switch 980 not applied.
  set_switch(980, true);
  PIPE_DHTD* before = a_->dhtd;
  PIPE_DHTD_CONSTRUCT_I(nullptr, a_, nullptr, nullptr);
  EXPECT_EQ(a_->dhtd, before);
  EXPECT_EQ(a_->dhtd->wall_conductivity, 35.0);
  // The bare reference gets coats when the flag is absent.
  PIPE_DHTD_CONSTRUCT_I(nullptr, nullptr, &d_, nullptr);
  ASSERT_NE(d_, nullptr);
  EXPECT_EQ(array_count(d_->coats), 26);
}

TEST_F(SectionTest, DhtdCopyOfThreeCoatsOntoTwentySix) {
  d_ = dhtd_new(false);
  array_allocate(d_->coats, 3, 128);
  for (int i = 1; i <= 3; ++i) coat(d_, i) = coat_image();
  coat(d_, 2).conductivity = 0.2;
  d_->coats_in_use = 3;
  d_->ambient_velocity = 2.0;
  e_ = dhtd_new(true);
  coat(e_, 4).conductivity = 7.0;
  const void* target_coats = e_->coats.base;
  PIPE_DHTD_COPY(d_, e_);
  EXPECT_EQ(e_->coats.base, target_coats);
  EXPECT_EQ(coat(e_, 2).conductivity, 0.2);
  EXPECT_EQ(coat(e_, 4).conductivity, 7.0);
  EXPECT_EQ(e_->coats_in_use, 3);
  EXPECT_EQ(e_->ambient_velocity, 2.0);
}

TEST_F(SectionTest, DhtdCopyGrowsASmallerTarget) {
  d_ = dhtd_new(true);
  coat(d_, 26).thickness = 3.0;
  e_ = dhtd_new(false);
  array_allocate(e_->coats, 2, 128);
  coat(e_, 1) = coat_image();
  coat(e_, 2) = coat_image();
  PIPE_DHTD_COPY(d_, e_);
  ASSERT_EQ(array_count(e_->coats), 26);
  EXPECT_EQ(coat(e_, 26).thickness, 3.0);
  PIPE_DHTD_DESTRUCT_I(d_);
  EXPECT_EQ(coat(e_, 26).thickness, 3.0);  // the copy owns its coats
}

TEST_F(SectionTest, DhtdCopyFromUncoatedSourceKeepsTheSettings) {
  d_ = dhtd_new(false);
  d_->model_year = 1;
  d_->wax_conductivity = 0.3;
  e_ = dhtd_new(true);
  PIPE_DHTD_COPY(d_, e_);
  EXPECT_EQ(e_->model_year, 1);
  EXPECT_EQ(e_->wax_conductivity, 0.3);
  EXPECT_EQ(array_count(e_->coats), 26);
}

TEST_F(SectionTest, DhtdCopyOfNullSourceDestroysTheTarget) {
  e_ = dhtd_new(true);
  PIPE_DHTD_COPY(nullptr, e_);
  EXPECT_EQ(e_, nullptr);
}

TEST_F(SectionTest, DhtdSetDefaultOnAFreshRecord) {
  d_ = dhtd_new(true);
  zwk::ftext::assign(d_->transient_model, "RAMEY");
  d_->coats_in_use = 4;
  PIPE_ACHT table{};
  coat(d_, 1).annulus_table = &table;
  PIPE_DHTD_SET_DEFAULT(*d_);
  EXPECT_EQ(d_->model_year, 2);
  EXPECT_EQ(d_->earth_conductivity, 1e21);
  EXPECT_EQ(coat(d_, 1).conductivity, 1e21);
  EXPECT_EQ(coat(d_, 26).conductivity, 1e21);
  EXPECT_EQ(coat(d_, 1).annulus_table, &table);  // kept
  EXPECT_EQ(text(d_->transient_model), "RAMEY");    // not touched
  EXPECT_EQ(d_->coats_in_use, 4);
}

TEST_F(SectionTest, DhtdDestructLeavesAHostsCoats) {
  PIPE_DHTD_COAT host[2] = {coat_image(), coat_image()};
  d_ = dhtd_new(false);
  array_refer(d_->coats, host, 2, 128);
  PIPE_DHTD_DESTRUCT_I(d_);  // must not free the host's array
  EXPECT_EQ(d_, nullptr);
  EXPECT_EQ(host[1].annulus_parameter, 1000.0);
}

TEST_F(SectionTest, CoatCountCheck) {
  d_ = dhtd_new(true);
  int32_t st = 0;
  struct Case {
    int32_t in_use;
    bool host_coats;
    bool own_coats;
    int32_t status;
  } cases[] = {{0, false, true, 0},  {26, false, true, 0}, {27, false, true, 1},
               {-1, false, true, 1}, {3, false, false, 1}, {3, true, false, 0}};
  PIPE_DHTD_COAT host[3] = {coat_image(), coat_image(), coat_image()};
  for (const Case& c : cases) {
    kvo_testing_reset();
    PIPE_DHTD probe = *d_;
    if (!c.own_coats) array_clear(probe.coats, 128);
    probe.coats_in_use = c.in_use;
    dhtd_coat_count_check(probe, c.host_coats ? host : nullptr, st);
    EXPECT_EQ(st, c.status) << c.in_use;
    EXPECT_EQ(count_reports(PIPE_ERR_BAD_COUNT), c.status) << c.in_use;
  }
}

TEST_F(SectionTest, AnnulusTableAllocation) {
  PIPE_ACHT t{};
  int32_t st = 3;
  PIPE_ACHT_CONSTRUCT(4, 3, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(array_count(t.axis1), 4);
  EXPECT_EQ(array_count(t.axis2), 3);
  EXPECT_EQ(t.density.dim1.count, 4);
  EXPECT_EQ(t.density.count2, 3);
  // Element (i, j) at base + (i - 1) * 8 + (j - 1) * stride2.
  double* base = static_cast<double*>(t.expansion.dim1.base);
  base[3 + 2 * 4] = 1.5;
  EXPECT_EQ(t.expansion.stride2, 32);
  for (pipe_array_desc* d : {&t.axis1, &t.axis2, &t.density.dim1, &t.viscosity.dim1,
                             &t.conductivity.dim1, &t.heat_capacity.dim1, &t.expansion.dim1})
    array_free(*d);
  PIPE_ACHT empty{};
  PIPE_ACHT_CONSTRUCT(0, 5, empty, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(array_count(empty.axis1), 0);
  EXPECT_TRUE(array_allocated(empty.axis1));
  for (pipe_array_desc* d : {&empty.axis1, &empty.axis2, &empty.density.dim1,
                             &empty.viscosity.dim1, &empty.conductivity.dim1,
                             &empty.heat_capacity.dim1, &empty.expansion.dim1})
    array_free(*d);
}

// ---- Wax records --------------------------------------------------------

TEST_F(SectionTest, WaxRecordsConstructCopyDestroy) {
  int32_t st = 3;
  PIPE_WAX_DEPOSITION_DATA* w = nullptr;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(w, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(text(w->model_keyword), "****");
  EXPECT_EQ(w->wax_density, 55.0000001);
  EXPECT_EQ(w->model_tables[449], -1e30);
  EXPECT_EQ(w->profile_roughness[9999], PIPE_UNSET_REAL);
  EXPECT_EQ(w->shell_parameters[4], PIPE_NONE_REAL);
  w->time_step = 24.0;
  PIPE_WAX_DEPOSITION_DATA* same = w;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(w, st);
  EXPECT_EQ(w, same);
  EXPECT_EQ(w->time_step, 24.0);
  PIPE_WAX_DEPOSITION_DATA* c = nullptr;
  PIPE_WAX_DEPOSITION_DATA_COPY(w, c, st);
  PIPE_WAX_DEPOSITION_DATA_DESTROY(w, st);
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(c->time_step, 24.0);
  PIPE_WAX_DEPOSITION_DATA_COPY(nullptr, c, st);
  EXPECT_EQ(c, nullptr);

  PIPE_WAX_DEPOSITION_RESULTS* r = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* t = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS_COPY(nullptr, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t, nullptr);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(r, st);
  EXPECT_EQ(r->grid_count, 0);
  EXPECT_EQ(r->maximum_thickness, PIPE_UNSET_REAL);
  EXPECT_EQ(r->segment_thickness, PIPE_UNSET_REAL);
  EXPECT_EQ(r->option_code, PIPE_UNSET_INT);
  EXPECT_EQ(r->grid_position[0], PIPE_UNSET_REAL);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(r, st);
  EXPECT_EQ(r, nullptr);
}

TEST_F(SectionTest, WaxPointCounts) {
  int32_t st = 0;
  PIPE_WAX_DEPOSITION_DATA* w = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* r = nullptr;
  PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(w, st);
  PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(r, st);
  for (int32_t n : {0, 10000}) {
    w->profile_count = n;
    r->grid_count = n;
    wax_data_count_check(*w, st);
    EXPECT_EQ(st, 0);
    wax_results_count_check(*r, st);
    EXPECT_EQ(st, 0);
  }
  for (int32_t n : {-1, 10001}) {
    w->profile_count = n;
    r->grid_count = n;
    wax_data_count_check(*w, st);
    EXPECT_EQ(st, 1);
    wax_results_count_check(*r, st);
    EXPECT_EQ(st, 1);
  }
  EXPECT_EQ(count_reports(PIPE_ERR_BAD_COUNT), 4);
  PIPE_WAX_DEPOSITION_DATA_DESTROY(w, st);
  PIPE_WAX_DEPOSITION_RESULTS_DESTROY(r, st);
}

}  // namespace
