#pragma once
// The rules inside the section march (DOPNODE): the joint change at the
// sector's inlet, sections too short to march, the refined pass and its held
// properties, the end segments and the outlet temperature estimate each pass
// starts from. Lengths in ft, areas in ft2, temperatures in F.
#include <cstdint>

namespace pipe_eng {

// The shortest section marched; a shorter one is skipped or stretched to it.
inline constexpr double kShortSectionLength = 0.002;  // ft

// The pressure change of a sudden diameter change applies when the sector's
// upstream flow area is set (above 0) and differs from the section's.
bool joint_change_applies(double upstream_area, double flow_area) noexcept;

// A section below kShortSectionLength is skipped under a skip option of 1.0
// or more, else marched at kShortSectionLength (stretched); any other is
// marched as it is.
enum class ShortSection { march, stretch, skip };
ShortSection short_section(double length, double skip_option) noexcept;

// A refined pass: the segment count above 64 and above the count the section
// entered with.
bool refined_pass(int32_t segment_count, int32_t entry_count) noexcept;

// Segment properties are held on a refined pass when hold_refined is on;
// otherwise they follow hold_always.
bool pass_holds_properties(bool refined, bool hold_refined, bool hold_always) noexcept;

// Two end segments are added unless suppressed, when the section asks for
// them and its segments would be longer than 1 ft.
bool end_segments_added(bool suppressed, bool option, int32_t segment_count,
                        double length) noexcept;

// The outlet temperature estimate a pass starts from: the current one when
// kept; else the inlet temperature, or with ambient_mean the mean of the
// inlet node's ambient (t_amb0) and the inlet, except that with
// inlet_when_varying a section whose ambient varies along it (a completion
// or a per-node ambient) starts from the inlet.
double pass_outlet_temperature_estimate(double current, double t_in, double t_amb0,
                                        bool varying, bool keep, bool ambient_mean,
                                        bool inlet_when_varying) noexcept;

}  // namespace pipe_eng
