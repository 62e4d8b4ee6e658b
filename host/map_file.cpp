/*
 * Turns the text of a plot file into a list of maps and pairs those maps with headings found in a
 * printed report. parse_map_file hands the lines in order to a Reader, whose phase decides what a
 * point or text record means at that place. Starting a map first checks that the one before it is
 * whole, and finish does so for the last. The first failure ends the reading and discards the maps
 * read so far.
 */
#include "host/map_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace piperun {

namespace {

constexpr double kPenUp = -1e30;  // the file's pen-up points are -1e31
constexpr std::size_t kCrossPoints = 6;

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A number as the engine writes it: plain, with an E exponent, or with the
// exponent's sign in place of the E ("0.1000000+100").
std::optional<double> real(std::string_view t) {
  t = trim(t);
  if (t.empty()) return std::nullopt;
  std::string s(t);
  // The search starts at 1 so that a leading sign is not taken for the exponent's. "0.1000000+100"
  // becomes "0.1000000E+100", while "1.0D+05" keeps its letter, which the loop below turns into E
  // for strtod.
  const std::size_t e = s.find_first_of("+-", 1);
  if (e != std::string::npos && s[e - 1] != 'E' && s[e - 1] != 'e' && s[e - 1] != 'D' &&
      s[e - 1] != 'd')
    s.insert(e, 1, 'E');
  for (char& c : s)
    if (c == 'D' || c == 'd') c = 'E';
  // strtod does not clear errno on success, so an ERANGE left from earlier would make a good
  // number look bad.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<MapPoint> point(std::string_view t) {
  const std::size_t comma = t.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto a = real(t.substr(0, comma)), b = real(t.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return MapPoint{*a, *b};
}

// Where the reader is within the map being read.
enum class Phase { kCurves, kCross, kLabels, kLabelPoint };

// The phase belongs to the last map in maps_: kCurves, kCross, kLabels, then kLabelPoint and back
// to kLabels for each label. kLabelPoint is entered only when a map exists.
class Reader {
 public:
  bool line(std::string_view raw) {
    ++number_;
    const std::string_view t = trim(raw);
    if (t.empty()) return true;
    if (starts_with(t, "*NEWLINE,SCALE,CONT,")) return text_record(trim(t.substr(20)));
    if (starts_with(t, "*POINT ")) return point_record(t.substr(7));
    // A label comes either as this record and a position, or as a text record and a point; both
    // keep the name in pending_ until the point arrives.
    if (starts_with(t, "*LABELTEXT")) {
      if (maps_.empty() || phase_ != Phase::kLabels) return fail("label text out of place");
      pending_ = std::string(trim(t.substr(10)));
      phase_ = Phase::kLabelPoint;
      return true;
    }
    if (starts_with(t, "*LABELPARM")) {
      return phase_ == Phase::kLabelPoint && !maps_.empty() ? true
                                                            : fail("label parameters out of place");
    }
    if (starts_with(t, "*LABELPOSN")) {
      if (maps_.empty() || phase_ != Phase::kLabelPoint) return fail("label position out of place");
      return label_point(t.substr(10));
    }
    for (std::string_view h : {"*FHEAD", "*modelunit", "*CHEAD", "*AXISMIN", "*AXISMAX"}) {
      if (starts_with(t, h))
        return maps_.empty() ? true : fail("a header record after the first map");
    }
    return fail("unknown record \"" + std::string(t.substr(0, 40)) + "\"");
  }

  // No later record closes the last map, so it is checked here. A text without maps passes.
  bool finish() { return maps_.empty() || end_map(); }

  std::vector<TracedMap>& maps() { return maps_; }
  const std::string& why() const { return why_; }

 private:
  bool fail(const std::string& what) {
    why_ = "line " + std::to_string(number_) + ": " + what;
    return false;
  }

  TracedMap& map() { return maps_.back(); }

  bool start_map() {
    if (!maps_.empty() && !end_map()) return false;
    maps_.emplace_back();
    phase_ = Phase::kCurves;
    open_curve_ = false;
    return true;
  }

  // The map read so far must be whole.
  bool end_map() {
    open_curve_ = false;
    const std::string which = "map " + std::to_string(maps_.size());
    // Only kLabels passes, so a map needs its full cross but may have no labels.
    if (phase_ == Phase::kCurves) return fail(which + " has no operating point");
    if (phase_ == Phase::kCross) return fail(which + ": the operating point's cross is cut short");
    if (phase_ == Phase::kLabelPoint) return fail(which + ": a label without its point");
    return true;
  }

  // The operating point is tested first, since its text also begins with the case label and could
  // pass for a region's label. After the case label "Case 1 Base", the text "Case 1 Base Slug"
  // gives the label "Slug", while "Case 1 Base" alone starts the next map. Within the cross,
  // start_map fails because end_map finds it short.
  bool text_record(std::string_view t) {
    constexpr std::string_view kOperating = "operating point";
    if (t.size() >= kOperating.size() && t.substr(t.size() - kOperating.size()) == kOperating) {
      // A map without boundaries (one regime, or transition records in
      // place of the case record) begins with its operating point.
      if (maps_.empty() || phase_ != Phase::kCurves)
        if (!start_map()) return false;
      map().case_label = std::string(trim(t.substr(0, t.size() - kOperating.size())));
      open_curve_ = false;
      phase_ = Phase::kCross;
      return true;
    }
    if (!maps_.empty() && phase_ == Phase::kLabelPoint)
      return fail("a label record without its point");
    if (!maps_.empty() && phase_ == Phase::kLabels) {
      const std::string& prefix = map().case_label;
      // The blank after the prefix keeps "Case 1" from matching "Case 10 Slug".
      if (t.size() > prefix.size() && starts_with(t, prefix) && t[prefix.size()] == ' ') {
        pending_ = std::string(trim(t.substr(prefix.size())));
        phase_ = Phase::kLabelPoint;
        return true;
      }
    }
    if (!maps_.empty() && phase_ == Phase::kCurves) {
      open_curve_ = false;  // a transition record between curves
      return true;
    }
    return start_map();  // the case record of the next map
  }

  bool point_record(std::string_view t) {
    const std::optional<MapPoint> p = point(t);
    if (!p) return fail("a point that cannot be read (\"" + std::string(trim(t)) + "\")");
    const bool pen_up = p->vsg < kPenUp || p->vsl < kPenUp;
    // Only the first map can begin with a bare point; a later one needs a text record.
    if (maps_.empty() && !start_map()) return false;
    switch (phase_) {
      case Phase::kCurves:
        if (pen_up) {
          open_curve_ = false;
        } else {
          // A curve is made when its first point arrives, so repeated pen-up points leave no empty
          // curve: A, B, pen-up, pen-up, C gives {A, B} and {C}.
          if (!open_curve_) map().curves.emplace_back();
          open_curve_ = true;
          map().curves.back().push_back(*p);
        }
        return true;
      case Phase::kCross:
        if (pen_up) return fail("a pen-up point in the operating point's cross");
        map().cross.push_back(*p);
        // The sixth point completes the cross; a bare seventh fails after the switch.
        if (map().cross.size() == kCrossPoints) phase_ = Phase::kLabels;
        return true;
      case Phase::kLabelPoint:
        return label_point(t);
      case Phase::kLabels:
        break;
    }
    return fail("a point after the labels without a record of its own");
  }

  bool label_point(std::string_view t) {
    const std::optional<MapPoint> p = point(t);
    if (!p) return fail("a label point that cannot be read (\"" + std::string(trim(t)) + "\")");
    if (p->vsg < kPenUp || p->vsl < kPenUp) return fail("a pen-up point as a label's point");
    map().labels.push_back({pending_, *p});
    phase_ = Phase::kLabels;
    return true;
  }

  std::vector<TracedMap> maps_;
  Phase phase_ = Phase::kCurves;
  bool open_curve_ = false;
  std::string pending_;
  std::size_t number_ = 0;
  std::string why_;
};

}  // namespace

// Headings are gathered in full before a map is touched, so a differing count leaves the maps as
// they were.
void name_maps(std::vector<TracedMap>& maps, std::string_view report) {
  constexpr std::string_view kMark = " Flow Regime Map at or ";
  std::vector<std::string> headings;
  while (!report.empty()) {
    const std::size_t end = report.find('\n');
    std::string_view line = report.substr(0, end);
    report = end == std::string_view::npos ? std::string_view{} : report.substr(end + 1);
    const std::size_t at = line.find(kMark);
    if (at == std::string_view::npos) continue;
    // "leaving node   1,   800.0 psia &  150.0 F :" after the mark.
    std::string_view rest = trim(line.substr(at + kMark.size()));
    // The colon goes before the split, or it would end up in the state; trim has already removed a
    // carriage return behind it.
    if (!rest.empty() && rest.back() == ':') rest = trim(rest.substr(0, rest.size() - 1));
    // Without a comma the whole rest is the side, and the heading gets no " at " part.
    const std::size_t comma = rest.find(',');
    std::string side(trim(rest.substr(0, comma)));
    std::string state = comma == std::string_view::npos ? "" : std::string(trim(rest.substr(comma + 1)));
    std::string h = std::string(trim(line.substr(0, at))) + " map, " + side;
    if (!state.empty()) h += " at " + state;
    // Runs of blanks from the printed columns become one.
    std::string one;
    for (char c : h)
      if (c != ' ' || (!one.empty() && one.back() != ' ')) one.push_back(c);
    headings.push_back(one);
  }
  if (headings.size() != maps.size()) return;
  for (std::size_t k = 0; k < maps.size(); ++k) maps[k].heading = headings[k];
}

// An empty text gives no maps and an empty why, so a failure shows in why, not in the empty list.
std::vector<TracedMap> parse_map_file(std::string_view text, std::string& why) {
  why.clear();
  Reader r;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!r.line(line)) {
      why = r.why();
      return {};
    }
  }
  if (!r.finish()) {
    why = r.why();
    return {};
  }
  return std::move(r.maps());
}

}  // namespace piperun
