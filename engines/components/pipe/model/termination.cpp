// Termination checks of the march: minimum pressure and sonic velocity.
#include "engines/components/pipe/model/termination.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/components/pipe/model/message_numbers.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/components/units/units.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/kvo/kvo.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

namespace {
bool limits_off() noexcept { return (pipe_setup_state().settings.pressure_limits_off & 1) != 0; }
}  // namespace

void PIPE_TERMINATION_MSG(PIPE_MAIN_CONTEXT& z, std::string_view message) {
  std::string_view msg = zwk::ftext::trimmed(message.substr(0, std::min<std::size_t>(80, message.size())));
  std::string line = " **** ";
  line += msg;
  line += " in section ";
  line += zwk::fmt::I(static_cast<int64_t>(z.seg.section_no) - 1, 3);
  line += "  ******";
  if (line.size() > 160) line.resize(160);
  if (!(z.quiet & 1)) {
    const int32_t number = msg::kStoppedByPhysicalLimit;
    ERRNUM(&number);
    const int32_t list[3] = {context_unit(z, kUnitNmain), context_unit(z, kUnitNprim),
                             context_unit(z, kUnitNterm)};
    const int32_t count = 3;
    int32_t unit = -1;
    while (MULTIWRITE(&unit, list, &count) & 1) {
      if (pipe_switch(PipeSwitch::kSegmentCountRuleAndBlankLine)) {
        zwk::uio::write_record(unit, "");
        zwk::uio::write_record(unit, line);
        zwk::uio::write_record(unit, "");
      } else {
        zwk::uio::write_record(unit, line);
      }
    }
    const int32_t nterm = context_unit(z, kUnitNterm);
    zwk::uio::flush(nterm);
    FFFFLUSH(&nterm);
  }
  zwk::ftext::assign(z.message, line);
}

bool pressure_below_limit(double pressure) noexcept {
  if (!std::isfinite(pressure)) return true;
  if (limits_off()) return false;
  const double minimum = pipe_switch(PipeSwitch::kNoTerminationChecks)
                             ? 14.7
                             : std::max(supp(Supp::kMinimumPressure), 0.147);
  return pressure < minimum;
}

namespace {

// The minimum-pressure termination at this pressure: status -1, the line.
void stop_for_low_pressure(PIPE_MAIN_CONTEXT& z, double pressure, int32_t& status) {
  status = -1;
  char text[80];
  if (!std::isfinite(pressure)) {
    zwk::ftext::assign(text, "Calculated pressure is not a number");
  } else if (pipe_switch(PipeSwitch::kAtmosphericPressureTextAndMapCode)) {
    zwk::ftext::assign(text, "Calculated pressure is less than atmospheric");
  } else if (pipe_switch(PipeSwitch::kLowPressureTextAndNoJointLoss)) {
    zwk::ftext::assign(text, "Calculated pressure is too low (" +
                                 zwk::fmt::F(pressure, 10, 7) + " psia)");
  } else {
    units::HFO1(text, "Calculated pressure is too low (", pressure, 102);
    const std::size_t n = zwk::ftext::last_nonblank(zwk::ftext::view(text));
    if (n < sizeof text) text[n] = ')';
  }
  z.seg.pin = pressure;
  z.seg.pout = pressure;
  PIPE_TERMINATION_MSG(z, zwk::ftext::view(text));
}

}  // namespace

void PIPE_CHECKP(PIPE_MAIN_CONTEXT& z, double pressure, int32_t& status) {
  status = 0;
  if (!pressure_below_limit(pressure)) return;
  stop_for_low_pressure(z, pressure, status);
}

bool pressure_refused_below_range(const PIPE_MAIN_CONTEXT& z, double low, double high,
                                  double temperature) noexcept {
  if (!(low < high) || !std::isfinite(low) || !std::isfinite(high) ||
      !std::isfinite(temperature) || limits_off())
    return false;
  const int32_t fluid = z.march.fluid_id;
  const double p_low = std::max(low, 0.0);
  double h = 0.0;
  int32_t rc = 0;
  NSFD_GPTFH(&fluid, &high, &temperature, &h, &rc);
  if (rc != NSFD_OK) return false;
  NSFD_GPTFH(&fluid, &p_low, &temperature, &h, &rc);
  return rc == NSFD_OUT_OF_RANGE;
}

void PIPE_CHECKP_REFUSED(PIPE_MAIN_CONTEXT& z, double low, double high, double temperature,
                         int32_t& status) {
  if (status != NSFD_OUT_OF_RANGE || !pressure_refused_below_range(z, low, high, temperature))
    return;
  stop_for_low_pressure(z, std::max(low, 0.0), status);
}

void PIPE_CHECKV(PIPE_MAIN_CONTEXT& z, double velocity, double sonic, int32_t& status) {
  status = 0;
  const bool finite = std::isfinite(velocity) && std::isfinite(sonic);
  if (finite &&
      (limits_off() || pipe_switch(PipeSwitch::kNoSupersonicCheck) || !(velocity > sonic)))
    return;
  status = -1;
  PIPE_TERMINATION_MSG(z, finite ? "Calculated fluid velocity is supersonic"
                                 : "Calculated fluid velocity is not a number");
}

void PIPE_CHECKCH(PIPE_MAIN_CONTEXT& z) {
  z.seg.pout = 13.7;
  PIPE_TERMINATION_MSG(z, "Choke in supercritical flow");
}

}  // namespace pipe_eng
