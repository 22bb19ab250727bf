// The command list's line of an event: times, every command's text, both decimal separators,
// codes outside the table and indexes that name no text, tag or group.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "briefing/event_editing.h"
#include "vocabulary/vocabulary.h"

namespace orlu::briefing {
namespace {

// The filled slots have gaps on purpose: an index names a slot, not the nth filled one. Beta has
// no craft type set, so its line shows the fallback for code 0, "($00)".
struct Fixture {
  std::array<std::string, 32> tags{};
  std::array<std::string, 32> messages{};
  store::MissionTables tables{};
  vocabulary::Vocabulary vocabulary;

  Fixture() {
    tags[2] = "Convoy";
    tags[5] = "After a gap";
    messages[0] = "Welcome";
    messages[3] = "Past the count";
    tables.GroupCount = 2;
    tables.GroupTable[0].Name = "Alpha";
    tables.GroupTable[0].CraftType = 5;
    tables.GroupTable[1].Name = "Beta";
  }
  // Builds the context afresh from the fixture for each call; only the decimal separator varies, a
  // point unless given.
  [[nodiscard]] std::string Line(const TBriefingEvent& e, char separator = '.') const {
    return EventListText(e, {tags, messages, tables, vocabulary.IffTable(), separator});
  }
};

TEST(EventListText, ShowsEachCommandWithItsParameters) {
  const Fixture f;
  struct Case {
    TBriefingEvent event;
    char separator;
    std::string line;
  };
  // The time is right aligned to four places and grows when longer, as 12345 does. Coordinates are
  // shown in display units, padded to five places, so 239 reads " 1.50" and 15916 reads "100.00".
  // Zoom values are written as stored, without scaling. The number in a caption is the code less
  // 17 for tags, 25 being Tag 8, and less 8 for highlights, 16 being Highlight 8.
  const Case cases[] = {
      {{.Time = 120, .Code = 18, .Params = {2, 239, -80, 1}},
       '.',
       R"( 120 Tag 1 "Convoy" at X: 1.50 Y:-0.50 (Imperial))"},
      {{.Time = 120, .Code = 18, .Params = {2, 239, -80, 1}},
       ',',
       R"( 120 Tag 1 "Convoy" at X: 1,50 Y:-0,50 (Imperial))"},
      {{.Time = 0, .Code = 25, .Params = {5, 0, 15916, 0}},
       '.',
       R"(   0 Tag 8 "After a gap" at X: 0.00 Y:100.00 (Rebel))"},
      {{.Time = 7, .Code = 3}, '.', "   7 Clear Messages"},
      {{.Time = 10, .Code = 4, .Params = {0}}, '.', "  10 Title:\"Welcome\""},
      {{.Time = 10, .Code = 5, .Params = {3}}, '.', "  10 Msg:\"Past the count\""},
      {{.Time = 20, .Code = 6, .Params = {-1590, 32767}}, ',', "  20 Scroll To X:-9,99 Y:205,87"},
      {{.Time = 20, .Code = 7, .Params = {160, -40}}, '.', "  20 Zoom To 160,-40"},
      {{.Time = 30, .Code = 8}, '.', "  30 Clear All Highlights"},
      {{.Time = 30, .Code = 9, .Params = {0}}, '.', "  30 Highlight 1 Group  0 T/F Alpha"},
      {{.Time = 30, .Code = 16, .Params = {1}}, '.', "  30 Highlight 8 Group  1 ($00) Beta"},
      {{.Time = 40, .Code = 17}, '.', "  40 Clear All Tags"},
      {{.Time = 12345, .Code = 0}, '.', "12345 "},
      {{.Time = 50, .Code = 30, .Params = {1, 2, 3, 4}}, '.', "  50 "},
      {{.Time = 50, .Code = 300}, '.', "  50 "},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Line(c.event, c.separator), c.line) << c.line;
}

TEST(EventListText, IndexesThatNameNothingReadIndexOutOfRange) {
  const Fixture f;
  struct Case {
    TBriefingEvent event;
    std::string line;
  };
  // An empty slot and an index past the array read the same. Groups are bounded by GroupCount,
  // here 2, so index 2 is the first one refused. An unknown colour shows its number in hexadecimal
  // with parentheses of its own, inside those of the line.
  const Case cases[] = {
      {{.Time = 1, .Code = 5, .Params = {1}}, "   1 Msg:\"Index out of range\""},     // an empty slot
      {{.Time = 1, .Code = 4, .Params = {32}}, "   1 Title:\"Index out of range\""},  // past the slots
      {{.Time = 1, .Code = 5, .Params = {-1}}, "   1 Msg:\"Index out of range\""},
      {{.Time = 1, .Code = 9, .Params = {2}}, "   1 Highlight 1 Group Index out of range"},
      {{.Time = 1, .Code = 9, .Params = {-3}}, "   1 Highlight 1 Group Index out of range"},
      {{.Time = 1, .Code = 19, .Params = {40, 0, 0, 300}},
       R"(   1 Tag 2 "Index out of range" at X: 0.00 Y: 0.00 (($012C)))"},
      {{.Time = 1, .Code = 19, .Params = {0, 0, 0, 9}},
       R"(   1 Tag 2 "Index out of range" at X: 0.00 Y: 0.00 (($09)))"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Line(c.event), c.line) << c.line;
}

TEST(EventListText, CommandCaptionsFallBackWithEveryDigitOfTheCode) {
  EXPECT_EQ(CommandName(18), "Tag 1");
  EXPECT_EQ(CommandName(0), "No command");
  // The fallback has two hexadecimal digits, and four when the code needs more than two: 30 is
  // $1E, while 300 is $012C and not cut to $2C.
  EXPECT_EQ(CommandName(30), "($1E)");
  EXPECT_EQ(CommandName(300), "($012C)");
}

TEST(EventListText, SlotsKeepTheirPlaces) {
  std::array<std::string, 32> slots{};
  // The bound is one past the last filled slot, not the number of filled ones. With slots 0 and 3
  // filled it is 4, and the empty slot 1 stays in its place.
  EXPECT_EQ(SlotBound(slots), 0);
  slots[0] = "a";
  slots[3] = "d";
  EXPECT_EQ(SlotBound(slots), 4);
  EXPECT_EQ(SlotText(slots, 3), "d");
  EXPECT_EQ(SlotText(slots, 1), "Index out of range");
  slots[31] = "last";
  EXPECT_EQ(SlotBound(slots), 32);
}

TEST(EventListText, SteppersStayWithinTheBoundAndBringStrayIndexesIn) {
  struct Case {
    int index, delta, bound, result;
  };
  // The stepped index is brought into 0 to bound - 1: 40 - 1 = 39 becomes 3 for bound 4, and -2 +
  // 1 = -1 becomes 0. With bound 0 there is no valid index, so the old one is kept.
  for (const Case c : {Case{0, -1, 4, 0}, Case{2, -1, 4, 1}, Case{3, +1, 4, 3}, Case{1, +1, 4, 2}, Case{40, -1, 4, 3},
                       Case{-2, +1, 4, 0}, Case{-2, -1, 4, 0}, Case{5, +1, 0, 5}, Case{5, -1, 0, 5}}) {
    EXPECT_EQ(StepIndex(c.index, c.delta, c.bound), c.result) << c.index << " " << c.delta << " " << c.bound;
  }
}

}  // namespace
}  // namespace orlu::briefing
