// The flash-result cache of the march (see flash_cache.h).
#include "engines/components/pipe/model/flash_cache.h"

#include <cstddef>
#include <cstring>

#include "engines/components/pipe/model/unset.h"
#include "platform/nesfield/nesfield.h"

namespace pipe_eng {

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A kept result of the same fluid and rate that ended at pressure p and
// temperature t.
const FLUID_STREAM* find(const FlashCacheState& c, const FLUID_STREAM& s, double p, double t) {
  for (int k = 0; k < c.count; ++k) {
    const FLUID_STREAM& e = c.entries[static_cast<std::size_t>(k)];
    if (e.fluid_id == s.fluid_id && same_bits(e.rate, s.rate) && same_bits(e.pressure, p) &&
        same_bits(e.ptmbt, t) &&
        std::memcmp(e.fluid_model, s.fluid_model, sizeof e.fluid_model) == 0 &&
        std::memcmp(e.rate_type, s.rate_type, sizeof e.rate_type) == 0)
      return &e;
  }
  return nullptr;
}

// A result worth keeping: the flash ended at the pressure it was asked at,
// at a temperature, without a warning.
bool keepable(const FLUID_STREAM& s) {
  return same_bits(s.ptmbp, s.pressure) && !unset(s.ptmbt) && !unset(s.ptenth) &&
         s.flash_warning_count == 0 && s.flash_warning_code == 0 &&
         s.flash_warning_count2 == 0;
}

void keep(FlashCacheState& c, const FLUID_STREAM& s) {
  c.entries[static_cast<std::size_t>(c.next)] = s;
  c.next = (c.next + 1) % FlashCacheState::kEntries;
  if (c.count < FlashCacheState::kEntries) ++c.count;
}

// The stream gets the kept result: every field the flash fills, from the
// entry; the specified fields stay the record's own; the enthalpy is the
// one the state step resolved for this state (an entry flashed at an
// enthalpy carries that one).
void answer(FLUID_STREAM& s, const FLUID_STREAM& e) {
  const FLUID_STREAM own = s;
  s = e;
  constexpr std::size_t from = offsetof(FLUID_STREAM, spec_rate);
  constexpr std::size_t to = offsetof(FLUID_STREAM, spec_fluid_model) + sizeof own.spec_fluid_model;
  std::memcpy(reinterpret_cast<unsigned char*>(&s) + from,
              reinterpret_cast<const unsigned char*>(&own) + from, to - from);
  s.ptenth = own.ptenth;
  s.enthalpy = own.ptenth;
}

}  // namespace

FlashCacheState& flash_cache_state() {
  static FlashCacheState s;
  return s;
}

void flash_cache_state_reset() { flash_cache_state() = FlashCacheState{}; }

void flash_cache_clear() {
  FlashCacheState& c = flash_cache_state();
  c.count = 0;
  c.next = 0;
}

void flash_flowing(FLUID_STREAM& s, int32_t& status, bool state_resolved) {
  FlashCacheState& c = flash_cache_state();
  if (c.enabled && c.count > 0) {
    // The temperature of the state: resolved by the state step, or asked.
    // An enthalpy not yet resolved is flashed: its temperature is the
    // flash's to find.
    const FLUID_STREAM* e = nullptr;
    if (state_resolved) {
      if (same_bits(s.ptmbp, s.pressure)) e = find(c, s, s.pressure, s.ptmbt);
    } else if (!unset(s.temperature)) {
      e = find(c, s, s.pressure, s.temperature);
      if (e) {
        // The enthalpy of the state comes from the state step.
        int32_t st = 0;
        NSFD_STREAM_ST(&s, &st);
        if (st != 0 || !same_bits(s.ptmbp, s.pressure) || !same_bits(s.ptmbt, e->ptmbt))
          e = nullptr;
      }
    }
    if (e) {
      answer(s, *e);
      ++c.hits;
      status = 0;
      return;
    }
  }
  NSFD_STREAM_FLOWING(&s, &status);
  ++c.flashes;
  if (c.enabled && status == 0 && keepable(s)) keep(c, s);
}

}  // namespace pipe_eng
