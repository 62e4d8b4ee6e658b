/* Completion library (stand-in). Fortran-style calling convention:
 * arguments by reference. */
#ifndef PLATFORM_WENDRAKE_H
#define PLATFORM_WENDRAKE_H
#include <stddef.h>
#include <stdint.h>
#include "platform/platform_export.h"
#include "platform/nesfield/fluid_stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The completion record: 2624 bytes. The library marks its records: the
 * 32-bit integer WENDRAKE_MAGIC at byte 0, the record size 2624 at byte 4
 * and the eight characters "++end+++" at byte 2616. Field units: psia, degF,
 * ft, md; texts blank-padded. Reals marked "unset" hold 1e31 (or -1e31
 * where stated) when not given; wendrake_completion_init sets those
 * defaults. */
#define WENDRAKE_MAGIC 0x57454E44 /* "WEND" */
#define WENDRAKE_END_MARK "++end+++"
#define WENDRAKE_SATURATION_POINTS 20

/* Relative permeabilities of oil and water against water saturation, in
 * rising saturation; count points in use (2 or more for a usable table). */
typedef struct WENDRAKE_SATURATION_TABLE {
  int32_t count;
  int32_t padding_4;
  double water_saturation[WENDRAKE_SATURATION_POINTS];
  double oil_relperm[WENDRAKE_SATURATION_POINTS];
  double water_relperm[WENDRAKE_SATURATION_POINTS];
} WENDRAKE_SATURATION_TABLE;

typedef struct WELL_COMPLETION {
  int32_t magic;
  int32_t size;
  double tolerance;             /* psi, of the pressure-inflow coupling; -1e31: 1 psi */
  double reservoir_temperature; /* degF; below -459.67: not given */
  double start_distance;        /* ft along the sector where the completion starts; <= 0: none */
  double interval_start;        /* perforated interval, measured ft */
  double interval_end;
  double completed_length;      /* ft; -1e31: from the interval */
  double wellbore_radius;       /* ft; 0: from the pipe */
  double added_radius;          /* ft, added to the pipe radius */
  double thickness;             /* reservoir thickness h, ft */
  double kx, ky, kz;            /* md; 1e31 unset (ky, kz default to kx) */
  double drainage_radius;       /* ft, steady-state models */
  double eccentricity;          /* ft from the middle of the layer; 1e31 or 0: centred */
  double water_saturation;      /* of the layer; -1e31: not given */
  double given_skin;            /* 1e31: unset */
  double given_pi;              /* productivity index per ft, DWELLPI and BACKPRESSURE */
  double layer_pressure;        /* psia, byte 144 */
  double given_inflow;          /* rate per ft in given_inflow_rate_type; -1e31: unset */
  double backpressure_c;        /* q = C (PL^2 - P^2)^n per ft */
  double backpressure_n;
  double vogel_coefficient;
  double damage_permeability;   /* md; 0: the reservoir's */
  double damage_radius;         /* ft; 0: the wellbore radius */
  double perforation_length;    /* ft; 1e31 unset */
  double shot_density;          /* per ft; 0: 4 */
  double perforation_radius;    /* ft; 0: 1/48 */
  double crushed_permeability;  /* md; 0: the damaged zone's */
  double crushed_radius;        /* ft; 0: the perforation radius */
  double gravel_permeability;   /* md; 0: from the gravel size */
  double gravel_size;           /* US mesh; 0: 30 */
  double gravel_length;         /* ft */
  double box_a;                 /* pseudo-steady box: across the well, ft; 1e31: 10000 */
  double box_b;                 /* along the well, ft; 1e31: 10000 */
  double box_h;                 /* thickness, ft; 1e31: 300 */
  double box_x0;                /* well position across, ft; 1e31: a/2 */
  double box_z0;                /* well elevation, ft; 1e31: h/2 */
  double box_y1, box_y2;        /* well start and end along b, ft; 1e31: centred */
  double box_ymid;              /* ft; 1e31: (y1 + y2)/2 */
  int32_t inflow_fluid;         /* fluid identifier of the inflow; 0: none */
  int32_t second_fluid;
  int32_t injection_accounting; /* logical */
  int32_t watercut_table;       /* logical: oil-water split from the saturation table */
  int32_t vogel;                /* logical */
  int32_t skin_scaling;         /* logical: skin counts with beta h / L */
  char inflow_model[12];        /* "SSOIL", "SSGAS", "PSSOIL", "PSSGAS", "DWELLPI", "BACKPRESSURE" */
  char skin_model[12];          /* "UNUSED", "PERFOR", "GRAVEL" */
  char temperature_option[4];   /* "ISOT" or other */
  char given_pi_phase[8];       /* "LIQ", "MASSI", "MASS", "GAS", "MASSC" */
  char given_inflow_rate_type[4];
  WENDRAKE_SATURATION_TABLE saturation_table;
  unsigned char rest[2616 - 880];
  char end_mark[8];
} WELL_COMPLETION;
#ifdef __cplusplus
static_assert(sizeof(WENDRAKE_SATURATION_TABLE) == 488, "saturation table is 488 bytes");
static_assert(sizeof(WELL_COMPLETION) == 2624, "completion record is 2624 bytes");
static_assert(offsetof(WELL_COMPLETION, magic) == 0, "magic at 0");
static_assert(offsetof(WELL_COMPLETION, size) == 4, "size at 4");
static_assert(offsetof(WELL_COMPLETION, tolerance) == 8, "tolerance at 8");
static_assert(offsetof(WELL_COMPLETION, given_pi) == 136, "given PI at 136");
static_assert(offsetof(WELL_COMPLETION, layer_pressure) == 144, "layer pressure at 144");
static_assert(offsetof(WELL_COMPLETION, given_inflow) == 152, "given inflow at 152");
static_assert(offsetof(WELL_COMPLETION, box_ymid) == 320, "box y mid at 320");
static_assert(offsetof(WELL_COMPLETION, inflow_fluid) == 328, "inflow fluid at 328");
static_assert(offsetof(WELL_COMPLETION, inflow_model) == 352, "inflow model at 352");
static_assert(offsetof(WELL_COMPLETION, skin_model) == 364, "skin model at 364");
static_assert(offsetof(WELL_COMPLETION, temperature_option) == 376, "temperature option at 376");
static_assert(offsetof(WELL_COMPLETION, given_pi_phase) == 380, "PI phase at 380");
static_assert(offsetof(WELL_COMPLETION, given_inflow_rate_type) == 388, "inflow rate type at 388");
static_assert(offsetof(WELL_COMPLETION, saturation_table) == 392, "saturation table at 392");
static_assert(offsetof(WELL_COMPLETION, rest) == 880, "spare bytes from 880");
static_assert(offsetof(WELL_COMPLETION, end_mark) == 2616, "end mark at 2616");
#endif

/* Status values of the record operations. */
enum {
  WENDRAKE_OK = 0,
  WENDRAKE_NULL_RECORD = 1,  /* no record where one is needed */
  WENDRAKE_BAD_RECORD = 2,   /* wrong magic, size or end mark */
  WENDRAKE_NO_MEMORY = 3,
  WENDRAKE_BAD_TABLE = 4
};

/* Checks the marks of a completion record; a refused record is also
 * reported through the error library (message 10101 with the items
 * "WELL_COMPLETION" and the routine's name). */
PLATFORM_EXPORT void WENDRAKE_CHECK_STRUCTURE_C(const WELL_COMPLETION* completion,
                                                int32_t* status);
/* *target := an independent copy of *source: a new record when *target is
 * null, else *target is overwritten. A null *source leaves no completion:
 * *target is destroyed and set null. A refused source leaves *target
 * unchanged. */
PLATFORM_EXPORT void WENDRAKE_COPY(WELL_COMPLETION* const* source, WELL_COMPLETION** target,
                                   int32_t* status);
/* Releases a record made by this library and sets the reference null.
 * Accepts a null completion (status 0). A record without the library's
 * marks is refused and not released. */
PLATFORM_EXPORT void WENDRAKE_DESTROY(WELL_COMPLETION** completion, int32_t* status);

/* Vogel inflow below a reference pressure: the rate
 *   scale * (1 - (1 - V) r - V r^2),  r = flowing / reference pressure,
 * with V the Vogel coefficient (0.8 for Vogel's curve: 1 - 0.2 r - 0.8 r^2)
 * and scale the rate at zero flowing pressure (the caller passes
 * PI * reference / (1 + V), so the curve's slope at r = 1 is PI). The rate
 * is 0 at the reference pressure; a reference pressure of 0 or less gives 0. */
PLATFORM_EXPORT double WENDRAKE_F_VOGEL_Q(const double* reference_pressure,
                                          const double* flowing_pressure,
                                          const double* vogel_coefficient,
                                          const double* rate_scale);

/* Relative permeabilities and water cut at a water saturation: kro and krw
 * by linear interpolation in the table (held at its ends), and the
 * stream's water_cut (percent) := the fractional flow of water
 * 100 (krw / (mu B)w) / (krw / (mu B)w + kro / (mu B)o) with the stream's
 * mu B products (viscosities where those are not positive). Status 0, or
 * WENDRAKE_BAD_TABLE for a table of fewer than 2 points or a saturation
 * that is not a number. The stand-in fluid manager keeps the water cut with
 * the fluid, so the cut set here is what the stream reports, not what its
 * next flash computes. */
PLATFORM_EXPORT void CL_PERMTAB_SAT2WCUT(const WENDRAKE_SATURATION_TABLE* table,
                                         const double* saturation, FLUID_STREAM* stream,
                                         double* oil_relperm, double* water_relperm,
                                         int32_t* status);

/* The caller's inflow for trial relative permeabilities: oil and water
 * productivity out; unused is not read. closure is the caller's own. */
typedef void (*wendrake_permtab_callback)(const double* oil_relperm, const double* water_relperm,
                                          double* oil_pi, const double* unused, double* water_pi,
                                          void* closure);
/* The saturation of the table at which the callback's water share
 * water_pi / (oil_pi + water_pi) equals water_fraction (0 to 1), found by
 * bisection over the table's saturations (at most 60 halvings, to 1e-9 in
 * saturation), with kro and krw there. A fraction outside what the table
 * reaches gives the nearer end. Status 0, or WENDRAKE_BAD_TABLE (outputs
 * -1e31) for an unusable table, a fraction that is not a number or a
 * callback that gives no inflow at either end. */
PLATFORM_EXPORT void CL_PERMTAB_A(const WENDRAKE_SATURATION_TABLE* table,
                                  const double* water_fraction, wendrake_permtab_callback callback,
                                  void* closure, double* oil_relperm, double* water_relperm,
                                  double* saturation, int32_t* status);

/* Address of this library's platform_image_header (platform/image_header.h). */
PLATFORM_EXPORT void* wendrake_GetImageHeader(void);

/* ---- records for hosts and tests ---- */
/* Marks a caller's record as a completion: the unset defaults stated at
 * the fields, every other number zero, texts blank, the given layer
 * pressure. */
PLATFORM_EXPORT void wendrake_completion_init(WELL_COMPLETION* completion, double layer_pressure);
/* A new record (malloc) marked as by wendrake_completion_init; null when
 * out of memory. Release it with WENDRAKE_DESTROY. */
PLATFORM_EXPORT WELL_COMPLETION* wendrake_completion_create(double layer_pressure);

#ifdef __cplusplus
}
#endif
#endif
