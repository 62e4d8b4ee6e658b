// Plot output of traced flow-regime maps: the keyword plot file of the case
// (".map": boundary curves, the operating point's cross and the region
// labels), or under kGnuplotMaps a gnuplot script and data file. Every file is
// written in the case directory (the working directory when it is blank), on
// a unit from the unit reservation.
#include <cmath>
#include <string>

#include "engines/components/pipe/maps/trace.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/report_lines.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/macopen.h"
#include "engines/zwklib/common/numeric.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

namespace {

using namespace report_lines;
namespace ft = zwk::ftext;
namespace fmt = zwk::fmt;

constexpr int32_t kMapFileStatus = 3;  // a map's file could not be written

std::string trimmed(std::string_view t) { return std::string(t.substr(0, ft::last_nonblank(t))); }

// A name piece that must stay inside the case directory: no separators and
// no parent references.
bool plain_piece(std::string_view t) {
  return t.find('/') == std::string_view::npos && t.find('\\') == std::string_view::npos &&
         t.find("..") == std::string_view::npos;
}

// The title as part of a file name: every character other than letters,
// digits, '-', '_' and '.' becomes '_', and a run of points keeps one.
std::string file_piece(std::string_view t) {
  std::string out;
  for (char c : t) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.';
    if (c == '.' && !out.empty() && out.back() == '.') continue;
    out += ok ? c : '_';
  }
  return out;
}

// The case directory with a closing separator, or "" when the sector has
// none or a blank one: the names are then relative to the working directory.
std::string case_directory(const PIPE_MAIN_CONTEXT& z) {
  if (!z.ref.sector) return {};
  std::string d = trimmed(ft::view(z.ref.sector->further.case_directory));
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

void fail(const PIPE_MAIN_CONTEXT& z, const std::string& why, int32_t& status) {
  line(nmain(z), " **** Flow regime map not written: " + why);
  status = kMapFileStatus;
}

// Opens a file of the map on a reserved unit: created afresh or appended.
bool open_map_file(const PIPE_MAIN_CONTEXT& z, const std::string& name, bool create,
                   int32_t& unit, int32_t& status) {
  unit = -1;
  int32_t ierr = 0;
  zwk::MACOPEN(unit, name, create ? "C??N" : "A??N", 255, ierr);
  if (ierr != 0) {
    fail(z, name + " cannot be opened (code " + std::to_string(ierr) + ")", status);
    return false;
  }
  return true;
}

std::string point_record(double vsg, double vsl) {
  return "*POINT " + g14_7(vsg) + "," + g14_7(vsl);
}

// Double quotes, backquotes and the other characters gnuplot substitutes or
// escapes in a quoted text become apostrophes or blanks, so that a title or
// a regime name from the case can only ever be text.
std::string gnuplot_text(std::string_view t) {
  std::string out;
  for (char c : t) {
    if (c == '"') out += '\'';
    else if (c == '`' || c == '\\' || c == '$' || c == '@' || static_cast<unsigned char>(c) < 32)
      out += ' ';
    else out += c;
  }
  return out;
}

std::string free_real(double v) { return fmt::free_item(v); }

}  // namespace

std::string g14_7(double v) { return fmt::G(v, 14, 7); }

void LITTLE_AND_BIG(double& little, double& big, double little_bound, double big_bound, double v) {
  big = (big_bound > v || !std::isfinite(v)) ? big_bound : big_bound * std::pow(v / big_bound, 3);
  little = (v > little_bound || !(v > 0.0)) ? little_bound
                                             : little_bound * std::pow(v / little_bound, 3);
}

std::string THREE_DIGITS(double x) {
  if (!(x > 0.0) || !std::isfinite(x)) return "0";
  const int a = static_cast<int>(std::trunc(std::log10(x) + 1.0));
  if (a >= 3) return std::to_string(static_cast<long long>(std::trunc(x)));
  const int decimals = 3 - a;
  std::string t = fmt::F(x, 30, decimals);
  t = std::string(ft::stripped(t));
  if (a <= 0 && t.rfind("0.", 0) == 0) t.erase(0, 1);
  return t;
}

std::string I_2_S(int32_t i) {
  std::string t = i <= 0 ? "0" : std::to_string(i);
  t.resize(10, ' ');
  return t;
}

void REVERSE_I_2_S(int32_t i, std::span<char> text, int32_t& length) {
  length = 0;
  if (text.empty()) return;
  int32_t v = i < 0 ? 0 : i;
  do {
    if (static_cast<std::size_t>(length) >= text.size()) return;
    text[length++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
}

std::string REPLACE(std::string_view in, char old_c, char new_c) {
  std::string out(in);
  for (char& c : out)
    if (c == old_c) c = new_c;
  return out;
}

void MAP_WRITE_TRPLOT_FILE(PIPE_MAIN_CONTEXT& z, const BOUNDARY_POLYLINE& poly, double vsg0,
                           double vsl0, const REGIME_LABELS& labels, int32_t& status) {
  status = 0;
  if (!z.ref.sector) return fail(z, "the map has no sector record", status);
  const PIPE_SECTOR_EXTRA& x = sector_extra(*z.ref.sector);
  const std::string title = trimmed(map_title());
  const std::string case_label = " Case " + std::to_string(x.case_number) + " " + title;
  const std::string dir = case_directory(z);
  const std::string base = trimmed(ft::view(x.case_base_name));
  if (base.empty() || !plain_piece(base))
    return fail(z, "the case base name \"" + base + "\" is not a plain file name", status);
  if (!x.map_file_counter) return fail(z, "the host gave no map file counter", status);
  std::string name = dir + base;
  if (pipe_switch(PipeSwitch::kMapFilePerMap)) {
    char number[12];
    zwk::INT2ASC(number, x.case_number);
    name += "_" + trimmed(ft::view(number).substr(0, 6)) + "_" + file_piece(title);
  }
  name += ".map";
  int32_t& counter = *x.map_file_counter;
  const bool create = counter <= 1 || pipe_switch(PipeSwitch::kMapFilePerMap);
  int32_t unit = -1;
  if (!open_map_file(z, name, create, unit, status)) return;
  auto put = [&](const std::string& record) { zwk::uio::write_record(unit, record); };
  if (create) {
    double gmin, gmax, lmin, lmax;
    LITTLE_AND_BIG(gmin, gmax, kMapLeft, kMapRight, vsg0);
    LITTLE_AND_BIG(lmin, lmax, kMapBottom, kMapTop, vsl0);
    put("*FHEAD TORVEAN release 4.00  PLOT FILE,C,   1,   2,GO  ,  2,n");
    put("*modelunit VELOCITY , ft/s");
    put("*CHEAD 1, Gas Superficial Velocity (ft/sec)   , velocity, ft/sec, .3048, 0., m/sec, LD");
    put("*CHEAD 2, Liquid Superficial Velocity (ft/sec), velocity, ft/sec, .3048, 0., m/sec, LD");
    put("");
    put("*AXISMIN " + g14_7(gmin) + "," + g14_7(lmin));
    put("*AXISMAX " + g14_7(gmax) + "," + g14_7(lmax));
  }
  // A counter the host starts at 0 must not make the second map create the
  // file again: after a map it is at least 2.
  counter = std::max(counter, 1);
  zwk::PLUS1S(counter);
  if (!pipe_switch(PipeSwitch::kMapTransitionRecords)) {
    put("*NEWLINE,SCALE,CONT, case " + std::to_string(x.case_number) + " " +
        std::string(ft::view(map_state().title)));
  }
  for (int32_t i = 0; i < poly.count; ++i) {
    const BOUNDARY_LINE& l = poly.lines[i];
    if (pipe_switch(PipeSwitch::kMapTransitionRecords) && l.count > 0)
      put("*NEWLINE,SCALE,CONT, transition " + fmt::I(l.points.front().id, 7));
    for (int32_t k = 0; k < l.count; ++k) put(point_record(l.points[k].vsg, l.points[k].vsl));
    put(point_record(PIPE_UNSET_REAL, PIPE_UNSET_REAL));  // pen up
  }
  put("*NEWLINE,SCALE,CONT, " + trimmed(case_label) + " operating point ");
  put(point_record(vsg0, vsl0));
  put(point_record(1.02 * vsg0, 1.04 * vsl0));
  put(point_record(vsg0 / 1.02, vsl0 / 1.04));
  put(point_record(vsg0, vsl0));
  put(point_record(vsg0 / 1.02, 1.04 * vsl0));
  put(point_record(1.02 * vsg0, vsl0 / 1.04));
  for (int32_t j = 0; j < labels.count; ++j) {
    const std::string label = trimmed(labels.name[j]);
    if (pipe_switch(PipeSwitch::kMapLabelRecords)) {
      put("*LABELTEXT " + label);
      put("*LABELPARM 1, 0, 0, 0 ");
      put("*LABELPOSN " + g14_7(labels.vsg[j]) + "," + g14_7(labels.vsl[j]));
    } else {
      put("*NEWLINE,SCALE,CONT, " + trimmed(case_label) + " " + label);
      put(point_record(labels.vsg[j], labels.vsl[j]));
    }
  }
  zwk::MACCLOSE(unit);
}

namespace {

// A free-format record: one leading blank, then the items.
std::string free_line(std::initializer_list<std::string> items) {
  std::string l = " ";
  for (const auto& i : items) l += i;
  return l;
}

}  // namespace

void GNUPLOT_REGIME_LABEL(int32_t unit, double vsg, double vsl, std::string_view name,
                          int32_t number) {
  zwk::uio::write_record(unit, "set label \"" + gnuplot_text(name) + "\" at " +
                                   trimmed(free_real(vsg)) + "," + trimmed(free_real(vsl)) +
                                   " center front textcolor lt " + std::to_string(number));
}

void GNUPLOT_LINE(int32_t unit, const BOUNDARY_LINE& line) {
  for (int32_t k = 0; k < line.count; ++k)
    zwk::uio::write_record(unit, free_line({trimmed(free_real(line.points[k].vsg)), " ",
                                            trimmed(free_real(line.points[k].vsl)), " ",
                                            std::to_string(line.points[k].id)}));
}

void GNUPLOT_POLYLINE(PIPE_MAIN_CONTEXT& z, const BOUNDARY_POLYLINE& poly, double left, double top,
                      double right, double bottom, std::string_view heading,
                      std::string_view x_label, std::string_view y_label, double vsg0,
                      double vsl0, const REGIME_LABELS& labels, int32_t map_counter,
                      int32_t& status) {
  status = 0;
  if (!pipe_switch(PipeSwitch::kGnuplotMaps))
    return MAP_WRITE_TRPLOT_FILE(z, poly, vsg0, vsl0, labels, status);
  const std::string dir = case_directory(z);
  const std::string stem = "all" + trimmed(I_2_S(map_counter));
  const std::string data_name = stem + ".dat";
  int32_t unit = -1;
  if (!open_map_file(z, dir + stem + ".gnuplot", true, unit, status)) return;
  auto put = [&](const std::string& record) { zwk::uio::write_record(unit, record); };
  put(free_line({"#!/usr/bin/gnuplot"}));
  put(free_line({"# there are ", std::to_string(poly.count), " curves"}));
  std::string title = gnuplot_text(trimmed(heading));
  if (title.size() > 100) title.resize(100);
  put("set title \"" + trimmed(title) + "\"");
  put(free_line({"set xlabel \"", gnuplot_text(trimmed(x_label)), "\""}));
  put(free_line({"set ylabel \"", gnuplot_text(trimmed(y_label)), "\""}));
  put(free_line({"set logscale y"}));
  put(free_line({"set logscale x"}));
  for (int32_t k = 0; k < labels.count; ++k)
    GNUPLOT_REGIME_LABEL(unit, labels.vsg[k], labels.vsl[k], trimmed(labels.name[k]), k + 1);
  put("set label \"operating point\\n\\n(" + THREE_DIGITS(vsg0) + "," + THREE_DIGITS(vsl0) +
      ")\" at " + trimmed(free_real(vsg0)) + "," + trimmed(free_real(vsl0)) +
      "  center front point lt 1 pt 1 offset 0,4");
  put(free_line({"set xrange [ ", trimmed(free_real(left)), ":", trimmed(free_real(right)), "]"}));
  put(free_line({"set yrange [ ", trimmed(free_real(bottom)), ":", trimmed(free_real(top)), "]"}));
  if (poly.count > 0) {
    put(free_line({"plot\\"}));
    for (int32_t i = 0; i < poly.count; ++i) {
      put(free_line({" \"", data_name, "\" index ", std::to_string(i), "\\"}));
      put(free_line({" ti \"\" with lines\\"}));
      put(i + 1 < poly.count ? free_line({",\\"}) : std::string(" "));
    }
  }
  // No pause and no change of terminal: the script renders in a batch run
  // with whatever terminal the caller sets.
  zwk::MACCLOSE(unit);

  if (!open_map_file(z, dir + data_name, true, unit, status)) return;
  put(free_line({"#    there are ", std::to_string(poly.lines.size()), " cuves"}));
  put(free_line({"#    X     Y      T"}));
  for (int32_t i = 0; i < poly.count; ++i) {
    GNUPLOT_LINE(unit, poly.lines[i]);
    put(" ");
    put(" ");
  }
  zwk::MACCLOSE(unit);
}

}  // namespace pipe_eng
