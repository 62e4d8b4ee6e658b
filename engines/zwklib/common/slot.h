#pragma once
// A slot: the address of a routine of a higher layer that a lower layer calls
// where the order of the calculation says so. The lower layer owns the slot
// and calls it like the routine; the higher layer puts its routine there when
// the library starts (engines/components/pipe/engine_start.cpp). Calling a
// slot that is still empty is the fatal end of the engine, naming the slot.
#include <utility>

namespace zwk {

// The fatal end for a call of the empty slot name (tag "SLOT", status 99).
[[noreturn]] void empty_slot(const char* name);

template <class Signature>
struct Slot;

template <class R, class... Args>
struct Slot<R(Args...)> {
  using Routine = R (*)(Args...);
  const char* name;  // what the fatal message calls the slot
  Routine routine = nullptr;

  R operator()(Args... args) const {
    if (!routine) empty_slot(name);
    return routine(std::forward<Args>(args)...);
  }
};

}  // namespace zwk
