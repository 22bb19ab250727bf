// The mission check: the common errors it finds in the flight groups, their texts, and the
// correction of one error in place. The errors dialog only lists these and calls the correction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/mission_types.h"

namespace orlu::checker {

inline constexpr uint8_t kMultiplePlayers = 1;  // First: the later player group
inline constexpr uint8_t kNoPlayer = 2;         // First and Second: 0
inline constexpr uint8_t kBoardingRepeat = 3;   // First: group, Second: order index 0-2
inline constexpr uint8_t kSameStartPoint = 4;   // First: the later group, Second: start position 0-3

inline constexpr int kStartPositionCount = 4;
// Half a displayed coordinate unit (0.5 * 159.16, truncated): enough to part two craft.
inline constexpr int kStartPointShift = 79;

struct TCheckError {
  uint8_t Code = 0;
  uint8_t First = 0;
  uint8_t Second = 0;
  bool operator==(const TCheckError&) const = default;
};

// Every error found, in the order found.
using CheckErrors = std::vector<TCheckError>;

// The boarding orders (deliver, seize, exchange, capture, destroy, pick up, just board, repair),
// which do nothing with a repeat count of 0.
[[nodiscard]] bool IsBoardingOrder(uint8_t order);

// The line shown for an error, such as "Error #0004 : Same start point in 2 (0)"; empty for a
// code the check never produces.
[[nodiscard]] std::string ErrorTexts(const TCheckError& error);

// Checks the groups of the mission: errors 1 by group, then error 2, then errors 3 by group and
// order, then errors 4 by the later group, the earlier group and the start position.
[[nodiscard]] CheckErrors MissionCheck(const store::MissionTables& tables);

// Applies the correction of one error; true when it changed a value. An error naming a group or
// slot that does not exist, and a start point shift that would pass the largest coordinate, change
// nothing; so does clearing a player group that is no longer one.
bool CorrectError(store::MissionTables& tables, const TCheckError& error);

// Where the user mends an error by hand: the group, its page, and on that page the order (0-2) or
// the start position (0-3); Slot is 0 on the General page, where the "Personal:" number is.
enum class ErrorPage { General, Assignments, Waypoints };
struct ErrorPlace {
  int Group = 0;
  ErrorPage Page = ErrorPage::General;
  int Slot = 0;
  bool operator==(const ErrorPlace&) const = default;
};
// Nothing for a code the check never produces.
[[nodiscard]] std::optional<ErrorPlace> PlaceOfError(const TCheckError& error);

}  // namespace orlu::checker
