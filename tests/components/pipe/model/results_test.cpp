#include <cstdlib>
#include <cstring>

#include "tests/components/pipe/model/model_test_support.h"

using namespace pipe_eng;
using pipe_test::text;

namespace {

using ResultsTest = pipe_test::ModelTest;

PIPE_SEGMENT_RESULTS*& at(pipe_array_desc& a, int64_t i) {
  return ArrayView<PIPE_SEGMENT_RESULTS*>(a)(i);
}

void free_array(pipe_array_desc& a) {
  int32_t st = 0;
  for (int64_t i = 1; i <= array_count(a); ++i) PIPE_SEGMENT_RESULTS_DESTROY(at(a, i), st);
  array_free(a);
}

TEST_F(ResultsTest, SegmentImage) {
  int32_t st = 2;
  PIPE_SEGMENT_RESULTS* r = nullptr;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(r, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(r->magic[0], PIPE_RECORD_MAGIC_1);
  EXPECT_EQ(r->sector.magic[1], PIPE_RECORD_MAGIC_2);
  EXPECT_EQ(r->horwell.magic[0], PIPE_RECORD_MAGIC_1);
  EXPECT_EQ(r->heat.magic[0], PIPE_RECORD_MAGIC_1);
  EXPECT_EQ(r->extra.magic[0], PIPE_RECORD_MAGIC_1);
  const char* bytes = reinterpret_cast<const char*>(r);
  for (std::size_t at_ : {1480u, 4968u, 6400u, 7620u, 10320u})
    EXPECT_EQ(std::memcmp(bytes + at_, "++end+++", 8), 0) << at_;
  EXPECT_EQ(r->rate_sign, 1);
  EXPECT_EQ(r->regime, -999);
  EXPECT_EQ(r->pin, PIPE_UNSET_REAL);
  EXPECT_EQ(r->sand_rate, PIPE_UNSET_REAL);
  EXPECT_EQ(r->spare_node_values[1], PIPE_UNSET_REAL);
  EXPECT_EQ(r->segment_count, PIPE_UNSET_INT);
  EXPECT_EQ(text(r->floreg), "");
  EXPECT_EQ(r->sector.record_count, 0);
  EXPECT_EQ(r->sector.plugin_failures, 0);
  EXPECT_EQ(text(r->sector.method_names[6]), "Not used.");
  EXPECT_EQ(text(r->horwell.phase_word), "****");
  EXPECT_EQ(r->horwell.drawdown, PIPE_UNSET_REAL);
  EXPECT_EQ(r->heat.film_method, PIPE_UNSET_INT);
  EXPECT_EQ(r->heat.coat_values_1176[25], PIPE_UNSET_REAL);
  EXPECT_EQ(r->slug_tracking.text_1[0], '\1');
  EXPECT_EQ(r->slug_tracking.text_2[0], '\1');
  EXPECT_EQ(r->slug_tracking.text_2[1], ' ');
  EXPECT_EQ(r->slug_tracking.water_fraction_flag, 0);
  EXPECT_EQ(r->slug.no_slug, -1);
  EXPECT_EQ(r->slug_plugin[8], PIPE_UNSET_REAL);
  EXPECT_EQ(r->march_sector, nullptr);
  // The sector totals image is the same bytes as the segment image's part.
  EXPECT_EQ(std::memcmp(&r->sector, &sector_results_image(), sizeof(PIPE_SECTOR_RESULTS)), 0);
  PIPE_SEGMENT_RESULTS_DESTROY(r, st);
  EXPECT_EQ(r, nullptr);
}

TEST_F(ResultsTest, ConstructLeavesAnExistingRecordUnlessReset) {
  int32_t st = 0;
  PIPE_SEGMENT_RESULTS* r = nullptr;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(r, st);
  r->pin = 1000.0;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(r, st);
  EXPECT_EQ(r->pin, 1000.0);
  const pipe_logical on = PIPE_TRUE;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(r, st, &on);
  EXPECT_EQ(r->pin, PIPE_UNSET_REAL);
  r->pout = 5.0;
  PIPE_SEGMENT_RESULTS_RESET(*r);
  EXPECT_EQ(r->pout, PIPE_UNSET_REAL);
  PIPE_SEGMENT_RESULTS_DESTROY(r, st);
}

TEST_F(ResultsTest, CopySurvivesTheSourceAndNullSourceFreesTarget) {
  int32_t st = 0;
  PIPE_SEGMENT_RESULTS* a = nullptr;
  PIPE_SEGMENT_RESULTS* b = nullptr;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(a, st);
  a->tout = 150.0;
  a->sector.record_count = 7;
  PIPE_SEGMENT_RESULTS_COPY_I(a, b, st);
  PIPE_SEGMENT_RESULTS_DESTROY(a, st);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->tout, 150.0);
  EXPECT_EQ(b->sector.record_count, 7);
  PIPE_SEGMENT_RESULTS_COPY_I(nullptr, b, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(b, nullptr);

  PIPE_SECTOR_RESULTS* s = nullptr;
  PIPE_SECTOR_RESULTS* t = nullptr;
  PIPE_SECTOR_RESULTS_CONSTRUCT(s, st);
  s->pipe_volume = 12.5;
  PIPE_SECTOR_RESULTS_COPY(s, t, st);
  PIPE_SECTOR_RESULTS_DESTROY(s, st);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(t->pipe_volume, 12.5);
  PIPE_SECTOR_RESULTS_COPY(nullptr, t, st);
  EXPECT_EQ(t, nullptr);
}

TEST_F(ResultsTest, GrowUnallocatedArrayGivesTwoNulls) {
  pipe_array_desc a;
  array_clear(a, 8);
  int32_t st = 4;
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(array_count(a), 2);
  EXPECT_EQ(at(a, 1), nullptr);
  EXPECT_EQ(at(a, 2), nullptr);
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st);
  EXPECT_EQ(array_count(a), 4);
  free_array(a);
}

TEST_F(ResultsTest, ShrinkFreesTheTailAndKeepsTheHead) {
  pipe_array_desc a;
  array_allocate(a, 5, 8);
  int32_t st = 0;
  for (int i = 1; i <= 5; ++i) {
    PIPE_SEGMENT_RESULTS_CONSTRUCT(at(a, i), st);
    at(a, i)->segment_no = i;
  }
  PIPE_SEGMENT_RESULTS* kept[3] = {at(a, 1), at(a, 2), at(a, 3)};
  const PIPE_SEGMENT_RESULTS* dropped[2] = {at(a, 4), at(a, 5)};
  const int32_t three = 3;
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st, &three);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(array_count(a), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(at(a, i), kept[i - 1]);
    EXPECT_EQ(at(a, i)->segment_no, i);
    EXPECT_TRUE(segment_results_engine_made(at(a, i)));
  }
  // Records 4 and 5 were the engine's and are freed: the engine no longer
  // counts them as its own (only the addresses are compared, the records
  // are not read), and the sanitizer build would see a leak otherwise.
  for (const PIPE_SEGMENT_RESULTS* r : dropped) EXPECT_FALSE(segment_results_engine_made(r));
  const int32_t same = 3;
  const void* base = a.base;
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st, &same);
  EXPECT_EQ(a.base, base);
  free_array(a);
}

TEST_F(ResultsTest, RecordWithoutEndMarkIsReportedNotFreed) {
  pipe_array_desc a;
  array_allocate(a, 2, 8);
  int32_t st = 0;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(at(a, 1), st);
  PIPE_SEGMENT_RESULTS_CONSTRUCT(at(a, 2), st);
  PIPE_SEGMENT_RESULTS* broken = at(a, 1);
  std::memcpy(broken->end_mark, "++end++ ", 8);
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st);
  EXPECT_EQ(st, 1);
  ASSERT_EQ(array_count(a), 4);
  EXPECT_EQ(at(a, 1), nullptr);
  EXPECT_NE(at(a, 2), nullptr);
  EXPECT_EQ(count_reports(PIPE_ERR_BAD_RECORD), 1);
  // The broken record is still ours to read and free.
  EXPECT_EQ(broken->pin, PIPE_UNSET_REAL);
  PIPE_SEGMENT_RESULTS_DESTROY(broken, st);
  free_array(a);
}

TEST_F(ResultsTest, ShrinkLeavesRecordsTheHostMade) {
  pipe_array_desc a;
  array_allocate(a, 2, 8);
  auto* host = static_cast<PIPE_SEGMENT_RESULTS*>(std::malloc(sizeof(PIPE_SEGMENT_RESULTS)));
  std::memcpy(host, &segment_results_image(), sizeof *host);
  at(a, 2) = host;
  int32_t st = 0;
  const int32_t one = 1;
  PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(a, st, &one);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(array_count(a), 1);
  EXPECT_EQ(host->pin, PIPE_UNSET_REAL);  // still the host's
  std::free(host);
  free_array(a);
}

TEST_F(ResultsTest, FlatResultsImage) {
  const pipe_results_type& r = results_image();
  EXPECT_EQ(r.magic[0], PIPE_RECORD_MAGIC_1);
  EXPECT_EQ(r.p1, PIPE_UNSET_REAL);
  EXPECT_EQ(r.film_coefficient, PIPE_UNSET_REAL);
  EXPECT_EQ(r.regime, PIPE_UNSET_INT);
  EXPECT_EQ(r.end_node, PIPE_UNSET_INT);
  EXPECT_EQ(text(r.floreg), "");
  EXPECT_EQ(std::memcmp(r.end_mark, "++end+++", 8), 0);
}

TEST_F(ResultsTest, ExportedOperationsRefuseMissingArguments) {
  int32_t st = 0;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(nullptr, &st, nullptr);
  EXPECT_EQ(st, 1);
  PIPE_SEGMENT_RESULTS_ARRAY_GROW(nullptr, &st, nullptr);
  EXPECT_EQ(st, 1);
  PIPE_SEGMENT_RESULTS* r = nullptr;
  PIPE_SEGMENT_RESULTS_CONSTRUCT(&r, &st, nullptr);
  EXPECT_EQ(st, 0);
  PIPE_SEGMENT_RESULTS_DESTROY(&r, &st);
  EXPECT_EQ(r, nullptr);
}

}  // namespace
