/*
 * Packs one pipe segment's flow data into integer, real and text arrays, calls an external
 * slug-tracking routine through a function pointer, and turns the arrays it fills into holdup,
 * gradients, texts and a segment record. ZWKSLART drives this sequence, and results are stored
 * only when the status is still zero. The slug state that links segments lives in the context:
 * ZWKSLART writes the current values, ZWKSLART_NEXT moves them to the previous ones, and the next
 * call passes those in. ZWKSLART_INIT_RA clears the current values and ZWKSLART_SNAP saves or
 * restores both sets, while the arrays and the header flag sit in one shared state object.
 */
#include "engines/components/pipe/correlations/slug_tracking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engines/components/pipe/correlations/code_text.h"
#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/correlations/fx_adapters.h"
#include "engines/components/pipe/correlations/usercorr.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/file_utils.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/macopen.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/text_lengths.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

SlugTrackingState g_slug;

// These go to integer positions 7 to 26 when their switch is on; otherwise those positions get -1.
// Entry n, counted from 1, lands in position 6 + n, so the fifth entry, 4, becomes position 11.
constexpr int32_t kBuiltInSwitches[20] = {1, 2, 1, 1, 4, 0, 0, 0, 2, 0,
                                          2, 0, 0, 0, 0, 0, 0, 1, 0, 0};
// Defaults for real positions 11 to 20, used unless a switch takes the ten values from the
// supplementary data instead.
constexpr double kTuning[10] = {1, 1, 1, 0.67, 1, 0, 0, 0, 0, 0};

// Indexed directly by the diagnostic code 0 to 5, so the order is part of the meaning.
constexpr const char* kDiagnostics[6] = {
    "more than 100 iterations in three phase flow calculations",
    "film length longer than unit length; therefore, flat film approximation used.",
    "film length longer than unit length; therefore, separated flow model used.",
    "film length negative; therefore, homogeneous flow model used.",
    "No solution found for the drift flux model; therefore, homogeneous flow model used.",
    "No solution found for ALHLS(HS) = RS; therefore, homogeneous flow model used.",
};

// Indexed by the mode that kslart_options returns, 0 to 4; the chosen text is added to the
// correlation name.
constexpr const char* kModeTexts[5] = {
    "Two phase", "Two phase with Artificial Slugs", "Two phase, Art. Slugs, & Slug DP",
    "Three phase", "Three phase, & water-oil dispersion"};

// Header texts of the plot columns 1 to 135, each with its exact length.
constexpr const char* kPlotHeaders[135] = {
    " superficial liquid velocity ",  // 1
    " superficial gas velocity ",  // 2
    " oil density ",  // 3
    " gas density ",  // 4
    " oil viscosity ",  // 5
    " gas viscosity ",  // 6
    " surface tension of oil ",  // 7
    " pipe diameter ",  // 8
    " pipe inclination ",  // 9
    " pipe wall roughness ",  // 10
    " CNSTNT(i)",  // 11
    " CNSTNT(i)",  // 12
    " CNSTNT(i)",  // 13
    " CNSTNT(i)",  // 14
    " CNSTNT(i)",  // 15
    " CNSTNT(i)",  // 16
    " CNSTNT(i)",  // 17
    " CNSTNT(i)",  // 18
    " CNSTNT(i)",  // 19
    " CNSTNT(i)",  // 20
    " Segment distance ",  // 21
    " Segment length ",  // 22
    " Segment elevation change ",  // 23
    " Previous segment Slug Length ",  // 24
    " Prev seg cumulative DP due to slug ",  // 25
    " prev seg Slug tail velocity ",  // 26
    " liquid hold-up (-) ratio 0 to 1 ",  // 27
    " frictional pressure gradient ",  // 28
    " hydrostatic head pressure gradient ",  // 29
    " acceleration pressure gradient ",  // 30
    " liquid volume fraction ",  // 31
    " mixture velocity ",  // 32
    " slug nose velocity ",  // 33
    " film tail end velocity ",  // 34
    " film start velocity ",  // 35
    " film end gas velocity ",  // 36
    " film start gas velocity ",  // 37
    " slug liquid hold-up (-) ratio 0 to 1 ",  // 38
    " film tail end hold-up (-) ratio 0 to 1 ",  // 39
    " film start hold-up (-) ratio 0 to 1 ",  // 40
    " film average hold-up (-) ratio 0 to 1 ",  // 41
    " unit length (m) ",  // 42
    " film length to unit length ratio (-) ",  // 43
    " friction factor liquid phase ",  // 44
    " slug frequency (1/sec) ",  // 45
    " gas Froude number ",  // 46
    " film minimum hold-up (-) ",  // 47
    " bubble rise velocity ",  // 48
    " drift flux distribution parameter ",  // 49
    " liquid entrainment fraction ",  // 50
    " Taylor bubble rise velocity ",  // 51
    " film hold-up ",  // 52
    " slug flow shedding parameter ",  // 53
    " frictional pressure gradient for film ",  // 54
    " frictional pressure gradient for slug ",  // 55
    " mixture Froude number ",  // 56
    " relative film height ",  // 57
    " gas friction factor ",  // 58
    " interface friction factor ",  // 59
    " relative interface velocity ",  // 60
    " relative RMS interface wave amplitude ",  // 61
    " dimensionless film thickness L ",  // 62
    " actual liquid velocity ",  // 63
    " actual gas velocity  ",  // 64
    " relative interface hydraulic roughness  ",  // 65
    " dimensionless film thickness G ",  // 66
    " Lockhart-Martinelli X parameter ",  // 67
    " gravity Y parameter ",  // 68
    " Wallis C parameter ",  // 69
    " correction factor for laminar film flow ",  // 70
    " superficial liquid Reynolds number ",  // 71
    " superficial gas Reynolds number ",  // 72
    " liquid Froude number ",  // 73
    " superficial liquid friction factor ",  // 74
    " water cut (volume fraction) ",  // 75
    " superficial gas friction factor ",  // 76
    " drift flux C1 parameter ",  // 77
    " Zukoski surface tension group ",  // 78
    " mixture Reynolds number ",  // 79
    " Collins S parameter ",  // 80
    " flow pattern ",  // 81
    " WRONG (slug growth rate) ",  // 82
    " water density ",  // 83
    " water viscosity ",  // 84
    " water hold-up ",  // 85
    " oil hold-up ",  // 86
    " relative water film thickness ",  // 87
    " relative oil film thickness ",  // 88
    " actual water velocity ",  // 89
    " actual oil velocity ",  // 90
    " water friction factor ",  // 91
    " oil friction factor ",  // 92
    " water-oil interfacial friction factor ",  // 93
    " water film hold-up ",  // 94
    " oil film hold-up ",  // 95
    " version number ",  // 96
    " water surface tension ",  // 97
    " initial/terminal value for HLS in THREEP",  // 98
    " initial/terminal value for HWS in THREEP",  // 99
    " calculated liquid density ",  // 100
    " calculated liquid viscosity ",  // 101
    " water in oil hold up ",  // 102
    " oil in water hold up ",  // 103
    " superficial water film velocity ",  // 104
    " superficial water in oil velocity ",  // 105
    " superficial oil film velocity ",  // 106
    " superficial oil in water velocity ",  // 107
    " water film density ",  // 108
    " water film viscosity ",  // 109
    " oil film density ",  // 110
    " oil film viscosity ",  // 111
    " stability of water-oil interface ",  // 112
    " superficial water velocity ",  // 113
    " superficial oil velocity ",  // 114
    " superficial liquid velocity ",  // 115
    " ratio of the water and liquid hold-up ",  // 116
    " unused ",  // 117
    " unused ",  // 118
    " unused ",  // 119
    " unused ",  // 120
    " unused ",  // 121
    " unused ",  // 122
    " unused ",  // 123
    " unused ",  // 124
    " unused ",  // 125
    " unused ",  // 126
    " Merged Friction DP ",  // 127
    " Merged Elevation DP ",  // 128
    " Merged Acceleration DP ",  // 129
    " Total DP ",  // 130
    " liquid hold up ",  // 131
    " Length of Artificial Slug ",  // 132
    " Absolute DP due to art. slug only ",  // 133
    " Slug tail velocity in current segment ",  // 134
    " Slug growth rate ",  // 135
};

// Only the lowest bit of the job flag counts, as for the other logicals tested here with & 1.
bool active() noexcept { return (g_slug.job_active & 1) != 0; }

void trace_line(std::string_view what, std::string_view name) {
  if (!pipe_switch(PipeSwitch::kSlugTrackingEntryLines)) return;
  zwk::uio::standard_output(std::string(what) + std::string(name));
}

// Writes a line on the terminal unit (flushed) and the main unit, each when
// positive.
void both_units(std::string_view line) {
  for (int32_t u : {unit_nterm(), unit_nmain()})
    if (u > 0) unit_write(u, line);
}

// Cells are numbered from 1, as in the routine's own arrays. The view spans all 256 characters
// including trailing blanks, so callers trim it or cut it to length.
std::string_view cell(const SlugTrackingState& s, int k) noexcept {
  return std::string_view(s.cpar[k - 1], 256);
}
void set_cell(SlugTrackingState& s, int k, std::string_view text) noexcept {
  assign(std::span<char>(s.cpar[k - 1], 256), text);
}

// The input file of the routine's arrays (kSlugTrackingInputFile).
void write_inputs(const SlugTrackingState& s) {
  // Starting at -1 lets the test below catch an open that reports no error but sets no unit. A
  // failed open just skips the file and does not affect the calculation or its status.
  int32_t unit = -1, ierr = 0;
  zwk::MACOPEN(unit, "zwkslart.inp", "U??F", 0, ierr);
  if (ierr != 0 || unit <= 0) return;
  for (int k = 1; k <= 100; ++k)
    unit_write(unit, zwk::fmt::I(k, 3) + zwk::fmt::I(s.ipar[k - 1], 9));
  for (int k = 1; k <= 150; ++k)
    unit_write(unit, zwk::fmt::I(k, 3) + zwk::fmt::F(s.rpar[k - 1], 12, 5));
  // Only the first 30 of a cell's 256 characters are written, so a long file name in cell 1 or 2
  // appears cut.
  for (int k = 1; k <= 10; ++k)
    unit_write(unit, zwk::fmt::I(k, 3) + " " + std::string(cell(s, k).substr(0, 30)));
  zwk::MACCLOSE3(unit, "N??F", ierr);
}

// Lists (when asked) and deletes one error file of the routine: copied to
// the terminal unit, then (opened again from its start) to the main unit.
void handle_error_file(const PIPE_MAIN_CONTEXT& z, const std::string& name, bool list) {
  // The name is empty when the case directory was refused, so nothing is looked up then. An absent
  // or zero-length file also returns here, before any unit is opened.
  if (name.empty() || !zwk::QFEXISTS(name) || zwk::FILE_INFO("length", name) <= 0) return;
  int32_t unit = -1, ierr = 0;
  zwk::MACOPEN(unit, name, "O??N", 0, ierr);
  if (ierr != 0 || unit <= 0) return;
  // Quiet mode or an unset list flag skips only the listing; control still reaches the deleting
  // close at the end.
  if (!(z.quiet & 1) && list) {
    // The header prints once until it is armed again, so when both error files are listed only the
    // first one brings it.
    ZWKSLART_HEAD(z);
    if (const int32_t t = unit_nterm(); t > 0) {
      zwk::COPY(unit, t);
      zwk::uio::flush(t);
      // Copying leaves the unit at the end of the file, so it is closed and opened again to give
      // the main unit the full text. The unit goes back to -1 so that a failed reopening is
      // recognised.
      zwk::MACCLOSE3(unit, "N??F", ierr);
      unit = -1;
      zwk::MACOPEN(unit, name, "O??N", 0, ierr);
      if (ierr != 0 || unit <= 0) return;
    }
    if (const int32_t m = unit_nmain(); m > 0) zwk::COPY(unit, m);
  }
  zwk::MACCLOSE3(unit, "D??F", ierr);
}

}  // namespace

// Text members are filled with blanks rather than zero bytes, because they are handled as
// fixed-length, blank-padded text.
SlugTrackingState::SlugTrackingState() noexcept {
  std::memset(phase_text, ' ', sizeof phase_text);
  std::memset(version, ' ', sizeof version);
  std::memset(ipar, 0, sizeof ipar);
  std::fill(std::begin(rpar), std::end(rpar), 0.0);
  std::memset(cpar, ' ', sizeof cpar);
  std::memset(plot_block, 0, sizeof plot_block);
}
SlugTrackingState& slug_tracking_state() { return g_slug; }
// Replaces the whole object, so the job flag and the markers for notes already given also return
// to their initial values, not only the arrays.
void slug_tracking_state_reset() { g_slug = SlugTrackingState{}; }

// Clears the current slug values before a new calculation. An index of 0 marks that no result
// exists yet, which ZWKSLART_NEXT tests before moving anything. The previous values and the
// segment count are left alone, since they describe the segments already done.
void ZWKSLART_INIT_RA(PIPE_MAIN_CONTEXT& z) {
  PIPE_TRACE("zwkslart_init_ra");
  trace_line(" entered ", "zwkslart_init_ra");
  if (active()) {
    z.slug.cur_index = 0;
    for (double& v : z.slug.cur) v = kUnset;
    z.slug.growth_rate = kUnset;
    assign(z.slug.text1, "");
    assign(z.slug.text2, "");
    assign(z.slug.text3, "");
  }
  g_slug.header_pending = PIPE_TRUE;
  trace_line(" leaving ", "zwkslart_init_ra");
}

// Layout of r: 0 the segment count, 1 to 3 the previous values, 4 the previous index, 5 to 7 the
// current values, 8 the current index. Both branches must keep this order. A word other than
// "save" restores from r. The growth rate and the three texts are not part of the snapshot.
void ZWKSLART_SNAP(PIPE_MAIN_CONTEXT& z, std::string_view which, double (&r)[9]) {
  PIPE_TRACE("zwkslart_snap");
  trace_line(" entered ", "zwkslart_snap");
  if (active()) {
    auto& st = z.slug;
    if (zwk::ftext::padded_equal(which, "save")) {
      // A double holds a 32-bit integer exactly, so counts and indexes survive the round trip
      // unchanged.
      r[0] = st.segment_count;
      for (int k = 0; k < 3; ++k) r[1 + k] = st.prev[k];
      r[4] = st.prev_index;
      for (int k = 0; k < 3; ++k) r[5 + k] = st.cur[k];
      r[8] = st.cur_index;
    } else {
      // Halves away from zero; values beyond the integer range are clamped.
      auto whole = [](double v) {
        const double w = std::round(v);
        // Written as a negated comparison so that NaN also ends here and gives INT32_MIN;
        // converting NaN or an out-of-range double to an integer is undefined. For ordinary values
        // 2.5 gives 3 and -2.5 gives -3.
        if (!(w >= -2147483648.0)) return INT32_MIN;
        if (w > 2147483647.0) return INT32_MAX;
        return static_cast<int32_t>(w);
      };
      st.segment_count = whole(r[0]);
      for (int k = 0; k < 3; ++k) st.prev[k] = r[1 + k];
      st.prev_index = whole(r[4]);
      for (int k = 0; k < 3; ++k) st.cur[k] = r[5 + k];
      st.cur_index = whole(r[8]);
    }
  }
  g_slug.header_pending = PIPE_TRUE;
  trace_line(" leaving ", "zwkslart_snap");
}

// Makes the finished segment the predecessor of the next one. The current values are not cleared,
// so a second call without ZWKSLART_INIT_RA or a new result between them would count the same
// segment twice. Without the job flag, or with index 0, only the header is armed again.
void ZWKSLART_NEXT(PIPE_MAIN_CONTEXT& z) {
  PIPE_TRACE("zwkslart_next");
  trace_line(" entered ", "zwkslart_next");
  auto& st = z.slug;
  if (active() && st.cur_index != 0) {
    for (int k = 0; k < 3; ++k) st.prev[k] = st.cur[k];
    st.prev_index = st.cur_index;
    // The count stops at its maximum instead of overflowing. Nothing is lost, because the routine
    // is given at most 2.
    if (st.segment_count < INT32_MAX) ++st.segment_count;
  }
  g_slug.header_pending = PIPE_TRUE;
  trace_line(" leaving ", "zwkslart_next");
}

// Prints the section, segment and iteration line at most once per arming, so several messages from
// one call share one header. Callers invoke it just before their own output, which keeps silent
// segments free of headers.
void ZWKSLART_HEAD(const PIPE_MAIN_CONTEXT& z) {
  if (!(g_slug.header_pending & 1)) return;
  const auto& g = z.seg;
  both_units(" Diagnostics from I_KSLART at section" + zwk::fmt::I(g.section_no, 3) + ", segment" +
             zwk::fmt::I(g.segment_no, 3) + ", itern." + zwk::fmt::I(g.iteration, 2) + ":");
  g_slug.header_pending = PIPE_FALSE;
}

void ZWKSLART_HEAD_RESET() noexcept { g_slug.header_pending = PIPE_TRUE; }

// Acts as both setter and query: an action other than "SET" ignores value. The result is the flag
// after any change.
bool ZWKSLART_FLAG(std::string_view action, bool value) noexcept {
  if (zwk::ftext::padded_equal(action, "SET")) g_slug.header_pending = value ? PIPE_TRUE : PIPE_FALSE;
  return (g_slug.header_pending & 1) != 0;
}

// Arms the header only; the slug state carried between segments is not touched.
void ZWKSLART_START_OF_PROFILE() noexcept { g_slug.header_pending = PIPE_TRUE; }

// Matches words anywhere in the text and is case-sensitive. The returned mode and integer position
// 5 can differ: position 5 holds 0, 1 or 2, while the later three-phase tests raise only the
// returned mode. With "SLUG 3PHASE", position 5 is 1, position 22 is 1 and the mode is 3. Later
// tests win, so "SLUG DP" gives mode 2.
int32_t kslart_options(SlugTrackingState& s, std::string_view opt) {
  auto has = [&](std::string_view w) { return opt.find(w) != std::string_view::npos; };
  int32_t mode = 0;
  if (has("SLUG")) mode = 1;
  if (has("DELTAP") || has("DP")) mode = 2;
  kslart_i(s, 5) = mode;
  // Equals the number of switch positions that follow it, 7 to 26.
  kslart_i(s, 6) = 20;
  for (int k = 7; k <= 26; ++k)
    kslart_i(s, k) =
        pipe_switch(PipeSwitch::kSlugTrackingBuiltInSwitches) ? kBuiltInSwitches[k - 7] : -1;
  // Each character of the word becomes one switch from position 7 on: "ISW=121" puts 1, 2 and 1 in
  // positions 7, 8 and 9 and leaves the later ones as set above. The bound of 100 keeps a long
  // word inside the integer array.
  if (const std::size_t at = opt.find("ISW="); at != std::string_view::npos) {
    const std::string_view after = opt.substr(at + 4, 50);
    char word[50];
    zwk::GAW(word, after, " ", 2);
    const std::string_view w = zwk::ftext::trimmed(std::string_view(word, 50));
    for (std::size_t k = 1; k <= w.size() && 6 + k <= 100; ++k)
      kslart_i(s, static_cast<int>(6 + k)) = zwk::ASC2INT(w.substr(k - 1, 1));
  }
  // Comes after the ISW= digits so that these words override them: position 22 would be the
  // sixteenth digit and position 23 the seventeenth.
  if (has("3PHASE")) {
    kslart_i(s, 22) = 1;
    mode = 3;
  }
  if (has("DISP") || has("WOD")) {
    kslart_i(s, 23) = 1;
    mode = 4;
  }
  return mode;
}

// Builds both names or neither. On refusal the names stay empty and why holds the reason, which
// the caller tests to tell the cases apart.
KslartErrorFiles kslart_error_files(std::string_view case_directory) {
  namespace fs = std::filesystem;
  KslartErrorFiles f;
  const std::string_view dir = zwk::ftext::stripped(case_directory);
  if (dir.empty()) {
    f.why = "case directory (blank) for the slug-tracking error files";
    return f;
  }
  fs::path base = fs::path(std::string(dir)).lexically_normal();
  // A trailing separator leaves an empty last element. Removing it turns "/a/b/" into "/a/b", so
  // the parent comparison below succeeds; with it left on, such a directory would be refused.
  if (base.filename().empty()) base = base.parent_path();
  const fs::path first = base / "kslart.er1", second = base / "kslart.er2";
  for (const fs::path& p : {first, second}) {
    if (p.lexically_normal().parent_path() != base) {
      f.why = "case directory for the slug-tracking error files (the names leave it)";
      return f;
    }
    // A text cell holds 256 characters. A longer name would be cut there, and the routine would
    // use a different file from the one looked for afterwards.
    if (p.string().size() > 256) {
      f.why = "case directory for the slug-tracking error files (longer than 256 characters)";
      return f;
    }
  }
  f.first = first.string();
  f.second = second.string();
  return f;
}

// Changes the block in place, so the caller sees the clamped values too. Call kslart_single_phase
// before this, since it needs the values as they were before any minimum was applied.
void kslart_clamp_inputs(USERCORR_BLOCK& u, bool keep_velocities) noexcept {
  clamp_plugin_inputs(u, {kSlugTrackingMinGasVelocity, !keep_velocities, false});
  u.USHT = std::clamp(u.USHT, 1e-6, 100.0);
  u.USW = std::clamp(u.USW, 1e-6, 100.0);
  // The two lines together give ROH <= ROL <= ROW. With ROL 800, ROH 900 and ROW 750, ROH becomes
  // 750 and ROW then becomes 800. The order matters: ROH must see ROW before it is raised.
  u.ROH = std::min({u.ROL, u.ROH, u.ROW});
  u.ROW = std::max(u.ROL, u.ROW);
}

// Returns empty text when both velocities are positive, and also when neither is, so blank means
// that no single-phase override applies. A water cut of exactly 0 or 1 counts as "liquid."; only
// values strictly between give the mixed text. The first character later serves as the regime
// code.
std::string_view kslart_single_phase(double usl, double usg, double wcut) noexcept {
  if (usl <= 0.0 && usg > 0.0) return "Gas.";
  if (usg <= 0.0 && usl > 0.0) return (wcut > 0.0 && wcut < 1.0) ? "Mixed water/oil." : "liquid.";
  return "";
}

// Values below 2, infinities and NaN give one call. Others are cut to a whole number with a
// ceiling of one million: 3.7 gives 3 and 5e9 gives 1000000. The ceiling is applied before the
// conversion, so the value fits the integer.
int32_t kslart_call_count(double times) noexcept {
  return (std::isfinite(times) && times >= 2.0) ? static_cast<int32_t>(std::min(times, 1e6)) : 1;
}

// Codes outside the table still give a readable text, such as "Diagnostic 7".
std::string kslart_diagnostic_text(int32_t code) {
  if (code >= 0 && code <= 5) return kDiagnostics[code];
  char num[20];
  zwk::INT2ASC(num, code);
  return "Diagnostic " + std::string(zwk::ftext::trimmed(std::string_view(num, 20)));
}

// A zero status takes the reported one as it is, even a negative one; otherwise the larger wins. A
// fatal status of 2 is therefore not lowered by a later report of 1.
int32_t kslart_combined_status(int32_t status, int32_t reported) noexcept {
  return status == 0 ? reported : std::max(status, reported);
}

// The negated test also covers NaN, so the division by segment length is reached only for a
// positive length.
bool kslart_takes_gradients(bool gradients_switch, double dlseg_m) noexcept {
  return gradients_switch || !(dlseg_m > 0.0);
}

namespace {

// Without the job flag the state is not kept: said once per job.
void zwkslart_state_note(SlugTrackingState& s) {
  if (active() || s.state_note_given) return;
  s.state_note_given = true;
  if (const int32_t m = unit_nmain(); m > 0)
    unit_write(m, " Slug tracking: the slug state is not kept between segments "
                  "(PIPE_ZWKSLART_START_OF_JOB not called).");
}

// Step 1: the status cleared, the text cells blank, cells 1 and 2 the error
// files in the case directory (a refused directory is noted once per job).
KslartErrorFiles zwkslart_error_cells(const PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u,
                                      SlugTrackingState& s) {
  // Cleared before the routine is called, so the block does not keep an earlier segment's status.
  u.ISTAT = 0;
  // The cells are shared between calls; blanking them keeps the previous segment's texts from
  // being read as this one's.
  std::memset(s.cpar, ' ', sizeof s.cpar);
  // A missing sector gives a blank directory, which kslart_error_files refuses. Cells 1 and 2 then
  // stay blank, but the calculation goes on.
  const std::string_view dir =
      z.ref.sector ? zwk::ftext::view(z.ref.sector->further.case_directory) : std::string_view();
  KslartErrorFiles files = kslart_error_files(dir);
  if (!files.why.empty()) {
    if (!s.directory_note_given) {
      s.directory_note_given = true;
      report_texts(msg::kRequiredDataMissing, files.why);
    }
  } else {
    set_cell(s, 1, files.first);
    set_cell(s, 2, files.second);
  }
  return files;
}

// Steps 4 to 7: the real and integer arrays; returns the mode (also kept in
// the context).
int32_t zwkslart_fill_arrays(PIPE_MAIN_CONTEXT& z, const USERCORR_BLOCK& u, SlugTrackingState& s) {
  // The arrays still hold the last call's output. Unless the unfilled positions are marked later,
  // zero here means that a routine which leaves the fatal indicators or the diagnostic count unset
  // reports no error.
  std::memset(s.ipar, 0, sizeof s.ipar);
  std::fill(std::begin(s.rpar), std::end(s.rpar), 0.0);
  kslart_r(s, 1) = u.USL;
  kslart_r(s, 2) = u.USG;
  kslart_r(s, 3) = u.ROH;
  kslart_r(s, 4) = u.ROG;
  kslart_r(s, 5) = u.VISH;
  kslart_r(s, 6) = u.VISG;
  kslart_r(s, 7) = u.SIGHG;
  kslart_r(s, 8) = u.DIAM;
  kslart_r(s, 9) = z.seg.arad;
  kslart_r(s, 10) = u.EPS;
  for (int k = 0; k < 10; ++k)  // the ten tuning constants
    kslart_r(s, 11 + k) = pipe_switch(PipeSwitch::kSlugTrackingTuningFromSupp)
                              ? supp(Supp::kSlugTrackingTuningFirst, k)
                              : kTuning[k];
  kslart_r(s, 21) = u.DXSEG;
  kslart_r(s, 22) = u.DLSEG;
  kslart_r(s, 23) = u.DZSEG;
  // The previous segment's three values, which came from positions 132 to 134 of an earlier call
  // by way of ZWKSLART_NEXT.
  for (int k = 0; k < 3; ++k) kslart_r(s, 24 + k) = z.slug.prev[k];
  kslart_r(s, 75) = u.WCUT;
  kslart_r(s, 83) = u.ROW;
  kslart_r(s, 84) = u.VISW;
  kslart_r(s, 97) = u.SIGWG;
  // The first four positions give the sizes of the arrays passed: 100 integers, 150 reals, and 10
  // texts of 256 characters. They must change together with the declarations.
  kslart_i(s, 1) = 100;
  kslart_i(s, 2) = 150;
  kslart_i(s, 3) = 10;
  kslart_i(s, 4) = 256;
  // Must follow the zeroing above, because it writes positions 5 to 26. It must also precede the
  // lines below, because a long ISW= word can reach past position 26 and they restore positions 27
  // to 42.
  z.slug.mode = kslart_options(s, zwk::ftext::view(z.corr.options));
  kslart_i(s, 27) = 10;
  for (int k = 28; k <= 37; ++k) kslart_i(s, k) = 0;
  kslart_i(s, 38) = 10;
  kslart_i(s, 39) = 10;
  kslart_i(s, 40) = 100;
  // The routine sees 0 for no earlier segment, 1 for one, and 2 for two or more, so counts of 3
  // and 57 look alike.
  kslart_i(s, 41) = std::min(z.slug.segment_count, 2);
  kslart_i(s, 42) = z.slug.prev_index;
  return z.slug.mode;
}

// Step 8: the positions the arrays leave unfilled marked, so that a routine
// reading one shows it.
void zwkslart_mark_unfilled(SlugTrackingState& s) {
  for (int k = 43; k <= 100; ++k) kslart_i(s, k) = -1;
  // Position 22 is positive after "3PHASE" or a matching switch digit. Without it the four water
  // inputs are overwritten with -1 although they were filled, which shows a routine that reads
  // them in two-phase mode.
  const bool water = kslart_i(s, 22) > 0;
  for (int k = 27; k <= 150; ++k)
    if (!(water && (k == 75 || k == 83 || k == 84 || k == 97))) kslart_r(s, k) = -1.0;
  // Starts at cell 3 because cells 1 and 2 carry the error file names the routine needs.
  for (int k = 3; k <= 10; ++k) set_cell(s, k, "--------");
}

// Step 10: the routine called kSlugTrackingCalls times (at least once).
void zwkslart_calls(const USERCORR_BLOCK& u, void* routine, SlugTrackingState& s) {
  const int32_t n = kslart_call_count(supp(Supp::kSlugTrackingCalls));
  if (pipe_switch(PipeSwitch::kSlugTrackingEntryLines))
    zwk::uio::standard_output("about to call I_KSLART in Shell DLL " + zwk::fmt::free_item(n) +
                              " times...");
  for (int32_t k = 0; k < n; ++k) {
    FX_TYPE11(u, routine, s.ipar, s.rpar, &s.cpar[0][0]);
    if (pipe_switch(PipeSwitch::kSlugTrackingEntryLines))
      zwk::uio::standard_output("...returned from I_KSLART.");
  }
  if (pipe_switch(PipeSwitch::kSlugTrackingEntryLines))
    zwk::uio::standard_output(" finished loop.");
}

// Step 11: a fatal indicator of the routine gives status 2.
void zwkslart_fatal(const PIPE_MAIN_CONTEXT& z, SlugTrackingState& s,
                    const KslartErrorFiles& files, int32_t& status) {
  // Either indicator being nonzero is enough. The status is set rather than combined, and
  // zwkslart_diagnostics runs afterwards and can only keep or raise it.
  if (kslart_i(s, 99) == 0 && kslart_i(s, 100) == 0) return;
  ZWKSLART_HEAD(z);
  zwk::fmt::FreeLine l;
  l << " Fatal error from I_KSLART: see file " << zwk::ftext::trimmed(files.second);
  both_units(l.str());
  status = 2;
}

// Step 12: the diagnostics above severity 1 through the error library;
// returns its list flag (the last one set).
int32_t zwkslart_diagnostics(SlugTrackingState& s, int32_t& status) {
  int32_t list_flag = 0;
  // Diagnostics are stored as pairs: number k has its code in position 42 + 2k and its severity in
  // 43 + 2k, so the first uses 44 and 45 and the tenth 62 and 63. The limit of 10 stops the loop
  // before position 64, which holds the flow pattern, and a negative count gives no passes.
  const int32_t count = std::clamp(kslart_i(s, 43), 0, 10);
  for (int k = 1; k <= count; ++k) {
    const int32_t code = kslart_i(s, 42 + 2 * k), severity = kslart_i(s, 43 + 2 * k);
    if (severity <= 1) continue;
    char t128[128];
    assign(t128, kslart_diagnostic_text(code));
    int32_t flag = 0, st = 0;
    // The two trailing numbers are the lengths of the text arguments: 8 for "I_KSLART" and 128 for
    // the blank-padded message.
    TORV_ERR_MODULE("I_KSLART", &msg::kSlugTrackingDiagnostic, &code, &severity, t128, &flag, &st,
                    8, 128);
    // Only a set flag is taken over, so a later diagnostic without one does not cancel the request
    // to list the files.
    if (flag & 1) list_flag = flag;
    status = kslart_combined_status(status, st);
  }
  return list_flag;
}

// Steps 15 to 17: holdup (that of a single phase), gradients, water holdup
// and the current slug state.
void zwkslart_block_results(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, SlugTrackingState& s) {
  // A single phase recognised before clamping overrides the routine, which was called with clamped
  // inputs. The absent phase's velocity goes back to 0 in the array, because that array is later
  // copied to the segment record, and position 131 becomes 0 for gas or 1 for liquid.
  const std::string_view phase = zwk::ftext::view(s.phase_text);
  if (!zwk::ftext::is_blank_text(phase)) {
    set_cell(s, 5, phase);
    set_cell(s, 6, phase.substr(0, 1));
    if (zwk::ftext::trimmed(phase) == "Gas.") {
      kslart_r(s, 1) = 0.0;
      kslart_r(s, 131) = 0.0;
    } else {
      kslart_r(s, 2) = 0.0;
      kslart_r(s, 131) = 1.0;
    }
  }
  u.H = kslart_r(s, 131);

  // A segment without length (a map call) takes the routine's gradients
  // instead of dividing its pressure drops; kSlugTrackingOwnGradients asks for
  // them always.
  z.slug.cur_index = kslart_i(s, 64);
  u.RFIRST = kslart_r(s, 96);
  if (kslart_takes_gradients(pipe_switch(PipeSwitch::kSlugTrackingOwnGradients), u.DLSEG)) {
    u.fricgrad = kslart_r(s, 28);
    u.elevgrad = kslart_r(s, 29);
    u.accgrad = kslart_r(s, 30);
    u.DP = u.fricgrad + u.elevgrad + u.accgrad;
  } else {
    // Positions 127 to 130 hold drops over the whole segment, so a drop of 50 over a length of 25
    // gives a gradient of 2. The total here is the routine's own value from position 130, not the
    // sum of the three parts as in the branch above.
    u.fricgrad = kslart_r(s, 127) / u.DLSEG;
    u.elevgrad = kslart_r(s, 128) / u.DLSEG;
    u.accgrad = kslart_r(s, 129) / u.DLSEG;
    u.DP = kslart_r(s, 130) / u.DLSEG;
  }
  u.WAT = pipe_switch(PipeSwitch::kSlugTrackingWaterHoldup102) ? kslart_r(s, 102) : kslart_r(s, 85);
  if (pipe_switch(PipeSwitch::kSlugTrackingCheckLine))
    unit_write(unit_nprim(), zwk::fmt::G(u.FI, 14, 6) + zwk::fmt::G(u.DZSEG, 14, 6) +
                                 zwk::fmt::G(kslart_r(s, 29), 14, 6) + zwk::fmt::G(u.elevgrad, 14, 6) +
                                 zwk::fmt::G(kslart_r(s, 128), 14, 6) + zwk::fmt::G(u.DLSEG, 14, 6));

  // These become the inputs at positions 24 to 26 of a later segment once ZWKSLART_NEXT has moved
  // them. The growth rate is only reported and is not passed back in.
  for (int k = 0; k < 3; ++k) z.slug.cur[k] = kslart_r(s, 132 + k);
  z.slug.growth_rate = kslart_r(s, 135);
}

// Steps 18 to 20: the correlation name with version and mode, the regime
// texts, the routine's three texts and the oil-water flags.
void zwkslart_texts(PIPE_MAIN_CONTEXT& z, SlugTrackingState& s, std::span<char> name,
                    int32_t mode) {
  // Replaces whatever name the caller supplied with the routine's own. It has to come first, since
  // the version and mode texts are joined to it at the end.
  assign(name, zwk::ftext::trimmed(cell(s, 3)));
  assign(s.version, cell(s, 4).substr(0, 10));
  assign(z.plugin_regime_text, cell(s, 5).substr(0, 30));
  assign(z.plugin_regime_code, cell(s, 6).substr(0, 2));
  // Cells 7 to 9 are used only when position 5 asks for artificial slugs; otherwise a dash takes
  // the place of each text.
  if (kslart_i(s, 5) > 0) {
    assign(z.slug.text1, cell(s, 7).substr(0, 1));
    assign(z.slug.text2, cell(s, 8).substr(0, 12));
    assign(z.slug.text3, cell(s, 9).substr(0, 12));
  } else {
    for (std::span<char> t : {std::span<char>(z.slug.text1), std::span<char>(z.slug.text2),
                              std::span<char>(z.slug.text3)})
      assign(t, "-");
  }

  z.seg.plugin_flag_1 = mode >= 3 ? PIPE_TRUE : PIPE_FALSE;
  // True when the regime text does not contain "stratified". The search is case-sensitive and
  // reads the text assigned above, so it must stay after it; the single-phase texts also give
  // true.
  z.seg.plugin_flag_2 =
      zwk::ftext::view(z.plugin_regime_text).find("stratified") == std::string_view::npos
          ? PIPE_TRUE
          : PIPE_FALSE;

  zwk::QCONCAT_3(name, "Version", zwk::ftext::view(s.version), 1);
  zwk::QCONCAT2(name, kModeTexts[std::clamp(mode, 0, 4)], 1);
}

// Step 21: the regime number and the segment's slug-tracking results.
void zwkslart_segment_record(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, const SlugTrackingState& s,
                             int32_t mode) {
  // Set before the test for a segment record, so the block gets its regime number even when there
  // is nowhere to store results.
  u.id = KSLART_REGIME_MAP(z.slug.cur_index);
  PIPE_SEGMENT_RESULTS* r = z.ref.psr;
  if (!r) return;
  PIPE_SLUG_TRACKING_RESULTS& t = r->slug_tracking;
  // Copies the array after the single-phase corrections, so plots show a velocity of 0 for the
  // absent phase.
  std::copy(std::begin(s.rpar), std::end(s.rpar), t.rpar);
  t.slug_length = z.slug.cur[0];
  t.slug_pressure_drop = z.slug.cur[1];
  t.slug_tail_velocity = z.slug.cur[2];
  t.slug_growth_rate = z.slug.growth_rate;
  t.mode = mode;
  t.flow_pattern = z.slug.cur_index;
  std::memcpy(t.text_1, z.slug.text1, sizeof t.text_1);
  std::memcpy(t.text_2, z.slug.text2, sizeof t.text_2);
  std::memcpy(t.text_3, z.slug.text3, sizeof t.text_3);
}

}  // namespace

// The status is not cleared here: a nonzero value on entry lets the routine run but skips storing
// the results. After a nonzero status the block keeps its clamped inputs, and the context keeps
// its earlier slug values.
void ZWKSLART(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, std::span<char> name,
              int32_t& status) {
  PIPE_TRACE("zwkslart");
  trace_line(" entered ", "zwkslart");
  SlugTrackingState& s = g_slug;
  zwkslart_state_note(s);
  const KslartErrorFiles files = zwkslart_error_cells(z, u, s);

  // Step 2: a single phase, from the block's values before clamping
  // (unless kSlugTrackingNoPhaseTest).
  std::memset(s.phase_text, ' ', sizeof s.phase_text);
  // Left blank when the test is switched off, so the routine's own holdup and regime texts stand.
  if (!pipe_switch(PipeSwitch::kSlugTrackingNoPhaseTest))
    assign(s.phase_text, kslart_single_phase(u.USL, u.USG, u.WCUT));

  // Must come before the arrays are filled, as they are loaded from the clamped block.
  kslart_clamp_inputs(u, pipe_switch(PipeSwitch::kSlugTrackingNoVelocityClamp));
  const int32_t mode = zwkslart_fill_arrays(z, u, s);
  if (pipe_switch(PipeSwitch::kSlugTrackingMarkUnfilled)) zwkslart_mark_unfilled(s);
  // Written after the marking and before the call, so the file shows exactly what the routine
  // receives.
  if (pipe_switch(PipeSwitch::kSlugTrackingInputFile)) write_inputs(s);
  zwkslart_calls(u, routine, s);
  zwkslart_fatal(z, s, files, status);
  const int32_t list_flag = zwkslart_diagnostics(s, status);

  // Step 13: the error files, listed when asked and deleted in every case;
  // only the names the engine made are touched.
  handle_error_file(z, files.first, (list_flag & 1) != 0);
  handle_error_file(z, files.second, (list_flag & 1) != 0);

  // Any nonzero status, a warning from the error library included, leaves the name, the slug state
  // and the segment record as they were.
  if (status == 0) {
    zwkslart_block_results(z, u, s);
    zwkslart_texts(z, s, name, mode);
    zwkslart_segment_record(z, u, s, mode);
  }
  ZWKSLART_HEAD_RESET();
  trace_line(" leaving ", "zwkslart");
}

// A number outside 1 to 135 gives an empty view, so callers need no range check of their own.
std::string_view kslart_plot_header(int k) noexcept {
  return (k >= 1 && k <= 135) ? std::string_view(kPlotHeaders[k - 1]) : std::string_view();
}

// The ranges follow the order of kPlotHeaders, and columns of the same kind share a code: column
// 63, an actual velocity, gives 31, and column 130, the total pressure drop, gives 57. Columns in
// no range, such as the ratio in column 43, give -1. Moving a header means changing these ranges
// too.
int32_t kslart_plot_code(int k) noexcept {
  auto in = [k](std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [a, b] : ranges)
      if (k >= a && k <= b) return true;
    return false;
  };
  if (in({{1, 2}, {26, 26}, {32, 37}, {48, 48}, {51, 51}, {60, 60}, {63, 64}, {89, 90},
          {104, 107}, {113, 115}, {134, 134}}))
    return 31;
  if (in({{3, 4}, {83, 83}, {100, 100}, {108, 108}, {110, 110}})) return 16;
  if (in({{5, 6}, {84, 84}, {101, 101}, {109, 109}, {111, 111}})) return 33;
  if (in({{7, 7}, {97, 97}})) return 49;
  if (in({{8, 8}, {10, 10}})) return 11;
  if (in({{9, 9}})) return 58;
  if (in({{21, 24}, {42, 42}, {82, 82}, {132, 132}})) return 12;
  if (in({{25, 25}, {127, 130}, {133, 133}})) return 57;
  if (in({{28, 30}, {54, 55}})) return 25;
  return -1;
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_ZWKSLART_START_OF_JOB(const pipe_logical* flag) {
  zwk::c_entry_guard([&] {
    PIPE_TRACE("pipe_zwkslart_start_of_job");
    // A null pointer leaves the job flag and the header flag as they were.
    if (!flag) return;
    pipe_eng::slug_tracking_state().job_active = *flag;
    pipe_eng::slug_tracking_state().header_pending = PIPE_TRUE;
  });
}

extern "C" PIPE_API void PIPE_ZWKSLART_INITIALIZE_PLOT_HEADERS(void) {
  zwk::c_entry_guard([&] {
    using namespace pipe_eng;
    PIPE_TRACE("pipe_zwkslart_initialize_plot_headers");
    if (pipe_switch(PipeSwitch::kSlugTrackingEntryLines))
      zwk::uio::standard_output(" entered pipe_zwkslart_initialize_plot_headers.");
    SlugTrackingState& s = slug_tracking_state();
    // The block is rebuilt before the loop because the same block goes to the host with each
    // header. Its positions are counted from 1, hence the subtraction below.
    std::memset(s.plot_block, 0, sizeof s.plot_block);
    for (int k : {13, 27, 51, 59, 60}) s.plot_block[k - 1] = 2;
    s.plot_block[35 - 1] = 4;
    int32_t status = 0;
    using Shc3 = void (*)(int32_t*, const char*, int32_t*, int32_t*, int64_t);
    // Without a registered host routine no headers are sent, but the block has been filled and the
    // header flag is still armed below.
    if (pipe_host_routine r = callback(PIPE_SLOT_SHC3)) {
      for (int k = 1; k <= 135; ++k) {
        const std::string_view h = kslart_plot_header(k);
        // Needs its own variable because the host takes the code by address.
        int32_t code = kslart_plot_code(k);
        // The text length travels as a separate last argument passed by value, in the Fortran
        // manner, so the leading and trailing blanks of a header are part of what is sent.
        reinterpret_cast<Shc3>(r)(&status, h.data(), &code, s.plot_block,
                                  static_cast<int64_t>(h.size()));
      }
    }
    if (pipe_switch(PipeSwitch::kSlugTrackingEntryLines))
      zwk::uio::standard_output(" leaving pipe_zwkslart_initialize_plot_headers.");
    s.header_pending = PIPE_TRUE;
  });
}
