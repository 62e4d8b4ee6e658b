// The bundled flowline through pipe-run with each pipeline correlation that
// a keyword names: the run completes, every segment has a holdup in [0, 1]
// and a regime text of its map, and the outlet lies below the 800 psia inlet
// (the line rises 60 ft over 3 miles, so every method loses pressure).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/host_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Keyword {
  const char* name;
  const char* regime_prefix;  // the regime texts of its map begin so
};
constexpr Keyword kKeywords[] = {{"ZWK", "T/D "},    {"DKAGAD", "T/D "}, {"DKAGAF", "T/D "},
                                 {"MB", "M & B"},    {"OLIEMANS", "T/D "}, {"BBOTD", "T/D "},
                                 {"BBRTD", "T/D "}};

void PrintTo(const Keyword& k, std::ostream* os) { *os << k.name; }

std::string with_correlation(std::string text, const std::string& name) {
  for (const char* key : {"\"vertical\": \"BBR\"", "\"horizontal\": \"BBR\""}) {
    std::string k(key);
    const std::size_t at = text.find(k);
    if (at == std::string::npos) return {};
    k.replace(k.find("BBR"), 3, name);
    text.replace(at, std::string(key).size(), k);
  }
  return text;
}

class PipelineCodes : public ::testing::TestWithParam<Keyword> {
 protected:
  void SetUp() override {
    dir_ = host_test::make_temp_dir("pipe-codes");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { host_test::remove_temp_dir(dir_); }
  fs::path dir_;
};

TEST_P(PipelineCodes, FlowlineRunsWithTheCorrelation) {
  const Keyword k = GetParam();
  const fs::path src =
      host_test::source_dir(fs::path(__FILE__).parent_path().parent_path().parent_path());
  const std::string text = with_correlation(host_test::slurp(src / "examples" / "flowline.json"), k.name);
  ASSERT_FALSE(text.empty()) << "the flowline example no longer names BBR";
  const fs::path case_file = dir_ / "flowline.json", out = dir_ / "out";
  {
    std::FILE* f = std::fopen(case_file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  const host_test::CaseRun r = host_test::run_case(host_test::pipe_run_program(), case_file, out,
                                                   dir_ / "stdout.txt", dir_ / "stderr.txt");
  ASSERT_TRUE(r.ran) << r.err;
  ASSERT_EQ(r.exit_code, 0) << k.name << ": " << r.err;
  const auto outlet = host_test::summary_state(r.summary, "outlet:");
  ASSERT_TRUE(outlet.has_value()) << r.summary;
  EXPECT_LT(outlet->pressure, 800.0) << k.name;
  EXPECT_GT(outlet->pressure, 400.0) << k.name;

  const auto table = host_test::read_csv(out / "segments.csv");
  ASSERT_TRUE(table.has_value());
  std::size_t col_hl = 0, col_text = 0;
  for (std::size_t i = 0; i < table->names.size(); ++i) {
    if (table->names[i] == "holdup") col_hl = i;
    if (table->names[i] == "flow_regime") col_text = i;
  }
  ASSERT_GT(col_hl, 0u);
  ASSERT_GT(col_text, 0u);
  ASSERT_FALSE(table->rows.empty());
  for (const std::vector<std::string>& row : table->rows) {
    ASSERT_GT(row.size(), col_text);
    const double hl = std::stod(row[col_hl]);
    EXPECT_GE(hl, 0.0) << k.name;
    EXPECT_LE(hl, 1.0) << k.name;
    EXPECT_EQ(row[col_text].rfind(k.regime_prefix, 0), 0u) << k.name << ": " << row[col_text];
  }
}

INSTANTIATE_TEST_SUITE_P(Keywords, PipelineCodes, ::testing::ValuesIn(kKeywords),
                         [](const ::testing::TestParamInfo<Keyword>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
