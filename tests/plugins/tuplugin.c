/* Test plug-in of the three-phase "TU " interface, in both argument orders:
 * tu_intel (the two code lengths after the last argument) and tu_compaq
 * (each length after its code). Records its inputs and returns the scripted
 * results, regime codes and extra values. */
#include <string.h>

#include "tests/plugins/plugin_record.h"

#define EXPORT __attribute__((visibility("default")))

static plugin_record g_rec;
static plugin_script g_script;

EXPORT const plugin_record* tuplugin_last(void) { return &g_rec; }
EXPORT void tuplugin_script(const plugin_script* s) { g_script = *s; }
EXPORT void tuplugin_reset(void) {
  memset(&g_rec, 0, sizeof g_rec);
  memset(&g_script, 0, sizeof g_script);
}

static void body(const char* name, double* const in[16], int32_t* emul, double* visl, double* h,
                 double* wat, double* dp, double* fric, double* elev, double* acc, char* gl,
                 int64_t gl_len, char* ll, int64_t ll_len, int32_t* ii, int32_t* istat,
                 double* extra) {
  int32_t calls = g_rec.calls + 1;
  memset(&g_rec, 0, sizeof g_rec);
  g_rec.calls = calls;
  strncpy(g_rec.routine, name, sizeof g_rec.routine - 1);
  for (int k = 0; k < 16; ++k) g_rec.reals[g_rec.n_reals++] = *in[k];
  g_rec.reals[g_rec.n_reals++] = *visl;
  g_rec.ints[g_rec.n_ints++] = *emul;
  g_rec.ints[g_rec.n_ints++] = *istat;
  g_rec.lens[0] = gl_len;
  g_rec.lens[1] = ll_len;
  g_rec.n_lens = 2;
  if (g_script.write_nothing) return;
  *h = g_script.h;
  *wat = g_script.wat;
  *dp = g_script.dp;
  *fric = g_script.fric;
  *elev = g_script.elev;
  *acc = g_script.acc;
  memcpy(gl, g_script.gl_code, gl_len < 3 ? (size_t)gl_len : 3);
  memcpy(ll, g_script.ll_code, ll_len < 3 ? (size_t)ll_len : 3);
  *ii = g_script.ii;
  *istat = g_script.istat;
  for (int k = 0; k < 100; ++k) extra[k] = g_script.extra[k];
}

EXPORT void tu_intel(double* usg, double* usht, double* usw, double* rog, double* roh,
                     double* row, double* visg, double* vish, double* visw, double* p,
                     double* sighg, double* sigwh, double* sigwg, double* diam, double* fi,
                     double* eps, int32_t* emul, double* visl, double* h, double* wat, double* dp,
                     double* fric, double* elev, double* acc, char* gl, char* ll, int32_t* ii,
                     int32_t* istat, double* extra, int64_t gl_len, int64_t ll_len) {
  double* const in[16] = {usg, usht, usw, rog, roh, row, visg, vish,
                          visw, p, sighg, sigwh, sigwg, diam, fi, eps};
  body("tu_intel", in, emul, visl, h, wat, dp, fric, elev, acc, gl, gl_len, ll, ll_len, ii, istat,
       extra);
}

EXPORT void tu_compaq(double* usg, double* usht, double* usw, double* rog, double* roh,
                      double* row, double* visg, double* vish, double* visw, double* p,
                      double* sighg, double* sigwh, double* sigwg, double* diam, double* fi,
                      double* eps, int32_t* emul, double* visl, double* h, double* wat,
                      double* dp, double* fric, double* elev, double* acc, char* gl,
                      int64_t gl_len, char* ll, int64_t ll_len, int32_t* ii, int32_t* istat,
                      double* extra) {
  double* const in[16] = {usg, usht, usw, rog, roh, row, visg, vish,
                          visw, p, sighg, sigwh, sigwg, diam, fi, eps};
  body("tu_compaq", in, emul, visl, h, wat, dp, fric, elev, acc, gl, gl_len, ll, ll_len, ii,
       istat, extra);
}
