#pragma once
// Input unpacking before a section is marched, the stream flash of the
// march and the flow area and hydraulic diameter of the conduit.
#include <cstdint>

#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// Every step below in order; the first non-zero status ends it.
void SCATTER(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, PIPE_SECTION& section, int32_t& status);
void SCATTER_STREAM(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, int32_t& status);
void SCATTER_POINT_DATA(PIPE_MAIN_CONTEXT& z, const PIPE_POINT_DATA& point, int32_t& status);
void SCATTER_METHODS_DATA(PIPE_MAIN_CONTEXT& z, const PIPE_METHODS_DATA& methods,
                          int32_t& status);
void SCATTER_DHTD(PIPE_MAIN_CONTEXT& z, const PIPE_DHTD* dhtd);
void SCATTER_ETC(PIPE_MAIN_CONTEXT& z, const PIPE_FURTHER_OPTIONS& further);
void SCATTER_WAX(PIPE_MAIN_CONTEXT& z, const PIPE_SECTION& section);

// Puts p, t, h on the stream and has the stream manager flash it. The status
// is the first failing call's (the state resolution, then the full flash);
// an undefined t or h receives the flashed value on success.
// The last state the stream manager refused in the march (status 0: none
// since the clear), kept so that a call ended by it can say what was asked.
// subject names the state ("the state", "the layer state of the
// completion", ...): a text of static storage.
struct FlashRefusal {
  int32_t status = 0;
  double pressure = 0.0, temperature = 0.0, enthalpy = 0.0, rate = 0.0;
  char rate_type[4] = {' ', ' ', ' ', ' '};
  const char* subject = "the state";
};
FlashRefusal& flash_refusal();
// Keeps a refused state of the stream (status not 0).
void keep_flash_refusal(const FLUID_STREAM& stream, int32_t status,
                        const char* subject = "the state");
// Keeps a refused state asked for by pressure and temperature alone (an
// enthalpy look-up), at the march's rate.
void keep_state_refusal(const PIPE_MAIN_CONTEXT& z, double pressure, double temperature,
                        int32_t status, const char* subject = "the state");
// Reports the kept refusal on the message unit, through the error library
// and into the context's message: the quantities and values of the state.
void report_flash_refusal(PIPE_MAIN_CONTEXT& z);

void PIPE_MBAL4(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& p, double& t, double& h,
                int32_t& status);
// PIPE_MBAL4 without the full flash: the stream manager's state step alone
// brings the stream to the state and checks it (the same notes, statuses and
// returned T and H); the phase properties stay those of the last flash. For
// a state whose properties nothing reads before the next flash.
void PIPE_MBAL4_STATE(PIPE_MAIN_CONTEXT& z, FLUID_STREAM& stream, double& p, double& t,
                      double& h, int32_t& status);

// Flow area (ft2) and hydraulic diameter (ft) of the context's conduit; the
// wetted perimeter of an annulus goes into the current segment results. A
// conduit that a deposit has closed (effective diameter at or below 0, or an
// annulus whose effective diameter is not above the tubing) gets area 0.
void SET_EHD(PIPE_MAIN_CONTEXT& z);

}  // namespace pipe_eng
