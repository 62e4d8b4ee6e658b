// The heat-transfer results of a segment record, filled by the result step
// from what the overall-coefficient calculation left: every named field,
// checked against the hand-worked chain of a coated pipe in water.
#include "tests/components/pipe/heat/heat_fixture.h"

#include "engines/components/pipe/model/results_output.h"

namespace pipe_eng::heat_test {
namespace {

class HeatResults : public CoatedHeatFixture {
 protected:
  const pipe_detailed_heat_transfer_results_type& populate() {
    int32_t st = 0;
    UCALC_W(*z, stream, st);
    EXPECT_EQ(st, 0);
    z->seg.segment_no = 1;
    z->ctl.segment_count = 1;
    POPULATE_PSR(*z, stream, "segment", st);
    EXPECT_EQ(st, 0);
    return results->heat;
  }
};

TEST_F(HeatResults, EveryNamedFieldOfTheChain) {
  const pipe_detailed_heat_transfer_results_type& h = populate();
  // Steel 6 in bore, 0.5 in wall: r_i 0.25 ft, r_o 0.291667 ft;
  // h_wall = k / (r_o ln(r_o/r_i)) = 26 / (0.291667 x 0.1541507) = 578.284.
  EXPECT_NEAR(h.wall_conductance, 578.284, 0.001);
  // Coats referred to the steel outer surface: insulation to r 0.375 ft,
  // h = 0.1 / (0.291667 ln(0.375/0.291667)) = 0.1 / (0.291667 x 0.2513144)
  // = 1.36426; concrete to r 0.541667 ft, h = 0.8 / (0.291667 x 0.3677248)
  // = 7.45899 (tolerance 1e-4: the hand values are cut to six figures).
  EXPECT_NEAR(h.coat_conductance[0], 1.36426, 1e-4);
  EXPECT_NEAR(h.coat_conductance[1], 7.45899, 1e-4);
  EXPECT_DOUBLE_EQ(h.coat_conductance[2], PIPE_UNSET_REAL);
  // U is the series sum of what the record reports (all per steel area).
  const double h_out = h.outside_values[0];
  ASSERT_GT(h.film_coefficient, 0.0);
  ASSERT_GT(h_out, 0.0);
  const double r_sum = 1.0 / h.film_coefficient + 1.0 / h.wall_conductance +
                       1.0 / h.coat_conductance[0] + 1.0 / h.coat_conductance[1] + 1.0 / h_out;
  EXPECT_NEAR(1.0 / h.u, r_sum, 1e-9 * r_sum);
  EXPECT_DOUBLE_EQ(h.outside_values[PIPE_HEAT_AMBIENT_FILM], z->hx.h_ambient_film);
  EXPECT_GT(h.outside_values[PIPE_HEAT_AMBIENT_FILM], 0.0);
  EXPECT_EQ(h.film_method, 5);
  // The same flux q = U (150 - 50) through every layer, the temperatures
  // falling from the fluid to the surroundings.
  const double q = h.u * 100.0;
  EXPECT_NEAR((150.0 - h.deposit_surface_temperature) * h.film_coefficient, q, 1e-6 * q);
  EXPECT_DOUBLE_EQ(h.inner_wall_temperature, h.deposit_surface_temperature);  // no wax
  EXPECT_NEAR((h.inner_wall_temperature - h.outer_wall_temperature) * h.wall_conductance, q,
              1e-6 * q);
  EXPECT_NEAR((h.outer_wall_temperature - h.coat_temperature[0]) * h.coat_conductance[0], q,
              1e-6 * q);
  EXPECT_NEAR((h.coat_temperature[0] - h.coat_temperature[1]) * h.coat_conductance[1], q,
              1e-6 * q);
  EXPECT_NEAR(h.coat_temperature[1] - q / h_out, 50.0, 0.01);
  EXPECT_DOUBLE_EQ(h.ambient_velocity, 0.0);
}

}  // namespace
}  // namespace pipe_eng::heat_test
