#pragma once
// Reading back the keyword plot file (".map") of the engine's traced
// flow-regime maps, so that pipe-run can draw each map as a picture.
//
// One map in the file: an optional case record ("*NEWLINE,SCALE,CONT, case
// N title"), its boundary curves as "*POINT vsg,vsl" records with a pen-up
// point (-1e31) after each curve, the operating point's record ("...Case N
// title operating point") with the six points of its cross, then one label
// record ("...Case N title regime name") and its point per region. The
// first map of a file follows the file's header; a map appended later has
// none.
#include <string>
#include <string_view>
#include <vector>

namespace piperun {

struct MapPoint {
  double vsg = 0.0;  // ft/s
  double vsl = 0.0;  // ft/s
};

struct MapLabel {
  std::string text;  // the regime name
  MapPoint at;
};

struct TracedMap {
  std::string case_label;  // "Case N title" of the operating point's record
  // What the engine's printed heading says the map is: its method, the
  // side of the node and the state there ("Taitel Dukler map, leaving node
  // 1 at 800.0 psia & 150.0 F"); empty when unknown.
  std::string heading;
  std::vector<std::vector<MapPoint>> curves;  // the boundaries between regimes
  std::vector<MapPoint> cross;  // the operating point first, then the rest of its cross
  std::vector<MapLabel> labels;
};

// The maps of a ".map" file in the order they were written. On a record
// out of place or a number that cannot be read, returns no maps and says
// why (with the line number) in why.
std::vector<TracedMap> parse_map_file(std::string_view text, std::string& why);

// Gives each map the heading the engine printed for it in its report, in
// the order both were written ("<method> Flow Regime Map at or <leaving or
// entering> node N, <state> :"). When the report holds another number of
// headings than there are maps (a printed map without a traced one), no map
// gets one.
void name_maps(std::vector<TracedMap>& maps, std::string_view report);

}  // namespace piperun
