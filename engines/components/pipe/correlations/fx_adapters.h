#pragma once
// The call adapters of the plug-in correlation layer: one per kind of
// external routine, each building that routine's argument list from the
// interface block, calling it through the address it is given and putting
// its results back into the block (and, where the kind has them, the
// context's plug-in regime text and oil-water flags).
#include <cstdint>

#include "engines/components/pipe/correlations/usercorr.h"
#include "engines/components/pipe/model/context.h"

namespace pipe_eng {

// Argument lists of the external routines (every argument by reference,
// text lengths as 64-bit values). Kinds 2 to 6 end in their one text, so
// both conventions give the same call.
extern "C" {
using FxType2Fn = void (*)(float*, float*, float*, float*, float*, float*, float*, float*, float*,
                           float*, float*, float*, float*, float*, int32_t*, int32_t*, int32_t*,
                           char*, int64_t);
using FxType3Fn = void (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, int32_t*, int32_t*,
                           int32_t*, char*, int64_t);
using FxType4Fn = void (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, int16_t*, int16_t*,
                           double*, double*, double*, int16_t*, char*, int64_t);
using FxType5Fn = void (*)(int32_t*, int32_t*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, char*, int64_t);
using FxType6Fn = void (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, int16_t*, int16_t*, double*, double*, double*,
                           int16_t*, char*, int64_t);
// The external steady-state library: three-phase (37 arguments) and
// two-phase (20 arguments, then the message, the status and the library
// text). Each text's length follows it directly.
using FxType7Fn = void (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, int32_t*, double*, int32_t*, int32_t*, int32_t*,
                           int32_t*, double*, double*, double*, double*, double*, double*, double*,
                           double*, int32_t*, int32_t*, char*, int64_t, int32_t*, char*, int64_t);
using FxType8Fn = void (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                           double*, double*, double*, int32_t*, int32_t*, double*, double*, double*,
                           double*, double*, double*, int32_t*, char*, int64_t, int32_t*, char*,
                           int64_t);
// The "TU " plug-in: 29 arguments; the two regime codes of 3 characters
// have their lengths after the last argument ("Intel") or each directly
// after its code ("Compaq").
using FxType21IntelFn = void (*)(double*, double*, double*, double*, double*, double*, double*,
                                 double*, double*, double*, double*, double*, double*, double*,
                                 double*, double*, int32_t*, double*, double*, double*, double*,
                                 double*, double*, double*, char*, char*, int32_t*, int32_t*,
                                 double*, int64_t, int64_t);
using FxType21CompaqFn = void (*)(double*, double*, double*, double*, double*, double*, double*,
                                  double*, double*, double*, double*, double*, double*, double*,
                                  double*, double*, int32_t*, double*, double*, double*, double*,
                                  double*, double*, double*, char*, int64_t, char*, int64_t,
                                  int32_t*, int32_t*, double*);
// The slug-tracking routine: integers, 4-byte reals, texts of 256.
using FxType11Fn = void (*)(int32_t*, float*, char*, int64_t);
// The descriptive routines of a plug-in. Arguments whose types belong to
// the plug-in pass as untyped addresses. Under "Compaq" each text length
// follows its text; under "Intel" the lengths follow the last argument.
using FxDescriptnCompaqFn = void (*)(char*, int64_t, char*, int64_t, void*, void*);
using FxDescriptnIntelFn = void (*)(char*, char*, void*, void*, int64_t, int64_t);
using FxDescriptn2CompaqFn = void (*)(char*, int64_t, void*, char*, int64_t, void*, void*);
using FxDescriptn2IntelFn = void (*)(char*, void*, char*, void*, void*, int64_t, int64_t);
using FxDescriptn3CompaqFn = void (*)(char*, int64_t, void*);
using FxDescriptn3IntelFn = void (*)(char*, void*, int64_t);
using FxStub1cFn = void (*)(char*, int64_t);
using FxStub0sFn = void (*)();
}

// Module state of the adapters (kept for the whole job; tests reset it).
struct FxAdapterState {
  double type5_results[1024];  // the 70 results kept between calls, then room to spare
  char type5_options[40];
  int32_t type4_dumps = 0;
  int32_t lib_unit[2] = {-1, -1};   // debug-dump units of kinds 7 and 8
  int32_t dump_file_unit = -1;      // the unit of the debug dump file
  int32_t lib_calls[2] = {0, 0};    // debug calls of kinds 7 and 8
  int32_t lib_dumps[2] = {0, 0};    // error dumps of kinds 7 and 8
  double tau7[3] = {-999.0, -999.0, -999.0};  // TAUG, TAUO, TAUW of kind 7
  double tau8[2] = {-999.0, -999.0};          // TAUG, TAUO of kind 8
  int32_t idwh[3] = {0, 0, 0};
  char tu_codes[2][3];
  char tu_text[60];
  float type11_reals[150];
  FxAdapterState() noexcept;
};
// The adapters' state of the loaded library and its reset to the state at load.
FxAdapterState& fx_adapter_state();
void fx_adapter_state_reset();

// Most error dumps a kind writes in a job.
inline constexpr int32_t kMaxPluginDumps = 20;

// Regime number of the slug-tracking routine's flow-pattern index 0..11
// (KSLART_REGIME_MAP) and of the external library's regime index 0..8
// (TIRA_REGIME_MAP); -1 for any other.
int32_t KSLART_REGIME_MAP(int32_t index) noexcept;
int32_t TIRA_REGIME_MAP(int32_t index) noexcept;

// The input ranges of the two plug-in routines that take clamped inputs
// (the link-5 routine and the slug-tracking routine), in the block's units:
// USG usg_min..300 m/s, USL 1e-6..100 m/s and then at most 9998 USG; ROL
// 100..15000 kg/m3, ROG 0.001..1000 kg/m3; VISL, VISH, VISW 1e-6..10 Pa s,
// VISG 1e-7..0.01 Pa s; SIGMA, SIGHG, SIGWG 0.001..0.1 N/m; DIAM 1e-4..10 m;
// FI -89.99..89.99 deg; EPS 0..0.1 m. The routines differ in the smallest
// gas velocity they take, in whether the two velocities may be passed as
// they are (slug tracking under kSlugTrackingNoVelocityClamp) and in whether
// the oil and water densities are held to the liquid density's range (link
// 5) or left to the caller (slug tracking orders them after the clamp).
struct PluginInputRanges {
  double usg_min;            // m/s
  bool velocities;           // USL and USG held to their ranges
  bool oil_water_densities;  // ROH and ROW held to 100..15000 kg/m3
};
inline constexpr double kType5MinGasVelocity = 1e-6;         // m/s
inline constexpr double kSlugTrackingMinGasVelocity = 5e-5;  // m/s
// The block's inputs held in place to the ranges above.
void clamp_plugin_inputs(USERCORR_BLOCK& u, const PluginInputRanges& r) noexcept;

// The 16-bit copy of an integer (its low 16 bits); assigning it back to an
// int32_t sign-extends.
inline int16_t to_i2(int32_t v) noexcept { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Every adapter calls only when the block's convention word is "Compaq" or
// "Intel", and works in the block's SI units (m/s, kg/m3, Pa s, m, N/m, Pa,
// FI deg, gradients Pa/m). status is USERCORR's: an adapter that reports a
// failed call itself sets it positive (2).
// Kind 2: the block's inputs as 4-byte reals; out DP (Pa/m), H (-), id, ii, ISTAT, MSG.
void FX_TYPE2(USERCORR_BLOCK& u, void* routine);
// Kind 3: kind 2 with 8-byte reals, in place in the block.
void FX_TYPE3(USERCORR_BLOCK& u, void* routine);
// Kind 4: kind 3 plus the three gradients (Pa/m) and 16-bit integers; reports
// a status or message (kPluginReportsHere off) and sets the plug-in regime
// text of id.
void FX_TYPE4(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status);
// Kind 5: inputs clamped to the routine's ranges, options from the context;
// out H (-), the three gradients and DP (Pa/m), id mapped from its pattern.
void FX_TYPE5(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine);
// Kind 6: three-phase (oil, water, gas) form of kind 4, without report.
void FX_TYPE6(USERCORR_BLOCK& u, void* routine);
// Kinds 7 (three-phase) and 8 (two-phase) of the external library: gradients
// (Pa/m) turned positive along the flow, elevation as the rest of DP, WAT
// percent to fraction (kind 7), id mapped, "Tira " regime text; each reports
// a status or message itself.
void FX_TYPE7(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status);
void FX_TYPE8(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status);
// The "TU " plug-in: three-phase; out H, WAT (-), DP and gradients (Pa/m), the
// regime codes as text and number, EXTRA into the segment results; status unused.
void FX_TYPE21(PIPE_MAIN_CONTEXT& z, USERCORR_BLOCK& u, void* routine, int32_t& status);
// The slug-tracking routine, in and out through its parameter arrays (reals
// passed as 4-byte copies, in the routine's own units):
// ipar: 100 integers, rpar: 150 reals, cpar: 10 texts of 256 characters.
void FX_TYPE11(const USERCORR_BLOCK& u, void* routine, int32_t* ipar, double* rpar, char* cpar);

// The adapters of a plug-in's descriptive routines (the block is read only
// for its convention word): text40 is a text of 40 characters, text80 one of
// 80; a, b, c are the addresses of arguments of the plug-in's own types.
// Nothing is called under another convention word; no units.
// Argument orders under "Compaq" / "Intel":
//   FX_DESCRIPTN   (text40, 40, text80, 80, a, b) / (text40, text80, a, b, 40, 80)
//   FX_DESCRIPTN_2 (text40, 40, a, text80, 80, b, c) / (text40, a, text80, b, c, 40, 80)
//   FX_DESCRIPTN_3 (text80, 80, a) / (text80, a, 80)
//   FX_STUB1C      (text80, 80) under both; FX_STUB0S no arguments.
void FX_DESCRIPTN(const USERCORR_BLOCK& u, void* routine, char* text40, char* text80, void* a,
                  void* b);
void FX_DESCRIPTN_2(const USERCORR_BLOCK& u, void* routine, char* text40, void* a, char* text80,
                    void* b, void* c);
void FX_DESCRIPTN_3(const USERCORR_BLOCK& u, void* routine, char* text80, void* a);
void FX_STUB1C(const USERCORR_BLOCK& u, void* routine, char* text80);
void FX_STUB0S(const USERCORR_BLOCK& u, void* routine);

}  // namespace pipe_eng
