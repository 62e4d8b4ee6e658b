// A sector call that the stream manager's refusal ends says what it refused:
// the quantities and values of the state, through the error library and in
// the call's error text.
#include <string>

#include "platform/kvo/testing.h"
#include "tests/components/pipe/marching/march_fixture.h"
#include "tests/components/pipe/marching/sector_march_support.h"

namespace {

using march_test::SectorMarch;

class FlashRefusal : public SectorMarch {
 protected:
  int32_t run_with_text() {
    pipe_eng::SectorOptional opt;
    text.attach(opt);
    return run_with(opt);
  }
  std::string error_text() const { return text.trimmed(); }
  static std::string reported_texts() {
    int32_t n = 0;
    const kvo_testing_report* r = kvo_testing_reports(&n);
    std::string all;
    for (int32_t k = 0; k < n; ++k) all += std::string(r[k].text) + "\n";
    return all;
  }
  march_test::ErrorText<256> text;
};

TEST_F(FlashRefusal, TheRefusedStateIsNamedWithItsValues) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0}, {0.0, 0.0}, 100.0);
  struct Case {
    double p, t;
    const char* named;
  };
  // Below the stream manager's 10 degF and 1 psia.
  const Case cases[] = {{500.0, 5.0, "temperature 5 degF"}, {0.5, 100.0, "pressure 0.5 psia"}};
  for (const Case& c : cases) {
    kvo_testing_reset();
    feed(fluid, 10.0, c.p, c.t);
    const int32_t status = run_with_text();
    EXPECT_EQ(status, NSFD_OUT_OF_RANGE) << c.named;
    const std::string reports = reported_texts();
    EXPECT_NE(reports.find("The stream manager refused the state"), std::string::npos) << reports;
    EXPECT_NE(reports.find(c.named), std::string::npos) << reports;
    EXPECT_NE(error_text().find(c.named), std::string::npos) << error_text();
  }
}

TEST_F(FlashRefusal, ACallThatSucceedsReportsNoRefusal) {
  const int32_t fluid = march_test::const_liquid(50.0, 2.0);
  nodes({0.0, 1000.0}, {0.0, 0.0}, 100.0);
  feed(fluid, 10.0, 500.0, 100.0);
  kvo_testing_reset();
  EXPECT_EQ(run_with_text(), 0);
  EXPECT_EQ(reported_texts().find("stream manager refused"), std::string::npos);
}

}  // namespace
