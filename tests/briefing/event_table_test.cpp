// The command list's table operations and the limit of the 800-byte stream area.
#include <gtest/gtest.h>

#include <vector>

#include "briefing/event_editing.h"

namespace orlu::briefing {
namespace {

// Checks inserting, moving and deleting entries of the briefing event table, and the size checks
// that refuse a change once the encoded stream would pass 800 bytes. The first two tests start
// from the three events built here, copy the array beforehand and compare whole events with that
// copy, so a lost parameter shows. The last two fill the table up to the limit instead.
store::MissionTables ThreeEvents() {
  store::MissionTables t;
  t.BriefingEvents[0] = {.Time = 0, .Code = 17, .Params = {1, 2, 3, 4}};  // hidden parameters
  t.BriefingEvents[1] = {.Time = 150, .Code = 5, .Params = {3, 9, 9, 9}};
  t.BriefingEvents[2] = {.Time = 200, .Code = 6, .Params = {10, 20, 0, 0}};
  t.EventCount = 3;
  return t;
}

TEST(EventTable, InsertOpensASlotAndKeepsEveryEventWhole) {
  store::MissionTables t = ThreeEvents();
  const auto before = t.BriefingEvents;
  ASSERT_TRUE(InsertEvent(t, 2, 150).ok());
  EXPECT_EQ(t.EventCount, 4);
  EXPECT_EQ(t.BriefingEvents[0], before[0]);
  EXPECT_EQ(t.BriefingEvents[1], before[1]);
  // The new event has the given time and default values elsewhere; the old event 2 has moved up to
  // slot 3.
  EXPECT_EQ(t.BriefingEvents[2], (TBriefingEvent{.Time = 150}));
  EXPECT_EQ(t.BriefingEvents[3], before[2]);
  ASSERT_TRUE(InsertEvent(t, 4, 900).ok());  // at the end: Add
  EXPECT_EQ(t.BriefingEvents[4], (TBriefingEvent{.Time = 900}));
}

TEST(EventTable, DeleteAndMoveKeepHiddenParameters) {
  store::MissionTables t = ThreeEvents();
  const auto before = t.BriefingEvents;
  EXPECT_TRUE(MoveEvent(t, 0, +1));
  EXPECT_EQ(t.BriefingEvents[1], before[0]);
  EXPECT_EQ(t.BriefingEvents[0], before[1]);
  EXPECT_FALSE(MoveEvent(t, 0, -1));
  EXPECT_FALSE(MoveEvent(t, 2, +1));
  // After the move slot 0 holds the old event 1, so deleting it leaves the old events 0 and 2, and
  // the freed slot 2 is reset.
  DeleteEvent(t, 0);
  EXPECT_EQ(t.EventCount, 2);
  EXPECT_EQ(t.BriefingEvents[0], before[0]);
  EXPECT_EQ(t.BriefingEvents[1], before[2]);
  EXPECT_EQ(t.BriefingEvents[2], TBriefingEvent{});
  DeleteEvent(t, 5);  // not an event
  EXPECT_EQ(t.EventCount, 2);
}

TEST(EventTable, TheStreamAreaLimitsInsertAddAndCommandChanges) {
  store::MissionTables t;
  // 66 tag events take 792 bytes, the end marker 4: one more "No command" fits exactly.
  for (int i = 0; i < 66; ++i) t.BriefingEvents[static_cast<size_t>(i)] = {.Time = 1, .Code = 18};
  t.EventCount = 66;
  const std::span<const TBriefingEvent> events(t.BriefingEvents.data(), 66);
  EXPECT_TRUE(RoomForNewEvent(events));
  // 792 + 4 + 4 = 800. Inserting at 0 shifts the tag events to 1 to 66, which the indexes below
  // rely on.
  ASSERT_TRUE(InsertEvent(t, 0, 0).ok());
  EXPECT_EQ(StreamSize(std::span(t.BriefingEvents.data(), 67)), 800);

  const auto full = t.BriefingEvents;
  auto refused = InsertEvent(t, 3, 0);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().message.find("800 bytes"), std::string::npos);
  EXPECT_EQ(t.EventCount, 67);
  EXPECT_EQ(t.BriefingEvents, full);

  const std::span<const TBriefingEvent> all(t.BriefingEvents.data(), 67);
  EXPECT_FALSE(RoomForCommand(all, 0, 6));  // 4 bytes more
  EXPECT_TRUE(RoomForCommand(all, 0, 3));   // the same size
  EXPECT_TRUE(RoomForCommand(all, 1, 0));   // smaller
  EXPECT_TRUE(RoomForCommand(all, 1, 25));
}

TEST(EventTable, TheTableHoldsAsManyEventsAsTheAreaDoes) {
  store::MissionTables t;
  int added = 0;
  while (InsertEvent(t, t.EventCount, 0).ok()) ++added;
  // 199 events of 4 bytes and the end marker make 800; a 200th would need 804.
  EXPECT_EQ(added, 199);
  EXPECT_EQ(StreamSize(std::span(t.BriefingEvents.data(), 199)), 800);
}

}  // namespace
}  // namespace orlu::briefing
