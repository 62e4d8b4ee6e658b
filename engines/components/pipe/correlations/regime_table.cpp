#include "engines/components/pipe/correlations/regime_table.h"

#include <cstdint>

#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "platform/kvo/kvo.h"
#include "platform/zwkq/zwkq.h"

namespace pipe_eng {

namespace {

struct RegimeRow {
  const char* code;  // 2 characters
  const char* name;  // 30 characters, blank-padded
};

// Names padded to 30 characters.
constexpr RegimeRow kRows[] = {
    {"? ", "Undefined                     "},
    {"Sm", "Smooth                        "},
    {"St", "Stratified                    "},
    {"A ", "Annular                       "},
    {"Sl", "Slug                          "},
    {"B ", "Bubble                        "},
    {"Sg", "Segregated                    "},
    {"T ", "Transition                    "},
    {"I ", "Intermittent                  "},
    {"D ", "Distributed                   "},
    {"Ss", "Strat. Smooth                 "},
    {"Sw", "Strat. Wavy                   "},
    {"Sd", "Strat. Dispersed              "},
    {"Ad", "Annular Disp.                 "},
    {"Is", "Intermit./Slug                "},
    {"C ", "Churn                         "},
    {"Db", "Dispersed Bubble              "},
    {"Sp", "Single Phase                  "},
    {"M ", "Mist                          "},
    {"L ", "Liquid                        "},
    {"G ", "Gas                           "},
    {"De", "Dense Phase                   "},
    {"Am", "Annular Mist                  "},
    {"2 ", "Two Phase                     "},
    {"W ", "Wave                          "},
    {"Dp", "Dispersed                     "},
    {"P ", "Plug                          "},
    {"Tb", "Tr. Bubble/Slug               "},
    {"Tf", "Tr. Froth/Slug                "},
    {"H ", "Heading                       "},
    {"O ", "Oil                           "},
    {"Ow", "Oil/Water                     "},
    {"Wo", "Water/Oil                     "},
    {"Wa", "Water                         "},
    {"F ", "Froth                         "},
    {"F ", "Strat. 3-phase                "},
    {"B ", "Bubbly                        "},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 37, "regimes -1..35");

const RegimeRow& row(int n) noexcept {
  if (n < kRegimeFirst || n > kRegimeLast) n = kRegimeFirst;
  return kRows[n - kRegimeFirst];
}

}  // namespace

std::string_view REGIME_CODES(int n) noexcept { return std::string_view(row(n).code, 2); }
std::string_view REGIME_NAMES(int n) noexcept { return std::string_view(row(n).name, 30); }

void PIPE_WRONGF(std::string_view method, std::string_view quantity, std::string_view regime_text) {
  EMAN_DATA_C3(regime_text.data(), method.data(), quantity.data(),
               static_cast<int64_t>(regime_text.size()), static_cast<int64_t>(method.size()),
               static_cast<int64_t>(quantity.size()));
  const int32_t number = msg::kRegimeNotRecognised;
  int32_t status = 0;
  TORV_ERROR_CASE_ABORT(&number, &status);
}

}  // namespace pipe_eng
