// Byte layout of the stream record shared with the engine.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/nesfield/fluid_stream.h"
#include "platform/nesfield/nesfield.h"

namespace {

// The header proves each offset at compile time; what it does not prove is
// that a field fills the bytes up to the next one (a double narrowed to a
// float, or a reserved block cut short, keeps every offset it asserts).
struct Field {
  const char* name;
  std::size_t offset, size, expected;
};

#define FIELD(f, off) Field{#f, offsetof(FLUID_STREAM, f), sizeof(FLUID_STREAM::f), off}

const Field kFields[] = {
    FIELD(magic1, 0),
    FIELD(magic2, 4),
    FIELD(reserved_8, 8),
    FIELD(rate, 16),
    FIELD(pressure, 24),
    FIELD(temperature, 32),
    FIELD(enthalpy, 40),
    FIELD(rate_type, 48),
    FIELD(fluid_id, 52),
    FIELD(fluid_model, 56),
    FIELD(ptmbp, 64),
    FIELD(ptmbt, 72),
    FIELD(mass_rate, 80),
    FIELD(liquid_mass_rate, 88),
    FIELD(oil_mass_rate, 96),
    FIELD(water_mass_rate, 104),
    FIELD(ptfrnl, 112),
    FIELD(liquid_mass_fraction, 120),
    FIELD(water_cut, 128),
    FIELD(water_fraction_liquid, 136),
    FIELD(oil_fraction_liquid, 144),
    FIELD(liquid_mu_b, 152),
    FIELD(oil_mu_b, 160),
    FIELD(water_mu_b, 168),
    FIELD(reserved_176, 176),
    FIELD(ptenth, 224),
    FIELD(reserved_232, 232),
    FIELD(ptstnl, 248),
    FIELD(water_gas_tension, 256),
    FIELD(oil_gas_tension, 264),
    FIELD(oil_water_tension, 272),
    FIELD(reserved_280, 280),
    FIELD(gas_density, 288),
    FIELD(liquid_density, 296),
    FIELD(oil_density, 304),
    FIELD(water_density, 312),
    FIELD(noslip_density, 320),
    FIELD(insitu_density, 328),
    FIELD(gas_viscosity, 336),
    FIELD(liquid_viscosity, 344),
    FIELD(mixture_viscosity, 352),
    FIELD(oil_viscosity, 360),
    FIELD(water_viscosity, 368),
    FIELD(gas_heat_capacity, 376),
    FIELD(oil_heat_capacity, 384),
    FIELD(water_heat_capacity, 392),
    FIELD(liquid_heat_capacity, 400),
    FIELD(mixture_heat_capacity, 408),
    FIELD(gas_conductivity, 416),
    FIELD(oil_conductivity, 424),
    FIELD(water_conductivity, 432),
    FIELD(liquid_conductivity, 440),
    FIELD(mixture_conductivity, 448),
    FIELD(oil_fvf, 456),
    FIELD(water_fvf, 464),
    FIELD(liquid_fvf, 472),
    FIELD(solution_gor, 480),
    FIELD(bubble_point_pressure, 488),
    FIELD(liquid_rate, 496),
    FIELD(oil_rate_std, 504),
    FIELD(water_rate_std, 512),
    FIELD(gas_rate_std, 520),
    FIELD(reserved_528, 528),
    FIELD(gas_rate_flowing, 544),
    FIELD(sonic_velocity, 552),
    FIELD(reserved_560, 560),
    FIELD(heat_capacity_ratio, 568),
    FIELD(gas_specific_gravity, 576),
    FIELD(gas_molecular_weight, 584),
    FIELD(gas_z_factor, 592),
    FIELD(oil_specific_gravity, 600),
    FIELD(water_specific_gravity, 608),
    FIELD(reserved_616, 616),
    FIELD(dense_phase, 624),
    FIELD(flash_warning_count, 628),
    FIELD(flash_warning_code, 632),
    FIELD(flash_warning_count2, 636),
    FIELD(resolved_fluid, 640),
    FIELD(reserved_644, 644),
    FIELD(tulsa_value, 768),
    FIELD(reserved_776, 776),
    FIELD(gas_reference_density, 840),
    FIELD(reserved_848, 848),
    FIELD(stream_density, 912),
    FIELD(reserved_920, 920),
    FIELD(spec_rate, 992),
    FIELD(reserved_1000, 1000),
    FIELD(spec_temperature, 1008),
    FIELD(spec_enthalpy, 1016),
    FIELD(spec_rate_type, 1024),
    FIELD(spec_fluid_id, 1028),
    FIELD(spec_fluid_model, 1032),
    FIELD(reserved_1040, 1040),
    FIELD(end_mark, 1088),
};

TEST(FluidStreamLayoutTest, EveryFieldAtItsOffset) {
  EXPECT_EQ(sizeof(FLUID_STREAM), 1096u);
  for (const Field& f : kFields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

TEST(FluidStreamLayoutTest, FieldsDoNotOverlap) {
  // The table lists every field, the reserved blocks too, so each field
  // must end exactly where the next begins and the last at the record's end.
  constexpr std::size_t n = sizeof kFields / sizeof kFields[0];
  for (std::size_t i = 0; i + 1 < n; ++i)
    EXPECT_EQ(kFields[i].offset + kFields[i].size, kFields[i + 1].offset) << kFields[i].name;
  EXPECT_EQ(kFields[n - 1].offset + kFields[n - 1].size, sizeof(FLUID_STREAM));
}

TEST(FluidStreamLayoutTest, ResetGivesTheDefaultImage) {
  FLUID_STREAM s;
  std::memset(&s, 0x5a, sizeof s);
  NSFD_RESET_STREAM(&s);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&s);
  int32_t m1, m2;
  std::memcpy(&m1, b + 0, 4);
  std::memcpy(&m2, b + 4, 4);
  EXPECT_EQ(m1, 70316);
  EXPECT_EQ(m2, 155818930);
  EXPECT_EQ(std::memcmp(b + 1088, "++end+++", 8), 0);
  EXPECT_EQ(s.rate, -1e31);
  EXPECT_EQ(s.pressure, -1e31);
  EXPECT_EQ(s.temperature, -1e31);
  EXPECT_EQ(s.enthalpy, -1e31);
  EXPECT_EQ(s.ptmbt, -1e31);
  EXPECT_EQ(s.gas_density, -1e31);
  EXPECT_EQ(s.spec_rate, -1e31);
  EXPECT_EQ(s.fluid_id, -17777);
  EXPECT_EQ(s.spec_fluid_id, -17777);
  EXPECT_EQ(std::memcmp(s.rate_type, "    ", 4), 0);
  EXPECT_EQ(std::memcmp(s.fluid_model, "        ", 8), 0);
  EXPECT_EQ(s.dense_phase, 0);
  EXPECT_EQ(s.flash_warning_count, 0);
  // the stream manager's own bytes are cleared
  for (std::size_t k = 176; k < 224; ++k) EXPECT_EQ(b[k], 0) << k;
}

}  // namespace
