/* Controls of the stream manager stand-in for tests. */
#ifndef PLATFORM_NESFIELD_TESTING_H
#define PLATFORM_NESFIELD_TESTING_H
#include <stdint.h>
#include "platform/platform_export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Drops every fluid (of this manager and of the black-oil manager), the
 * report units, the kept floor reports and the flash counts. */
PLATFORM_EXPORT void nesfield_testing_reset(void);
/* Floor reports of NSFD_MBALTAV kept so far, and the k-th of them (1-based);
 * returns 0, or 1 when there is no such report. */
PLATFORM_EXPORT int32_t nesfield_testing_report_count(void);
PLATFORM_EXPORT int32_t nesfield_testing_report(int32_t k, char* label, int64_t label_len,
                                                double* value, double* floor, int32_t* index1,
                                                int32_t* index2);
/* State steps (NSFD_STREAM_ST) and full flashes (NSFD_STREAM_FLOWING, and the
 * flash of a mixed stream) done since the last reset. */
PLATFORM_EXPORT void nesfield_testing_flash_counts(int64_t* state_steps, int64_t* full_flashes);
PLATFORM_EXPORT void nesfield_testing_reset_flash_counts(void);

#ifdef __cplusplus
}
#endif
#endif
