// Correlation names: the keyword table, the long names and their
// resolution into the codes of a correlation set.
#include "engines/components/pipe/model/correlation_names.h"

#include <cstring>
#include <string>

#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/blank_pack.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/text_compare.h"
#include "engines/zwklib/common/text_lengths.h"

namespace pipe_eng {

namespace ft = zwk::ftext;

namespace {

struct RowText {
  const char* keyword;
  const char* pressure_loss;
  const char* holdup;
  const char* map;
  const char* source;
};

constexpr RowText kRows[kCorrelationRows] = {
    {"ANSARI", "ANSARI", "NONE", "NONE", "ZWK"},
    {"BAXTHO", "BAXTHO", "NONE", "NONE", "TULSA"},
    {"BBO", "BBO", "BBO", "BB", "ZWK"},
    {"BBOTD", "BBO", "BBO", "TD", "ZWK"},
    {"BBR", "BBR", "BBR", "BB", "ZWK"},
    {"BBRTD", "BBR", "BBR", "TD", "ZWK"},
    {"ZWK", "ZWK2", "ZWK2", "TD", "ZWK"},
    {"DKAGAD", "DKAGAF", "DKAGA", "TD", "ZWK"},
    {"DKAGAF", "DKAGAF", "EATON", "TD", "ZWK"},
    {"DR", "DR", "DR", "DR", "ZWK"},
    {"DRTD", "DR", "DR", "TD", "ZWK"},
    {"FANBR", "FANBR", "NONE", "NONE", "TULSA"},
    {"GA", "GA", "GA", "GA", "ZWK"},
    {"GRAY", "GRAYM", "GRAY", "DR", "ZWK"},
    {"GRAYM", "GRAYM", "GRAY", "DR", "ZWK"},
    {"GRAYO", "GRAYO", "GRAY", "DR", "ZWK"},
    {"HBR", "HBR", "HBR", "ORK", "ZWK"},
    {"HBO", "HBO", "HBO", "ORK", "ZWK"},
    {"HBRDR", "HBR", "HBR", "DR", "ZWK"},
    {"LOCKMAR", "LOCKMAR", "LOCKMAR", "LOCKMAR", "ZWK"},
    {"LOCKMARTD", "LOCKMAR", "LOCKMAR", "TD", "ZWK"},
    {"MB", "MB", "MB", "MB", "ZWK"},
    {"NOSLIP", "NOSLIP", "NOSLIP", "NOSLIP", "ZWK"},
    {"TIRAS11", "TIRAS11", "TIRAS11", "TIRAS11", "ZWK"},
    {"TIRAS10", "TIRAS10", "TIRAS10", "TIRAS10", "ZWK"},
    {"OLIEMANS", "OLIEMANS", "EATON", "TD", "ZWK"},
    {"ORK", "ORK", "ORK", "ORK", "ZWK"},
    {"POTCAR", "POTCAR", "NONE", "NONE", "TULSA"},
    {"TBB", "BB", "NONE", "NONE", "TULSA"},
    {"TDR", "DR", "NONE", "NONE", "TULSA"},
    {"TDUK", "DUKLER", "NONE", "NONE", "TULSA"},
    {"TGA", "GA", "NONE", "NONE", "TULSA"},
    {"THB", "HB", "NONE", "NONE", "TULSA"},
    {"THBO", "HB", "NONE", "NONE", "TULSA"},
    {"THBR", "HBR", "NONE", "NONE", "TULSA"},
    {"TMB", "MB", "NONE", "NONE", "TULSA"},
    {"TORK", "ORK", "NONE", "NONE", "TULSA"},
    {"XIAO", "XIAO", "NONE", "NONE", "ZWK"},
    {"ZHANG", "ZHANG", "NONE", "NONE", "ZWK"},
};

struct LongName {
  const char* name;
  const char* keyword;
};
constexpr LongName kLong[kLongNames] = {
    {"BeggsBrillRevised", "BBR"},     {"BeggsBrillOriginal", "BBO"},
    {"DunnsRos", "DR"},               {"GoverAziz", "GA"},
    {"GrayModified", "GRAYM"},        {"GrayOriginal", "GRAYO"},
    {"HagedornBrownRevised", "HBR"},  {"HagedornBrownOriginal", "HBO"},
    {"MukherjeeBrill", "MB"},         {"Tira", "TIRAS11"},
    {"Orkiszewski", "ORK"},
};

std::array<CorrelationRow, kCorrelationRows> built_in_table() {
  std::array<CorrelationRow, kCorrelationRows> t{};
  for (int i = 0; i < kCorrelationRows; ++i) {
    ft::assign(t[i].keyword, kRows[i].keyword);
    ft::assign(t[i].pressure_loss, kRows[i].pressure_loss);
    ft::assign(t[i].holdup, kRows[i].holdup);
    ft::assign(t[i].map, kRows[i].map);
    ft::assign(t[i].source, kRows[i].source);
  }
  return t;
}

// The comparison text of a name: up to its first NUL, without trailing
// blanks.
std::string_view comparison_text(std::string_view t) noexcept {
  const std::size_t nul = t.find('\0');
  if (nul != std::string_view::npos) t = t.substr(0, nul);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

bool blank_name(std::string_view t) noexcept {
  for (char c : comparison_text(t))
    if (c != ' ') return false;
  return true;
}

// The first row whose keyword the working copy abbreviates, or -1.
int find_row(std::string_view copy) {
  const auto& table = correlation_names_state().table;
  for (int i = 0; i < kCorrelationRows; ++i)
    if (zwk::CCFA(copy, ft::view(table[i].keyword))) return i;
  return -1;
}

void pack(std::string& w) {
  int32_t n = 0;
  zwk::PACKCS(std::span<char>(w.data(), w.size()), n);
}

// Removes the first occurrence of what in w when it begins at the second
// character or later.
void remove_first_inner(std::string& w, std::string_view what) {
  const std::size_t at = w.find(what);
  if (at == std::string::npos || at == 0) return;
  w.erase(at, what.size());
  w.append(what.size(), ' ');
}

}  // namespace

CorrelationNamesState& correlation_names_state() {
  static CorrelationNamesState state{built_in_table()};
  return state;
}

void correlation_names_state_reset() { correlation_names_state().table = built_in_table(); }

void CORRTYPE(std::string_view name, std::span<char> pressure_loss, std::span<char> holdup,
              std::span<char> map, std::span<char> source, int32_t& status) {
  PIPE_TRACE("corrtype");
  auto& table = correlation_names_state().table;
  if (pipe_switch(PipeSwitch::kBeggsBrillMapCodes)) {
    ft::assign(table[16].map, "BB");
    ft::assign(table[17].map, "BB");
  }
  status = 0;
  // An all-blank name abbreviates every keyword and so takes the first row.
  std::string copy(name);
  pack(copy);
  int row = find_row(copy);
  if (row < 0) {
    zwk::UTOL(std::span<char>(copy.data(), copy.size()));
    remove_first_inner(copy, "and");
    remove_first_inner(copy, "&");
    pack(copy);
    for (const LongName& ln : kLong) {
      if (zwk::CCFA(copy, ln.name)) {
        row = find_row(ln.keyword);
        break;
      }
    }
  }
  if (row >= 0) {
    const CorrelationRow& r = table[row];
    ft::assign(pressure_loss, comparison_text(ft::view(r.pressure_loss)));
    ft::assign(holdup, comparison_text(ft::view(r.holdup)));
    ft::assign(map, comparison_text(ft::view(r.map)));
    ft::assign(source, comparison_text(ft::view(r.source)));
    return;
  }
  if (name.size() >= 4 && name.substr(0, 4) == "USER") {
    ft::assign(pressure_loss, name);
    ft::assign(holdup, name);
    ft::assign(map, name);
    ft::assign(source, "ZWK");
    return;
  }
  status = 1;
}

void PIPE_SECTOR_UNPACK_CORRS_I(PIPE_SECTOR* sector, int32_t& status) {
  PIPE_TRACE("pipe_sector_unpack_corrs");
  status = 0;
  if (!sector) {
    status = 1;
    return;
  }
  bool failed = false;
  for (CORRELATION_SET* set : {&sector->methods.vertical, &sector->methods.horizontal}) {
    if (blank_name(ft::view(set->keyword))) continue;
    int32_t st = 0;
    CORRTYPE(ft::view(set->keyword), set->pressure_loss_code, set->holdup_code, set->map_code,
             set->source_code, st);
    if (st != 0) failed = true;
    ft::assign(set->keyword, "");
  }
  if (failed) status = 1;
}

}  // namespace pipe_eng

// The accepted correlation names, for a host that lists them: rows 1 to 39
// the keywords of the table (which a name may abbreviate, the first matching
// row taken), rows 40 to 50 the long names. A name beginning with "USER" is
// a plug-in correlation and has no row.
extern "C" PIPE_API void pipe_correlation_name(int32_t row, char* name, int64_t name_len,
                                               int32_t* status) {
  zwk::c_entry_guard(status, [&] {
    int32_t st = 1;
    std::string_view text;
    if (row >= 1 && row <= pipe_eng::kCorrelationRows) {
      text = pipe_eng::comparison_text(
          pipe_eng::ft::view(pipe_eng::correlation_names_state().table[row - 1].keyword));
      st = 0;
    } else if (row > pipe_eng::kCorrelationRows &&
               row <= pipe_eng::kCorrelationRows + pipe_eng::kLongNames) {
      text = pipe_eng::kLong[row - pipe_eng::kCorrelationRows - 1].name;
      st = 0;
    }
    if (st == 0 && name && name_len > 0)
      pipe_eng::ft::assign(std::span<char>(name, static_cast<std::size_t>(name_len)), text);
    if (status) *status = st;
  });
}
