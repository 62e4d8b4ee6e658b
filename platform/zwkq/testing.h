/* Test controls of the host-services stand-in: every call is recorded so a
 * test can see what the engine asked of its host. Never used by the engine. */
#ifndef PLATFORM_ZWKQ_TESTING_H
#define PLATFORM_ZWKQ_TESTING_H
#include <stdint.h>
#include "platform/zwkq/zwkq.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One recorded call. routine is the upper-case routine name ("LOGIN",
 * "USERMSG", "EMAN_DATA_D2", "ZWKQ_WIN_END", ...). text holds the text
 * arguments with trailing blanks dropped, several joined by '\n' (USERMSG3:
 * the tag, then the lines). number holds the handle (LOGIN, LOGOUT), the
 * line count (USERMSG, USERMSG3), the code (ZWKQ_WIN_END), the integer
 * (EMAN_DATA_I) or the status (ZWKQ_LOADLIBRARY, ZWKQ_GETPROCADDRESS).
 * reals holds the reals of EMAN_DATA_D1..D5 (n_reals of them). The texts stay
 * valid until zwkq_testing_reset. */
typedef struct zwkq_testing_call {
  const char* routine;
  const char* text;
  int64_t number;
  int32_t n_reals;
  double reals[5];
} zwkq_testing_call;

/* The recorded calls, oldest first, as one array valid until the next call
 * into this library; *count gets their number. At most
 * 65536 calls are kept; later ones are only counted (zwkq_testing_dropped). */
PLATFORM_EXPORT const zwkq_testing_call* zwkq_testing_calls(int32_t* count);
PLATFORM_EXPORT int64_t zwkq_testing_dropped(void);
/* Number of recorded calls of one routine (upper-case name). */
PLATFORM_EXPORT int32_t zwkq_testing_count(const char* routine);
/* Forgets the recorded calls, the staged items,
 * the registered host routines, the plug-in directory setting and a staged
 * load status. */
PLATFORM_EXPORT void zwkq_testing_reset(void);
/* The next ZWKQ_LOADLIBRARY reports this status (a real host's -1, say)
 * without loading anything; cleared by that call and by the reset. */
PLATFORM_EXPORT void zwkq_testing_next_load_status(int32_t status);

#ifdef __cplusplus
}
#endif
#endif
