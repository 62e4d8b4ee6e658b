// The outside film between a surface and the surrounding water or air
// (free plus forced convection) and the conduction coefficient of the soil
// around a buried cylinder.
#include <cmath>
#include <string>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"

namespace pipe_eng {

namespace {
// Smallest shape-factor argument used: acosh(1) = 0 would make the soil
// conduct without resistance.
constexpr double kMinShapeArgument = 1.0 + 1.0e-6;

// Dw.d: the E form with the exponent letter D.
std::string d_form(double v, int w, int d) {
  std::string s = zwk::fmt::E(v, w, d);
  for (char& c : s)
    if (c == 'E') c = 'D';
  return s;
}
}  // namespace

void HFILMA(PIPE_MAIN_CONTEXT& z, double d_ref, double d_surface, double velocity,
            double inclination, double dt, double& h) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "HFILMA");
  HeatContext& x = z.hx;
  const ContextHeatCopies& c = z.heat;
  if (c.ambient_medium == 1) {
    for (int i = 0; i < 5; ++i) x.ambient_properties[i] = c.water_properties[i];
  } else if (c.ambient_medium == 2) {
    for (int i = 0; i < 5; ++i) x.ambient_properties[i] = c.air_properties[i];
  }
  const double rho = x.ambient_properties[0];
  const double mu = x.ambient_properties[1];
  const double cp = x.ambient_properties[2];
  const double k = x.ambient_properties[3];
  const double beta = x.ambient_properties[4];
  const double d = d_surface;

  const double re = velocity * d * rho * kReynoldsFactor / mu;
  const double pr = cp * mu * 60.0 * 60.0 / (kReynoldsFactor * k);
  double adt = std::fabs(dt);
  if (pipe_switch(PipeSwitch::kAmbientMinimumTemperatureDifference) && adt < 1.0) adt = 1.0;
  const bool horizontal = std::fabs(inclination) <= 45.0;
  const double len = horizontal ? d : 3.0 * d;
  const double gr = rho * rho * beta * len * len * len * adt * 7.1e7 / (mu * mu);
  const double ra = gr * pr;

  // A fluid that contracts on warming (water below 4 C) has no buoyant
  // plume: no free convection, the film conducts only through its forced
  // part.
  double nu_free = 0.0;
  if (std::fabs(ra) < 1.0e-20 || !(ra > 0.0)) {
    nu_free = 0.0;
  } else if (supp(Supp::kAmbientRayleighLimit) > 0.0 && ra > supp(Supp::kAmbientRayleighLimit)) {
    nu_free = supp(Supp::kAmbientFreeConvectionFactor) *
              std::pow(ra, supp(Supp::kAmbientFreeConvectionExponent));
  } else if (horizontal) {
    nu_free = 0.53 * std::pow(ra, 0.25);
  } else if (ra <= 1.0e9) {
    nu_free = 0.555 * std::pow(ra, 0.25);
  } else {
    nu_free = 0.021 * std::pow(ra, 0.4);
  }
  // The Nusselt number is based on the length of the buoyant flow (the
  // diameter of a horizontal cylinder, three diameters up a vertical one):
  // its coefficient is Nu k / L on the surface, then referred to the
  // reference surface by D / D_ref.
  const double h_free = nu_free * k / len * (d / d_ref);
  const double nu_forced =
      re == 0.0 ? 0.0 : (0.4 * std::sqrt(re) + 0.06 * std::pow(re, 0.67)) * std::pow(pr, 0.4);
  const double h_forced = nu_forced * k / d_ref;
  h = h_free + h_forced;
  x.ambient_numbers[0] = re;
  x.ambient_numbers[1] = pr;
  x.ambient_numbers[2] = nu_free;
  x.ambient_numbers[3] = nu_forced;
  x.ambient_numbers[4] = gr;
  x.ambient_numbers[5] = ra;
  x.ambient_numbers[6] = h_free;
  x.ambient_numbers[7] = h_forced;
}

void HGRNDH(PIPE_MAIN_CONTEXT& z, double offset, double d_steel, double depth, double diameter,
            double k_soil, double& h) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "hgrndh");
  const double a = std::fabs(depth);
  const double b = diameter > 0.0 ? 2.0 * a / diameter : 0.0;
  double c;
  if (!(b >= 0.99)) {
    std::string line = " ERROR IN SUBROUTINE HGRNDH --- PIPE BURIAL DEPTH LESS THAN O.D.  ";
    line += d_form(a, 12, 4);
    line += d_form(diameter, 12, 4);
    zwk::uio::write_record(6, line);
    c = 1.01;
  } else {
    const double s95 = supp(Supp::kGroundShapeOffset);
    if (s95 > -1.0) {
      c = b + s95;
    } else if (z.heat.model_year == 2) {
      c = b + offset;
    } else {
      c = b;
    }
    const double s94 = supp(Supp::kGroundShapeFloor);
    if (c < s94) c = s94;
  }
  // A floor at or below 1 (or a non-finite setting) would give an infinite
  // or undefined coefficient.
  if (!(c >= kMinShapeArgument)) c = kMinShapeArgument;
  const double ach = std::log(c + std::sqrt(c * c - 1.0));
  h = 2.0 * k_soil / (d_steel * ach);
}

}  // namespace pipe_eng
