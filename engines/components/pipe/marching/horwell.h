#pragma once
// The horizontal-well segment: the coupling of a completion segment's
// outlet pressure with the inflow from the reservoir layer, the inflow of
// one segment (skin, productivity index, rate) and the four inflow models.
// Field units: psia, degF, ft, md, cP; rates in the stream manager's units
// of their rate type (stb/d, MMscf/d, lb/s); productivity indices per ft of
// completed length.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/model/context.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "platform/nesfield/fluid_stream.h"
#include "platform/wendrake/wendrake.h"

namespace pipe_eng {

// Solves one completion segment: guessed outlet pressure, the layer's
// inflow mixed in at the inlet, the segment solve, until the guess and the
// result agree within the completion's tolerance.
void DO_HORWELL_SEGMENT(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, pipe_logical& converged,
                        int32_t& status);
// The stream entering the segment: inlet plus (production) or minus
// (injection) the inflow evaluated at p_eval with layer pressure p_layer
// (psia) for stream-manager fluid id fluid. The inlet is not changed.
void HORWELL_SEGMENT_MIX(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& inlet, double p_eval,
                         double p_layer, int32_t fluid, FLUID_STREAM& mixed, int32_t& status);
// The length of a completion segment of nominal length dl (ft) from the
// completion's start distance and the sector's completion stop: false when
// the segment lies wholly before the completion (it is skipped); stop is
// set when the segment reaches the completion reference position.
bool completion_segment_length(PIPE_MAIN_CONTEXT& z, double dl, pipe_logical& stop);
// Stores value as the saved segment gradient (psi/ft) when store is true,
// else returns it in value.
void PREVIOUS_SEGMENTS_DPG_STORE(bool store, double& value);

// The segment's inflow at evaluation pressure p with layer pressure p_layer
// (psia): positive for production (p_layer > p), in the rate type of the
// stream. status positive after an inflow model's error.
void HORWELL_CALC_SEG_INFLOW(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double p,
                             double p_layer, double& rate, int32_t& status);
// Inflow rate of perforated_length (ft) at p, p_layer (psia): a given inflow,
// the back-pressure curve, or the stored PI per ft (linear, Vogel below the
// bubble point, or in p^2 for gas), converted into the stream's rate type.
// status positive when the stream has no rates to convert with.
void HORWELL_PI_TO_RATE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream,
                        double perforated_length, double p, double p_layer, double& rate,
                        int32_t& status);
// The skins (-) of a segment of completed length (ft) and wellbore radius
// r_w (ft) into the horizontal-well results: damage, perforation and
// gravel-pack skins, their rate-dependent parts for gas, the mean
// permeability (md) and the totals. status 2 without a horizontal
// permeability, positive for unusable geometry or a gas viscosity of 0.
void SKINCALC(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double length,
              double wellbore_radius, int32_t& status);
// Layer pressure (psia) beside the segment: the datum pressure z.unp.layer[0]
// less the segment's elevation change (z.mch.elevation_increment ft) times
// the fluid's hydrostatic gradient (psi/ft, flashed at the datum and the
// ambient temperature, degF), averaged over the segment. status the flash's.
void HORWELL_SET_LAYER_PRESSURE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, int32_t fluid,
                                double& layer_pressure, int32_t& status);
// The values under the "SKIN" extra-printout headings, from the segment
// results of a completion section: the damage, perforation-geometry,
// compacted-zone and gravel-pack skins, the turbulent skins of the
// perforations and the gravel pack, the mean permeability (md), the
// rate-dependent skin D, the total skin S and the inflow per foot in the
// rate type (bbl/d/ft, scf/d/ft or lb/s/ft, as its heading). Nothing
// outside a completion section.
void EXTRSKIN(PIPE_MAIN_CONTEXT& z);

// The inflow models; each stores the PI and its phase word in the segment
// results. L completed length ft, r_w wellbore radius ft, S total skin (-);
// status positive (after the report) for geometry or properties the model
// cannot use.
// Joshi steady state, oil: PI stb/d/psi per ft ("LIQ").
void HSSOIL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double L, double r_w, double S,
            int32_t& status);
// Joshi steady state, gas: PI MMscf/d/psia^2 per ft ("GAS").
void HSSGAS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double L, double r_w, double S,
            int32_t& status);
// Babu and Odeh pseudo-steady state in the completion's box, oil (box
// lengths ft, permeabilities md): PI stb/d/psi per ft ("LIQ").
void HPSSOIL(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double L, double r_w, double S,
             int32_t& status);
// Pseudo-steady state, gas, over the segment length z.seg.segmtl (ft) with
// the rate-dependent skin D q (D per MMscf/d) iterated, at most 50 passes,
// at p, p_layer psia: PI MMscf/d/psia^2 per ft ("GAS").
void HPSSGAS(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& stream, double r_w, double S, double D,
             double p, double p_layer, int32_t& status);
// The partial-penetration function F of Babu and Odeh (0 outside 0 < x < 2,
// its limit there).
double HPSSFUN(double x) noexcept;

// The messages of the horizontal-well code are in model/message_numbers.h.

namespace horwell {

// The section's completion record (none outside completion sections).
WELL_COMPLETION* completion_of(const PIPE_MAIN_CONTEXT& z) noexcept;
// An error of the horizontal-well code: the message number to the error
// library as a job abort (status set), the text in the context's message and
// on the message unit.
void fail(PIPE_MAIN_CONTEXT& z, int32_t number, std::string_view text, int32_t& status);
// The floor of the oil models' denominators: supp(124), none under switch
// 740.
double denominator_floor() noexcept;
// The PI and its phase word into the segment results.
void store_pi(PIPE_MAIN_CONTEXT& z, double pi, std::string_view phase);

// Joshi's steady-state horizontal-well term X (-) for a well of length L in
// a layer of thickness h, drainage radius r_eh, wellbore radius r_w (ft),
// anisotropy beta = sqrt(k_h / k_v), eccentricity delta (ft; 0 centred).
double joshi_term(double L, double h, double r_eh, double r_w, double beta, double delta) noexcept;

// Babu and Odeh's box and well: lengths ft, permeabilities md.
struct Box {
  double a = 10000.0, b = 10000.0, h = 300.0;
  double x0 = 5000.0, z0 = 150.0;
  double y_mid = 5000.0;
};
// The partial-penetration skin s_R (-) of a well of length L (ft) in the
// box; clip_arguments limits the F arguments to 1.5.
double babu_odeh_partial_skin(const Box& box, double L, double r_w, double kx, double ky,
                              double kz, bool clip_arguments) noexcept;
// ln C_H of the box (-).
double babu_odeh_shape(const Box& box, double kx, double kz) noexcept;

}  // namespace horwell

}  // namespace pipe_eng
