// Every problem the mission check finds: the four common errors of MissionCheck first, then the
// faults the game cannot play as written (errors) and what is very likely unintended (warnings),
// each with its line, its place in the mission and, where one is safe, a correction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "checker/mission_check.h"
#include "store/mission_types.h"

namespace orlu::checker {

// Codes after the four of MissionCheck; fixed once given, listed in the help.
inline constexpr int kTargetNamesNoGroup = 5;       // error
inline constexpr int kMothershipNamesNoGroup = 6;   // error
inline constexpr int kCodeWithoutRow = 7;           // error
inline constexpr int kHighlightNamesNoGroup = 8;    // error
inline constexpr int kArrivalWaitsOnItself = 9;     // warning
inline constexpr int kEventNamesEmptyText = 10;     // warning
inline constexpr int kEventAfterBriefingEnd = 11;   // warning
inline constexpr int kGroupWithoutCraft = 12;       // warning
inline constexpr int kHyperspaceWithoutStart = 13;  // warning
inline constexpr int kMessageWithoutText = 14;      // warning
inline constexpr int kPlayerNotAtEveryLevel = 15;   // warning
inline constexpr int kLastProblemCode = kPlayerNotAtEveryLevel;

enum class Severity { Error, Warning };

// Where a problem is mended: the tab and, of the indexes below, those that apply (all from 0).
// Trigger: of a group 0 and 1 the arrival triggers and 2 the departure trigger; of a message or a
// goal set 0 and 1. Target: 0 or 1, of Order.
enum class PlaceTab { General, Arrival, Assignments, Waypoints, Goals, GoalSet, Message, BriefingEvent };
struct ProblemPlace {
  PlaceTab Tab = PlaceTab::General;
  std::optional<int> Group;
  std::optional<int> Trigger;
  std::optional<int> Order;
  std::optional<int> Target;
  std::optional<int> Waypoint;
  std::optional<int> Message;
  std::optional<int> GoalSet;
  std::optional<int> Event;
  bool operator==(const ProblemPlace&) const = default;
};

struct TCheckProblem {
  int Code = 0;
  Severity Level = Severity::Error;
  std::string Text;  // "Error #0005 : ...", the mission's texts as stored (Latin-1)
  ProblemPlace Place;
  std::optional<TCheckError> Common;  // the four kinds of MissionCheck, corrected as before
  bool operator==(const TCheckProblem&) const = default;
};
using CheckProblems = std::vector<TCheckProblem>;

// Every problem of the mission: those of MissionCheck in its order, then the errors and then the
// warnings of the later kinds, each kind in the order of its places.
[[nodiscard]] CheckProblems FindProblems(const store::MissionTables& tables);

// Applies the correction of one problem; the number of values it changed (0 for a kind without a
// correction, or when the values are right already).
int CorrectProblem(store::MissionTables& tables, const TCheckProblem& problem);

// Whether the problem's kind has a correction at all.
[[nodiscard]] bool HasCorrection(const TCheckProblem& problem);

}  // namespace orlu::checker
