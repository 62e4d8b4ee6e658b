/* Compositional fluid manager (stand-in): the calls the pipe engine makes.
 * Fortran-style calling convention: every argument by reference, text
 * lengths trailing as 64-bit values. Fluids are named by 32-bit identifiers
 * (1 and up) that hosts get from velktar_fluid_add or VKTR_MIX. */
#ifndef PLATFORM_VELKTAR_H
#define PLATFORM_VELKTAR_H
#include <stdint.h>
#include "platform/platform_export.h"
#include "platform/velktar/array_descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Selectors of the component look-ups. */
enum {
  VKTR_SEL_DENSE_PHASE_PRESSURE = 1, /* VKTR_GET_COMP_REAL: psia, 0 when none */
  VKTR_SEL_MOLE_FRACTIONS = 23,      /* VKTR_GET_COMP_REALS */
  VKTR_SEL_COMPONENT_NAMES = 51      /* VKTR_GET_COMP_STRINGS */
};

/* Status values. */
enum {
  VKTR_OK = 0,
  VKTR_BAD_ARGUMENT = 1, /* null argument, bad count, amount or basis */
  VKTR_UNKNOWN_FLUID = 2,
  VKTR_BAD_TABLE = 3,    /* C_GPTFV: axes or table unusable */
  VKTR_BAD_POINT = 4     /* C_GPTFV: pressure or temperature not finite */
};

/* Number of doubles PROP_GRADIENTS writes. Entry 13 (index 12) is the gas
 * viscosity gradient and entry 21 (index 20) the liquid viscosity gradient,
 * cP/degF; the others are what the host set, else 0. */
#define VKTR_PROP_GRADIENTS_COUNT 24

/* Component names of a fluid: *count on entry is the room in names (count
 * fields of names_len characters), on return the number written (0 for an
 * unknown fluid or selector). Names are blank-padded or cut. */
PLATFORM_EXPORT void VKTR_GET_COMP_STRINGS(const int32_t* fluid, const int32_t* selector,
                                           char* names, int32_t* count, int64_t names_len);
/* Component mole fractions, in the order of the names; *count as above. */
PLATFORM_EXPORT void VKTR_GET_COMP_REALS(const int32_t* fluid, const int32_t* selector,
                                         double* values, int32_t* count);
/* One value of a fluid: selector 1 the dense-phase pressure (psia); 0 for a
 * fluid without one, an unknown fluid or another selector. */
PLATFORM_EXPORT void VKTR_GET_COMP_REAL(const int32_t* fluid, const int32_t* selector,
                                        double* value);
/* Keeps a fluid made by VKTR_MIX: the most recent 4096 unmarked mixtures are
 * kept, older ones are forgotten. Fluids added by a host are always kept. */
PLATFORM_EXPORT void VKTR_MARK_PRECIOUS(const int32_t* fluid, int32_t* status);
/* Mixes count fluids in the given amounts into a new fluid (*mixed). basis:
 * "MASS" (any mass unit; components matched by name, moles from the
 * fluids' molar masses). The dense-phase pressure and the gradients of the
 * mixture are the mass-weighted means of the fluids'. */
PLATFORM_EXPORT void VKTR_MIX(const int32_t* fluids, const double* amounts, const char* basis,
                              const int32_t* count, int32_t* mixed, int32_t* status,
                              int64_t basis_len);

/* Annulus-fluid property at a pressure (psia) and temperature (degF),
 * interpolated bilinearly in one table of a PIPE_ACHT: axis1 the pressures,
 * axis2 the temperatures (each strictly increasing), table(i, j) the
 * property at pressure i and temperature j. A point outside the axes is
 * moved onto the nearest edge (no extrapolation). n1, n2 (and their repeat
 * n1b, n2b) are the extents, checked against the descriptors when given;
 * first_call and option are accepted and not needed. The 32-byte work
 * record receives the cell found (two 32-bit indices, lower corner) and the
 * two weights. On a bad table or point: *value := 0, a positive status, and
 * (when first_call is 1) report 9991 of the error library. The look-up keeps
 * the table's units; the engine expects density lb/ft3, viscosity cP,
 * conductivity Btu/(h ft degF), heat capacity Btu/(lb degF) and expansion
 * coefficient 1/degF. */
PLATFORM_EXPORT void C_GPTFV(const pipe_array_desc* axis1, const pipe_array_desc* axis2,
                             const pipe_array_desc2* table, const int32_t* n1, const int32_t* n2,
                             const int32_t* n1b, const int32_t* n2b, const double* pressure,
                             const double* temperature, const int32_t* first_call,
                             const int32_t* option, double* value, void* work, int32_t* status);

/* Temperature gradients of the current fluid's properties
 * (VKTR_PROP_GRADIENTS_COUNT doubles); all 0 when no current fluid is set. */
PLATFORM_EXPORT void PROP_GRADIENTS(double* record);

/* Address of this library's platform_image_header (platform/image_header.h). */
PLATFORM_EXPORT void* velktar_GetImageHeader(void);

/* ---- stand-in controls used by a host program ---- */
/* A new fluid of n components (1 to 200): names (n fields of name_len
 * characters), mole fractions (non-negative, normalised to sum 1; the sum
 * must be positive), molar masses in g/mol (null: all equal), the
 * dense-phase pressure in psia (0: none). Returns its identifier, 0 when
 * refused. */
PLATFORM_EXPORT int32_t velktar_fluid_add(int32_t n, const char* names, int64_t name_len,
                                          const double* mole_fractions,
                                          const double* molar_masses,
                                          double dense_phase_pressure);
/* The gradients record of a fluid (n values, at most
 * VKTR_PROP_GRADIENTS_COUNT; the rest 0). Status as above. */
PLATFORM_EXPORT int32_t velktar_fluid_set_gradients(int32_t fluid, const double* values, int32_t n);
/* The fluid PROP_GRADIENTS reads (0: none). Status as above. */
PLATFORM_EXPORT int32_t velktar_set_current_fluid(int32_t fluid);

#ifdef __cplusplus
}
#endif
#endif
