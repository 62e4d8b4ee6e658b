#pragma once
// What pipe-run hands the engine for a case: the fluid registered with the
// stream manager, the C records of the calculation built from the case
// file, the case's switches, settings and map requests, and the wax records
// of its time steps. The host program, the benches and the tests that run
// whole cases through the C entry point build them here, one way.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "host/case_file.h"
#include "platform/wendrake/wendrake.h"

namespace piperun {

// A blank-padded text field of n characters holding src (cut to fit).
inline void assign_text(char* dst, std::size_t n, const std::string& src) {
  std::memset(dst, ' ', n);
  std::memcpy(dst, src.data(), std::min(n, src.size()));
}

// The traced maps go to <case directory>/<kMapBaseName>.map.
inline constexpr char kMapBaseName[] = "maps";

// The case's fluid registered with the stream manager; its fluid id.
// Throws CaseError when the stream manager refuses the description.
int32_t register_fluid(const CaseData& c);

// Plug-ins from ZWKQ_PLUGIN_DIR when set, else from the build's lib/plugins
// beside the running program.
void use_build_plugins();

// The records of one case's calculation, as pipe_sector_c takes them. The
// sector the engine keeps between the calls of a run is freed with them.
struct CaseRecords {
  pipe_c_data_type data{};
  FLUID_STREAM inlet{};  // the case's inlet stream
  // Node arrays in the engine's order: mode 1 true vertical depth and
  // measured depth, mode 2 elevation and horizontal distance.
  std::vector<double> depth_or_elevation, md_or_distance, ambient, u;
  pipe_detailed_heat_transfer_data_type heat{};
  bool detailed_heat = false;
  std::vector<PIPE_DHTD_COAT> coats;
  WELL_COMPLETION completion{};
  bool has_completion = false;
  // The engine counts the maps it writes: the first creates the file, the
  // later ones are appended to it.
  int32_t map_file_counter = 1;

  CaseRecords() = default;
  CaseRecords(const CaseRecords&) = delete;
  CaseRecords& operator=(const CaseRecords&) = delete;
  ~CaseRecords();

  // One calculation from the case's inlet stream (copied into inlet), with
  // the host's routines for the flat results and the segment records.
  int32_t march(FLUID_STREAM& inlet_used, FLUID_STREAM& outlet, pipe_host_routine on_results,
                pipe_host_routine on_segment);
};

// Fills r for case c: registers its fluid (throws CaseError when refused),
// builds the records, gives the engine the case's switches and settings and
// requests its maps, whose file the engine writes in case_directory. Returns
// an empty text, or what the engine refused.
std::string build_case_records(const CaseData& c, const std::string& case_directory,
                               CaseRecords& r);

// The wax deposition records of a case's time steps, attached to the
// sector the first, clean-pipe march built, with no deposit yet; the
// model's own files go to case_directory. Detached and freed with the
// object.
struct WaxRecords {
  PIPE_SECTOR& sector;
  PIPE_WAX_DEPOSITION_DATA* data = nullptr;
  PIPE_WAX_DEPOSITION_RESULTS* results = nullptr;

  WaxRecords(const WaxData& w, PIPE_SECTOR& s, const std::string& case_directory);
  WaxRecords(const WaxRecords&) = delete;
  WaxRecords& operator=(const WaxRecords&) = delete;
  ~WaxRecords();
};

}  // namespace piperun
