/* Array descriptors as the run time lays them out: the engine's records
 * and the compositional fluid manager's table look-up share this form.
 * Compiles as C and as C++. */
#ifndef PLATFORM_VELKTAR_ARRAY_DESCRIPTOR_H
#define PLATFORM_VELKTAR_ARRAY_DESCRIPTOR_H
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ARRAY_DESC_ASSERT static_assert
extern "C" {
#else
#define ARRAY_DESC_ASSERT _Static_assert
#endif

/* Array descriptor of one dimension, nine 64-bit words. Element i lies at
 * base + (i - lower_bound) * stride. Bit 0 of flags is set while the array
 * is allocated; the engine writes 5 after it allocates one. */
typedef struct pipe_array_desc {
  void* base;
  int64_t element_length;
  int64_t offset; /* minus lower bound times stride */
  int64_t flags;
  int64_t rank;   /* 1 */
  int64_t reserved;
  int64_t count;
  int64_t stride;
  int64_t lower_bound;
} pipe_array_desc;
ARRAY_DESC_ASSERT(sizeof(pipe_array_desc) == 72, "array descriptor is 72 bytes");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, count) == 48, "count is word 7");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, element_length) == 8, "element length is word 2");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, offset) == 16, "offset is word 3");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, flags) == 24, "flags is word 4");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, rank) == 32, "rank is word 5");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, reserved) == 40, "reserved is word 6");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, stride) == 56, "stride is word 8");
ARRAY_DESC_ASSERT(offsetof(pipe_array_desc, lower_bound) == 64, "lower bound is word 9");

/* Array descriptor of two dimensions: the nine words, then extent, stride
 * and lower bound of the second dimension. */
typedef struct pipe_array_desc2 {
  pipe_array_desc dim1;
  int64_t count2;
  int64_t stride2;
  int64_t lower_bound2;
} pipe_array_desc2;
ARRAY_DESC_ASSERT(sizeof(pipe_array_desc2) == 96, "2-D array descriptor is 96 bytes");

#define PIPE_ARRAY_ALLOCATED_BIT 1
#define PIPE_ARRAY_FLAGS_ENGINE_ALLOCATED 5

#ifdef __cplusplus
}
#endif
#endif
