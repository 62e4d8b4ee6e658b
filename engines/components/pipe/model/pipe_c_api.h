/* The C interface of the pipe engine: every record a C host or a platform
 * library sees, and every exported entry point. Compiles as C and as C++.
 * Sizes and placed offsets are proven with static_assert below each record. */
#ifndef PIPE_C_API_H
#define PIPE_C_API_H
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define PIPE_STATIC_ASSERT static_assert
extern "C" {
#else
#define PIPE_STATIC_ASSERT _Static_assert
#endif

#if defined(__GNUC__)
#define PIPE_API __attribute__((visibility("default")))
#else
#define PIPE_API
#endif

/* Records exchanged with a C host begin with these two magic numbers and
 * carry the end mark at a fixed offset near their end. */
#define PIPE_RECORD_MAGIC_1 0x0132426A
#define PIPE_RECORD_MAGIC_2 0x0FEA9FC0
#define PIPE_END_MARK "++end+++"
#define PIPE_END_MARK_LEN 8

/* Sentinels. */
#define PIPE_UNSET_REAL (-1.0e31)
#define PIPE_NONE_REAL (1.0e31)
/* A burial depth (in) at or beyond this, the record's none among them, is a
   pipe buried infinitely deep; a smaller one that is set is a buried pipe. */
#define PIPE_INFINITE_DEPTH_IN (1.0e30)
#define PIPE_UNSET_INT (-17777)
#define PIPE_MISSING_TEMPERATURE (-459.67)

/* Logical fields: true is any odd value; the engine writes -1. */
typedef int32_t pipe_logical;
#define PIPE_TRUE (-1)
#define PIPE_FALSE 0

/* Array descriptors (the run time's form, shared with the compositional
 * fluid manager, whose table look-up takes them). */
#include "platform/velktar/array_descriptor.h"

/* Set on a descriptor that only refers to an array the host owns: the
 * engine reads and writes the elements but never frees the array. */
#define PIPE_ARRAY_NOT_OWNED_BIT 0x10000

/* Stream records of the stream manager. */
#include "platform/nesfield/fluid_stream.h"

/* Completion record of the completion library (opaque here). */
struct WELL_COMPLETION;

/* Checks placed offsets; x is the field, o the byte offset. */
#define PIPE_AT(T, f, o) PIPE_STATIC_ASSERT(offsetof(T, f) == (o), #T "." #f " at " #o)
#define PIPE_SIZE(T, n) PIPE_STATIC_ASSERT(sizeof(T) == (n), #T " is " #n " bytes")

/* ====================================================================== */
/* Host set-up                                                            */
/* ====================================================================== */

/* The settings block: unit-system columns, three run flags and the 200
 * engine parameters supp(1..200) (supp[k - 1] in C). */
typedef struct HOST_SETTINGS {
  int32_t input_column;
  int32_t output_column;
  pipe_logical quiet_run;                 /* QUIET_RUN */
  pipe_logical freeze_segment_properties; /* FREEZE_SEGMENT_PROPERTIES */
  pipe_logical pressure_limits_off;       /* PRESSURE_LIMITS_OFF */
  int32_t spare_20;
  double supp[200];
} HOST_SETTINGS;
PIPE_SIZE(HOST_SETTINGS, 1624);
PIPE_AT(HOST_SETTINGS, output_column, 4);
PIPE_AT(HOST_SETTINGS, quiet_run, 8);
PIPE_AT(HOST_SETTINGS, freeze_segment_properties, 12);
PIPE_AT(HOST_SETTINGS, pressure_limits_off, 16);
PIPE_AT(HOST_SETTINGS, spare_20, 20);
PIPE_AT(HOST_SETTINGS, supp, 24);

#define PIPE_SWITCH_COUNT 1000
#define PIPE_LIBRARY_SWITCH_COUNT 100
#define PIPE_CALLBACK_SLOTS 20

/* A host event routine. Each call site casts it to the routine's own
 * argument list (every argument by reference, text lengths trailing). */
typedef void (*pipe_host_routine)(void);

/* Slots of the host event routines, in the order of the table. */
enum pipe_callback_slot {
  PIPE_SLOT_PRESSURE_LENDER = 0,
  PIPE_SLOT_DO_SGLV5,
  PIPE_SLOT_DO_DIP,
  PIPE_SLOT_GL_ETC,
  PIPE_SLOT_PLOT_5,
  PIPE_SLOT_POUT0,
  PIPE_SLOT_POUTB_ELU,
  PIPE_SLOT_PLOTEQ_2,
  PIPE_SLOT_PR_LABEL,
  PIPE_SLOT_PLOTCC_5,
  PIPE_SLOT_POUTB_REPEAT,
  PIPE_SLOT_SHC3,
  PIPE_SLOT_PR_SUM,
  PIPE_SLOT_PR_SUM_2,
  PIPE_SLOT_PR_SUM_1,
  PIPE_SLOT_PR_SUM_LN,
  PIPE_SLOT_PRPROF_SECTION,
  PIPE_SLOT_PRPROF_SECTOR_START,
  PIPE_SLOT_POUT1_CALLBACK,
  PIPE_SLOT_PIPE_RESULTS
};

/* The image-header record: seven 64-bit words. */
typedef struct PIPE_IMAGE_HEADER {
  int64_t word0;           /* 0 */
  const char* name;        /* "pipe", NUL-padded to 8 bytes */
  void* const* siblings;   /* image-header entry points of the sibling libraries, null-ended */
  const void* data_start;  /* start of the engine's state block */
  const void* data_end;    /* end of the engine's state block */
  int64_t word5;           /* 0 */
  int64_t word6;           /* 0 */
} PIPE_IMAGE_HEADER;
PIPE_SIZE(PIPE_IMAGE_HEADER, 56);
PIPE_AT(PIPE_IMAGE_HEADER, name, 8);
PIPE_AT(PIPE_IMAGE_HEADER, siblings, 16);
PIPE_AT(PIPE_IMAGE_HEADER, data_start, 24);
PIPE_AT(PIPE_IMAGE_HEADER, data_end, 32);
PIPE_AT(PIPE_IMAGE_HEADER, word5, 40);
PIPE_AT(PIPE_IMAGE_HEADER, word6, 48);

/* ====================================================================== */
/* Blocks shared by the sector and the section                            */
/* ====================================================================== */

/* Point data: the pipe geometry of a section. */
typedef struct PIPE_POINT_DATA {
  double tubing_inner_diameter;   /* in */
  double wall_thickness;          /* in */
  double roughness;               /* in */
  double given_u;                 /* Btu/(h ft2 F) */
  double tubing_outer_diameter;   /* in */
  double casing_inner_diameter;   /* in */
  double annulus_flow_area;       /* ft2 */
  double hydraulic_diameter;      /* ft */
  double wetted_perimeter;        /* ft */
  int32_t flow_type;              /* 1 tubing, 2 annulus, 3 both */
  int32_t reserved_76;
  double deposit_thickness;       /* in */
  double reserved_88;
  double inner_string_outer_diameter; /* in */
} PIPE_POINT_DATA;
PIPE_SIZE(PIPE_POINT_DATA, 104);
PIPE_AT(PIPE_POINT_DATA, wall_thickness, 8);
PIPE_AT(PIPE_POINT_DATA, roughness, 16);
PIPE_AT(PIPE_POINT_DATA, given_u, 24);
PIPE_AT(PIPE_POINT_DATA, tubing_outer_diameter, 32);
PIPE_AT(PIPE_POINT_DATA, casing_inner_diameter, 40);
PIPE_AT(PIPE_POINT_DATA, annulus_flow_area, 48);
PIPE_AT(PIPE_POINT_DATA, hydraulic_diameter, 56);
PIPE_AT(PIPE_POINT_DATA, wetted_perimeter, 64);
PIPE_AT(PIPE_POINT_DATA, flow_type, 72);
PIPE_AT(PIPE_POINT_DATA, reserved_76, 76);
PIPE_AT(PIPE_POINT_DATA, deposit_thickness, 80);
PIPE_AT(PIPE_POINT_DATA, reserved_88, 88);
PIPE_AT(PIPE_POINT_DATA, inner_string_outer_diameter, 96);

/* One correlation set (vertical or horizontal). */
typedef struct CORRELATION_SET {
  char keyword[80];
  char map_code[12];
  char holdup_code[12];
  char pressure_loss_code[12];
  char source_code[12];
  char option_string[100];
  char acceleration_method[8];
  int32_t reserved_236;
  double holdup_tuning;
  double friction_tuning;
  double holdup_blend_weight;
  void* plugin_routine;
  int32_t link_type;
  char display_name[80];
  char initial_regime[12];
  char reserved_368[12];
  int32_t reserved_380;
} CORRELATION_SET;
PIPE_SIZE(CORRELATION_SET, 384);
PIPE_AT(CORRELATION_SET, map_code, 80);
PIPE_AT(CORRELATION_SET, holdup_code, 92);
PIPE_AT(CORRELATION_SET, pressure_loss_code, 104);
PIPE_AT(CORRELATION_SET, source_code, 116);
PIPE_AT(CORRELATION_SET, option_string, 128);
PIPE_AT(CORRELATION_SET, acceleration_method, 228);
PIPE_AT(CORRELATION_SET, reserved_236, 236);
PIPE_AT(CORRELATION_SET, holdup_tuning, 240);
PIPE_AT(CORRELATION_SET, friction_tuning, 248);
PIPE_AT(CORRELATION_SET, holdup_blend_weight, 256);
PIPE_AT(CORRELATION_SET, plugin_routine, 264);
PIPE_AT(CORRELATION_SET, link_type, 272);
PIPE_AT(CORRELATION_SET, display_name, 276);
PIPE_AT(CORRELATION_SET, initial_regime, 356);
PIPE_AT(CORRELATION_SET, reserved_368, 368);
PIPE_AT(CORRELATION_SET, reserved_380, 380);

/* One segment tolerance group: two reals and a real used as a whole number. */
typedef struct PIPE_TOLERANCE_GROUP {
  double absolute;
  double relative;
  double mode;
} PIPE_TOLERANCE_GROUP;
PIPE_SIZE(PIPE_TOLERANCE_GROUP, 24);
PIPE_AT(PIPE_TOLERANCE_GROUP, relative, 8);
PIPE_AT(PIPE_TOLERANCE_GROUP, mode, 16);

/* The methods record of a sector or a section. */
typedef struct PIPE_METHODS_DATA {
  int32_t magic[2];
  int32_t minimum_segments;
  int32_t padding_12;
  double maximum_segment_length;      /* ft */
  CORRELATION_SET vertical;
  CORRELATION_SET horizontal;
  double threshold_angle;             /* degrees */
  char emulsion_option[12];
  int32_t enthalpy_option;
  pipe_logical ambient_profile;
  pipe_logical node_htc_flag;
  char pipe_kind[12];
  pipe_logical end_segments;
  char single_phase_method[12];
  int32_t reserved_852;
  double aga_drag_factor;
  double xlfmin;
  double xlfmax;
  double pipeline_efficiency;
  double laminar_reynolds;
  double turbulent_reynolds;
  int32_t friction_method;
  pipe_logical single_phase_reference;
  double hazen_williams;
  PIPE_TOLERANCE_GROUP tolerance[3];
  double friction_upper_factor;
  double friction_lower_factor;
  double elevation_upper_factor;
  double elevation_lower_factor;
  double downhill_threshold_angle;    /* degrees */
  char plugin_option[80];
  double plugin_value;
  double erosional_constant;
  double sand_grain_diameter;         /* in */
  double sand_rate;
  char sand_rate_basis[8];
  double erosion_parameter_1;
  double erosion_parameter_2;
  double erosion_length;              /* in */
  double sand_specific_gravity;
  char erosion_method[8];
  double water_ph;
  double corrosion_parameter;
  char corrosion_method[8];
  double single_phase_band;
  pipe_logical node_equipment;
  pipe_logical slug_statistics;
  char slug_size_corr[8];
  pipe_logical slug_plugin;
  int32_t padding_1244;
  double pressure_floor;              /* psia */
  double transient_time;              /* hours; the production time of the transient earth model */
  double given_u_factor;              /* the overall-coefficient multiplier */
  char end_mark[8];
} PIPE_METHODS_DATA;
PIPE_SIZE(PIPE_METHODS_DATA, 1280);
PIPE_AT(PIPE_METHODS_DATA, minimum_segments, 8);
PIPE_AT(PIPE_METHODS_DATA, padding_12, 12);
PIPE_AT(PIPE_METHODS_DATA, maximum_segment_length, 16);
PIPE_AT(PIPE_METHODS_DATA, vertical, 24);
PIPE_AT(PIPE_METHODS_DATA, horizontal, 408);
PIPE_AT(PIPE_METHODS_DATA, threshold_angle, 792);
PIPE_AT(PIPE_METHODS_DATA, emulsion_option, 800);
PIPE_AT(PIPE_METHODS_DATA, enthalpy_option, 812);
PIPE_AT(PIPE_METHODS_DATA, ambient_profile, 816);
PIPE_AT(PIPE_METHODS_DATA, node_htc_flag, 820);
PIPE_AT(PIPE_METHODS_DATA, pipe_kind, 824);
PIPE_AT(PIPE_METHODS_DATA, end_segments, 836);
PIPE_AT(PIPE_METHODS_DATA, single_phase_method, 840);
PIPE_AT(PIPE_METHODS_DATA, reserved_852, 852);
PIPE_AT(PIPE_METHODS_DATA, aga_drag_factor, 856);
PIPE_AT(PIPE_METHODS_DATA, xlfmin, 864);
PIPE_AT(PIPE_METHODS_DATA, xlfmax, 872);
PIPE_AT(PIPE_METHODS_DATA, pipeline_efficiency, 880);
PIPE_AT(PIPE_METHODS_DATA, laminar_reynolds, 888);
PIPE_AT(PIPE_METHODS_DATA, turbulent_reynolds, 896);
PIPE_AT(PIPE_METHODS_DATA, friction_method, 904);
PIPE_AT(PIPE_METHODS_DATA, single_phase_reference, 908);
PIPE_AT(PIPE_METHODS_DATA, hazen_williams, 912);
PIPE_AT(PIPE_METHODS_DATA, tolerance, 920);
PIPE_AT(PIPE_METHODS_DATA, friction_upper_factor, 992);
PIPE_AT(PIPE_METHODS_DATA, friction_lower_factor, 1000);
PIPE_AT(PIPE_METHODS_DATA, elevation_upper_factor, 1008);
PIPE_AT(PIPE_METHODS_DATA, elevation_lower_factor, 1016);
PIPE_AT(PIPE_METHODS_DATA, downhill_threshold_angle, 1024);
PIPE_AT(PIPE_METHODS_DATA, plugin_option, 1032);
PIPE_AT(PIPE_METHODS_DATA, plugin_value, 1112);
PIPE_AT(PIPE_METHODS_DATA, erosional_constant, 1120);
PIPE_AT(PIPE_METHODS_DATA, sand_grain_diameter, 1128);
PIPE_AT(PIPE_METHODS_DATA, sand_rate, 1136);
PIPE_AT(PIPE_METHODS_DATA, sand_rate_basis, 1144);
PIPE_AT(PIPE_METHODS_DATA, erosion_parameter_1, 1152);
PIPE_AT(PIPE_METHODS_DATA, erosion_parameter_2, 1160);
PIPE_AT(PIPE_METHODS_DATA, erosion_length, 1168);
PIPE_AT(PIPE_METHODS_DATA, sand_specific_gravity, 1176);
PIPE_AT(PIPE_METHODS_DATA, erosion_method, 1184);
PIPE_AT(PIPE_METHODS_DATA, water_ph, 1192);
PIPE_AT(PIPE_METHODS_DATA, corrosion_parameter, 1200);
PIPE_AT(PIPE_METHODS_DATA, corrosion_method, 1208);
PIPE_AT(PIPE_METHODS_DATA, single_phase_band, 1216);
PIPE_AT(PIPE_METHODS_DATA, node_equipment, 1224);
PIPE_AT(PIPE_METHODS_DATA, slug_statistics, 1228);
PIPE_AT(PIPE_METHODS_DATA, slug_size_corr, 1232);
PIPE_AT(PIPE_METHODS_DATA, slug_plugin, 1240);
PIPE_AT(PIPE_METHODS_DATA, padding_1244, 1244);
PIPE_AT(PIPE_METHODS_DATA, pressure_floor, 1248);
PIPE_AT(PIPE_METHODS_DATA, transient_time, 1256);
PIPE_AT(PIPE_METHODS_DATA, given_u_factor, 1264);
PIPE_AT(PIPE_METHODS_DATA, end_mark, 1272);

/* Further options: joint loss, segment control, printout keys, march,
 * slug-tracking and slug-statistics state. */
typedef struct PIPE_FURTHER_OPTIONS {
  int32_t joint_loss;
  unsigned char reserved_4[4];
  double joint_loss_threshold;        /* psi */
  char segment_control_key[4];
  int32_t padding_20;
  double substep_tolerance;
  char control_word[4];
  int32_t padding_36;
  double elevation_weight;
  char spare_text_1[264];
  unsigned char spare_312[8];
  char case_directory[256];
  int32_t spare_576;
  char extra_printout_key[12];
  char spare_text_3[12];
  int32_t coat_columns;
  double march_state[5];
  double start_length;                /* ft */
  double entrance_start_length;       /* ft */
  double slug_tracking_state[3];
  int32_t previous_flow_pattern;
  int32_t padding_692;
  double slug_growth_state[6];
} PIPE_FURTHER_OPTIONS;
PIPE_SIZE(PIPE_FURTHER_OPTIONS, 744);
PIPE_AT(PIPE_FURTHER_OPTIONS, reserved_4, 4);
PIPE_AT(PIPE_FURTHER_OPTIONS, joint_loss_threshold, 8);
PIPE_AT(PIPE_FURTHER_OPTIONS, segment_control_key, 16);
PIPE_AT(PIPE_FURTHER_OPTIONS, padding_20, 20);
PIPE_AT(PIPE_FURTHER_OPTIONS, substep_tolerance, 24);
PIPE_AT(PIPE_FURTHER_OPTIONS, control_word, 32);
PIPE_AT(PIPE_FURTHER_OPTIONS, padding_36, 36);
PIPE_AT(PIPE_FURTHER_OPTIONS, elevation_weight, 40);
PIPE_AT(PIPE_FURTHER_OPTIONS, spare_text_1, 48);
PIPE_AT(PIPE_FURTHER_OPTIONS, spare_312, 312);
PIPE_AT(PIPE_FURTHER_OPTIONS, case_directory, 320);
PIPE_AT(PIPE_FURTHER_OPTIONS, spare_576, 576);
PIPE_AT(PIPE_FURTHER_OPTIONS, extra_printout_key, 580);
PIPE_AT(PIPE_FURTHER_OPTIONS, spare_text_3, 592);
PIPE_AT(PIPE_FURTHER_OPTIONS, coat_columns, 604);
PIPE_AT(PIPE_FURTHER_OPTIONS, march_state, 608);
PIPE_AT(PIPE_FURTHER_OPTIONS, start_length, 648);
PIPE_AT(PIPE_FURTHER_OPTIONS, entrance_start_length, 656);
PIPE_AT(PIPE_FURTHER_OPTIONS, slug_tracking_state, 664);
PIPE_AT(PIPE_FURTHER_OPTIONS, previous_flow_pattern, 688);
PIPE_AT(PIPE_FURTHER_OPTIONS, padding_692, 692);
PIPE_AT(PIPE_FURTHER_OPTIONS, slug_growth_state, 696);

/* ====================================================================== */
/* Detailed heat-transfer data                                            */
/* ====================================================================== */

/* Annulus convection property table. */
typedef struct PIPE_ACHT {
  unsigned char reserved_0[8];
  pipe_array_desc axis1;
  pipe_array_desc axis2;
  pipe_array_desc2 density;
  pipe_array_desc2 viscosity;
  pipe_array_desc2 conductivity;
  pipe_array_desc2 heat_capacity;
  pipe_array_desc2 expansion;
} PIPE_ACHT;
PIPE_SIZE(PIPE_ACHT, 632);
PIPE_AT(PIPE_ACHT, axis1, 8);
PIPE_AT(PIPE_ACHT, axis2, 80);
PIPE_AT(PIPE_ACHT, density, 152);
PIPE_AT(PIPE_ACHT, viscosity, 248);
PIPE_AT(PIPE_ACHT, conductivity, 344);
PIPE_AT(PIPE_ACHT, heat_capacity, 440);
PIPE_AT(PIPE_ACHT, expansion, 536);

/* One coating or insulation layer, innermost first. */
typedef struct PIPE_DHTD_COAT {
  char name[80];
  double thickness;            /* in */
  double conductivity;         /* Btu/(h ft F) */
  double film_coefficient;     /* Btu/(h ft2 F) */
  double reference_diameter;   /* in */
  double annulus_parameter;
  PIPE_ACHT* annulus_table;    /* not owned */
} PIPE_DHTD_COAT;
PIPE_SIZE(PIPE_DHTD_COAT, 128);
PIPE_AT(PIPE_DHTD_COAT, thickness, 80);
PIPE_AT(PIPE_DHTD_COAT, conductivity, 88);
PIPE_AT(PIPE_DHTD_COAT, film_coefficient, 96);
PIPE_AT(PIPE_DHTD_COAT, reference_diameter, 104);
PIPE_AT(PIPE_DHTD_COAT, annulus_parameter, 112);
PIPE_AT(PIPE_DHTD_COAT, annulus_table, 120);

#define PIPE_MAX_COATS 26

/* Detailed heat-transfer data (the C view is the same record). */
typedef struct PIPE_DHTD {
  int32_t magic[2];
  int32_t reserved_8;
  int32_t coats_in_use;
  double wall_conductivity;          /* Btu/(h ft F) */
  double wax_conductivity;           /* Btu/(h ft F) */
  double earth_conductivity;         /* Btu/(h ft F) */
  double burial_depth;               /* in */
  double reference_diameter;         /* in */
  int32_t given_u_film_mode;
  int32_t film_method_1;
  int32_t film_method_2;
  pipe_logical holdup_velocities;
  double film_laminar_limit;         /* Reynolds number up to which the inside film is laminar */
  double film_turbulent_limit;       /* Reynolds number from which it is turbulent */
  int32_t wax_layer_mode;
  int32_t model_year;
  double ambient_velocity;           /* ft/s */
  int32_t ambient_medium;            /* 1 water, 2 air */
  pipe_logical burial_flag;          /* the ambient-film flag */
  double buried_film_factor;         /* the film scaling factor */
  double water_properties[5];        /* density, viscosity, heat capacity, conductivity, expansion */
  double air_properties[5];
  char burial_reference[12];
  char transient_model[12];
  double earth_heat_capacity;        /* Btu/(lb F) */
  double earth_density;              /* lb/ft3 */
  int32_t energy_option;
  char end_mark[8];
  int32_t padding_252;
  pipe_array_desc coats;             /* PIPE_DHTD_COAT, element length 128 */
} PIPE_DHTD;
typedef PIPE_DHTD pipe_detailed_heat_transfer_data_type;
PIPE_SIZE(PIPE_DHTD, 328);
PIPE_AT(PIPE_DHTD, reserved_8, 8);
PIPE_AT(PIPE_DHTD, coats_in_use, 12);
PIPE_AT(PIPE_DHTD, wall_conductivity, 16);
PIPE_AT(PIPE_DHTD, wax_conductivity, 24);
PIPE_AT(PIPE_DHTD, earth_conductivity, 32);
PIPE_AT(PIPE_DHTD, burial_depth, 40);
PIPE_AT(PIPE_DHTD, reference_diameter, 48);
PIPE_AT(PIPE_DHTD, given_u_film_mode, 56);
PIPE_AT(PIPE_DHTD, film_method_1, 60);
PIPE_AT(PIPE_DHTD, film_method_2, 64);
PIPE_AT(PIPE_DHTD, holdup_velocities, 68);
PIPE_AT(PIPE_DHTD, film_laminar_limit, 72);
PIPE_AT(PIPE_DHTD, film_turbulent_limit, 80);
PIPE_AT(PIPE_DHTD, wax_layer_mode, 88);
PIPE_AT(PIPE_DHTD, model_year, 92);
PIPE_AT(PIPE_DHTD, ambient_velocity, 96);
PIPE_AT(PIPE_DHTD, ambient_medium, 104);
PIPE_AT(PIPE_DHTD, burial_flag, 108);
PIPE_AT(PIPE_DHTD, buried_film_factor, 112);
PIPE_AT(PIPE_DHTD, water_properties, 120);
PIPE_AT(PIPE_DHTD, air_properties, 160);
PIPE_AT(PIPE_DHTD, burial_reference, 200);
PIPE_AT(PIPE_DHTD, transient_model, 212);
PIPE_AT(PIPE_DHTD, earth_heat_capacity, 224);
PIPE_AT(PIPE_DHTD, earth_density, 232);
PIPE_AT(PIPE_DHTD, energy_option, 240);
PIPE_AT(PIPE_DHTD, end_mark, 244);
PIPE_AT(PIPE_DHTD, padding_252, 252);
PIPE_AT(PIPE_DHTD, coats, 256);

/* ====================================================================== */
/* Wax deposition records                                                 */
/* ====================================================================== */

#define PIPE_WAX_POINTS 10000

typedef struct PIPE_WAX_DEPOSITION_DATA {
  double time_step;                  /* hours */
  double shell_reals[2];             /* Shell plug-in reals 1 and 2 (the second unset: 1.0) */
  int32_t option_code;
  int32_t padding_28;
  double model_time_step;            /* s */
  double wax_density;                /* lb/ft3; 55.0000001: none given */
  double start_time;
  double shell_parameters[6];        /* Shell plug-in reals 3, 4 and 5, then three not read */
  char model_text[4];
  int32_t shell_integer_1;           /* Shell plug-in integer 1 */
  pipe_logical model_flags[3];
  int32_t padding_124;
  double model_parameter_128;
  double model_parameter_136;
  double maximum_yield;              /* psia; "MAXYIELD" */
  double model_parameter_152;
  int32_t shell_integer_2;           /* Shell plug-in integer 2 */
  int32_t padding_164;
  double model_tables[450];
  int32_t table_count[3];
  int32_t model_option_3780;
  int32_t roughness_option;
  char model_keyword[8];
  int32_t padding_3796;
  int32_t bp_option;
  unsigned char reserved_3804[4];
  /* BP deposition value, "MAXOIL", BP roughness and conductivity factors,
     "SRMULT", "MDMULT", "COEFFT2R", "COEFFS2Y", "COEFFSF", "COEFFTF",
     "WAXTRANS" */
  double wax_tuning[11];
  double reserved_3896;              /* not read; 0.5 */
  double coeff2p;                    /* "COEFF2P" */
  double wax_roughness;              /* in */
  int32_t profile_count;
  int32_t padding_3924;
  double profile_position[PIPE_WAX_POINTS];   /* ft */
  double profile_thickness[PIPE_WAX_POINTS];  /* in */
  double growth_profile[PIPE_WAX_POINTS];     /* not read */
  double profile_roughness[PIPE_WAX_POINTS];  /* in */
  char text_1[256];
  char text_2[256];
  char model_data_file[256];
  unsigned char spare_324696[16];
} PIPE_WAX_DEPOSITION_DATA;
PIPE_SIZE(PIPE_WAX_DEPOSITION_DATA, 324712);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, shell_reals, 8);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, option_code, 24);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, padding_28, 28);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_time_step, 32);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, wax_density, 40);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, start_time, 48);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, shell_parameters, 56);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_text, 104);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, shell_integer_1, 108);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_flags, 112);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, padding_124, 124);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_parameter_128, 128);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_parameter_136, 136);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, maximum_yield, 144);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_parameter_152, 152);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, shell_integer_2, 160);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, padding_164, 164);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_tables, 168);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, table_count, 3768);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_option_3780, 3780);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, roughness_option, 3784);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_keyword, 3788);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, padding_3796, 3796);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, bp_option, 3800);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, reserved_3804, 3804);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, wax_tuning, 3808);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, reserved_3896, 3896);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, coeff2p, 3904);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, wax_roughness, 3912);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, profile_count, 3920);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, padding_3924, 3924);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, profile_position, 3928);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, profile_thickness, 83928);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, growth_profile, 163928);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, profile_roughness, 243928);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, text_1, 323928);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, text_2, 324184);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, model_data_file, 324440);
PIPE_AT(PIPE_WAX_DEPOSITION_DATA, spare_324696, 324696);

typedef struct PIPE_WAX_DEPOSITION_RESULTS {
  int32_t grid_count;
  int32_t padding_4;
  double grid_position[PIPE_WAX_POINTS];      /* ft; the element after the last holds 1e30 */
  double thickness[PIPE_WAX_POINTS];          /* in */
  double deposition_rate[PIPE_WAX_POINTS];    /* in/h */
  double roughness[PIPE_WAX_POINTS];          /* in */
  double inner_diameter[PIPE_WAX_POINTS];     /* in */
  double deposit_volume[PIPE_WAX_POINTS];     /* ft3 */
  double mass_deposition_rate[PIPE_WAX_POINTS];
  double spare_profile[PIPE_WAX_POINTS];
  double segment_thickness;          /* in */
  double segment_volume;             /* ft3 */
  double section_volume;             /* ft3 */
  double total_volume;               /* ft3 */
  double segment_volume_rate;        /* ft3/h */
  double section_volume_rate;        /* ft3/h */
  double total_volume_rate;          /* ft3/h */
  double deposit_temperature;        /* degF */
  double segment_mass_rate;
  double segment_deposition_rate;    /* in/h */
  double model_outputs[3];
  double spare_640112[7];
  double minimum_diameter;           /* in */
  double maximum_thickness;          /* in */
  int32_t option_code;
  char text[160];
  unsigned char spare_640348[4];
} PIPE_WAX_DEPOSITION_RESULTS;
PIPE_SIZE(PIPE_WAX_DEPOSITION_RESULTS, 640352);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, padding_4, 4);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, grid_position, 8);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, thickness, 80008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, deposition_rate, 160008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, roughness, 240008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, inner_diameter, 320008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, deposit_volume, 400008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, mass_deposition_rate, 480008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, spare_profile, 560008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, segment_thickness, 640008);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, segment_volume, 640016);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, section_volume, 640024);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, total_volume, 640032);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, segment_volume_rate, 640040);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, section_volume_rate, 640048);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, total_volume_rate, 640056);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, deposit_temperature, 640064);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, segment_mass_rate, 640072);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, segment_deposition_rate, 640080);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, model_outputs, 640088);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, spare_640112, 640112);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, minimum_diameter, 640168);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, maximum_thickness, 640176);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, option_code, 640184);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, text, 640188);
PIPE_AT(PIPE_WAX_DEPOSITION_RESULTS, spare_640348, 640348);

/* ====================================================================== */
/* Results records                                                        */
/* ====================================================================== */

/* Sector totals; also bytes 736 to 1487 of every segment record. */
typedef struct PIPE_SECTOR_RESULTS {
  int32_t magic[2];
  double dp_sums[4];            /* acceleration, elevation, stream-density elevation, friction; psi */
  double volume_sums[4];        /* liquid, gas, water, oil; bbl */
  double pipe_volume;           /* bbl */
  double measured_length;       /* ft, first node to the end of the current section */
  double horizontal_change;     /* ft */
  double elevation_change;      /* ft */
  double tvd_change;            /* ft */
  double md_change;             /* ft */
  double first_node[4];         /* horizontal, elevation, TVD, MD of the march's first node */
  int32_t record_count;
  int32_t section_count_sum;
  int32_t plugin_failures;      /* the plug-in warning count */
  unsigned char reserved_164[4];
  double pressure_step_sum;
  double inflow_sum;
  char method_names[7][80];
  char end_mark[8];
} PIPE_SECTOR_RESULTS;
PIPE_SIZE(PIPE_SECTOR_RESULTS, 752);
PIPE_AT(PIPE_SECTOR_RESULTS, dp_sums, 8);
PIPE_AT(PIPE_SECTOR_RESULTS, volume_sums, 40);
PIPE_AT(PIPE_SECTOR_RESULTS, pipe_volume, 72);
PIPE_AT(PIPE_SECTOR_RESULTS, measured_length, 80);
PIPE_AT(PIPE_SECTOR_RESULTS, horizontal_change, 88);
PIPE_AT(PIPE_SECTOR_RESULTS, elevation_change, 96);
PIPE_AT(PIPE_SECTOR_RESULTS, tvd_change, 104);
PIPE_AT(PIPE_SECTOR_RESULTS, md_change, 112);
PIPE_AT(PIPE_SECTOR_RESULTS, first_node, 120);
PIPE_AT(PIPE_SECTOR_RESULTS, record_count, 152);
PIPE_AT(PIPE_SECTOR_RESULTS, section_count_sum, 156);
PIPE_AT(PIPE_SECTOR_RESULTS, plugin_failures, 160);
PIPE_AT(PIPE_SECTOR_RESULTS, reserved_164, 164);
PIPE_AT(PIPE_SECTOR_RESULTS, pressure_step_sum, 168);
PIPE_AT(PIPE_SECTOR_RESULTS, inflow_sum, 176);
PIPE_AT(PIPE_SECTOR_RESULTS, method_names, 184);
PIPE_AT(PIPE_SECTOR_RESULTS, end_mark, 744);

/* Horizontal-well block of a segment record (segment bytes 1488 to 4975). */
typedef struct PIPE_HORWELL_RESULTS {
  int32_t magic[2];
  double damage_skin;
  double further_skin;
  double perforation_skin;
  double gravel_skin;
  double nondarcy_perforation;
  double nondarcy_gravel;
  double nondarcy_damage;
  double mean_permeability;
  double total_skin;
  double total_nondarcy;
  double productivity_index;    /* per foot */
  char phase_word[8];
  FLUID_STREAM streams[3];
  double drawdown;              /* psi, layer pressure - pout */
  double layer_pressure;        /* psia */
  double reservoir_temperature; /* F */
  double hydrostatic_gradient;  /* psi/ft */
  double water_saturation;
  double mass_inflow_per_foot;
  double liquid_inflow_per_foot;
  double gas_inflow_per_foot;
  double oil_relative_permeability;
  double water_relative_permeability;
  double spare_4960;
  char end_mark[8];
} PIPE_HORWELL_RESULTS;
PIPE_SIZE(PIPE_HORWELL_RESULTS, 3488);
PIPE_AT(PIPE_HORWELL_RESULTS, damage_skin, 8);
PIPE_AT(PIPE_HORWELL_RESULTS, further_skin, 16);
PIPE_AT(PIPE_HORWELL_RESULTS, perforation_skin, 24);
PIPE_AT(PIPE_HORWELL_RESULTS, gravel_skin, 32);
PIPE_AT(PIPE_HORWELL_RESULTS, nondarcy_perforation, 40);
PIPE_AT(PIPE_HORWELL_RESULTS, nondarcy_gravel, 48);
PIPE_AT(PIPE_HORWELL_RESULTS, nondarcy_damage, 56);
PIPE_AT(PIPE_HORWELL_RESULTS, mean_permeability, 64);
PIPE_AT(PIPE_HORWELL_RESULTS, total_skin, 72);
PIPE_AT(PIPE_HORWELL_RESULTS, total_nondarcy, 80);
PIPE_AT(PIPE_HORWELL_RESULTS, productivity_index, 88);
PIPE_AT(PIPE_HORWELL_RESULTS, phase_word, 96);
PIPE_AT(PIPE_HORWELL_RESULTS, streams, 104);
PIPE_AT(PIPE_HORWELL_RESULTS, drawdown, 3392);
PIPE_AT(PIPE_HORWELL_RESULTS, layer_pressure, 3400);
PIPE_AT(PIPE_HORWELL_RESULTS, reservoir_temperature, 3408);
PIPE_AT(PIPE_HORWELL_RESULTS, hydrostatic_gradient, 3416);
PIPE_AT(PIPE_HORWELL_RESULTS, water_saturation, 3424);
PIPE_AT(PIPE_HORWELL_RESULTS, mass_inflow_per_foot, 3432);
PIPE_AT(PIPE_HORWELL_RESULTS, liquid_inflow_per_foot, 3440);
PIPE_AT(PIPE_HORWELL_RESULTS, gas_inflow_per_foot, 3448);
PIPE_AT(PIPE_HORWELL_RESULTS, oil_relative_permeability, 3456);
PIPE_AT(PIPE_HORWELL_RESULTS, water_relative_permeability, 3464);
PIPE_AT(PIPE_HORWELL_RESULTS, spare_4960, 3472);
PIPE_AT(PIPE_HORWELL_RESULTS, end_mark, 3480);

/* Heat-transfer results of a segment. */
typedef struct pipe_detailed_heat_transfer_results_type {
  int32_t magic[2];
  double ambient_velocity;      /* ft/s */
  double u;                     /* Btu/(h ft2 F) */
  double film_coefficient;      /* Btu/(h ft2 F) */
  double wall_conductance;      /* Btu/(h ft2 F) */
  /* The outside, wax-layer, ground, ambient-film, exposed- and buried-part
     film and unweighted ground coefficients (Btu/(h ft2 F)), the coated
     outer diameter (ft), the centreline depth (ft), the buried percentage,
     the reference-diameter ratio and the shape offset. */
  double outside_values[12];
  int32_t film_method;
  int32_t padding_140;
  /* The buried- and exposed-part resistances and coefficients, the
     exposed-part film resistance, the soil surface temperature (degF) and
     the layer iteration's last temperature error (F). */
  double overall_values[7];
  double inside_film_values[9]; /* the phase film results */
  double outside_film_values[13]; /* ambient film numbers, then the ambient fluid properties */
  double burial_k_l[2];         /* K and L of the buried and partly buried "2009" models */
  double deposit_surface_temperature; /* degF */
  double inner_wall_temperature; /* degF */
  double outer_wall_temperature; /* degF */
  double film_numbers[17];      /* film Reynolds, Prandtl and Nusselt numbers first */
  double coat_conductance[PIPE_MAX_COATS];  /* Btu/(h ft2 F) */
  double coat_temperature[PIPE_MAX_COATS];  /* degF, at each coat's outer boundary */
  double coat_equivalent_conductivity[PIPE_MAX_COATS];
  double coat_values_1176[PIPE_MAX_COATS];
  unsigned char reserved_1384[40];
  char end_mark[8];
} pipe_detailed_heat_transfer_results_type;
PIPE_SIZE(pipe_detailed_heat_transfer_results_type, 1432);
/* Index in outside_values of the ambient film coefficient, Btu/(h ft2 F). */
#define PIPE_HEAT_AMBIENT_FILM 3
PIPE_AT(pipe_detailed_heat_transfer_results_type, ambient_velocity, 8);
PIPE_AT(pipe_detailed_heat_transfer_results_type, u, 16);
PIPE_AT(pipe_detailed_heat_transfer_results_type, film_coefficient, 24);
PIPE_AT(pipe_detailed_heat_transfer_results_type, wall_conductance, 32);
PIPE_AT(pipe_detailed_heat_transfer_results_type, outside_values, 40);
PIPE_AT(pipe_detailed_heat_transfer_results_type, film_method, 136);
PIPE_AT(pipe_detailed_heat_transfer_results_type, padding_140, 140);
PIPE_AT(pipe_detailed_heat_transfer_results_type, overall_values, 144);
PIPE_AT(pipe_detailed_heat_transfer_results_type, inside_film_values, 200);
PIPE_AT(pipe_detailed_heat_transfer_results_type, outside_film_values, 272);
PIPE_AT(pipe_detailed_heat_transfer_results_type, burial_k_l, 376);
PIPE_AT(pipe_detailed_heat_transfer_results_type, deposit_surface_temperature, 392);
PIPE_AT(pipe_detailed_heat_transfer_results_type, inner_wall_temperature, 400);
PIPE_AT(pipe_detailed_heat_transfer_results_type, outer_wall_temperature, 408);
PIPE_AT(pipe_detailed_heat_transfer_results_type, film_numbers, 416);
PIPE_AT(pipe_detailed_heat_transfer_results_type, coat_conductance, 552);
PIPE_AT(pipe_detailed_heat_transfer_results_type, coat_temperature, 760);
PIPE_AT(pipe_detailed_heat_transfer_results_type, coat_equivalent_conductivity, 968);
PIPE_AT(pipe_detailed_heat_transfer_results_type, coat_values_1176, 1176);
PIPE_AT(pipe_detailed_heat_transfer_results_type, reserved_1384, 1384);
PIPE_AT(pipe_detailed_heat_transfer_results_type, end_mark, 1424);

/* Extra-printout block of a segment record (1220 bytes) with the 4 unused
 * bytes after it. */
typedef struct PIPE_EXTRA_PRINTOUT {
  int32_t magic[2];
  double extra_values[26];
  double extra_values_2[26];
  int32_t extra_count;
  int32_t extra_option;
  char extra_headings[26][30];
  char end_mark[8];
  unsigned char reserved_1220[4];    /* segment bytes 7628 to 7631, not used */
} PIPE_EXTRA_PRINTOUT;
PIPE_SIZE(PIPE_EXTRA_PRINTOUT, 1224);
PIPE_AT(PIPE_EXTRA_PRINTOUT, extra_values, 8);
PIPE_AT(PIPE_EXTRA_PRINTOUT, extra_values_2, 216);
PIPE_AT(PIPE_EXTRA_PRINTOUT, extra_count, 424);
PIPE_AT(PIPE_EXTRA_PRINTOUT, extra_option, 428);
PIPE_AT(PIPE_EXTRA_PRINTOUT, extra_headings, 432);
PIPE_AT(PIPE_EXTRA_PRINTOUT, end_mark, 1212);
PIPE_AT(PIPE_EXTRA_PRINTOUT, reserved_1220, 1220);

/* Slug-tracking block of a segment record (units of the routine: m, Pa, m/s). */
typedef struct PIPE_SLUG_TRACKING_RESULTS {
  double rpar[150];
  double slug_length;
  double slug_pressure_drop;
  double slug_tail_velocity;
  double slug_growth_rate;
  int32_t flow_pattern;
  int32_t mode;
  char text_2[12];
  char text_3[12];
  char text_1[1];
  unsigned char reserved_1265[3];
  int32_t water_fraction_flag;
} PIPE_SLUG_TRACKING_RESULTS;
PIPE_SIZE(PIPE_SLUG_TRACKING_RESULTS, 1272);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, slug_length, 1200);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, slug_pressure_drop, 1208);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, slug_tail_velocity, 1216);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, slug_growth_rate, 1224);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, flow_pattern, 1232);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, mode, 1236);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, text_2, 1240);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, text_3, 1252);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, text_1, 1264);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, reserved_1265, 1265);
PIPE_AT(PIPE_SLUG_TRACKING_RESULTS, water_fraction_flag, 1268);

/* Slug statistics of a segment. */
typedef struct PIPE_SLUG_STATISTICS {
  double severe_slugging_number;
  double slug_period;           /* s */
  double slug_volume;           /* bbl */
  double mean_slug_length;      /* ft */
  double slug_frequency;        /* per minute */
  double length_154;            /* L e^1.54 */
  double frequency_thousandth;
  double length_1165;           /* L e^1.165 */
  double frequency_hundredth;
  double length_064;            /* L e^0.64 */
  double frequency_tenth;
  int32_t no_slug;
  int32_t padding_92;
  double growth_state[6];
} PIPE_SLUG_STATISTICS;
PIPE_SIZE(PIPE_SLUG_STATISTICS, 144);
PIPE_AT(PIPE_SLUG_STATISTICS, slug_period, 8);
PIPE_AT(PIPE_SLUG_STATISTICS, slug_volume, 16);
PIPE_AT(PIPE_SLUG_STATISTICS, mean_slug_length, 24);
PIPE_AT(PIPE_SLUG_STATISTICS, slug_frequency, 32);
PIPE_AT(PIPE_SLUG_STATISTICS, length_154, 40);
PIPE_AT(PIPE_SLUG_STATISTICS, frequency_thousandth, 48);
PIPE_AT(PIPE_SLUG_STATISTICS, length_1165, 56);
PIPE_AT(PIPE_SLUG_STATISTICS, frequency_hundredth, 64);
PIPE_AT(PIPE_SLUG_STATISTICS, length_064, 72);
PIPE_AT(PIPE_SLUG_STATISTICS, frequency_tenth, 80);
PIPE_AT(PIPE_SLUG_STATISTICS, no_slug, 88);
PIPE_AT(PIPE_SLUG_STATISTICS, padding_92, 92);
PIPE_AT(PIPE_SLUG_STATISTICS, growth_state, 96);

struct PIPE_SECTOR;

/* The per-segment results record. A C host sees its first 10328 bytes as
 * pipe_segment_results_type; the reference after the end mark is the
 * engine's. */
typedef struct PIPE_SEGMENT_RESULTS {
  int32_t magic[2];
  int32_t section_number;
  int32_t segment_number;
  int32_t start_node;
  int32_t end_node;
  int32_t rate_sign;
  unsigned char reserved_28[4];
  double pin, pout, tin, tout, hin, hout, pave, tave, have; /* psia, degF, Btu/lb */
  double sonic_velocity;        /* ft/s, at the segment inlet */
  double angle_deg;             /* degrees */
  double segmtl;                /* ft */
  int32_t temperature_iterations;
  int32_t iteration;
  int32_t segment_no;
  int32_t segment_count;
  double ambient_mean;          /* degF */
  double ambient_start;         /* degF */
  double ambient_end;           /* degF */
  double reserved_168;          /* not written */
  double arad;                  /* rad */
  double axid;                  /* ft2 */
  double noslip_density;        /* lb/ft3 */
  double dpag, dpeg, dpfg;      /* psi/ft */
  double dpeg_stream;           /* psi/ft */
  double dpfg_reference;        /* psi/ft */
  double dpeg_reference;        /* psi/ft */
  double dpeg_slip;             /* psi/ft */
  double fric;
  double fric_noslip;
  double d_flow_ft;             /* ft */
  double alt_diameter;          /* ft */
  double d_conduit;             /* in */
  double roughness;             /* in */
  double deposit_thickness;     /* in */
  double ehdft;                 /* ft */
  double wetted_perimeter;      /* ft */
  double outside_diameter_in;   /* in */
  double outside_diameter_ft;   /* ft */
  double reynolds;
  double vsl, vsg, vso, vsw;    /* ft/s */
  double vm;                    /* ft/s */
  double hl;                    /* fraction */
  double hl_water;              /* fraction */
  double v_liquid, v_gas, v_oil, v_water; /* ft/s */
  double froude_gas;
  double froude_liquid;
  double erosional_velocity;    /* ft/s */
  double erosion_rate;          /* mils per year */
  double corrosion_rate;        /* mils per year */
  double sand_rate;             /* lb/day */
  int32_t regime;
  char floreg[30];
  char seg_marks[4];
  char march_marks[2];          /* '!' accepted at the 512-segment limit, 'U' layer
                                   temperatures unsettled; blank otherwise */
  int32_t pass_number;
  unsigned char reserved_532[4];
  double dp_segment[4];         /* acceleration, elevation, stream-density elevation, friction; psi */
  double dp_section[4];         /* psi */
  double volume_section[4];     /* liquid, gas, water, oil */
  double running_horizontal;    /* ft */
  double running_elevation;     /* ft */
  double running_length;        /* ft */
  double start_position[4];     /* horizontal, elevation, TVD, MD; ft */
  double end_position[4];       /* ft */
  double spare_node_values[2];
  PIPE_SECTOR_RESULTS sector;
  PIPE_HORWELL_RESULTS horwell;
  pipe_detailed_heat_transfer_results_type heat;
  PIPE_EXTRA_PRINTOUT extra;
  PIPE_SLUG_TRACKING_RESULTS slug_tracking;
  double external[150];
  PIPE_SLUG_STATISTICS slug;
  double slug_plugin[9];
  char end_mark[8];
  struct PIPE_SECTOR* march_sector;  /* engine-private */
} PIPE_SEGMENT_RESULTS;
typedef PIPE_SEGMENT_RESULTS pipe_segment_results_type;
#define PIPE_SEGMENT_RESULTS_C_SIZE 10328
PIPE_SIZE(PIPE_SEGMENT_RESULTS, 10336);
PIPE_AT(PIPE_SEGMENT_RESULTS, section_number, 8);
PIPE_AT(PIPE_SEGMENT_RESULTS, segment_number, 12);
PIPE_AT(PIPE_SEGMENT_RESULTS, start_node, 16);
PIPE_AT(PIPE_SEGMENT_RESULTS, end_node, 20);
PIPE_AT(PIPE_SEGMENT_RESULTS, rate_sign, 24);
PIPE_AT(PIPE_SEGMENT_RESULTS, reserved_28, 28);
PIPE_AT(PIPE_SEGMENT_RESULTS, pin, 32);
PIPE_AT(PIPE_SEGMENT_RESULTS, pout, 40);
PIPE_AT(PIPE_SEGMENT_RESULTS, tin, 48);
PIPE_AT(PIPE_SEGMENT_RESULTS, tout, 56);
PIPE_AT(PIPE_SEGMENT_RESULTS, hin, 64);
PIPE_AT(PIPE_SEGMENT_RESULTS, hout, 72);
PIPE_AT(PIPE_SEGMENT_RESULTS, pave, 80);
PIPE_AT(PIPE_SEGMENT_RESULTS, tave, 88);
PIPE_AT(PIPE_SEGMENT_RESULTS, have, 96);
PIPE_AT(PIPE_SEGMENT_RESULTS, sonic_velocity, 104);
PIPE_AT(PIPE_SEGMENT_RESULTS, angle_deg, 112);
PIPE_AT(PIPE_SEGMENT_RESULTS, segmtl, 120);
PIPE_AT(PIPE_SEGMENT_RESULTS, temperature_iterations, 128);
PIPE_AT(PIPE_SEGMENT_RESULTS, iteration, 132);
PIPE_AT(PIPE_SEGMENT_RESULTS, segment_no, 136);
PIPE_AT(PIPE_SEGMENT_RESULTS, segment_count, 140);
PIPE_AT(PIPE_SEGMENT_RESULTS, ambient_mean, 144);
PIPE_AT(PIPE_SEGMENT_RESULTS, ambient_start, 152);
PIPE_AT(PIPE_SEGMENT_RESULTS, ambient_end, 160);
PIPE_AT(PIPE_SEGMENT_RESULTS, reserved_168, 168);
PIPE_AT(PIPE_SEGMENT_RESULTS, arad, 176);
PIPE_AT(PIPE_SEGMENT_RESULTS, axid, 184);
PIPE_AT(PIPE_SEGMENT_RESULTS, noslip_density, 192);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpag, 200);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpeg, 208);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpfg, 216);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpeg_stream, 224);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpfg_reference, 232);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpeg_reference, 240);
PIPE_AT(PIPE_SEGMENT_RESULTS, dpeg_slip, 248);
PIPE_AT(PIPE_SEGMENT_RESULTS, fric, 256);
PIPE_AT(PIPE_SEGMENT_RESULTS, fric_noslip, 264);
PIPE_AT(PIPE_SEGMENT_RESULTS, d_flow_ft, 272);
PIPE_AT(PIPE_SEGMENT_RESULTS, alt_diameter, 280);
PIPE_AT(PIPE_SEGMENT_RESULTS, d_conduit, 288);
PIPE_AT(PIPE_SEGMENT_RESULTS, roughness, 296);
PIPE_AT(PIPE_SEGMENT_RESULTS, deposit_thickness, 304);
PIPE_AT(PIPE_SEGMENT_RESULTS, ehdft, 312);
PIPE_AT(PIPE_SEGMENT_RESULTS, wetted_perimeter, 320);
PIPE_AT(PIPE_SEGMENT_RESULTS, outside_diameter_in, 328);
PIPE_AT(PIPE_SEGMENT_RESULTS, outside_diameter_ft, 336);
PIPE_AT(PIPE_SEGMENT_RESULTS, reynolds, 344);
PIPE_AT(PIPE_SEGMENT_RESULTS, vsl, 352);
PIPE_AT(PIPE_SEGMENT_RESULTS, vsg, 360);
PIPE_AT(PIPE_SEGMENT_RESULTS, vso, 368);
PIPE_AT(PIPE_SEGMENT_RESULTS, vsw, 376);
PIPE_AT(PIPE_SEGMENT_RESULTS, vm, 384);
PIPE_AT(PIPE_SEGMENT_RESULTS, hl, 392);
PIPE_AT(PIPE_SEGMENT_RESULTS, hl_water, 400);
PIPE_AT(PIPE_SEGMENT_RESULTS, v_liquid, 408);
PIPE_AT(PIPE_SEGMENT_RESULTS, v_gas, 416);
PIPE_AT(PIPE_SEGMENT_RESULTS, v_oil, 424);
PIPE_AT(PIPE_SEGMENT_RESULTS, v_water, 432);
PIPE_AT(PIPE_SEGMENT_RESULTS, froude_gas, 440);
PIPE_AT(PIPE_SEGMENT_RESULTS, froude_liquid, 448);
PIPE_AT(PIPE_SEGMENT_RESULTS, erosional_velocity, 456);
PIPE_AT(PIPE_SEGMENT_RESULTS, erosion_rate, 464);
PIPE_AT(PIPE_SEGMENT_RESULTS, corrosion_rate, 472);
PIPE_AT(PIPE_SEGMENT_RESULTS, sand_rate, 480);
PIPE_AT(PIPE_SEGMENT_RESULTS, regime, 488);
PIPE_AT(PIPE_SEGMENT_RESULTS, floreg, 492);
PIPE_AT(PIPE_SEGMENT_RESULTS, seg_marks, 522);
PIPE_AT(PIPE_SEGMENT_RESULTS, march_marks, 526);
PIPE_AT(PIPE_SEGMENT_RESULTS, pass_number, 528);
PIPE_AT(PIPE_SEGMENT_RESULTS, reserved_532, 532);
PIPE_AT(PIPE_SEGMENT_RESULTS, dp_segment, 536);
PIPE_AT(PIPE_SEGMENT_RESULTS, dp_section, 568);
PIPE_AT(PIPE_SEGMENT_RESULTS, volume_section, 600);
PIPE_AT(PIPE_SEGMENT_RESULTS, running_horizontal, 632);
PIPE_AT(PIPE_SEGMENT_RESULTS, running_elevation, 640);
PIPE_AT(PIPE_SEGMENT_RESULTS, running_length, 648);
PIPE_AT(PIPE_SEGMENT_RESULTS, start_position, 656);
PIPE_AT(PIPE_SEGMENT_RESULTS, end_position, 688);
PIPE_AT(PIPE_SEGMENT_RESULTS, spare_node_values, 720);
PIPE_AT(PIPE_SEGMENT_RESULTS, sector, 736);
PIPE_AT(PIPE_SEGMENT_RESULTS, horwell, 1488);
PIPE_AT(PIPE_SEGMENT_RESULTS, heat, 4976);
PIPE_AT(PIPE_SEGMENT_RESULTS, extra, 6408);
PIPE_AT(PIPE_SEGMENT_RESULTS, extra.reserved_1220, 7628);
PIPE_AT(PIPE_SEGMENT_RESULTS, slug_tracking, 7632);
PIPE_AT(PIPE_SEGMENT_RESULTS, external, 8904);
PIPE_AT(PIPE_SEGMENT_RESULTS, slug, 10104);
PIPE_AT(PIPE_SEGMENT_RESULTS, slug_plugin, 10248);
PIPE_AT(PIPE_SEGMENT_RESULTS, end_mark, 10320);
PIPE_AT(PIPE_SEGMENT_RESULTS, march_sector, 10328);

/* The flat per-segment summary the host's PIPE_RESULTS routine receives. */
typedef struct pipe_results_type {
  int32_t magic[2];
  double first_coordinate_1;    /* ft; TVD (mode 1) or horizontal distance (mode 2), first end */
  double second_coordinate_1;   /* ft; MD (mode 1) or elevation (mode 2), first end */
  double first_coordinate_2;    /* ft */
  double second_coordinate_2;   /* ft */
  double segment_length;        /* ft */
  double inclination;           /* degrees */
  double p1, t1, h1;            /* psia, degF, Btu/lb */
  double p2, t2, h2;            /* psia, degF, Btu/lb */
  double vm;                    /* ft/s */
  double total_gradient;        /* psi/ft */
  int32_t regime;
  char floreg[60];
  double v_liquid;              /* ft/s */
  double v_gas;                 /* ft/s */
  double vsl, vsg;              /* ft/s */
  double axid;                  /* ft2 */
  double ehdft;                 /* ft */
  double dpfg, dpeg, dpag;      /* psi/ft */
  double hl;
  double insitu_density;        /* lb/ft3 */
  double reynolds_noslip;
  double reynolds;
  double fric_noslip;
  double fric_product;
  double dpfg_reference;        /* psi/ft */
  double u;                     /* Btu/(h ft2 F) */
  double film_coefficient;      /* Btu/(h ft2 F) */
  int32_t reversed;
  int32_t segment_no;
  int32_t section_no;
  int32_t segment_count;
  int32_t start_node;
  int32_t end_node;
  char end_mark[8];
} pipe_results_type;
PIPE_SIZE(pipe_results_type, 360);
PIPE_AT(pipe_results_type, first_coordinate_1, 8);
PIPE_AT(pipe_results_type, second_coordinate_1, 16);
PIPE_AT(pipe_results_type, first_coordinate_2, 24);
PIPE_AT(pipe_results_type, second_coordinate_2, 32);
PIPE_AT(pipe_results_type, segment_length, 40);
PIPE_AT(pipe_results_type, inclination, 48);
PIPE_AT(pipe_results_type, p1, 56);
PIPE_AT(pipe_results_type, t1, 64);
PIPE_AT(pipe_results_type, h1, 72);
PIPE_AT(pipe_results_type, p2, 80);
PIPE_AT(pipe_results_type, t2, 88);
PIPE_AT(pipe_results_type, h2, 96);
PIPE_AT(pipe_results_type, vm, 104);
PIPE_AT(pipe_results_type, total_gradient, 112);
PIPE_AT(pipe_results_type, regime, 120);
PIPE_AT(pipe_results_type, floreg, 124);
PIPE_AT(pipe_results_type, v_liquid, 184);
PIPE_AT(pipe_results_type, v_gas, 192);
PIPE_AT(pipe_results_type, vsl, 200);
PIPE_AT(pipe_results_type, vsg, 208);
PIPE_AT(pipe_results_type, axid, 216);
PIPE_AT(pipe_results_type, ehdft, 224);
PIPE_AT(pipe_results_type, dpfg, 232);
PIPE_AT(pipe_results_type, dpeg, 240);
PIPE_AT(pipe_results_type, dpag, 248);
PIPE_AT(pipe_results_type, hl, 256);
PIPE_AT(pipe_results_type, insitu_density, 264);
PIPE_AT(pipe_results_type, reynolds_noslip, 272);
PIPE_AT(pipe_results_type, reynolds, 280);
PIPE_AT(pipe_results_type, fric_noslip, 288);
PIPE_AT(pipe_results_type, fric_product, 296);
PIPE_AT(pipe_results_type, dpfg_reference, 304);
PIPE_AT(pipe_results_type, u, 312);
PIPE_AT(pipe_results_type, film_coefficient, 320);
PIPE_AT(pipe_results_type, reversed, 328);
PIPE_AT(pipe_results_type, segment_no, 332);
PIPE_AT(pipe_results_type, section_no, 336);
PIPE_AT(pipe_results_type, segment_count, 340);
PIPE_AT(pipe_results_type, start_node, 344);
PIPE_AT(pipe_results_type, end_node, 348);
PIPE_AT(pipe_results_type, end_mark, 352);

/* ====================================================================== */
/* Sector and section                                                     */
/* ====================================================================== */

/* The optional 40-byte record of a sector; the engine only carries it. */
typedef struct PIPE_SECTOR_OPTIONAL {
  int64_t words[3];
  int32_t value_24;
  char word[8];                 /* "MAYBE" */
  int32_t value_36;
} PIPE_SECTOR_OPTIONAL;
PIPE_SIZE(PIPE_SECTOR_OPTIONAL, 40);
PIPE_AT(PIPE_SECTOR_OPTIONAL, value_24, 24);
PIPE_AT(PIPE_SECTOR_OPTIONAL, word, 28);
PIPE_AT(PIPE_SECTOR_OPTIONAL, value_36, 36);

/* Engine-private further settings of a sector that the sector's own bytes
 * have no room for: reached through PIPE_SECTOR.extra (created with the
 * sector; a null reference reads as the default image). Owned, copied and
 * freed with the sector. */
typedef struct PIPE_SECTOR_EXTRA {
  int32_t magic[2];
  double upstream_flow_area;         /* ft2; -1e31 when unset; cleared by the joint change */
  double upstream_value;             /* the value kept beside it; -1e31 when unset */
  double completion_reference_position; /* ft */
  double heat_input_per_length;      /* Btu/(h ft) */
  double maximum_pressure_change;    /* psi per segment, explicit march */
  double maximum_temperature_change; /* F per segment */
  double maximum_enthalpy_change;    /* Btu/lb per segment */
  char map_key[2][12];
  char map_title[2][80];
  int32_t map2_node;
  int32_t case_number;
  char case_base_name[80];
  int32_t* map_file_counter;         /* owned by the host */
  char end_mark[8];
} PIPE_SECTOR_EXTRA;
PIPE_SIZE(PIPE_SECTOR_EXTRA, 352);
PIPE_AT(PIPE_SECTOR_EXTRA, upstream_flow_area, 8);
PIPE_AT(PIPE_SECTOR_EXTRA, upstream_value, 16);
PIPE_AT(PIPE_SECTOR_EXTRA, completion_reference_position, 24);
PIPE_AT(PIPE_SECTOR_EXTRA, heat_input_per_length, 32);
PIPE_AT(PIPE_SECTOR_EXTRA, maximum_pressure_change, 40);
PIPE_AT(PIPE_SECTOR_EXTRA, maximum_temperature_change, 48);
PIPE_AT(PIPE_SECTOR_EXTRA, maximum_enthalpy_change, 56);
PIPE_AT(PIPE_SECTOR_EXTRA, map_key, 64);
PIPE_AT(PIPE_SECTOR_EXTRA, map_title, 88);
PIPE_AT(PIPE_SECTOR_EXTRA, map2_node, 248);
PIPE_AT(PIPE_SECTOR_EXTRA, case_number, 252);
PIPE_AT(PIPE_SECTOR_EXTRA, case_base_name, 256);
PIPE_AT(PIPE_SECTOR_EXTRA, map_file_counter, 336);
PIPE_AT(PIPE_SECTOR_EXTRA, end_mark, 344);

/* One flow path as the host describes it. */
typedef struct PIPE_SECTOR {
  char name[128];
  PIPE_POINT_DATA point;
  PIPE_METHODS_DATA methods;
  int32_t geometry_mode;
  int32_t node_count;
  pipe_array_desc tvd;
  pipe_array_desc md;
  pipe_array_desc horizontal;
  pipe_array_desc elevation;
  pipe_array_desc ambient;
  pipe_array_desc node_htc;
  pipe_array_desc labels;            /* char* per node, 128-character texts */
  pipe_array_desc min_segments;      /* int32_t per section */
  pipe_array_desc spare1;
  pipe_array_desc spare2;
  PIPE_DHTD* dhtd;
  PIPE_SECTOR_EXTRA* extra;          /* engine-private further settings */
  PIPE_SECTOR_OPTIONAL* optional;
  struct WELL_COMPLETION* completion;
  PIPE_WAX_DEPOSITION_DATA* wax_data;        /* not owned */
  PIPE_WAX_DEPOSITION_RESULTS* wax_results;  /* not owned */
  PIPE_FURTHER_OPTIONS further;
  double total_vertical_depth;       /* ft */
  double total_measured_length;      /* ft */
  int32_t node_number_offset;
  int32_t reserved_3052;
  double short_section_skip;         /* section skip option; 0.0 */
  PIPE_SEGMENT_RESULTS* kept_segment_results;
  PIPE_SECTOR_RESULTS* kept_sector_results;
  pipe_array_desc results;           /* PIPE_SEGMENT_RESULTS* per segment; not owned */
  int32_t reserved_3152;
  pipe_logical completion_stop;      /* stop at the completion reference position */
} PIPE_SECTOR;
PIPE_SIZE(PIPE_SECTOR, 3160);
PIPE_AT(PIPE_SECTOR, point, 128);
PIPE_AT(PIPE_SECTOR, methods, 232);
PIPE_AT(PIPE_SECTOR, methods.vertical.map_code, 336);
PIPE_AT(PIPE_SECTOR, methods.vertical.holdup_code, 348);
PIPE_AT(PIPE_SECTOR, methods.vertical.pressure_loss_code, 360);
PIPE_AT(PIPE_SECTOR, methods.vertical.source_code, 372);
PIPE_AT(PIPE_SECTOR, methods.horizontal.map_code, 720);
PIPE_AT(PIPE_SECTOR, methods.horizontal.holdup_code, 732);
PIPE_AT(PIPE_SECTOR, methods.horizontal.pressure_loss_code, 744);
PIPE_AT(PIPE_SECTOR, methods.horizontal.source_code, 756);
PIPE_AT(PIPE_SECTOR, methods.end_mark, 1504);
PIPE_AT(PIPE_SECTOR, geometry_mode, 1512);
PIPE_AT(PIPE_SECTOR, node_count, 1516);
PIPE_AT(PIPE_SECTOR, tvd, 1520);
PIPE_AT(PIPE_SECTOR, md, 1592);
PIPE_AT(PIPE_SECTOR, horizontal, 1664);
PIPE_AT(PIPE_SECTOR, elevation, 1736);
PIPE_AT(PIPE_SECTOR, ambient, 1808);
PIPE_AT(PIPE_SECTOR, node_htc, 1880);
PIPE_AT(PIPE_SECTOR, labels, 1952);
PIPE_AT(PIPE_SECTOR, min_segments, 2024);
PIPE_AT(PIPE_SECTOR, spare1, 2096);
PIPE_AT(PIPE_SECTOR, spare2, 2168);
PIPE_AT(PIPE_SECTOR, dhtd, 2240);
PIPE_AT(PIPE_SECTOR, extra, 2248);
PIPE_AT(PIPE_SECTOR, optional, 2256);
PIPE_AT(PIPE_SECTOR, completion, 2264);
PIPE_AT(PIPE_SECTOR, wax_data, 2272);
PIPE_AT(PIPE_SECTOR, wax_results, 2280);
PIPE_AT(PIPE_SECTOR, further, 2288);
PIPE_AT(PIPE_SECTOR, further.case_directory, 2608);
PIPE_AT(PIPE_SECTOR, total_vertical_depth, 3032);
PIPE_AT(PIPE_SECTOR, total_measured_length, 3040);
PIPE_AT(PIPE_SECTOR, node_number_offset, 3048);
PIPE_AT(PIPE_SECTOR, reserved_3052, 3052);
PIPE_AT(PIPE_SECTOR, short_section_skip, 3056);
PIPE_AT(PIPE_SECTOR, kept_segment_results, 3064);
PIPE_AT(PIPE_SECTOR, kept_sector_results, 3072);
PIPE_AT(PIPE_SECTOR, results, 3080);
PIPE_AT(PIPE_SECTOR, reserved_3152, 3152);
PIPE_AT(PIPE_SECTOR, completion_stop, 3156);

/* One section of a sector as the march sees it (the C view is the same). */
typedef struct PIPE_SECTION {
  int32_t magic[2];
  PIPE_POINT_DATA point;
  PIPE_METHODS_DATA methods;
  double length;                     /* ft */
  double inclination_sine;
  double ambient_start;              /* degF */
  double ambient_end;                /* degF */
  int32_t geometry_mode;
  int32_t padding_1428;
  double start_horizontal, end_horizontal; /* ft */
  double start_elevation, end_elevation;   /* ft */
  double start_tvd, end_tvd;               /* ft */
  double start_md, end_md;                 /* ft */
  double horizontal_increment;       /* ft */
  double elevation_increment;        /* ft */
  char start_label[128];
  char end_label[128];
  int32_t start_node;
  int32_t end_node;
  PIPE_FURTHER_OPTIONS further;
  char end_mark[8];
  PIPE_DHTD* dhtd;
  struct WELL_COMPLETION* completion;
  PIPE_WAX_DEPOSITION_DATA* wax_data;        /* not owned */
  PIPE_WAX_DEPOSITION_RESULTS* wax_results;  /* not owned */
} PIPE_SECTION;
typedef PIPE_SECTION pipe_section_type;
PIPE_SIZE(PIPE_SECTION, 2560);
PIPE_AT(PIPE_SECTION, point, 8);
PIPE_AT(PIPE_SECTION, methods, 112);
PIPE_AT(PIPE_SECTION, length, 1392);
PIPE_AT(PIPE_SECTION, inclination_sine, 1400);
PIPE_AT(PIPE_SECTION, ambient_start, 1408);
PIPE_AT(PIPE_SECTION, ambient_end, 1416);
PIPE_AT(PIPE_SECTION, geometry_mode, 1424);
PIPE_AT(PIPE_SECTION, padding_1428, 1428);
PIPE_AT(PIPE_SECTION, start_horizontal, 1432);
PIPE_AT(PIPE_SECTION, end_horizontal, 1440);
PIPE_AT(PIPE_SECTION, start_elevation, 1448);
PIPE_AT(PIPE_SECTION, end_elevation, 1456);
PIPE_AT(PIPE_SECTION, start_tvd, 1464);
PIPE_AT(PIPE_SECTION, end_tvd, 1472);
PIPE_AT(PIPE_SECTION, start_md, 1480);
PIPE_AT(PIPE_SECTION, end_md, 1488);
PIPE_AT(PIPE_SECTION, horizontal_increment, 1496);
PIPE_AT(PIPE_SECTION, elevation_increment, 1504);
PIPE_AT(PIPE_SECTION, start_label, 1512);
PIPE_AT(PIPE_SECTION, end_label, 1640);
PIPE_AT(PIPE_SECTION, start_node, 1768);
PIPE_AT(PIPE_SECTION, end_node, 1772);
PIPE_AT(PIPE_SECTION, further, 1776);
PIPE_AT(PIPE_SECTION, further.slug_growth_state, 2472);
PIPE_AT(PIPE_SECTION, end_mark, 2520);
PIPE_AT(PIPE_SECTION, dhtd, 2528);
PIPE_AT(PIPE_SECTION, completion, 2536);
PIPE_AT(PIPE_SECTION, wax_data, 2544);
PIPE_AT(PIPE_SECTION, wax_results, 2552);

/* The C host's description of one sector. */
typedef struct pipe_c_data_type {
  int32_t magic[2];
  double tubing_inner_diameter;      /* in */
  double wall_thickness;             /* in */
  double roughness;                  /* in */
  double given_u;                    /* Btu/(h ft2 F) */
  double tubing_outer_diameter;      /* in */
  double casing_inner_diameter;      /* in */
  int32_t flow_type;                 /* 1 tubing, 2 annulus, 3 both */
  int32_t minimum_segments;
  double maximum_segment_length;     /* ft */
  char vertical_name[12];
  char horizontal_name[12];
  double threshold_angle;            /* degrees */
  double vertical_holdup_tuning;
  double vertical_friction_tuning;
  double horizontal_holdup_tuning;
  double horizontal_friction_tuning;
  int32_t enthalpy_option;           /* 0, 1 or 2 */
  pipe_logical ambient_profile;
  int32_t geometry_mode;             /* 1 TVD and MD, 2 elevation and horizontal distance */
  int32_t node_count;                /* elements of every node array of pipe_sector_c */
  int32_t direction;                 /* march direction, 1 or -1 */
  unsigned char spare_156[4];
  double outlet_pressure;            /* psia; above 0 the outlet pressure is imposed */
  int32_t state;                     /* odd: rebuild the kept sector at the next call */
  char end_mark[8];
  unsigned char spare_180[4];
  PIPE_SECTOR* kept_sector;          /* engine-private */
  const void* self_address;          /* engine-private */
} pipe_c_data_type;
PIPE_SIZE(pipe_c_data_type, 200);
PIPE_AT(pipe_c_data_type, tubing_inner_diameter, 8);
PIPE_AT(pipe_c_data_type, wall_thickness, 16);
PIPE_AT(pipe_c_data_type, roughness, 24);
PIPE_AT(pipe_c_data_type, given_u, 32);
PIPE_AT(pipe_c_data_type, tubing_outer_diameter, 40);
PIPE_AT(pipe_c_data_type, casing_inner_diameter, 48);
PIPE_AT(pipe_c_data_type, flow_type, 56);
PIPE_AT(pipe_c_data_type, minimum_segments, 60);
PIPE_AT(pipe_c_data_type, maximum_segment_length, 64);
PIPE_AT(pipe_c_data_type, vertical_name, 72);
PIPE_AT(pipe_c_data_type, horizontal_name, 84);
PIPE_AT(pipe_c_data_type, threshold_angle, 96);
PIPE_AT(pipe_c_data_type, vertical_holdup_tuning, 104);
PIPE_AT(pipe_c_data_type, vertical_friction_tuning, 112);
PIPE_AT(pipe_c_data_type, horizontal_holdup_tuning, 120);
PIPE_AT(pipe_c_data_type, horizontal_friction_tuning, 128);
PIPE_AT(pipe_c_data_type, enthalpy_option, 136);
PIPE_AT(pipe_c_data_type, ambient_profile, 140);
PIPE_AT(pipe_c_data_type, geometry_mode, 144);
PIPE_AT(pipe_c_data_type, node_count, 148);
PIPE_AT(pipe_c_data_type, direction, 152);
PIPE_AT(pipe_c_data_type, spare_156, 156);
PIPE_AT(pipe_c_data_type, outlet_pressure, 160);
PIPE_AT(pipe_c_data_type, state, 168);
PIPE_AT(pipe_c_data_type, end_mark, 172);
PIPE_AT(pipe_c_data_type, spare_180, 180);
PIPE_AT(pipe_c_data_type, kept_sector, 184);
PIPE_AT(pipe_c_data_type, self_address, 192);

/* End-mark offsets of the C records. */
#define PIPE_C_DATA_END_MARK_AT 172
#define PIPE_SECTION_END_MARK_AT 2520
#define PIPE_METHODS_END_MARK_AT 1272
#define PIPE_DHTD_END_MARK_AT 244
#define PIPE_SEGMENT_RESULTS_END_MARK_AT 10320
#define PIPE_DHTR_END_MARK_AT 1424
#define PIPE_RESULTS_END_MARK_AT 352

/* Error numbers of the engine's own reports beyond the shared catalogue. */
#define PIPE_ERR_RECORD_CHECK 10101   /* items: record type name, "pipe_sector_c" */
#define PIPE_ERR_BAD_COUNT 10102      /* items: record type name, field name; the count */
#define PIPE_ERR_SURVEY_NODES 10103   /* items: node numbers; fewer than two nodes */
#define PIPE_ERR_BAD_RECORD 10104     /* items: record type name, routine name; record not freed */
#define PIPE_ERR_SURVEY 1167
#define PIPE_ERR_TAMB_FIRST 1694

/* ====================================================================== */
/* Entry points                                                           */
/* ====================================================================== */
/* Every argument is by reference; an optional argument is null when absent;
 * the lengths of text arguments follow all other arguments. */

/* Host set-up. The switch values of PIPE_SETUP are a one-dimensional array
 * of 32-bit logicals given by its descriptor (count, stride, base). */
PIPE_API void PIPE_SETUP(const int32_t* nprim, const int32_t* nmain, const int32_t* nterm,
                         const int32_t* nreport, pipe_host_routine pipe_results,
                         pipe_host_routine pout1_callback, const HOST_SETTINGS* settings,
                         const pipe_logical* trace_flag, const pipe_array_desc* switches,
                         const int32_t* twiddle_flag, const void* notice,
                         const int32_t* signed_switch);
PIPE_API void pipe_setup_c(int32_t type, int32_t value);
PIPE_API void PIPE_BIND_EXTERNAL(const char* name, pipe_host_routine routine, int32_t* status,
                                 int64_t name_len);
PIPE_API void* pipe_GetImageHeader(void);

/* Slug tracking: keep the slug state across segments in this job (a
 * 32-bit logical), and declare the plot columns of the slug-tracking
 * routine to the host's SHC3. */
PIPE_API void PIPE_ZWKSLART_START_OF_JOB(const pipe_logical* flag);
PIPE_API void PIPE_ZWKSLART_INITIALIZE_PLOT_HEADERS(void);

/* Sector record. */
PIPE_API void PIPE_SECTOR_CONSTRUCT(PIPE_SECTOR** sector, int32_t* status,
                                    const pipe_logical* reset, const char* vertical_name,
                                    const char* horizontal_name, const pipe_logical* extra_record,
                                    const pipe_logical* heat_transfer,
                                    const pipe_logical* no_defaults, int64_t vertical_len,
                                    int64_t horizontal_len);
PIPE_API void PIPE_SECTOR_CONSTRUCT_2(PIPE_SECTOR** sector, int32_t* status,
                                      const pipe_logical* reset, const char* vertical_name,
                                      const char* horizontal_name,
                                      const pipe_logical* extra_record,
                                      const pipe_logical* heat_transfer,
                                      const pipe_logical* no_defaults, int64_t vertical_len,
                                      int64_t horizontal_len);
PIPE_API void PIPE_SECTOR_DEFAULT(PIPE_SECTOR* sector, int32_t* status,
                                  const pipe_logical* no_defaults);
PIPE_API void PIPE_SECTOR_VALIDATE(const PIPE_SECTOR* sector, int32_t* status);
PIPE_API void PIPE_SECTOR_COPY(PIPE_SECTOR* const* source, PIPE_SECTOR** target, int32_t* status);
PIPE_API void PIPE_SECTOR_DESTRUCT(PIPE_SECTOR** sector, int32_t* status);
PIPE_API void PIPE_SECTOR_DESTROY(PIPE_SECTOR** sector, int32_t* status);
PIPE_API void PIPE_SECTOR_APLAB_CONSTRUCT(PIPE_SECTOR** sector, const int32_t* n);
PIPE_API void PIPE_SECTOR_APLAB_RESIZE(PIPE_SECTOR* sector, const int32_t* n, int32_t* status);
PIPE_API void PIPE_SECTOR_UNPACK_CORRS(PIPE_SECTOR** sector, int32_t* status);

/* Section record. */
PIPE_API void PIPE_SECTION_CONSTRUCT(PIPE_SECTION** section, int32_t* status,
                                     const pipe_logical* heat_transfer);
PIPE_API void PIPE_SECTION_COPY(PIPE_SECTION* const* source, PIPE_SECTION** target,
                                int32_t* status);
PIPE_API void PIPE_SECTION_DESTROY(PIPE_SECTION** section, int32_t* status);
PIPE_API void PIPE_START_OF_PROFILE(void);

/* Detailed heat-transfer data. */
PIPE_API void PIPE_DHTD_CONSTRUCT(PIPE_SECTOR* sector, PIPE_SECTION* section, PIPE_DHTD** dhtd,
                                  const pipe_logical* coats);
PIPE_API void PIPE_DHTD_COPY(PIPE_DHTD* const* source, PIPE_DHTD** target);
PIPE_API void PIPE_DHTD_DESTRUCT(PIPE_DHTD** dhtd);
PIPE_API void PIPE_DHTD_RESET_COATS(PIPE_DHTD* dhtd);
PIPE_API void PIPE_DHTD_RESET_OBJECT(PIPE_DHTD* dhtd);
PIPE_API void PIPE_DHTD_SET_DEFAULT(PIPE_DHTD* dhtd);
PIPE_API void PIPE_ACHT_CONSTRUCT(const int32_t* n1, const int32_t* n2, PIPE_ACHT* table,
                                  int32_t* status);

/* Wax deposition records. */
PIPE_API void PIPE_WAX_DEPOSITION_DATA_CONSTRUCT(PIPE_WAX_DEPOSITION_DATA** data, int32_t* status);
PIPE_API void PIPE_WAX_DEPOSITION_DATA_COPY(PIPE_WAX_DEPOSITION_DATA* const* source,
                                            PIPE_WAX_DEPOSITION_DATA** target, int32_t* status);
PIPE_API void PIPE_WAX_DEPOSITION_DATA_DESTROY(PIPE_WAX_DEPOSITION_DATA** data, int32_t* status);
PIPE_API void PIPE_WAX_DEPOSITION_RESULTS_CONSTRUCT(PIPE_WAX_DEPOSITION_RESULTS** results,
                                                    int32_t* status);
PIPE_API void PIPE_WAX_DEPOSITION_RESULTS_COPY(PIPE_WAX_DEPOSITION_RESULTS* const* source,
                                               PIPE_WAX_DEPOSITION_RESULTS** target,
                                               int32_t* status);
PIPE_API void PIPE_WAX_DEPOSITION_RESULTS_DESTROY(PIPE_WAX_DEPOSITION_RESULTS** results,
                                                  int32_t* status);
/* Shell wax model: initialisation from the data record before a march, and
 * the model's next time-step size (hours) cut to the interval to the next
 * report; inside diameter in inches. */
PIPE_API void PIPE_WAX_SHELL_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data,
                                        PIPE_WAX_DEPOSITION_RESULTS* results, int32_t* status);
PIPE_API void PIPE_WAX_SHELL_TIMESTEP_SIZE(const double* interval, double* size, double* value_1,
                                           double* value_2, const double* d_in,
                                           const int32_t* report_unit, int32_t* status);
/* KAZ wax models: loading the plug-in and letting it read the data file
 * before a march (the multi-component one checks the file's version first);
 * the second argument is not read. */
PIPE_API void PIPE_WAX_KAZS_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data, const void* unused,
                                       int32_t* status);
PIPE_API void PIPE_WAX_KAZM_INITIALIZE(PIPE_WAX_DEPOSITION_DATA* data, const void* unused,
                                       int32_t* status);

/* C records: checks (init by value) and clean-up. */
PIPE_API void PIPE_C_DATA_CHECK(pipe_c_data_type* record, int32_t init, int32_t* status);
PIPE_API void pipe_section_check(pipe_section_type* record, int32_t init, int32_t* status);
PIPE_API void pipe_detailed_heat_transfer_data_check(pipe_detailed_heat_transfer_data_type* record,
                                                     int32_t init, int32_t* status);
PIPE_API void pipe_c_data_cleanup(pipe_c_data_type* record, int32_t* status);

/* Geometry conversion and ambient temperatures. */
PIPE_API void PIPE_CONV_TVD(const double* tvd, const double* md, double* horizontal,
                            double* elevation, const int32_t* n, int32_t* status);
PIPE_API void PIPE_FILL_TAMB(double* temperature, const double* distance, const int32_t* n,
                             const pipe_logical* flag, const int32_t* unit, int32_t* status);
PIPE_API void pipec_fill_tamb(double* temperature, const double* distance, const int32_t* n,
                              const pipe_logical* flag, const int32_t* unit, int32_t* status);

/* Results records. */
PIPE_API void PIPE_SEGMENT_RESULTS_CONSTRUCT(PIPE_SEGMENT_RESULTS** results, int32_t* status,
                                             const pipe_logical* reset);
PIPE_API void PIPE_SEGMENT_RESULTS_COPY(PIPE_SEGMENT_RESULTS* const* source,
                                        PIPE_SEGMENT_RESULTS** target, int32_t* status);
PIPE_API void PIPE_SEGMENT_RESULTS_DESTROY(PIPE_SEGMENT_RESULTS** results, int32_t* status);
PIPE_API void PIPE_SEGMENT_RESULTS_RESET(PIPE_SEGMENT_RESULTS* results);
PIPE_API void PIPE_SEGMENT_RESULTS_ARRAY_GROW(pipe_array_desc* array, int32_t* status,
                                              const int32_t* count);
PIPE_API void PIPE_SECTOR_RESULTS_CONSTRUCT(PIPE_SECTOR_RESULTS** results, int32_t* status,
                                            const pipe_logical* reset);
PIPE_API void PIPE_SECTOR_RESULTS_COPY(PIPE_SECTOR_RESULTS* const* source,
                                       PIPE_SECTOR_RESULTS** target, int32_t* status);
PIPE_API void PIPE_SECTOR_RESULTS_DESTROY(PIPE_SECTOR_RESULTS** results, int32_t* status);
PIPE_API void pipe_segment_results_check(const pipe_segment_results_type* record, int32_t* status);
PIPE_API void pipe_detailed_heat_transfer_results_check(
    const pipe_detailed_heat_transfer_results_type* record, int32_t* status);
PIPE_API void pipe_results_check(const pipe_results_type* record, int32_t* status);

/* ====================================================================== */
/* Sector calculation: prescribed-profile points and the entry points     */
/* ====================================================================== */

/* One point of a prescribed profile or of the march output (48 bytes). */
typedef struct MARCH_MODE_POINT {
  double position;              /* ft along the sector from its first node; 1e31 unused */
  double pressure;              /* psia */
  double temperature;           /* degF */
  double enthalpy;              /* Btu/lb */
  double rate;                  /* in the unit of the stream's rate type */
  int32_t fluid_id;
  int32_t direction;            /* 1 forward march, -1 backward march */
} MARCH_MODE_POINT;
PIPE_SIZE(MARCH_MODE_POINT, 48);
PIPE_AT(MARCH_MODE_POINT, pressure, 8);
PIPE_AT(MARCH_MODE_POINT, temperature, 16);
PIPE_AT(MARCH_MODE_POINT, enthalpy, 24);
PIPE_AT(MARCH_MODE_POINT, rate, 32);
PIPE_AT(MARCH_MODE_POINT, fluid_id, 40);
PIPE_AT(MARCH_MODE_POINT, direction, 44);

struct FLUID_STREAM;

/* The sector calculation. Arguments 6 to 19 are optional (null when
 * absent); profile and march_output are descriptors of MARCH_MODE_POINT
 * arrays; the text lengths follow in the order error_text, march_mode,
 * march_mode_out. */
PIPE_API void PIPE_SECTOR_A(PIPE_SECTOR* sector, struct FLUID_STREAM* inlet,
                            const int32_t* direction, int32_t* status,
                            struct FLUID_STREAM* outlet, const double* outlet_pressure,
                            const double* tolerance, const double* minimum_step,
                            const int32_t* maximum_iterations, char* error_text,
                            PIPE_SECTOR_RESULTS* sector_results,
                            PIPE_SEGMENT_RESULTS* segment_results, PIPE_SECTION* section,
                            const double* rate, const char* march_mode, double* rate_out,
                            char* march_mode_out, const pipe_array_desc* profile,
                            pipe_array_desc* march_output, int64_t error_text_len,
                            int64_t march_mode_len, int64_t march_mode_out_len);

/* The sector calculation over the C records. The node arrays (arguments 3 to
 * 6) hold node_count values each and coats holds the heat-transfer record's
 * coats in use: the entry takes these sizes from the records, and it cannot
 * check them against what the caller's pointers really reach. A count
 * stated larger than an array is read past its end; the caller answers for
 * the sizes. */
PIPE_API void pipe_sector_c(pipe_c_data_type* data, struct FLUID_STREAM* inlet,
                            const double* depth_or_elevation, const double* md_or_distance,
                            const double* ambient, const double* node_htc,
                            const void* completion,
                            pipe_detailed_heat_transfer_data_type* heat_transfer,
                            PIPE_DHTD_COAT* coats, pipe_host_routine pipe_results,
                            pipe_host_routine pout1_callback, struct FLUID_STREAM* outlet,
                            int32_t* status);

/* Flow-regime map requests of the following pipe_sector_c calculations:
 * key and title of the map at node 1 and of the map at node node2 (blank
 * keys: no map; a key is a map method: "1" the segment's correlation, "TD",
 * "MGA", "0" none), and the case directory, base name and number that name
 * the ".map" plot file with the host's map file counter (1 or less: the next
 * map creates the file). status 1 for a text too long for its field. */
PIPE_API void pipe_sector_c_maps(const char* key1, const char* title1, const char* key2,
                                 const char* title2, const int32_t* node2,
                                 const char* case_directory, const char* case_base_name,
                                 const int32_t* case_number, int32_t* map_file_counter,
                                 int32_t* status, int64_t key1_len, int64_t title1_len,
                                 int64_t key2_len, int64_t title2_len,
                                 int64_t case_directory_len, int64_t case_base_name_len);

/* The methods record that the following pipe_sector_c builds of a kept
 * sector take whole, before the fields the sector data record carries (the
 * minimum segments and maximum segment length, the threshold angle, the
 * tuning factors, the enthalpy option, the ambient profile flag and the
 * option words): a host reaches this way what the sector data record has no
 * field for (single-phase method, pipeline efficiency, drag factor, segment
 * tolerances, slug, erosion and corrosion options, correlation codes). A
 * host makes the record with the sector routines (PIPE_SECTOR_CONSTRUCT with
 * the record's correlation names), changes what it needs, and marks its
 * sector data record for a rebuild. Null: the builds start from the
 * correlation names alone again. status 1 for a record without its magic
 * numbers and end mark, or with a value no calculation can take. */
PIPE_API void pipe_sector_c_methods(const PIPE_METHODS_DATA* methods, int32_t* status);

/* Checks the four codes of a correlation set (texts with their lengths
 * trailing); ierr 0 when the engine can march them, else the refusal is
 * reported on the engine's units and ierr is positive. */
PIPE_API void PIPE_FCVAL(const char* ploss, const char* holdup, const char* map, const char* source,
                         const char* header, int32_t* ierr, int64_t ploss_len, int64_t holdup_len,
                         int64_t map_len, int64_t source_len, int64_t header_len);

/* The built-in settings block (the block a host changes and hands to
 * PIPE_SETUP, argument 7). */
PIPE_API void pipe_settings_image(HOST_SETTINGS* settings);

/* The accepted correlation names, by row: 1 to 39 the keywords of the names
 * table, 40 to 50 the long names; the name is blank-padded to name_len.
 * status 0, or 1 beyond the last row. */
PIPE_API void pipe_correlation_name(int32_t row, char* name, int64_t name_len, int32_t* status);

/* Whether a segment of the given inclination (degrees, positive up) is
 * marched with the vertical correlation set of its section: beyond the
 * threshold angle (degrees); downhill, beyond the downhill threshold
 * (degrees) when that is set (not PIPE_UNSET_REAL). PIPE_TRUE or PIPE_FALSE. */
PIPE_API int32_t pipe_uses_vertical_set(double inclination_deg, double threshold_deg,
                                        double downhill_deg);

/* Prescribed-profile output array: created (count elements, default 10) or
 * resized (to count, default twice its size). */
PIPE_API void PIPE_MARCH_MODE_GROW(pipe_array_desc* array, const int32_t* count);

#ifdef __cplusplus
}
#endif
#endif
