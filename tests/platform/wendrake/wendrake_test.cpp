#include "platform/wendrake/wendrake.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kvo/kvo.h"
#include "platform/kvo/testing.h"
#include "platform/zwkq/testing.h"

namespace {

class Wendrake : public ::testing::Test {
 protected:
  void SetUp() override {
    kvo_testing_reset();
    zwkq_testing_reset();
    sink_ = std::tmpfile();
    kvo_set_message_stream(sink_);
  }
  void TearDown() override {
    kvo_testing_reset();
    std::fclose(sink_);
  }
  int32_t reports() {
    int32_t n = 0;
    kvo_testing_reports(&n);
    return n;
  }
  FILE* sink_ = nullptr;
};

TEST_F(Wendrake, MarkedRecordPassesTheCheck) {
  WELL_COMPLETION c;
  wendrake_completion_init(&c, 3500.0);
  int32_t st = -1;
  WENDRAKE_CHECK_STRUCTURE_C(&c, &st);
  EXPECT_EQ(st, 0);
  double lp;
  std::memcpy(&lp, reinterpret_cast<const unsigned char*>(&c) + 144, sizeof lp);
  EXPECT_EQ(lp, 3500.0);
  EXPECT_EQ(reports(), 0);
}

TEST_F(Wendrake, DamagedRecordsAreRefusedAndReported) {
  struct Case {
    const char* what;
    std::size_t offset;
  };
  for (const Case k : {Case{"magic", 0}, Case{"size", 4}, Case{"end mark", 2620}}) {
    kvo_testing_reset();
    kvo_set_message_stream(sink_);
    WELL_COMPLETION c;
    wendrake_completion_init(&c, 1.0);
    reinterpret_cast<unsigned char*>(&c)[k.offset] ^= 0x5a;
    int32_t st = 0;
    WENDRAKE_CHECK_STRUCTURE_C(&c, &st);
    EXPECT_EQ(st, WENDRAKE_BAD_RECORD) << k.what;
    int32_t n = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    ASSERT_EQ(n, 1) << k.what;
    EXPECT_EQ(r[0].number, 10101);
    EXPECT_STREQ(r[0].items.texts[0], "WELL_COMPLETION");
  }
  int32_t st = 0;
  WENDRAKE_CHECK_STRUCTURE_C(nullptr, &st);
  EXPECT_EQ(st, WENDRAKE_NULL_RECORD);
}

TEST_F(Wendrake, CopyMakesAnIndependentRecord) {
  WELL_COMPLETION* src = wendrake_completion_create(2000.0);
  ASSERT_NE(src, nullptr);
  src->kx = 7.0;
  WELL_COMPLETION* dst = nullptr;
  int32_t st = -1;
  WENDRAKE_COPY(&src, &dst, &st);
  ASSERT_EQ(st, 0);
  ASSERT_NE(dst, nullptr);
  ASSERT_NE(dst, src);
  EXPECT_EQ(std::memcmp(dst, src, sizeof(WELL_COMPLETION)), 0);
  src->layer_pressure = 1.0;  // the copy does not follow the source
  EXPECT_EQ(dst->layer_pressure, 2000.0);

  // Copying onto an existing record overwrites it in place.
  WELL_COMPLETION* keep = dst;
  WENDRAKE_COPY(&src, &dst, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dst, keep);
  EXPECT_EQ(dst->layer_pressure, 1.0);

  WENDRAKE_DESTROY(&src, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(src, nullptr);
  WENDRAKE_DESTROY(&dst, &st);
  EXPECT_EQ(dst, nullptr);
}

TEST_F(Wendrake, CopyOfNoCompletionLeavesNone) {
  WELL_COMPLETION* src = nullptr;
  WELL_COMPLETION* dst = wendrake_completion_create(10.0);
  int32_t st = -1;
  WENDRAKE_COPY(&src, &dst, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dst, nullptr);
  WENDRAKE_COPY(&src, &dst, &st);  // none onto none
  EXPECT_EQ(st, 0);
  WENDRAKE_COPY(&src, nullptr, &st);
  EXPECT_EQ(st, WENDRAKE_NULL_RECORD);
}

TEST_F(Wendrake, CopyOfADamagedSourceLeavesTheTarget) {
  WELL_COMPLETION bad;
  wendrake_completion_init(&bad, 5.0);
  bad.magic = 1;
  WELL_COMPLETION* src = &bad;
  WELL_COMPLETION* dst = nullptr;
  int32_t st = 0;
  WENDRAKE_COPY(&src, &dst, &st);
  EXPECT_EQ(st, WENDRAKE_BAD_RECORD);
  EXPECT_EQ(dst, nullptr);
  EXPECT_EQ(reports(), 1);
}

TEST_F(Wendrake, DestroyAcceptsNullAndRefusesForeignRecords) {
  int32_t st = -1;
  WELL_COMPLETION* none = nullptr;
  WENDRAKE_DESTROY(&none, &st);
  EXPECT_EQ(st, 0);
  WENDRAKE_DESTROY(nullptr, &st);
  EXPECT_EQ(st, 0);

  WELL_COMPLETION foreign;
  std::memset(&foreign, 0, sizeof foreign);
  WELL_COMPLETION* ref = &foreign;
  WENDRAKE_DESTROY(&ref, &st);  // not released: it is not the library's
  EXPECT_EQ(st, WENDRAKE_BAD_RECORD);
  EXPECT_EQ(ref, &foreign);
}

TEST(WendrakeVogel, MatchesHandValues) {
  // Vogel: q/qmax = 1 - 0.2 r - 0.8 r^2, qmax = 1000, pr = 2000.
  struct Case {
    double pwf, q;
  };
  const double pr = 2000.0, v = 0.8, qmax = 1000.0;
  for (const Case c : {Case{2000, 0.0}, Case{1000, 700.0}, Case{0, 1000.0}, Case{1500, 400.0},
                       Case{500, 900.0}}) {
    // 1500: r = .75: 1 - .15 - .45 = .4;  500: r = .25: 1 - .05 - .05 = .9
    EXPECT_NEAR(WENDRAKE_F_VOGEL_Q(&pr, &c.pwf, &v, &qmax), c.q, 1e-9) << c.pwf;
  }
}

TEST(WendrakeVogel, ScaleFromTheProductivityIndexGivesThatSlopeAtTheReference) {
  // The caller's scale PI pr / (1 + V) makes the curve continue the linear
  // inflow q = PI (pr - pwf) with the same slope at pwf = pr.
  const double pi = 2.5, pr = 3000.0, v = 0.8, scale = pi * pr / (1.0 + v);
  const double h = 1e-3, p1 = pr - h;
  const double slope = -WENDRAKE_F_VOGEL_Q(&pr, &p1, &v, &scale) / h;
  EXPECT_NEAR(slope, -pi, 1e-5);
  // V = 0 is the straight line itself: q = PI (pr - pwf).
  const double zero = 0.0, lin = pi * pr, p = 1200.0;
  EXPECT_NEAR(WENDRAKE_F_VOGEL_Q(&pr, &p, &zero, &lin), pi * (pr - p), 1e-9);
}

TEST(WendrakeVogel, NoReferencePressureGivesNoRate) {
  const double pr = 0.0, p = 100.0, v = 0.8, s = 10.0;
  EXPECT_EQ(WENDRAKE_F_VOGEL_Q(&pr, &p, &v, &s), 0.0);
}

TEST(WendrakeImage, NamesTheLibrary) {
  EXPECT_STREQ(static_cast<const char*>(wendrake_GetImageHeader()), "wendrake");
}

}  // namespace
