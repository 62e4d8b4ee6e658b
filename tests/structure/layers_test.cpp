// The layers of the source tree hold (docs/architecture.md, "Layers"): no
// project include and no library link goes up a layer, over the whole tree
// (the engine, the stand-ins, the host, the benchmarks; the tests may use
// every layer), and the libraries link one another without a circle. Also:
// the platform stand-ins include and link nothing outside platform/, the
// support library includes nothing of the components, its files include one
// another one way only, and pipe-run uses only the engine's C interface.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The layer of each folder, bottom up: a file may include, and a library
// link, only what has the same or a lower rank. The correlations and heat
// share layer 4, heat above the correlations (it may use them, never the
// reverse). The first prefix that matches counts.
struct Layer {
  std::string_view prefix;
  int rank;
  std::string_view name;
};
constexpr Layer kLayers[] = {
    {"platform/", 0, "platform stand-ins (layer 0)"},
    {"engines/zwklib/common/", 10, "support library (layer 1)"},
    {"engines/components/units/", 20, "units (layer 2)"},
    {"engines/components/pipe/model/", 30, "pipe model (layer 3)"},
    {"engines/components/pipe/correlations/", 40, "correlations (layer 4)"},
    {"engines/components/pipe/heat/", 41, "heat (layer 4, above the correlations)"},
    {"engines/components/pipe/marching/", 50, "march (layer 5)"},
    {"engines/components/pipe/flowassurance/", 60, "flow assurance (layer 6)"},
    {"engines/components/pipe/maps/", 70, "maps (layer 7)"},
    {"engines/components/pipe/", 80, "host (layer 8, libpipe.so)"},
    {"host/", 80, "host (layer 8, pipe-run)"},
    {"bench/", 90, "benchmarks"},
    {"tests/", 100, "tests"},
};

const Layer* layer_of(const fs::path& p) {
  const std::string s = p.generic_string();
  for (const Layer& l : kLayers)
    if (s.compare(0, l.prefix.size(), l.prefix) == 0) return &l;
  return nullptr;
}

// The folders whose sources the layer checks read.
const char* const kScanned[] = {"platform", "engines", "host", "bench", "tests"};

// A target of a CMakeLists.txt and the libraries it names: the LIBS of
// pipe_static_lib and pipe_platform_lib, and target_link_libraries. Flags,
// generator expressions, variables and imported targets (a::b) are no
// project library and are left out.
struct Target {
  std::string name;
  fs::path file;  // its CMakeLists.txt, relative to the root
  std::vector<std::string> links;
};

std::vector<std::string> call_args(const std::string& text, std::size_t open) {
  std::vector<std::string> args;
  std::size_t depth = 0, at = open;
  std::string word;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '(') {
      if (depth++ == 0) continue;
    } else if (c == ')') {
      if (--depth == 0) break;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) args.push_back(word);
  return args;
}

bool project_library_word(const std::string& w) {
  return !w.empty() && w[0] != '$' && w[0] != '-' && w.find("::") == std::string::npos &&
         w != "PUBLIC" && w != "PRIVATE" && w != "INTERFACE";
}

std::map<std::string, Target> cmake_targets(const fs::path& root) {
  std::map<std::string, Target> targets;
  for (const char* dir : kScanned) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
      if (e.path().filename() != "CMakeLists.txt" && e.path().extension() != ".cmake") continue;
      const fs::path file = e.path().lexically_relative(root);
      std::ifstream in(e.path());
      std::string text, line;
      while (std::getline(in, line)) text += line.substr(0, line.find('#')) + "\n";
      for (std::string_view call : {"pipe_static_lib(", "pipe_platform_lib(", "add_library(",
                                    "add_executable(", "target_link_libraries("}) {
        for (std::size_t at = text.find(call); at != std::string::npos;
             at = text.find(call, at + 1)) {
          if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
            continue;
          const std::vector<std::string> args = call_args(text, at + call.size() - 1);
          if (args.empty() || args[0].find('$') != std::string::npos) continue;
          Target& t = targets[args[0]];
          if (t.name.empty()) t.name = args[0];
          const bool links_call = call == "target_link_libraries(";
          if (!links_call && t.file.empty()) t.file = file;
          bool libs = links_call;
          for (std::size_t k = 1; k < args.size(); ++k) {
            if (!links_call && (args[k] == "LIBS" || args[k] == "DIR")) {
              libs = args[k] == "LIBS";
              continue;
            }
            if (libs && project_library_word(args[k])) t.links.push_back(args[k]);
          }
        }
      }
    }
  }
  return targets;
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
  for (const auto& [edge, line] : first_seen) {
    const auto& [a, b] = edge;
    EXPECT_FALSE(reaches(b, a)) << a << " and " << b << " include each other: " << line;
  }
}

// Every project include of every file goes to the file's own layer or one
// below it; an include of a higher layer names the file, the line and both
// layers.
TEST_F(Layers, NoIncludeGoesUpALayer) {
  std::size_t project = 0;
  for (const char* dir : kScanned) {
    for (const Include& i : includes_under(root_, dir)) {
      if (i.target.empty()) continue;
      ++project;
      const Layer* from = layer_of(i.file);
      const Layer* to = layer_of(i.target);
      ASSERT_NE(from, nullptr) << i.file << " lies in no layer";
      if (!to) {
        ADD_FAILURE() << where(i) << ": includes " << i.target << ", which lies in no layer";
        continue;
      }
      EXPECT_LE(to->rank, from->rank)
          << where(i) << ": " << from->name << " includes " << to->name << ", a higher layer";
    }
  }
  EXPECT_GT(project, 1000u);
}

// The identifiers of a source text that end in "_detail", each marked when
// it is the name a namespace definition opens ("namespace a::x_detail {").
struct DetailName {
  std::string name;
  bool defines = false;
};
std::vector<DetailName> detail_names(const std::string& text) {
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::vector<DetailName> out;
  bool after_namespace = false;  // the words since "namespace", joined by "::"
  for (std::size_t i = 0; i < text.size();) {
    if (!ident(text[i])) {
      if (text.compare(i, 2, "::") == 0) {
        i += 2;
        continue;
      }
      if (!std::isspace(static_cast<unsigned char>(text[i]))) after_namespace = false;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && ident(text[j])) ++j;
    const std::string word = text.substr(i, j - i);
    if (word.size() > 7 && word.ends_with("_detail")) {
      std::size_t k = j;
      while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
      out.push_back({word, after_namespace && k < text.size() && text[k] == '{'});
    }
    after_namespace = word == "namespace" || (after_namespace && text.compare(j, 2, "::") == 0);
    i = j;
  }
  return out;
}

// A namespace X_detail is private to the folder that defines it: no file of
// another folder of the engine opens or names it (tests may).
TEST_F(Layers, NoFileUsesAnotherFoldersPrivateNamespace) {
  std::map<std::string, std::set<std::string>> owners;  // namespace -> folders
  std::vector<std::pair<fs::path, std::vector<DetailName>>> uses;
  for (const char* dir : kScanned) {
    if (std::string_view(dir) == "tests") continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_ / dir)) {
      if (!e.is_regular_file() || !is_source(e.path())) continue;
      std::ifstream in(e.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const fs::path file = e.path().lexically_relative(root_);
      std::vector<DetailName> names = detail_names(text);
      for (const DetailName& n : names)
        if (n.defines) owners[n.name].insert(file.parent_path().generic_string());
      uses.emplace_back(file, std::move(names));
    }
  }
  ASSERT_GT(owners.count("march_detail"), 0u);
  for (const auto& [file, names] : uses) {
    const std::string folder = file.parent_path().generic_string();
    for (const DetailName& n : names) {
      const auto it = owners.find(n.name);
      if (it == owners.end()) continue;
      EXPECT_EQ(it->second.count(folder), 1u)
          << file.generic_string() << " uses " << n.name << ", private to " << *it->second.begin();
    }
  }
}

// The host program and its case reader use the engine only through the C
// interface.
TEST_F(Layers, HostProgramUsesOnlyTheCInterface) {
  std::size_t engine = 0;
  for (const Include& i : includes_under(root_, "host")) {
    if (!under(i.target, "engines/")) continue;
    ++engine;
    EXPECT_EQ(i.target.generic_string(), "engines/components/pipe/model/pipe_c_api.h") << where(i);
  }
  EXPECT_GT(engine, 0u);
}

// Every library a target of the tree links lies in the target's layer or
// below it (the targets of tests/ may link every layer).
TEST_F(Layers, NoLibraryLinksUpALayer) {
  const std::map<std::string, Target> targets = cmake_targets(root_);
  std::size_t checked = 0;
  for (const auto& [name, t] : targets) {
    if (t.file.empty()) continue;  // imported, or defined outside the scanned tree
    const Layer* from = layer_of(t.file);
    ASSERT_NE(from, nullptr) << t.file;
    for (const std::string& lib : t.links) {
      const auto it = targets.find(lib);
      if (it == targets.end() || it->second.file.empty()) continue;  // a system library
      ++checked;
      const Layer* to = layer_of(it->second.file);
      ASSERT_NE(to, nullptr) << it->second.file;
      EXPECT_LE(to->rank, from->rank) << t.file.generic_string() << ": " << name << " ("
                                      << from->name << ") links " << lib << " (" << to->name
                                      << "), a higher layer";
    }
  }
  EXPECT_GT(checked, 30u);
  // The engine's libraries are all seen, each with its own layer.
  for (const char* lib : {"zwkcommon", "pipeunits", "pipemodel", "pipecorr", "pipeheat",
                          "pipemarch", "pipefa", "pipemaps", "pipe", "pipe-run"})
    EXPECT_EQ(targets.count(lib), 1u) << lib;
}

// The libraries link one another one way only: no library reaches itself
// through the links of the others.
TEST_F(Layers, LibrariesLinkWithoutACircle) {
  const std::map<std::string, Target> targets = cmake_targets(root_);
  auto uses = [&](const std::string& name) {
    std::vector<std::string> out;
    const auto it = targets.find(name);
    if (it == targets.end()) return out;
    for (const std::string& lib : it->second.links)
      if (targets.count(lib) > 0 && !targets.at(lib).file.empty()) out.push_back(lib);
    return out;
  };
  for (const auto& [start, t] : targets) {
    if (t.file.empty()) continue;
    // Depth-first from each library, with the path kept for the message.
    std::vector<std::string> path{start};
    std::set<std::string> done;
    std::function<bool(const std::string&)> visit = [&](const std::string& n) {
      for (const std::string& next : uses(n)) {
        if (next == start) {
          path.push_back(next);
          return true;
        }
        if (!done.insert(next).second) continue;
        path.push_back(next);
        if (visit(next)) return true;
        path.pop_back();
      }
      return false;
    };
    if (visit(start)) {
      std::string chain;
      for (const std::string& n : path) chain += (chain.empty() ? "" : " -> ") + n;
      ADD_FAILURE() << "libraries link in a circle: " << chain << " (" << t.file.generic_string()
                    << ")";
    }
  }
}

}  // namespace
