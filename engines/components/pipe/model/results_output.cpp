// Result population after each segment and the per-segment output.
#include "engines/components/pipe/model/results_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"

namespace pipe_eng {

namespace {

bool kind_is(std::string_view kind, std::string_view word) {
  return zwk::ftext::padded_equal(zwk::ftext::trimmed(kind), word);
}

double node_value(const pipe_array_desc& a, int32_t node) {
  ArrayView<double> v(a);
  return v.contains(node) ? v(node) : kUnset;
}

// The heat-transfer results of the segment, from what the heat-transfer
// routines left in the context. The arrays are filled in a fixed order:
// outside_values the outside, wax-layer, ground, ambient-film, exposed- and
// buried-part film and unweighted ground coefficients, the coated outer
// diameter (ft), the centreline depth (ft), the buried percentage, the
// reference-diameter ratio and the shape offset; overall_values the buried-
// and exposed-part resistances and coefficients, the exposed-part film
// resistance, the soil surface temperature and the last temperature error of
// the layer iteration; inside_film_values the phase film results;
// outside_film_values the ambient film numbers and the ambient fluid's
// properties; film_numbers the film Reynolds, Prandtl and Nusselt numbers
// first; coat_equivalent_conductivity the coats' equivalent conductivities.
// The K and L slots are written by the buried models.
void copy_heat_results(const PIPE_MAIN_CONTEXT& z, pipe_detailed_heat_transfer_results_type& h) {
  const HeatContext& x = z.hx;
  h.ambient_velocity = x.ambient_velocity_work;
  h.u = z.heat.u;
  h.film_coefficient = z.heat.film;
  h.wall_conductance = x.h_wall;
  const double further[12] = {x.h_outside,         x.h_wax,           x.h_ground,
                              x.h_ambient_film,    x.h_exposed_film,  x.h_buried_film,
                              x.h_ground_unweighted, x.d_coated,      x.burial_depth_cl,
                              x.buried_percent,    x.ref_diameter_ratio, x.shape_offset};
  std::copy(std::begin(further), std::end(further), h.outside_values);
  h.film_method = x.film_method;
  const double overall[7] = {x.r_buried_part,  x.r_exposed_part,  x.u_buried_part,
                             x.u_exposed_part, x.r_exposed_film,  x.t_soil_surface,
                             x.layer_iteration_error};
  std::copy(std::begin(overall), std::end(overall), h.overall_values);
  std::copy(std::begin(x.phase_film), std::end(x.phase_film), h.inside_film_values);
  std::copy(std::begin(x.ambient_numbers), std::end(x.ambient_numbers), h.outside_film_values);
  std::copy(std::begin(x.ambient_properties), std::end(x.ambient_properties),
            h.outside_film_values + 8);
  h.deposit_surface_temperature = x.t_inner_wall;
  h.inner_wall_temperature = x.t_deposit_wall;
  h.outer_wall_temperature = x.t_layer[0];
  h.film_numbers[0] = x.film_re;
  h.film_numbers[1] = x.film_pr;
  h.film_numbers[2] = x.film_nu;
  for (int k = 0; k < PIPE_MAX_COATS; ++k) {
    h.coat_conductance[k] = x.h_coat[k];
    h.coat_temperature[k] = x.t_layer[k + 1];
    h.coat_equivalent_conductivity[k] = x.coat_equivalent_conductivity[k];
  }
}

void copy_segment_fields(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream,
                         PIPE_SEGMENT_RESULTS& r) {
  const ContextSegment& s = z.seg;
  r.pout = s.pout;
  r.tout = s.tout;
  r.hout = s.hout;
  r.pave = s.pave;
  r.tave = s.tave;
  r.have = s.have;
  r.angle_deg = s.angle_deg;
  r.segmtl = s.segmtl;
  r.temperature_iterations = z.sums.temperature_iterations;
  r.iteration = s.iteration;
  r.segment_no = s.segment_no;
  r.segment_count = z.ctl.segment_count;
  r.arad = s.arad;
  r.axid = s.axid;
  r.noslip_density = stream.noslip_density;
  r.dpag = s.dpag;
  r.dpeg = s.dpeg;
  r.dpfg = s.dpfg;
  r.dpeg_stream = s.ref_grad[0];
  r.dpfg_reference = s.ref_grad[1];
  r.dpeg_reference = s.ref_grad[2];
  r.dpeg_slip = s.ref_grad[3];
  r.fric = s.fric;
  r.fric_noslip = s.sp_fric;
  r.d_flow_ft = s.d_flow_ft;
  r.alt_diameter = s.alt_diameter;
  r.d_conduit = z.conduit.d_conduit;
  r.ehdft = s.ehdft;
  r.outside_diameter_in = z.unp.outside_diameter_in;
  r.outside_diameter_ft = z.unp.outside_diameter_ft;
  r.reynolds = s.reynolds;
  r.vsl = s.vsl;
  r.vsg = s.vsg;
  r.vso = s.vso;
  r.vsw = s.vsw;
  r.vm = s.vm;
  r.hl = s.hl;
  r.hl_water = s.hl_water;
  r.regime = z.corr.regime;
  std::memcpy(r.floreg, s.floreg, sizeof r.floreg);
  for (int k = 0; k < 4; ++k) {
    r.dp_section[k] = z.sums.section[k];
    r.volume_section[k] = z.sums.section[4 + k];
  }
  for (int k = 0; k < 4; ++k) {
    r.start_position[k] = z.ctl.positions[k];
    r.end_position[k] = z.ctl.positions[4 + k];
  }
  for (int k = 0; k < 4; ++k) {
    r.sector.dp_sums[k] = z.sums.sector[k];
    r.sector.volume_sums[k] = z.sums.sector[4 + k];
  }
  r.sector.pipe_volume = z.sums.sector[8];
  r.sector.pressure_step_sum = z.sums.floor_add[2];
  r.sector.inflow_sum = z.sums.inflow[2];
  copy_heat_results(z, r.heat);
  PIPE_EXTRA_PRINTOUT& e = r.extra;
  std::copy(std::begin(z.extra.values), std::end(z.extra.values), e.extra_values);
  std::copy(std::begin(z.extra.values_2), std::end(z.extra.values_2), e.extra_values_2);
  e.extra_count = z.extra.count;
  e.extra_option = z.extra.option;
  std::memcpy(e.extra_headings, z.extra.headings, sizeof e.extra_headings);

  // Derived velocities; each stays unset when its condition fails.
  const double hl = s.hl;
  r.v_liquid = r.v_gas = r.v_oil = r.v_water = kUnset;
  if (hl > 0.0) r.v_liquid = s.vsl / hl;
  if (hl < 1.0) r.v_gas = s.vsg / (1.0 - hl);
  const double hw = s.hl_water;
  if (hw > 0.0 && hw < 1.0 && hl > 0.0) {
    r.v_oil = s.vso / ((1.0 - hw) * hl);
    r.v_water = s.vsw / (hl * hw);
  } else {
    if (stream.water_cut > 0.0) r.v_water = r.v_liquid;
    if (stream.water_cut < 100.0) r.v_oil = r.v_liquid;
  }

  // The sector's spare node values at the section's ends.
  r.spare_node_values[0] = r.spare_node_values[1] = kUnset;
  if (const PIPE_SECTOR* sec = z.ref.sector) {
    if (s.segment_no == 1) {
      r.spare_node_values[0] = node_value(sec->spare1, r.start_node);
      r.spare_node_values[1] = node_value(sec->spare2, r.start_node);
    }
    if (s.segment_no == z.ctl.segment_count) {
      r.spare_node_values[0] = node_value(sec->spare1, r.end_node);
      r.spare_node_values[1] = node_value(sec->spare2, r.end_node);
    }
  }
}

void append_record(PIPE_MAIN_CONTEXT& z, PIPE_SEGMENT_RESULTS& r) {
  PIPE_SECTOR* sector = z.ref.sector;
  if (!sector || !array_allocated(sector->results)) return;
  int32_t& n = z.march.record_count;
  ArrayView<PIPE_SEGMENT_RESULTS*> a(sector->results);
  if (n < 1) {
    n = 1;
  } else {
    const PIPE_SEGMENT_RESULTS* p = a.contains(a.lower() + n - 1) ? a(a.lower() + n - 1) : nullptr;
    if (!p || p->section_number < r.section_number || p->segment_number < r.segment_number) {
      n += 1;
    } else {
      // The section is marched again: back to the earlier record of the same
      // segment number.
      n += r.segment_number - p->segment_number;
      if (n < 1) n = 1;
      const PIPE_SEGMENT_RESULTS* q = a.contains(a.lower() + n - 1) ? a(a.lower() + n - 1) : nullptr;
      if (r.segment_number != 1 || !q || q->segment_number != 1)
        zwk::uio::standard_output(" This can never happen, in populate_psr.");
    }
  }
  int32_t st = 0;
  while (n > array_count(sector->results)) PIPE_SEGMENT_RESULTS_ARRAY_GROW_I(sector->results, st);
  ArrayView<PIPE_SEGMENT_RESULTS*> b(sector->results);
  PIPE_SEGMENT_RESULTS_COPY_I(&r, b(b.lower() + n - 1), st);
}

}  // namespace

void POPULATE_PSR(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, std::string_view kind,
                  int32_t& status) {
  PIPE_SEGMENT_RESULTS* psr = z.ref.psr;
  const bool start = kind_is(kind, "start");
  if (!start && !kind_is(kind, "segment")) {
    const std::string_view text = "Bug in pipe/populate_psr";
    KILLER(text.data(), static_cast<int64_t>(text.size()));
    throw zwk::FatalEnd("populate_psr", text, 99);
  }
  status = 0;
  if (!psr) return;
  psr->pin = z.seg.pin;
  psr->tin = z.seg.tin;
  psr->hin = z.seg.hin;
  psr->rate_sign = z.march.ratei < 0.0 ? -1 : 1;
  if (start) {
    std::memset(reinterpret_cast<char*>(psr) + 8900, 0, 4);
    psr->march_sector = z.ref.sector;
    for (double& v : z.sums.sector) v = 0.0;
    return;
  }
  copy_segment_fields(z, stream, *psr);
  append_record(z, *psr);
}

void PIPE_POUT1(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, std::string_view kind,
                int32_t& status) {
  (void)status;
  const bool start = kind_is(kind, "start");
  const int32_t nprim = context_unit(z, kUnitNprim);
  const int32_t mode = z.ref.sector ? z.ref.sector->geometry_mode : 0;
  if (nprim > 0 && pipe_switch(PipeSwitch::kResultsDebugTable)) {
    using zwk::fmt::F;
    using zwk::fmt::G;
    if (start) {
      const int32_t type = z.ref.section ? z.ref.section->point.flow_type : 0;
      std::string t1;
      if (type == 1) t1 = "Tubing Pipe id=" + F(z.conduit.d_conduit, 6, 2);
      if (type == 2 || type == 3) {
        t1 = (type == 2 ? "Annulus" : "Tubing and Annulus");
        t1 += " Aod=" + F(z.conduit.d_conduit, 6, 2) + " Aid=" + F(z.conduit.d_tubing_od, 6, 2);
        if (type == 3) t1 += " Tubing id=" + F(z.unp.d_third, 6, 2);
      }
      const double given_u = z.ref.section ? z.ref.section->point.given_u : kUnset;
      std::string t2 = " PWT=" + F(z.conduit.wall_thickness, 6, 3) + " roughness=" +
                       F(z.conduit.ruff, 6, 5) + " U=" + F(given_u, 7, 2) + " AXIDft=" +
                       F(z.seg.axid, 6, 5) + " z%ehdft=" + F(z.seg.ehdft, 6, 4);
      t1.resize(100, ' ');
      t2.resize(100, ' ');
      zwk::uio::write_record(nprim, "");
      zwk::uio::write_record(nprim, " Flowtype=" + std::string(zwk::ftext::trimmed(t1)) + t2);
      zwk::uio::write_record(nprim, "");
      const char* pos1 = mode == 1 ? " tvd" : mode == 2 ? " distance" : "";
      const char* pos2 = mode == 1 ? " md" : mode == 2 ? " elevation" : "";
      const char* labels[17] = {pos1,           pos2,           " seglen",       " angle",
                                " pressure",    " temperature", " enthalpy",     " velocity",
                                " DP/DL ",      " vol % liq",   " liquid rate",  " gas rate ST",
                                " gas rate act", " liq density", " gas density", " floreg num.",
                                " flow regime."};
      std::string head;
      for (int k = 0; k < 17; ++k) {
        std::string l = labels[k];
        l.resize(12, ' ');
        head += l;
        if (k < 16) head += ',';
      }
      zwk::uio::write_record(nprim, head);
    } else {
      const double* e = z.ctl.positions + 4;
      const double p1 = mode == 1 ? e[2] : mode == 2 ? e[0] : kUnset;
      const double p2 = mode == 1 ? e[3] : mode == 2 ? e[1] : kUnset;
      const double vals[15] = {p1,
                               p2,
                               z.seg.segmtl,
                               z.seg.angle_deg,
                               z.seg.pout,
                               z.seg.tout,
                               z.seg.hout,
                               z.seg.vm,
                               z.seg.dpfg + z.seg.dpeg + z.seg.dpag,
                               100.0 * stream.ptfrnl,
                               stream.liquid_rate,
                               stream.gas_rate_std,
                               stream.gas_rate_flowing,
                               stream.liquid_density,
                               stream.gas_density};
      std::string row;
      for (double v : vals) row += G(v, 12, 5) + ",";
      row += G(static_cast<double>(z.corr.regime), 12, 5) + ",";
      row += std::string(zwk::ftext::trimmed(zwk::ftext::view(z.seg.floreg)));
      zwk::uio::write_record(nprim, row);
    }
  }
  if (start) return;
  auto routine = reinterpret_cast<PipeResultsRoutine>(callback(PIPE_SLOT_PIPE_RESULTS));
  if (!routine) return;
  pipe_results_type rec = results_image();
  const double* s = z.ctl.positions;
  const double* e = z.ctl.positions + 4;
  const int i1 = mode == 1 ? 2 : 0;  // TVD and MD in mode 1, X and Z in mode 2
  const bool rev = (z.seg.reversed & 1) != 0;
  const double* first = rev ? e : s;
  const double* second = rev ? s : e;
  rec.first_coordinate_1 = first[i1];
  rec.second_coordinate_1 = first[i1 + 1];
  rec.first_coordinate_2 = second[i1];
  rec.second_coordinate_2 = second[i1 + 1];
  rec.segment_length = z.seg.segmtl;
  rec.inclination = z.seg.angle_deg;
  rec.p1 = rev ? z.seg.pout : z.seg.pin;
  rec.t1 = rev ? z.seg.tout : z.seg.tin;
  rec.h1 = rev ? z.seg.hout : z.seg.hin;
  rec.p2 = rev ? z.seg.pin : z.seg.pout;
  rec.t2 = rev ? z.seg.tin : z.seg.tout;
  rec.h2 = rev ? z.seg.hin : z.seg.hout;
  rec.vm = z.seg.vm;
  rec.total_gradient = z.seg.dpfg + z.seg.dpeg + z.seg.dpag;
  rec.regime = z.corr.regime;
  std::memset(rec.floreg, ' ', sizeof rec.floreg);
  const std::string_view reg = zwk::ftext::trimmed(zwk::ftext::view(z.seg.floreg));
  const std::size_t n = std::min(reg.size(), sizeof rec.floreg - 1);
  std::memcpy(rec.floreg, reg.data(), n);
  rec.floreg[n] = '\0';
  const double hl = z.seg.hl;
  rec.v_liquid = hl > 0.0 ? z.seg.vsl / hl : z.seg.vm;
  rec.v_gas = 1.0 - hl > 0.0 ? z.seg.vsg / (1.0 - hl) : z.seg.vm;
  rec.vsl = z.seg.vsl;
  rec.vsg = z.seg.vsg;
  rec.axid = z.seg.axid;
  rec.ehdft = z.seg.ehdft;
  rec.dpfg = z.seg.dpfg;
  rec.dpeg = z.seg.dpeg;
  rec.dpag = z.seg.dpag;
  rec.hl = hl;
  rec.insitu_density = stream.insitu_density;
  rec.reynolds_noslip = z.seg.sp_re;
  rec.reynolds = z.seg.reynolds;
  rec.fric_noslip = z.seg.sp_fric;
  rec.fric_product = z.seg.fric * z.seg.sp_fric;
  rec.dpfg_reference = z.seg.ref_grad[1];
  rec.u = z.heat.u;
  rec.film_coefficient = z.heat.film;
  rec.reversed = rev ? -1 : 1;
  rec.segment_no = z.seg.segment_no;
  rec.section_no = z.seg.section_no - 1;
  rec.segment_count = z.ctl.segment_count;
  if (z.ref.psr) {
    rec.start_node = z.ref.psr->start_node;
    rec.end_node = z.ref.psr->end_node;
  }
  routine(&stream, &rec);
}

}  // namespace pipe_eng
