// Where Insert, Add, Delete and Move put a list's entries and its selection.
#include "widgets/list_cursor.h"

#include <gtest/gtest.h>

#include <optional>

using orlu::shell::ListCursor;

namespace {

// Reset selects the first entry itself, so Select has to come after it or its choice would be
// lost.
ListCursor At(int count, int current, int capacity = 20) {
  ListCursor cursor(capacity);
  cursor.Reset(count);
  cursor.Select(current);
  return cursor;
}

TEST(ListCursor, ALoadSelectsTheFirstEntryOrNone) {
  ListCursor cursor(20);
  cursor.Reset(3);
  EXPECT_EQ(cursor.Current(), 0);
  cursor.Reset(0);
  EXPECT_EQ(cursor.Current(), -1);
  // A count above the capacity is cut to it: 25 becomes 20.
  cursor.Reset(25);
  EXPECT_EQ(cursor.Count(), 20);
}

// InsertAt only names the place; Inserted then updates count and selection.
TEST(ListCursor, InsertTakesTheCurrentPlaceAndAppendsWithoutOne) {
  ListCursor cursor = At(5, 3);
  ASSERT_EQ(cursor.InsertAt(), 3);
  cursor.Inserted(3);
  EXPECT_EQ(cursor.Count(), 6);
  EXPECT_EQ(cursor.Current(), 3);
  EXPECT_EQ(At(2, -1).InsertAt(), 2);
  EXPECT_EQ(At(0, -1).InsertAt(), 0);
}

// Index 19 is the last of 20 places, so this one entry fills the list and both ways of adding are
// then refused.
TEST(ListCursor, AddAppendsAndSelectsTheNewEntry) {
  ListCursor cursor = At(19, 4);
  ASSERT_EQ(cursor.AddAt(), 19);
  cursor.Inserted(19);
  EXPECT_EQ(cursor.Current(), 19);
  EXPECT_TRUE(cursor.Full());
  EXPECT_EQ(cursor.AddAt(), std::nullopt);
  EXPECT_EQ(cursor.InsertAt(), std::nullopt);
}

TEST(ListCursor, DeleteSelectsTheEntryBeforeAndKeepsTheFirst) {
  struct Case {
    int count;
    int current;
    int after;
  };
  // The selection moves up one but not above 0, and becomes -1 when the last entry goes.
  for (const Case c : {Case{3, 0, 0}, Case{3, 2, 1}, Case{3, 1, 0}, Case{1, 0, -1}}) {
    ListCursor cursor = At(c.count, c.current);
    ASSERT_EQ(cursor.DeleteAt(), c.current);
    cursor.Deleted(c.current);
    EXPECT_EQ(cursor.Count(), c.count - 1);
    EXPECT_EQ(cursor.Current(), c.after) << c.count << " entries, deleting " << c.current;
  }
  EXPECT_EQ(At(3, -1).DeleteAt(), std::nullopt);
  EXPECT_EQ(At(0, -1).DeleteAt(), std::nullopt);
}

// MoveTo proposes a target and leaves the selection alone until Moved confirms it.
TEST(ListCursor, MoveStopsAtEitherEndAndKeepsTheEntrySelected) {
  EXPECT_EQ(At(3, 0).MoveTo(-1), std::nullopt);
  EXPECT_EQ(At(3, 2).MoveTo(+1), std::nullopt);
  EXPECT_EQ(At(3, -1).MoveTo(+1), std::nullopt);
  ListCursor cursor = At(3, 1);
  ASSERT_EQ(cursor.MoveTo(+1), 2);
  cursor.Moved(2);
  EXPECT_EQ(cursor.Current(), 2);
  EXPECT_EQ(cursor.MoveTo(-1), 1);
}

// An index past the end clears the selection and is not clamped to the last entry.
TEST(ListCursor, ASelectionOutsideTheListSelectsNothing) {
  ListCursor cursor = At(3, 7);
  EXPECT_EQ(cursor.Current(), -1);
}

}  // namespace
