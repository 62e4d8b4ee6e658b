#pragma once
// The plug-in correlation layer: the segment's flow state in SI units in a
// fixed interface block, the call of the external routine through the
// adapter of its link type, and its results back into the context.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// The interface block an external routine reads and writes field by field
// (SI units; little-endian, 8-byte reals, 4-byte integers, blank-padded
// texts).
struct USERCORR_BLOCK {
  double USL, USG, USHT, USW;  // superficial liquid, gas, oil, water velocity, m/s
  double ROL, ROG;             // kg/m3
  double VISL, VISG;           // Pa s
  double EPS, DIAM;            // m
  double FI;                   // degrees, positive upward
  double P;                    // Pa
  double WCUT;                 // fraction
  double ROW, VISW, ROH, VISH;
  double DXSEG, DZSEG, DLSEG;  // m
  double SIGMA, SIGWG, SIGHG, SIGWH;  // N/m
  double RFIRST;
  double DP, fricgrad, elevgrad, accgrad;  // Pa/m
  double WAT, H;
  int32_t id, ii, ISTAT;
  char MSG[150];
  char LIBTEXT[12];
  char LINKCONV[8];
  char padding[2];
  double EXTRA[100];
};
static_assert(sizeof(USERCORR_BLOCK) == 1232, "interface block size");
static_assert(offsetof(USERCORR_BLOCK, USL) == 0 && offsetof(USERCORR_BLOCK, USG) == 8 &&
              offsetof(USERCORR_BLOCK, USHT) == 16 && offsetof(USERCORR_BLOCK, USW) == 24 &&
              offsetof(USERCORR_BLOCK, ROL) == 32 && offsetof(USERCORR_BLOCK, ROG) == 40 &&
              offsetof(USERCORR_BLOCK, VISL) == 48 && offsetof(USERCORR_BLOCK, VISG) == 56 &&
              offsetof(USERCORR_BLOCK, EPS) == 64 && offsetof(USERCORR_BLOCK, DIAM) == 72 &&
              offsetof(USERCORR_BLOCK, FI) == 80 && offsetof(USERCORR_BLOCK, P) == 88 &&
              offsetof(USERCORR_BLOCK, WCUT) == 96 && offsetof(USERCORR_BLOCK, ROW) == 104 &&
              offsetof(USERCORR_BLOCK, VISW) == 112 && offsetof(USERCORR_BLOCK, ROH) == 120 &&
              offsetof(USERCORR_BLOCK, VISH) == 128 && offsetof(USERCORR_BLOCK, DXSEG) == 136 &&
              offsetof(USERCORR_BLOCK, DZSEG) == 144 && offsetof(USERCORR_BLOCK, DLSEG) == 152 &&
              offsetof(USERCORR_BLOCK, SIGMA) == 160 && offsetof(USERCORR_BLOCK, SIGWG) == 168 &&
              offsetof(USERCORR_BLOCK, SIGHG) == 176 && offsetof(USERCORR_BLOCK, SIGWH) == 184 &&
              offsetof(USERCORR_BLOCK, RFIRST) == 192 && offsetof(USERCORR_BLOCK, DP) == 200 &&
              offsetof(USERCORR_BLOCK, fricgrad) == 208 &&
              offsetof(USERCORR_BLOCK, elevgrad) == 216 &&
              offsetof(USERCORR_BLOCK, accgrad) == 224 && offsetof(USERCORR_BLOCK, WAT) == 232 &&
              offsetof(USERCORR_BLOCK, H) == 240 && offsetof(USERCORR_BLOCK, id) == 248 &&
              offsetof(USERCORR_BLOCK, ii) == 252 && offsetof(USERCORR_BLOCK, ISTAT) == 256 &&
              offsetof(USERCORR_BLOCK, MSG) == 260 && offsetof(USERCORR_BLOCK, LIBTEXT) == 410 &&
              offsetof(USERCORR_BLOCK, LINKCONV) == 422 &&
              offsetof(USERCORR_BLOCK, padding) == 430 && offsetof(USERCORR_BLOCK, EXTRA) == 432,
              "interface block offsets");

// The block's default image (marker values): reals -1e31, integers -17777, MSG and LIBTEXT
// a byte of value 1 then blanks, LINKCONV "unset!!!", zero padding.
USERCORR_BLOCK usercorr_block_image() noexcept;

// The value USERCORR presets an output with; still there after the call,
// the routine did not write it.
inline constexpr double kPluginPreset = -1.0e30;

// True when a routine's status says that its solution failed or was not
// attempted (any positive status outside the non-critical range 51..99) for
// the routine's ISTAT.
inline bool plugin_status_failed(int32_t istat) noexcept {
  return istat > 0 && !(istat >= 51 && istat <= 99);
}

// The message number msg::kPluginStatusBase + status of a plug-in report, or
// the general one (msg::kPluginOtherStatus) when the message table has no
// text for that status.
int32_t plugin_message_number(int32_t istat) noexcept;

// The plug-in regime text of the context := prefix followed by the name of
// regime number n (cut to 30 characters).
void set_plugin_regime_text(PIPE_MAIN_CONTEXT& z, std::string_view prefix, int32_t n);

// ---- The rules of one call ---------------------------------------------

// The calling convention and adapter number of a set's link type: 1..1000
// "Compaq" with the number itself, 1001..2000 "Intel" with the number less
// 1000; kNone (number 0) for any other link type.
struct PluginLink {
  enum Convention { kNone, kCompaq, kIntel } convention;
  int32_t number;
};
PluginLink plugin_link(int32_t link_type) noexcept;
// True for the adapter numbers that have an adapter: 2 to 8, 11 and 21.
bool plugin_adapter_known(int32_t number) noexcept;

// The gradient parts of a plug-in result (psi/ft).
struct PluginGradients {
  double fric = 0.0, elev = 0.0, acc = 0.0, total = 0.0;
};
// The switches of a negative friction gradient: 687 recompute_elevation,
// 688 absolute, 689 absolute_with_elevation.
struct NegativeFrictionSwitches {
  bool recompute_elevation, absolute, absolute_with_elevation;
};
// A friction gradient below 0 mended by the switches: first (687) the
// elevation gradient := elev_from_density (sin(theta) rho_m / 144, psi/ft)
// and friction := total - elevation - acceleration, done when that is 0 or
// more; then (688 or 689) friction := |friction|, and under 689 elevation
// := total - |friction| - acceleration. Anything else is returned as given.
PluginGradients mend_negative_friction(PluginGradients g, double elev_from_density,
                                       const NegativeFrictionSwitches& sw) noexcept;
// The regime number of a routine's index id: id itself within -1..35, else
// -1 (an index outside the table names no regime).
int32_t plugin_regime_number(int32_t id) noexcept;
// True when a result carries the slug mark: ii 99 or more and id 2 or less.
bool plugin_slug_marked(int32_t ii, int32_t id) noexcept;
// The position (from 1) of the slug mark in floreg after its last
// non-blank character at last_nonblank (from 1, 0 for a blank text): two
// further on, at least 16 and at most 30.
std::size_t plugin_slug_mark_position(std::size_t last_nonblank) noexcept;

// One call of the external correlation routine of the active correlation
// set: holdup z.seg.hl (-) and water holdup, gradients dpfg/dpeg/dpag (psi/ft,
// from the block's Pa/m), regime text and number, Reynolds number and friction
// factor (-); loss_code is not used. name receives the set's display name;
// status is set positive (at least 2, after a report) when the call failed or
// a result is missing (nothing then reaches the context beyond the texts).
void USERCORR(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
              std::string_view loss_code, std::span<char> name, int32_t& status);

}  // namespace pipe_eng
