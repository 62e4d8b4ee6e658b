/* What the wax-model stand-in plug-ins share: a record of every call (each
 * argument in its position, integers widened to double, texts apart) and the
 * controls that make a routine fail. Tests reach these by opening the same
 * library file the engine loaded. */
#ifndef TESTS_PLUGINS_WAX_STAND_IN_H
#define TESTS_PLUGINS_WAX_STAND_IN_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WAX_STAND_IN_ARGS 40

typedef struct wax_stand_in_call {
  char routine[32];
  int32_t n_args;
  double args[WAX_STAND_IN_ARGS]; /* by position, 0-based */
  char text[2][320];              /* text arguments, trailing blanks dropped */
  int64_t text_length[2];         /* their lengths as passed */
} wax_stand_in_call;

/* Failure modes of wax_stand_in_fail. */
enum {
  WAX_STAND_IN_OK = 0,
  WAX_STAND_IN_ERROR = 1, /* an error status (the routines that have one) */
  WAX_STAND_IN_NAN = 2    /* not-a-number outputs */
};

typedef int32_t (*wax_stand_in_count_fn)(void);
typedef const wax_stand_in_call* (*wax_stand_in_call_fn)(int32_t i);
typedef void (*wax_stand_in_reset_fn)(void);
typedef void (*wax_stand_in_fail_fn)(const char* routine, int32_t mode);

#ifdef __cplusplus
}
#endif
#endif
