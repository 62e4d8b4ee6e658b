/* What the test plug-ins record of each call and what they are told to
 * return. Each plug-in library keeps one record and one script of its own
 * and exports <prefix>_last, <prefix>_script and <prefix>_reset. */
#ifndef TESTS_PLUGINS_PLUGIN_RECORD_H
#define TESTS_PLUGINS_PLUGIN_RECORD_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct plugin_record {
  int32_t calls;           /* calls since the last reset */
  char routine[32];        /* name of the routine called last */
  int32_t n_reals;         /* real inputs of the last call, in argument order */
  double reals[40];
  int32_t n_ints;          /* integer inputs (16-bit ones widened), in argument order */
  int64_t ints[12];
  int32_t n_lens;          /* text lengths as passed, in order */
  int64_t lens[4];
  char text[64];           /* the option text of kind 5, NUL-terminated */
} plugin_record;

typedef struct plugin_script {
  int32_t write_nothing;   /* nonzero: the outputs are left as they came */
  double dp, h, fric, elev, acc, wat;  /* SI results */
  int32_t id, ii, istat;
  char msg[151];           /* NUL-terminated, blank-padded on return */
  int32_t n_results;       /* kind 5: results written (at most 200) */
  double results[200];
  char gl_code[4], ll_code[4];  /* "TU " plug-in codes */
  double extra[100];
  int32_t idwh[3];         /* library oil-water indices */
  double lib_dp, lib_fric, lib_acc;  /* library gradients, positive along the flow */
} plugin_script;

#ifdef __cplusplus
}
#endif
#endif
