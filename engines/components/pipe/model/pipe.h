#pragma once
// The pipe model: its records (the C interface header) and the operations
// over them. Optional arguments are pointers (null when absent); a flag
// argument is a 32-bit logical tested on bit 0; a record reference is the
// caller's variable holding the record's address.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/setup_state.h"

namespace pipe_eng {

inline bool flag_set(const pipe_logical* f) noexcept { return f && (*f & 1) != 0; }

// ---- Sector record ------------------------------------------------------

void PIPE_SECTOR_CONSTRUCT_I(PIPE_SECTOR*& sector, int32_t& status,
                             const pipe_logical* reset = nullptr,
                             std::optional<std::string_view> vertical_name = std::nullopt,
                             std::optional<std::string_view> horizontal_name = std::nullopt,
                             const pipe_logical* extra_record = nullptr,
                             const pipe_logical* heat_transfer = nullptr,
                             const pipe_logical* no_defaults = nullptr);
void PIPE_SECTOR_DEFAULT(PIPE_SECTOR& sector, int32_t& status,
                         const pipe_logical* no_defaults = nullptr);
void PIPE_SECTOR_VALIDATE(const PIPE_SECTOR& sector, int32_t& status);
// A null source leaves the target alone and gives status 1.
void PIPE_SECTOR_COPY(const PIPE_SECTOR* source, PIPE_SECTOR*& target, int32_t& status);
void PIPE_SECTOR_ARRAY_COPY(const pipe_array_desc& source, pipe_array_desc& target,
                            int32_t& status);
void PIPE_SECTOR_ARRAY_COPY_I(const pipe_array_desc& source, pipe_array_desc& target,
                              int32_t& status);
void PIPE_SECTOR_APLAB_COPY(const PIPE_SECTOR& source, PIPE_SECTOR& target, int32_t& status);
void PIPE_SECTOR_DESTRUCT_I(PIPE_SECTOR* sector, int32_t& status);
void PIPE_SECTOR_DESTROY(PIPE_SECTOR*& sector, int32_t& status);
void PIPE_SECTOR_APLAB_CONSTRUCT(PIPE_SECTOR& sector, int32_t n);
void PIPE_SECTOR_APLAB_RESIZE(PIPE_SECTOR& sector, int32_t n, int32_t& status);
void PIPE_SECTOR_APLAB_DESTROY(PIPE_SECTOR& sector);

// Label of node i (1-based): the 128-character text, or an empty view for
// an unlabelled node or one outside the label array.
std::string_view sector_label(const PIPE_SECTOR& sector, int64_t i) noexcept;
// Sets the label of node i (blank-padded to 128); the array must hold i.
void sector_set_label(PIPE_SECTOR& sector, int64_t i, std::string_view text);

// The sector's engine-private further settings (the default image when the
// sector has none) and the same made writable, created on demand.
const PIPE_SECTOR_EXTRA& sector_extra(const PIPE_SECTOR& sector) noexcept;
PIPE_SECTOR_EXTRA& sector_extra_ensure(PIPE_SECTOR& sector);

// Checks that the node count is within every node array the geometry mode
// reads (ambient temperatures, horizontal distance and elevation; true
// vertical and measured depth in mode 1). A count of 0 or less stands for
// the number of ambient temperatures. Status 0, or 1 with message 10102.
void sector_node_count_check(const PIPE_SECTOR& sector, int32_t& status);

// ---- Section and methods records ----------------------------------------

void PIPE_SECTION_CONSTRUCT(PIPE_SECTION*& section, int32_t& status,
                            const pipe_logical* heat_transfer = nullptr);
void PIPE_SECTION_COPY(const PIPE_SECTION* source, PIPE_SECTION*& target, int32_t& status);
void PIPE_SECTION_DESTROY(PIPE_SECTION*& section, int32_t& status);
// Writes "Not used." into the seven 80-character method names.
void PIPE_CORRS_USED_RESET(std::span<char, 560> names) noexcept;

// ---- Detailed heat-transfer data ----------------------------------------

// Gives the first present owner (sector, section, reference) a record.
void PIPE_DHTD_CONSTRUCT_I(PIPE_SECTOR* sector, PIPE_SECTION* section, PIPE_DHTD** dhtd,
                         const pipe_logical* coats = nullptr);
// Copies into an existing target; a null source destroys the target.
void PIPE_DHTD_COPY(const PIPE_DHTD* source, PIPE_DHTD*& target);
void PIPE_DHTD_DESTRUCT_I(PIPE_DHTD*& dhtd) noexcept;
void PIPE_DHTD_RESET_COATS(PIPE_DHTD& dhtd);
void PIPE_DHTD_RESET_OBJECT(PIPE_DHTD& dhtd);
void PIPE_DHTD_SET_DEFAULT(PIPE_DHTD& dhtd);
void PIPE_ACHT_CONSTRUCT(int32_t n1, int32_t n2, PIPE_ACHT& table, int32_t& status);

// A new record from the default image, with 26 image coats unless
// with_coats is false.
PIPE_DHTD* dhtd_new(bool with_coats);
// Deep copy of source into an existing target: every setting of the record,
// and the coats when the source has any (the target's array grows to the
// source's count; extra coats of a larger target stay as they were).
void dhtd_copy_into(const PIPE_DHTD& source, PIPE_DHTD& target);
// Checks the coats in use (0 to 26; at most the coats available: the
// record's own coats array, or host_coats when a C host passes its coats
// separately, null when it passes none). Status 0, or 1 with message 10102.
void dhtd_coat_count_check(const PIPE_DHTD& dhtd, const PIPE_DHTD_COAT* host_coats,
                           int32_t& status);

// ---- Wax deposition records ---------------------------------------------

void PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(PIPE_WAX_DEPOSITION_DATA*& data, int32_t& status);
void PIPE_WAX_DEPOSITION_DATA_COPY(const PIPE_WAX_DEPOSITION_DATA* source,
                                   PIPE_WAX_DEPOSITION_DATA*& target, int32_t& status);
void PIPE_WAX_DEPOSITION_DATA_DESTROY(PIPE_WAX_DEPOSITION_DATA*& data, int32_t& status);
void PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(PIPE_WAX_DEPOSITION_RESULTS*& results,
                                           int32_t& status);
void PIPE_WAX_DEPOSITION_RESULTS_COPY(const PIPE_WAX_DEPOSITION_RESULTS* source,
                                      PIPE_WAX_DEPOSITION_RESULTS*& target, int32_t& status);
void PIPE_WAX_DEPOSITION_RESULTS_DESTROY(PIPE_WAX_DEPOSITION_RESULTS*& results,
                                         int32_t& status);
// The point counts (0 to 10000) of the profile and of the grid. Status 0,
// or 1 with message 10102.
void wax_data_count_check(const PIPE_WAX_DEPOSITION_DATA& data, int32_t& status);
void wax_results_count_check(const PIPE_WAX_DEPOSITION_RESULTS& results, int32_t& status);

// ---- C records ----------------------------------------------------------

void PIPE_C_DATA_CHECK(pipe_c_data_type* record, int32_t init, int32_t& status);
void PIPE_SECTION_CHECK(pipe_section_type* record, int32_t init, int32_t& status);
void PIPE_DETAILED_HEAT_TRANSFER_DATA_CHECK_INTERNAL(pipe_detailed_heat_transfer_data_type* record,
                                                     const int32_t& init, int32_t& status);
void PIPE_C_DATA_CLEANUP(pipe_c_data_type* record, int32_t& status);

// ---- Geometry conversion and ambient temperatures -----------------------

// n nodes of each array; status 0 on success, 2 for an impossible survey
// (message 1167), 2 with message 10103 for fewer than two nodes. Two
// consecutive nodes at the same place are no error.
void PIPE_CONV_TVD(const double* tvd, const double* md, double* horizontal, double* elevation,
                   int32_t n, int32_t& status);
void PIPE_FILL_TAMB(double* temperature, const double* distance, int32_t n, bool flag,
                    int32_t unit, int32_t& status);

// ---- Results records ----------------------------------------------------

void PIPE_SEGMENT_RESULTS_CONSTRUCT(PIPE_SEGMENT_RESULTS*& results, int32_t& status,
                                    const pipe_logical* reset = nullptr);
void PIPE_SEGMENT_RESULTS_COPY_I(const PIPE_SEGMENT_RESULTS* source,
                                 PIPE_SEGMENT_RESULTS*& target, int32_t& status);
void PIPE_SEGMENT_RESULTS_DESTROY(PIPE_SEGMENT_RESULTS*& results, int32_t& status) noexcept;
void PIPE_SEGMENT_RESULTS_RESET(PIPE_SEGMENT_RESULTS& results) noexcept;
void PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(pipe_array_desc& array, int32_t& status,
                                       const int32_t* count = nullptr);
void PIPE_SECTOR_RESULTS_CONSTRUCT(PIPE_SECTOR_RESULTS*& results, int32_t& status,
                                   const pipe_logical* reset = nullptr);
void PIPE_SECTOR_RESULTS_COPY(const PIPE_SECTOR_RESULTS* source, PIPE_SECTOR_RESULTS*& target,
                              int32_t& status);
void PIPE_SECTOR_RESULTS_DESTROY(PIPE_SECTOR_RESULTS*& results, int32_t& status) noexcept;
void PIPE_SEGMENT_RESULTS_CHECK(const pipe_segment_results_type* record, int32_t& status);
void PIPE_DETAILED_HEAT_TRANSFER_RESULTS_CHECK(
    const pipe_detailed_heat_transfer_results_type* record, int32_t& status);
void PIPE_RESULTS_CHECK(const pipe_results_type* record, int32_t& status);

// The segment records the engine made (and has not freed): only these are
// freed by the results-array grow.
bool segment_results_engine_made(const PIPE_SEGMENT_RESULTS* record) noexcept;
// Forgets which records the engine made (tests).
void results_state_reset();

}  // namespace pipe_eng

#include "engines/components/pipe/model/correlation_names.h"
