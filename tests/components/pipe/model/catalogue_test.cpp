// The catalogues of the engine's numbers: every name of a catalogue stands
// for a number in the range its set allows, no two names of a set share a
// number unless the catalogue says they are two reports of one message, and
// the one accessor of the switches and parameters reads a bound set in place
// of the set-up state.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"

namespace {

struct Entry {
  std::string name;
  long value;
};

std::string read_source(const std::string& rel) {
  const char* src = std::getenv("PIPE_SOURCE_DIR");
  if (!src) return {};
  std::ifstream in(std::string(src) + "/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each line of text, without its leading blanks.
std::vector<std::string> trimmed_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t b = line.find_first_not_of(" \t");
    out.push_back(b == std::string::npos ? std::string() : line.substr(b));
  }
  return out;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// After "<lead>" at the start of line: the word (identifier or number) and the
// rest of the line behind it; false when line does not start so.
bool word_after(const std::string& line, const std::string& lead, std::string& word,
                std::string& rest) {
  if (line.compare(0, lead.size(), lead) != 0) return false;
  std::size_t i = lead.size();
  while (i < line.size() && word_char(line[i])) ++i;
  word = line.substr(lead.size(), i - lead.size());
  rest = line.substr(i);
  return !word.empty();
}

// "<name> = <value><end>..." at the start of line, name beginning with k.
bool name_value(const std::string& line, char end, std::string& name, std::string& value) {
  std::string rest, tail;
  if (line.empty() || line[0] != 'k' || !word_after(line, "", name, rest)) return false;
  return word_after(rest, " = ", value, tail) && !tail.empty() && tail[0] == end;
}

// The entries "kName = value," of the enum named enum_name in text.
std::vector<Entry> enum_entries(const std::string& text, const std::string& enum_name) {
  std::vector<Entry> out;
  const std::size_t start = text.find("enum class " + enum_name + " ");
  if (start == std::string::npos) return out;
  const std::size_t end = text.find("};", start);
  const std::string body = text.substr(start, end - start);
  std::string name, value;
  for (const std::string& line : trimmed_lines(body))
    if (name_value(line, ',', name, value) && std::isdigit(static_cast<unsigned char>(value[0])))
      out.push_back({name, std::stol(value)});
  return out;
}

// Values found more than once, with the names that carry each.
std::map<long, std::vector<std::string>> shared_values(const std::vector<Entry>& entries) {
  std::map<long, std::vector<std::string>> by_value;
  for (const Entry& e : entries) by_value[e.value].push_back(e.name);
  std::map<long, std::vector<std::string>> shared;
  for (const auto& [v, names] : by_value)
    if (names.size() > 1) shared[v] = names;
  return shared;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + " ";
  return s;
}

class NumberCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("PIPE_SOURCE_DIR"))
      GTEST_SKIP() << "PIPE_SOURCE_DIR is not set (run through ctest)";
  }
};

TEST_F(NumberCatalogueTest, PipeSwitchesAreDistinctNumbersOfTheSwitchArray) {
  const std::vector<Entry> sw =
      enum_entries(read_source("engines/components/pipe/model/switches.h"), "PipeSwitch");
  ASSERT_GT(sw.size(), 100u);
  std::set<std::string> names;
  for (const Entry& e : sw) {
    EXPECT_GE(e.value, 1) << e.name;
    EXPECT_LE(e.value, PIPE_SWITCH_COUNT) << e.name;
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
  }
  for (const auto& [v, n] : shared_values(sw)) ADD_FAILURE() << "switch " << v << ": " << joined(n);
}

TEST_F(NumberCatalogueTest, ParametersAreDistinctEntriesOfTheSettingsBlock) {
  const std::vector<Entry> sp =
      enum_entries(read_source("engines/components/pipe/model/switches.h"), "Supp");
  ASSERT_GT(sp.size(), 20u);
  const int tuning_first = static_cast<int>(pipe_eng::Supp::kSlugTrackingTuningFirst);
  for (const Entry& e : sp) {
    EXPECT_GE(e.value, 1) << e.name;
    EXPECT_LE(e.value, 200) << e.name;
    // The ten tuning values are one run read by offset: no other name in it.
    if (e.name != "kSlugTrackingTuningFirst") {
      EXPECT_FALSE(e.value >= tuning_first && e.value < tuning_first + 10) << e.name;
    }
  }
  for (const auto& [v, n] : shared_values(sp)) ADD_FAILURE() << "supp " << v << ": " << joined(n);
}

TEST_F(NumberCatalogueTest, LibraryDebugSwitchesAreDistinctNumbersOfTheirOwnSet) {
  const std::vector<Entry> sw =
      enum_entries(read_source("engines/zwklib/common/debug_switches.h"), "ZwkSwitch");
  ASSERT_GT(sw.size(), 10u);
  for (const Entry& e : sw) {
    EXPECT_GE(e.value, 1) << e.name;
    EXPECT_LE(e.value, 100) << e.name;
  }
  for (const auto& [v, n] : shared_values(sw)) ADD_FAILURE() << "switch " << v << ": " << joined(n);
}

TEST_F(NumberCatalogueTest, MessageNumbersShareAValueOnlyWhereTheCatalogueSaysSo) {
  const std::string text = read_source("engines/components/pipe/model/message_numbers.h");
  const std::string c_api = read_source("engines/components/pipe/model/pipe_c_api.h");
  std::map<std::string, long> macros;
  for (const std::string& line : trimmed_lines(c_api)) {
    std::string macro, rest, value, tail;
    if (word_after(line, "#define PIPE_ERR_", macro, rest) && word_after(rest, " ", value, tail) &&
        std::isdigit(static_cast<unsigned char>(value[0])))
      macros["PIPE_ERR_" + macro] = std::stol(value);
  }
  std::vector<Entry> numbers;
  for (const std::string& line : trimmed_lines(text)) {
    std::string rest, name, v;
    const std::string lead = "inline constexpr int32_t ";
    if (line.compare(0, lead.size(), lead) != 0) continue;
    if (!name_value(line.substr(lead.size()), ';', name, v)) continue;
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(v[0])) || macros.count(v)) << v;
    numbers.push_back({name, std::isdigit(static_cast<unsigned char>(v[0])) ? std::stol(v) : macros[v]});
  }
  ASSERT_GT(numbers.size(), 40u);
  // The two numbers the header's opening comment names as two reports each.
  const std::map<long, std::set<std::string>> documented = {
      {1116, {"kDunsRosHoldupRegime", "kNonDarcyUnset"}},
      {1119, {"kCorrelationCombination", "kLengthBeyondDrainage"}}};
  std::map<long, std::set<std::string>> found;
  for (const auto& [v, n] : shared_values(numbers)) found[v] = {n.begin(), n.end()};
  EXPECT_EQ(found, documented);
}

// The one accessor: a bound set is read in place of the set-up state, for
// switches and parameters alike, and the set-up state is read again once
// the binding is reset.
TEST(SettingsAccessTest, BoundSettingsReplaceTheSetupState) {
  using pipe_eng::PipeSwitch;
  using pipe_eng::Supp;
  pipe_eng::pipe_setup_state_reset();
  pipe_eng::corr_env_reset();
  pipe_eng::pipe_setup_state().switches[669 - 1] = PIPE_TRUE;
  EXPECT_TRUE(pipe_eng::pipe_switch(PipeSwitch::kHagedornBrownFits));
  EXPECT_EQ(pipe_eng::supp(Supp::kSlugTrackingTuningFirst, 3), 0.67);

  std::vector<int32_t> switches(PIPE_SWITCH_COUNT, PIPE_FALSE);
  std::vector<double> supp(200, 0.0);
  switches[16 - 1] = PIPE_TRUE;
  supp[134 - 1] = 2.5;
  pipe_eng::corr_env().switches = switches.data();
  pipe_eng::corr_env().supp = supp.data();
  EXPECT_FALSE(pipe_eng::pipe_switch(PipeSwitch::kHagedornBrownFits));
  EXPECT_TRUE(pipe_eng::pipe_switch(PipeSwitch::kSlugDebugLine));
  EXPECT_EQ(pipe_eng::supp(Supp::kSlugTrackingTuningFirst, 3), 2.5);

  pipe_eng::corr_env_reset();
  EXPECT_TRUE(pipe_eng::pipe_switch(PipeSwitch::kHagedornBrownFits));
  EXPECT_FALSE(pipe_eng::pipe_switch(PipeSwitch::kSlugDebugLine));
  pipe_eng::pipe_setup_state_reset();
}

}  // namespace
