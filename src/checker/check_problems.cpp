// The kinds of problem after the four common errors, and the list of all of them.
#include "checker/check_problems.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <deque>
#include <string_view>
#include <utility>

#include "store/event_codes.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/naming.h"
#include "vocabulary/vocabulary.h"

namespace orlu::checker {
namespace {

using store::MissionTables;
using store::TGroupRecord;
using store::TTrigger;
namespace cmd = briefing::command;

constexpr uint8_t kFlightGroupTarget = 1;  // TargetTypeTable's "Flight Group"

int GroupsOf(const MissionTables& tables) {
  return std::clamp<int>(tables.GroupCount, 0, static_cast<int>(tables.GroupTable.size()));
}
int MessagesOf(const MissionTables& tables) {
  return std::clamp<int>(tables.MessageCount, 0, static_cast<int>(tables.MessageTable.size()));
}
int EventsOf(const MissionTables& tables) {
  return std::clamp<int>(tables.EventCount, 0, static_cast<int>(tables.BriefingEvents.size()));
}

bool InUse(const TTrigger& trigger) { return !groups::IsPlainCondition(trigger.Condition); }

// A place built field by field: the indexes that apply, the others left out.
class At {
 public:
  explicit At(PlaceTab tab) { m_place.Tab = tab; }
  At& Group(int i) { return Set(m_place.Group, i); }
  At& Trigger(int i) { return Set(m_place.Trigger, i); }
  At& Order(int i) { return Set(m_place.Order, i); }
  At& Target(int i) { return Set(m_place.Target, i); }
  At& Waypoint(int i) { return Set(m_place.Waypoint, i); }
  At& Message(int i) { return Set(m_place.Message, i); }
  At& GoalSet(int i) { return Set(m_place.GoalSet, i); }
  At& Event(int i) { return Set(m_place.Event, i); }
  operator ProblemPlace() const { return m_place; }  // NOLINT: used where a place is expected

 private:
  At& Set(std::optional<int>& field, int i) {
    field = i;
    return *this;
  }
  ProblemPlace m_place;
};

constexpr unsigned kEveryLevel = 7;  // Easy, Medium, Hard, one bit each
// The levels at which a group of the difficulty flies; none for a code without a row.
unsigned LevelsOf(uint8_t difficulty) {
  constexpr std::array<unsigned, 6> kLevels = {7, 1, 2, 4, 6, 3};
  return difficulty < kLevels.size() ? kLevels[difficulty] : 0;
}

bool HasRow(vocabulary::TVocabularyTable table, int code) {
  return code >= 0 && code <= 255 && vocabulary::RowOf(table, static_cast<uint8_t>(code)).has_value();
}

// The group's label as the group list shows it, without the padding of the index.
std::string Label(const MissionTables& tables, int group) {
  std::string label = vocabulary::GroupLabel(tables, group);
  label.erase(0, label.find_first_not_of(' '));
  return label;
}

std::string Format(const char* format, auto... args) {
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// The three triggers of a group, by their place index.
const TTrigger& GroupTrigger(const TGroupRecord& group, int index) {
  return index == 0 ? group.ArrivalTrigger1 : index == 1 ? group.ArrivalTrigger2 : group.DepartureTrigger;
}
std::string GroupTriggerName(int index) {
  return index == 2 ? "Departure trigger" : "Arrival trigger " + std::to_string(index + 1);
}

constexpr std::array<const char*, 3> kGoalSetNames = {"primary", "secondary", "bonus"};

class Finder {
 public:
  explicit Finder(const MissionTables& tables) : m_t(tables), m_groups(GroupsOf(tables)) {}

  CheckProblems Run() {
    for (const TCheckError& error : MissionCheck(m_t)) AddCommon(error);
    TargetsNamingNoGroup();
    MothershipsNamingNoGroup();
    CodesWithoutRow();
    HighlightsNamingNoGroup();
    ArrivalsWaitingOnThemselves();
    EventsNamingEmptyTexts();
    EventsAfterTheEnd();
    GroupsWithoutCraft();
    HyperspaceWithoutStart();
    MessagesWithoutText();
    PlayerAtEveryLevel();
    return std::move(m_problems);
  }

 private:
  void AddCommon(const TCheckError& error) {
    ProblemPlace place;
    if (const std::optional<ErrorPlace> at = PlaceOfError(error)) {
      place.Group = at->Group;
      if (at->Page == ErrorPage::Assignments) {
        place.Tab = PlaceTab::Assignments;
        place.Order = at->Slot;
      } else if (at->Page == ErrorPage::Waypoints) {
        place.Tab = PlaceTab::Waypoints;
        place.Waypoint = at->Slot;
      }
    }
    // "Personal not set" names no group of its own, only where it is mended; with no groups, none.
    if (error.Code == kNoPlayer && m_groups == 0) place.Group.reset();
    m_problems.push_back({error.Code, Severity::Error, ErrorTexts(error), place, error});
  }

  void Add(int code, const std::string& text, const ProblemPlace& place) {
    const bool error = code <= kHighlightNamesNoGroup;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%s #%04d : ", error ? "Error" : "Warning", code);
    m_problems.push_back({code, error ? Severity::Error : Severity::Warning, prefix + text, place, std::nullopt});
  }

  std::string NoGroup(int target) const {
    return Format("names group %d; the mission has %d group%s", target, m_groups, m_groups == 1 ? "" : "s");
  }

  // Error 5: a "Flight Group" target of a trigger in use, or of an order, beyond the groups.
  void TargetsNamingNoGroup() {
    const auto names = [this](uint8_t type, uint8_t target) {
      return type == kFlightGroupTarget && target >= m_groups;
    };
    for (int g = 0; g < m_groups; ++g) {
      const TGroupRecord& group = m_t.GroupTable[g];
      for (int k = 0; k < 3; ++k) {
        const TTrigger& trigger = GroupTrigger(group, k);
        if (!InUse(trigger) || !names(trigger.TargetType, trigger.Target)) continue;
        Add(kTargetNamesNoGroup, GroupTriggerName(k) + " of " + Label(m_t, g) + " " + NoGroup(trigger.Target),
            At(PlaceTab::Arrival).Group(g).Trigger(k));
      }
      for (int o = 0; o < static_cast<int>(group.Orders.size()); ++o) {
        const store::TGroupOrder& order = group.Orders[o];
        const std::array<std::pair<uint8_t, uint8_t>, 2> targets = {
            {{order.Target1Type, order.Target1}, {order.Target2Type, order.Target2}}};
        for (int k = 0; k < 2; ++k) {
          if (!names(targets[k].first, targets[k].second)) continue;
          Add(kTargetNamesNoGroup,
              Format("Target %d of assignment %d of ", k + 1, o + 1) + Label(m_t, g) + " " + NoGroup(targets[k].second),
              At(PlaceTab::Assignments).Group(g).Order(o).Target(k));
        }
      }
    }
    for (int m = 0; m < MessagesOf(m_t); ++m) {
      for (int k = 0; k < 2; ++k) {
        const TTrigger& trigger = m_t.MessageTable[m].Triggers[k];
        if (!InUse(trigger) || !names(trigger.TargetType, trigger.Target)) continue;
        Add(kTargetNamesNoGroup, Format("Trigger %d of message %d ", k + 1, m + 1) + NoGroup(trigger.Target),
            At(PlaceTab::Message).Trigger(k).Message(m));
      }
    }
    for (int s = 0; s < static_cast<int>(m_t.GlobalGoalTriggers.size()); ++s) {
      for (int k = 0; k < 2; ++k) {
        const TTrigger& trigger = m_t.GlobalGoalTriggers[s][k];
        if (!InUse(trigger) || !names(trigger.TargetType, trigger.Target)) continue;
        Add(kTargetNamesNoGroup,
            Format("Trigger %d of the %s goals ", k + 1, kGoalSetNames[s]) + NoGroup(trigger.Target),
            At(PlaceTab::GoalSet).Trigger(k).GoalSet(s));
      }
    }
  }

  // Error 6: a group that comes or goes through a hangar whose mothership is no group.
  void MothershipsNamingNoGroup() {
    for (int g = 0; g < m_groups; ++g) {
      const TGroupRecord& group = m_t.GroupTable[g];
      if (!group.ArriveByHyperspace && group.ArrivalMothership >= m_groups)
        Add(kMothershipNamesNoGroup,
            Label(m_t, g) + " arrives by its mothership, which " + NoGroup(group.ArrivalMothership),
            At(PlaceTab::Arrival).Group(g));
      if (!group.DepartByHyperspace && group.DepartureMothership >= m_groups)
        Add(kMothershipNamesNoGroup,
            Label(m_t, g) + " departs by its mothership, which " + NoGroup(group.DepartureMothership),
            At(PlaceTab::Arrival).Group(g));
    }
  }

  // Error 7: a code the game reads as a choice that no row of its table has.
  void CodesWithoutRow() {
    static const vocabulary::Vocabulary kNames;  // the IFF codes are those of every mission
    const auto unknown = [](const std::string& what, int code) {
      return what + Format(" is code %d, which has no row", code);
    };
    for (int g = 0; g < m_groups; ++g) {
      const TGroupRecord& group = m_t.GroupTable[g];
      const std::string label = Label(m_t, g);
      if (!HasRow(vocabulary::CraftTypeTable, group.CraftType))
        Add(kCodeWithoutRow, unknown("Craft type of " + label, group.CraftType), At(PlaceTab::General).Group(g));
      if (!HasRow(kNames.IffTable(), group.Iff))
        Add(kCodeWithoutRow, unknown("IFF of " + label, group.Iff), At(PlaceTab::General).Group(g));
      const std::array<std::pair<const char*, uint8_t>, 3> goals = {{{"Primary", group.PrimaryCondition},
                                                                     {"Secondary", group.SecondaryCondition},
                                                                     {"Bonus", group.BonusCondition}}};
      for (const auto& [name, condition] : goals) {
        if (!HasRow(vocabulary::GoalConditionTable, condition))
          Add(kCodeWithoutRow, unknown(std::string(name) + " goal condition of " + label, condition),
              At(PlaceTab::Goals).Group(g));
      }
      for (int k = 0; k < 3; ++k) {
        const TTrigger& trigger = GroupTrigger(group, k);
        if (InUse(trigger) && !HasRow(vocabulary::TargetTypeTable, trigger.TargetType))
          Add(kCodeWithoutRow,
              unknown("Target type of " + Lower(GroupTriggerName(k)) + " of " + label, trigger.TargetType),
              At(PlaceTab::Arrival).Group(g).Trigger(k));
      }
    }
    for (int m = 0; m < MessagesOf(m_t); ++m) {
      for (int k = 0; k < 2; ++k) {
        const TTrigger& trigger = m_t.MessageTable[m].Triggers[k];
        if (InUse(trigger) && !HasRow(vocabulary::TargetTypeTable, trigger.TargetType))
          Add(kCodeWithoutRow,
              unknown(Format("Target type of trigger %d of message %d", k + 1, m + 1), trigger.TargetType),
              At(PlaceTab::Message).Trigger(k).Message(m));
      }
    }
    for (int s = 0; s < static_cast<int>(m_t.GlobalGoalTriggers.size()); ++s) {
      for (int k = 0; k < 2; ++k) {
        const TTrigger& trigger = m_t.GlobalGoalTriggers[s][k];
        const ProblemPlace place = At(PlaceTab::GoalSet).Trigger(k).GoalSet(s);
        if (!HasRow(vocabulary::GoalConditionTable, trigger.Condition))
          Add(kCodeWithoutRow,
              unknown(Format("Condition of trigger %d of the %s goals", k + 1, kGoalSetNames[s]), trigger.Condition),
              place);
        if (InUse(trigger) && !HasRow(vocabulary::TargetTypeTable, trigger.TargetType))
          Add(kCodeWithoutRow,
              unknown(Format("Target type of trigger %d of the %s goals", k + 1, kGoalSetNames[s]), trigger.TargetType),
              place);
      }
    }
    for (int e = 0; e < EventsOf(m_t); ++e) {
      const store::TBriefingEvent& event = m_t.BriefingEvents[e];
      if (!HasRow(vocabulary::BriefingCommandTable, event.Code))
        Add(kCodeWithoutRow, unknown("Command of " + Lower(EventName(e)), event.Code),
            At(PlaceTab::BriefingEvent).Event(e));
    }
  }

  // Error 8: a Highlight event of a group the mission does not have.
  void HighlightsNamingNoGroup() {
    for (int e = 0; e < EventsOf(m_t); ++e) {
      const store::TBriefingEvent& event = m_t.BriefingEvents[e];
      if (!cmd::IsHighlight(event.Code) || (event.Params[0] >= 0 && event.Params[0] < m_groups)) continue;
      Add(kHighlightNamesNoGroup,
          EventName(e) + Format(" (Highlight %d) ", event.Code - cmd::kFirstHighlight + 1) + NoGroup(event.Params[0]),
          At(PlaceTab::BriefingEvent).Event(e));
    }
  }

  // Warning 9: a group whose every arrival trigger in use waits, through groups that cannot arrive
  // either, on the group itself being present.
  void ArrivalsWaitingOnThemselves() {
    // The groups each group's arrival waits on, when every trigger in use waits on a group's
    // presence; empty when the group arrives without any (no trigger in use, or one that does not
    // need a group).
    std::vector<std::vector<int>> waitsOn(static_cast<size_t>(m_groups));
    for (int g = 0; g < m_groups; ++g) {
      const TGroupRecord& group = m_t.GroupTable[g];
      std::vector<int> named;
      bool free = false;
      for (int k = 0; k < 2; ++k) {
        const TTrigger& trigger = GroupTrigger(group, k);
        if (!InUse(trigger)) continue;
        if (trigger.TargetType == kFlightGroupTarget && trigger.Target < m_groups && trigger.Condition >= 1 &&
            trigger.Condition <= 9) {
          named.push_back(trigger.Target);
        } else {
          free = true;
        }
      }
      if (!free) waitsOn[g] = std::move(named);
    }
    // The groups that can never arrive: those that wait only on groups that never arrive. Start
    // from every waiting group and drop those with a way in until nothing changes.
    std::vector<bool> stuck(static_cast<size_t>(m_groups));
    for (int g = 0; g < m_groups; ++g) stuck[g] = !waitsOn[g].empty();
    for (bool changed = true; changed;) {
      changed = false;
      for (int g = 0; g < m_groups; ++g) {
        if (!stuck[g]) continue;
        if (std::any_of(waitsOn[g].begin(), waitsOn[g].end(), [&](int h) { return !stuck[h]; })) {
          stuck[g] = false;
          changed = true;
        }
      }
    }
    for (int g = 0; g < m_groups; ++g) {
      if (!stuck[g]) continue;
      const std::vector<int> chain = ChainBackTo(g, waitsOn);
      if (chain.empty()) continue;  // waits on a group that never arrives, not on itself
      std::string text = Label(m_t, g) + " never arrives: it waits on ";
      if (chain.size() == 2) {
        text += "itself";
      } else {
        for (size_t i = 1; i < chain.size(); ++i) {
          if (i > 1) text += ", which waits on ";
          text += Label(m_t, chain[i]);
        }
      }
      Add(kArrivalWaitsOnItself, text, At(PlaceTab::Arrival).Group(g));
    }
  }

  // The shortest chain of waits from g back to g: g, then each group waited on, ending with g
  // again; empty when none leads back.
  static std::vector<int> ChainBackTo(int g, const std::vector<std::vector<int>>& waitsOn) {
    std::vector<int> from(waitsOn.size(), -1);
    std::deque<int> next;
    for (int h : waitsOn[g]) {
      if (h == g) return {g, g};
      if (from[h] < 0) {
        from[h] = g;
        next.push_back(h);
      }
    }
    while (!next.empty()) {
      const int h = next.front();
      next.pop_front();
      for (int i : waitsOn[h]) {
        if (i == g) {
          std::vector<int> chain = {g};
          for (int at = h; at != g; at = from[at]) chain.insert(chain.begin() + 1, at);
          chain.push_back(g);
          return chain;
        }
        if (from[i] < 0) {
          from[i] = h;
          next.push_back(i);
        }
      }
    }
    return {};
  }

  // Warning 10: a title, message or tag event whose text slot is empty or beyond the slots.
  void EventsNamingEmptyTexts() {
    for (int e = 0; e < EventsOf(m_t); ++e) {
      const store::TBriefingEvent& event = m_t.BriefingEvents[e];
      const int slot = event.Params[0];
      const char* what = nullptr;
      bool empty = false;
      if (event.Code == cmd::kDisplayTitle || event.Code == cmd::kDisplayMessage) {
        what = event.Code == cmd::kDisplayTitle ? "Display Title" : "Display Message";
        empty = slot < 0 || slot >= store::layout::kStringCount || m_t.BriefingStrings[slot].empty();
      } else if (cmd::IsTag(event.Code)) {
        what = "Tag";
        empty = slot < 0 || slot >= store::layout::kTagCount || m_t.BriefingTags[slot].empty();
      }
      if (!what || !empty) continue;
      const bool past = slot < 0 || slot >= store::layout::kStringCount;
      const char* texts = cmd::IsTag(event.Code) ? "tag" : "message";
      Add(kEventNamesEmptyText,
          EventName(e) +
              Format(" (%s) shows %s text %d, which is %s", what, texts, slot, past ? "past the 32 texts" : "empty"),
          At(PlaceTab::BriefingEvent).Event(e));
    }
  }

  // Warning 11: an event after the briefing's end, which the game never reaches.
  void EventsAfterTheEnd() {
    for (int e = 0; e < EventsOf(m_t); ++e) {
      const store::TBriefingEvent& event = m_t.BriefingEvents[e];
      if (event.Time <= m_t.RunningTime) continue;
      Add(kEventAfterBriefingEnd,
          EventName(e) + Format(" comes after the end of the briefing at %d", static_cast<int>(m_t.RunningTime)),
          At(PlaceTab::BriefingEvent).Event(e));
    }
  }

  // Warning 12: a group of no craft.
  void GroupsWithoutCraft() {
    for (int g = 0; g < m_groups; ++g) {
      if (m_t.GroupTable[g].CraftCount == 0)
        Add(kGroupWithoutCraft, Label(m_t, g) + " has a count of 0 craft", At(PlaceTab::General).Group(g));
    }
  }

  // Warning 13: a group arriving from hyperspace with no start position to arrive at.
  void HyperspaceWithoutStart() {
    for (int g = 0; g < m_groups; ++g) {
      const TGroupRecord& group = m_t.GroupTable[g];
      const bool anyStart = std::any_of(group.Waypoints.begin(), group.Waypoints.begin() + kStartPositionCount,
                                        [](const store::TWaypoint& w) { return w.Enabled; });
      if (group.ArriveByHyperspace && !anyStart)
        Add(kHyperspaceWithoutStart, Label(m_t, g) + " arrives by hyperspace with no start position on",
            At(PlaceTab::Waypoints).Group(g).Waypoint(0));
    }
  }

  // Warning 14: a message the game would show as nothing.
  void MessagesWithoutText() {
    for (int m = 0; m < MessagesOf(m_t); ++m) {
      if (m_t.MessageTable[m].Text.empty())
        Add(kMessageWithoutText, Format("Message %d has no text", m + 1), At(PlaceTab::Message).Message(m));
    }
  }

  // Warning 15: a difficulty level at which no player group flies.
  void PlayerAtEveryLevel() {
    int first = -1;
    unsigned levels = 0;
    for (int g = 0; g < m_groups; ++g) {
      if (m_t.GroupTable[g].PlayerCraft == 0) continue;
      if (first < 0) first = g;
      levels |= LevelsOf(m_t.GroupTable[g].ArrivalDifficulty);
    }
    if (first < 0 || levels == kEveryLevel) return;
    std::string missing;
    for (int level = 0; level < 3; ++level) {
      if (levels & (1u << level)) continue;
      if (!missing.empty()) missing += ", ";
      missing += std::array{"Easy", "Medium", "Hard"}[level];
    }
    Add(kPlayerNotAtEveryLevel, Label(m_t, first) + " is the player's but no player group flies at " + missing,
        At(PlaceTab::General).Group(first));
  }

  std::string EventName(int e) const {
    return Format("Briefing event %d at time %d", e + 1, static_cast<int>(m_t.BriefingEvents[e].Time));
  }
  static std::string Lower(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  }

  const MissionTables& m_t;
  const int m_groups;
  CheckProblems m_problems;
};

}  // namespace

CheckProblems FindProblems(const MissionTables& tables) { return Finder(tables).Run(); }

bool HasCorrection(const TCheckProblem& problem) {
  return problem.Common.has_value() || problem.Code == kPlayerNotAtEveryLevel;
}

int CorrectProblem(MissionTables& tables, const TCheckProblem& problem) {
  if (problem.Common) return CorrectError(tables, *problem.Common) ? 1 : 0;
  if (problem.Code != kPlayerNotAtEveryLevel || !problem.Place.Group) return 0;
  // Only a lone player group leaves no doubt: it must fly at every level.
  const int groups = GroupsOf(tables);
  const int g = *problem.Place.Group;
  const int players = static_cast<int>(std::count_if(tables.GroupTable.begin(), tables.GroupTable.begin() + groups,
                                                     [](const TGroupRecord& r) { return r.PlayerCraft != 0; }));
  if (g >= groups || players != 1 || tables.GroupTable[g].PlayerCraft == 0) return 0;
  uint8_t& difficulty = tables.GroupTable[g].ArrivalDifficulty;
  if (difficulty == 0) return 0;
  difficulty = 0;  // "All"
  return 1;
}

}  // namespace orlu::checker
