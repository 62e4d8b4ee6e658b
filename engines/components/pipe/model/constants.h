#pragma once
// The pipe engine's physical and conversion constants: the one definition of
// each number (the unset values are in unset.h, which this header includes).
// Field units throughout (ft, lbm, lbf, psi, cP, s). Where a method of the engine deliberately
// takes its own rounding of a constant (32.2 for g, 1489 for the Reynolds factor, a pi shortened to
// 15 or 14 digits), that rounding has its own name here, and the comment says which methods take
// it: a value changed here changes results of exactly those methods. Each constant keeps the
// literal the methods were fitted or checked with; none is derived from another, so that every
// formula computes the same double it computed with the literal.
#include <numbers>

#include "engines/components/pipe/model/unset.h"

namespace pipe_eng {

// --- gravity ----------------------------------------------------------------

// g_c, lbm ft / (lbf s2), and standard gravity, ft/s2: 32.174. The default of
// every method (Beggs and Brill, Hagedorn and Brown, the march's acceleration
// and kinetic terms, the single-phase gradient).
inline constexpr double kGc = 32.174;
// 2 g_c, ft/s2, as the single-phase gradient writes it: 64.348.
inline constexpr double kTwoGc = 64.348;
// 8 g_c, ft/s2 (257.392): the Hagedorn and Brown friction with a Fanning
// factor (switch 102), where 2 g_c takes a Moody factor.
inline constexpr double kEightGc = 257.392;
// g_c^0.25 (ft/s2)^0.25, the Aziz bubble-rise velocity's factor.
inline constexpr double kRootGc = 2.3816408150735566;
// g rounded to 32.2 ft/s2: the methods fitted with it take it (Duns and Ros,
// Orkiszewski, Aziz, Mukherjee and Brill's kinetic term, the Taitel-Dukler
// and in-house inclination parameter Y, the vertical methods' psi factor).
inline constexpr double kGravityRounded = 32.2;
// 2 g with g rounded to 32.2, ft/s2 (64.4): the friction gradients of
// Dukler-Eaton and Mukherjee and Brill.
inline constexpr double kTwoGravityRounded = 64.4;
// g of the Taitel-Dukler transition criteria, ft/s2: 32.178.
inline constexpr double kGravityTaitelDukler = 32.178;

// --- Reynolds numbers and pressure ------------------------------------------

// cP to lbm/(ft s) in Re = rho v D / mu with rho lbm/ft3, v ft/s, D ft, mu cP:
// 1 / 0.000671969 = 1488.16, kept rounded to 1488 by every method but one.
inline constexpr double kReynoldsFactor = 1488.0;
// The same factor rounded to 1489, as Mukherjee and Brill's friction
// Reynolds number takes it.
inline constexpr double kReynoldsFactorMukherjeeBrill = 1489.0;
// in2 per ft2: psi = lbf/ft2 / 144.
inline constexpr double kIn2PerFt2 = 144.0;
// rho v2 (lbm/ft3, ft/s) to psi with the 1/2 of a dynamic pressure:
// 2 x 32.174 x 144 = 9266.112.
inline constexpr double kPsiFromRhoV2 = 9266.112;
// The same with g = 32.2 (2 x 32.2 x 144 = 9273.6): the vertical methods
// that take kGravityRounded (Duns and Ros, Orkiszewski, Aziz).
inline constexpr double kPsiFromRhoV2G322 = 9273.6;

// --- volumes ----------------------------------------------------------------

// ft3 per barrel (5.6145833 ft3 = 42 US gal).
inline constexpr double kFt3PerBbl = 5.6145833;
// Cubic centimetres per cubic foot (30.48^3): the wax models' deposit rates.
inline constexpr double kCm3PerFt3 = 28316.57935721365;

// --- pi ---------------------------------------------------------------------

// pi to the double's precision: the default of every method.
inline constexpr double kPi = std::numbers::pi;
// pi written with 15 digits, 3.14159265358979 (3e-15 below kPi): the flow
// areas and angles of the march, the energy balance, the sector driver, the
// stream flash, the slug statistics, the wax framework and BP model, and the
// plug-in correlation's angle. Kept so that their results stay as they are;
// never mix it with kPi in one formula.
inline constexpr double kPi15 = 3.14159265358979;
// pi written with 14 digits, 3.1415926535897: the inclination cosine of the
// SI heat-transfer catalogue.
inline constexpr double kPi14 = 3.1415926535897;

}  // namespace pipe_eng
