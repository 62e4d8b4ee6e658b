/*
 * Picks the column headings for a method's extra printout. The trimmed key is first looked up
 * among ready-made texts; a key not found there can still match TGRAD, whose length follows the
 * number of coatings, or the prefixes CONV and SKIN. Headings are written through one
 * bounds-checked helper and counted through another, so both stay within the smaller of capacity
 * and span. The C entry checks its pointers and the heading width, wraps the raw buffers in views
 * and calls the same routine.
 */
#include "engines/components/pipe/correlations/exhead.h"

#include <algorithm>
#include <array>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

namespace {

using zwk::ftext::assign;

// A null pointer ends the list, while a text without characters still takes a column: ZWK-9 counts
// 10 columns with six worded ones, and ZWK-3 ends after nine.
struct KeyHeadings {
  const char* key;
  std::array<const char*, 11> headings;  // null after the last
};

// The fixed tables, in the order the keys are tried.
const KeyHeadings kTables[] = {
    {"ZWK-1", {" Surface   Tension   (dyne/cm)", "   Oil     Viscosity   (cP)", " Aqueous   Viscosity   (cP)", "  Liquid   Viscosity   (cP)", "   Baker      Map        X", "   Baker      Map        Y", "   Baker      Map      lambda", "   Baker      Map       phi", "   Baker      Map        L", "   Baker      Map        G"}},
    {"ZWK-2", {" XX1", " XX2", " VL         (FT/S)", " VG         (FT/S)", " VI         (FT/S)", " WENUM", " WVNUM", " RUFDR2*12   (ins)", " ICNT", " Rufftp*12    (Ins)"}},
    {"ZWK-3", {" DPE1       (psi)", " DPREV      (psi)", " PP         (psi)", " TIN        (F)", " TTX        (F)", " QELEV      (BTU/S)", " HIN-HH     (BTU/Lb)", " DHEL       (BTU/Lb)", " DHEG       (BTU/Lb)"}},
    {"ZWK-4", {" PRES       (psi)", " TEMP       ( F )", " CPO      (Btu/lb/F)", " CPW      (Btu/lb/F)", " CPG      (Btu/lb/F)", " ENTHO      (BTU/LB)", " ENTHW      (BTU/Lb)", " ENTHG      (BTU/Lb)", " H          (BTU/Lb)", " DO         (lb/ft3)"}},
    {"ZWK-5", {"   iter", "  Super.     Liq.      grad.", "  Super.     Gas       grad", "    Liq.    Friction   Factor", "    Gas     Friction   Factor", "    Liq      Level    Param.", "   Hold       Up        (ft)", "              XX", "              YY", "    Gas     Reynolds   Number", "  Liquid    Reynolds   Number"}},
    {"ZWK-6", {"<.........  Liquid  stdbbl/day", "Flow Rates    Oil   sdtbbl/day", ".........>    Gas     mmscfd", "              GLR   scf/stdbbl", "              GOR   scf/stdbbl", "           Watercut    Vol %", "<.........  Liquid  Dens/62.4", " Specific     Oil   Dens/62.4", "Gravities    Water  Dens/62.4", ".........>    Gas    M.W./29"}},
    {"ZWK-7", {" STENL", " XNL", " XNGV", " XNLV", " CNL", " XNPC", " XNPC1", " HLPHI", " XNN", " PHI"}},
    {"ZWK-8", {" PIN", " ITRNS", " DPF", " DPE", " VELIN", " VELOUT", " AVE. DEN", " DPA", " POUT", " DIFF (%)"}},
    {"ZWK-9", {"Bulk Fluid Density  (lb/ft3)", "   Sand    Density  (lb/ft3)", "Bulk Liq. Viscosity    (cP)", "Sand Part.  Diam.   (inches)", "Sand Part.  Diam.   (microns)", "  Mod.    Reynolds      No.", "", "", "", ""}},
    {"ORK", {" Flowing   watercut    (%)", " Mixture   velocity   (ft/s)", "Parameter    EX", "            Delta", " Slug flowdensity DS (LB/FT3)", "  Holdup    before    limit", "  Holdup    after     limit", "  Bubble   velocity   (ft/s)", "  Bubble   Reynolds   number", "  Delta     calcn.    method"}},
    {"TESSARK", {" Slug no.  (PI-SS)   (approx)", " Erosion   Velocity   (M/S)", " Emulsion   Energy", "", "", "  Outlet   Pressure   (BARA)", "  Delta    Pressure    (PA)", "Cumulative  Length     (M)", "", " Slug no.  (PI-SS)   (approx)"}},
};

int count_of(const KeyHeadings& k) {
  // The bound of 11 must be tested first: ZWK-5 fills all eleven places, so no null follows its
  // last heading.
  int n = 0;
  while (n < 11 && k.headings[n]) ++n;
  return n;
}

}  // namespace

void PIPE_EXHEAD(std::string_view key, int32_t capacity, int32_t coatings, std::string_view kind,
                 std::span<Heading> headings, int32_t& count) {
  // Never write past the caller's array, whatever the key asks for.
  const std::size_t cap =
      std::min<std::size_t>(headings.size(), capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
  // Places at or beyond cap are dropped silently, so the branches below need not test the
  // capacity. With capacity 8, ZWK-1 writes its first eight headings and finish lowers the count
  // from 10 to 8.
  auto put = [&](int i, std::string_view text) {
    if (i >= 0 && static_cast<std::size_t>(i) < cap) assign(headings[i], text);
  };
  auto finish = [&](int n) { count = std::min<int32_t>(n, static_cast<int32_t>(cap)); };
  // Stands for the returns that skip finish: an unknown key, and ZWK-8 while its switch is off.
  count = 10;
  const std::string_view k = zwk::ftext::trimmed(key);
  for (const auto& t : kTables) {
    if (k != t.key) continue;
    const int n = count_of(t);
    if (k == "ZWK-8" && !pipe_switch(PipeSwitch::kAccelerationIterationDebug))
      return;  // no headings without the switch
    for (int i = 0; i < n; ++i) put(i, t.headings[i]);
    finish(n);
    return;
  }
  if (k == "TGRAD") {
    // n is the number of coating columns. With 6 coatings and the switch off, the coats take
    // places 4 to 9, the last three headings 10 to 12, and the count is 13. With the switch on it
    // is 11.
    const int n = pipe_switch(PipeSwitch::kFourPrintedCoats) ? 4 : std::max(coatings, 4);
    put(0, "     Bulk     Fluid     Temp.");
    put(1, "      Wax    Inside     Temp.");
    put(2, "     Pipe    Inside     Temp.");
    put(3, "     Pipe   Outside     Temp.");
    for (int c = 1; c <= n; ++c) {
      std::string digits = std::to_string(c);
      // Holding the number at two characters keeps the words after it in the same position for
      // coat 1 and coat 10.
      digits.resize(2, ' ');
      put(3 + c, "   Coat-" + digits + "  Outside     Temp.");
    }
    put(4 + n, "  Ambient               Temp.");
    put(5 + n, "  Overall       \"U\"");
    put(6 + n, "    Error");
    finish(n + 7);
    return;
  }
  // From here four characters decide, so a longer key beginning with CONV or SKIN matches too;
  // TGRAD must match in full.
  const std::string_view k4 = key.substr(0, std::min<std::size_t>(4, key.size()));
  if (k4 == "CONV") {
    const char* inner[] = {"  Grashof     No.     (inner)", "  Raleigh     No.     (inner)",
                           "  Nusselt     No.     (inner)", "  Inner     Film      Coefft."};
    const char* outer[] = {"  Grashof     No.     (outer)", "  Raleigh     No.     (outer)",
                           "  Nusselt     No.     (outer)", "   Outer     Film     Coefft."};
    const char* annulus = "  Annulus Heat Trans  Coefft";
    // With the switch on, one bulk temperature leads both groups and the annulus lands at place 9.
    // Otherwise a wall temperature precedes the inner and the outer group, which moves the annulus
    // to 10.
    if (pipe_switch(PipeSwitch::kFourPrintedCoats)) {
      put(0, "Bulk Fluid    Temp.     (F)");
      for (int i = 0; i < 4; ++i) put(1 + i, inner[i]);
      for (int i = 0; i < 4; ++i) put(5 + i, outer[i]);
      put(9, annulus);
      finish(10);
    } else {
      put(0, "   Wall    Temp. (F)  (inner)");
      for (int i = 0; i < 4; ++i) put(1 + i, inner[i]);
      put(5, "   Wall    Temp. (F)  (outer)");
      for (int i = 0; i < 4; ++i) put(6 + i, outer[i]);
      put(10, annulus);
      finish(11);
    }
    return;
  }
  if (k4 == "SKIN") {
    // Pads or cuts the first part to 20 characters, so the second starts at character 21 of the
    // 30.
    auto two = [](std::string_view a, std::string_view b) {
      std::string s(a);
      s.resize(20, ' ');
      s += b;
      return s;
    };
    put(0, two(" Skin due to Damaged", "   Zone"));
    put(1, two(" Skin due to Perfrn.", " Geometry"));
    put(2, two(" Skin due to Compact", "   Zone"));
    put(3, two(" Skin due  to Gravel", "   Pack"));
    put(4, two(" Turbulent Skin from", " Perforns."));
    put(5, two(" Turbulent Skin from", "Gravel Pk."));
    put(6, two(" Effective  Permia-", "  bility"));
    put(7, two("   Rate    Dependent", "   Skin"));
    put(8, two("            Total", "   Skin"));
    // The tenth column is counted for any kind; with a kind other than these three its heading
    // keeps the caller's text.
    const std::string_view kd = zwk::ftext::trimmed(kind);
    if (kd == "LIQ") put(9, two("  Liquid    Inflow", "bbl/day/ft"));
    else if (kd == "GAS") put(9, two("   Gas      Inflow", "ft3/day/ft"));
    else if (kd == "MASS") put(9, two("   Mass     Inflow", " lb/sec/ft"));
    finish(10);
    return;
  }
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_EXHEAD(const char* key, const int32_t* capacity, const int32_t* coatings,
                                     const char* kind, char* headings, int32_t* count,
                                     int64_t key_len, int64_t kind_len, int64_t heading_len) {
  zwk::c_entry_guard([&] {
    // The width must be 30 because the cast below steps through the buffer in whole Headings. The
    // buffer has to hold *capacity of them; its real size cannot be checked here. On this return
    // count is not written.
    if (!key || !capacity || !coatings || !kind || !headings || !count || heading_len != 30) return;
    const std::size_t n = *capacity > 0 ? static_cast<std::size_t>(*capacity) : 0;
    std::span<pipe_eng::Heading> h(reinterpret_cast<pipe_eng::Heading*>(headings), n);
    pipe_eng::PIPE_EXHEAD(std::string_view(key, key_len > 0 ? key_len : 0), *capacity, *coatings,
                          std::string_view(kind, kind_len > 0 ? kind_len : 0), h, *count);
  });
}
