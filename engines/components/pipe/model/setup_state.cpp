#include "engines/components/pipe/model/setup_state.h"

#include <cstring>

#include "engines/components/pipe/model/switches.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

HOST_SETTINGS make_settings_image() {
  HOST_SETTINGS s;
  std::memset(&s, 0, sizeof s);
  s.input_column = 1;
  s.output_column = 1;
  // offset: the later entries of a run (the slug-tracking tuning values).
  auto set = [&s](Supp k, double v, int offset = 0) {
    s.supp[static_cast<int>(k) + offset - 1] = v;
  };
  set(Supp::kOrkiszewskiHoldupFloorUp, 1.0);
  set(Supp::kOrkiszewskiHoldupFloorOther, 0.1);
  set(Supp::kOrkiszewskiFloorNote, 0.0);
  set(Supp::kAbortEnergyBalance, 0.0);
  set(Supp::kEnergyBalanceTolerance, 0.1);
  set(Supp::kTaitelDuklerRootExtrapolation, 1.34);
  set(Supp::kTaitelDuklerRootIterations, 4.0);
  set(Supp::kTaitelDuklerRootBracketTolerance, 0.001);
  set(Supp::kSegmentFirstTest, 0.0);
  set(Supp::kXiaoMinimumVelocityAndWaterDensityCap, 0.02);
  set(Supp::kAdapterWaterDensityCapOn, 0.0);
  set(Supp::kOrkiszewskiWaterCutBlendFirst, 75.0);
  set(Supp::kOrkiszewskiWaterCutBlendSecond, 75.0);
  set(Supp::kOrkiszewskiVelocityBlendFirst, 8.0);
  set(Supp::kOrkiszewskiVelocityBlendSecond, 12.0);
  set(Supp::kOrkiszewskiConstraintIterations, 0.0);
  set(Supp::kFlowCallsPerPressureStep, 1.0);
  set(Supp::kSegmentIterationLimit, 20.0);
  set(Supp::kAmbientRayleighLimit, 0.0);
  set(Supp::kAmbientFreeConvectionFactor, 0.0);
  set(Supp::kAmbientFreeConvectionExponent, 0.0);
  set(Supp::kOverallTemperatureTolerance, 0.05);
  set(Supp::kSubstepGrowthCap, 4.0);
  set(Supp::kHoldupCap, 0.0);
  set(Supp::kHoldupCapOfNoSlip, 0.0);
  set(Supp::kInhouseFilmMoodyMethod, 0.0);
  set(Supp::kMoodyMethodOverride, 0.0);
  set(Supp::kSlugTrackingCalls, 1.0);
  set(Supp::kFilmRatioTemperatureDifference, 10.0);
  set(Supp::kShellInnerWallFactor, 1.0);
  set(Supp::kMinimumPressure, 0.0);
  set(Supp::kOverallUTolerance, 1e-05);
  set(Supp::kGroundShapeFloor, 1.01);
  set(Supp::kGroundShapeOffset, PIPE_UNSET_REAL);
  set(Supp::kEnergyBalanceFirstTest, 2.0);
  set(Supp::kEnergyBalanceStep, 0.5);
  set(Supp::kHorizontalWellDenominatorFloor, 0.5);
  set(Supp::kElevationHydrostaticCap, 0.0);
  set(Supp::kElevationFrictionRatioCap, 0.0);
  set(Supp::kHorizontalWellRateFactor, 1.0);
  set(Supp::kSlugTrackingTuningFirst, 1.0);
  set(Supp::kSlugTrackingTuningFirst, 1.0, 1);
  set(Supp::kSlugTrackingTuningFirst, 1.0, 2);
  set(Supp::kSlugTrackingTuningFirst, 0.67, 3);
  set(Supp::kSlugTrackingTuningFirst, 1.0, 4);
  set(Supp::kSegmentAbsoluteTolerance, 0.1);
  set(Supp::kSegmentRelativeTolerance, 0.0003);
  set(Supp::kHagedornBrownBubbleBand, 0.5);
  set(Supp::kColebrookTolerance, 1e-12);
  set(Supp::kSegregatedSlugStatistics, PIPE_UNSET_REAL);
  return s;
}

void fill_at_load(PipeSetupState& st) {
  st.settings = host_settings_image();
  for (auto& sw : st.switches) sw = PIPE_FALSE;
  st.trace_flag = PIPE_FALSE;
  for (auto& u : st.io_units) u = -1;
  for (auto& c : st.callbacks) c = nullptr;
  st.twiddle_flag = 0;
  st.module_handle = nullptr;
}

PipeSetupState make_at_load() {
  PipeSetupState st;
  fill_at_load(st);
  return st;
}

}  // namespace

const HOST_SETTINGS& host_settings_image() {
  static const HOST_SETTINGS image = make_settings_image();
  return image;
}

PipeSetupState& pipe_setup_state() {
  static PipeSetupState state = make_at_load();
  return state;
}

void pipe_setup_state_reset() { fill_at_load(pipe_setup_state()); }

PipeTrace::PipeTrace(int32_t& handle, std::string_view name) noexcept
    : handle_(&handle), name_(name), active_(trace_on()) {
  if (active_) LOGIN(handle_, name_.data(), static_cast<int64_t>(name_.size()));
}

PipeTrace::~PipeTrace() {
  if (active_) LOGOUT(handle_, name_.data(), static_cast<int64_t>(name_.size()));
}

}  // namespace pipe_eng

extern "C" PIPE_API void pipe_settings_image(HOST_SETTINGS* settings) {
  if (settings) *settings = pipe_eng::host_settings_image();
}
