/* Stand-in of the slug-tracking routine: I_KSLART(integers, 4-byte reals,
 * texts of 256 characters, text length), positions counted from 1 as the
 * engine fills them.
 *
 * It follows one artificial slug: its length grows by 1 m per segment from
 * the previous segment's length (real 24; unset or negative counts as 0),
 * its cumulative pressure drop by 10 Pa, its tail velocity is 2 m/s and its
 * growth rate 1 m per segment. Liquid holdup 0.35, water holdup 0.1 (and
 * 0.05 water in oil), friction gradient 226.21 Pa/m (0.01 psi/ft), no
 * elevation or acceleration gradient; the segment's pressure drops are
 * these gradients times its length (real 22). Flow-pattern index 7, name
 * "Stand-in slug tracker", version "0.1", regime text "Intermittent slug",
 * code "Is". A script adds fatal flags, diagnostics and error files. */
#ifndef TESTS_PLUGINS_SLUGTRACK_H
#define TESTS_PLUGINS_SLUGTRACK_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct slugtrack_script {
  int32_t fatal;          /* nonzero: integer 100 := 1 */
  int32_t n_diagnostics;  /* at most 10 */
  int32_t codes[10], severities[10];
  int32_t write_files;    /* nonzero: write both error files named in texts 1 and 2 */
  int32_t flow_index;     /* 0: the default 7 */
  char rewrite_first[256];  /* non-empty: text 1 is overwritten with it after the call */
} slugtrack_script;

void I_KSLART(int32_t* ipar, float* rpar, char* cpar, int64_t len);

void slugtrack_script_set(const slugtrack_script* s);
void slugtrack_reset(void);
int32_t slugtrack_calls(void);
/* The arrays as they arrived at the last call. */
const int32_t* slugtrack_ipar(void);
const float* slugtrack_rpar(void);
const char* slugtrack_cpar(void); /* 10 x 256 characters */

#ifdef __cplusplus
}
#endif
#endif
