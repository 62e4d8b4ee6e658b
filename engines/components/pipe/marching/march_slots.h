#pragma once
// The march's slots for routines of flow assurance and of the maps, which
// lie above the march but are called in its order of calculation (section
// and segment wax steps, the flow-assurance key checks, erosion and slug
// statistics and their copy into the results array, the flow-regime maps).
// Flow assurance and the maps put their routines here when the library
// starts (engines/components/pipe/engine_start.cpp); the routines are
// declared by their owners (flowassurance/wax.h, flowassurance/
// flow_assurance.h, maps/maps.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "engines/zwklib/common/slot.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

struct MarchSlots {
  // PIPE_WAX_SECTION_START / _END: the wax section's start and its sums into
  // the totals.
  zwk::Slot<void(PIPE_MAIN_CONTEXT&)> wax_section_start{
      "march_slots().wax_section_start (PIPE_WAX_SECTION_START)"};
  zwk::Slot<void(PIPE_MAIN_CONTEXT&)> wax_section_end{
      "march_slots().wax_section_end (PIPE_WAX_SECTION_END)"};
  // PIPE_WAX_SEGMENT_START (status) and PIPE_WAX_SEGMENT (stream, status):
  // the deposit mapped onto the segment, and the deposition once it
  // converged.
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, int32_t&)> wax_segment_start{
      "march_slots().wax_segment_start (PIPE_WAX_SEGMENT_START)"};
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, FLUID_STREAM&, int32_t&)> wax_segment{
      "march_slots().wax_segment (PIPE_WAX_SEGMENT)"};
  // erosion_method_known (key) and flow_assurance_keys_valid (methods,
  // message): the section's flow-assurance keys before it is marched.
  zwk::Slot<bool(std::string_view)> erosion_method_known{
      "march_slots().erosion_method_known (erosion_method_known)"};
  zwk::Slot<bool(const PIPE_METHODS_DATA&, std::string&)> flow_assurance_keys_valid{
      "march_slots().flow_assurance_keys_valid (flow_assurance_keys_valid)"};
  // EROSION and SLUGS of the segment (stream, status), and
  // flow_assurance_to_results_array.
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, const FLUID_STREAM&, int32_t&)> erosion{
      "march_slots().erosion (EROSION)"};
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, const FLUID_STREAM&, int32_t&)> slugs{
      "march_slots().slugs (SLUGS)"};
  zwk::Slot<void(PIPE_MAIN_CONTEXT&)> flow_assurance_to_results_array{
      "march_slots().flow_assurance_to_results_array (flow_assurance_to_results_array)"};
  // MAP: one flow-regime map at this node (stream, which "downstream" or
  // "upstream", method, title, status).
  zwk::Slot<void(PIPE_MAIN_CONTEXT&, const FLUID_STREAM&, std::string_view, std::string_view,
                 std::string_view, int32_t&)>
      map{"march_slots().map (MAP)"};
};
MarchSlots& march_slots();

}  // namespace pipe_eng
