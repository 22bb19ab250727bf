// Renumbering group references after an insertion or deletion, and the group chooser lists.
#include "store/group_references.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/event_codes.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

// One reference field: sets it up as naming a "Flight Group" (or, with `type`, another target
// type) and reads it back.
struct ReferenceSlot {
  // Labels the field in failure messages, next to the case that was run.
  std::string name;
  // Widened to int so that byte fields and 16-bit highlight parameters compare through one
  // signature, and a negative parameter keeps its sign.
  std::function<int(MissionTables&)> get;
  // May write more than the field itself: the highlight slots also write the event records and
  // their count, and the hyperspace slots also set the flag that makes the mothership unused.
  std::function<void(MissionTables&, int)> set;
  std::function<uint8_t*(MissionTables&)> type;  // nullptr: always a reference
  bool unused = false;                           // a mothership of a hyperspace arrival or departure
  int owner = -1;                                // the group holding the field, -1 for none
};

// A one-byte reference field.
ReferenceSlot ByteSlot(std::string name, int owner, std::function<uint8_t&(MissionTables&)> value,
                       std::function<uint8_t*(MissionTables&)> type = nullptr) {
  // One accessor returning a reference serves both reading and writing. It is copied into the two
  // closures, so the slot stays usable after the arguments are gone. The fifth value is `unused`,
  // which the hyperspace slots turn on afterwards.
  return {std::move(name),
          [=](MissionTables& t) { return int{value(t)}; },
          [=](MissionTables& t, int v) { value(t) = static_cast<uint8_t>(v); },
          std::move(type),
          false,
          owner};
}

// Spreads the fields over groups 0 to 3, both messages, a goal and the briefing, so a renumbering
// loop that stops early or forgets a kind of field fails in some slot. Owners stay below 4 because
// the smallest table the slot tests build has four groups.
std::vector<ReferenceSlot> AllSlots() {
  // Captures nothing, so the copies held by the returned closures do not depend on this function's
  // locals.
  auto group = [](MissionTables& t, int i) -> TGroupRecord& { return t.GroupTable[static_cast<size_t>(i)]; };
  std::vector<ReferenceSlot> slots = {
      ByteSlot("arrival mothership", 1, [=](MissionTables& t) -> uint8_t& { return group(t, 1).ArrivalMothership; }),
      ByteSlot("departure mothership", 3,
               [=](MissionTables& t) -> uint8_t& { return group(t, 3).DepartureMothership; }),
      ByteSlot(
          "arrival trigger 1", 0, [=](MissionTables& t) -> uint8_t& { return group(t, 0).ArrivalTrigger1.Target; },
          [=](MissionTables& t) { return &group(t, 0).ArrivalTrigger1.TargetType; }),
      ByteSlot(
          "arrival trigger 2", 2, [=](MissionTables& t) -> uint8_t& { return group(t, 2).ArrivalTrigger2.Target; },
          [=](MissionTables& t) { return &group(t, 2).ArrivalTrigger2.TargetType; }),
      ByteSlot(
          "departure trigger", 3, [=](MissionTables& t) -> uint8_t& { return group(t, 3).DepartureTrigger.Target; },
          [=](MissionTables& t) { return &group(t, 3).DepartureTrigger.TargetType; }),
      ByteSlot(
          "global goal", -1, [](MissionTables& t) -> uint8_t& { return t.GlobalGoalTriggers[2][1].Target; },
          [](MissionTables& t) { return &t.GlobalGoalTriggers[2][1].TargetType; }),
      ByteSlot(
          "message target 1", -1, [](MissionTables& t) -> uint8_t& { return t.MessageTable[1].Triggers[0].Target; },
          [](MissionTables& t) { return &t.MessageTable[1].Triggers[0].TargetType; }),
      ByteSlot(
          "message target 2", -1, [](MissionTables& t) -> uint8_t& { return t.MessageTable[0].Triggers[1].Target; },
          [](MissionTables& t) { return &t.MessageTable[0].Triggers[1].TargetType; }),
  };
  // For the first targets, `o` is both the order index and the owning group: group 0 order 0,
  // group 1 order 1, group 2 order 2. The second targets all sit in group 3, so each order index
  // is reached in two different groups.
  for (int o = 0; o < 3; ++o) {
    const auto k = static_cast<size_t>(o);
    slots.push_back(ByteSlot(
        "order " + std::to_string(o) + " target 1", o,
        [=](MissionTables& t) -> uint8_t& { return group(t, o).Orders[k].Target1; },
        [=](MissionTables& t) { return &group(t, o).Orders[k].Target1Type; }));
    slots.push_back(ByteSlot(
        "order " + std::to_string(o) + " target 2", 3,
        [=](MissionTables& t) -> uint8_t& { return group(t, 3).Orders[k].Target2; },
        [=](MissionTables& t) { return &group(t, 3).Orders[k].Target2Type; }));
  }
  // Highlight 1 and Highlight 8, behind an event of another command.
  for (const uint16_t code : {uint16_t{9}, uint16_t{16}}) {
    // Built without ByteSlot because the parameter is 16 bits wide. Codes 9 and 16 are the two
    // ends of the highlight range. The owner keeps its default of -1, as a briefing event belongs
    // to no group.
    slots.push_back({"highlight event of code " + std::to_string(code),
                     [](MissionTables& t) { return int{t.BriefingEvents[1].Params[0]}; },
                     [=](MissionTables& t, int v) {
                       // The event under test is at index 1, so the count has to reach 2; events
                       // at or past the count are not renumbered.
                       t.EventCount = 2;
                       t.BriefingEvents[0] = {.Time = 0, .Code = 6, .Params = {2, 2, 0, 0}};
                       t.BriefingEvents[1] = {.Time = 5, .Code = code, .Params = {static_cast<int16_t>(v), 0, 0, 0}};
                     },
                     nullptr});
  }
  // The mothership field of group 1 is covered a second time, now with the hyperspace flag set.
  // Its number still shifts when groups move, but deleting the group it names leaves the number as
  // it was instead of making it 255.
  ReferenceSlot arrival = ByteSlot("arrival mothership of a hyperspace arrival", 1,
                                   [=](MissionTables& t) -> uint8_t& { return group(t, 1).ArrivalMothership; });
  // A copy taken before `set` is replaced, so the new setter can call the old one rather than
  // itself.
  const auto setArrival = arrival.set;
  arrival.set = [=](MissionTables& t, int v) {
    group(t, 1).ArriveByHyperspace = true;
    setArrival(t, v);
  };
  arrival.unused = true;
  ReferenceSlot departure = ByteSlot("departure mothership of a hyperspace departure", 2,
                                     [=](MissionTables& t) -> uint8_t& { return group(t, 2).DepartureMothership; });
  const auto setDeparture = departure.set;
  departure.set = [=](MissionTables& t, int v) {
    group(t, 2).DepartByHyperspace = true;
    setDeparture(t, v);
  };
  departure.unused = true;
  slots.push_back(arrival);
  slots.push_back(departure);
  return slots;
}

// Tables of `groups` groups (after the change) and two messages.
std::unique_ptr<MissionTables> Tables(int groups) {
  // Made on the heap and handed over by pointer; each test case asks for a new one, so nothing
  // written for one case reaches the next.
  auto t = std::make_unique<MissionTables>();
  // The count is the one after the change because RenumberGroupReferences runs once the records
  // have already moved, as Insert and Delete below do it.
  t->GroupCount = static_cast<int16_t>(groups);
  // The message slots use messages 0 and 1, and both must lie within the count to be renumbered.
  t->MessageCount = 2;
  return t;
}

// `before` is in the old numbering and `after` in the new. With groupsAfter 6 an insertion started
// from groups 0 to 4; with groupsAfter 4 a deletion also started from 0 to 4.
struct Case {
  const char* what;
  RenumberDirection direction;
  int k;
  int groupsAfter;
  int before;
  int after;
  bool deletedGroup = false;  // names the deleted group: an unused mothership keeps `before`
};

// Runs each slot through each case, so all kinds of reference are held to the same arithmetic. The
// one difference allowed is an unused mothership that names the deleted group.
TEST(RenumberGroupReferences, FlightGroupReferencesFollowTheirGroups) {
  using enum RenumberDirection;
  const Case cases[] = {
      {"insert at 2: a reference to 2 moves up", Up, 2, 6, 2, 3},
      {"insert at 2: a reference to 3 moves up", Up, 2, 6, 3, 4},
      {"insert at 2: a reference to 1 stays", Up, 2, 6, 1, 1},
      {"insert at 2: the last old group moves up", Up, 2, 6, 4, 5},
      {"insert at 2: a value naming no group moves up, still naming none", Up, 2, 6, 5, 6},
      {"insert: 255 does not wrap to 0", Up, 0, 6, 255, 255},
      {"insert at 0: reference 0 moves up", Up, 0, 6, 0, 1},
      {"append: a reference to a group stays", Up, 5, 6, 4, 4},
      {"append: a value naming no group moves up, still naming none", Up, 5, 6, 5, 6},
      {"delete 2: a reference to 4 moves down", Down, 2, 4, 4, 3},
      {"delete 2: a reference to 3 moves down", Down, 2, 4, 3, 2},
      {"delete 2: a reference to 1 stays", Down, 2, 4, 1, 1},
      {"delete 2: a reference to the deleted group names no group", Down, 2, 4, 2, 255, true},
      {"delete 2: a value naming no group moves down, still naming none", Down, 2, 4, 6, 5},
      {"delete: 255 stays", Down, 0, 4, 255, 255},
      {"delete 0: a reference to 0 names no group", Down, 0, 4, 0, 255, true},
      {"delete the last group: a reference to it names no group", Down, 4, 4, 4, 255, true},
  };
  for (const ReferenceSlot& slot : AllSlots()) {
    for (const Case& c : cases) {
      auto t = Tables(c.groupsAfter);
      // Target type 1 is what makes a target a group number. Without it the value would rightly
      // stay put and the cases that expect a shift would fail.
      if (slot.type) *slot.type(*t) = 1;
      slot.set(*t, c.before);
      RenumberGroupReferences(*t, c.k, c.direction);
      // Applies to insertions alone. After a deletion, index k holds the group that moved down
      // into it, and that group's references need renumbering like the others.
      if (c.direction == Up && slot.owner == c.k) continue;  // the inserted group: see below
      // For "delete 2" with the value 2, a used field becomes 255 and an unused mothership stays
      // 2. With the value 4, both become 3.
      const int expected = slot.unused && c.deletedGroup ? c.before : c.after;
      EXPECT_EQ(slot.get(*t), expected) << slot.name << ": " << c.what;
    }
  }
}

// Inserts at the index of the group that holds the field. With owner 1 and value 3 the result
// stays 3, whereas the same value held by another group would become 4.
TEST(RenumberGroupReferences, TheInsertedGroupKeepsItsOwnValues) {
  for (const ReferenceSlot& slot : AllSlots()) {
    // Goals, messages and briefing events belong to no group, so they can never be part of the
    // inserted record.
    if (slot.owner < 0) continue;
    for (const int value : {0, 3, 9}) {
      auto t = Tables(6);
      if (slot.type) *slot.type(*t) = 1;
      slot.set(*t, value);
      RenumberGroupReferences(*t, slot.owner, RenumberDirection::Up);
      EXPECT_EQ(slot.get(*t), value) << slot.name;
    }
  }
}

// Highlight parameters are signed 16-bit. Cut down to a byte, -1 would read as 255 and 256 as 0,
// so the range has to be checked on the full value. Position 0 is the strictest choice: a plain
// comparison would move 256 to 257 on insertion and to 255, "no group", on deletion.
TEST(RenumberGroupReferences, HighlightsOutsideTheByteRangeKeepTheirValues) {
  for (const int16_t value : {int16_t{-1}, int16_t{256}, int16_t{-32768}}) {
    for (auto direction : {RenumberDirection::Up, RenumberDirection::Down}) {
      auto t = Tables(4);
      t->EventCount = 1;
      t->BriefingEvents[0] = {.Time = 0, .Code = 12, .Params = {value, 0, 0, 0}};
      RenumberGroupReferences(*t, 0, direction);
      EXPECT_EQ(t->BriefingEvents[0].Params[0], value);
    }
  }
}

// The value 3 lies above position 1, so treating it as a group number would give 4 after an
// insertion or 2 after a deletion.
TEST(RenumberGroupReferences, TargetsOfOtherTypesKeepTheirValues) {
  for (const ReferenceSlot& slot : AllSlots()) {
    // Motherships and highlights have no target type to vary.
    if (!slot.type) continue;
    for (uint8_t type : {0, 2, 5, 8}) {
      for (auto direction : {RenumberDirection::Up, RenumberDirection::Down}) {
        // Either count corresponds to five groups before the change.
        auto t = Tables(direction == RenumberDirection::Up ? 6 : 4);
        *slot.type(*t) = type;
        slot.set(*t, 3);
        RenumberGroupReferences(*t, 1, direction);
        EXPECT_EQ(slot.get(*t), 3) << slot.name << " of target type " << int{type};
      }
    }
  }
}

// Codes 8 and 17 sit just outside the highlight range of 9 to 16. Deleting group 1 would turn a 3
// into 2 if the event were taken for a highlight, and comparing the whole array covers the other
// parameters too.
TEST(RenumberGroupReferences, EventsOfOtherCommandsKeepTheirParameters) {
  for (const uint16_t code : {uint16_t{4}, uint16_t{5}, uint16_t{8}, uint16_t{17}, uint16_t{18}}) {
    auto t = Tables(4);
    t->EventCount = 1;
    t->BriefingEvents[0] = {.Time = 0, .Code = code, .Params = {3, 3, 3, 3}};
    RenumberGroupReferences(*t, 1, RenumberDirection::Down);
    EXPECT_EQ(t->BriefingEvents[0].Params, (std::array<int16_t, 4>{3, 3, 3, 3})) << "code " << code;
  }
}

// Each record lies at the first index past its count and holds 1, which an insertion at 0 would
// raise to 2 if the loop ran one step too far.
TEST(RenumberGroupReferences, LeavesRecordsOutsideTheCountsAlone) {
  auto t = Tables(3);
  t->MessageCount = 1;
  t->MessageTable[1].Triggers[0].TargetType = 1;
  t->MessageTable[1].Triggers[0].Target = 1;
  t->GroupTable[3].ArrivalMothership = 1;  // past GroupCount: no group
  t->EventCount = 1;
  t->BriefingEvents[1] = {.Time = 9, .Code = 9, .Params = {1, 0, 0, 0}};  // past EventCount: no event
  RenumberGroupReferences(*t, 0, RenumberDirection::Up);
  EXPECT_EQ(t->MessageTable[1].Triggers[0].Target, 1);
  EXPECT_EQ(t->GroupTable[3].ArrivalMothership, 1);
  EXPECT_EQ(t->BriefingEvents[1].Params[0], 1);
}

// Every group reference of a mission, in a fixed order, with whether the game uses it. The
// references held by group `skip` (the group about to be deleted) are left out, so that the lists
// before and after a deletion line up entry by entry.
struct HeldReference {
  std::string where;
  int value;
  bool used;
};

// Entries are chosen by target type, event code and position, never by the referenced number, so
// renumbering cannot change how many there are or their order.
std::vector<HeldReference> References(const MissionTables& t, int skip = -1) {
  std::vector<HeldReference> refs;
  auto trigger = [&](const std::string& where, const TTrigger& trigger) {
    if (trigger.TargetType == 1) refs.push_back({where, trigger.Target, true});
  };
  // `shown` counts the groups listed rather than the table index. When group 1 is skipped, the old
  // group 2 is labelled "group 1", the index it has after the deletion.
  for (int i = 0, shown = 0; i < t.GroupCount; ++i) {
    if (i == skip) continue;
    const TGroupRecord& g = t.GroupTable[static_cast<size_t>(i)];
    const std::string at = "group " + std::to_string(shown++) + " ";
    // Motherships are listed even when hyperspace makes them unused, because their numbers must
    // still shift; `used` then decides what happens to one that names the deleted group.
    refs.push_back({at + "arrival mothership", g.ArrivalMothership, !g.ArriveByHyperspace});
    refs.push_back({at + "departure mothership", g.DepartureMothership, !g.DepartByHyperspace});
    trigger(at + "arrival trigger 1", g.ArrivalTrigger1);
    trigger(at + "arrival trigger 2", g.ArrivalTrigger2);
    trigger(at + "departure trigger", g.DepartureTrigger);
    for (size_t o = 0; o < g.Orders.size(); ++o) {
      const TGroupOrder& order = g.Orders[o];
      if (order.Target1Type == 1) refs.push_back({at + "order target 1", order.Target1, true});
      if (order.Target2Type == 1) refs.push_back({at + "order target 2", order.Target2, true});
    }
  }
  for (const auto& set : t.GlobalGoalTriggers)
    for (const TTrigger& goal : set) trigger("global goal", goal);
  for (int j = 0; j < t.MessageCount; ++j)
    for (const TTrigger& m : t.MessageTable[static_cast<size_t>(j)].Triggers) trigger("message", m);
  for (int e = 0; e < t.EventCount; ++e) {
    const TBriefingEvent& event = t.BriefingEvents[static_cast<size_t>(e)];
    if (event.Code >= 9 && event.Code <= 16)
      refs.push_back({"highlight event " + std::to_string(e), event.Params[0], true});
  }
  return refs;
}

// Returns a copy, so the bytes of one build can be held and compared with those of a later one.
// The check is EXPECT because a fatal GoogleTest assertion cannot be used in a function that
// returns a value.
std::vector<uint8_t> BuiltBytes(MissionStore& store) {
  EXPECT_TRUE(store.BuildImage().ok());
  const auto& bytes = store.Image().bytes();
  return {bytes.begin(), bytes.begin() + store.ImageSize()};
}

// The record goes in first and the references are renumbered second, since renumbering expects the
// new count and the new record at `at`. A failed ASSERT here returns from this helper, not from
// the calling test.
void Insert(MissionStore& store, int at) {
  store.SetCurrentGroup(at);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  RenumberGroupReferences(store.Tables(), at, RenumberDirection::Up);
}

// `k` is the index the group had before removal. By the time of the renumbering, the later records
// have already moved down by one.
void Delete(MissionStore& store, int k) {
  store.SetCurrentGroup(k);
  store.DeleteGroupRecord();
  RenumberGroupReferences(store.Tables(), k, RenumberDirection::Down);
}

// The round trip works because no existing reference names the new group. With an insertion at 2,
// a reference to 3 goes to 4 and comes back to 3, 1 never moves and 255 stays 255.
TEST(RenumberGroupReferencesCorpus, InsertingAGroupAnywhereAndDeletingItGivesBackTheOpenedBytes) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    auto store = std::make_unique<MissionStore>();
    ASSERT_TRUE(store->LoadMissionFile(file.string()).ok()) << file;
    // The baseline is the image built straight after loading rather than the file's raw bytes, so
    // both sides of the comparison come from the same writer.
    const std::vector<uint8_t> opened = BuiltBytes(*store);
    const int groups = store->Tables().GroupCount;
    // A mission already at the maximum has no room for the extra group.
    if (groups == layout::kMaxGroups) continue;
    // Runs up to and including `groups`, where the insertion is an append.
    for (int at = 0; at <= groups; ++at) {
      ASSERT_TRUE(store->LoadMissionFile(file.string()).ok());
      Insert(*store, at);
      Delete(*store, at);
      EXPECT_EQ(BuiltBytes(*store), opened) << file.filename() << ": a group inserted and deleted at " << at;
    }
  }
}

// Deletes each group of each mission in turn, reloading the file first so that deletions do not
// add up, and predicts each remaining reference from its old value.
TEST(RenumberGroupReferencesCorpus, DeletingAGroupUnnamesItsUsedReferencesAndLowersTheLaterOnes) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  ASSERT_FALSE(files.empty());
  int unnamed = 0;
  for (const auto& file : files) {
    auto store = std::make_unique<MissionStore>();
    ASSERT_TRUE(store->LoadMissionFile(file.string()).ok()) << file;
    const int groups = store->Tables().GroupCount;
    for (int k = 0; k < groups; ++k) {
      ASSERT_TRUE(store->LoadMissionFile(file.string()).ok());
      // Taken before the deletion and without the references group k holds, since those vanish
      // with its record.
      const std::vector<HeldReference> before = References(store->Tables(), k);
      Delete(*store, k);
      const std::vector<HeldReference> after = References(store->Tables());
      // Has to stop the test on a mismatch, because the loop below indexes both lists with the
      // same `r`.
      ASSERT_EQ(after.size(), before.size()) << file.filename() << ", deleting group " << k;
      for (size_t r = 0; r < before.size(); ++r) {
        const int v = before[r].value;
        // 255 is tested first, otherwise it would count as a later group and drop to 254. For k =
        // 2: 4 gives 3, a used 2 gives 255, an unused 2 stays 2, and 1 stays 1.
        const int expected = v == 255 ? 255 : v > k ? v - 1 : v == k && before[r].used ? 255 : v;
        unnamed += v == k && before[r].used ? 1 : 0;
        EXPECT_EQ(after[r].value, expected) << file.filename() << ", deleting group " << k << ": " << before[r].where;
      }
    }
  }
  // Without this, missions in which no used reference names a deleted group would let the test
  // pass with the 255 case untried.
  EXPECT_GT(unnamed, 0) << "no mission names a group that is deleted: the case is not covered";
}

// Zero leads the list although group 0 has number 3, and neither the second 3 nor the 0 in use is
// listed again.
TEST(SupergroupNumbers, StartWithZeroAndKeepTheOrderOfFirstAppearance) {
  auto t = Tables(4);
  const uint8_t used[] = {3, 0, 3, 7};
  for (size_t i = 0; i < 4; ++i) t->GroupTable[i].Supergroup = used[i];
  EXPECT_EQ(SupergroupNumbers(*t), (std::vector<uint8_t>{0, 3, 7}));

  // The records still hold 3, 0, 3 and 7, so this also shows that numbers past GroupCount are not
  // read.
  t->GroupCount = 0;
  EXPECT_EQ(SupergroupNumbers(*t), (std::vector<uint8_t>{0}));
}

// The numbers 100 to 150 are all different and none is 0, so the list has the 51 of them plus the
// leading zero. The top value still fits in a byte.
TEST(SupergroupNumbers, ListsEveryNumberInUseEvenPastThirtyThree) {
  auto t = Tables(51);
  for (size_t i = 0; i < 51; ++i) t->GroupTable[i].Supergroup = static_cast<uint8_t>(100 + i);
  const std::vector<uint8_t> numbers = SupergroupNumbers(*t);
  ASSERT_EQ(numbers.size(), 52u);
  EXPECT_EQ(numbers.front(), 0);
  EXPECT_EQ(numbers.back(), 150);
}

// The result is indexed by IFF and holds group indices in ascending order: groups 0 and 4 share
// IFF 1. Groups 3 and 5, with IFFs 5 and 7, appear in no list.
TEST(GroupsByIff, OffersTheFiveChooserIffsOnly) {
  auto t = Tables(6);
  const uint8_t iffs[] = {1, 0, 4, 5, 1, 7};
  for (size_t i = 0; i < 6; ++i) t->GroupTable[i].Iff = iffs[i];
  const auto groups = GroupsByIff(*t);
  EXPECT_EQ(groups[0], (std::vector<int>{1}));
  EXPECT_EQ(groups[1], (std::vector<int>{0, 4}));
  EXPECT_TRUE(groups[2].empty());
  EXPECT_TRUE(groups[3].empty());
  EXPECT_EQ(groups[4], (std::vector<int>{2}));
}

// The fields deleting group k turns into "no group": exactly the places that name it.
int FieldsLostByDeleting(const MissionTables& before, int k) {
  auto after = std::make_unique<MissionTables>(before);
  RenumberGroupReferences(*after, k, RenumberDirection::Down);
  int lost = 0;
  // Needs no look at target types, hyperspace flags or event codes: a field that is not a used
  // group reference keeps its number, so it never goes from k to kNoGroup.
  const auto count = [&](int was, int now) { lost += was == k && now == kNoGroup ? 1 : 0; };
  const auto trigger = [&](const TTrigger& a, const TTrigger& b) { count(a.Target, b.Target); };
  for (int i = 0; i < before.GroupCount; ++i) {
    const TGroupRecord& a = before.GroupTable[i];
    const TGroupRecord& b = after->GroupTable[i];
    count(a.ArrivalMothership, b.ArrivalMothership);
    count(a.DepartureMothership, b.DepartureMothership);
    trigger(a.ArrivalTrigger1, b.ArrivalTrigger1);
    trigger(a.ArrivalTrigger2, b.ArrivalTrigger2);
    trigger(a.DepartureTrigger, b.DepartureTrigger);
    for (int o = 0; o < 3; ++o) {
      count(a.Orders[o].Target1, b.Orders[o].Target1);
      count(a.Orders[o].Target2, b.Orders[o].Target2);
    }
  }
  for (int j = 0; j < before.MessageCount; ++j)
    for (int t = 0; t < 2; ++t) trigger(before.MessageTable[j].Triggers[t], after->MessageTable[j].Triggers[t]);
  for (int s = 0; s < 3; ++s)
    for (int t = 0; t < 2; ++t) trigger(before.GlobalGoalTriggers[s][t], after->GlobalGoalTriggers[s][t]);
  // Takes the first parameter of events of any code; the ones that are not highlights come through
  // unchanged and add nothing.
  for (int e = 0; e < before.EventCount; ++e)
    count(before.BriefingEvents[e].Params[0], after->BriefingEvents[e].Params[0]);
  return lost;
}

// Ties two functions together: a place that ReferencesToGroup lists but renumbering leaves alone,
// or the reverse, upsets the counts. Only the totals are compared here; the next test checks the
// places themselves.
TEST(GroupReferences, TheReferencesToAGroupAreThePlacesItsDeletionLeavesNamingNoGroup) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
    for (int k = 0; k < store.Tables().GroupCount; ++k)
      EXPECT_EQ(static_cast<int>(ReferencesToGroup(store.Tables(), k).size()), FieldsLostByDeleting(store.Tables(), k))
          << file << " group " << k;
  }
}

// Makes group 2, a message, a goal and a briefing event name group 1, mixed with two decoys that
// hold the same number without naming the group.
TEST(GroupReferences, EveryKindOfPlaceNamesItsGroupWhateverItsCondition) {
  using Kind = GroupReference::Kind;
  MissionStore store;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.InsertMessageRecord(0).ok());
  MissionTables& t = store.Tables();
  // Bound after the insertions, so the record it refers to is already in its final place.
  TGroupRecord& g = t.GroupTable[2];
  g.ArrivalTrigger2 = {0, 1, 1, 0};  // condition "always": still a place naming group 1
  g.DepartureTrigger = {2, 1, 1, 0};
  g.Orders[1].Target2Type = 1;
  g.Orders[1].Target2 = 1;
  g.ArrivalMothership = 1;  // arrives by it
  g.ArriveByHyperspace = false;
  g.DepartureMothership = 1;
  g.DepartByHyperspace = true;       // departs by hyperspace: the mothership names nothing
  g.ArrivalTrigger1 = {2, 2, 1, 0};  // a craft type 1, not group 1
  t.MessageTable[0].Triggers[1] = {2, 1, 1, 0};
  t.GlobalGoalTriggers[2][0] = {2, 1, 1, 0};
  // Event 0 stays as it was; the count of 2 brings the highlight at index 1 into range.
  t.EventCount = 2;
  t.BriefingEvents[1] = {10, briefing::command::kFirstHighlight, {1, 0, 0, 0}};
  // Each entry gives the kind, the index of the holding record and the place within it. Places
  // count from 0, so arrival trigger 2 is 1, and order targets run two per order: the second
  // target of order 1 is 1 * 2 + 1 = 3. The comparison also fixes the sequence, with a group's
  // triggers before its order targets and mothership, then messages, goals and highlights.
  const std::vector<GroupReference> expected{{Kind::ArrivalTrigger, 2, 1}, {Kind::DepartureTrigger, 2, 0},
                                             {Kind::OrderTarget, 2, 3},    {Kind::ArrivalMothership, 2, 0},
                                             {Kind::MessageTrigger, 0, 1}, {Kind::GoalTrigger, 2, 0},
                                             {Kind::Highlight, 1, 0}};
  EXPECT_EQ(ReferencesToGroup(t, 1), expected);
}

}  // namespace
}  // namespace orlu::store
