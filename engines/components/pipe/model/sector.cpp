// The sector record: construct, defaults, validation, copy and destroy, and
// its node labels.
#include <algorithm>
#include <cstring>

#include "engines/components/pipe/model/entry_guard.h"
#include "engines/components/pipe/model/pipe.h"
#include "engines/components/pipe/model/settings_env.h"
#include "engines/zwklib/common/fatal.h"
#include "engines/zwklib/common/fixed_text.h"
#include "platform/wendrake/wendrake.h"

namespace pipe_eng {

namespace ft = zwk::ftext;

namespace {

// Labels are blank-padded texts of exactly this many characters without a terminating zero, so the
// length has to travel with the pointer.
constexpr int64_t kLabelLength = 128;

// Each text is an allocation of its own and must be freed before the array that refers to it. The
// element length is set again afterwards so that the empty descriptor still describes an array of
// references.
void free_labels(PIPE_SECTOR& s) noexcept {
  ArrayView<char*> v(s.labels);
  for (int64_t i = v.lower(); i <= v.upper(); ++i) {
    std::free(v(i));
    v(i) = nullptr;
  }
  array_free(s.labels);
  s.labels.element_length = sizeof(char*);
}

// A count of zero or less gives an array without elements. Earlier labels are not freed here, so
// callers run free_labels first or know that there is no array.
void new_label_array(PIPE_SECTOR& s, int64_t n) {
  array_allocate(s.labels, n > 0 ? n : 0, sizeof(char*));  // zeroed: every reference null
}

// The text comes from malloc because free_labels and the label copy release it with free. It
// starts all blank, so it is a valid label before any text is assigned.
char* new_label() {
  char* t = static_cast<char*>(std::malloc(kLabelLength));
  if (!t) throw std::bad_alloc();
  std::memset(t, ' ', kLabelLength);
  return t;
}

// The construct's step 6 for a sector that has no heat-transfer data: a new
// record with 26 image coats; switch 49 applies to it.
void give_new_dhtd(PIPE_SECTOR& s) {
  // Overwrites the pointer without freeing what it held, so the sector must have no record at this
  // point; PIPE_SECTOR_COPY tests that first.
  s.dhtd = dhtd_new(true);
  if (pipe_switch(PipeSwitch::kHeatTransferModelYear2)) s.dhtd->model_year = 2;
}

// Step 2 of the construct and the destruct: frees every owned component.
void free_owned(PIPE_SECTOR& s, int32_t& status) {
  // The caller's status carries only the outcome of the completion's destroy. Statuses of the two
  // kept-results calls go into a local and are dropped, and the steps after a failed completion
  // still run.
  status = 0;
  array_free(s.tvd);
  array_free(s.md);
  array_free(s.horizontal);
  array_free(s.elevation);
  array_free(s.ambient);
  array_free(s.node_htc);
  free_labels(s);
  array_free(s.min_segments);
  array_free(s.spare1);
  array_free(s.spare2);
  PIPE_DHTD_DESTRUCT_I(s.dhtd);
  record_free(s.optional);
  WENDRAKE_DESTROY(&s.completion, &status);
  int32_t st = 0;
  PIPE_SECTOR_RESULTS_DESTROY(s.kept_sector_results, st);
  PIPE_SEGMENT_RESULTS_DESTROY(s.kept_segment_results, st);
  record_free(s.extra);
}

}  // namespace

// The view includes the trailing blanks and points into the sector's own text, so it lasts only
// until that label is changed or freed. A node outside the array, or one without a label, gives an
// empty view.
std::string_view sector_label(const PIPE_SECTOR& sector, int64_t i) noexcept {
  ArrayView<char*> v(sector.labels);
  if (!v.contains(i) || !v(i)) return {};
  return std::string_view(v(i), kLabelLength);
}

// A node outside the label array is ignored without a report, so the array must be sized first.
// The text is allocated on the first assignment and reused after that.
void sector_set_label(PIPE_SECTOR& sector, int64_t i, std::string_view text) {
  ArrayView<char*> v(sector.labels);
  if (!v.contains(i)) return;
  if (!v(i)) v(i) = new_label();
  ft::assign(v(i), kLabelLength, text);
}

// For reading only: a sector without a record of its own is answered with the common image, and
// nothing is allocated. Code that wants to change a setting goes through sector_extra_ensure,
// which gives the sector its own copy first.
const PIPE_SECTOR_EXTRA& sector_extra(const PIPE_SECTOR& sector) noexcept {
  return sector.extra ? *sector.extra : sector_extra_image();
}

PIPE_SECTOR_EXTRA& sector_extra_ensure(PIPE_SECTOR& sector) {
  if (!sector.extra) sector.extra = record_new(sector_extra_image());
  return *sector.extra;
}

// Works in a fixed order: create if null, reset, correlation names, optional record, heat-transfer
// record. Without reset an existing sector keeps all that the other arguments do not touch, and a
// new one has the image's values, since PIPE_SECTOR_DEFAULT runs only on a reset.
void PIPE_SECTOR_CONSTRUCT_I(PIPE_SECTOR*& sector, int32_t& status, const pipe_logical* reset,
                             std::optional<std::string_view> vertical_name,
                             std::optional<std::string_view> horizontal_name,
                             const pipe_logical* extra_record, const pipe_logical* heat_transfer,
                             const pipe_logical* no_defaults) {
  PIPE_TRACE("pipe_sector_construct");
  status = 0;
  if (!sector) {
    sector = record_new(sector_image());
    // A new sector starts without a heat-transfer record or results array, whatever the image
    // holds; the heat_transfer step below makes the record on request.
    sector->dhtd = nullptr;
    sector->results.base = nullptr;
    sector->results.offset = 0;
    sector->results.flags = 0;
    sector->extra = record_new(sector_extra_image());
  }
  PIPE_SECTOR& s = *sector;
  if (flag_set(reset)) {
    // Freeing comes before the defaults because PIPE_SECTOR_DEFAULT sets plain values only and
    // would leave old arrays beside a node count of 0. The extra record goes as well, so
    // sector_extra then answers with the image.
    free_owned(s, status);
    if (status != 0) return;
    PIPE_SECTOR_DEFAULT(s, status, no_defaults);
    if (status != 0) return;
  }
  CORRELATION_SET& v = s.methods.vertical;
  CORRELATION_SET& h = s.methods.horizontal;
  // Names are resolved after the reset, otherwise the default codes would overwrite them. If the
  // vertical name fails, the horizontal set is left as it was.
  if (vertical_name) {
    CORRTYPE(*vertical_name, v.pressure_loss_code, v.holdup_code, v.map_code, v.source_code,
             status);
    if (status != 0) return;
  }
  if (horizontal_name) {
    CORRTYPE(*horizontal_name, h.pressure_loss_code, h.holdup_code, h.map_code, h.source_code,
             status);
    if (status != 0) return;
  }
  if (flag_set(extra_record)) {
    // A new record replaces any earlier one (which is freed, not lost).
    record_free(s.optional);
    s.optional = record_new(sector_optional_image());
  }
  if (flag_set(heat_transfer)) {
    // A record already present is adjusted, not rebuilt, so its other settings survive. The
    // wall-conductivity switch is applied in this branch only; a new record keeps the value
    // dhtd_new gives it.
    if (s.dhtd) {
      if (pipe_switch(PipeSwitch::kWallConductivity55)) s.dhtd->wall_conductivity = 55.0;
    } else {
      s.dhtd = dhtd_new(true);
    }
    if (pipe_switch(PipeSwitch::kHeatTransferModelYear2)) s.dhtd->model_year = 2;
  }
}

// With no_defaults set, the main sizes, the heat-transfer coefficient and the correlation codes
// are left unset or blank for the caller to supply, while wall thickness, roughness, source codes
// and threshold angle still get values. It neither allocates nor frees anything.
void PIPE_SECTOR_DEFAULT(PIPE_SECTOR& s, int32_t& status, const pipe_logical* no_defaults) {
  PIPE_TRACE("pipe_sector_default");
  const bool bare = flag_set(no_defaults);
  ft::assign(s.name, "");
  PIPE_POINT_DATA& p = s.point;
  p.flow_type = 1;
  // The full defaults agree with each other: 6.0 inner diameter plus twice the 0.5 wall gives the
  // 7.0 outer diameter below.
  p.tubing_inner_diameter = bare ? PIPE_UNSET_REAL : 6.0;
  p.wall_thickness = 0.5;
  p.roughness = 0.001;
  p.given_u = bare ? PIPE_UNSET_REAL : 2.0;
  p.tubing_outer_diameter = bare ? 0.0 : 7.0;
  p.casing_inner_diameter = bare ? PIPE_UNSET_REAL : 12.0;
  PIPE_METHODS_DATA& m = s.methods;
  m.minimum_segments = 4;
  // With 1000 ft, no end segments and the driver's default counting rule, a 4500 ft section gets
  // round(4.5 + 0.5) = 5 segments; a 2500 ft one computes 3 and is raised to the minimum of 4.
  m.maximum_segment_length = bare ? PIPE_NONE_REAL : 1000.0;
  ft::assign(m.vertical.map_code, bare ? "" : "ORK");
  ft::assign(m.vertical.holdup_code, bare ? "" : "HBR");
  ft::assign(m.vertical.pressure_loss_code, bare ? "" : "HBR");
  ft::assign(m.horizontal.map_code, bare ? "" : "TD");
  ft::assign(m.horizontal.holdup_code, bare ? "" : "BBR");
  ft::assign(m.horizontal.pressure_loss_code, bare ? "" : "BBR");
  ft::assign(m.vertical.source_code, "ZWK");
  ft::assign(m.horizontal.source_code, "ZWK");
  m.enthalpy_option = 1;
  m.threshold_angle = 45.0;
  m.node_htc_flag = PIPE_FALSE;
  // The march accepts only modes 1 and 2, so the caller must choose one before running the sector.
  s.geometry_mode = -1;
  // Zero means that the count is taken from the number of ambient temperatures, both in
  // sector_node_count_check and in the driver.
  s.node_count = 0;
  status = 0;
}

// Looks at the ambient temperatures alone, and of those at the first element only. The lengths of
// the other node arrays are checked by sector_node_count_check.
void PIPE_SECTOR_VALIDATE(const PIPE_SECTOR& s, int32_t& status) {
  PIPE_TRACE("pipe_sector_validate");
  status = 0;
  if (array_count(s.ambient) < 1) {
    report_bad_count("PIPE_SECTOR", "ambient temperatures", array_count(s.ambient));
    status = 1;
    return;
  }
  const double t = ArrayView<double>(s.ambient)(s.ambient.lower_bound);
  // Written as a negated range so that a NaN, for which both comparisons are false, is rejected
  // too. Both limits are themselves accepted.
  if (!(t >= PIPE_MISSING_TEMPERATURE && t <= 1000.0)) status = 1;
}

// Copies an array of 8-byte reals. An unallocated source empties the target, whereas an allocated
// source of zero elements leaves the target allocated with zero elements.
void PIPE_SECTOR_ARRAY_COPY(const pipe_array_desc& source, pipe_array_desc& target,
                            int32_t& status) {
  status = 0;
  if (!array_allocated(source)) {
    array_free(target);
    target.element_length = 8;
    return;
  }
  const int64_t n = array_count(source);
  // The target's memory is reused only if it is its own and has the same count and element size.
  // Writing into memory it does not own would change data that belongs to another holder.
  if (!(array_allocated(target) && !array_not_owned(target) && array_count(target) == n &&
        target.element_length == 8)) {
    array_free(target);
    array_allocate(target, n, 8);
  }
  // Elements are matched by position, not by index, because the bounds may differ: with a source
  // from 0 and a target from 1, element 0 goes to element 1.
  ArrayView<const double> from(source);
  ArrayView<double> to(target);
  for (int64_t i = 0; i < n; ++i) to(to.lower() + i) = from(from.lower() + i);
}

// The same copy for 4-byte integers, used for the per-section segment counts.
void PIPE_SECTOR_ARRAY_COPY_I(const pipe_array_desc& source, pipe_array_desc& target,
                              int32_t& status) {
  status = 0;
  if (!array_allocated(source)) {
    array_free(target);
    target.element_length = 4;
    return;
  }
  const int64_t n = array_count(source);
  if (!(array_allocated(target) && !array_not_owned(target) && array_count(target) == n &&
        target.element_length == 4)) {
    array_free(target);
    array_allocate(target, n, 4);
  }
  ArrayView<const int32_t> from(source);
  ArrayView<int32_t> to(target);
  for (int64_t i = 0; i < n; ++i) to(to.lower() + i) = from(from.lower() + i);
}

// A deep copy: each label gets its own text in the target, so either sector can be freed or
// relabelled without affecting the other.
void PIPE_SECTOR_APLAB_COPY(const PIPE_SECTOR& source, PIPE_SECTOR& target, int32_t& status) {
  PIPE_TRACE("pipe_sector_aplab_copy");
  status = 0;
  if (!array_allocated(source.labels)) {
    free_labels(target);
    return;
  }
  const int64_t n = array_count(source.labels);
  // With an equal count the existing texts are kept and overwritten below; otherwise all are
  // dropped and every reference starts null.
  if (!array_allocated(target.labels) || array_count(target.labels) != n) {
    free_labels(target);
    new_label_array(target, n);
  }
  ArrayView<char*> from(source.labels);
  ArrayView<char*> to(target.labels);
  for (int64_t i = 0; i < n; ++i) {
    char* src = from(from.lower() + i);
    char*& dst = to(to.lower() + i);
    if (src) {
      if (!dst) dst = new_label();
      std::memcpy(dst, src, kLabelLength);
    } else {
      // A null label in the source must also be null in the target, or the node would keep the
      // name it had before the copy.
      std::free(dst);
      dst = nullptr;
    }
  }
}

// Copies member by member, since a plain memory copy would make both sectors own the same arrays
// and records. The results array is not copied; the target keeps its own.
void PIPE_SECTOR_COPY(const PIPE_SECTOR* source, PIPE_SECTOR*& target, int32_t& status) {
  PIPE_TRACE("pipe_sector_copy");
  status = 0;
  if (!source) {
    status = 1;
    return;
  }
  if (source == target) return;
  if (!target) {
    target = record_new(sector_image());
    // Gives a new target an extra record at once; the step for the private settings below fills
    // it, or frees it when the source has none.
    target->extra = record_new(sector_extra_image());
  }
  const PIPE_SECTOR& s = *source;
  PIPE_SECTOR& t = *target;
  std::memcpy(t.name, s.name, sizeof t.name);
  t.point = s.point;
  t.methods = s.methods;
  t.geometry_mode = s.geometry_mode;
  t.node_count = s.node_count;
  // Takes the statuses of the array copies and of the kept-results calls, which are not passed on.
  // The caller sees only the completion's status.
  int32_t st = 0;
  PIPE_SECTOR_ARRAY_COPY(s.tvd, t.tvd, st);
  PIPE_SECTOR_ARRAY_COPY(s.md, t.md, st);
  PIPE_SECTOR_ARRAY_COPY(s.horizontal, t.horizontal, st);
  PIPE_SECTOR_ARRAY_COPY(s.elevation, t.elevation, st);
  PIPE_SECTOR_ARRAY_COPY(s.ambient, t.ambient, st);
  PIPE_SECTOR_ARRAY_COPY(s.node_htc, t.node_htc, st);
  PIPE_SECTOR_APLAB_COPY(s, t, st);
  PIPE_SECTOR_ARRAY_COPY_I(s.min_segments, t.min_segments, st);
  PIPE_SECTOR_ARRAY_COPY(s.spare1, t.spare1, st);
  PIPE_SECTOR_ARRAY_COPY(s.spare2, t.spare2, st);
  // Heat-transfer data: every setting is copied, and the coats when the
  // source has any.
  if (!s.dhtd) {
    PIPE_DHTD_DESTRUCT_I(t.dhtd);
  } else {
    if (!t.dhtd) give_new_dhtd(t);
    dhtd_copy_into(*s.dhtd, *t.dhtd);
  }
  if (s.optional) {
    if (!t.optional) t.optional = record_new(sector_optional_image());
    *t.optional = *s.optional;
  } else {
    record_free(t.optional);
  }
  // Completion: the target takes the source's, or none when the source has
  // none (a kept completion would not belong to the copied sector).
  if (s.completion) {
    // A local pointer is used because the library wants an address and the source is const.
    WELL_COMPLETION* const from = s.completion;
    WENDRAKE_COPY(&from, &t.completion, &status);
  } else if (t.completion) {
    WENDRAKE_DESTROY(&t.completion, &status);
  }
  std::memcpy(&t.further, &s.further, sizeof t.further);
  t.node_number_offset = s.node_number_offset;
  t.reserved_3052 = s.reserved_3052;
  // The engine-private settings belong to the sector's description.
  if (s.extra) {
    sector_extra_ensure(t) = *s.extra;
  } else {
    record_free(t.extra);
  }
  t.short_section_skip = s.short_section_skip;
  t.completion_stop = s.completion_stop;
  // The kept results describe a march of the target's former data, so they are dropped. The driver
  // makes new ones at the end of its next call.
  PIPE_SECTOR_RESULTS_DESTROY(t.kept_sector_results, st);
  PIPE_SEGMENT_RESULTS_DESTROY(t.kept_segment_results, st);
}

// Empties the sector but leaves the record itself allocated, so the caller's pointer stays usable;
// PIPE_SECTOR_DESTROY also frees the record.
void PIPE_SECTOR_DESTRUCT_I(PIPE_SECTOR* sector, int32_t& status) {
  PIPE_TRACE("pipe_sector_destruct");
  status = 0;
  if (!sector) return;
  free_owned(*sector, status);
}

void PIPE_SECTOR_DESTROY(PIPE_SECTOR*& sector, int32_t& status) {
  PIPE_TRACE("pipe_sector_destroy");
  status = 0;
  if (!sector) return;
  PIPE_SECTOR_DESTRUCT_I(sector, status);
  // Runs whatever the destruct returned, so a non-zero status does not mean that the sector still
  // exists.
  record_free(sector);
}

// Discards all earlier texts; every node is unlabelled until sector_set_label names it.
// PIPE_SECTOR_APLAB_RESIZE is the one that keeps them.
void PIPE_SECTOR_APLAB_CONSTRUCT(PIPE_SECTOR& s, int32_t n) {
  PIPE_TRACE("pipe_sector_aplab_construct");
  free_labels(s);
  new_label_array(s, n);
}

void PIPE_SECTOR_APLAB_RESIZE(PIPE_SECTOR& s, int32_t n, int32_t& status) {
  PIPE_TRACE("pipe_sector_aplab_resize");
  status = 0;
  const int64_t want = n > 0 ? n : 0;
  if (!array_allocated(s.labels)) {
    new_label_array(s, want);
    return;
  }
  const int64_t old = array_count(s.labels);
  if (old == n) return;
  pipe_array_desc fresh;
  array_allocate(fresh, want, sizeof(char*));
  ArrayView<char*> from(s.labels);
  ArrayView<char*> to(fresh);
  // The leading labels move to the new array and the surplus is freed. Going from 5 to 3 moves
  // three and frees two; going from 5 to 7 moves all five and leaves the last two null.
  const int64_t keep = std::min(old, want);
  for (int64_t i = 0; i < old; ++i) {
    char*& ref = from(from.lower() + i);
    if (i < keep) {
      to(to.lower() + i) = ref;
    } else {
      std::free(ref);
    }
    // The text now belongs to the new array or is gone, so the old array must not refer to it any
    // longer.
    ref = nullptr;
  }
  // Releases the old array of references only. Calling free_labels after this point would act on
  // the new array and free the texts just moved.
  array_free(s.labels);
  s.labels = fresh;
}

void PIPE_SECTOR_APLAB_DESTROY(PIPE_SECTOR& s) { free_labels(s); }

// Each array must hold at least one element per node, and longer ones pass. With a node count of 5
// and 4 elevations, the elevations are reported and the status is 1. Only the first short array is
// reported.
void sector_node_count_check(const PIPE_SECTOR& s, int32_t& status) {
  status = 0;
  const int64_t n = s.node_count > 0 ? s.node_count : array_count(s.ambient);
  struct Need {
    const pipe_array_desc* array;
    const char* name;
  };
  const Need common[] = {{&s.ambient, "ambient temperatures"},
                         {&s.horizontal, "horizontal distances"},
                         {&s.elevation, "elevations"}};
  const Need depths[] = {{&s.tvd, "true vertical depths"}, {&s.md, "measured depths"}};
  auto short_of = [&](const Need& need) {
    if (array_count(*need.array) >= n) return false;
    report_bad_count("PIPE_SECTOR", need.name, array_count(*need.array));
    status = 1;
    return true;
  };
  // This has to come before the comparisons: with n = 0 even an empty array would count as long
  // enough.
  if (n < 1) {
    report_bad_count("PIPE_SECTOR", "node count", n);
    status = 1;
    return;
  }
  for (const Need& need : common)
    if (short_of(need)) return;
  // Depths are required only in mode 1, where the driver takes a section's length from the
  // measured depths and its rise from the vertical ones.
  if (s.geometry_mode == 1)
    for (const Need& need : depths)
      if (short_of(need)) return;
}

}  // namespace pipe_eng

// ---- Entry points ----------------------------------------------------------

namespace {

// Separates an absent name from an empty one: a null pointer skips the resolution, while a
// non-null pointer of length zero still hands an empty name to CORRTYPE. The text needs no
// terminating zero.
std::optional<std::string_view> opt_text(const char* t, int64_t len) {
  if (!t) return std::nullopt;
  return std::string_view(t, static_cast<std::size_t>(len > 0 ? len : 0));
}

// The common body of both construct entries, so they cannot drift apart in behaviour. The sector
// argument is the address of the caller's pointer, through which a new record is returned.
void sector_construct_entry(PIPE_SECTOR** sector, int32_t* status, const pipe_logical* reset,
                            const char* vname, const char* hname, const pipe_logical* extra,
                            const pipe_logical* heat, const pipe_logical* no_defaults,
                            int64_t vlen, int64_t hlen) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_CONSTRUCT_I(*sector, *status, reset, opt_text(vname, vlen),
                                      opt_text(hname, hlen), extra, heat, no_defaults);
  });
}

}  // namespace

extern "C" {

PIPE_API void PIPE_SECTOR_CONSTRUCT(PIPE_SECTOR** sector, int32_t* status,
                                    const pipe_logical* reset, const char* vertical_name,
                                    const char* horizontal_name, const pipe_logical* extra_record,
                                    const pipe_logical* heat_transfer,
                                    const pipe_logical* no_defaults, int64_t vertical_len,
                                    int64_t horizontal_len) {
  sector_construct_entry(sector, status, reset, vertical_name, horizontal_name, extra_record,
                         heat_transfer, no_defaults, vertical_len, horizontal_len);
}

// Takes the same arguments in the same order as PIPE_SECTOR_CONSTRUCT and does the same work.
PIPE_API void PIPE_SECTOR_CONSTRUCT_2(PIPE_SECTOR** sector, int32_t* status,
                                      const pipe_logical* reset, const char* vertical_name,
                                      const char* horizontal_name,
                                      const pipe_logical* extra_record,
                                      const pipe_logical* heat_transfer,
                                      const pipe_logical* no_defaults, int64_t vertical_len,
                                      int64_t horizontal_len) {
  sector_construct_entry(sector, status, reset, vertical_name, horizontal_name, extra_record,
                         heat_transfer, no_defaults, vertical_len, horizontal_len);
}

PIPE_API void PIPE_SECTOR_DEFAULT(PIPE_SECTOR* sector, int32_t* status,
                                  const pipe_logical* no_defaults) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_DEFAULT(*sector, *status, no_defaults);
  });
}

PIPE_API void PIPE_SECTOR_VALIDATE(const PIPE_SECTOR* sector, int32_t* status) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_VALIDATE(*sector, *status);
  });
}

PIPE_API void PIPE_SECTOR_COPY(PIPE_SECTOR* const* source, PIPE_SECTOR** target,
                               int32_t* status) {
  // The test covers the addresses only; a null source record is turned into status 1 by the copy.
  pipe_eng::guarded_entry(source && target, status, [&] {
    pipe_eng::PIPE_SECTOR_COPY(*source, *target, *status);
  });
}

PIPE_API void PIPE_SECTOR_DESTRUCT(PIPE_SECTOR** sector, int32_t* status) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_DESTRUCT_I(*sector, *status);
  });
}

PIPE_API void PIPE_SECTOR_DESTROY(PIPE_SECTOR** sector, int32_t* status) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_DESTROY(*sector, *status);
  });
}

// There is no status argument, so a null sector or count is passed over without any sign to the
// caller.
PIPE_API void PIPE_SECTOR_APLAB_CONSTRUCT(PIPE_SECTOR** sector, const int32_t* n) {
  zwk::c_entry_guard([&] {
    if (sector && *sector && n) pipe_eng::PIPE_SECTOR_APLAB_CONSTRUCT(**sector, *n);
  });
}

// Takes the record's own address, unlike the construct entry above, which takes the address of a
// pointer to it.
PIPE_API void PIPE_SECTOR_APLAB_RESIZE(PIPE_SECTOR* sector, const int32_t* n, int32_t* status) {
  pipe_eng::guarded_entry(sector && n, status, [&] {
    pipe_eng::PIPE_SECTOR_APLAB_RESIZE(*sector, *n, *status);
  });
}

// Offers the host the same name resolution that the driver runs at the start of a call when either
// correlation set has a keyword.
PIPE_API void PIPE_SECTOR_UNPACK_CORRS(PIPE_SECTOR** sector, int32_t* status) {
  pipe_eng::guarded_entry(sector, status, [&] {
    pipe_eng::PIPE_SECTOR_UNPACK_CORRS_I(*sector, *status);
  });
}

}  // extern "C"
