// The decoded tables of a mission: the typed records the editor pages read and change.
// Texts are byte strings holding the file's bytes unchanged; the UI maps them as Latin-1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/layout.h"

namespace orlu::store {

struct TWaypoint {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Z = 0;
  bool Enabled = false;
  bool operator==(const TWaypoint&) const = default;
};

// The four bytes of a trigger (arrivals, departures, messages, global goals), in the file's order.
struct TTrigger {
  uint8_t Condition = 0;
  uint8_t TargetType = 0;
  uint8_t Target = 0;
  uint8_t Amount = 0;
  bool operator==(const TTrigger&) const = default;
};

struct TGroupOrder {
  uint8_t Order = 0;
  uint8_t Speed = 0;
  uint8_t Wait = 0;
  uint8_t Repeat = 0;
  uint8_t Target1Type = 0;
  uint8_t Target1 = 0;
  uint8_t Target2Type = 0;
  uint8_t Target2 = 0;
  bool operator==(const TGroupOrder&) const = default;
};

// Fields in their declared order; the JSON dump follows it.
struct TGroupRecord {
  std::string Name;          // up to 24 characters
  std::string Cargo;         // up to 12
  std::string SpecialCargo;  // up to 12
  uint8_t SpecialCraft = 0;
  bool RandomSpecial = false;
  uint8_t CraftType = 0;
  uint8_t CraftCount = 0;
  uint8_t Status = 0;
  uint8_t Warhead = 0;
  uint8_t Beam = 0;
  uint8_t Iff = 0;
  uint8_t PilotSkill = 0;
  uint8_t Markings = 0;
  bool RespondsToOrders = false;
  uint8_t Formation = 0;
  uint8_t Supergroup = 0;
  uint8_t Waves = 0;
  uint8_t PlayerCraft = 0;
  uint8_t ArrivalDifficulty = 0;
  uint8_t ArrivalMinutes = 0;
  uint8_t ArrivalSeconds = 0;
  TTrigger ArrivalTrigger1;
  TTrigger ArrivalTrigger2;
  TTrigger DepartureTrigger;
  uint8_t ArrivalMothership = 0;
  uint8_t DepartureMothership = 0;
  bool ArriveByHyperspace = false;
  bool DepartByHyperspace = false;
  std::array<TGroupOrder, 3> Orders{};
  uint8_t PrimaryCondition = 0;
  uint8_t PrimaryAmount = 0;
  uint8_t SecondaryCondition = 0;
  uint8_t SecondaryAmount = 0;
  uint8_t BonusCondition = 0;
  uint8_t BonusAmount = 0;
  std::array<TWaypoint, layout::group::kWaypointCount> Waypoints{};
  bool operator==(const TGroupRecord&) const = default;
};

struct TMessageRecord {
  std::string Text;  // up to 64 characters, read from the message's own 64 bytes
  std::array<TTrigger, 2> Triggers{};
  bool operator==(const TMessageRecord&) const = default;
};

struct TBriefingEvent {
  uint16_t Time = 0;
  uint16_t Code = 0;
  std::array<int16_t, 4> Params{};
  bool operator==(const TBriefingEvent&) const = default;
};

// Question kinds, five texts each, in file order.
enum class QuestionKind { OfficerBriefing = 0, SecretBriefing = 1, OfficerDebriefing = 2, SecretDebriefing = 3 };

// A load decodes into the tables of the mission before (keeping their text buffers) and sets every
// field; a field added here is set by ParseMission, or reset there as fresh tables hold it.
struct MissionTables {
  std::array<TGroupRecord, layout::kMaxGroups> GroupTable{};
  int16_t GroupCount = 0;
  std::array<TMessageRecord, layout::kMaxMessages> MessageTable{};
  uint8_t MessageCount = 0;
  std::array<std::array<TTrigger, 2>, layout::goalset::kSetCount> GlobalGoalTriggers{};
  std::array<bool, layout::goalset::kSetCount> GlobalGoalAnd{};
  std::array<std::string, 6> CompletionTexts{};
  std::array<std::string, 3> FactionNames{};
  std::array<std::string, layout::kTagCount> BriefingTags{};
  int TagCount = 0;
  std::array<std::string, layout::kStringCount> BriefingStrings{};
  int StringCount = 0;
  std::array<std::string, layout::kQuestionCount> QuestionTexts{};  // up to 4095 bytes, no zero byte
  std::array<int16_t, 4> QuestionCount{};
  std::array<TBriefingEvent, layout::briefing::kMaxEvents> BriefingEvents{};
  int EventCount = 0;
  // The briefing's length, as stored. Until the user sets it (RunningTimeSet) a save derives it
  // from the events when they changed: the last event's time plus 100 (at most 32767) when that is
  // above the stored length, 0 without events; a set length is written as it stands (0-32767).
  uint16_t RunningTime = 0;
  bool RunningTimeSet = false;

  bool operator==(const MissionTables&) const = default;
};

}  // namespace orlu::store
