#include "engines/zwklib/common/unit_reservation.h"

#include <span>

#include "engines/zwklib/common/debug_switches.h"
#include "engines/zwklib/common/fixed_text.h"
#include "engines/zwklib/common/fortran_format.h"
#include "engines/zwklib/common/messages.h"
#include "engines/zwklib/common/unit_io.h"
#include "platform/zwkq/zwkq.h"

namespace zwk {
namespace {

int32_t h_reserve = 0;

std::string_view rtrim(std::string_view s) { return s.substr(0, ftext::last_nonblank(s)); }

// The listing of reserved units on the terminal unit, then the end.
[[noreturn]] void reservation_fatal() {
  MacopenState& s = macopen_state();
  terminal_line((fmt::FreeLine() << "MACOPEN2: files in use are:").str());
  for (int32_t u = kFirstReservedUnit; u <= kLastReservedUnit; ++u) {
    if (!s.reserved[static_cast<std::size_t>(u)]) continue;
    std::string line = fmt::I(u, 3) + " ";
    std::string tag(12, ' ');
    ftext::assign(tag, s.owner[static_cast<std::size_t>(u)]);
    line += tag + " " + std::string(rtrim(s.names_seen[static_cast<std::size_t>(u)]));
    terminal_line(line);
  }
  BOMBOUT(" MACOPEN2: fatal programmer error: program aborted. Sorry.");
}

void bad_inquire_lines(int32_t u, int32_t status) {
  HostLines h(140);
  h.add(" MACOPEN_reserve_unit: unit:" + fmt::I(u, 3));
  h.add(", Bad status from INQUIRE:" + fmt::I(status, 6));
  h.send();
}

void busy_lines(int32_t u, const uio::UnitInquiry& q) {
  if (!zwk_switch(ZwkSwitch::kUnitFoundOpenMessage)) return;
  HostLines h(140);
  h.add(" MACOPEN_reserve_unit: unit:" + fmt::I(u, 3) + " unexpectedly busy: fname is ");
  h.add(q.named ? q.name : std::string("...unnamed."));
  h.send();
}

void reserve_any(int32_t& unit, std::string_view name) {
  MacopenState& s = macopen_state();
  for (;;) {
    for (int32_t c = kFirstReservedUnit; c <= kLastReservedUnit; ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      if (s.reserved[i]) continue;
      uio::UnitInquiry q;
      const int32_t st = uio::inquire_unit(c, q);
      if (st != uio::kOk) {
        bad_inquire_lines(c, st);
        s.reserved[i] = true;
        continue;
      }
      if (q.opened) {
        busy_lines(c, q);
        s.reserved[i] = true;
        continue;
      }
      s.reserved[i] = true;
      s.owner[i] = macopen_owner_tag(name);
      unit = c;
      return;
    }
    terminal_line((fmt::FreeLine() << "MACOPEN2: no more units!").str());
    bool reclaimed = false;
    for (int32_t c = kFirstReservedUnit; c <= kLastReservedUnit; ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      uio::UnitInquiry q;
      (void)uio::inquire_unit(c, q);
      if (q.opened) {
        s.names_seen[i] = q.named ? q.name : "no name;" + q.name;
      } else if (s.reserved[i]) {
        terminal_line(
            (fmt::FreeLine() << "MACOPEN2: reclaimed unit " << c << s.owner[i]).str());
        s.reserved[i] = false;
        s.owner[i].clear();
        reclaimed = true;
      }
    }
    if (!reclaimed) reservation_fatal();
  }
}

void reserve_this(int32_t& unit, std::string_view name) {
  MacopenState& s = macopen_state();
  if (in_unit_table(unit) && s.reserved[static_cast<std::size_t>(unit)]) {
    terminal_line((fmt::FreeLine() << "MACOPEN2: attempt to reserve a unit already in use:"
                                   << unit)
                      .str());
    reservation_fatal();
  }
  uio::UnitInquiry q;
  const int32_t st = uio::inquire_unit(unit, q);
  if (st != uio::kOk) {
    bad_inquire_lines(unit, st);
    reservation_fatal();
  }
  if (q.opened) {
    busy_lines(unit, q);
    reservation_fatal();
  }
  // Units outside 1..100 have no reservation record; being free is enough.
  if (in_unit_table(unit)) {
    s.reserved[static_cast<std::size_t>(unit)] = true;
    s.owner[static_cast<std::size_t>(unit)] = macopen_owner_tag(name);
  }
}

void release(int32_t& unit) {
  if (unit <= 0) return;
  if (in_unit_table(unit)) {
    MacopenState& s = macopen_state();
    s.reserved[static_cast<std::size_t>(unit)] = false;
    s.owner[static_cast<std::size_t>(unit)].clear();
  }
  unit = -unit;
}

}  // namespace

void HostLines::add(std::string_view line) {
  const std::size_t at = buf_.size();
  buf_.resize(at + width_, ' ');
  ftext::assign(std::span<char>(buf_.data() + at, width_), line);
}
void HostLines::send() const {
  const int32_t n = count();
  if (n > 0) USERMSG(buf_.data(), &n, static_cast<int64_t>(width_));
}

MacopenState& macopen_state() {
  static MacopenState s;
  return s;
}
void macopen_state_reset() { macopen_state() = MacopenState{}; }

std::string macopen_owner_tag(std::string_view name) {
  const std::string_view t = rtrim(name);
  if (t.empty()) return "(blank)";
  const std::size_t from = t.size() > 12 ? t.size() - 12 : 0;
  return std::string(t.substr(from));
}

void FILE_LAYER_HOOK() {}

void PROGRAM_ABORTED() { BOMBOUT(" Program Aborted."); }

// ------------------------------------------------------------- reservation

void MACOPEN_RESERVE_UNIT(int32_t& unit, std::string_view name) {
  TraceScope trace(h_reserve, "macopen_reserve_unit");
  reserve_any(unit, name);
}

void MACOPEN_RESERVE_THIS_UNIT(int32_t& unit, std::string_view name) {
  TraceScope trace(h_reserve, "macopen_reserve_unit");
  reserve_this(unit, name);
}

void MACOPEN_RELEASE_UNIT(int32_t& unit) {
  TraceScope trace(h_reserve, "macopen_reserve_unit");
  release(unit);
}

void MACOPEN2_COMMON(int32_t action, int32_t& unit, std::string_view name) {
  TraceScope trace(h_reserve, "macopen_reserve_unit");
  switch (action) {
    case 1: reserve_any(unit, name); break;
    case 2: reserve_this(unit, name); break;
    case 3: release(unit); break;
    default: PROGRAM_ABORTED();
  }
}

}  // namespace zwk
