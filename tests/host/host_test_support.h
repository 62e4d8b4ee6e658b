#pragma once
// What the host tests share: finding the built pipe-run, a temporary
// directory per test, running pipe-run without a shell with its standard
// output and error in files, and reading what it writes (the summary and
// segments.csv).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace host_test {

namespace fs = std::filesystem;

struct State {
  double pressure = 0.0;     // psia
  double temperature = 0.0;  // degF
};

// The whole of a file; empty when it cannot be read.
inline std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The built pipe-run: under the build directory from ctest's environment,
// else beside this test program (both live in bin/).
inline fs::path pipe_run_program() {
  if (const char* bin = std::getenv("PIPE_BINARY_DIR")) return fs::path(bin) / "bin" / "pipe-run";
  return fs::read_symlink("/proc/self/exe").parent_path() / "pipe-run";
}

// The source tree from ctest's environment, else the given one.
inline fs::path source_dir(const fs::path& fallback) {
  const char* src = std::getenv("PIPE_SOURCE_DIR");
  return src ? fs::path(src) : fallback;
}

// A fresh directory /tmp/<prefix>-XXXXXX; empty when it cannot be made.
inline fs::path make_temp_dir(std::string_view prefix) {
  std::string tmpl = "/tmp/" + std::string(prefix) + "-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) return {};
  return tmpl;
}

// Removes a directory from make_temp_dir with all it holds; an empty path
// (none was made) is left alone.
inline void remove_temp_dir(const fs::path& dir) {
  std::error_code ec;
  if (!dir.empty()) fs::remove_all(dir, ec);
}

struct Spawned {
  bool ran = false;    // started and waited for
  int exit_code = -1;  // -1 when it did not end by exit
  std::string error;   // why it did not run
};

// program ARGS..., spawned without a shell; its standard output and error
// go to the two files.
inline Spawned spawn_program(const fs::path& program, const std::vector<std::string>& args,
                             const fs::path& out_txt, const fs::path& err_txt) {
  Spawned r;
  std::string prog = program.string();
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  argv.push_back(prog.data());
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_txt.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_txt.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    r.error = "posix_spawn failed: " + std::to_string(rc);
    return r;
  }
  int st = 0;
  while (waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) {
      r.error = "waitpid failed";
      return r;
    }
  }
  r.ran = true;
  r.exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

struct CaseRun {
  bool ran = false;
  int exit_code = -1;
  std::string summary;  // out/summary.txt
  std::string err;      // its standard error, or why it did not run
};

// pipe-run CASE --out OUT, its standard output and error in the two files.
inline CaseRun run_case(const fs::path& program, const fs::path& case_file, const fs::path& out,
                        const fs::path& out_txt, const fs::path& err_txt) {
  CaseRun r;
  const Spawned s =
      spawn_program(program, {case_file.string(), "--out", out.string()}, out_txt, err_txt);
  if (!s.ran) {
    r.err = s.error;
    return r;
  }
  r.ran = true;
  r.exit_code = s.exit_code;
  r.summary = slurp(out / "summary.txt");
  r.err = slurp(err_txt);
  return r;
}

// A test of the built pipe-run: the program, the source tree (from ctest's
// environment, else the given one) and a fresh temporary directory, removed
// afterwards.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest(std::string temp_prefix, fs::path source_fallback)
      : temp_prefix_(std::move(temp_prefix)), source_fallback_(std::move(source_fallback)) {}
  void SetUp() override {
    program_ = pipe_run_program();
    ASSERT_TRUE(fs::exists(program_)) << program_;
    source_ = source_dir(source_fallback_);
    dir_ = make_temp_dir(temp_prefix_);
    ASSERT_FALSE(dir_.empty()) << "mkdtemp failed";
  }
  void TearDown() override { remove_temp_dir(dir_); }

  // pipe-run on the case text written as dir_/name.json, into dir_/name;
  // its standard output and error in out_txt and err_txt.
  CaseRun run_text(const std::string& name, const std::string& text, const fs::path& out_txt,
                   const fs::path& err_txt) {
    const fs::path p = dir_ / (name + ".json");
    std::ofstream(p) << text;
    return run_case(program_, p, dir_ / name, out_txt, err_txt);
  }

  fs::path program_, source_, dir_;

 private:
  std::string temp_prefix_;
  fs::path source_fallback_;
};

// "<label> pressure P psia, temperature T degF" from the summary.
inline std::optional<State> summary_state(const std::string& summary, const std::string& label) {
  std::istringstream lines(summary);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string w0, w1, p, w3, w4, t, w6;
    if (!(words >> w0 >> w1 >> p >> w3 >> w4 >> t >> w6)) continue;
    if (w0 != label || w1 != "pressure" || w3 != "psia," || w4 != "temperature" || w6 != "degF")
      continue;
    try {
      return State{std::stod(p), std::stod(t)};
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct CsvTable {
  std::vector<std::string> names;             // the header's column names
  std::vector<std::vector<std::string>> rows;  // the cells of each non-empty row
};

// A comma-separated file with a header line; none when it has no header.
inline std::optional<CsvTable> read_csv(const fs::path& csv) {
  std::ifstream in(csv);
  std::string header, line, cell;
  if (!std::getline(in, header)) return std::nullopt;
  CsvTable t;
  for (std::istringstream hs(header); std::getline(hs, cell, ',');) t.names.push_back(cell);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string>& cells = t.rows.emplace_back();
    for (std::istringstream rs(line); std::getline(rs, cell, ',');) cells.push_back(cell);
  }
  return t;
}

}  // namespace host_test
