#pragma once
// The Tulsa model library as a correlation source: inputs prepared from the
// context, the stream and the bounded values, the option text turned into
// the library's flags, one TULSAI call per segment, and the library's regime
// index translated into the engine's regime text and number.
#include <cstdint>
#include <string_view>

#include "engines/components/pipe/correlations/limited_values.h"
#include "engines/components/pipe/model/context.h"
#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

// The library's integer flags chosen by the pressure-loss code and the
// option text (the whole upper-cased text must equal the option word); flags
// 0/1, no units.
struct TulsaFlags {
  int32_t palmer = 1, triggia = 1, eaton = 1, revised_hb = 0, griffith = 1;
  pipe_logical slug = PIPE_TRUE;
  bool zero_roughness = false;  // "BBO": the relative roughness is passed as 0
};
TulsaFlags tulsa_flags(std::string_view loss_code, std::string_view options) noexcept;

// Regime text (30 characters, blank-padded) and number of the library's
// regime index k for a pressure-loss code; matched is false for a code
// without a row (text and number are then left alone). not_converged picks a row's unconverged text; zhang_word the
// regime word of the "ZHANG" code. An index out of a row's range gives its
// out-of-range text and number -1.
struct TulsaRegime {
  bool matched = false;
  std::string_view text;
  int32_t number = -1;
};
TulsaRegime tulsa_regime(std::string_view loss_code, int32_t k, bool not_converged,
                         std::string_view zhang_word) noexcept;

// Method name of a pressure-loss code ("" for a code without a row); no units.
std::string_view tulsa_method_name(std::string_view loss_code) noexcept;

// Holdup z.seg.hl (-), gradients z.seg.dpag/dpeg/dpfg (psi/ft), Reynolds number
// (-) and regime of the segment from one library call, inputs from z, s and lv
// in their own units. ierr is left as the caller set it, or set to 1 when the
// library reports errors; the context then holds no gradients of this call
// (they are unset).
void TULSA_PIPE(PIPE_MAIN_CONTEXT& z, const FLUID_STREAM& s, const LIMITED_VALUES& lv,
                int32_t& ierr);

}  // namespace pipe_eng
