// Error-library stand-in: numbered reports with the staged message items,
// the fatal stop, unit lists, linear interpolation and the twiddle hook.
// The engine is single-threaded; so is this library's state.
#include "platform/kvo/kvo.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/kvo/testing.h"
#include "platform/zwkq/zwkq.h"

namespace {

constexpr std::size_t kMaxRecorded = 65536;
constexpr int32_t kKillerEndCode = 1;

struct Strings {
  std::string routine, text, line;
};

struct KvoState {
  int32_t out_unit = -1, msg_unit = -1, screen_unit = -1;
  FILE* stream = nullptr;  // host's stream; null: by the message unit
  int64_t twiddles = 0;
  // MULTIWRITE walk: the list it walks, the next position, the unit handed
  // out last.
  std::vector<int32_t> walk_list;
  std::size_t walk_next = 0;
  int32_t walk_last = -1;
  bool walking = false;
  std::deque<Strings> strings;  // addresses stay put while it grows
  std::vector<kvo_testing_report> reports;
};

KvoState& state() {
  static KvoState s;
  return s;
}

std::string_view arg_text(const char* p, int64_t len) noexcept {
  if (p == nullptr || len <= 0) return {};
  return standin::trimmed(std::string_view(p, static_cast<std::size_t>(len)));
}

FILE* message_stream() noexcept {
  const KvoState& s = state();
  if (s.stream != nullptr) return s.stream;
  return s.msg_unit == 6 ? stdout : stderr;
}

std::string format_real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string items_text(const zwkq_message_items& it) {
  std::string out;
  auto add = [&out](const std::string& s) {
    out += out.empty() ? " | items: " : "; ";
    out += s;
  };
  for (int32_t i = 0; i < it.n_texts && i < 8; ++i) add(it.texts[i]);
  for (int32_t i = 0; i < it.n_reals && i < 8; ++i) add(format_real(it.reals[i]));
  for (int32_t i = 0; i < it.n_ints && i < 8; ++i) add(std::to_string(it.ints[i]));
  return out;
}

// Writes and records one report. head is the start of the line ("Error
// 1145", "Warning", ...), body the text after ": " (may be empty). own_items
// are used instead of the staged ones when given.
void report(const char* routine, int32_t number, int32_t status, std::string head,
            std::string_view body, std::string text,
            const zwkq_message_items* own_items = nullptr) noexcept {
  try {
    zwkq_message_items items{};
    if (own_items != nullptr)
      items = *own_items;
    else
      zwkq_take_message_items(&items);

    std::string line = std::move(head);
    if (!body.empty()) {
      line += ": ";
      line += body;
    }
    line += items_text(items);
    FILE* f = message_stream();
    std::fprintf(f, "%s\n", line.c_str());
    std::fflush(f);

    KvoState& s = state();
    if (s.reports.size() >= kMaxRecorded) return;
    s.strings.push_back({routine, std::move(text), std::move(line)});
    const Strings& st = s.strings.back();
    kvo_testing_report r{};
    r.routine = st.routine.c_str();
    r.number = number;
    r.status = status;
    r.text = st.text.c_str();
    r.items = items;
    r.line = st.line.c_str();
    s.reports.push_back(r);
  } catch (...) {
    // A report must never unwind into the engine.
  }
}

std::string numbered_head(const char* kind, int32_t number) {
  return std::string(kind) + " " + std::to_string(number);
}

void numbered_report(const char* routine, const char* kind, const int32_t* number,
                     int32_t status) noexcept {
  try {
    const int32_t n = number ? *number : 0;
    report(routine, n, status, numbered_head(kind, n), kvo_message_text(n), {});
  } catch (...) {
  }
}

std::string joined(std::initializer_list<std::string_view> parts, std::string_view sep) {
  std::string out;
  bool first = true;
  for (std::string_view p : parts) {
    if (!first) out += sep;
    out += p;
    first = false;
  }
  return out;
}

const platform_image_header kImageHeader = {"kvo", 1, 0, "stand-in"};

}  // namespace

extern "C" {

void ERRNUM(const int32_t* number) { numbered_report("ERRNUM", "Message", number, 0); }

void TORV_ERR_NB(const int32_t* number) { numbered_report("TORV_ERR_NB", "Message", number, 0); }

void TORV_ERR_JOB_ABORT(const int32_t* number, int32_t* status) {
  if (status) *status = KVO_STATUS_JOB_ABORT;
  numbered_report("TORV_ERR_JOB_ABORT", "Job abort", number, KVO_STATUS_JOB_ABORT);
}

void TORV_ERROR_JOB_ABORT(const int32_t* number, int32_t* status) {
  if (status) *status = KVO_STATUS_JOB_ABORT;
  numbered_report("TORV_ERROR_JOB_ABORT", "Job abort", number, KVO_STATUS_JOB_ABORT);
}

void TORV_ERROR_CASE_ABORT(const int32_t* number, int32_t* status) {
  if (status) *status = KVO_STATUS_CASE_ABORT;
  numbered_report("TORV_ERROR_CASE_ABORT", "Case abort", number, KVO_STATUS_CASE_ABORT);
}

void TORV_ERR_MODULE(const char* module, const int32_t* number, const int32_t* code,
                     const int32_t* severity, const char* text, int32_t* list_flag,
                     int32_t* status, int64_t module_len, int64_t text_len) {
  const int32_t sev = severity ? *severity : 0;
  const int32_t st = sev >= 3 ? 1 : 0;
  if (status) *status = st;
  if (list_flag) *list_flag = -1;
  try {
    const int32_t n = number ? *number : 0;
    const std::string_view mod = arg_text(module, module_len);
    const std::string_view t = arg_text(text, text_len);
    std::string head = (sev >= 3 ? "Module error " : "Module warning ") + std::to_string(n) +
                       " from " + std::string(mod) + " (code " +
                       std::to_string(code ? *code : 0) + ", severity " + std::to_string(sev) +
                       ")";
    report("TORV_ERR_MODULE", n, st, std::move(head), t, joined({mod, t}, "\n"));
  } catch (...) {
  }
}

void INTERR(const int32_t* flag, const char* text, const char* code, int64_t text_len,
            int64_t code_len) {
  try {
    const int32_t n = flag ? *flag : 0;
    const std::string_view t = arg_text(text, text_len);
    const std::string_view c = arg_text(code, code_len);
    std::string head = n != 0 ? numbered_head("Internal error", n) : "Internal error";
    report("INTERR", n, 0, std::move(head), joined({t, c}, " "), joined({t, c}, "\n"));
  } catch (...) {
  }
}

void II_WARN_NMB(const char* t1, const char* t2, const char* t3, int64_t l1, int64_t l2,
                 int64_t l3) {
  try {
    const std::string_view a = arg_text(t1, l1), b = arg_text(t2, l2), c = arg_text(t3, l3);
    std::string body;
    for (std::string_view p : {a, b, c}) {
      if (p.empty()) continue;
      if (!body.empty()) body += ' ';
      body += p;
    }
    report("II_WARN_NMB", 0, 0, "Warning", body, joined({a, b, c}, "\n"));
  } catch (...) {
  }
}

void KVO_COMPONENTIZE_COCKUP(const char* text, int64_t len) {
  try {
    const std::string_view t = arg_text(text, len);
    report("KVO_COMPONENTIZE_COCKUP", 0, 0, "Component error", t, std::string(t));
  } catch (...) {
  }
}

void KILLER(const char* text, int64_t len) {
  try {
    const std::string_view t = arg_text(text, len);
    report("KILLER", 0, 0, "Fatal stop", t, std::string(t));
  } catch (...) {
  }
  const int32_t code = kKillerEndCode;
  ZWKQ_WIN_END(&code);
}

void FFFFLUSH(const int32_t* /*unit*/) {
  std::fflush(message_stream());
  std::fflush(stdout);
  std::fflush(stderr);
}

int32_t MULTIWRITE(int32_t* unit, const int32_t* list, const int32_t* count) {
  if (unit == nullptr) return 0;
  KvoState& s = state();
  try {
    const int32_t n = (list != nullptr && count != nullptr && *count > 0) ? *count : 0;
    const std::vector<int32_t> now(list, list + n);
    if (!(s.walking && *unit == s.walk_last && now == s.walk_list)) {
      s.walk_list = now;
      s.walk_next = 0;
    }
    for (std::size_t i = s.walk_next; i < now.size(); ++i) {
      const int32_t u = now[i];
      if (u <= 0) continue;
      bool seen = false;
      for (std::size_t j = 0; j < i; ++j) seen = seen || now[j] == u;
      if (seen) continue;
      s.walk_next = i + 1;
      s.walk_last = u;
      s.walking = true;
      *unit = u;
      return -1;
    }
  } catch (...) {
  }
  s.walking = false;
  s.walk_next = 0;
  s.walk_last = -1;
  *unit = -1;
  return 0;
}

double KVO_NTRPL8(const double* x1, const double* x2, const double* y1, const double* y2,
                  const double* x) {
  if (!x1 || !x2 || !y1 || !y2 || !x) return std::nan("");
  const double dx = *x2 - *x1;
  if (dx == 0.0) {
    zwkq_message_items own{};
    own.n_reals = 5;
    own.reals[0] = *x1;
    own.reals[1] = *x2;
    own.reals[2] = *y1;
    own.reals[3] = *y2;
    own.reals[4] = *x;
    report("KVO_NTRPL8", KVO_MSG_NTRPL8_SAME_X, 0,
           numbered_head("Message", KVO_MSG_NTRPL8_SAME_X),
           kvo_message_text(KVO_MSG_NTRPL8_SAME_X), {}, &own);
    return *y1;
  }
  return *y1 + (*y2 - *y1) * ((*x - *x1) / dx);
}

void TWIDDLE(void* /*context*/) { ++state().twiddles; }

void KVO_SETUP(const int32_t* out_unit, const int32_t* msg_unit, const int32_t* screen_unit) {
  KvoState& s = state();
  s.out_unit = out_unit ? *out_unit : -1;
  s.msg_unit = msg_unit ? *msg_unit : -1;
  s.screen_unit = screen_unit ? *screen_unit : -1;
}

void* kvo_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

void kvo_set_message_stream(FILE* stream) { state().stream = stream; }

int64_t kvo_twiddle_count(void) { return state().twiddles; }

// ---- testing controls ----

const kvo_testing_report* kvo_testing_reports(int32_t* count) {
  KvoState& s = state();
  if (count) *count = static_cast<int32_t>(s.reports.size());
  return s.reports.empty() ? nullptr : s.reports.data();
}

void kvo_testing_units(int32_t* out_unit, int32_t* msg_unit, int32_t* screen_unit) {
  const KvoState& s = state();
  if (out_unit) *out_unit = s.out_unit;
  if (msg_unit) *msg_unit = s.msg_unit;
  if (screen_unit) *screen_unit = s.screen_unit;
}

void kvo_testing_reset(void) {
  KvoState& s = state();
  s.reports.clear();
  s.strings.clear();
  s.twiddles = 0;
  s.walk_list.clear();
  s.walk_next = 0;
  s.walk_last = -1;
  s.walking = false;
  s.out_unit = s.msg_unit = s.screen_unit = -1;
  s.stream = nullptr;
}

}  // extern "C"
