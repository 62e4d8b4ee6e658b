// The platform stand-ins do not lean on the pipe component: none of their
// sources or headers includes one of its headers (tests/structure checks the
// wider rule: nothing outside platform/ at all). What a stand-in and the
// component share lives in the stand-in's own header, which the component
// includes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StandInHeaders, NoStandInIncludesAPipeComponentHeader) {
  const char* src = std::getenv("PIPE_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "PIPE_SOURCE_DIR is not set (run through ctest)";
  const fs::path platform = fs::path(src) / "platform";
  ASSERT_TRUE(fs::is_directory(platform)) << platform;
  int files = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(platform)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
    ++files;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.find("#include") == std::string::npos) continue;
      EXPECT_EQ(line.find("engines/components/"), std::string::npos) << e.path() << ":" << n << ": " << line;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
