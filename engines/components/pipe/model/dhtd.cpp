// Detailed heat-transfer data: the record with its coats, and the annulus
// convection property table.
#include <cstring>

#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"

namespace pipe_eng {

namespace ft = zwk::ftext;

namespace {

constexpr int64_t kCoatLength = sizeof(PIPE_DHTD_COAT);

void fill_image_coats(pipe_array_desc& coats, int64_t from, int64_t to) {
  ArrayView<PIPE_DHTD_COAT> v(coats);
  for (int64_t i = from; i <= to; ++i) v(i) = coat_image();
}

// The coats array of d with n elements: allocated when unallocated, grown
// when smaller (new coats from the image), a larger one kept.
void coats_at_least(PIPE_DHTD& d, int64_t n) {
  const int64_t old = array_count(d.coats);
  if (array_allocated(d.coats) && old >= n) return;
  array_reallocate(d.coats, n, kCoatLength);
  fill_image_coats(d.coats, d.coats.lower_bound + old, d.coats.lower_bound + n - 1);
}

}  // namespace

PIPE_DHTD* dhtd_new(bool with_coats) {
  PIPE_DHTD* d = record_new(dhtd_image());
  array_clear(d->coats, kCoatLength);
  if (with_coats) {
    try {
      array_allocate(d->coats, PIPE_MAX_COATS, kCoatLength);
    } catch (...) {
      record_free(d);
      throw;
    }
    fill_image_coats(d->coats, 1, PIPE_MAX_COATS);
  }
  return d;
}

void dhtd_copy_into(const PIPE_DHTD& source, PIPE_DHTD& target) {
  if (&source == &target) return;
  const int64_t n = array_count(source.coats);
  if (n >= 1) coats_at_least(target, n);
  const pipe_array_desc own = target.coats;
  std::memcpy(&target, &source, offsetof(PIPE_DHTD, coats));
  target.coats = own;
  if (n >= 1) {
    ArrayView<const PIPE_DHTD_COAT> from(source.coats);
    ArrayView<PIPE_DHTD_COAT> to(target.coats);
    for (int64_t i = 0; i < n; ++i) to(to.lower() + i) = from(from.lower() + i);
  }
}

void dhtd_coat_count_check(const PIPE_DHTD& d, const PIPE_DHTD_COAT* host_coats,
                           int32_t& status) {
  status = 0;
  const int64_t in_use = d.coats_in_use;
  if (in_use < 0 || in_use > PIPE_MAX_COATS) {
    report_bad_count("pipe_detailed_heat_transfer_data_type", "coats in use", in_use);
    status = 1;
    return;
  }
  if (in_use == 0) return;
  const bool have = host_coats != nullptr || array_count(d.coats) >= in_use;
  if (!have) {
    report_bad_count("pipe_detailed_heat_transfer_data_type", "coats given", array_count(d.coats));
    status = 1;
  }
}

void PIPE_DHTD_CONSTRUCT_I(PIPE_SECTOR* sector, PIPE_SECTION* section, PIPE_DHTD** dhtd,
                           const pipe_logical* coats) {
  PIPE_TRACE("pipe_dhtd_construct");
  PIPE_DHTD** owner = sector ? &sector->dhtd : section ? &section->dhtd : dhtd;
  if (!owner) return;
  if (*owner) {
    if (sector && pipe_switch(PipeSwitch::kWallConductivity55)) (*owner)->wall_conductivity = 55.0;
  } else {
    *owner = dhtd_new(!coats || (*coats & 1) != 0);
  }
  if (pipe_switch(PipeSwitch::kHeatTransferModelYear2)) (*owner)->model_year = 2;
}

void PIPE_DHTD_COPY(const PIPE_DHTD* source, PIPE_DHTD*& target) {
  PIPE_TRACE("pipe_dhtd_copy");
  if (!source) {
    PIPE_DHTD_DESTRUCT_I(target);
    return;
  }
  if (!target) return;  // the target must exist; nothing is created
  dhtd_copy_into(*source, *target);
}

void PIPE_DHTD_DESTRUCT_I(PIPE_DHTD*& dhtd) noexcept {
  if (!dhtd) return;
  array_free(dhtd->coats);  // an array that only refers to the host's coats is let go
  record_free(dhtd);
}

void PIPE_DHTD_RESET_COATS(PIPE_DHTD& d) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_dhtd_reset_coats");
  ArrayView<PIPE_DHTD_COAT> v(d.coats);
  for (int64_t i = v.lower(); i <= v.upper(); ++i) {
    PIPE_DHTD_COAT& c = v(i);
    ft::assign(c.name, "");
    c.thickness = 0.0;
    c.conductivity = 1e21;
    c.film_coefficient = PIPE_UNSET_REAL;
    c.reference_diameter = PIPE_UNSET_REAL;
    c.annulus_parameter = 1000.0;
  }
}

void PIPE_DHTD_RESET_OBJECT(PIPE_DHTD& d) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_dhtd_reset_object");
  d.wall_conductivity = 35.0;
  d.wax_conductivity = 0.15;
  d.earth_conductivity = 1e21;
  d.burial_depth = PIPE_NONE_REAL;
  d.given_u_film_mode = 1;
  d.holdup_velocities = PIPE_FALSE;
  d.wax_layer_mode = 2;
  d.ambient_velocity = 0.1;
  d.ambient_medium = 1;
  d.burial_flag = PIPE_TRUE;
  d.buried_film_factor = 4.0;
}

void PIPE_DHTD_SET_DEFAULT(PIPE_DHTD& d) {
  static int32_t handle = -1;
  PipeTrace trace(handle, "pipe_dhtd_set_default");
  const PIPE_DHTD& image = dhtd_image();
  ft::assign(d.burial_reference, "CENTRELINE");
  d.film_laminar_limit = 2000.0;
  d.film_turbulent_limit = 6000.0;
  d.film_method_1 = 5;
  d.film_method_2 = 5;
  d.model_year = 2;
  d.reference_diameter = PIPE_UNSET_REAL;
  std::memcpy(d.water_properties, image.water_properties, sizeof d.water_properties);
  std::memcpy(d.air_properties, image.air_properties, sizeof d.air_properties);
  PIPE_DHTD_RESET_OBJECT(d);
  PIPE_DHTD_RESET_COATS(d);
}

void PIPE_ACHT_CONSTRUCT(int32_t n1, int32_t n2, PIPE_ACHT& t, int32_t& status) {
  PIPE_TRACE("pipe_acht_construct");
  status = 0;
  const int64_t a = n1 > 0 ? n1 : 0;
  const int64_t b = n2 > 0 ? n2 : 0;
  // The arrays are unallocated on entry (a condition of the call).
  array_allocate(t.axis1, a, 8);
  array_allocate(t.axis2, b, 8);
  for (pipe_array_desc2* table :
       {&t.density, &t.viscosity, &t.conductivity, &t.heat_capacity, &t.expansion}) {
    array_allocate(table->dim1, a * b, 8);
    table->dim1.rank = 2;
    table->dim1.count = a;
    table->count2 = b;
    table->stride2 = a * 8;
    table->lower_bound2 = 1;
    table->dim1.offset = -(table->dim1.lower_bound * table->dim1.stride + table->stride2);
  }
}

}  // namespace pipe_eng

extern "C" {

PIPE_API void PIPE_DHTD_CONSTRUCT(PIPE_SECTOR* sector, PIPE_SECTION* section, PIPE_DHTD** dhtd,
                                  const pipe_logical* coats) {
  zwk::c_entry_guard([&] { pipe_eng::PIPE_DHTD_CONSTRUCT_I(sector, section, dhtd, coats); });
}

PIPE_API void PIPE_DHTD_COPY(PIPE_DHTD* const* source, PIPE_DHTD** target) {
  zwk::c_entry_guard([&] {
    if (source && target) pipe_eng::PIPE_DHTD_COPY(*source, *target);
  });
}

PIPE_API void PIPE_DHTD_DESTRUCT(PIPE_DHTD** dhtd) {
  if (dhtd) pipe_eng::PIPE_DHTD_DESTRUCT_I(*dhtd);
}

PIPE_API void PIPE_DHTD_RESET_COATS(PIPE_DHTD* dhtd) {
  zwk::c_entry_guard([&] {
    if (dhtd) pipe_eng::PIPE_DHTD_RESET_COATS(*dhtd);
  });
}

PIPE_API void PIPE_DHTD_RESET_OBJECT(PIPE_DHTD* dhtd) {
  zwk::c_entry_guard([&] {
    if (dhtd) pipe_eng::PIPE_DHTD_RESET_OBJECT(*dhtd);
  });
}

PIPE_API void PIPE_DHTD_SET_DEFAULT(PIPE_DHTD* dhtd) {
  zwk::c_entry_guard([&] {
    if (dhtd) pipe_eng::PIPE_DHTD_SET_DEFAULT(*dhtd);
  });
}

PIPE_API void PIPE_ACHT_CONSTRUCT(const int32_t* n1, const int32_t* n2, PIPE_ACHT* table,
                                  int32_t* status) {
  pipe_eng::guarded_entry(n1 && n2 && table, status, [&] {
    pipe_eng::PIPE_ACHT_CONSTRUCT(*n1, *n2, *table, *status);
  });
}

}  // extern "C"
