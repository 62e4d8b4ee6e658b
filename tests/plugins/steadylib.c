/* Stand-in of the external steady-state library (see steadylib.h). */
#include "tests/plugins/steadylib.h"

#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static plugin_record g_rec;
static plugin_script g_script;

EXPORT const plugin_record* steadylib_last(void) { return &g_rec; }
EXPORT void steadylib_script(const plugin_script* s) { g_script = *s; }
EXPORT void steadylib_reset(void) {
  memset(&g_rec, 0, sizeof g_rec);
  memset(&g_script, 0, sizeof g_script);
}

static void begin(const char* name) {
  int32_t calls = g_rec.calls + 1;
  memset(&g_rec, 0, sizeof g_rec);
  g_rec.calls = calls;
  strncpy(g_rec.routine, name, sizeof g_rec.routine - 1);
}
static void reals(const double* const* v, int n) {
  for (int k = 0; k < n && g_rec.n_reals < 40; ++k) g_rec.reals[g_rec.n_reals++] = *v[k];
}
static void ints(const int32_t* const* v, int n) {
  for (int k = 0; k < n && g_rec.n_ints < 12; ++k) g_rec.ints[g_rec.n_ints++] = *v[k];
}
static void text_out(char* t, int64_t len, const char* s) {
  size_t n = strlen(s);
  if (n > (size_t)len) n = (size_t)len;
  memset(t, ' ', (size_t)len);
  memcpy(t, s, n);
}

EXPORT void steady3(double* usg, double* usht, double* usw, double* xdrop1, double* rog,
                    double* roh, double* row, double* visg, double* vish, double* visw,
                    double* fwinv, double* pt, double* sighg, double* sigwh, double* sigwg,
                    double* diam, double* phi1, double* epsabs, int32_t* iduoilw, double* duoilw,
                    int32_t* ivoidf, int32_t* iviscl, int32_t* iwater, int32_t* iacc, double* ht,
                    double* wat, double* dpz, double* dpzf, double* dpzacc, double* taug,
                    double* tauo, double* tauw, int32_t* idgl, int32_t* idwh, char* msg,
                    int64_t msg_len, int32_t* istat, char* libtext, int64_t libtext_len) {
  const double* r[] = {usg,  usht,  usw,   xdrop1, rog,  roh,  row,    visg,  vish, visw,
                       fwinv, pt,   sighg, sigwh,  sigwg, diam, phi1, epsabs, duoilw};
  const int32_t* i[] = {iduoilw, ivoidf, iviscl, iwater, iacc, &idwh[0], &idwh[1], &idwh[2]};
  begin("steady3");
  reals(r, 19);
  ints(i, 8);
  g_rec.lens[0] = msg_len;
  g_rec.lens[1] = libtext_len;
  g_rec.n_lens = 2;
  memcpy(g_rec.text, libtext, libtext_len < 12 ? (size_t)libtext_len : 12);
  if (g_script.write_nothing) return;
  *ht = g_script.h;
  *wat = g_script.wat;
  *dpz = g_script.lib_dp;
  *dpzf = g_script.lib_fric;
  *dpzacc = g_script.lib_acc;
  *taug = 1.0;
  *tauo = 2.0;
  *tauw = 3.0;
  *idgl = g_script.id;
  for (int k = 0; k < 3; ++k) idwh[k] = g_script.idwh[k];
  *istat = g_script.istat;
  text_out(msg, msg_len, g_script.msg);
}

EXPORT void steady2(double* usg, double* usht, double* rog, double* roh, double* visg,
                    double* vish, double* pt, double* sighg, double* diam, double* phi1,
                    double* epsabs, int32_t* iwater, int32_t* iacc, double* ht, double* dpz,
                    double* dpzf, double* dpzacc, double* taug, double* tauo, int32_t* idgl,
                    char* msg, int64_t msg_len, int32_t* istat, char* libtext,
                    int64_t libtext_len) {
  const double* r[] = {usg, usht, rog, roh, visg, vish, pt, sighg, diam, phi1, epsabs};
  const int32_t* i[] = {iwater, iacc};
  begin("steady2");
  memcpy(g_rec.text, libtext, libtext_len < 12 ? (size_t)libtext_len : 12);
  reals(r, 11);
  ints(i, 2);
  g_rec.lens[0] = msg_len;
  g_rec.lens[1] = libtext_len;
  g_rec.n_lens = 2;
  if (g_script.write_nothing) return;
  *ht = g_script.h;
  *dpz = g_script.lib_dp;
  *dpzf = g_script.lib_fric;
  *dpzacc = g_script.lib_acc;
  *taug = 1.0;
  *tauo = 2.0;
  *idgl = g_script.id;
  *istat = g_script.istat;
  text_out(msg, msg_len, g_script.msg);
}
