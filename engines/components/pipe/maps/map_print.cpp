// The printed flow-regime map: 20 superficial liquid velocities by 30
// superficial gas velocities of two-character regime codes on the report
// unit, with blank gaps where the regime changes, the operating point marked
// "++", a key of the codes on the right and logarithmic axes; and the heading
// that the traced map uses as its title too.
#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/correlations/regime_table.h"
#include "engines/components/pipe/maps/maps.h"
#include "engines/components/pipe/model/report_lines.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/text_lengths.h"

namespace pipe_eng {

namespace {

using namespace report_lines;
namespace ft = zwk::ftext;
namespace fmt = zwk::fmt;

constexpr int kRows = 20;
constexpr int kColumns = 30;
constexpr int kKeyLines = 20;
constexpr int kKeyWidth = 60;
constexpr int kPrintWidth = 67;

// Vertical axis labels by row (6 characters).
std::string_view axis_label(int f) {
  switch (f) {
    case 1: return "  25.+";
    case 3: return "  10.+";
    case 9: return "   1.+";
    case 11: return " Vsl !";
    case 15: return "  0.1+";
    case 20: return " 0.01+";
    default: return "     !";
  }
}

std::string code_text(std::string_view code) { return padded(code, 2); }

}  // namespace

std::string velocity_unit_text() {
  return units::current_output_column() == 0 ? " M/S  " : " Ft/S ";
}

double printed_map_vsl(int f) noexcept { return std::pow(10.0, 1.4 - 0.1789 * (f - 1)); }
double printed_map_vsg(int i) noexcept { return std::pow(10.0, 0.1034 * (i - 1) - 1.0); }

int printed_map_row(double vsl0, double F) noexcept {
  if (!(vsl0 > 0.0) || !(F > 0.0)) return 0;
  const double r = std::trunc((1.4 - std::log10(vsl0 / F)) / 0.1789 + 1.0);
  return r >= 1.0 && r <= kRows ? static_cast<int>(r) : 0;
}

int printed_map_column(double vsg0, double F) noexcept {
  if (!(vsg0 > 0.0) || !(F > 0.0)) return 0;
  const double c = std::trunc((std::log10(vsg0 / F) + 1.0) / 0.1034 + 1.0);
  return c >= 1.0 && c <= kColumns ? static_cast<int>(c) : 0;
}

void MAPDRAW_HEADING(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& map_stream,
                     std::span<char> heading, std::string_view method, std::string_view which) {
  map_heading(z, map_stream, heading, method, which, {});
}

void map_heading(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& map_stream,
                 std::span<char> heading, std::string_view method, std::string_view which,
                 std::string_view title_label) {
  ft::assign(heading, "");
  if (ft::keyword_equal(method, "TD")) {
    ft::assign(heading, "Taitel Dukler");
  } else if (ft::keyword_equal(method, "MGA")) {
    ft::assign(heading, "Mandhane, Gregory & Aziz");
  } else {
    if (!ft::keyword_equal(ft::view(z.corr.source), "ZWK"))
      ft::assign(heading, padded(ft::view(z.corr.source), 8));
    const bool vertical = std::fabs(z.seg.angle_deg) > z.unp.vertical_angle;
    if (const PIPE_SEGMENT_RESULTS* r = z.ref.psr) {
      // Pressure-loss method names: 4 vertical, 5 horizontal.
      zwk::QCONCAT(heading, ft::view(r->sector.method_names[vertical ? 4 : 5]), 1);
    }
  }

  // Node part: the label of the node in quotes, when it has one.
  std::string label_field(20, ' ');
  const bool upstream = ft::keyword_equal(which, "upstream");
  std::string_view node_word = upstream ? "entering" : "leaving";
  int32_t node = 0;
  if (!ft::is_blank_text(title_label)) {
    label_field.replace(0, 20, padded(title_label, 20));
  } else if (const PIPE_SECTION* sec = z.ref.section) {
    const std::string_view label = upstream ? ft::view(sec->end_label) : ft::view(sec->start_label);
    if (!ft::is_blank_text(label)) {
      std::string q = "\"" + std::string(label.substr(0, ft::last_nonblank(label))) + "\",";
      q.resize(std::min<std::size_t>(q.size(), 19));
      label_field.replace(1, q.size(), q);
    }
  }
  const int32_t offset = z.ref.sector ? z.ref.sector->node_number_offset : 0;
  node = (upstream ? z.seg.section_no : z.seg.section_no - 1) + offset;

  const int32_t col = units::current_output_column();
  const double pfac = units::CFACTORS(1, col);
  char plabel[80], tlabel[80];
  units::UNITSTR(plabel, 102, col);
  units::UNITSTR(tlabel, 708, col);
  const std::string work =
      "Flow Regime Map at or " + std::string(node_word) + " node" + fmt::I(node, 4) + "," +
      label_field.substr(0, ft::last_nonblank(label_field)) +
      fmt::F(pfac != 0.0 ? map_stream.ptmbp / pfac : map_stream.ptmbp, 8, 1) + " " +
      fmt::A(ft::view(plabel), 4) + " &" + fmt::F(units::FCTEMPO(map_stream.ptmbt), 7, 1) + " " +
      fmt::A(ft::view(tlabel), 1) + " :";
  zwk::QCONCAT(heading, work, 1);
}

void printed_map_pass(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& map_stream, std::string_view method,
                      bool evaluate, double vsg0, double vsl0, std::string_view heading,
                      int32_t& status) {
  MapState& ms = map_state();
  const int32_t report = unit_of(z, kUnitNreport);
  const double F = units::CFACTORS(31, units::current_output_column());
  const std::string unit_text = velocity_unit_text();

  std::array<bool, kMapRegimes> seen{};
  std::array<std::string, kMapRegimes> plugin_code, plugin_name;
  for (auto& l : ms.key_lines) l.assign(kKeyWidth, ' ');
  const int row0 = printed_map_row(vsl0, F);
  const int col0 = printed_map_column(vsg0, F);
  ms.failed_points = 0;

  zwk::CONSOLE_PROGRESS_WRITE_TRIM(" Generating map...");
  for (int f = 1; f <= kRows; ++f) {
    zwk::CONSOLE_PROGRESS_WRITE_TRIM(".");
    for (int i = 1; i <= kColumns; ++i) {
      const int32_t st = classify_map_point(z, map_stream, printed_map_vsg(i) * F,
                                            printed_map_vsl(f) * F, method, evaluate);
      if (st == kMapMethodStatus) {
        status = st;
        return;  // the caller reports a method that cannot classify points
      }
      if (st != 0) {
        ++ms.failed_points;
        status = st;
      }
      const int32_t r = map_regime_index(z);
      std::string code;
      if (!ft::is_blank_text(ft::view(z.plugin_regime_code))) {
        code = code_text(ft::view(z.plugin_regime_code));
        plugin_code[r - kMapFirstRegime] = code;
        plugin_name[r - kMapFirstRegime] = std::string(ft::view(z.plugin_regime_text));
      } else {
        code = code_text(REGIME_CODES(r));
      }
      seen[r - kMapFirstRegime] = true;
      auto& cell = ms.regime_cells[f - 1][i - 1];
      auto& shown = ms.display_cells[f - 1][i - 1];
      cell = {code[0], code[1]};
      shown = cell;
      // A code shows only where it equals its left and upper neighbours, so
      // the regime boundaries print as blank gaps.
      if (i > 1 && ms.regime_cells[f - 1][i - 2] != cell) shown = {' ', ' '};
      if (f > 1 && ms.regime_cells[f - 2][i - 1] != cell) shown = {' ', ' '};
      if (f == row0 && i == col0 && evaluate) shown = {'+', '+'};
    }
  }
  if (nterm(z) > 0) {
    zwk::CONSOLE_PROGRESS_WRITE_TRIM(" done.");
    line(nterm(z), " ");
  }

  // Key: at most 17 regimes on lines 3..19, the operating point after them
  // (on line 20 at the latest).
  ms.key_lines[0] = padded("       KEY    ", kKeyWidth);
  int n = 0;
  for (int r = kMapFirstRegime; r <= kMapLastRegime; ++r) {
    if (!seen[r - kMapFirstRegime]) continue;
    ++n;
    if (n + 2 > 19) continue;
    const std::string& pc = plugin_code[r - kMapFirstRegime];
    const bool plugin = !pc.empty() && !ft::is_blank_text(pc);
    const std::string code = plugin ? pc : code_text(REGIME_CODES(r));
    const std::string name =
        plugin ? plugin_name[r - kMapFirstRegime] : std::string(REGIME_NAMES(r));
    ms.key_lines[n + 1] = padded(code + " = " + name, kKeyWidth);
  }
  if (evaluate) {
    const int k = std::min(n + 3, kKeyLines);
    ms.key_lines[k - 1] = padded("++ = We're here (vsg=" + fmt::F(vsg0 / F, 6, 2) + " vsl=" +
                                     fmt::F(vsl0 / F, 6, 2) + ")",
                                 kKeyWidth);
  }

  if (report <= 0) return;
  line(report, "");
  line(report, " " + padded(heading, 132));
  line(report, "");
  line(report, "     " + std::string(62, '.'));
  for (int f = 1; f <= kRows; ++f) {
    std::string pl(axis_label(f));
    for (int i = 1; i <= kColumns; ++i) {
      const auto& c = ms.display_cells[f - 1][i - 1];
      pl += c[0];
      pl += c[1];
    }
    pl += '!';
    line(report, padded(pl, kPrintWidth) + std::string(6, ' ') + ms.key_lines[f - 1]);
  }
  line(report, "     !+" + std::string(19, '-') + "+" + std::string(18, '-') + "+" +
                   std::string(18, '-') + "+-!");
  line(report, "     0.1 " + std::string(16, ' ') + "1.0" + std::string(16, ' ') + "10." +
                   std::string(16, ' ') + "100.");
  poutb_elu(report, 30);
  line(report, padded(std::string(16, ' ') + "vsg  (Superficial Gas Velocity) [" + unit_text + "]",
                      kPrintWidth));
  line(report, "");
  if (ms.failed_points > 0)
    line(report, " **** " + std::to_string(ms.failed_points) +
                     " map points could not be evaluated (last status " +
                     std::to_string(status) + "): their cells show the regime held before.");
}

}  // namespace pipe_eng
