/* Stand-in of the slug-tracking routine (see slugtrack.h). */
#include "tests/plugins/slugtrack.h"

#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static slugtrack_script g_script;
static int32_t g_calls;
static int32_t g_ipar[100];
static float g_rpar[150];
static char g_cpar[10][256];

EXPORT void slugtrack_script_set(const slugtrack_script* s) { g_script = *s; }
EXPORT void slugtrack_reset(void) {
  memset(&g_script, 0, sizeof g_script);
  g_calls = 0;
  memset(g_ipar, 0, sizeof g_ipar);
  memset(g_rpar, 0, sizeof g_rpar);
  memset(g_cpar, ' ', sizeof g_cpar);
}
EXPORT int32_t slugtrack_calls(void) { return g_calls; }
EXPORT const int32_t* slugtrack_ipar(void) { return g_ipar; }
EXPORT const float* slugtrack_rpar(void) { return g_rpar; }
EXPORT const char* slugtrack_cpar(void) { return &g_cpar[0][0]; }

static void put(char* cpar, int64_t len, int k, const char* text) {
  char* c = cpar + (size_t)(k - 1) * (size_t)len;
  size_t n = strlen(text);
  if (n > (size_t)len) n = (size_t)len;
  memset(c, ' ', (size_t)len);
  memcpy(c, text, n);
}

static void write_file(const char* cell, int64_t len, const char* what) {
  char name[257];
  size_t n = (size_t)(len < 256 ? len : 256);
  memcpy(name, cell, n);
  while (n > 0 && name[n - 1] == ' ') --n;
  name[n] = '\0';
  if (n == 0) return;
  FILE* f = fopen(name, "w");
  if (!f) return;
  fprintf(f, "%s\n", what);
  fclose(f);
}

#define I(k) ipar[(k)-1]
#define R(k) rpar[(k)-1]

EXPORT void I_KSLART(int32_t* ipar, float* rpar, char* cpar, int64_t len) {
  ++g_calls;
  memcpy(g_ipar, ipar, sizeof g_ipar);
  memcpy(g_rpar, rpar, sizeof g_rpar);
  if (len == 256) memcpy(g_cpar, cpar, sizeof g_cpar);

  const float prev_length = R(24) > 0.0f ? R(24) : 0.0f;
  const float prev_dp = R(25) > 0.0f ? R(25) : 0.0f;
  const float dl = R(22);
  const float fric = 226.21f;
  R(28) = fric;
  R(29) = 0.0f;
  R(30) = 0.0f;
  R(85) = 0.1f;
  R(96) = 1.0f;
  R(102) = 0.05f;
  R(127) = fric * dl;
  R(128) = 0.0f;
  R(129) = 0.0f;
  R(130) = fric * dl;
  R(131) = 0.35f;
  R(132) = prev_length + 1.0f;
  R(133) = prev_dp + 10.0f;
  R(134) = 2.0f;
  R(135) = 1.0f;
  I(64) = g_script.flow_index ? g_script.flow_index : 7;
  I(43) = g_script.n_diagnostics;
  for (int k = 0; k < g_script.n_diagnostics && k < 10; ++k) {
    I(44 + 2 * k) = g_script.codes[k];
    I(45 + 2 * k) = g_script.severities[k];
  }
  I(99) = 0;
  I(100) = g_script.fatal ? 1 : 0;
  put(cpar, len, 3, "Stand-in slug tracker");
  put(cpar, len, 4, "0.1");
  put(cpar, len, 5, "Intermittent slug");
  put(cpar, len, 6, "Is");
  put(cpar, len, 7, "a");
  put(cpar, len, 8, "twelve chars");
  put(cpar, len, 9, "third text");
  if (g_script.write_files) {
    write_file(cpar, len, "stand-in: first error file");
    write_file(cpar + len, len, "stand-in: second error file");
  }
  if (g_script.rewrite_first[0]) put(cpar, len, 1, g_script.rewrite_first);
}
