#pragma once
// The sector calculation for hosts written against the C records: the
// engine keeps a PIPE_SECTOR behind each sector data record and rebuilds it
// only when the record is new, was moved, or its state word asks for it.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/pipe_c_api.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// PIPE_C_FIRST_CALL and the units the first call opened.
struct CEntryState {
  bool first_call = true;
  // Flow-regime map requests and the naming of the map plot file, applied
  // to the kept sector of every calculation.
  struct Maps {
    bool given = false;
    char key[2][12];
    char title[2][80];
    int32_t node2 = -17777;
    char case_directory[256];
    char case_base_name[80];
    int32_t case_number = 0;
    int32_t* map_file_counter = nullptr;
  } maps;
  // The host's methods record that each rebuild takes before the sector
  // data record's own fields.
  bool methods_given = false;
  PIPE_METHODS_DATA methods{};
};
CEntryState& c_entry_state();
void c_entry_state_reset();

// The record this entry built the sector for; null for a sector it did not
// build (or has freed).
const pipe_c_data_type* c_entry_sector_owner(const PIPE_SECTOR* sector);
// Forgets a kept sector that is about to be freed.
void c_entry_forget_sector(const PIPE_SECTOR* sector);

// The node arrays and the coats are read to the sizes the records state
// (node_count, coats in use): through raw pointers the entry cannot check
// that the caller's arrays are as long as that.
void pipe_sector_c(pipe_c_data_type& data, FLUID_STREAM& inlet, const double* depth_or_elevation,
                   const double* md_or_distance, const double* ambient, const double* node_htc,
                   const void* completion, pipe_detailed_heat_transfer_data_type* heat_transfer,
                   PIPE_DHTD_COAT* coats, pipe_host_routine pipe_results,
                   pipe_host_routine pout1_callback, FLUID_STREAM& outlet, int32_t& status);

// Records the map requests of the following calculations (blank keys: no
// maps). status 1 with a message for a text too long for its field or a
// second map without a node.
void pipe_sector_c_maps(std::string_view key1, std::string_view title1, std::string_view key2,
                        std::string_view title2, int32_t node2, std::string_view case_directory,
                        std::string_view case_base_name, int32_t case_number,
                        int32_t* map_file_counter, int32_t& status);

// Records the methods record of the following rebuilds (null: none).
// status 1 with a message for a record that is not one or holds a value no
// calculation can take.
void pipe_sector_c_methods(const PIPE_METHODS_DATA* methods, int32_t& status);

// Checks the values of the record that a rebuild copies: status 0, or 1
// with a message naming the first field that is unset or out of range.
void c_data_values_check(const pipe_c_data_type& data, const double* depth_or_elevation,
                         const double* md_or_distance, const double* ambient,
                         const double* node_htc, int32_t& status);

// Checks the values of a host's detailed heat-transfer record and of the
// coats in use (the host's array, else the record's own): status 0, or 1
// with a message naming the first field no calculation can take.
void dhtd_values_check(const pipe_detailed_heat_transfer_data_type& data,
                       const PIPE_DHTD_COAT* coats, int32_t& status);

}  // namespace pipe_eng
