// The inner links of the resistance chain: the steel wall, the coats
// (solid layers, given film coefficients, convecting annuli) and the wax
// layer, each as a resistance referred to the outer surface of the steel.
#include <cmath>
#include <string>
#include <string_view>

#include "engines/components/pipe/heat/heat.h"
#include "engines/components/pipe/heat/heat_access.h"
#include "engines/components/pipe/model/array_view.h"
#include "engines/components/pipe/model/constants.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/pipe/model/setup_state.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/nesfield/nesfield.h"
#include "platform/velktar/velktar.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

// Number of coats in use that the record actually holds.
int32_t coats_available(const PIPE_DHTD* d) noexcept {
  // A null record counts as a pipe without coats, so COATS may pass null and reads the coat array
  // only when the result is above zero.
  if (!d) return 0;
  int64_t n = d->coats_in_use;
  // The count is clamped to 0..PIPE_MAX_COATS and then to the array's real length. This keeps the
  // local radius array, the r_coat span and the coat view in COATS within bounds.
  if (n < 0) n = 0;
  if (n > PIPE_MAX_COATS) n = PIPE_MAX_COATS;
  const int64_t have = array_count(d->coats);
  if (n > have) n = have;
  return static_cast<int32_t>(n);
}

// Property set of one film; UCONV holds two, one for each half of the annulus.
struct AnnulusFluid {
  double rho, mu, k, cp, beta;
};

// The five properties at one film temperature; the first look-up locates the
// temperature, the other four reuse the work record.
AnnulusFluid annulus_properties(const PIPE_ACHT& t, double pressure, double temperature,
                                unsigned char (&work)[32], char side) {
  int32_t n1 = static_cast<int32_t>(array_count(t.axis1));
  int32_t n2 = static_cast<int32_t>(array_count(t.axis2));
  const int32_t option = 0;
  AnnulusFluid f{};
  // tables, out and the name lists share one index order, so a new property must go to the same
  // position in all of them.
  const pipe_array_desc2* tables[5] = {&t.density, &t.viscosity, &t.conductivity,
                                        &t.heat_capacity, &t.expansion};
  double* out[5] = {&f.rho, &f.mu, &f.k, &f.cp, &f.beta};
  for (int i = 0; i < 5; ++i) {
    const int32_t first = i == 0 ? 1 : 0;
    int32_t status = 0;
    C_GPTFV(&t.axis1, &t.axis2, tables[i], &n1, &n2, &n1, &n2, &pressure, &temperature, &first,
            &option, out[i], work, &status);
  }
  static constexpr std::string_view names_i[5] = {
      "Annular fluid property  densi", "Annular fluid property  visci",
      "Annular fluid property  condi", "Annular fluid property  cpi",
      "Annular fluid property  betai"};
  static constexpr std::string_view names_o[5] = {
      "Annular fluid property  denso", "Annular fluid property  visco",
      "Annular fluid property  condo", "Annular fluid property  cpo",
      "Annular fluid property  betao"};
  const auto& names = side == 'i' ? names_i : names_o;
  const int32_t minus1 = -1;
  for (int i = 0; i < 5; ++i) {
    // Expansion (index 4) has a lower threshold than the other four properties.
    const double floor = i == 4 ? 1.0e-6 : 1.0e-4;
    if (*out[i] < floor)
      NSFD_MBALTAV(out[i], &floor, names[i].data(), &minus1, &minus1,
                   static_cast<int64_t>(names[i].size()));
  }
  return f;
}

}  // namespace

// Works outward from the steel: radii first, then one resistance per layer. The annulus coats read
// x.t_layer, so the layer temperatures must be set before the call. r_annulus_sum is a part of
// r_coats, not an addition to it.
void COATS(PIPE_MAIN_CONTEXT& z, double r_i, double r_o, double& d_coated,
           double& r_annulus_sum, double& r_wall, std::span<double, PIPE_MAX_COATS> r_coat,
           double& r_coats, double& r_coated, double inclination) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "coats");
  HeatContext& x = z.hx;
  const PIPE_DHTD* d = z.ref.dhtd;
  const int32_t n = coats_available(d);
  // Coat k lies between radius[k - 1] and radius[k], hence the extra element for the steel
  // surface.
  double radius[PIPE_MAX_COATS + 1];
  radius[0] = r_o;
  if (n > 0) {
    ArrayView<const PIPE_DHTD_COAT> coats(d->coats);
    for (int32_t k = 1; k <= n; ++k)
      radius[k] = radius[k - 1] + coats(coats.lower() + k - 1).thickness / 12.0;
  }
  // Without coats this is radius[0], so the coated diameter equals that of the bare steel.
  r_coated = radius[n];
  d_coated = 2.0 * r_coated;
  x.d_coated = d_coated;
  r_annulus_sum = 0.0;

  const double k_wall = d ? d->wall_conductivity : 35.0;
  // A ratio of 1 would make the logarithm zero and the coefficient infinite. With r_i = 0.45, r_o
  // = 0.5 and k = 35, h_wall = 35 / (0.5 * 0.10536) = 664 and r_wall = 0.0015.
  if (r_i > 0.0 && r_o / r_i > 1.000001) {
    x.h_wall = k_wall / (r_o * std::log(r_o / r_i));
    r_wall = 1.0 / x.h_wall;
  } else {
    x.h_wall = kNoResistanceCoefficient;
    r_wall = 0.0;
  }
  // Clearing comes before the early return, so slots beyond the last coat read as zero resistance
  // and unset coefficients even when there are no coats.
  for (double& r : r_coat) r = 0.0;
  r_coats = 0.0;
  for (int k = n; k < PIPE_MAX_COATS; ++k) {
    x.h_coat[k] = kUnset;
    x.coat_equivalent_conductivity[k] = kUnset;
  }
  if (n == 0) return;

  ArrayView<const PIPE_DHTD_COAT> coats(d->coats);
  for (int32_t k = 1; k <= n; ++k) {
    const PIPE_DHTD_COAT& coat = coats(coats.lower() + k - 1);
    const double q = radius[k] / radius[k - 1];
    double h;
    double r;
    x.coat_equivalent_conductivity[k - 1] = kUnset;
    // A coat without thickness adds no resistance, whatever else is given for it. The negated test
    // also catches a NaN ratio. After this the order of precedence is film coefficient, annulus
    // table, conductivity; a negative film coefficient means none is given.
    if (!(q >= 1.000001)) {
      h = kNoResistanceCoefficient;
      r = 0.0;
    } else if (coat.film_coefficient >= 0.0) {
      // 24 r_o is the steel outer diameter in inches. A coefficient of 10 on a 12 in reference
      // with r_o = 0.25 ft becomes 10 * 12 / 6 = 20, so r = 0.05.
      h = coat.reference_diameter > 0.0 ? coat.film_coefficient * coat.reference_diameter /
                                              (24.0 * r_o)
                                        : coat.film_coefficient;
      r = h <= 1.0e-20 ? kNoConductionResistance : 1.0 / h;
    } else if (coat.annulus_table) {
      r = UCONV(z, k, x.t_layer[k - 1], x.t_layer[k], radius[k - 1], radius[k], r_o,
                *coat.annulus_table, coat.annulus_parameter, inclination);
      h = 1.0 / r;
      // Inverts the solid-layer formula: a solid coat of this conductivity would have the same
      // resistance as the convecting annulus.
      if (pipe_switch(PipeSwitch::kCoatEquivalentConductivity))
        x.coat_equivalent_conductivity[k - 1] = r_o * h * std::log(q);
      r_annulus_sum += r;
    } else if (coat.conductivity > 0.0) {
      h = coat.conductivity / (r_o * std::log(q));
      r = 1.0 / h;
    } else {
      // A solid layer that does not conduct.
      h = 0.0;
      r = kNoConductionResistance;
    }
    x.h_coat[k - 1] = h;
    r_coat[k - 1] = r;
    r_coats += r;
  }
}

double UCONV(PIPE_MAIN_CONTEXT& z, int32_t coat, double t_a, double t_b, double r_1, double r_2,
             double r_o, const PIPE_ACHT& table, double table_pressure, double inclination) {
  // Entry reported as "uconv", exit as "UCONV".
  static int32_t handle = -1;
  // The destructor logs the exit on each of the return paths; the stored flag keeps entry and exit
  // paired.
  struct Trace {
    bool on = trace_on();
    Trace() {
      if (on) LOGIN(&handle, "uconv", 5);
    }
    ~Trace() {
      if (on) LOGOUT(&handle, "UCONV", 5);
    }
  } trace;
  unsigned char work[32] = {};
  // The annulus is split at its mean temperature into two films in series. For 200 and 100, t_m =
  // 150, each film spans 50 degrees, and the properties are taken at 175 and 125.
  const double t_m = 0.5 * (t_a + t_b);
  const double dt_1 = std::fabs(t_a - t_m);
  const double dt_2 = std::fabs(t_b - t_m);
  const double t_f1 = 0.5 * (t_a + t_m);
  const double t_f2 = 0.5 * (t_b + t_m);
  const AnnulusFluid f1 = annulus_properties(table, table_pressure, t_f1, work, 'i');
  const AnnulusFluid f2 = annulus_properties(table, table_pressure, t_f2, work, 'o');
  const double d_s = 2.0 * r_o;
  // Equals r_o ln(r_2 / r_1) / k, the same form as a solid coat, with the conductivity of the
  // first film.
  const double conduction = d_s * std::log(r_2 / r_1) / (2.0 * f1.k);
  // With no temperature difference both Grashof numbers are zero, and the coefficient floors below
  // would give a resistance of 2e6 instead of plain conduction.
  if (t_a == t_b) return conduction;

  const double pr_1 = f1.cp * f1.mu * 60.0 * 60.0 / (kReynoldsFactor * f1.k);
  const double pr_2 = f2.cp * f2.mu * 60.0 * 60.0 / (kReynoldsFactor * f2.k);
  const double l0 = std::fabs(inclination) < 45.0 ? 2.0 * r_2 : 3.0 * (r_2 - r_1);
  const double len = 3.0 * l0;
  const double l3 = len * len * len;
  const double gr_1 = l3 * f1.rho * f1.rho * f1.beta * dt_1 * 71.0 * 1.0e6 / (f1.mu * f1.mu);
  const double gr_2 = l3 * f2.rho * f2.rho * f2.beta * dt_2 * 71.0 * 1.0e6 / (f2.mu * f2.mu);
  const double ra_1 = gr_1 * pr_1;
  const double ra_2 = gr_2 * pr_2;
  // A fluid that contracts on warming does not convect: the annulus conducts.
  if (!(ra_1 >= 0.0) || !(ra_2 >= 0.0)) return conduction;
  // Up to 45 degrees one law holds: Ra = 1e8 gives 0.53 * 100 = 53. Steeper annuli change from the
  // 0.25 to the 0.4 power once Gr reaches 1e9.
  auto nusselt = [&](double gr, double ra) {
    if (std::fabs(inclination) <= 45.0) return 0.53 * std::pow(ra, 0.25);
    return gr >= 1.0e9 ? 0.021 * std::pow(ra, 0.4) : 0.555 * std::pow(ra, 0.25);
  };
  const double nu_1 = nusselt(gr_1, ra_1);
  const double nu_2 = nusselt(gr_2, ra_2);
  double h_1 = nu_1 * f1.k / d_s;
  double h_2 = nu_2 * f2.k / d_s;
  // The floor limits each film's resistance to 1e6 and keeps the reciprocals finite.
  if (h_1 < 1.0e-6) h_1 = 1.0e-6;
  if (h_2 < 1.0e-6) h_2 = 1.0e-6;
  const double r = 1.0 / h_1 + 1.0 / h_2;

  // Diagnostics of the coat the extra-printout key names ("CONV" and the
  // coat number).
  const std::string_view key = zwk::ftext::view(z.extra.key);
  char number[20];
  zwk::ftext::assign(std::span<char>(number), std::to_string(coat));
  const std::string_view num2 = zwk::ftext::trimmed(std::string_view(number, 2));
  // The text from the fifth character on is compared with the coat number, so "CONV3" selects coat
  // 3. The conduction returns above leave the printed values untouched.
  if (key.size() > 4 && zwk::ftext::trimmed(key.substr(4)) == num2) {
    double* v = z.extra.values;
    if (!pipe_switch(PipeSwitch::kFourPrintedCoats)) {
      const double vals[11] = {t_a, gr_1, ra_1, nu_1, h_1, t_b, gr_2, ra_2, nu_2, h_2, 1.0 / r};
      for (int i = 0; i < 11; ++i) v[i] = vals[i];
    } else {
      // This layout starts with the mean temperature and has no t_b, so the second film's values
      // sit one place earlier than in the 11-value layout.
      const double vals[10] = {t_m, gr_1, ra_1, nu_1, h_1, gr_2, ra_2, nu_2, h_2, 1.0 / r};
      for (int i = 0; i < 10; ++i) v[i] = vals[i];
    }
  }
  return r;
}

// Treats the wax as a cylindrical shell between the effective and the pipe inside diameter. Equal
// diameters, or an effective diameter that is not positive, count as no wax.
void HWAXCALC(PIPE_MAIN_CONTEXT& z) {
  HeatContext& x = z.hx;
  const double d_eff = heat_eff_id_in(z);
  const double q = d_eff > 0.0 ? heat_pipe_id_in(z) / d_eff : 1.0;
  if (!(q >= 1.000001)) {
    x.h_wax = kNoResistanceCoefficient;
    return;
  }
  const double k_wax = z.heat.wax_conductivity > 0.0 ? z.heat.wax_conductivity : 0.15;
  // Half the outer diameter is the steel outer radius, the reference of the whole chain. With
  // diameters 10 and 9 in, an OD of 0.9 ft and k = 0.15, h_wax = 0.15 / (0.45 * 0.10536) = 3.16.
  x.h_wax = k_wax / (0.5 * heat_od_ft(z) * std::log(q));
}

}  // namespace pipe_eng
