#pragma once
// The rules of the SI inside-film catalogue (PIPE_INSIDE_FILM_COEFF) as
// functions of numbers: which form and which two-phase treatments apply,
// how a form's laminar and turbulent values make the working Nusselt
// number, and how a pair of treatments is blended. Re, Pr, Gz and Nu are
// dimensionless; inclinations in degrees from horizontal.
#include <cstdint>

namespace pipe_eng {

// The regimes the catalogue knows: 0 to 34.
bool film_regime_known(int32_t regime) noexcept;

// The single-phase form of a code: 0 to 22 as given, any other code form 6
// (a field-range film method 0 to 7 minus 100 is negative).
int32_t film_form_code(int32_t sp_code) noexcept;

// Laminar value of form 6 at the entrance ratio r = x/D: the developing
// form L_dev = 0.25 Gz ln(1 / (1 - 2.645 / max(3, Pr^0.167 Gz^0.5))) up to
// r = 10, the Graetz value 1.86 Gz^(1/3) beyond r = 30, blended linearly in
// r between; never below 4.
double film_form6_laminar(double gz, double pr, double entrance_ratio) noexcept;

// A turbulent value that is not a positive finite number is none: 0.
double film_turbulent_or_zero(double t) noexcept;

// The working Nusselt number of form 4: L up to Re 2000, T from Re 6000,
// between w L + (1 - w) T with w = 1.33 - Re/6000. T as the form gave it.
double film_form4_nusselt(double re, double t, double l) noexcept;

// The working Nusselt number of a form from its turbulent value T (as the
// form gave it) and its laminar value L. Form 4 has its own blend (above).
// Every other form: L below Re 6000 (form 0: L below 2200, between 2200 and
// 2300 the linear blend of T and L); inside the band 2000 < Re < 6000, when
// T and L are positive and p = ln(T/L) / ln 3 > 0, the log-law L (Re/2000)^p;
// from Re 6000 T, or L when the form has no turbulent value.
double film_working_nusselt(int32_t code, double re, double t, double l) noexcept;

// Whether the holdup lies inside [xlfmin, xlfmax], where the two-phase
// treatments apply (a holdup that is not a number does not fall outside).
bool film_holdup_two_phase(double holdup, double xlfmin, double xlfmax) noexcept;

// The two-phase treatments of a two-phase code in a regime: a code 2 to 15
// alone; code 1 a pair (6, 13) for the annular regimes 2, 12, 21, a pair
// (11, 15) for the intermittent regimes 3, 6, 7, 13, 14, 25, 26, 27, 28,
// treatment 3 for bubble flow (4), 4 for dispersed bubble flow (8, 15), none
// for every other regime; any other code none.
struct FilmTreatments {
  int32_t code[2] = {0, 0};
  int32_t n = 0;  // 0: the single-phase values stand
};
FilmTreatments film_treatments(int32_t tp_code, int32_t regime) noexcept;

// The coefficient of the treatments: one treatment's own value; a pair's
// first value up to 20 degrees, the second from 70 degrees, between
// w first + (1 - w) second with w = (70 - inclination)/50.
double film_treatment_blend(int32_t n, double h_first, double h_second,
                            double inclination) noexcept;

}  // namespace pipe_eng
