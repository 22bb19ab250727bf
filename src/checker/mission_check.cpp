// The mission check and its corrections.
#include "checker/mission_check.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace orlu::checker {
namespace {

// The groups the tables hold, kept inside the table even if the count is not.
int GroupsOf(const store::MissionTables& tables) {
  // A negative count becomes 0 and a count past the table becomes the table size, so loops bounded
  // by this result index GroupTable without a check of their own.
  return std::clamp<int>(tables.GroupCount, 0, static_cast<int>(tables.GroupTable.size()));
}

// Both waypoints must be enabled, so equal coordinates left in a disabled slot are no clash. All
// three axes must match, which is why shifting X alone is enough in CorrectError.
bool SameEnabledStart(const store::TWaypoint& a, const store::TWaypoint& b) {
  return a.Enabled && b.Enabled && a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

}  // namespace

// ChoicePopup::SetAss uses this same test to preset the repeat, so a code added here changes both
// the check and the editor. Codes 12 to 17 count, 11 and 18 do not.
bool IsBoardingOrder(uint8_t order) { return (order >= 12 && order <= 17) || order == 31 || order == 32; }

std::string ErrorTexts(const TCheckError& error) {
  const int first = error.First;
  const int second = error.Second;
  char text[80];
  switch (error.Code) {
    case kMultiplePlayers:
      std::snprintf(text, sizeof text, "Error #0001 : Multiple personal in %d", first);
      return text;
    case kNoPlayer:
      return "Error #0002 : Personal not set";
    case kBoardingRepeat:
      std::snprintf(text, sizeof text, "Error #0003 : Docking assignment with 0 repeat in %d (%d)", first, second);
      return text;
    case kSameStartPoint:
      std::snprintf(text, sizeof text, "Error #0004 : Same start point in %d (%d)", first, second);
      return text;
    default:
      return {};
  }
}

CheckErrors MissionCheck(const store::MissionTables& tables) {
  CheckErrors errors;
  const int groups = GroupsOf(tables);

  bool playerFound = false;
  for (int i = 0; i < groups; ++i) {
    if (tables.GroupTable[i].PlayerCraft == 0) continue;
    // The first player group is never reported, only those after it: with players in groups 1, 3
    // and 4 the errors name 3 and 4, and correcting both leaves group 1 as the player.
    if (playerFound) errors.push_back({kMultiplePlayers, static_cast<uint8_t>(i), 0});
    playerFound = true;
  }
  if (!playerFound) errors.push_back({kNoPlayer, 0, 0});

  for (int i = 0; i < groups; ++i) {
    const auto& orders = tables.GroupTable[i].Orders;
    for (size_t o = 0; o < orders.size(); ++o) {
      if (IsBoardingOrder(orders[o].Order) && orders[o].Repeat == 0)
        errors.push_back({kBoardingRepeat, static_cast<uint8_t>(i), static_cast<uint8_t>(o)});
    }
  }

  for (int i = 0; i < groups; ++i) {
    const auto& later = tables.GroupTable[i].Waypoints;
    // With j below i each pair is compared once and the later group is blamed. Three groups
    // sharing a start give 1 against 0, 2 against 0 and 2 against 1, so group 2 is listed twice.
    for (int j = 0; j < i; ++j) {
      const auto& earlier = tables.GroupTable[j].Waypoints;
      for (int k = 0; k < kStartPositionCount; ++k) {
        if (SameEnabledStart(later[k], earlier[k]))
          errors.push_back({kSameStartPoint, static_cast<uint8_t>(i), static_cast<uint8_t>(k)});
      }
    }
  }
  return errors;
}

bool CorrectError(store::MissionTables& tables, const TCheckError& error) {
  // This also covers kNoPlayer in a mission without groups: its First is 0, there is no group 0 to
  // make the player, and nothing changes.
  if (error.First >= GroupsOf(tables)) return false;
  store::TGroupRecord& group = tables.GroupTable[error.First];
  const auto set = [](uint8_t& field, uint8_t value) {
    const bool changed = field != value;
    field = value;
    return changed;
  };
  switch (error.Code) {
    case kMultiplePlayers:
      return set(group.PlayerCraft, 0);
    case kNoPlayer:
      return set(group.PlayerCraft, 1);
    case kBoardingRepeat:
      return error.Second < group.Orders.size() && set(group.Orders[error.Second].Repeat, 1);
    case kSameStartPoint: {
      if (error.Second >= kStartPositionCount) return false;
      int16_t& x = group.Waypoints[error.Second].X;
      // The test comes before the addition so that the sum fits in 16 bits: 32688 may still move
      // to 32767, while 32689 is refused.
      if (x > std::numeric_limits<int16_t>::max() - kStartPointShift) return false;
      x = static_cast<int16_t>(x + kStartPointShift);
      return true;
    }
    default:
      return false;
  }
}

std::optional<ErrorPlace> PlaceOfError(const TCheckError& error) {
  switch (error.Code) {
    case kMultiplePlayers:
    case kNoPlayer:
      return ErrorPlace{error.First, ErrorPage::General, 0};
    case kBoardingRepeat:
      return ErrorPlace{error.First, ErrorPage::Assignments, error.Second};
    case kSameStartPoint:
      return ErrorPlace{error.First, ErrorPage::Waypoints, error.Second};
    default:
      return std::nullopt;
  }
}

}  // namespace orlu::checker
