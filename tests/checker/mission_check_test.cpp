// The mission check on small missions built here: what it finds, in which order, the texts, and
// what each correction changes.
#include "checker/mission_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "store/mission_types.h"

namespace orlu::checker {
namespace {

using store::MissionTables;
using store::TGroupRecord;
using store::TWaypoint;

// Builds small missions in memory and compares the check's list of errors, the text for an error,
// and the tables after a correction with what is expected. The group helpers take a record by
// value and return the changed copy, so their calls nest inside a case table, and Mission puts the
// finished groups into one set of tables. An error is a triple of code, group and slot, with
// groups and slots counted from zero. Lists are compared whole, so order and duplicates matter.
// Most correction tests also compare the group table with a copy, which shows a write to a wrong
// field.
constexpr TWaypoint kShared{.X = 120, .Y = -40, .Z = 7, .Enabled = true};

// A nonzero playerCraft makes the group count as a player's. With the default 0 it does not, and a
// mission made up of such groups alone gives error 2, so most cases start with Group(1) to keep
// that error out of the expected list.
TGroupRecord Group(uint8_t playerCraft = 0) {
  TGroupRecord group;
  group.PlayerCraft = playerCraft;
  return group;
}

// The position indexes Waypoints directly: 0 to 3 are the start positions and 4 is the first
// ordinary waypoint. "Start position 4" in a case name is therefore slot 3 in the expected error.
TGroupRecord WithStart(TGroupRecord group, int position, TWaypoint start) {
  group.Waypoints[position] = start;
  return group;
}

// The repeat is set explicitly because the check judges the pair: order 12 with repeat 0 is an
// error, order 32 with repeat 1 is not.
TGroupRecord WithOrder(TGroupRecord group, int index, uint8_t order, uint8_t repeat) {
  group.Orders[index].Order = order;
  group.Orders[index].Repeat = repeat;
  return group;
}

// The tables are large; tests keep them on the heap.
std::unique_ptr<MissionTables> Mission(const std::vector<TGroupRecord>& groups) {
  auto tables = std::make_unique<MissionTables>();
  // The list must not be longer than GroupTable; the longest one here has 51 groups.
  for (size_t i = 0; i < groups.size(); ++i) tables->GroupTable[i] = groups[i];
  // The check goes by this count and not by the size of the table, so a group copied above would
  // be ignored if the count were left at zero.
  tables->GroupCount = static_cast<int16_t>(groups.size());
  return tables;
}

struct CheckCase {
  const char* name;
  std::vector<TGroupRecord> groups;
  CheckErrors expected;
};

TEST(MissionCheck, FindsTheCommonErrorsInOrder) {
  // These three differ from kShared by one unit in a single coordinate. A comparison that left out
  // X, Y or Z would take one of them for kShared and report an error 4.
  const TWaypoint otherX{.X = 121, .Y = -40, .Z = 7, .Enabled = true};
  const TWaypoint otherY{.X = 120, .Y = -41, .Z = 7, .Enabled = true};
  const TWaypoint otherZ{.X = 120, .Y = -40, .Z = 8, .Enabled = true};
  TWaypoint disabled = kShared;
  // The coordinates stay equal to those of kShared, so the flag alone keeps this position out of
  // the comparison.
  disabled.Enabled = false;

  // The first player group is accepted and later ones are reported: players in groups 1, 3 and 4
  // give errors for 3 and 4. Error 4 is reported per pair and names the later group, so three
  // groups sharing slot 0 give the pairs 0-1, 0-2 and 1-2, and group 2 is listed twice.
  const std::vector<CheckCase> cases = {
      {"no errors", {Group(1), Group(), Group()}, {}},
      {"the player in a later group only", {Group(), Group(), Group(3)}, {}},
      {"two player groups", {Group(1), Group(), Group(), Group(2)}, {{1, 3, 0}}},
      {"every later player group", {Group(), Group(1), Group(), Group(1), Group(4)}, {{1, 3, 0}, {1, 4, 0}}},
      {"no player group", {Group(), Group()}, {{2, 0, 0}}},
      {"no groups at all", {}, {{2, 0, 0}}},
      {"three groups share enabled start position 1",
       {WithStart(Group(1), 0, kShared), WithStart(Group(), 0, kShared), WithStart(Group(), 0, kShared)},
       {{4, 1, 0}, {4, 2, 0}, {4, 2, 0}}},
      {"a disabled start position is not compared",
       {WithStart(Group(1), 1, kShared), WithStart(Group(), 1, disabled)},
       {}},
      {"only equal start positions are compared",
       {WithStart(Group(1), 0, kShared), WithStart(Group(), 1, kShared)},
       {}},
      {"start position 4 is checked, waypoint 1 is not",
       {WithStart(WithStart(Group(1), 3, kShared), 4, kShared), WithStart(WithStart(Group(), 3, kShared), 4, kShared)},
       {{4, 1, 3}}},
      {"every coordinate must match",
       {WithStart(Group(1), 2, kShared), WithStart(Group(), 2, otherX), WithStart(Group(), 2, otherY),
        WithStart(Group(), 2, otherZ)},
       {}},
      {"errors 4 by later group, earlier group, start position",
       {WithStart(WithStart(Group(1), 0, kShared), 3, kShared), WithStart(WithStart(Group(), 0, kShared), 3, kShared),
        WithStart(WithStart(Group(), 0, kShared), 3, kShared)},
       {{4, 1, 0}, {4, 1, 3}, {4, 2, 0}, {4, 2, 3}, {4, 2, 0}, {4, 2, 3}}},
      {"a boarding order without repeat", {Group(1), WithOrder(Group(), 2, 12, 0)}, {{3, 1, 2}}},
      {"a boarding order with a repeat", {Group(1), WithOrder(Group(), 0, 32, 1)}, {}},
      {"errors 3 by group, then by order",
       {WithOrder(WithOrder(Group(1), 2, 17, 0), 0, 31, 0), WithOrder(Group(), 1, 15, 0)},
       {{3, 0, 0}, {3, 0, 2}, {3, 1, 1}}},
      {"errors 1, then 3, then 4",
       {WithStart(WithOrder(Group(1), 1, 13, 0), 0, kShared), WithStart(Group(2), 0, kShared)},
       {{1, 1, 0}, {3, 0, 1}, {4, 1, 0}}},
      {"error 2, then 3, then 4",
       {WithStart(Group(), 2, kShared), WithStart(WithOrder(Group(), 0, 14, 0), 2, kShared)},
       {{2, 0, 0}, {3, 1, 0}, {4, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MissionCheck(*Mission(c.groups)), c.expected);
  }
}

TEST(MissionCheck, OnlyTheBoardingOrdersNeedARepeat) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int order = 0; order <= 255; ++order) {
    SCOPED_TRACE(order);
    // Written out independently of IsBoardingOrder, so that both the function and the check are
    // held to the same list. Order 17 expects an error, for example, and 18 does not.
    const bool boarding = (order >= 12 && order <= 17) || order == 31 || order == 32;
    EXPECT_EQ(IsBoardingOrder(static_cast<uint8_t>(order)), boarding);
    // Group 0 is the player's, which keeps error 2 away, and the order sits in slot 1, which is
    // the last number of the expected error.
    const CheckErrors errors = MissionCheck(*Mission({WithOrder(Group(1), 1, static_cast<uint8_t>(order), 0)}));
    EXPECT_EQ(errors, (boarding ? CheckErrors{{3, 0, 1}} : CheckErrors{}));
  }
}

TEST(MissionCheck, LooksOnlyAtTheGroupsCounted) {
  auto tables = Mission({Group(1)});
  // Group 1 lies past the count of 1. Were it read, it would give three errors: a second player, a
  // boarding order without repeat, and the start position it shares with group 0.
  tables->GroupTable[1] = WithOrder(WithStart(Group(1), 0, kShared), 0, 12, 0);
  tables->GroupTable[0].Waypoints[0] = kShared;
  EXPECT_EQ(MissionCheck(*tables), CheckErrors{});
}

TEST(MissionCheck, KeepsEveryErrorPastTheFiftieth) {
  std::vector<TGroupRecord> groups;
  // One group breaks three rules at once: it is a player's, it has boarding order 16 without
  // repeat, and it starts at kShared.
  for (int i = 0; i < 51; ++i) groups.push_back(WithStart(WithOrder(Group(1), 0, 16, 0), 0, kShared));
  const CheckErrors errors = MissionCheck(*Mission(groups));

  // 50 later player groups, 51 boarding orders, one error 4 for every pair of groups.
  ASSERT_EQ(errors.size(), 50u + 51u + 51u * 50u / 2u);
  // The sum above is 1376 errors. Indexes 0 to 49 hold code 1 for groups 1 to 50, indexes 50 to
  // 100 hold code 3 for groups 0 to 50, and code 4 fills the rest from 101.
  EXPECT_EQ(errors.front(), (TCheckError{1, 1, 0}));
  EXPECT_EQ(errors[49], (TCheckError{1, 50, 0}));
  EXPECT_EQ(errors[50], (TCheckError{3, 0, 0}));
  EXPECT_EQ(errors[100], (TCheckError{3, 50, 0}));
  EXPECT_EQ(errors[101], (TCheckError{4, 1, 0}));
  // The last pair is groups 49 and 50, and the later of the two is named.
  EXPECT_EQ(errors.back(), (TCheckError{4, 50, 0}));
}

// Numbers a text has no place for are ignored: code 1 leaves out the slot, and code 2 leaves out
// both. Codes 0 and 5 give an empty text.
TEST(ErrorTexts, FormatsEachCodeWithItsNumbers) {
  struct Case {
    TCheckError error;
    const char* text;
  };
  const Case cases[] = {
      {{1, 3, 0}, "Error #0001 : Multiple personal in 3"},
      {{1, 200, 9}, "Error #0001 : Multiple personal in 200"},
      {{2, 0, 0}, "Error #0002 : Personal not set"},
      {{2, 5, 7}, "Error #0002 : Personal not set"},
      {{3, 4, 2}, "Error #0003 : Docking assignment with 0 repeat in 4 (2)"},
      {{4, 2, 0}, "Error #0004 : Same start point in 2 (0)"},
      {{4, 50, 3}, "Error #0004 : Same start point in 50 (3)"},
      {{0, 1, 1}, ""},
      {{5, 1, 1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorTexts(c.error), c.text);
  }
}

// Corrections

TEST(CorrectError, ClearsALaterPlayerGroup) {
  auto tables = Mission({Group(1), Group(), Group(), Group(2)});
  const auto before = *tables;
  EXPECT_TRUE(CorrectError(*tables, {1, 3, 0}));
  EXPECT_EQ(tables->GroupTable[3].PlayerCraft, 0);
  // The result tells whether the tables changed, so correcting a group already cleared returns
  // false.
  EXPECT_FALSE(CorrectError(*tables, {1, 3, 0})) << "a second time it changes nothing";
  // Putting the one corrected field back makes the whole table comparable with the copy, and a
  // change to another field would show.
  tables->GroupTable[3].PlayerCraft = 2;
  EXPECT_EQ(tables->GroupTable, before.GroupTable) << "only PlayerCraft of group 3 changes";
}

TEST(CorrectError, MakesGroupZeroThePlayersWhenNoneIs) {
  auto tables = Mission({Group(), Group()});
  const CheckErrors errors = MissionCheck(*tables);
  ASSERT_EQ(errors, (CheckErrors{{2, 0, 0}}));
  EXPECT_TRUE(CorrectError(*tables, errors.front()));
  EXPECT_EQ(tables->GroupTable[0].PlayerCraft, 1);
  EXPECT_FALSE(CorrectError(*tables, errors.front()));
  EXPECT_EQ(tables->GroupTable[1].PlayerCraft, 0);
  EXPECT_EQ(MissionCheck(*tables), CheckErrors{});
}

TEST(CorrectError, ChangesNothingWithoutAGroupToActOn) {
  auto tables = Mission({Group(), Group(1)});
  // The groups stay in the table while the count says there are none. Group 0 has PlayerCraft 0,
  // so a correction that ignored the count would write 1 there and the comparison would fail.
  tables->GroupCount = 0;
  const auto before = tables->GroupTable;
  EXPECT_FALSE(CorrectError(*tables, {2, 0, 0}));
  EXPECT_EQ(tables->GroupTable, before);
  EXPECT_EQ(tables->GroupCount, 0);

  // Numbers naming no group, order or start position are left alone as well.
  tables->GroupCount = 2;
  // With two groups counted, group 2 is one past the end, order 3 is past the last slot 2, and
  // waypoint 4 is no start position. Codes 0 and 9 have no correction.
  for (const TCheckError error : {TCheckError{1, 2, 0}, TCheckError{3, 1, 3}, TCheckError{4, 1, 4},
                                  TCheckError{4, 2, 0}, TCheckError{0, 1, 0}, TCheckError{9, 0, 0}}) {
    SCOPED_TRACE(ErrorTexts(error));
    EXPECT_FALSE(CorrectError(*tables, error));
    EXPECT_EQ(tables->GroupTable, before);
  }
}

TEST(CorrectError, GivesABoardingOrderOneRepeat) {
  auto tables = Mission({Group(1), WithOrder(Group(), 2, 12, 0)});
  const CheckErrors errors = MissionCheck(*tables);
  ASSERT_EQ(errors, (CheckErrors{{3, 1, 2}}));
  auto expected = tables->GroupTable;
  expected[1].Orders[2].Repeat = 1;
  EXPECT_TRUE(CorrectError(*tables, errors.front()));
  EXPECT_EQ(tables->GroupTable, expected);
  EXPECT_FALSE(CorrectError(*tables, errors.front()));
  EXPECT_EQ(MissionCheck(*tables), CheckErrors{});
}

TEST(CorrectError, MovesAStartPositionAlongXEachTime) {
  auto tables =
      Mission({WithStart(Group(1), 0, kShared), WithStart(Group(), 0, kShared), WithStart(Group(), 0, kShared)});
  auto expected = tables->GroupTable;

  EXPECT_TRUE(CorrectError(*tables, {4, 2, 0}));
  expected[2].Waypoints[0].X = kShared.X + 79;
  EXPECT_EQ(tables->GroupTable, expected) << "only X of group 2's start position 1 moves";

  // The correction does not ask whether the positions still coincide. After the first call group 2
  // stands at 199, apart from the others, and the second call still moves it to 278.
  EXPECT_TRUE(CorrectError(*tables, {4, 2, 0}));
  expected[2].Waypoints[0].X = kShared.X + 158;
  EXPECT_EQ(tables->GroupTable, expected);
}

TEST(CorrectError, StopsAStartPositionShortOfTheLargestX) {
  struct Case {
    int16_t x;
    int16_t once;
    int16_t twice;
  };
  // A move of 79 is made only if the result fits into int16_t. 32688 reaches exactly 32767, 32687
  // stops at 32766 after one move, and 32700 stays because 32779 would not fit.
  const Case cases[] = {
      {-100, -21, 58},       {32767 - 79 - 1, 32767 - 1, 32767 - 1}, {32767 - 79, 32767, 32767}, {32700, 32700, 32700},
      {32767, 32767, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    TWaypoint start = kShared;
    start.X = c.x;
    auto tables = Mission({WithStart(Group(1), 1, start), WithStart(Group(), 1, start)});
    // The result must agree with what happened to X: false when the position could not move.
    EXPECT_EQ(CorrectError(*tables, {4, 1, 1}), c.once != c.x);
    EXPECT_EQ(tables->GroupTable[1].Waypoints[1].X, c.once);
    EXPECT_EQ(CorrectError(*tables, {4, 1, 1}), c.twice != c.once);
    EXPECT_EQ(tables->GroupTable[1].Waypoints[1].X, c.twice);
    EXPECT_EQ(tables->GroupTable[0].Waypoints[1].X, c.x);
  }
}

TEST(CorrectError, EveryCorrectionOfACheckAppliedOnceClearsIt) {
  auto tables = Mission({WithStart(WithOrder(Group(), 0, 17, 0), 0, kShared), WithStart(Group(), 0, kShared),
                         WithStart(WithOrder(Group(), 1, 31, 0), 0, kShared)});
  const CheckErrors errors = MissionCheck(*tables);
  ASSERT_EQ(errors, (CheckErrors{{2, 0, 0}, {3, 0, 0}, {3, 2, 1}, {4, 1, 0}, {4, 2, 0}, {4, 2, 0}}));
  // Group 2 is listed twice under error 4 and so moves twice, from 120 to 278, while group 1 moves
  // once to 199. A single move for group 2 would leave it on top of group 1.
  for (const auto& error : errors) CorrectError(*tables, error);
  EXPECT_EQ(MissionCheck(*tables), CheckErrors{});
  EXPECT_EQ(tables->GroupTable[1].Waypoints[0].X, kShared.X + 79);
  EXPECT_EQ(tables->GroupTable[2].Waypoints[0].X, kShared.X + 158);
}

// Where each error is mended by hand: the group it names, on the page and at the slot of its field.
TEST(PlaceOfError, NamesThePageWhereTheFieldIs) {
  struct Case {
    TCheckError error;
    // Empty for a code that has no field to go to. For codes 1 and 2 the slot is 0, and for 3 and
    // 4 it is the order or start position from the error.
    std::optional<ErrorPlace> place;
  };
  const Case cases[] = {
      {{1, 3, 0}, ErrorPlace{3, ErrorPage::General, 0}},
      {{2, 0, 0}, ErrorPlace{0, ErrorPage::General, 0}},
      {{3, 5, 2}, ErrorPlace{5, ErrorPage::Assignments, 2}},
      {{4, 7, 3}, ErrorPlace{7, ErrorPage::Waypoints, 3}},
      {{0, 1, 1}, std::nullopt},
      {{5, 1, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.error.Code));
    EXPECT_EQ(PlaceOfError(c.error), c.place);
  }
}

}  // namespace
}  // namespace orlu::checker
