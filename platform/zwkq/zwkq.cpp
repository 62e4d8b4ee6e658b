// Host services stand-in: call tracing, messages to the host, the staged
// items of the next error report, the job-end request and plug-in loading.
// The engine is single-threaded; so is this library's state.
#include "platform/zwkq/zwkq.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/standin_support.h"
#include "platform/image_header.h"
#include "platform/zwkq/testing.h"

namespace {

constexpr std::size_t kMaxRecorded = 65536;
constexpr int kMaxItems = 8;
constexpr std::size_t kItemTextMax = 255;

struct Recorded {
  std::string routine;
  std::string text;
};

struct ZwkqState {
  zwkq_usermsg_fn usermsg = nullptr;
  zwkq_usermsg3_fn usermsg3 = nullptr;
  zwkq_win_end_fn win_end = nullptr;
  std::string plugin_dir;  // empty: not set, the environment applies
  // Test control: a status the next ZWKQ_LOADLIBRARY reports without loading.
  bool load_status_set = false;
  int32_t load_status = 0;
  zwkq_message_items items{};
  // Recorded calls: the strings live in `texts` (a deque keeps their
  // addresses while it grows), the C view of each call in `calls`.
  std::deque<Recorded> texts;
  std::vector<zwkq_testing_call> calls;
  int64_t dropped = 0;
};

ZwkqState& state() {
  static ZwkqState s;
  return s;
}

// A text argument of a Fortran-style caller: the whole field, trailing
// blanks (and anything after an embedded NUL) dropped.
std::string_view arg_text(const char* p, int64_t len) noexcept {
  if (p == nullptr || len <= 0) return {};
  return standin::trimmed(std::string_view(p, static_cast<std::size_t>(len)));
}

zwkq_testing_call* record(const char* routine, std::string text = {}, int64_t number = 0) noexcept {
  try {
    ZwkqState& s = state();
    if (s.calls.size() >= kMaxRecorded) {
      ++s.dropped;
      return nullptr;
    }
    s.texts.push_back({routine, std::move(text)});
    const Recorded& r = s.texts.back();
    zwkq_testing_call c{};
    c.routine = r.routine.c_str();
    c.text = r.text.c_str();
    c.number = number;
    s.calls.push_back(c);
    return &s.calls.back();
  } catch (...) {
    return nullptr;  // recording is best effort; never let it reach the caller
  }
}

void record_reals(const char* routine, std::initializer_list<const double*> ds) noexcept {
  zwkq_testing_call* c = record(routine);
  ZwkqState& s = state();
  for (const double* d : ds) {
    const double v = d ? *d : 0.0;
    if (c && c->n_reals < 5) c->reals[c->n_reals++] = v;
    if (s.items.n_reals < kMaxItems) s.items.reals[s.items.n_reals++] = v;
  }
}

void stage_text(std::string_view t) noexcept {
  zwkq_message_items& it = state().items;
  if (it.n_texts >= kMaxItems) return;
  const std::size_t n = std::min(t.size(), kItemTextMax);
  // An all-blank item arrives as an empty view, whose data may be null.
  if (n > 0) std::memcpy(it.texts[it.n_texts], t.data(), n);
  it.texts[it.n_texts][n] = '\0';
  ++it.n_texts;
}

void stage_texts(const char* routine, std::initializer_list<std::string_view> ts) noexcept {
  std::string joined;
  try {
    for (std::string_view t : ts) {
      if (!joined.empty()) joined += '\n';
      joined += t;
    }
  } catch (...) {
  }
  record(routine, std::move(joined));
  for (std::string_view t : ts) stage_text(t);
}

std::string joined_lines(const char* lines, int32_t count, int64_t line_len) {
  std::string out;
  if (lines == nullptr || line_len <= 0) return out;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) out += '\n';
    out += arg_text(lines + static_cast<std::size_t>(i) * static_cast<std::size_t>(line_len),
                    line_len);
  }
  return out;
}

bool has_control_byte(std::string_view t) noexcept {
  for (char c : t)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

bool ends_with_dll(std::string_view t) noexcept {
  if (t.size() < 4) return false;
  std::string_view e = t.substr(t.size() - 4);
  return e[0] == '.' && standin::to_lower(e[1]) == 'd' && standin::to_lower(e[2]) == 'l' &&
         standin::to_lower(e[3]) == 'l';
}

// The configured plug-in directory: the host's setting, else an absolute
// ZWKQ_PLUGIN_DIR. Empty when neither is usable.
std::string plugin_dir() {
  ZwkqState& s = state();
  if (!s.plugin_dir.empty()) return s.plugin_dir;
  const char* env = std::getenv("ZWKQ_PLUGIN_DIR");
  if (env != nullptr && env[0] == '/') return env;
  return {};
}

// Library file of a plug-in name: "X.dll" -> "libX.so" (a name without the
// ".dll" suffix maps the same way). Status of the refusal, or 0.
int32_t library_file(std::string_view name, std::string& file) {
  // Leading blanks are not part of a file name a caller means.
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (name.empty()) return ZWKQ_LOAD_BAD_ARGUMENT;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos || has_control_byte(name))
    return ZWKQ_LOAD_BAD_NAME;
  if (ends_with_dll(name)) name.remove_suffix(4);
  if (name.empty()) return ZWKQ_LOAD_BAD_NAME;
  file = "lib";
  file += name;
  file += ".so";
  return ZWKQ_LOAD_OK;
}

const platform_image_header kImageHeader = {"zwkq", 1, 0, "stand-in"};

// One plug-in loading call: the body gets the name argument (trimmed) and
// returns the call's status; a failure to take the name or a throw is a bad
// argument. The status goes to the caller, and the call is recorded with the
// name and the status.
template <class Body>
void loading_call(const char* routine, const char* name, int64_t name_len, int32_t* status,
                  Body&& body) noexcept {
  int32_t st = ZWKQ_LOAD_BAD_ARGUMENT;
  std::string name_text;
  try {
    name_text = std::string(arg_text(name, name_len));
    st = body(name_text);
  } catch (...) {
    st = ZWKQ_LOAD_BAD_ARGUMENT;
  }
  if (status) *status = st;
  record(routine, std::move(name_text), st);
}

}  // namespace

extern "C" {

void LOGIN(int32_t* handle, const char* name, int64_t name_len) {
  try {
    record("LOGIN", std::string(arg_text(name, name_len)), handle ? *handle : 0);
  } catch (...) {
  }
}

void LOGOUT(int32_t* handle, const char* name, int64_t name_len) {
  try {
    record("LOGOUT", std::string(arg_text(name, name_len)), handle ? *handle : 0);
  } catch (...) {
  }
}

void USERMSG(const char* lines, const int32_t* count, int64_t line_len) {
  try {
    const int32_t n = count ? *count : 0;
    record("USERMSG", joined_lines(lines, n, line_len), n);
    if (n <= 0 || lines == nullptr || line_len <= 0) return;
    if (zwkq_usermsg_fn f = state().usermsg) {
      f(lines, count, line_len);
      return;
    }
    for (int32_t i = 0; i < n; ++i) {
      std::string_view l = arg_text(lines + static_cast<std::size_t>(i) * line_len, line_len);
      std::fprintf(stderr, "%.*s\n", static_cast<int>(l.size()), l.data());
    }
    std::fflush(stderr);
  } catch (...) {
  }
}

void USERMSG3(const char* tag, const char* lines, const int32_t* count, int64_t tag_len,
              int64_t line_len) {
  try {
    const int32_t n = count ? *count : 0;
    std::string_view t = arg_text(tag, tag_len);
    std::string rec(t);
    if (n > 0) {
      rec += '\n';
      rec += joined_lines(lines, n, line_len);
    }
    record("USERMSG3", std::move(rec), n);
    if (n <= 0 || lines == nullptr || line_len <= 0) return;
    if (zwkq_usermsg3_fn f = state().usermsg3) {
      f(tag, lines, count, tag_len, line_len);
      return;
    }
    for (int32_t i = 0; i < n; ++i) {
      std::string_view l = arg_text(lines + static_cast<std::size_t>(i) * line_len, line_len);
      std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(t.size()), t.data(),
                   static_cast<int>(l.size()), l.data());
    }
    std::fflush(stderr);
  } catch (...) {
  }
}

void EMAN_DATA_C(const char* text, int64_t len) { stage_texts("EMAN_DATA_C", {arg_text(text, len)}); }
void EMAN_DATA_C1(const char* text, int64_t len) {
  stage_texts("EMAN_DATA_C1", {arg_text(text, len)});
}
void EMAN_DATA_C2(const char* t1, const char* t2, int64_t l1, int64_t l2) {
  stage_texts("EMAN_DATA_C2", {arg_text(t1, l1), arg_text(t2, l2)});
}
void EMAN_DATA_C3(const char* t1, const char* t2, const char* t3, int64_t l1, int64_t l2,
                  int64_t l3) {
  stage_texts("EMAN_DATA_C3", {arg_text(t1, l1), arg_text(t2, l2), arg_text(t3, l3)});
}
void EMAN_DATA_D1(const double* d1) { record_reals("EMAN_DATA_D1", {d1}); }
void EMAN_DATA_D2(const double* d1, const double* d2) { record_reals("EMAN_DATA_D2", {d1, d2}); }
void EMAN_DATA_D3(const double* d1, const double* d2, const double* d3) {
  record_reals("EMAN_DATA_D3", {d1, d2, d3});
}
void EMAN_DATA_D4(const double* d1, const double* d2, const double* d3, const double* d4) {
  record_reals("EMAN_DATA_D4", {d1, d2, d3, d4});
}
void EMAN_DATA_D5(const double* d1, const double* d2, const double* d3, const double* d4,
                  const double* d5) {
  record_reals("EMAN_DATA_D5", {d1, d2, d3, d4, d5});
}
void EMAN_DATA_I(const int32_t* i) {
  const int32_t v = i ? *i : 0;
  record("EMAN_DATA_I", {}, v);
  zwkq_message_items& it = state().items;
  if (it.n_ints < kMaxItems) it.ints[it.n_ints++] = v;
}

void zwkq_take_message_items(zwkq_message_items* out) {
  ZwkqState& s = state();
  if (out != nullptr) *out = s.items;
  s.items = zwkq_message_items{};
}

void ZWKQ_WIN_END(const int32_t* code) {
  const int32_t c = code ? *code : 0;
  record("ZWKQ_WIN_END", {}, c);
  if (zwkq_win_end_fn f = state().win_end) {
    try {
      f(&c);
    } catch (...) {
      // A host routine that throws must not unwind through this library.
    }
  }
}

void ZWKQ_LOADLIBRARY(const char* file_name, const int32_t* /*reserved*/, int64_t* handle,
                      int32_t* status, int64_t name_len) {
  if (handle) *handle = 0;
  loading_call("ZWKQ_LOADLIBRARY", file_name, name_len, status, [&](const std::string& name) {
    std::string file;
    ZwkqState& s = state();
    int32_t st = ZWKQ_LOAD_BAD_ARGUMENT;
    if (handle == nullptr || status == nullptr || file_name == nullptr) {
      st = ZWKQ_LOAD_BAD_ARGUMENT;
    } else if (s.load_status_set) {
      s.load_status_set = false;
      st = s.load_status;
    } else if ((st = library_file(name, file)) == ZWKQ_LOAD_OK) {
      const std::string dir = plugin_dir();
      if (dir.empty()) {
        st = ZWKQ_LOAD_NO_PLUGIN_DIR;
      } else {
        const std::string path = dir + (dir.back() == '/' ? "" : "/") + file;
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
          st = ZWKQ_LOAD_NOT_FOUND;
        } else {
          *handle = static_cast<int64_t>(reinterpret_cast<intptr_t>(h));
          st = ZWKQ_LOAD_OK;
        }
      }
    }
    return st;
  });
}

void ZWKQ_GETPROCADDRESS(const int64_t* handle, const char* routine, const int32_t* /*reserved*/,
                         void** address, int32_t* status, int64_t name_len) {
  if (address) *address = nullptr;
  loading_call("ZWKQ_GETPROCADDRESS", routine, name_len, status, [&](const std::string& name) {
    int32_t st = ZWKQ_LOAD_BAD_ARGUMENT;
    if (handle == nullptr || *handle == 0 || address == nullptr || status == nullptr ||
        name.empty()) {
      st = ZWKQ_LOAD_BAD_ARGUMENT;
    } else {
      void* h = reinterpret_cast<void*>(static_cast<intptr_t>(*handle));
      dlerror();
      void* a = dlsym(h, name.c_str());
      if (a == nullptr) {
        st = ZWKQ_LOAD_NOT_FOUND;
      } else {
        *address = a;
        st = ZWKQ_LOAD_OK;
      }
    }
    return st;
  });
}

void* zwkq_GetImageHeader(void) { return const_cast<platform_image_header*>(&kImageHeader); }

void zwkq_set_message_routines(zwkq_usermsg_fn usermsg, zwkq_usermsg3_fn usermsg3) {
  state().usermsg = usermsg;
  state().usermsg3 = usermsg3;
}

void zwkq_set_win_end_routine(zwkq_win_end_fn win_end) { state().win_end = win_end; }

int32_t zwkq_set_plugin_dir(const char* dir) {
  try {
    if (dir == nullptr || dir[0] == '\0') {
      state().plugin_dir.clear();
      return 0;
    }
    if (dir[0] != '/' || has_control_byte(dir)) return 1;
    state().plugin_dir = dir;
    return 0;
  } catch (...) {
    return 1;
  }
}

// ---- testing controls ----

const zwkq_testing_call* zwkq_testing_calls(int32_t* count) {
  ZwkqState& s = state();
  if (count) *count = static_cast<int32_t>(s.calls.size());
  return s.calls.empty() ? nullptr : s.calls.data();
}

int64_t zwkq_testing_dropped(void) { return state().dropped; }

int32_t zwkq_testing_count(const char* routine) {
  if (routine == nullptr) return 0;
  int32_t n = 0;
  for (const zwkq_testing_call& c : state().calls)
    if (std::strcmp(c.routine, routine) == 0) ++n;
  return n;
}

void zwkq_testing_reset(void) {
  ZwkqState& s = state();
  s.calls.clear();
  s.texts.clear();
  s.dropped = 0;
  s.items = zwkq_message_items{};
  s.usermsg = nullptr;
  s.usermsg3 = nullptr;
  s.win_end = nullptr;
  s.plugin_dir.clear();
  s.load_status_set = false;
  s.load_status = 0;
}

void zwkq_testing_next_load_status(int32_t status) {
  ZwkqState& s = state();
  s.load_status_set = true;
  s.load_status = status;
}

}  // extern "C"
