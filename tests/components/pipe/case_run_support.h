#pragma once
// A bundled example case run as pipe-run runs it, without the host's files
// and pictures: the case file read by pipe-run's reader, its fluid
// registered and the C records built by pipe-run's own code, and one
// pipe_sector_c call per calculation, for the tests that run whole example
// cases. No test framework here.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "host/case_records.h"

namespace case_run {

namespace fs = std::filesystem;
using piperun::CaseData;

// The segment results of the last calculation, as the host receives them.
inline std::vector<pipe_results_type>& results() {
  static std::vector<pipe_results_type> r;
  return r;
}
extern "C" inline void keep_result(FLUID_STREAM*, pipe_results_type* r) {
  if (r) results().push_back(*r);
}

// The bundled case examples/<name>.json of the source tree source_dir.
inline CaseData bundled(const std::string& source_dir, const char* name) {
  return piperun::read_case(source_dir + "/examples/" + name + ".json");
}

// A directory of its own for one run's files, removed with what is in it.
struct RunDir {
  fs::path path;
  RunDir() {
    char tmpl[] = "/tmp/pipe-case-XXXXXX";
    if (mkdtemp(tmpl)) path = tmpl;
  }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  ~RunDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The records of one case and its calculation, built by pipe-run's own
// code; the map file goes to the run's own directory, which outlives the
// sector the engine keeps.
struct CaseRun {
  RunDir dir;
  CaseData c;
  piperun::CaseRecords records;
  FLUID_STREAM inlet{}, outlet{};

  explicit CaseRun(CaseData data) : c(std::move(data)) {
    piperun::build_case_records(c, dir.path.string(), records);
  }

  int32_t march() {
    results().clear();
    return records.march(inlet, outlet, reinterpret_cast<pipe_host_routine>(&keep_result),
                         nullptr);
  }
};

}  // namespace case_run
