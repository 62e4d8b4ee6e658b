#pragma once
// The built-in multiphase source: flow regime, liquid holdup and pressure
// gradient of a segment from the correlations named by the map, holdup and
// pressure-loss codes of the correlation in use, with what is common to all
// correlations (holdup clamp, tuning, elevation caps, fallback Reynolds
// number).
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Where a code leads; Unknown for a code that names no correlation.
enum class MapRoute { DunsRos, TaitelDukler, BeggsBrill, Tira, User, Aziz, Orkiszewski, NoSlip,
                      LockMar, MukherjeeBrill, Mga, Unknown };
enum class HoldupRoute { DunsRos, Zwk, DuklerAga, Eaton, Brimin, Brimin2, BeggsBrill, Tira, User,
                         Aziz, Orkiszewski, HagedornBrown, NoSlip, LockMar, MukherjeeBrill, Gray,
                         Shippen, Unknown };
enum class LossRoute { DunsRos, DuklerAgaFlanigan, BeggsBrill, Zwk, Tira, User, Aziz, Orkiszewski,
                       HagedornBrown, NoSlip, LockMar, Oliemans, MukherjeeBrill, Gray, Unknown };

// The correlation a map, holdup or pressure-loss code names.
MapRoute route_map(std::string_view code) noexcept;
HoldupRoute route_holdup(std::string_view code) noexcept;
LossRoute route_loss(std::string_view code) noexcept;

// The method names of the last dispatch (80 characters each).
struct DispatchState {
  char regime_name[80];
  char holdup_name[80];
  char loss_name[80];
  DispatchState() noexcept;
};
// The library's state and its reset.
DispatchState& dispatch_state();
void dispatch_state_reset();

// Every routine sets ierr (0, or positive after a report). A code that
// matches no row and a holdup or gradient that is not a number are errors.
// REGIME, HOLDUP and DELTAP in turn, stopping at the first non-zero ierr.
void ZWKFLOW(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv, int32_t& ierr);
// Regime text z.seg.floreg and number z.corr.regime of the map code; name the
// map's method name. Diameter dispatch_diameter (ft), inputs from lv.
void REGIME(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> name, int32_t& ierr);
// Holdup z.seg.hl (-) of the holdup code at the regime text; name the
// method name.
void HOLDUP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> name, int32_t& ierr);
// Gradients z.seg.dpfg/dpeg/dpag (psi/ft), Reynolds number z.seg.reynolds
// (-1 until a method sets it) and friction factor of the pressure-loss code.
void DELTAP(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
            std::span<char> regime_name, std::span<char> holdup_name, std::span<char> loss_name,
            int32_t& ierr);

// The flow diameter of the regime and holdup dispatch (ft).
double dispatch_diameter(const PIPE_MAIN_CONTEXT& z) noexcept;

}  // namespace pipe_eng
