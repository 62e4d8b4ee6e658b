// Console views of label placement and the map reader of the label driver.
#include "engines/components/pipe/maps/label_print.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engines/zwklib/common/fortran_format.h"

namespace pipe_eng {

namespace {

void out(const std::string& line) { std::printf("%s\n", line.c_str()); }

// An integer line as a list-directed read takes it: optional blanks, a sign,
// digits, optional blanks (and anything after a blank or comma ends the item).
bool read_integer_line(const std::string& line, int32_t& v) {
  std::size_t p = line.find_first_not_of(" \t\r");
  if (p == std::string::npos) return false;
  std::size_t e = line.find_first_of(" \t\r,", p);
  int64_t value = 0;
  if (!zwk::fmt::read_I(std::string_view(line).substr(p, e == std::string::npos ? e : e - p),
                        value) ||
      value < INT32_MIN || value > INT32_MAX)
    return false;
  v = static_cast<int32_t>(value);
  return true;
}

}  // namespace

LabelScreen blank_screen() {
  LabelScreen s;
  for (auto& l : s) l.assign(kScreenWidth, ' ');
  return s;
}

std::string map_row_text(const IntGrid& map, int32_t i) {
  std::string t;
  for (int32_t j = 1; j <= map.columns(); ++j) t += zwk::fmt::I(map(i, j), 4);
  return t;
}

void FLOW_TO_SCREEN(const IntGrid& map, LabelScreen& screen) {
  for (int32_t i = 1; i <= map.rows() && i <= kScreenLines; ++i) {
    std::string row = map_row_text(map, i);
    row.resize(kScreenWidth, ' ');
    screen[i - 1] = row;
  }
}

void PLOT_ON_SCREEN(LabelScreen& screen, int32_t scale, double x, double y) {
  const double line = std::trunc(x), column = std::trunc(scale * y);
  if (!(line >= 1 && line <= kScreenLines && column >= 1 && column <= kScreenWidth)) return;
  screen[static_cast<int>(line) - 1][static_cast<int>(column) - 1] = '*';
}

void PRINT_SCREEN(const LabelScreen& screen) {
  for (const auto& l : screen) out(l);
  std::fflush(stdout);
}

void PRINT_2D_ARRAY(const IntGrid& map) {
  for (int32_t i = 1; i <= map.rows(); ++i) out(map_row_text(map, i));
  std::fflush(stdout);
}

void PRINT_2D_ARRAY_SEQUENCE(const FLOW_BAG_LIST& list) {
  out(" start of print_2d_array_sequence");
  if (list.bags.allocated()) {
    zwk::fmt::FreeLine middle;
    middle << "middle of print_2d_array_sequence" << list.next_index;
    out(middle.str());
    for (int32_t k = 1; k < list.next_index; ++k) {
      const IntGrid& g = list.bag(k);
      for (int32_t i = 1; i <= g.rows(); ++i) out(map_row_text(g, i));
      out(std::string(50, '_'));
    }
  }
  out(" end of print_2d_array_sequence");
  std::fflush(stdout);
}

std::string centroid_line(double first, double second, int32_t regime) {
  zwk::fmt::FreeLine l;
  l << "new_centroid" << first << second << regime;
  return l.str();
}

void DISPLAY_ASCII_CENTROIDS(const IntGrid& map, int32_t count, std::span<const double> first,
                             std::span<const double> second, std::span<const int32_t> regime) {
  LabelScreen screen = blank_screen();
  FLOW_TO_SCREEN(map, screen);
  const auto n = std::min<std::size_t>({static_cast<std::size_t>(count > 0 ? count : 0),
                                        first.size(), second.size(), regime.size()});
  for (std::size_t k = 0; k < n; ++k) {
    out(centroid_line(first[k], second[k], regime[k]));
    PLOT_ON_SCREEN(screen, 4, first[k], second[k]);
  }
  PRINT_SCREEN(screen);
}

IntGrid FILE_TO_FLOW_MAP(std::string_view file_name) {
  std::ifstream in{std::string(file_name)};
  if (!in) {
    out(" error in opening file " + std::string(file_name));
    std::fflush(stdout);
    return {};
  }
  std::vector<int32_t> values;
  std::string line;
  int32_t v = 0;
  while (std::getline(in, line) && read_integer_line(line, v)) values.push_back(v);
  if (values.empty()) {
    out(" no integer map values in file " + std::string(file_name));
    std::fflush(stdout);
    return {};
  }
  auto n = static_cast<int32_t>(std::sqrt(static_cast<double>(values.size())));
  while (static_cast<std::size_t>(n + 1) * (n + 1) <= values.size()) ++n;
  while (static_cast<std::size_t>(n) * n > values.size()) --n;
  IntGrid map(n, n);
  std::size_t k = 0;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) map(i, j) = values[k++];
  return map;
}

}  // namespace pipe_eng
