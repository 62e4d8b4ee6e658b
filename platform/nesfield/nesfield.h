/* Stream and fluid manager (stand-in). Fortran-style calling convention:
 * arguments by reference, text lengths trailing as 64-bit values by value.
 * Units: psia, degF, Btu/lb, Btu/(lb R); rates as fluid_stream.h says.
 *
 * Fluids are registered by the host (nsfd_register_fluid) and named by their
 * identifier: black-oil fluids live in the black-oil manager (identifiers 1
 * and up), constant-property fluids here (identifiers above
 * NSFD_CONST_ID_BASE). A stream's fluid model text is "BLACKOIL" or "CONST"
 * (blank: the registered model of the identifier). */
#ifndef PLATFORM_NESFIELD_H
#define PLATFORM_NESFIELD_H
#include <stdint.h>
#include "platform/nesfield/fluid_stream.h"
#include "platform/platform_export.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NSFD_CONST_ID_BASE 1000000

/* The states the fluid correlations of both models accept; a pressure or
 * temperature outside is refused with NSFD_OUT_OF_RANGE. */
#define NSFD_MIN_PRESSURE 1.0        /* psia */
#define NSFD_MAX_PRESSURE 20000.0    /* psia */
#define NSFD_MIN_TEMPERATURE 10.0    /* degF */
#define NSFD_MAX_TEMPERATURE 600.0   /* degF */

/* Status of every routine. */
enum {
  NSFD_OK = 0,
  NSFD_BAD_RECORD = 1,     /* null stream, or magic numbers or end mark differ */
  NSFD_UNKNOWN_FLUID = 2,  /* no such fluid, or the fluid model text names another model */
  NSFD_OUT_OF_RANGE = 3,   /* pressure, temperature, enthalpy or entropy outside the
                              correlations' range, or not a finite number */
  NSFD_BAD_RATE = 4,       /* negative or non-finite rate, unknown rate type, or a gas
                              rate for a fluid without gas */
  NSFD_NO_STATE = 5,       /* neither temperature nor enthalpy given */
  NSFD_NO_CONVERGENCE = 6, /* the temperature solve did not converge */
  NSFD_MIX_FAILED = 7,     /* fluids of different models, or the mixture is out of range */
  NSFD_BAD_SPEC = 8        /* fluid description incomplete or out of range */
};

/* A fluid as the host describes it. Reals at -1e31 (or below -1e30) take
 * their defaults; nsfd_fluid_desc_init sets every real so. */
typedef struct nsfd_fluid_desc {
  char model[8];          /* "CONST" or "BLACKOIL", blank-padded */
  int32_t bomodel;        /* BLACKOIL: model number reported as "BOMODEL" (default 2) */
  int32_t ideal_gas;      /* CONST: logical (odd = true): gas density from P, T and gas_z */
  /* both models */
  double gas_sg;          /* gas specific gravity, air = 1 (0.65) */
  double gor;             /* producing gas-oil ratio, scf/stb (0) */
  double water_cut;       /* percent of the stock-tank liquid (0) */
  double cp_oil, cp_gas, cp_water; /* Btu/(lb F) (0.5, 0.53, 1.0) */
  double k_oil, k_gas, k_water;    /* Btu/(h ft F) (0.08, 0.02, 0.35) */
  double oil_water_tension;        /* dyn/cm (30) */
  /* BLACKOIL */
  double api;             /* oil API gravity (35) */
  double water_sg;        /* water specific gravity (1.0) */
  double pb_cal;          /* measured bubble point, psia (none) */
  double t_cal;           /* its temperature, degF */
  double y_co2;           /* CO2 mole fraction of the gas (0) */
  /* CONST */
  double oil_density, water_density, gas_density; /* lb/ft3 (53.0, 62.4, required unless ideal) */
  double gas_z;           /* Z of the ideal-gas option (1.0) */
  double oil_viscosity, water_viscosity, gas_viscosity; /* cP (1.0, 1.0, 0.015) */
  double oil_gas_tension, water_gas_tension;            /* dyn/cm (20, 60) */
  double bubble_point;    /* psia, reported only (14.7) */
} nsfd_fluid_desc;

/* Blank-pads model (a NUL-terminated text) into desc->model, sets every real
 * to -1e31, bomodel to 2 and ideal_gas to false. */
PLATFORM_EXPORT void nsfd_fluid_desc_init(nsfd_fluid_desc* desc, const char* model);
/* Registers a fluid; returns NSFD_OK with *fluid_id set, else NSFD_BAD_SPEC
 * (and *fluid_id 0). */
PLATFORM_EXPORT int32_t nsfd_register_fluid(const nsfd_fluid_desc* desc, int32_t* fluid_id);

/* Keeps the report units (used for the floor reports of NSFD_MBALTAV). The
 * registered fluids stay. */
PLATFORM_EXPORT void NSFD_SETUP(const int32_t* output_unit, const int32_t* message_unit,
                                const int32_t* screen_unit);

/* Resolves the state the caller wrote (pressure, and temperature, or
 * enthalpy when the temperature is -1e31, rate, rate type, fluid): fills
 * ptmbp, ptmbt, ptenth and the mass rate. */
PLATFORM_EXPORT void NSFD_STREAM_ST(FLUID_STREAM* stream, int32_t* status);
/* The full flash from the record's own fields: every flashed property,
 * ptmbp, ptmbt, ptenth, and the temperature and enthalpy fields. On failure
 * the flashed properties are -1e31. */
PLATFORM_EXPORT void NSFD_STREAM_FLOWING(FLUID_STREAM* stream, int32_t* status);
/* The blank record: magic numbers, end mark, reals -1e31, texts blank,
 * fluid identifiers -17777, flags and counts 0. */
PLATFORM_EXPORT void NSFD_RESET_STREAM(FLUID_STREAM* stream);
/* Mixes two streams by mass into out (a new fluid unless both have the same
 * one): out gets the first stream's pressure, the mass-weighted enthalpy, the
 * summed mass rate expressed in rate_type, its specified fields, and is
 * flashed at pressure and enthalpy. out may be one of the inputs. */
PLATFORM_EXPORT void NSFD_MIX_2A(const FLUID_STREAM* first, const FLUID_STREAM* second,
                                 const char* rate_type, FLUID_STREAM* out, int32_t* status,
                                 int64_t rate_type_len);

/* Point conversions of a fluid at a pressure: T degF, H Btu/lb, S Btu/(lb R).
 * The outputs are -1e31 when the status is not 0. */
PLATFORM_EXPORT void NSFD_GPTFH(const int32_t* fluid, const double* p, const double* t, double* h,
                                int32_t* status);
PLATFORM_EXPORT void NSFD_GPHFT(const int32_t* fluid, const double* p, const double* h, double* t,
                                int32_t* status);
PLATFORM_EXPORT void NSFD_GPTFS(const int32_t* fluid, const double* p, const double* t, double* s,
                                int32_t* status);
PLATFORM_EXPORT void NSFD_GPSFT(const int32_t* fluid, const double* p, const double* s, double* t,
                                int32_t* status);
PLATFORM_EXPORT void NSFD_GPTFHS(const int32_t* fluid, const double* p, const double* t, double* h,
                                 double* s, int32_t* status);
PLATFORM_EXPORT void NSFD_GPHFTS(const int32_t* fluid, const double* p, const double* h, double* t,
                                 double* s, int32_t* status);
PLATFORM_EXPORT void NSFD_GPSFTH(const int32_t* fluid, const double* p, const double* s, double* t,
                                 double* h, int32_t* status);

/* Property-floor report: when *value is below *floor (or not a number) the
 * report is kept (and written to standard error once a message unit was set
 * up) and *value becomes *floor. index1 and index2 are kept with the report. */
PLATFORM_EXPORT void NSFD_MBALTAV(double* value, const double* floor, const char* label,
                                  const int32_t* index1, const int32_t* index2, int64_t label_len);

PLATFORM_EXPORT void* nesfield_GetImageHeader(void);

#ifdef __cplusplus
}
#endif
#endif
