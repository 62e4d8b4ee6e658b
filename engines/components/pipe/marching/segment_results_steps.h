#pragma once
// The rules inside the result step of a solved segment (PSRES): whether the
// segment's results are kept, its inventories and densimetric Froude
// numbers, the marks beside the regime text, the end of the section and
// the end a flow-regime map is drawn at. Volumes in bbl (gas in scf),
// velocities ft/s, densities lb/ft3, diameters ft.
#include <array>
#include <cstdint>

namespace pipe_eng::segment_results {

// The results of a segment are kept when the section's node number is above
// 1, or under switch 792 (first-section results) for any node.
bool results_kept(int32_t section_no, bool first_section_results) noexcept;

// The inventories of a segment of length (ft) and flow area (ft2) with
// holdup hl: liquid hl V / 5.6145833, gas V (1 - hl) rho_g / rho_g,std (0
// without a standard density), and water and oil by the water share of the
// holdup when it is known (hl_water >= 0, water_share true), else by the
// stream's water and oil fractions of the liquid.
struct SegmentInventory {
  double liquid = 0.0;
  double gas = 0.0;
  double water = 0.0;
  double oil = 0.0;
  bool water_share = false;
};
SegmentInventory segment_inventory(double length, double area, double hl, double hl_water,
                                   double gas_density, double gas_reference_density,
                                   double water_fraction_liquid,
                                   double oil_fraction_liquid) noexcept;

// The densimetric Froude numbers of gas and liquid: vs sqrt(rho / (rho_l -
// rho_g)) / sqrt(32.174 D) with D the diameter in ft; both unset (-1e31)
// unless rho_l > rho_g >= 0 and D > 0.
struct FroudeNumbers {
  double gas;
  double liquid;
};
FroudeNumbers froude_numbers(double vsg, double vsl, double rho_l, double rho_g,
                             double d_ft) noexcept;

// The four flash marks of the regime text from the stream manager's
// warnings: "*" first for an inner solve that needed a fallback (count2 >
// 0), "P" second and "T" third for a pressure (code 1), temperature (2) or
// both (3) outside the data range, "*" last for values held at a bound
// (count > 0); blanks otherwise.
std::array<char, 4> flash_marks(int32_t count, int32_t code, int32_t count2) noexcept;

// The march's two marks: "!" for a segment accepted at the segment limit
// without meeting its tolerances, "U" for one whose layer temperatures did
// not settle; blanks otherwise.
std::array<char, 2> march_marks(bool limit_accepted, int32_t layer_iteration_status) noexcept;

// The segment ends its section when the counter reaches the section's
// segments or the caller says it is the last.
bool last_segment_of_section(int32_t segment_no, int32_t segment_count, bool last) noexcept;

// Where the segment draws the map of a node: downstream of it from the
// section's first segment when the section starts at the node, upstream of
// it from the last segment when the section ends there, else not at all.
enum class MapEnd { none, downstream, upstream };
MapEnd map_end(int32_t node, int32_t start_node, int32_t end_node, int32_t segment_no,
               bool last_segment) noexcept;

}  // namespace pipe_eng::segment_results
