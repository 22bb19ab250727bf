// Renumbering group references after an insertion or deletion, and the group chooser lists.
#include "store/group_references.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orlu::store {
namespace {

// One reference field: sets it up as naming a "Flight Group" (or, with `type`, another target
// type) and reads it back.
struct ReferenceSlot {
  std::string name;
  // Returns a reference into the tables passed in, so the same accessor sets the field before the
  // call and reads it afterwards.
  std::function<uint8_t&(MissionTables&)> value;
  std::function<uint8_t*(MissionTables&)> type;  // nullptr: a mothership, always a reference
};

// The fields are spread over groups 0 to 3, both messages and a later global goal, so renumbering
// that handled just the first record would fail. The indexes must stay below the smallest tables
// used with this list: four groups and two messages.
std::vector<ReferenceSlot> AllSlots() {
  auto group = [](MissionTables& t, int i) -> TGroupRecord& { return t.GroupTable[static_cast<size_t>(i)]; };
  std::vector<ReferenceSlot> slots = {
      {"arrival mothership", [=](MissionTables& t) -> uint8_t& { return group(t, 1).ArrivalMothership; }, nullptr},
      {"departure mothership", [=](MissionTables& t) -> uint8_t& { return group(t, 3).DepartureMothership; }, nullptr},
      {"arrival trigger 1", [=](MissionTables& t) -> uint8_t& { return group(t, 0).ArrivalTrigger1.Target; },
       [=](MissionTables& t) { return &group(t, 0).ArrivalTrigger1.TargetType; }},
      {"arrival trigger 2", [=](MissionTables& t) -> uint8_t& { return group(t, 2).ArrivalTrigger2.Target; },
       [=](MissionTables& t) { return &group(t, 2).ArrivalTrigger2.TargetType; }},
      {"departure trigger", [=](MissionTables& t) -> uint8_t& { return group(t, 3).DepartureTrigger.Target; },
       [=](MissionTables& t) { return &group(t, 3).DepartureTrigger.TargetType; }},
      {"global goal", [](MissionTables& t) -> uint8_t& { return t.GlobalGoalTriggers[2][1].Target; },
       [](MissionTables& t) { return &t.GlobalGoalTriggers[2][1].TargetType; }},
      {"message target 1", [](MissionTables& t) -> uint8_t& { return t.MessageTable[1].Triggers[0].Target; },
       [](MissionTables& t) { return &t.MessageTable[1].Triggers[0].TargetType; }},
      {"message target 2", [](MissionTables& t) -> uint8_t& { return t.MessageTable[0].Triggers[1].Target; },
       [](MissionTables& t) { return &t.MessageTable[0].Triggers[1].TargetType; }},
  };
  for (int o = 0; o < 3; ++o) {
    // The lambdas capture o and k by value, so each keeps its own order number after the loop
    // moves on. Target 1 of order o is taken from group o, target 2 from group 3.
    const auto k = static_cast<size_t>(o);
    slots.push_back({"order " + std::to_string(o) + " target 1",
                     [=](MissionTables& t) -> uint8_t& { return group(t, o).Orders[k].Target1; },
                     [=](MissionTables& t) { return &group(t, o).Orders[k].Target1Type; }});
    slots.push_back({"order " + std::to_string(o) + " target 2",
                     [=](MissionTables& t) -> uint8_t& { return group(t, 3).Orders[k].Target2; },
                     [=](MissionTables& t) { return &group(t, 3).Orders[k].Target2Type; }});
  }
  return slots;
}

// Tables of `groups` groups (after the change) and two messages.
std::unique_ptr<MissionTables> Tables(int groups) {
  auto t = std::make_unique<MissionTables>();
  t->GroupCount = static_cast<int16_t>(groups);
  t->MessageCount = 2;
  return t;
}

// One insertion or deletion at index k and what a single reference must be before and after it.
struct Case {
  const char* what;
  RenumberDirection direction;
  int k;
  // The count once the change is done. Up with 6 and Down with 4 both start from five groups, 0 to
  // 4, so a reference of 5 named no group and has to stay.
  int groupsAfter;
  uint8_t before;
  uint8_t after;
};

// Up raises references from k to the last old group; Down lowers those above k. A reference to the
// deleted group keeps its number: after deleting 2, a 2 stays 2 and now points at the former group
// 3, if there was one.
TEST(RenumberGroupReferences, FlightGroupReferencesFollowTheirGroups) {
  using enum RenumberDirection;
  const Case cases[] = {
      {"insert at 2: a reference to 2 moves up", Up, 2, 6, 2, 3},
      {"insert at 2: a reference to 3 moves up", Up, 2, 6, 3, 4},
      {"insert at 2: a reference to 1 stays", Up, 2, 6, 1, 1},
      {"insert at 2: the last old group moves up", Up, 2, 6, 4, 5},
      {"insert at 2: a value naming no group stays", Up, 2, 6, 5, 5},
      {"insert: 255 does not wrap to 0", Up, 0, 6, 255, 255},
      {"insert at 0: reference 0 moves up", Up, 0, 6, 0, 1},
      {"append: nothing shifts", Up, 5, 6, 4, 4},
      {"delete 2: a reference to 4 moves down", Down, 2, 4, 4, 3},
      {"delete 2: a reference to 3 moves down", Down, 2, 4, 3, 2},
      {"delete 2: a reference to 1 stays", Down, 2, 4, 1, 1},
      {"delete 2: a reference to the deleted group keeps its value", Down, 2, 4, 2, 2},
      {"delete 2: a value naming no group stays", Down, 2, 4, 5, 5},
      {"delete: 255 stays", Down, 0, 4, 255, 255},
      {"delete 0: a reference to 0 keeps its value", Down, 0, 4, 0, 0},
  };
  for (const ReferenceSlot& slot : AllSlots()) {
    for (const Case& c : cases) {
      // Fresh tables for each combination, so one case's shift cannot carry over into the next.
      auto t = Tables(c.groupsAfter);
      // Target type 1 makes the target a group reference. Motherships have no type byte and are
      // left as they are.
      if (slot.type) *slot.type(*t) = 1;
      slot.value(*t) = c.before;
      RenumberGroupReferences(*t, c.k, c.direction);
      EXPECT_EQ(slot.value(*t), c.after) << slot.name << ": " << c.what;
    }
  }
}

TEST(RenumberGroupReferences, TargetsOfOtherTypesKeepTheirValues) {
  for (const ReferenceSlot& slot : AllSlots()) {
    if (!slot.type) continue;
    for (uint8_t type : {0, 2, 5, 8}) {
      for (auto direction : {RenumberDirection::Up, RenumberDirection::Down}) {
        auto t = Tables(direction == RenumberDirection::Up ? 6 : 4);
        *slot.type(*t) = type;
        // 3 lies above the changed index 1, so treating it as a group would give 4 on Up or 2 on
        // Down. Staying at 3 shows that the type was looked at.
        slot.value(*t) = 3;
        RenumberGroupReferences(*t, 1, direction);
        EXPECT_EQ(slot.value(*t), 3) << slot.name << " of target type " << int{type};
      }
    }
  }
}

TEST(RenumberGroupReferences, LeavesRecordsOutsideTheCountsAlone) {
  auto t = Tables(3);
  // Lowers the count that Tables set to 2, which puts message 1 outside the mission. Both
  // references are 1 and the insertion is at 0, so a loop that ran past a count would turn them
  // into 2.
  t->MessageCount = 1;
  t->MessageTable[1].Triggers[0].TargetType = 1;
  t->MessageTable[1].Triggers[0].Target = 1;
  t->GroupTable[3].ArrivalMothership = 1;  // past GroupCount: no group
  RenumberGroupReferences(*t, 0, RenumberDirection::Up);
  EXPECT_EQ(t->MessageTable[1].Triggers[0].Target, 1);
  EXPECT_EQ(t->GroupTable[3].ArrivalMothership, 1);
}

TEST(SupergroupNumbers, StartWithZeroAndKeepTheOrderOfFirstAppearance) {
  auto t = Tables(4);
  // 3 comes before 0 in the groups, yet the list must open with 0; then 3 and 7 follow, with the
  // repeated 3 listed once. Without groups the 0 still remains.
  const uint8_t used[] = {3, 0, 3, 7};
  for (size_t i = 0; i < 4; ++i) t->GroupTable[i].Supergroup = used[i];
  EXPECT_EQ(SupergroupNumbers(*t), (std::vector<uint8_t>{0, 3, 7}));

  t->GroupCount = 0;
  EXPECT_EQ(SupergroupNumbers(*t), (std::vector<uint8_t>{0}));
}

TEST(SupergroupNumbers, ListsEveryNumberInUseEvenPastThirtyThree) {
  auto t = Tables(51);
  // Gives 51 different numbers, 100 to 150, none of them 0. With the leading 0 that makes 52
  // entries, the last being 100 + 50.
  for (size_t i = 0; i < 51; ++i) t->GroupTable[i].Supergroup = static_cast<uint8_t>(100 + i);
  const std::vector<uint8_t> numbers = SupergroupNumbers(*t);
  ASSERT_EQ(numbers.size(), 52u);
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), 150);
}

TEST(GroupsByIff, OffersTheFiveChooserIffsOnly) {
  auto t = Tables(6);
  // The result is indexed by Iff and holds group indexes in ascending order: Iff 1 is used by
  // groups 0 and 4. Groups 3 and 5, with Iff 5 and 7, appear in none of the lists.
  const uint8_t iffs[] = {1, 0, 4, 5, 1, 7};
  for (size_t i = 0; i < 6; ++i) t->GroupTable[i].Iff = iffs[i];
  const auto groups = GroupsByIff(*t);
  EXPECT_EQ(groups[0], (std::vector<int>{1}));
  EXPECT_EQ(groups[1], (std::vector<int>{0, 4}));
  EXPECT_TRUE(groups[2].empty());
  EXPECT_TRUE(groups[3].empty());
  EXPECT_EQ(groups[4], (std::vector<int>{2}));
}

}  // namespace
}  // namespace orlu::store
