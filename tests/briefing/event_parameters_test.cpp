// The editor fields of an event: which parameters each command shows, how they are taken back
// (only what changed), hidden parameters across a command change, and refused values.
#include <gtest/gtest.h>

#include "briefing/event_editing.h"

namespace orlu::briefing {
namespace {

// The four parameters all differ, so a value taken from or written to the wrong place shows up. As
// tag coordinates, 239 and -80 read 1.50 and -0.50.
const TBriefingEvent kEvent{.Time = 100, .Code = 18, .Params = {2, 239, -80, 1}};

// Defaults stand for fields a row does not use, which must come back empty or 0 to compare equal.
ParameterFields Fields(ParameterRow row, int index, std::string x = {}, std::string y = {}, int colour = 0) {
  return ParameterFields{row, index, std::move(x), std::move(y), colour};
}

TEST(EventParameters, EachCommandShowsItsRow) {
  struct Case {
    uint16_t code;
    ParameterFields fields;
  };
  // The same parameters are read differently per row. Scroll takes x and y from the first two, so
  // 2 and 239 read 0.01 and 1.50; a tag takes its text index from the first and x and y from the
  // next two. Zoom shares the coordinate row but shows plain integers.
  const Case cases[] = {
      {0, {}},
      {3, {}},
      {30, {}},
      {4, Fields(ParameterRow::Message, 2)},
      {5, Fields(ParameterRow::Message, 2)},
      {6, Fields(ParameterRow::Coordinates, 0, " 0.01", " 1.50")},
      {7, Fields(ParameterRow::Coordinates, 0, "2", "239")},
      {9, Fields(ParameterRow::Group, 2)},
      {16, Fields(ParameterRow::Group, 2)},
      {17, {}},
      {18, Fields(ParameterRow::Tag, 2, " 1.50", "-0.50", 1)},
      {25, Fields(ParameterRow::Tag, 2, " 1.50", "-0.50", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowEventParameters(kEvent, c.code, '.'), c.fields) << c.code;
  EXPECT_EQ(ShowEventParameters(kEvent, 6, ',').y, " 1,50");
}

TEST(EventParameters, ShowingNeverLimitsAnIndex) {
  // 40 lies past the 32 text slots. It must be shown as it is and survive being taken back, or
  // merely looking at an event would alter it.
  TBriefingEvent e{.Time = 0, .Code = 5, .Params = {40, 7, 7, 7}};
  const TBriefingEvent before = e;
  EXPECT_EQ(ShowEventParameters(e, 5, '.').index, 40);
  TBriefingEvent taken = e;
  const ParameterFields shown = ShowEventParameters(e, 5, '.');
  ASSERT_TRUE(TakeEventParameters(taken, 5, shown, shown, '.').ok());
  EXPECT_EQ(taken, before);
}

TEST(EventParameters, UntouchedFieldsKeepTheirStoredValuesExactly) {
  // " 1.50" read back would give 238, not 239: only a changed field is read.
  for (const uint16_t code : {uint16_t{4}, uint16_t{6}, uint16_t{7}, uint16_t{9}, uint16_t{18}}) {
    TBriefingEvent e = kEvent;
    const ParameterFields shown = ShowEventParameters(e, code, '.');
    // Passing the shown fields as both the old and the current ones means that nothing was edited.
    ASSERT_TRUE(TakeEventParameters(e, code, shown, shown, '.').ok());
    EXPECT_EQ(e, kEvent) << code;
  }
}

TEST(EventParameters, ChangedFieldsAreTakenIntoTheirParameters) {
  struct Case {
    uint16_t code;
    ParameterFields now;
    std::array<int16_t, 4> params;
  };
  // Reading a coordinate drops the fraction of a stored unit, so -1.5 gives -238 and 205.87 gives
  // 32766. In the same scroll case the untouched " 1.50" keeps its 239. Spaces around an integer
  // are accepted, as in " -40 ".
  const Case cases[] = {
      {5, Fields(ParameterRow::Message, 9), {9, 239, -80, 1}},
      {12, Fields(ParameterRow::Group, 0), {0, 239, -80, 1}},
      {6, Fields(ParameterRow::Coordinates, 0, "-1.5", " 1.50"), {-238, 239, -80, 1}},
      {7, Fields(ParameterRow::Coordinates, 0, " -40 ", "239"), {-40, 239, -80, 1}},
      {18, Fields(ParameterRow::Tag, 2, " 1.50", "2", 4), {2, 239, 318, 4}},
      {20, Fields(ParameterRow::Tag, 31, "205.87", "-0.50", 1), {31, 32766, -80, 1}},
  };
  for (const Case& c : cases) {
    TBriefingEvent e = kEvent;
    ASSERT_TRUE(TakeEventParameters(e, c.code, ShowEventParameters(e, c.code, '.'), c.now, '.').ok()) << c.code;
    EXPECT_EQ(e.Params, c.params) << c.code;
  }
  TBriefingEvent e = kEvent;
  ParameterFields now = ShowEventParameters(e, 6, ',');
  // The text must use the separator the fields were shown with; 1,5 gives 238 just as 1.5 does
  // with a point.
  now.x = "1,5";
  ASSERT_TRUE(TakeEventParameters(e, 6, ShowEventParameters(e, 6, ','), now, ',').ok());
  EXPECT_EQ(e.Params[0], 238);
}

TEST(EventParameters, HiddenParametersSurviveACommandChange) {
  // Tag 1 shown as Clear All Tags (no row) and taken back, then shown as Tag 1 again.
  TBriefingEvent e = kEvent;
  const ParameterFields none = ShowEventParameters(e, 17, '.');
  EXPECT_EQ(none.row, ParameterRow::None);
  // The command is passed as an argument and the event's own Code is left alone, so the caller
  // sets it after the fields are taken.
  ASSERT_TRUE(TakeEventParameters(e, 17, none, none, '.').ok());
  e.Code = 17;
  EXPECT_EQ(e.Params, kEvent.Params);
  e.Code = 18;
  EXPECT_EQ(ShowEventParameters(e, 18, '.'), ShowEventParameters(kEvent, 18, '.'));
  // A message row changes p1 only.
  ParameterFields message = ShowEventParameters(e, 4, '.');
  message.index = 6;
  ASSERT_TRUE(TakeEventParameters(e, 4, ShowEventParameters(e, 4, '.'), message, '.').ok());
  EXPECT_EQ(e.Params, (std::array<int16_t, 4>{6, 239, -80, 1}));
}

TEST(EventParameters, RefusedFieldsChangeNothing) {
  struct Case {
    uint16_t code;
    std::string x, y;
    std::string message;
  };
  // The limits are those of a signed 16-bit value after scaling: 206 comes to more than 32767 and
  // -205.89 to less than -32768. Zoom is not scaled, so 32768 is the first value too large, and a
  // decimal point or an empty text is refused as no integer.
  const Case cases[] = {
      {6, "2", "abc", "'abc' is not a valid floating point value"},
      {6, "206", "1", "Range check error"},
      {6, "-205.89", "1", "Range check error"},
      {7, "1.5", "1", "'1.5' is not a valid integer value"},
      {7, "5", "32768", "Range check error"},
      {7, "", "1", "'' is not a valid integer value"},
      {18, "1", "x", "'x' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    TBriefingEvent e = kEvent;
    const ParameterFields shown = ShowEventParameters(e, c.code, '.');
    ParameterFields now = shown;
    now.x = c.x;
    now.y = c.y;
    // The index is a valid edit, and in several cases so is x. Neither may reach the event when
    // another field is refused, so all fields have to be checked before the first is stored.
    now.index = 3;
    auto taken = TakeEventParameters(e, c.code, shown, now, '.');
    ASSERT_FALSE(taken.ok()) << c.x << " " << c.y;
    EXPECT_EQ(taken.error().message, c.message);
    EXPECT_EQ(e, kEvent);
  }
}

TEST(EventParameters, TimesRefuse9999AndValuesPast15Bits) {
  // Times run from 0 to 32767, with 9999 refused in between by a message of its own; 9998 shows
  // that the gap is a single value.
  EXPECT_EQ(*CheckEventTime(0), 0);
  EXPECT_EQ(*CheckEventTime(32767), 32767);
  EXPECT_EQ(*CheckEventTime(9998), 9998);
  EXPECT_EQ(CheckEventTime(9999).error().message, EndTimeMessage());
  EXPECT_EQ(CheckEventTime(32768).error().message, "Range check error");
  EXPECT_EQ(CheckEventTime(-1).error().message, "Range check error");
}

}  // namespace
}  // namespace orlu::briefing
