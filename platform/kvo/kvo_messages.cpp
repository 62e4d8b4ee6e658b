// Texts of the message numbers the pipe engine reports. The items staged
// with a report (names, values) follow the text on the report line, so each
// text says what the items are where there are any.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/kvo/kvo.h"

namespace {

struct MessageText {
  int32_t number;
  const char* text;
};

// Sorted by number (checked by the look-up's test).
constexpr std::array<MessageText, 59> kTexts = {{
    {1102, "Unrecognised flow regime in the Aziz-Govier-Fogarasi pressure gradient"},
    {1103, "Unrecognised flow regime in the Aziz-Govier-Fogarasi holdup"},
    {1104, "Unrecognised flow regime in the Beggs and Brill holdup"},
    {1109, "Unrecognised inflow model (item: the model keyword)"},
    {1110, "Flow diameter below 0.001 in"},
    {1111,
     "Tubing outer diameter not below the casing inner diameter (items: tubing outer "
     "diameter, casing inner diameter)"},
    {1112, "Flow area zero or negative (items: flow diameter, deposit thickness)"},
    {1114, "Negative layer pressure for the inflow calculation"},
    {1115, "Unrecognised flow regime in the Duns and Ros pressure gradient"},
    {1116,
     "Unrecognised flow regime in the Duns and Ros holdup, or non-Darcy coefficient not "
     "set for the inflow calculation"},
    {1117, "Wellbore radius too large for the reservoir thickness (items: radius, limit)"},
    {1118, "Horizontal permeability not set for the inflow calculation"},
    {1119,
     "Correlation combination not allowed, or well length above the drainage width "
     "(items: length, width)"},
    {1120, "Reservoir thickness not above the well's elevation (items: elevation, thickness)"},
    {1133, "Warning from the wax model plug-in (items: its code and text)"},
    {1135, "Error from the wax model plug-in (items: its code and text)"},
    {1137, "Eccentricity above half the thickness, limited to half the thickness"},
    {1141,
     "Flow regime not recognised by the correlation (items: regime, method, quantity)"},
    {1142, "Unrecognised flow regime in the Orkiszewski holdup"},
    {1144, "Flow type not 1 (tubing), 2 (annulus) or 3 (tubing and annulus)"},
    {1145, "Geometry mode not 1 (depths) or 2 (distance and elevation)"},
    {1146, "March direction not +1 or -1"},
    {1159, "Pipe geometry of the section is unusable"},
    {1167, "Impossible survey step: measured length shorter than the vertical change"},
    {1181, "Input out of range for the method (items: routine, quantity)"},
    {1182, "Result is not a number (items: routine, quantity)"},
    {1602, "Gas rate zero or negative for the inflow calculation"},
    {1603, "Liquid rate zero or negative for the inflow calculation"},
    {1694, "Ambient temperature missing at the first node"},
    {1834,
     "Slip density too small (items: slip density, pressure, reference pressure and "
     "temperature; liquid and gas density, holdup, no-slip density ...)"},
    {1872,
     "Enthalpy and temperature changes of opposite sign (items: pressure, inlet and "
     "outlet temperature and change; isenthalpic and outlet enthalpy and change)"},
    {1896, "User-supplied correlation routine returned warning status -4 (items: status, message)"},
    {1897, "User-supplied correlation routine returned warning status -3 (items: status, message)"},
    {1898, "User-supplied correlation routine returned warning status -2 (items: status, message)"},
    {1899, "User-supplied correlation routine returned warning status -1 (items: status, message)"},
    {1900, "Message from the user-supplied correlation routine (items: status, message)"},
    {1901, "Error status 1 from the user-supplied correlation routine (items: status, message)"},
    {1902,
     "User-supplied correlation: input data out of range, solution not attempted (items: "
     "status, message)"},
    {1903, "Error status 3 from the user-supplied correlation routine (items: status, message)"},
    {1905,
     "Non-critical error in the user-supplied correlation routine (items: correlation, "
     "message lines, status)"},
    {1909, "Error status from the user-supplied correlation routine (items: status, message)"},
    {1910, "Warning from the user-supplied correlation routine (item: its message)"},
    {1921, "Liquid velocity number above 100, limited to 100 (items: liquid rate, number, limit)"},
    {1922, "Gas velocity number above 1000, limited to 1000 (items: gas rate, number, limit)"},
    {1936, "Flow diameter of the section is too small"},
    {1959, "More than 100 components in the fluid data file"},
    {1960, "Fluid data file version is neither 1.1 nor 1.2"},
    {1971, "Required data missing or unusable (item: what is missing)"},
    {3005, "Calculation stopped by a physical limit; the reason follows on the output units"},
    {5054, "Segment limit reached: segment accepted with limited outlet values"},
    {9047, "Case aborted: engine parameter 7 set"},
    {9990, "Interpolation between two points with the same abscissa; the first ordinate is used"},
    {9991,
     "Annulus property look-up refused: axes or table unusable, or pressure or temperature "
     "not finite; 0 is used (item: the look-up status)"},
    {10101,
     "C record refused: wrong record magic or end mark (items: record type, entry point)"},
    {10102, "Count out of range in a record (items: record type, field, the count)"},
    {10103, "Survey needs at least two nodes (items: node numbers)"},
    {10104, "Record overwritten (end mark gone); it is not freed (items: record type, routine)"},
    {12001, "Fluid velocity check failed (items: liquid rate, gas rate, mixture velocity)"},
    {12002, "Completion iteration did not converge"},
}};

constexpr bool sorted() {
  for (std::size_t i = 1; i < kTexts.size(); ++i)
    if (kTexts[i - 1].number >= kTexts[i].number) return false;
  return true;
}
static_assert(sorted(), "message texts must be sorted by number");

}  // namespace

extern "C" const char* kvo_message_text(int32_t number) {
  const auto it = std::lower_bound(kTexts.begin(), kTexts.end(), number,
                                   [](const MessageText& m, int32_t n) { return m.number < n; });
  if (it == kTexts.end() || it->number != number) return "";
  return it->text;
}
