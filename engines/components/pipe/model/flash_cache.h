#pragma once
// The flash results the march has just had from the stream manager. The
// march flashes its stream again and again at states a flash of the last
// few has ended at (the energy balance finds a temperature at an enthalpy,
// then the segment flashes at that temperature); such a flash is answered
// here, with the properties the earlier flash gave for the same pressure
// and temperature and the enthalpy the state step resolves for the state.
//
// A result is reused only for the same fluid (identifier and model text),
// the same rate and rate type and bit-equal pressure and temperature, and
// only when it carried no warning (a warning may belong to how a state was
// reached, not to the state). Every sector calculation and every mixing of
// fluids starts with an empty cache: a fluid identifier may name another
// fluid afterwards.
#include <array>
#include <cstdint>

#include "platform/nesfield/fluid_stream.h"

namespace pipe_eng {

struct FlashCacheState {
  static constexpr int kEntries = 8;
  bool enabled = true;
  std::array<FLUID_STREAM, kEntries> entries{};
  int count = 0;  // entries in use
  int next = 0;   // the entry the next result goes to
  int64_t hits = 0, flashes = 0;  // answers from here, flashes asked of the stream manager
};
FlashCacheState& flash_cache_state();
void flash_cache_state_reset();
// Drops the kept results (the switch and the counts stay).
void flash_cache_clear();

// The full flash of the stream (NSFD_STREAM_FLOWING) at the state its own
// fields ask for. state_resolved: NSFD_STREAM_ST has just resolved that state
// on this record (its ptmbp, ptmbt and ptenth are the state).
void flash_flowing(FLUID_STREAM& stream, int32_t& status, bool state_resolved);

}  // namespace pipe_eng
