/*
 * Decides whether a pressure-loss, a holdup and a map code may be used together under a given
 * source. The codes are trimmed, then go either through the short Tulsa rules or through the
 * built-in rules, which test the map, then the holdup, then the pressure loss. The first rule that
 * fails builds its sentence with one of the form helpers and returns through reject, which stores
 * the text, prints it and supplies the status. One call therefore reports one problem at most, and
 * the stored text is shared by all callers.
 */
#include "engines/components/pipe/correlations/fcval.h"

#include <algorithm>
#include <string>

#include "engines/components/pipe/correlations/corr_env.h"
#include "engines/components/pipe/correlations/corr_report.h"
#include "engines/components/pipe/model/message_numbers.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/messages.h"

namespace pipe_eng {

namespace {

// Written by fcval and reject and handed out as a view by fcval_message, so a view kept from an
// earlier call changes when fcval runs again.
char g_message[100];

using zwk::ftext::trimmed;

// A prefix test lets variants share a rule: BBO and BBR both start with BB. A code shorter than
// the word does not match.
bool starts(std::string_view code, std::string_view word) {
  return code.size() >= word.size() && code.substr(0, word.size()) == word;
}
bool any_of(std::string_view code, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (code == w) return true;
  return false;
}

std::string form_a(std::string_view c, std::string_view s) {
  return std::string("The ") + std::string(c) + " correlation is not available in " +
         std::string(s) + " source.";
}
// For codes that demand their own partners, so c is named twice: MB as a map gives "The MB flow
// regime map can only be used with the MB pressure loss and holdup."
std::string form_b(std::string_view c, std::string_view k, std::string_view l) {
  return std::string(" The ") + std::string(c) + " " + std::string(k) + " can only be used with the " +
         std::string(c) + " " + std::string(l) + ".";
}
// For a clash of two codes: holdup DR with map BB gives "The DR holdup correlation cannot be used
// with the BB flow regime."
std::string form_d(std::string_view c, std::string_view k, std::string_view o, std::string_view l) {
  return std::string(" The ") + std::string(c) + " " + std::string(k) + " cannot be used with the " +
         std::string(o) + " " + std::string(l) + ".";
}
std::string form_t(std::string_view s) {
  return std::string("In ") + std::string(s) +
         " source, the HOLDUP= and MAP= values must be set to NONE, or to the same as the PLOSS=.";
}

// The message is stored before it is printed, so the output units and fcval_message show the same
// text. Units with a number of zero or less are skipped.
int32_t reject(const std::string& message, std::string_view header) {
  zwk::ftext::assign(g_message, message);
  const std::string_view msg(g_message, static_cast<std::size_t>(zwk::ftext::efflen(
                                            std::string_view(g_message, sizeof g_message))));
  const std::string_view head =
      header.substr(0, static_cast<std::size_t>(std::max(0, zwk::ftext::efflen(header))));
  for (int32_t u : {unit_nmain(), unit_nterm(), unit_nprim()}) {
    if (u <= 0) continue;
    unit_write(u, "");
    unit_write(u, "");
    unit_write(u, " Input Data Error: invalid flow correlation combination.");
    unit_write(u, "");
    unit_write(u, " " + std::string(head));
    unit_write(u, "");
    unit_write(u, " " + std::string(msg));
    unit_write(u, "");
  }
  // The local view msg does not hide the namespace here, because a name before :: is looked up
  // among namespaces and types, not variables.
  report_number(msg::kCorrelationCombination);
  return kStatusInputError;
}

}  // namespace

std::string_view fcval_message() {
  return std::string_view(g_message, static_cast<std::size_t>(zwk::ftext::efflen(
                                         std::string_view(g_message, sizeof g_message))));
}

int32_t fcval(std::string_view ploss, std::string_view holdup, std::string_view map,
              std::string_view source, std::string_view header) {
  const std::string_view P = trimmed(ploss), H = trimmed(holdup), M = trimmed(map),
                         S = trimmed(source);
  zwk::ftext::assign(g_message, "");

  // Tulsa rules.
  const bool tulsa_model = any_of(P, {"ANSARI", "ZHANG", "XIAO"});
  // The three models are held to the Tulsa rules even when the source is ZWK, in line with the
  // routing of FLOW, which sends them to the Tulsa library from there.
  if (S != "ZWK" || tulsa_model) {
    // A source of neither library (a name that did not resolve leaves it
    // blank) is the host's input, not a fault of the engine: a validation
    // error like any bad combination.
    if (S != "TULSA" && !tulsa_model) {
      // A source with blanks, control characters or bytes outside ASCII would garble the message,
      // so "any" is printed in its place. The separate test for an empty source is needed because
      // all_of is true for no characters.
      const bool plain = std::all_of(S.begin(), S.end(), [](char c) { return c > ' ' && c < 127; });
      return reject(form_a(P.empty() ? "named" : P, S.empty() || !plain ? "any" : S), header);
    }
    const bool known = any_of(P, {"ORK", "GA", "DUKLER", "MB", "DR", "POTCAR", "BAXTHO", "FANBR",
                                  "ZHANG", "ANSARI", "XIAO"}) ||
                       starts(P, "BB") || starts(P, "HB");
    if (!known) return reject(form_a(P, S), header);
    // Holdup and map are judged separately: ANSARI with NONE and ANSARI passes, ANSARI with NONE
    // and DR does not. A blank code is neither NONE nor the loss code and is refused.
    if (!((H == "NONE" || H == P) && (M == "NONE" || M == P))) return reject(form_t(S), header);
    return 0;
  }

  // Built-in rules. An unknown code is reported and refused: accepted, it
  // would reach the dispatch with no method behind it. A pressure-loss code of the external steady-state
  // library reaches the built-in dispatch only as a plug-in ("USER"); under
  // its own name it would end the job at the first segment, so it is
  // refused here.
  if (starts(P, "TIRA")) return reject(form_a(P, "ZWK"), header);
  // All three codes must be blank to pass here; a single blank one goes on and is refused as
  // unknown. A map starting with USER accepts the set without looking at the holdup, and at the
  // pressure loss only for the TIRA test above.
  if ((P.empty() && H.empty() && M.empty()) || starts(M, "USER")) return 0;

  // Map.
  {
    const std::string_view K = "flow regime map", L = "pressure loss and holdup";
    // "MGA" is a map of the dispatch as well: not an internal error.
    if (any_of(M, {"DR", "TD", "BB", "GA", "ORK", "MGA"})) {
    } else if (starts(M, "TIRA") || starts(M, "USER") || any_of(M, {"NOSLIP", "LOCKMAR", "MB"})) {
      if (!(P == M && H == M)) return reject(form_b(M, K, L), header);
    } else if (any_of(M, {"DUKLER", "NONE"})) {
      return reject(form_a(M, "ZWK"), header);
    } else {
      report_interr("invalid map in routine FCVAL:", M);
      return reject(form_a(M, "ZWK"), header);
    }
  }
  // Holdup.
  {
    const std::string_view K = "holdup correlation";
    // These holdups fit any accepted map. Whether the pressure loss tolerates them is settled in
    // its own block: HB losses, for example, refuse EATON.
    if (any_of(H, {"ZWK1", "ZWK2", "ZWK", "DKAGA", "EATON", "BRIMIN", "BRIMIN2", "HB", "HBO", "HBR",
                   "SHIPPEN"})) {
    } else if (H == "DR") {
      if (!any_of(M, {"DR", "TD"})) return reject(form_d(H, K, M, "flow regime"), header);
    } else if (any_of(H, {"BB", "BBO", "BBR"})) {
      if (!any_of(M, {"BB", "TD"})) return reject(form_d(H, K, M, "flow regime"), header);
    } else if (any_of(H, {"TIRA", "TIRAS11", "USER", "MB", "LOCKMAR", "NOSLIP"})) {
      if (P != H) return reject(form_b(H, K, "flow regime and pressure loss"), header);
    } else if (H == "GA") {
      if (M != "GA") return reject(form_d(H, K, M, "flow regime"), header);
    } else if (H == "ORK") {
      if (!(M == "ORK" && P == "ORK"))
        return reject(form_b(H, K, "flow regime and pressure loss"), header);
    } else if (any_of(H, {"GRAY", "GRAY1", "GRAY2", "GRAYO", "GRAYM"})) {
      // Checked from both sides: a GRAY holdup needs a GRAY loss here, and a GRAY loss needs a
      // GRAY holdup below. The variants may differ, so GRAY1 with GRAYO passes.
      if (!starts(P, "GRAY")) return reject(form_d(H, K, P, "pressure loss"), header);
    } else if (any_of(H, {"DUKLER", "NONE"})) {
      return reject(form_a(H, "ZWK"), header);
    } else {
      report_interr(" invalid holdup in routine FCVAL:", H);
      return reject(form_a(H, "ZWK"), header);
    }
  }
  // Pressure loss.
  {
    const std::string_view K = "pressure loss correlation";
    if (P == "DR") {
      // The holdup is left open: DR with holdup EATON and map TD is accepted, while DR with map BB
      // is refused.
      if (!any_of(M, {"DR", "TD"})) return reject(form_d(P, K, M, "flow regime"), header);
    } else if (P == "DKAGAF" || starts(P, "BB") || starts(P, "ZWK") || starts(P, "USER") ||
               any_of(P, {"ORKIS", "NOSLIP", "OLIEMANS", "MB"})) {
    } else if (P == "LOCKMAR") {
      if (H != P) return reject(form_b(P, K, "holdup and flow regime"), header);
    } else if (P == "GA") {
      if (M != P) return reject(form_d(P, K, M, "flow regime"), header);
    } else if (P == "ORK") {
      if (!(M == P && H == P)) return reject(form_b(P, K, "holdup and flow regime"), header);
    } else if (starts(P, "HB")) {
      // This binds one way only. An HB loss needs an HB holdup, but an HB holdup may go with
      // another loss, such as BB.
      if (!starts(H, "HB")) return reject(form_d(P, K, H, "holdup"), header);
    } else if (starts(P, "GRAY")) {
      if (!starts(H, "GRAY")) return reject(form_d(P, K, H, "holdup"), header);
    } else if (any_of(P, {"DUKLER", "NONE"})) {
      return reject(form_a(P, "ZWK"), header);
    } else {
      report_interr("invalid ploss in routine FCVAL:", P);
      return reject(form_a(P, "ZWK"), header);
    }
  }
  return 0;
}

}  // namespace pipe_eng

extern "C" PIPE_API void PIPE_FCVAL(const char* ploss, const char* holdup, const char* map,
                                    const char* source, const char* header, int32_t* ierr,
                                    int64_t ploss_len, int64_t holdup_len, int64_t map_len,
                                    int64_t source_len, int64_t header_len) {
  zwk::c_entry_guard(ierr, [&] {
    auto sv = [](const char* p, int64_t n) {
      // Testing n first keeps a negative length from turning into a huge unsigned size.
      return p && n > 0 ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view{};
    };
    const int32_t st = pipe_eng::fcval(sv(ploss, ploss_len), sv(holdup, holdup_len), sv(map, map_len),
                                       sv(source, source_len), sv(header, header_len));
    if (ierr) *ierr = st;
  });
}
