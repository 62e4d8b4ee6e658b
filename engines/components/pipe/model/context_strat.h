#pragma once
// Owner: the correlations (stratified-flow routines). Kept in the model
// layer because the one calculation context holds it.
// Fields of the calculation context that the stratified-flow routines of the
// correlations share within one segment: the dimensionless geometry of the
// last evaluation of the stratified momentum balance, the stratified liquid
// layer that a holdup routine leaves for the in-house gradient, and the
// Mukherjee and Brill mixture velocity.
#include "engines/components/pipe/model/context_parts.h"
#include "engines/components/pipe/model/pipe_c_api.h"

namespace pipe_eng {

struct ContextStrat {
  // Geometry of the last momentum-balance evaluation at liquid level h = hL/D:
  // interface width / D, gas area / D^2, liquid and gas velocity ratios
  // (pipe area over phase area), liquid hydraulic diameter / D.
  double si_t = kUnset, ag_t = kUnset, ul_t = kUnset, ug_t = kUnset,
         dl_t = kUnset;
  // Stratified layer of the holdup in use (ft): interface chord width, gas
  // wetted perimeter, liquid wetted perimeter, liquid height.
  double si = kUnset, sg = kUnset, sl = kUnset, h_liquid = kUnset;
  // True once a holdup routine of the current segment has written the layer;
  // the holdup dispatch clears it before every holdup.
  pipe_logical layer_set = PIPE_FALSE;
  // Mixture velocity of the Mukherjee and Brill correlation, ft/s.
  double mb_vm = kUnset;
  // The Taitel-Dukler level of the last map call came from X < 0.001 under
  // switch 52: the regime text is marked once the segment's holdup and
  // gradient have read it.
  pipe_logical td_mark = PIPE_FALSE;
};

}  // namespace pipe_eng
