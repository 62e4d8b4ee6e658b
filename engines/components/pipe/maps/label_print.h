#pragma once
// Text views of label placement for a person at a console: maps, erosion
// layers and label points on a character screen of 33 lines of 132
// characters (a map cell takes 4 characters, so 33 cells fill a line).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engines/components/pipe/maps/label_arrays.h"

namespace pipe_eng {

inline constexpr int kScreenLines = 33;
inline constexpr int kScreenWidth = 132;
using LabelScreen = std::array<std::string, kScreenLines>;

// A blank screen.
LabelScreen blank_screen();
// Map rows into screen lines, 4 characters a cell (I4); rows and cells past
// the screen are left out.
void FLOW_TO_SCREEN(const IntGrid& map, LabelScreen& screen);
// '*' at line int(x), column int(scale y); a place off the screen is ignored.
void PLOT_ON_SCREEN(LabelScreen& screen, int32_t scale, double x, double y);
void PRINT_SCREEN(const LabelScreen& screen);
void PRINT_2D_ARRAY(const IntGrid& map);
void PRINT_2D_ARRAY_SEQUENCE(const FLOW_BAG_LIST& list);
// The map on the screen, one "new_centroid" line per label point and '*'
// at each point, then the screen.
void DISPLAY_ASCII_CENTROIDS(const IntGrid& map, int32_t count, std::span<const double> first,
                             std::span<const double> second, std::span<const int32_t> regime);
// Text of one row of a map, 4 characters a cell.
std::string map_row_text(const IntGrid& map, int32_t i);
// The "new_centroid" line of one label point.
std::string centroid_line(double first, double second, int32_t regime);

// Map read from a file of one integer per line: the c leading lines that read
// as integers give the side int(sqrt(c)); values fill the map row by row.
// Unallocated, with a message on standard output, when the file cannot be
// opened or holds no integer line.
IntGrid FILE_TO_FLOW_MAP(std::string_view file_name);

}  // namespace pipe_eng
