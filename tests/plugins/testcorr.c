/* Test plug-in of the general correlation interface: one routine for each
 * argument list (kinds 2 to 6), each recording its inputs and returning the
 * scripted results. Also a routine of kind 3 that returns a constant total
 * gradient for an end-to-end run. */
#include <math.h>
#include <string.h>

#include "tests/plugins/plugin_record.h"

#define EXPORT __attribute__((visibility("default")))

static plugin_record g_rec;
static plugin_script g_script;

EXPORT const plugin_record* testcorr_last(void) { return &g_rec; }
EXPORT void testcorr_script(const plugin_script* s) { g_script = *s; }
EXPORT void testcorr_reset(void) {
  memset(&g_rec, 0, sizeof g_rec);
  memset(&g_script, 0, sizeof g_script);
}

static void begin(const char* name) {
  int32_t calls = g_rec.calls + 1;
  memset(&g_rec, 0, sizeof g_rec);
  g_rec.calls = calls;
  strncpy(g_rec.routine, name, sizeof g_rec.routine - 1);
}
static void real_in(double v) {
  if (g_rec.n_reals < 40) g_rec.reals[g_rec.n_reals++] = v;
}
static void int_in(int64_t v) {
  if (g_rec.n_ints < 12) g_rec.ints[g_rec.n_ints++] = v;
}
static void len_in(int64_t v) {
  if (g_rec.n_lens < 4) g_rec.lens[g_rec.n_lens++] = v;
}
static void put_msg(char* msg, int64_t len) {
  size_t n = strlen(g_script.msg);
  if (n > (size_t)len) n = (size_t)len;
  memset(msg, ' ', (size_t)len);
  memcpy(msg, g_script.msg, n);
}

EXPORT void corr_type2(float* first, float* usl, float* usg, float* rol, float* rog, float* visl,
                       float* visg, float* eps, float* sigma, float* diam, float* fi, float* p,
                       float* dp, float* h, int32_t* id, int32_t* ii, int32_t* istat, char* msg,
                       int64_t msg_len) {
  const float* in[] = {first, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p};
  begin("corr_type2");
  for (int k = 0; k < 12; ++k) real_in(*in[k]);
  real_in(*dp);
  real_in(*h);
  int_in(*id);
  int_in(*ii);
  int_in(*istat);
  len_in(msg_len);
  if (g_script.write_nothing) return;
  *dp = (float)g_script.dp;
  *h = (float)g_script.h;
  *id = g_script.id;
  *ii = g_script.ii;
  *istat = g_script.istat;
  put_msg(msg, msg_len);
}

EXPORT void corr_type3(double* first, double* usl, double* usg, double* rol, double* rog,
                       double* visl, double* visg, double* eps, double* sigma, double* diam,
                       double* fi, double* p, double* dp, double* h, int32_t* id, int32_t* ii,
                       int32_t* istat, char* msg, int64_t msg_len) {
  const double* in[] = {first, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p, dp, h};
  begin("corr_type3");
  for (int k = 0; k < 14; ++k) real_in(*in[k]);
  int_in(*id);
  int_in(*ii);
  int_in(*istat);
  len_in(msg_len);
  if (g_script.write_nothing) return;
  *dp = g_script.dp;
  *h = g_script.h;
  *id = g_script.id;
  *ii = g_script.ii;
  *istat = g_script.istat;
  put_msg(msg, msg_len);
}

EXPORT void corr_type4(double* first, double* usl, double* usg, double* rol, double* rog,
                       double* visl, double* visg, double* eps, double* sigma, double* diam,
                       double* fi, double* p, double* dp, double* h, int16_t* id, int16_t* ii,
                       double* fric, double* elev, double* acc, int16_t* istat, char* msg,
                       int64_t msg_len) {
  const double* in[] = {first, usl, usg, rol, rog, visl, visg, eps, sigma, diam, fi, p};
  begin("corr_type4");
  for (int k = 0; k < 12; ++k) real_in(*in[k]);
  int_in(*id);
  int_in(*ii);
  int_in(*istat);
  len_in(msg_len);
  if (g_script.write_nothing) return;
  *dp = g_script.dp;
  *h = g_script.h;
  *fric = g_script.fric;
  *elev = g_script.elev;
  *acc = g_script.acc;
  *id = (int16_t)g_script.id;
  *ii = (int16_t)g_script.ii;
  *istat = (int16_t)g_script.istat;
  put_msg(msg, msg_len);
}

EXPORT void corr_type5(int32_t* one_a, int32_t* one_b, double* results, double* usl, double* usg,
                       double* rol, double* rog, double* visl, double* visg, double* sigma,
                       double* diam, double* fi, double* eps, double* wcut, double* row,
                       double* visw, double* parameter, double* zero, char* options,
                       int64_t options_len) {
  const double* in[] = {usl, usg, rol, rog, visl, visg, sigma, diam, fi, eps, wcut, row, visw,
                        parameter, zero};
  begin("corr_type5");
  int_in(*one_a);
  int_in(*one_b);
  for (int k = 0; k < 15; ++k) real_in(*in[k]);
  len_in(options_len);
  size_t n = options_len > 0 && options_len < 64 ? (size_t)options_len : 63;
  memcpy(g_rec.text, options, n);
  g_rec.text[n] = '\0';
  if (g_script.write_nothing) return;
  for (int k = 0; k < g_script.n_results && k < 200; ++k) results[k] = g_script.results[k];
}

EXPORT void corr_type6(double* first, double* usht, double* usw, double* usg, double* roh,
                       double* row, double* rog, double* vish, double* visw, double* visg,
                       double* eps, double* sigma, double* sighg, double* sigwg, double* diam,
                       double* fi, double* p, double* dp, double* h, int16_t* id, int16_t* ii,
                       double* fric, double* elev, double* acc, int16_t* istat, char* msg,
                       int64_t msg_len) {
  const double* in[] = {first, usht, usw,  usg,   roh,   row,  rog, vish, visw,
                        visg,  eps,  sigma, sighg, sigwg, diam, fi,  p};
  begin("corr_type6");
  for (int k = 0; k < 17; ++k) real_in(*in[k]);
  int_in(*id);
  int_in(*ii);
  int_in(*istat);
  len_in(msg_len);
  if (g_script.write_nothing) return;
  *dp = g_script.dp;
  *h = g_script.h;
  *fric = g_script.fric;
  *elev = g_script.elev;
  *acc = g_script.acc;
  *id = (int16_t)g_script.id;
  *ii = (int16_t)g_script.ii;
  *istat = (int16_t)g_script.istat;
  put_msg(msg, msg_len);
}

/* Kind 3: a total gradient of 0.05 psi/ft (in Pa/m, 6895 x 3.2808 per
 * psi/ft) at a holdup of 0.4, regime index 3 ("Slug"), status 0. */
EXPORT void const_gradient(double* first, double* usl, double* usg, double* rol, double* rog,
                           double* visl, double* visg, double* eps, double* sigma, double* diam,
                           double* fi, double* p, double* dp, double* h, int32_t* id,
                           int32_t* ii, int32_t* istat, char* msg, int64_t msg_len) {
  (void)first, (void)usl, (void)usg, (void)rol, (void)rog, (void)visl, (void)visg, (void)eps;
  (void)sigma, (void)diam, (void)fi, (void)p;
  *dp = 0.05 * 6895.0 * 3.2808;
  *h = 0.4;
  *id = 3;
  *ii = 0;
  *istat = 0;
  memset(msg, ' ', (size_t)msg_len);
}

/* Descriptive routines: each records the addresses of its untyped
 * arguments (as integers, in order) and its text lengths, and writes
 * "NAME" into a 40-character text and "DESCRIPTION" into an 80-character
 * one. One routine per argument order. */
static void put_text(char* text, int64_t len, const char* value) {
  size_t n = strlen(value);
  if (n > (size_t)len) n = (size_t)len;
  memset(text, ' ', (size_t)len);
  memcpy(text, value, n);
}
static void address_in(const void* p) { int_in((int64_t)(intptr_t)p); }

EXPORT void desc_compaq(char* t40, int64_t l40, char* t80, int64_t l80, void* a, void* b) {
  begin("desc_compaq");
  address_in(a), address_in(b), len_in(l40), len_in(l80);
  put_text(t40, l40, "NAME");
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void desc_intel(char* t40, char* t80, void* a, void* b, int64_t l40, int64_t l80) {
  begin("desc_intel");
  address_in(a), address_in(b), len_in(l40), len_in(l80);
  put_text(t40, l40, "NAME");
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void desc2_compaq(char* t40, int64_t l40, void* a, char* t80, int64_t l80, void* b,
                         void* c) {
  begin("desc2_compaq");
  address_in(a), address_in(b), address_in(c), len_in(l40), len_in(l80);
  put_text(t40, l40, "NAME");
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void desc2_intel(char* t40, void* a, char* t80, void* b, void* c, int64_t l40,
                        int64_t l80) {
  begin("desc2_intel");
  address_in(a), address_in(b), address_in(c), len_in(l40), len_in(l80);
  put_text(t40, l40, "NAME");
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void desc3_compaq(char* t80, int64_t l80, void* a) {
  begin("desc3_compaq");
  address_in(a), len_in(l80);
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void desc3_intel(char* t80, void* a, int64_t l80) {
  begin("desc3_intel");
  address_in(a), len_in(l80);
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void stub_1c(char* t80, int64_t l80) {
  begin("stub_1c");
  len_in(l80);
  put_text(t80, l80, "DESCRIPTION");
}
EXPORT void stub_0s(void) { begin("stub_0s"); }
