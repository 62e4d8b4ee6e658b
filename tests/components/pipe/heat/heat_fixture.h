#pragma once
// A segment ready for the heat-transfer routines: a 6 in pipe with a
// 0.5 in steel wall, water-like liquid at 150 F in 50 F surroundings, and a
// heat-transfer data record with room for 26 coats (none in use).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/records.h"
#include "engines/components/pipe/model/scatter.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fatal.h"

namespace pipe_eng::heat_test {

inline constexpr double kPi = std::numbers::pi;

class HeatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    pipe_setup_state_reset();
    heat_state_reset();
    dhtd = dhtd_new(true);
    PIPE_DHTD& d = *dhtd;
    d.coats_in_use = 0;
    d.wall_conductivity = 26.0;
    d.wax_conductivity = 0.15;
    d.earth_conductivity = 1.0;
    d.burial_depth = PIPE_UNSET_REAL;
    d.reference_diameter = PIPE_UNSET_REAL;
    d.film_method_1 = 5;
    d.film_method_2 = 5;
    d.holdup_velocities = PIPE_FALSE;
    d.film_laminar_limit = 2000.0;
    d.film_turbulent_limit = 6000.0;
    d.model_year = 2;
    d.ambient_velocity = 0.0;
    d.ambient_medium = 1;
    d.burial_flag = PIPE_TRUE;
    d.buried_film_factor = 4.0;
    const double water[5] = {63.04, 0.6, 1.0, 0.35, 0.00025};
    const double air[5] = {0.07, 0.02, 0.24, 0.014, 0.002};
    for (int i = 0; i < 5; ++i) {
      d.water_properties[i] = water[i];
      d.air_properties[i] = air[i];
    }
    std::memcpy(d.burial_reference, "CENTRELINE  ", 12);
    std::memcpy(d.transient_model, "OFF         ", 12);
    d.earth_heat_capacity = 0.2;
    d.earth_density = 140.0;
    ArrayView<PIPE_DHTD_COAT> coats(d.coats);
    for (int64_t i = coats.lower(); i <= coats.upper(); ++i) {
      PIPE_DHTD_COAT& c = coats(i);
      c.thickness = 0.0;
      c.conductivity = 0.1;
      c.film_coefficient = PIPE_UNSET_REAL;
      c.reference_diameter = PIPE_UNSET_REAL;
      c.annulus_parameter = 1000.0;
      c.annulus_table = nullptr;
    }

    section = std::make_unique<PIPE_SECTION>();
    std::memcpy(section.get(), &section_image(), sizeof(PIPE_SECTION));
    std::memcpy(section->methods.pipe_kind, "PIPELINE    ", 12);
    section->dhtd = dhtd;
    sector = std::make_unique<PIPE_SECTOR>();
    std::memcpy(sector.get(), &sector_image(), sizeof(PIPE_SECTOR));
    sector->methods.transient_time = 168.0;
    results = std::make_unique<PIPE_SEGMENT_RESULTS>();
    std::memcpy(results.get(), &segment_results_image(), sizeof(PIPE_SEGMENT_RESULTS));

    z = std::make_unique<PIPE_MAIN_CONTEXT>();
    z->ref.dhtd = dhtd;
    z->ref.section = section.get();
    z->ref.sector = sector.get();
    z->ref.psr = results.get();
    z->ref.wax_data = nullptr;
    SCATTER_DHTD(*z, &d);
    z->conduit.wall_thickness = 0.5;
    z->conduit.d_conduit = 6.0;
    z->hx.d_pipe_in = 6.0;
    z->seg.tave = 150.0;
    z->hx.t_ambient_avg = 50.0;
    z->seg.angle_deg = 0.0;
    z->seg.segmtl = 100.0;
    z->hx.cumulative_length = 5000.0;
    z->ctl.entrance_start_length = 0.0;
    z->seg.hl = 1.0;
    z->opt.xlfmin = 1e-5;
    z->opt.xlfmax = 0.99;
    z->seg.vsl = 3.0;
    z->seg.vsg = 0.0;
    z->seg.vm = 3.0;
    z->seg.axid = kPi * 0.25 * 0.25;
    z->corr.regime = 18;

    std::memset(&stream, 0, sizeof stream);
    stream.liquid_density = 62.0;
    stream.liquid_viscosity = 0.5;
    stream.liquid_heat_capacity = 1.0;
    stream.liquid_conductivity = 0.36;
    stream.noslip_density = 62.0;
    stream.mixture_viscosity = 0.5;
    stream.mixture_heat_capacity = 1.0;
    stream.mixture_conductivity = 0.36;
    stream.ptfrnl = 1.0;
    stream.ptstnl = 30.0;
    stream.mass_rate = 62.0 * 3.0 * z->seg.axid;
  }
  void TearDown() override {
    PIPE_DHTD_DESTRUCT_I(dhtd);
    heat_state_reset();
    pipe_setup_state_reset();
  }

  PIPE_DHTD_COAT& coat(int k) {
    ArrayView<PIPE_DHTD_COAT> coats(dhtd->coats);
    return coats(coats.lower() + k - 1);
  }
  // Wax deposition data of the section with the given model keyword.
  void wax_data_for(const char* keyword) {
    wax = std::make_unique<PIPE_WAX_DEPOSITION_DATA>();
    std::memcpy(wax.get(), &wax_data_image(), sizeof(PIPE_WAX_DEPOSITION_DATA));
    std::memset(wax->model_keyword, ' ', sizeof wax->model_keyword);
    std::memcpy(wax->model_keyword, keyword, std::strlen(keyword));
    z->ref.wax_data = wax.get();
  }
  void set_switch(int k, bool on) { pipe_setup_state().switches[k - 1] = on ? PIPE_TRUE : PIPE_FALSE; }
  void set_supp(int k, double v) { pipe_setup_state().settings.supp[k - 1] = v; }
  // Steel radii of the fixture pipe, ft.
  double r_i() const { return 3.0 / 12.0; }
  double r_o() const { return 3.5 / 12.0; }

  PIPE_DHTD* dhtd = nullptr;
  std::unique_ptr<PIPE_SECTION> section;
  std::unique_ptr<PIPE_SECTOR> sector;
  std::unique_ptr<PIPE_SEGMENT_RESULTS> results;
  std::unique_ptr<PIPE_MAIN_CONTEXT> z;
  std::unique_ptr<PIPE_WAX_DEPOSITION_DATA> wax;
  FLUID_STREAM stream;
};

// The fixture pipe with two solid coats: 1 in of insulation (k 0.1) and 2 in
// of concrete (k 0.8).
class CoatedHeatFixture : public HeatFixture {
 protected:
  void SetUp() override {
    HeatFixture::SetUp();
    dhtd->coats_in_use = 2;
    coat(1).thickness = 1.0;
    coat(1).conductivity = 0.1;
    coat(2).thickness = 2.0;
    coat(2).conductivity = 0.8;
  }
};

}  // namespace pipe_eng::heat_test
