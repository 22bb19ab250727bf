// The kinds of problem after the four common errors: each found with its line and place in a real
// mission with one field changed and gone with the field set right, what they find in every real
// mission, the order of the whole list, and the one correction among them.
#include "checker/check_problems.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::checker {

// Failures show the line, the kind and the indexes of the place.
void PrintTo(const TCheckProblem& p, std::ostream* os) {
  *os << "{" << p.Code << (p.Level == Severity::Error ? " error" : " warning") << " \"" << p.Text << "\" tab "
      << static_cast<int>(p.Place.Tab);
  // Tests whether the index is set, not its value, so index 0 is printed and an unset one left
  // out; "group 0" and no group at all can be told apart in a failure. GoogleTest finds PrintTo
  // through the namespace of its argument's type, so the function has to stay in this namespace
  // and not move into the unnamed one below.
  const auto put = [&](const char* key, const std::optional<int>& i) {
    if (i) *os << " " << key << " " << *i;
  };
  put("group", p.Place.Group);
  put("trigger", p.Place.Trigger);
  put("order", p.Place.Order);
  put("target", p.Place.Target);
  put("waypoint", p.Place.Waypoint);
  put("message", p.Place.Message);
  put("goalSet", p.Place.GoalSet);
  put("event", p.Place.Event);
  *os << (p.Common ? " common" : "") << "}";
}

namespace {

using store::MissionTables;
using Edit = std::function<void(MissionTables&)>;

// B1M1FM.TIE, one of the game's own missions, in which the check finds nothing: 22 groups (0-2
// T/F Alpha, Beta, Gamma; 3 and 5 T/F Delta, 4 T/F Theta; ...), 13 messages, 21 briefing events.
std::unique_ptr<MissionTables> CleanMission() {
  // The store lives only as long as this function, so the tables are copied out of it before it
  // goes. A failed load is recorded but does not stop the caller.
  auto store = std::make_unique<store::MissionStore>();
  const auto loaded = store->LoadMissionFile((test::MissionsDir() / "valid" / "B1M1FM.TIE").string());
  EXPECT_TRUE(loaded.ok());
  return std::make_unique<MissionTables>(store->Tables());
}

// Leaves every index unset. That matters because places are compared as a whole: an index set by
// mistake makes a place differ even if its tab is right.
ProblemPlace Place(PlaceTab tab) {
  ProblemPlace place;
  place.Tab = tab;
  return place;
}
ProblemPlace OfGroup(PlaceTab tab, int group) {
  ProblemPlace place = Place(tab);
  place.Group = group;
  return place;
}
// Trigger indexes run over both halves of the tab: 0 and 1 are the two arrival triggers and 2 is
// the departure trigger, so the departure case of group 7 expects GroupTrigger(7, 2).
ProblemPlace GroupTrigger(int group, int trigger) {
  ProblemPlace place = OfGroup(PlaceTab::Arrival, group);
  place.Trigger = trigger;
  return place;
}
// Takes the index in the event table, while the texts count events from 1: OfEvent(15) belongs to
// "briefing event 16".
ProblemPlace OfEvent(int event) {
  ProblemPlace place = Place(PlaceTab::BriefingEvent);
  place.Event = event;
  return place;
}

// Derives the level from the code, so it relies on the numbering keeping errors up to
// kHighlightNamesNoGroup and warnings after it; an error numbered later would be expected as a
// warning here. The last member, Common, stays empty, which marks a problem as none of the four
// common ones.
TCheckProblem Problem(int code, const std::string& text, const ProblemPlace& place) {
  return {code, code <= kHighlightNamesNoGroup ? Severity::Error : Severity::Warning, text, place, std::nullopt};
}

// One kind of problem as a pair of edits. Each edit is applied to its own fresh copy of the clean
// mission, never one on top of the other, so the right edit has to set everything it needs by
// itself.
struct KindCase {
  const char* name;
  Edit wrong;  // the one field that makes the problem
  Edit right;  // the same field set right
  // The complete list of later problems after the wrong edit, in the order found. An empty list
  // means that both edits must pass without a finding.
  CheckProblems found;
};

// Where there is a limit, many pairs sit on both sides of it: with 22 groups, target 22 is the
// first that names none and 21 the last that names one. Likewise IFF 8 fails and 7 passes, target
// type 10 fails and 9 passes, and an event at 301 fails where the briefing ends at 300. Texts
// count triggers, assignments, messages and events from 1, groups from 0.
std::vector<KindCase> KindCases() {
  // The place of "Target 2 of assignment 2 of 1": group 1, with order and target both at index 1.
  ProblemPlace order = OfGroup(PlaceTab::Assignments, 1);
  order.Order = 1;
  order.Target = 1;
  ProblemPlace message = Place(PlaceTab::Message);
  message.Message = 0;
  message.Trigger = 0;
  // Goal sets are indexed too: set 1 holds the secondary goals, and trigger 1 is the one the text
  // calls "Trigger 2".
  ProblemPlace goalSet = Place(PlaceTab::GoalSet);
  goalSet.GoalSet = 1;
  goalSet.Trigger = 1;
  // The problem concerns the message as a whole, so no trigger is set, unlike in the place for a
  // message trigger above.
  ProblemPlace empty = Place(PlaceTab::Message);
  empty.Message = 2;
  ProblemPlace start = OfGroup(PlaceTab::Waypoints, 10);
  start.Waypoint = 0;
  const auto trigger = [](MissionTables& t, int group, uint8_t target) {
    t.GroupTable[group].ArrivalTrigger2 = {.Condition = 2, .TargetType = 1, .Target = target, .Amount = 0};
  };
  return {
      {"an arrival trigger in use naming no group",
       [&](MissionTables& t) { trigger(t, 3, 40); },
       [&](MissionTables& t) { trigger(t, 3, 2); },
       {Problem(5, "Error #0005 : Arrival trigger 2 of 3 T/F Delta names group 40; the mission has 22 groups",
                GroupTrigger(3, 1))}},
      {"the departure trigger naming a deleted group",
       [](MissionTables& t) { t.GroupTable[7].DepartureTrigger = {.Condition = 1, .TargetType = 1, .Target = 255}; },
       [](MissionTables& t) { t.GroupTable[7].DepartureTrigger = {.Condition = 1, .TargetType = 1, .Target = 21}; },
       {Problem(5, "Error #0005 : Departure trigger of 7 TRN Sigma 2 names group 255; the mission has 22 groups",
                GroupTrigger(7, 2))}},
      {"an order target naming no group",
       [](MissionTables& t) { t.GroupTable[1].Orders[1].Target2Type = 1, t.GroupTable[1].Orders[1].Target2 = 22; },
       [](MissionTables& t) { t.GroupTable[1].Orders[1].Target2Type = 1, t.GroupTable[1].Orders[1].Target2 = 21; },
       {Problem(5, "Error #0005 : Target 2 of assignment 2 of 1 T/F Beta 1 names group 22; the mission has 22 groups",
                order)}},
      {"a message trigger naming no group",
       [](MissionTables& t) { t.MessageTable[0].Triggers[0] = {.Condition = 2, .TargetType = 1, .Target = 30}; },
       [](MissionTables& t) { t.MessageTable[0].Triggers[0] = {.Condition = 2, .TargetType = 1, .Target = 3}; },
       {Problem(5, "Error #0005 : Trigger 1 of message 1 names group 30; the mission has 22 groups", message)}},
      {"a goal set trigger naming no group",
       [](MissionTables& t) { t.GlobalGoalTriggers[1][1] = {.Condition = 2, .TargetType = 1, .Target = 255}; },
       [](MissionTables& t) { t.GlobalGoalTriggers[1][1] = {.Condition = 2, .TargetType = 1, .Target = 5}; },
       {Problem(5, "Error #0005 : Trigger 2 of the secondary goals names group 255; the mission has 22 groups",
                goalSet)}},
      {"a trigger not in use may name anything",
       [](MissionTables& t) { t.GroupTable[3].ArrivalTrigger2 = {.Condition = 10, .TargetType = 1, .Target = 99}; },
       [](MissionTables& t) { t.GroupTable[3].ArrivalTrigger2 = {.Condition = 0, .TargetType = 1, .Target = 99}; },
       {}},
      {"an arrival mothership naming no group",
       [](MissionTables& t) { t.GroupTable[1].ArrivalMothership = 22; },
       [](MissionTables& t) { t.GroupTable[1].ArrivalMothership = 8; },
       {Problem(6,
                "Error #0006 : 1 T/F Beta 1 arrives by its mothership, which names group 22; the mission has 22 "
                "groups",
                OfGroup(PlaceTab::Arrival, 1))}},
      {"a departure mothership naming no group",
       [](MissionTables& t) { t.GroupTable[2].DepartureMothership = 60; },
       [](MissionTables& t) { t.GroupTable[2].DepartByHyperspace = true, t.GroupTable[2].DepartureMothership = 60; },
       {Problem(6,
                "Error #0006 : 2 T/F Gamma 1 departs by its mothership, which names group 60; the mission has 22 "
                "groups",
                OfGroup(PlaceTab::Arrival, 2))}},
      {"a craft type without a row",
       [](MissionTables& t) { t.GroupTable[2].CraftType = 10; },
       [](MissionTables& t) { t.GroupTable[2].CraftType = 255; },
       {Problem(7, "Error #0007 : Craft type of 2 ($0A) Gamma 1 is code 10, which has no row",
                OfGroup(PlaceTab::General, 2))}},
      {"an IFF without a row",
       [](MissionTables& t) { t.GroupTable[2].Iff = 8; },
       [](MissionTables& t) { t.GroupTable[2].Iff = 7; },
       {Problem(7, "Error #0007 : IFF of 2 T/F Gamma 1 is code 8, which has no row", OfGroup(PlaceTab::General, 2))}},
      {"a goal condition without a row",
       [](MissionTables& t) { t.GroupTable[4].SecondaryCondition = 11; },
       [](MissionTables& t) { t.GroupTable[4].SecondaryCondition = 12; },
       {Problem(7, "Error #0007 : Secondary goal condition of 4 T/F Theta is code 11, which has no row",
                OfGroup(PlaceTab::Goals, 4))}},
      {"the target type of a trigger in use without a row",
       [](MissionTables& t) { t.GroupTable[5].ArrivalTrigger1.TargetType = 10; },
       [](MissionTables& t) { t.GroupTable[5].ArrivalTrigger1.TargetType = 9; },
       {Problem(7, "Error #0007 : Target type of arrival trigger 1 of 5 T/F Delta is code 10, which has no row",
                GroupTrigger(5, 0))}},
      {"a briefing command without a row",
       [](MissionTables& t) { t.BriefingEvents[15].Code = 30; },
       [](MissionTables& t) { t.BriefingEvents[15].Code = 8; },
       {Problem(7, "Error #0007 : Command of briefing event 16 at time 100 is code 30, which has no row",
                OfEvent(15))}},
      {"the game's own trigger conditions and orders without a row",
       [](MissionTables& t) {
         // These condition and order codes have no row, yet nothing may be reported for them,
         // while a craft type, IFF or briefing command without a row is an error. Reporting each
         // missing row alike would break this case.
         t.GroupTable[3].ArrivalTrigger2.Condition = 13, t.MessageTable[1].Triggers[1].Condition = 15;
         t.GroupTable[6].Orders[2].Order = 27, t.GroupTable[7].Orders[2].Order = 30;
         t.GroupTable[8].Orders[2].Order = 35;
       },
       [](MissionTables&) {},
       {}},
      {"a highlight naming no group",
       [](MissionTables& t) { t.BriefingEvents[9].Params[0] = 22; },
       [](MissionTables& t) { t.BriefingEvents[9].Params[0] = 21; },
       {Problem(8, "Error #0008 : Briefing event 10 at time 7 (Highlight 1) names group 22; the mission has 22 groups",
                OfEvent(9))}},
      {"an arrival waiting on the group itself",
       [](MissionTables& t) { t.GroupTable[4].ArrivalTrigger1.Target = 4; },
       [](MissionTables& t) { t.GroupTable[4].ArrivalTrigger1.Condition = 20; },  // reinforced, as the game does
       {Problem(9, "Warning #0009 : 4 T/F Theta never arrives: it waits on itself", OfGroup(PlaceTab::Arrival, 4))}},
      {"arrivals waiting on each other",
       [](MissionTables& t) {
         // 3 waits on 5 and 4 on 5, and 5 on 4 and 3.
         t.GroupTable[3].ArrivalTrigger1.Target = 5, t.GroupTable[4].ArrivalTrigger1.Target = 5;
       },
       [](MissionTables& t) { t.GroupTable[3].ArrivalTrigger1.Target = 5; },  // 4 waits on 2, which arrives
       {Problem(9, "Warning #0009 : 3 T/F Delta never arrives: it waits on 5 T/F Delta, which waits on 3 T/F Delta",
                OfGroup(PlaceTab::Arrival, 3)),
        Problem(9, "Warning #0009 : 4 T/F Theta never arrives: it waits on 5 T/F Delta, which waits on 4 T/F Theta",
                OfGroup(PlaceTab::Arrival, 4)),
        Problem(9, "Warning #0009 : 5 T/F Delta never arrives: it waits on 4 T/F Theta, which waits on 5 T/F Delta",
                OfGroup(PlaceTab::Arrival, 5))}},
      {"a title naming an empty text",
       [](MissionTables& t) { t.BriefingEvents[16].Params[0] = 7; },
       [](MissionTables& t) { t.BriefingEvents[16].Params[0] = 3; },
       {Problem(10,
                "Warning #0010 : Briefing event 17 at time 100 (Display Title) shows message text 7, which is empty",
                OfEvent(16))}},
      {"a tag past the texts",
       [](MissionTables& t) { t.BriefingEvents[6].Params[0] = 32; },
       [](MissionTables& t) { t.BriefingEvents[6].Params[0] = 5; },
       {Problem(10, "Warning #0010 : Briefing event 7 at time 0 (Tag) shows tag text 32, which is past the 32 texts",
                OfEvent(6))}},
      {"an event after the end of the briefing",
       [](MissionTables& t) { t.BriefingEvents[20].Time = 301; },
       [](MissionTables& t) { t.BriefingEvents[20].Time = 300; },
       {Problem(11, "Warning #0011 : Briefing event 21 at time 301 comes after the end of the briefing at 300",
                OfEvent(20))}},
      {"a group of no craft",
       [](MissionTables& t) { t.GroupTable[9].CraftCount = 0; },
       [](MissionTables& t) { t.GroupTable[9].CraftCount = 1; },
       {Problem(12, "Warning #0012 : 9 FRT Onece has a count of 0 craft", OfGroup(PlaceTab::General, 9))}},
      {"a hyperspace arrival without a start position",
       [](MissionTables& t) { t.GroupTable[10].Waypoints[0] = {}; },
       [](MissionTables& t) { t.GroupTable[10].Waypoints[0] = {}, t.GroupTable[10].ArriveByHyperspace = false; },
       {Problem(13, "Warning #0013 : 10 CORT Yander arrives by hyperspace with no start position on", start)}},
      {"a message without text",
       [](MissionTables& t) { t.MessageTable[2].Text.clear(); },
       [](MissionTables& t) { t.MessageTable[2].Text = " "; },
       {Problem(14, "Warning #0014 : Message 3 has no text", empty)}},
      {"the player's group at one level only",
       [](MissionTables& t) { t.GroupTable[0].ArrivalDifficulty = 3; },
       [](MissionTables& t) {
         // Another player group at the other levels: the old check's error 1, but a player at each.
         t.GroupTable[0].ArrivalDifficulty = 3, t.GroupTable[1].ArrivalDifficulty = 5, t.GroupTable[1].PlayerCraft = 1;
       },
       {Problem(15, "Warning #0015 : 0 T/F Alpha 1 is the player's but no player group flies at Easy, Medium",
                OfGroup(PlaceTab::General, 0))}},
  };
}

// Picks the later kinds by their empty Common and keeps their order. Without it an edit's side
// effect would spoil a comparison: the last case makes a second group the player's, which also
// raises common error 1.
CheckProblems LaterKinds(const CheckProblems& problems) {
  CheckProblems later;
  for (const auto& p : problems)
    if (!p.Common) later.push_back(p);
  return later;
}

TEST(FindProblems, FindsEachKindAtItsPlaceAndNotOnceSetRight) {
  ORLU_REQUIRE_MISSIONS();
  const auto clean = CleanMission();
  // The starting mission must have no problem of any kind, common ones included. Otherwise a
  // finding after an edit could not be put down to that edit.
  ASSERT_EQ(FindProblems(*clean), CheckProblems{});
  for (const auto& c : KindCases()) {
    SCOPED_TRACE(c.name);
    // Edits go to a copy, because clean is the starting point of every later case and must stay as
    // loaded.
    auto tables = std::make_unique<MissionTables>(*clean);
    c.wrong(*tables);
    EXPECT_EQ(LaterKinds(FindProblems(*tables)), c.found);
    *tables = *clean;
    // The tables were reset just above, so this edit is judged without what the wrong one left
    // behind.
    c.right(*tables);
    EXPECT_EQ(LaterKinds(FindProblems(*tables)), CheckProblems{});
  }
}

// The whole list: the four common errors first as MissionCheck gives them, then the errors, then the
// warnings, each kind by its places.
TEST(FindProblems, ListsTheCommonErrorsThenErrorsThenWarnings) {
  ORLU_REQUIRE_MISSIONS();
  auto tables = CleanMission();
  MissionTables& t = *tables;
  // The edits are made out of code order and on scattered groups, so the expected order can only
  // come from the list's own sorting, not from the order in which the fields were changed.
  t.GroupTable[9].CraftCount = 0;                // warning 12
  t.BriefingEvents[9].Params[0] = 40;            // error 8
  t.GroupTable[2].PlayerCraft = 1;               // error 1
  t.GroupTable[12].Iff = 9;                      // error 7
  // Only the target number changes, so the error depends on this order already having a group as
  // its second target in the mission.
  t.GroupTable[6].Orders[0].Target2 = 50;        // error 5
  t.GroupTable[4].ArrivalTrigger1.Target = 4;    // warning 9
  t.GroupTable[1].Waypoints[0].Enabled = false;  // warning 13 does not fire: group 1 comes by hangar
  t.GroupTable[0].Orders[1].Order = 12;          // error 3
  // Order 12 alone is not an error; it is reported as error 3 only together with a repeat of 0, so
  // both fields are set.
  t.GroupTable[0].Orders[1].Repeat = 0;
  const CheckProblems problems = FindProblems(t);
  std::vector<int> codes;
  for (const auto& p : problems) codes.push_back(p.Code);
  // Errors 1, 3, 5, 7 and 8 come before warnings 9 and 12. The absence of 13 matters as well:
  // group 1 lost its start position but does not arrive by hyperspace.
  EXPECT_EQ(codes, (std::vector<int>{1, 3, 5, 7, 8, 9, 12}));
  // Compares every member, including the common error carried along: code 1, group 2, order 0.
  // Group 2 is the one named because group 0 is already the player's, so the second player group
  // is the surplus one.
  EXPECT_EQ(problems[0], (TCheckProblem{1, Severity::Error, "Error #0001 : Multiple personal in 2",
                                        OfGroup(PlaceTab::General, 2), TCheckError{1, 2, 0}}));
  ProblemPlace order = OfGroup(PlaceTab::Assignments, 0);
  order.Order = 1;
  // The place sets the group and the order but no target, since the repeat belongs to the whole
  // order. The common error beside it holds the same two numbers, group 0 and order 1.
  EXPECT_EQ(problems[1].Place, order);
  EXPECT_EQ(problems[1].Common, (TCheckError{3, 0, 1}));
}

TEST(FindProblems, NamesNoGroupForAMissingPlayerInAMissionWithoutGroups) {
  // Freshly made tables have no groups. The common error still carries group 0, but the place
  // leaves the group unset, so that nothing tries to show a group that does not exist.
  auto tables = std::make_unique<MissionTables>();
  EXPECT_EQ(FindProblems(*tables), (CheckProblems{{2, Severity::Error, "Error #0002 : Personal not set",
                                                   Place(PlaceTab::General), TCheckError{2, 0, 0}}}));
}

// What the later kinds find in every real mission. Errors in the game's own missions would be their
// faults; none is found. Each line found says why it stands.
TEST(FindProblems, FindsInEveryRealMissionOnlyWhatIsListed) {
  ORLU_REQUIRE_MISSIONS();
  // Only missions with findings are listed; any other must have none. The same texts stand in
  // LaterFindings of check_command_test, so a change in their wording or in these missions
  // concerns both tables.
  const std::map<std::string, std::vector<std::string>> listed = {
      // A player's mission: craft code 54 has no row, so the game has no craft for "Avenger".
      {"TC29_B1M3BM.TIE", {"Error #0007 : Craft type of 13 ($36) Avenger is code 54, which has no row"}},
      // A player's mission: two "Map Icon" groups that stand on the briefing map only; they would
      // arrive (at 99 minutes, once group 0 is destroyed) at no start position.
      {"Beef07.tie",
       {"Warning #0013 : 8 CN/D Map Icon arrives by hyperspace with no start position on",
        "Warning #0013 : 20 MINE Map Icon arrives by hyperspace with no start position on"}},
  };
  const auto files = test::MissionFiles("valid");
  // Without a file the loop below would not run once, and the test would pass having checked
  // nothing.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    auto store = std::make_unique<store::MissionStore>();
    ASSERT_TRUE(store->LoadMissionFile(file.string()).ok());
    std::vector<std::string> texts;
    // LaterKinds returns its own list of copies, so the loop does not depend on the temporary list
    // from FindProblems, which is gone once the loop starts.
    for (const auto& p : LaterKinds(FindProblems(store->Tables()))) texts.push_back(p.Text);
    const auto it = listed.find(file.filename().string());
    EXPECT_EQ(texts, it == listed.end() ? std::vector<std::string>{} : it->second);
  }
}

// Correct: only a lone player group flying at some levels is mended, by flying at all of them.
TEST(CorrectProblem, LetsALonePlayerGroupFlyAtEveryLevel) {
  ORLU_REQUIRE_MISSIONS();
  auto tables = CleanMission();
  tables->GroupTable[0].ArrivalDifficulty = 4;
  const CheckProblems problems = FindProblems(*tables);
  // Stops before problems[0] is read if nothing was found, and shows that difficulty 4 causes this
  // one warning and no other.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(HasCorrection(problems[0]));
  const MissionTables before = *tables;
  // The result counts the changes made: 1 for the difficulty set to 0, which means every level.
  EXPECT_EQ(CorrectProblem(*tables, problems[0]), 1);
  EXPECT_EQ(tables->GroupTable[0].ArrivalDifficulty, 0);
  // Puts the one corrected field back by hand; if the tables then equal the copy taken before, the
  // correction touched no other field.
  tables->GroupTable[0].ArrivalDifficulty = 4;
  EXPECT_EQ(*tables, before) << "only the difficulty changes";
  tables->GroupTable[0].ArrivalDifficulty = 0;
  // The problem passed is the old one, found before the mending. CorrectProblem therefore has to
  // look at the tables as they are now, and it returns 0 when there is nothing left to change.
  EXPECT_EQ(CorrectProblem(*tables, problems[0]), 0) << "a second time it changes nothing";

  // Two player groups leave a doubt: which one should fly where.
  tables->GroupTable[0].ArrivalDifficulty = 3;
  // Both groups now fly at difficulty 3, which leaves Easy and Medium without a player. Letting
  // either of them fly at every level would mend that, so the choice is not clear and nothing may
  // be changed.
  tables->GroupTable[5].PlayerCraft = 1;
  tables->GroupTable[5].ArrivalDifficulty = 3;
  const CheckProblems two = FindProblems(*tables);
  // The list also holds common error 1 for the second player group. Warnings come last and 15 is
  // the highest code in these tests, so back() is the one wanted; the check guards against
  // correcting another kind by mistake.
  ASSERT_EQ(two.back().Code, kPlayerNotAtEveryLevel);
  EXPECT_EQ(CorrectProblem(*tables, two.back()), 0);
  EXPECT_EQ(tables->GroupTable[0].ArrivalDifficulty, 3);
}

TEST(CorrectProblem, ChangesNothingForAKindWithoutACorrection) {
  ORLU_REQUIRE_MISSIONS();
  const auto clean = CleanMission();
  for (const auto& c : KindCases()) {
    auto tables = std::make_unique<MissionTables>(*clean);
    c.wrong(*tables);
    // The common errors are left out, since those do have corrections. Cases that expect no
    // finding add nothing to this loop.
    for (const auto& problem : LaterKinds(FindProblems(*tables))) {
      // The one later kind with a correction, covered by the test above.
      if (problem.Code == kPlayerNotAtEveryLevel) continue;
      SCOPED_TRACE(problem.Text);
      EXPECT_FALSE(HasCorrection(problem));
      // A return value of 0 alone would not show a change made without being counted, so the
      // tables are compared with this copy as well.
      const MissionTables before = *tables;
      EXPECT_EQ(CorrectProblem(*tables, problem), 0);
      EXPECT_EQ(*tables, before);
    }
  }
}

}  // namespace
}  // namespace orlu::checker
