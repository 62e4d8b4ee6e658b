#pragma once
// The unit table under the file layer: the state of the opening layer, the
// reservation of free units (31 to 100) and the lines it hands the host. The
// opener (macopen.h) and the file services (file_utils.h) both build on it;
// it uses neither.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace zwk {

// The reservation range.
inline constexpr int32_t kFirstReservedUnit = 31;
inline constexpr int32_t kLastReservedUnit = 100;

// Units 1..100 have a record in the table.
inline constexpr bool in_unit_table(int32_t u) noexcept { return u >= 1 && u <= 100; }

struct MacopenState {
  bool unit_handling = false;      // every open through the reservation layer
  int32_t one_shot_unit = 1000;    // one open of this unit goes straight to the engine
  std::string work_dir;            // prefix of relative names (with its own '/')
  int32_t open_count = 0;
  int32_t scratch_count = 0;
  // Per unit 1..100 ([0] unused).
  std::array<bool, 101> from_macopen{};  // handed out for a request with a negative unit
  std::array<bool, 101> reserved{};
  std::array<std::string, 101> owner{};       // owner tag, 12 characters at most
  std::array<std::string, 101> names_seen{};  // noted by the last reclaim pass
  std::set<int32_t> named_scratch;            // units whose file is a named temporary file
};
MacopenState& macopen_state();
// Forgets reservations and flags (the units themselves stay as they are).
void macopen_state_reset();

void MACOPEN_RESERVE_UNIT(int32_t& unit, std::string_view name);
void MACOPEN_RESERVE_THIS_UNIT(int32_t& unit, std::string_view name);
void MACOPEN_RELEASE_UNIT(int32_t& unit);
void MACOPEN2_COMMON(int32_t action, int32_t& unit, std::string_view name);
[[noreturn]] void PROGRAM_ABORTED();
void FILE_LAYER_HOOK();

// The owner tag of a reservation: the last 12 characters of the name,
// "(blank)" for a blank name.
std::string macopen_owner_tag(std::string_view name);

// Lines of a fixed width handed to the host in one USERMSG call.
class HostLines {
 public:
  explicit HostLines(std::size_t width) : width_(width) {}
  void add(std::string_view line);
  void send() const;
  int32_t count() const { return static_cast<int32_t>(buf_.size() / width_); }

 private:
  std::size_t width_;
  std::string buf_;
};

}  // namespace zwk
