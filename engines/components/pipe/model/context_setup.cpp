// Filling the calculation context from the sector at the start of a sector
// calculation, and its per-sector reset.
#include <bit>
#include <string>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/flash_cache.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

const double CORRELATION_CONSTANTS[kCorrelationConstantCount] = {
    1.0, 0.04, 1.0, 0.5, 0.174, 1.0, 1.0, 0.5, 0.0, 0.0,
    0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

namespace {

struct UnitName {
  PipeUnit unit;
  const char* name;  // padded to 9 characters
};
// The context's unit order: nterm, NMAIN, NSUM, NPRIM, ttyv, NAUX, Nreport.
constexpr UnitName kUnits[7] = {
    {PipeUnit::nterm, "nterm    "}, {PipeUnit::NMAIN, "NMAIN    "},
    {PipeUnit::NSUM, "NSUM     "},  {PipeUnit::NPRIM, "NPRIM    "},
    {PipeUnit::ttyv, "ttyv     "},  {PipeUnit::NAUX, "NAUX     "},
    {PipeUnit::Nreport, "Nreport  "}};

}  // namespace

int32_t context_unit(const PIPE_MAIN_CONTEXT& z, int k) noexcept {
  if (k < 0 || k > 6) return -1;
  const int32_t* u = z.ref.units[k];
  return u ? *u : io_unit(kUnits[k].unit);
}

void PIPE_MAIN_MOD_SETUP(PIPE_MAIN_CONTEXT& z, PIPE_SECTOR& sector, PIPE_SECTION& section,
                         PIPE_SEGMENT_RESULTS& psr) {
  z.ref.sector = &sector;
  z.ref.section = &section;
  z.ref.psr = &psr;
  z.ref.pipe_data = &sector.point;
  z.ref.methods = &sector.methods;
  z.ref.further_options = &sector.further;
  z.ref.well_extent = &sector.total_vertical_depth;
  z.ref.dhtd = sector.dhtd;
  z.ref.completion = sector.completion;
  z.march.march_out = nullptr;
  z.march.pamm = nullptr;
  // The wax results only count with a wax data record beside them.
  if (sector.wax_data) {
    z.ref.wax_data = sector.wax_data;
    z.ref.wax_results = sector.wax_results;
  } else {
    z.ref.wax_data = nullptr;
    z.ref.wax_results = nullptr;
  }
  z.ref.constants = CORRELATION_CONSTANTS;
  z.ref.constants_count = kCorrelationConstantCount;
  for (int k = 0; k < 7; ++k) {
    int32_t& unit = pipe_setup_state().io_units[static_cast<int>(kUnits[k].unit)];
    z.ref.units[k] = &unit;
    if (pipe_switch(PipeSwitch::kNoUnitOpenCheck) || unit <= 0) continue;
    zwk::uio::UnitInquiry q;
    zwk::uio::inquire_unit(unit, q);
    if (q.opened) continue;
    zwk::fmt::FreeLine line;
    line << " PIPE: unit " << unit << " in " << kUnits[k].name << " is not open...";
    zwk::uio::standard_output(line.str());
    if (!pipe_switch(PipeSwitch::kKeepUnopenedUnits)) unit = -1;
  }
}

void INITIALIZE_PIPE_SECTOR(PIPE_MAIN_CONTEXT& z) {
  // The host may have changed its fluids since the last calculation.
  flash_cache_clear();
  if (PIPE_SEGMENT_RESULTS* psr = z.ref.psr) {
    PIPE_HORWELL_RESULTS& h = psr->horwell;
    double* first[10] = {&h.damage_skin,          &h.further_skin,   &h.perforation_skin,
                         &h.gravel_skin,          &h.nondarcy_perforation, &h.nondarcy_gravel,
                         &h.nondarcy_damage,      &h.mean_permeability,    &h.total_skin,
                         &h.total_nondarcy};
    for (double* v : first) *v = kUnset;
  }
  const int32_t nprim = io_unit(PipeUnit::NPRIM);
  const int32_t nmain = io_unit(PipeUnit::NMAIN);
  const int32_t nterm = io_unit(PipeUnit::nterm);
  KVO_SETUP(&nprim, &nmain, &nterm);
  units::SETUP_UNITS_LIB(std::bit_cast<units::UNITS_SETTINGS>(pipe_setup_state().settings));

  using zwk::ftext::assign;
  z.extra.count = 10;
  z.extra.option = 0;
  assign(z.extra.key, "OFF");
  assign(z.extra.key_2, "OFF");
  for (double& v : z.extra.values) v = kUnset;
  for (double& v : z.extra.values_2) v = 0.0;
  for (auto& h : z.extra.headings) assign(h, " Unused...");

  ContextSegment& s = z.seg;
  s.hl = s.hl_water = kUnset;
  s.vsl = s.vsg = s.vso = s.vsw = kUnset;
  s.vm = kUnset;
  s.dpag = s.dpeg = s.dpfg = kUnset;
  for (double& g : s.ref_grad) g = kUnset;
  s.reynolds = s.axid = s.arad = s.fric = s.sp_fric = kUnset;
  s.d_flow_ft = s.alt_diameter = kUnset;
}

}  // namespace pipe_eng
