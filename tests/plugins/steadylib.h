/* Stand-in of the external steady-state multiphase library: its three-phase
 * and two-phase routines. Every argument by reference; each text's length
 * follows the text directly as a 64-bit value.
 *
 * The three-phase argument list names three text lengths but holds two
 * texts (the message and the library text); the engine passes two lengths,
 * each after its own text: (..., IDWH, MSG, 150, ISTAT, LIBTEXT, 12). */
#ifndef TESTS_PLUGINS_STEADYLIB_H
#define TESTS_PLUGINS_STEADYLIB_H
#include <stdint.h>

#include "tests/plugins/plugin_record.h"

#ifdef __cplusplus
extern "C" {
#endif

void steady3(double* usg, double* usht, double* usw, double* xdrop1, double* rog, double* roh,
             double* row, double* visg, double* vish, double* visw, double* fwinv, double* pt,
             double* sighg, double* sigwh, double* sigwg, double* diam, double* phi1,
             double* epsabs, int32_t* iduoilw, double* duoilw, int32_t* ivoidf, int32_t* iviscl,
             int32_t* iwater, int32_t* iacc, double* ht, double* wat, double* dpz, double* dpzf,
             double* dpzacc, double* taug, double* tauo, double* tauw, int32_t* idgl,
             int32_t* idwh, char* msg, int64_t msg_len, int32_t* istat, char* libtext,
             int64_t libtext_len);
void steady2(double* usg, double* usht, double* rog, double* roh, double* visg, double* vish,
             double* pt, double* sighg, double* diam, double* phi1, double* epsabs,
             int32_t* iwater, int32_t* iacc, double* ht, double* dpz, double* dpzf,
             double* dpzacc, double* taug, double* tauo, int32_t* idgl, char* msg,
             int64_t msg_len, int32_t* istat, char* libtext, int64_t libtext_len);

/* Recording and scripting: inputs in argument order (integers apart);
 * script fields used: lib_dp, lib_fric, lib_acc, h, wat (percent), id
 * (library regime index), idwh, istat, msg. */
const plugin_record* steadylib_last(void);
void steadylib_script(const plugin_script* s);
void steadylib_reset(void);

#ifdef __cplusplus
}
#endif
#endif
