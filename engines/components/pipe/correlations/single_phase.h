#pragma once
// Single-phase and no-slip pressure gradients: the Moody diagram, the AGA
// dry-gas equation, the Cullender-Smith gas-well equation, the
// Hazen-Williams liquid equation and the Panhandle A, Panhandle B and
// Weymouth gas equations.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/pipe_c_api.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Inputs of DPSNGL. Units: ft, in (eps, d), ft/s, lb/ft3, cP, psia, degF,
// MMscf/d, bbl/d.
struct SinglePhaseInput {
  std::string_view method;  // "MOODY", "AGA", "CULSMITH", "HAZWILL", "PAN-A", "PAN-B", "WEYMOUTH"
  double df = 0.98;         // AGA drag factor
  double theta = 0.0;       // rad, positive upward
  double D = 0.0;           // hydraulic diameter, ft
  double eps = 0.0;         // wall roughness, in
  double rho_l = 0.0, rho_g = 0.0;
  double vsg = 0.0, vsl = 0.0;
  double mu_g = 0.0, mu_l = 0.0;
  double E = 1.0;     // pipeline efficiency
  double P1 = 0.0;    // segment inlet pressure
  double Qg = 0.0;    // gas rate, MMscf/d
  double gg = 0.0;    // gas specific gravity
  double L = 0.0;     // segment length, ft
  double T = 0.0;     // segment average temperature, degF
  double Z = 0.0;     // gas deviation factor
  double d = 0.0;     // effective inner diameter, in
  double QL = 0.0;    // liquid rate, bbl/d
  double C = 100.0;   // Hazen-Williams coefficient
  // Liquid volume fraction of the fluid as flashed: the mixture of a static
  // column (no flow, so no no-slip fraction of the velocities).
  double lambda_static = 0.0;
};

struct SinglePhaseResult {
  double re = 0.0, hl = 0.0, dpag = 0.0, dpeg = 0.0, dpfg = 0.0, f = 0.0;
  char long_name[80];
};

// Single-phase or no-slip gradient of the method in `in` (units as there). Out:
// gradients (psi/ft), hl (-), re (-), f (Darcy, -) and the method name. A
// segment without flow (both superficial velocities 0) is a static column: the
// hydrostatic gradient of the fluid as flashed, no friction, no acceleration.
// Returns 0, or kStatusInputError after a report when the input leaves the
// gradient undefined (a negative velocity, a viscosity, diameter, gas gravity,
// Z factor, absolute temperature, efficiency or coefficient that is not
// positive) or the result is not finite. Writes z.seg.reynolds and, for the
// extra key "SPHASE", the first five extra values of the second table.
int32_t DPSNGL(PIPE_MAIN_CONTEXT& z, const SinglePhaseInput& in, SinglePhaseResult& out);

// The inputs of the flow step's single-phase gradient: the methods of the
// context, the stream's own phase properties and rates, the context's
// superficial velocities and segment values, in the units of SinglePhaseInput.
SinglePhaseInput single_phase_input(const PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s);

// A single-phase result into the segment: the three gradients (psi/ft), holdup
// (-), Reynolds number and friction factor (-, as the single-phase one as well).
void store_single_phase_result(PIPE_MAIN_CONTEXT& z, const SinglePhaseResult& r) noexcept;

// The flow step's single-phase gradient into the context (psi/ft), with tuning;
// long_name the method name. Returns 0, or DPSNGL's status (context unchanged).
int32_t DPSNGLI(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, char (&long_name)[80]);

// Panhandle A, Panhandle B and Weymouth friction gradient (psi/ft); D ft, E (-),
// T degF, P1 psia, L ft, Qg MMscf/d, Z and gg (-). 0 for another method. A segment
// length of 0 gives the gradient at the inlet (the limit of the difference form).
double DPSP_ETC_GAS(std::string_view method, double D, double E, double T, double P1, double L,
                    double Qg, double Z, double gg);
// Hazen-Williams friction gradient (psi/ft, independent of the length L) of QL
// bbl/d, D ft, rho lb/ft3, coefficient C (-); 0 for QL <= 0.
double DPSP_ETC_LIQ(double QL, double L, double D, double rho, double C);
// AGA Darcy friction factor (-) at Reynolds number re, relative roughness e and
// drag factor df (all -); 64 / re at or below 1000 (1 for re <= 0).
double AGA(const PIPE_MAIN_CONTEXT& z, double re, double e, double df);
// Cullender-Smith friction gradient dpfg (psi/ft, at least 0) from the near-end
// pressure P1 (psia); f (-), Qg MMscf/d, gg (-), L ft, T degF, Z (-), d in, rho
// lb/ft3; returns the elevation part rho / 144 (psi/ft). A length of 0 gives the
// limit at the near end.
double CULSMITH(double P1, double f, double Qg, double gg, double L, double T, double Z, double d,
                double rho, double& dpfg);

// The constants (-) of the general gas equation of one method (c for a rate in
// scf/d and a diameter in in).
struct GasEquationConstants {
  double c, a1, a2, a3, a4;
};
// False for a method other than "PAN-A", "PAN-B", "WEYMOUTH".
bool gas_equation_constants(std::string_view method, GasEquationConstants& k);

// Cullender-Smith for either end of a gas well; T in degR, H in ft, q in
// MMscf/d, d in in, pressures psia, f and gg (-). mode "Pth" computes pth from pbh,
// "Pbh" the reverse; another mode ends the job. Returns false (and leaves both
// pressures) for an absolute temperature, Z factor or diameter that is not positive.
bool culsmith_core(std::string_view mode, double& pbh, double& pth, double f, double q, double gg,
                   double H, double T, double Z, double d);

}  // namespace pipe_eng

extern "C" {
// culsmith_core for C callers (t degR, h ft, q MMscf/d, d in, pressures psia); on
// refused input a report and the wanted pressure set to the unset mark; null
// pointers do nothing.
PIPE_API void CULSMITH_CORE(const char* mode, double* pbh, double* pth, const double* f,
                            const double* q, const double* gg, const double* h, const double* t,
                            const double* z, const double* d, int64_t mode_len);
}
