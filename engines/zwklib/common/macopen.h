#pragma once
// Opening and closing files on numbered units by a short letter code and the
// opening engine under it; the unit table and its reservations are in
// unit_reservation.h.
//
// The code's letters (only '?' and the capitals count): 1 status (O old,
// N new, S scratch, U unknown, A append, R read-only, C/F/V new after
// deleting the old file), 2 form (F formatted, U unformatted, B binary),
// 3 access (S sequential, D direct), 4 N for non-fatal (any other letter:
// a failure is reported to the host and ends the job). Missing letters and
// '?' take U, F, S, N.
#include <cstdint>
#include <span>
#include <string_view>

#include "engines/zwklib/common/unit_reservation.h"

namespace zwk {

// Error numbers of the letter code.
inline constexpr int32_t kMacTooManyFlags = -1001;
inline constexpr int32_t kMacBadStatusFlag = -1002;
inline constexpr int32_t kMacBadFormFlag = -1003;
inline constexpr int32_t kMacBadAccessFlag = -1004;
inline constexpr int32_t kMacNoFileName = -1005;
inline constexpr int32_t kMacZeroRecl = -1006;

void MACOPEN(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
             int32_t& ierr);
void MACOPEN_INMOD(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
                   int32_t& ierr);
void MACCLOSE(int32_t& unit);
void MACCLOSE3(int32_t& unit, std::string_view code, int32_t& ierr);
void MACOPEN_SETUP(int32_t mode, int32_t& ierr);
void MACOPEN_SETUP_INMOD(int32_t mode, int32_t& ierr);
void MACOPEN_WD(std::string_view dir);
void MACOPEN_STATS(int32_t kind, int32_t& value);
bool MACOPEN_UNH_ENABLED();

void MACOPEN2(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
              int32_t& ierr);
void MACOPEN1(int32_t& unit, std::string_view name, std::string_view code, int32_t recl,
              int32_t& ierr);
void RUNTIME_PLATFORM_NAME(std::span<char> text);

}  // namespace zwk
