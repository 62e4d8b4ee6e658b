#include "engines/components/pipe/model/setup_state.h"

#include <cstring>

#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

HOST_SETTINGS make_settings_image() {
  HOST_SETTINGS s;
  std::memset(&s, 0, sizeof s);
  s.input_column = 1;
  s.output_column = 1;
  auto set = [&s](int k, double v) { s.supp[k - 1] = v; };
  set(2, 1.0);
  set(3, 0.1);
  set(4, 0.0);
  set(7, 0.0);
  set(14, 0.1);
  set(24, 1.34);
  set(25, 4.0);
  set(26, 0.001);
  set(27, 0.0);
  set(29, 0.02);
  set(30, 0.0);
  set(50, 75.0);
  set(51, 75.0);
  set(52, 8.0);
  set(53, 12.0);
  set(54, 0.0);
  set(57, 1.0);
  set(62, 20.0);
  set(66, 0.0);
  set(67, 0.0);
  set(68, 0.0);
  set(69, 0.05);
  set(70, 4.0);
  set(72, 0.0);
  set(73, 0.0);
  set(77, 0.0);
  set(78, 0.0);
  set(82, 1.0);
  set(83, 10.0);
  set(87, 1.0);
  set(88, 0.0);
  set(93, 1e-05);
  set(94, 1.01);
  set(95, PIPE_UNSET_REAL);
  set(96, 2.0);
  set(97, 0.5);
  set(124, 0.5);
  set(125, 0.0);
  set(126, 0.0);
  set(129, 1.0);
  set(131, 1.0);
  set(132, 1.0);
  set(133, 1.0);
  set(134, 0.67);
  set(135, 1.0);
  set(141, 0.1);
  set(142, 0.0003);
  set(144, 0.5);
  set(145, 1e-12);
  set(147, PIPE_UNSET_REAL);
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
