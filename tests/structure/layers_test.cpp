// The layers of the source tree hold: the platform stand-ins play outside
// libraries and include and link nothing outside platform/; the support library
// includes nothing of the components above it; and the files of the support
// library include one another one way only (no circle).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  fs::path file;     // the including file, relative to the source root
  int line = 0;
  std::string text;  // the line as written
  fs::path target;   // the project file it names, relative to the root; empty for a system header
};

bool is_source(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// The project file an include names: next to the including file or from the
// root (the one include directory), for either form of the directive. Names
// found in neither place are system headers.
fs::path resolve(const fs::path& root, const fs::path& file, const std::string& name) {
  for (const fs::path& base : {(root / file).parent_path(), root}) {
    const fs::path p = (base / name).lexically_normal();
    if (fs::is_regular_file(p)) return p.lexically_relative(root);
  }
  return {};
}

// The name of an #include directive ("x.h" or <x.h>), empty for any other line.
std::string included_name(std::string_view line) {
  auto skip_blanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (line.empty() || line.front() != '#') return {};
  line.remove_prefix(1);
  skip_blanks();
  if (line.substr(0, 7) != "include") return {};
  line.remove_prefix(7);
  skip_blanks();
  if (line.empty() || (line.front() != '"' && line.front() != '<')) return {};
  const char close = line.front() == '"' ? '"' : '>';
  line.remove_prefix(1);
  const std::size_t end = line.find(close);
  return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end));
}

std::vector<Include> includes_under(const fs::path& root, const fs::path& dir) {
  std::vector<Include> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
    if (!e.is_regular_file() || !is_source(e.path())) continue;
    const fs::path file = e.path().lexically_relative(root);
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (const std::string name = included_name(line); !name.empty())
        out.push_back({file, n, line, resolve(root, file, name)});
  }
  return out;
}

bool under(const fs::path& p, const std::string& dir) {
  const std::string s = p.generic_string();
  return s.compare(0, dir.size(), dir) == 0;
}

std::string where(const Include& i) {
  return i.file.generic_string() + ":" + std::to_string(i.line) + ": " + i.text;
}

class Layers : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* src = std::getenv("PIPE_SOURCE_DIR");
    if (!src) GTEST_SKIP() << "PIPE_SOURCE_DIR is not set (run through ctest)";
    root_ = fs::path(src);
    ASSERT_TRUE(fs::is_directory(root_ / "platform")) << root_;
  }
  // Every project header included from dir lies inside prefix (inside true)
  // or outside it (inside false); the scan must see more than a handful.
  void expect_includes(const fs::path& dir, const std::string& prefix, bool inside) const {
    std::size_t project = 0;
    for (const Include& i : includes_under(root_, dir)) {
      if (i.target.empty()) continue;
      ++project;
      EXPECT_EQ(under(i.target, prefix), inside) << where(i);
    }
    EXPECT_GT(project, 20u) << dir;
  }
  fs::path root_;
};

TEST_F(Layers, PlatformStandInsIncludeOnlyPlatformHeaders) {
  expect_includes("platform", "platform/", true);
}

TEST_F(Layers, SupportLibraryIncludesNoComponentHeader) {
  expect_includes("engines/zwklib/common", "engines/components/", false);
}

// Every library a stand-in links is another stand-in (or a system library
// named by a CMake variable).
TEST_F(Layers, PlatformStandInsLinkOnlyPlatformLibraries) {
  static constexpr std::string_view kCall = "pipe_platform_lib(";
  std::set<std::string> names;
  std::vector<std::pair<std::string, std::string>> links;  // file, library
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_ / "platform")) {
    if (e.path().filename() != "CMakeLists.txt") continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find(kCall); at != std::string::npos; at = text.find(kCall, at)) {
      at += kCall.size();
      const std::size_t end = text.find(')', at);
      ASSERT_NE(end, std::string::npos) << e.path();
      std::istringstream args(text.substr(at, end - at));
      std::string name;
      args >> name;
      names.insert(name);
      bool libs = false;
      for (std::string w; args >> w;) {
        if (w == "LIBS" || w == "DIR") {
          libs = w == "LIBS";
          continue;
        }
        if (libs && w.rfind("${", 0) != 0)
          links.emplace_back(e.path().lexically_relative(root_).generic_string(), w);
      }
    }
  }
  EXPECT_GT(names.size(), 7u);
  for (const auto& [file, lib] : links)
    EXPECT_EQ(names.count(lib), 1u) << file << " links " << lib << ", which is not a stand-in";
}

// A header and its source are one unit; a unit that reaches itself through
// the includes of the others forms a circle.
TEST_F(Layers, SupportLibraryFilesIncludeOneWay) {
  const std::string dir = "engines/zwklib/common/";
  auto unit = [](const fs::path& p) { return p.stem().string(); };
  std::map<std::string, std::set<std::string>> uses;
  std::map<std::pair<std::string, std::string>, std::string> first_seen;
  for (const Include& i : includes_under(root_, dir)) {
    if (i.target.empty() || !under(i.target, dir)) continue;
    const std::string a = unit(i.file), b = unit(i.target);
    if (a == b) continue;
    uses[a].insert(b);
    first_seen.emplace(std::make_pair(a, b), where(i));
  }
  ASSERT_GT(uses.size(), 5u);
  auto reaches = [&](const std::string& from, const std::string& to) {
    std::set<std::string> seen;
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
      const std::string u = todo.back();
      todo.pop_back();
      if (u == to) return true;
      if (!seen.insert(u).second) continue;
      for (const std::string& v : uses[u]) todo.push_back(v);
    }
    return false;
  };
  // The one circle still open: the messages and the text lengths use each
  // other (the call trace and the length routines).
  const std::set<std::set<std::string>> known = {{"messages", "text_lengths"}};
  for (const auto& [edge, line] : first_seen) {
    const auto& [a, b] = edge;
    if (known.count({a, b}) > 0) continue;
    EXPECT_FALSE(reaches(b, a)) << a << " and " << b << " include each other: " << line;
  }
}

}  // namespace
