// The C host's input records: their checks and the clean-up of the sector
// kept behind a sector data record.
#include <cstring>

#include "engines/components/pipe/model/c_entry.h"
#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/zwklib/common/fatal.h"

namespace pipe_eng {

void PIPE_C_DATA_CHECK(pipe_c_data_type* record, int32_t init, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_c_data_check");
  record_check(record, PIPE_C_DATA_END_MARK_AT, "pipe_c_data_type", status);
  if (status == 0 && (init & 1)) std::memcpy(record, &c_data_image(), sizeof *record);
}

void PIPE_SECTION_CHECK(pipe_section_type* record, int32_t init, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_section_check");
  record_check(record, PIPE_SECTION_END_MARK_AT, "pipe_section_type", status);
  if (status == 0 && (init & 1)) std::memcpy(record, &section_image(), sizeof *record);
}

void PIPE_DETAILED_HEAT_TRANSFER_DATA_CHECK_INTERNAL(pipe_detailed_heat_transfer_data_type* record,
                                                     const int32_t& init, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_detailed_heat_transfer_data_check");
  record_check(record, PIPE_DHTD_END_MARK_AT, "pipe_detailed_heat_transfer_data_type", status);
  if (status == 0 && (init & 1)) std::memcpy(record, &dhtd_image(), sizeof *record);
}

void PIPE_C_DATA_CLEANUP(pipe_c_data_type* record, int32_t& status) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_sector_c_cleanup");
  record_check(record, PIPE_C_DATA_END_MARK_AT, "pipe_c_data_type", status);
  if (status != 0 || !record->kept_sector) return;
  // A byte copy of the record carries the original's kept sector: only the
  // record the sector was built for frees it; the copy just lets go, and so
  // does a copy whose self address was made to name itself.
  const pipe_c_data_type* owner = c_entry_sector_owner(record->kept_sector);
  if (record->self_address == record && (!owner || owner == record)) {
    c_entry_forget_sector(record->kept_sector);
    PIPE_SECTOR_DESTRUCT_I(record->kept_sector, status);
    record_free(record->kept_sector);
  }
  record->kept_sector = nullptr;
  record->state = -1;
  record->self_address = nullptr;
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_C_DATA_CHECK(pipe_c_data_type* record, int32_t init, int32_t* status) {
  pipe_eng::status_entry(status, [&](int32_t& st) {
    pipe_eng::PIPE_C_DATA_CHECK(record, init, st);
  });
}

PIPE_API void pipe_section_check(pipe_section_type* record, int32_t init, int32_t* status) {
  pipe_eng::status_entry(status, [&](int32_t& st) {
    pipe_eng::PIPE_SECTION_CHECK(record, init, st);
  });
}

PIPE_API void pipe_detailed_heat_transfer_data_check(pipe_detailed_heat_transfer_data_type* record,
                                                     int32_t init, int32_t* status) {
  pipe_eng::status_entry(status, [&](int32_t& st) {
    pipe_eng::PIPE_DETAILED_HEAT_TRANSFER_DATA_CHECK_INTERNAL(record, init, st);
  });
}

PIPE_API void pipe_c_data_cleanup(pipe_c_data_type* record, int32_t* status) {
  pipe_eng::status_entry(status, [&](int32_t& st) {
    pipe_eng::PIPE_C_DATA_CLEANUP(record, st);
  });
}

}  // extern "C"
