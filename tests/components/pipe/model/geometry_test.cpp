#include <cmath>
#include <vector>

#include "tests/components/pipe/model/model_test_support.h"

using namespace pipe_eng;

namespace {

using GeometryTest = pipe_test::ModelTest;

struct Survey {
  std::vector<double> tvd, md, hd, el;
  int32_t status = -9;
};

Survey convert(std::vector<double> tvd, std::vector<double> md) {
  Survey s{tvd, md, std::vector<double>(tvd.size(), -7.0), std::vector<double>(tvd.size(), -7.0)};
  PIPE_CONV_TVD(s.tvd.data(), s.md.data(), s.hd.data(), s.el.data(),
                static_cast<int32_t>(s.tvd.size()), s.status);
  return s;
}

TEST_F(GeometryTest, VerticalWellHasNoHorizontalDistance) {
  const Survey s = convert({0, 1000, 2500}, {0, 1000, 2500});
  EXPECT_EQ(s.status, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(s.hd[k], 0.0);
    EXPECT_EQ(s.el[k], -s.tvd[k]);
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(GeometryTest, FirstNodeOffsetAndPythagoras) {
  // MD 1000, TVD 600: sqrt(1000^2 - 600^2) = 800; then a step of MD 500 and
  // TVD 300: sqrt(500^2 - 300^2) = 400 more.
  const Survey s = convert({600, 900}, {1000, 1500});
  EXPECT_EQ(s.status, 0);
  EXPECT_NEAR(s.hd[0], 800.0, 1e-9);
  EXPECT_NEAR(s.hd[1], 1200.0, 1e-9);
  EXPECT_EQ(s.el[1], -900.0);
}

TEST_F(GeometryTest, StepSteeperThanItsLength) {
  // TVD increment 101 over MD increment 100: taken as vertical.
  Survey s = convert({0, 101}, {0, 100});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.hd[1], 0.0);
  set_switch(939, true);
  s = convert({0, 101}, {0, 100});
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(count_reports(PIPE_ERR_SURVEY), 1);
  EXPECT_EQ(s.el[1], -101.0);  // the failing node has its elevation
  set_switch(939, false);
  set_switch(247, true);
  kvo_testing_reset();
  s = convert({0, 101}, {0, 100});
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(count_reports(PIPE_ERR_SURVEY), 1);
}

TEST_F(GeometryTest, EqualIncrementsAreVerticalEvenUnderSwitch939) {
  set_switch(939, true);
  const Survey s = convert({0, 100, 250}, {0, 100, 250});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.hd[2], 0.0);
}

TEST_F(GeometryTest, DecreasingMeasuredDepthsGiveTheReversedResult) {
  const Survey f = convert({0, 300, 700}, {0, 500, 1000});
  const Survey b = convert({700, 300, 0}, {1000, 500, 0});
  EXPECT_EQ(b.status, 0);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(b.hd[k], f.hd[2 - k]);
    EXPECT_DOUBLE_EQ(b.el[k], f.el[2 - k]);
  }
  EXPECT_NEAR(f.hd[1], 400.0, 1e-9);
  EXPECT_NEAR(f.hd[2], 400.0 + std::sqrt(500.0 * 500.0 - 400.0 * 400.0), 1e-9);
}

TEST_F(GeometryTest, TooFewNodesAreAnErrorCoincidentNodesAreNot) {
  Survey s = convert({100}, {100});
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(count_reports(PIPE_ERR_SURVEY_NODES), 1);
  kvo_testing_reset();
  // Two nodes at one place: a section of no length, the same position.
  s = convert({0, 500, 500}, {0, 600, 600});
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(count_reports(PIPE_ERR_SURVEY_NODES), 0);
  EXPECT_NEAR(s.hd[1], std::sqrt(600.0 * 600.0 - 500.0 * 500.0), 1e-9);
  EXPECT_DOUBLE_EQ(s.hd[2], s.hd[1]);
  EXPECT_DOUBLE_EQ(s.el[2], s.el[1]);
  // A successful call sets the status too.
  s = convert({0, 10}, {0, 10});
  EXPECT_EQ(s.status, 0);
}

TEST_F(GeometryTest, DepthsThatAreNotNumbersAreRefused) {
  const double nan = std::nan("");
  for (const Survey& s : {convert({0, nan, 200}, {0, 100, 200}), convert({0, 100}, {0, nan}),
                          convert({nan, 100}, {0, 100})}) {
    EXPECT_EQ(s.status, 2);
  }
  EXPECT_EQ(reports().size(), 3u);
}

struct Tamb {
  std::vector<double> t;
  int32_t status = 123;
};

Tamb fill(std::vector<double> t, std::vector<double> x, bool flag) {
  Tamb r{t};
  PIPE_FILL_TAMB(r.t.data(), x.data(), static_cast<int32_t>(t.size()), flag, -1, r.status);
  return r;
}

constexpr double kMiss = -1000.0;

TEST_F(GeometryTest, FillInterpolatesOrCarriesForward) {
  const std::vector<double> x = {0, 100, 200, 300};
  Tamb r = fill({60, kMiss, kMiss, 90}, x, true);
  EXPECT_EQ(r.status, 0);  // a success clears the caller's status word
  EXPECT_DOUBLE_EQ(r.t[1], 70.0);
  EXPECT_DOUBLE_EQ(r.t[2], 80.0);
  r = fill({60, kMiss, kMiss, 90}, x, false);
  EXPECT_EQ(r.t, (std::vector<double>{60, 60, 60, 90}));
  for (bool flag : {true, false}) {
    r = fill({60, 70, kMiss, kMiss}, x, flag);
    EXPECT_EQ(r.t, (std::vector<double>{60, 70, 70, 70}));
  }
}

TEST_F(GeometryTest, MissingFirstTemperatureIsAJobAbort) {
  const Tamb r = fill({kMiss, 70, 80}, {0, 1, 2}, true);
  EXPECT_EQ(r.t[0], kMiss);
  EXPECT_EQ(r.t[1], 70.0);
  ASSERT_EQ(count_reports(PIPE_ERR_TAMB_FIRST), 1);
  EXPECT_NE(r.status, 123);
  EXPECT_EQ(r.status, reports()[0].status);
}

TEST_F(GeometryTest, ExactlyAbsoluteZeroIsKeptForwardButInterpolated) {
  // The forward fill keeps -459.67; the interpolation treats it as missing.
  const Tamb r = fill({60, -459.67, 80}, {0, 50, 100}, false);
  EXPECT_DOUBLE_EQ(r.t[1], 70.0);
}

TEST_F(GeometryTest, EqualDistancesTakeTheValueBefore) {
  const Tamb r = fill({60, kMiss, 90}, {0, 100, 0}, true);
  EXPECT_DOUBLE_EQ(r.t[1], 60.0);
}

TEST_F(GeometryTest, BadNodeCountIsAnError) {
  const Tamb r = fill({}, {}, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(count_reports(PIPE_ERR_BAD_COUNT), 1);
}

TEST_F(GeometryTest, CTwinBehavesTheSame) {
  std::vector<double> t = {60, kMiss, 90};
  std::vector<double> x = {0, 10, 20};
  const int32_t n = 3;
  const pipe_logical flag = PIPE_TRUE;
  const int32_t unit = -1;
  int32_t st = 0;
  pipec_fill_tamb(t.data(), x.data(), &n, &flag, &unit, &st);
  EXPECT_EQ(st, 0);
  EXPECT_DOUBLE_EQ(t[1], 75.0);
}

}  // namespace

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engines/zwklib/common/unit_io.h"

namespace {

// Runs f with NMAIN connected to a file and returns what was written there.
template <class F>
std::string on_nmain(F&& f) {
  char name[] = "/tmp/pipe_geometry_nmainXXXXXX";
  const int fd = mkstemp(name);
  close(fd);
  zwk::uio::OpenRequest req;
  req.file = name;
  req.status = "REPLACE";
  const int32_t unit = 77;
  EXPECT_EQ(zwk::uio::open(unit, req), 0);
  pipe_eng::pipe_setup_state().io_units[static_cast<int>(pipe_eng::PipeUnit::NMAIN)] = unit;
  f();
  zwk::uio::close(unit);
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  std::remove(name);
  return all.str();
}

TEST_F(GeometryTest, MismatchOfTheRemeasuredStepIsAWarningLine) {
  Survey s;
  const std::string out = on_nmain([&] { s = convert({0, 101}, {0, 100}); });
  EXPECT_EQ(s.status, 0);
  EXPECT_NE(out.find(" CONV_TVD: hypotenuse mismatch: "), std::string::npos) << out;
  EXPECT_NE(out.find("100.0"), std::string::npos) << out;
  EXPECT_NE(out.find("101.0"), std::string::npos) << out;
  EXPECT_NE(out.find("0.99502487"), std::string::npos) << out;  // 100 x 2/201 percent
  EXPECT_TRUE(reports().empty());
}

TEST_F(GeometryTest, ImpossibleStepReportNamesTheNodes) {
  set_switch(939, true);
  // A terminal unit is set so that no console is made.
  pipe_eng::pipe_setup_state().io_units[static_cast<int>(pipe_eng::PipeUnit::nterm)] = 0;
  Survey s;
  const std::string out = on_nmain([&] { s = convert({0, 50, 151}, {0, 50, 150}); });
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(out.find(" Input Data Error:"), std::string::npos) << out;
  EXPECT_NE(out.find(" Specified TVD/MD impossible for nodes"), std::string::npos) << out;
  EXPECT_NE(out.find(" Pythagoras requires square root of "), std::string::npos) << out;
  EXPECT_EQ(count_reports(PIPE_ERR_SURVEY), 1);
  EXPECT_EQ(s.hd[2], -7.0);  // the failing node's horizontal distance is not written
  EXPECT_EQ(s.el[2], -151.0);
}

}  // namespace
