// The briefing preview's state at a time, its stepping, its map transform and the bracket markup of
// briefing strings, on small scripts and on every real mission.
#include "briefing/briefing_preview_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/layout.h"
#include "store/mission_store.h"
#include "support/test_missions.h"
#include "waypoints/coordinates.h"

namespace orlu::briefing {
namespace {

using Events = std::vector<TBriefingEvent>;

// Parameters left out are 0, so Ev(60, 6) is a scroll to (0, 0) and Ev(0, 4) shows string 0.
TBriefingEvent Ev(uint16_t time, uint16_t code, int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0, int16_t p4 = 0) {
  return {.Time = time, .Code = code, .Params = {p1, p2, p3, p4}};
}

// expect receives a default state that already holds the case's time, so a case names only the
// fields its events change. The whole state is compared afterwards, so a field changed by mistake
// fails the case too.
struct StateCase {
  const char* name;
  Events events;
  int time;
  // The expected state, as a change of the state before any event.
  std::function<void(PreviewState&)> expect;
};

TEST(BriefingPreviewState, HoldsWhatTheLastEventsAtOrBeforeTheTimeSet) {
  const std::vector<StateCase> cases = {
      {"nothing before the first event", {Ev(10, 4, 1)}, 9, [](PreviewState&) {}},
      {"a title from its own time on",
       {Ev(10, 4, 1)},
       10,
       [](PreviewState& s) {
         s.TitleIndex = 1;
         // EventsApplied counts the events reached, also those that leave nothing to see, such as
         // a clear command or an unknown code.
         s.EventsApplied = 1;
       }},
      {"title and message side by side",
       {Ev(0, 4, 2), Ev(5, 5, 3)},
       100,
       [](PreviewState& s) {
         s.TitleIndex = 2;
         s.MessageIndex = 3;
         s.EventsApplied = 2;
       }},
      {"a later message replaces the message",
       {Ev(0, 5, 1), Ev(5, 5, 7)},
       5,
       [](PreviewState& s) {
         s.MessageIndex = 7;
         s.EventsApplied = 2;
       }},
      {"Clear Messages clears title and message",
       {Ev(0, 4, 2), Ev(0, 5, 3), Ev(20, 3)},
       20,
       [](PreviewState& s) { s.EventsApplied = 3; }},
      {"events at one time take effect together in table order",
       {Ev(50, 3), Ev(50, 5, 4)},
       50,
       [](PreviewState& s) {
         // The clear stands first in the table, so the message set at the same time survives it.
         // In the next case the order is reversed and the message is lost.
         s.MessageIndex = 4;
         s.EventsApplied = 2;
       }},
      {"the same events in the other order",
       {Ev(50, 5, 4), Ev(50, 3)},
       50,
       [](PreviewState& s) { s.EventsApplied = 2; }},
      {"the last Scroll To and Zoom To hold",
       {Ev(0, 6, 159, -318), Ev(0, 7, 32, 32), Ev(30, 6, 10, 20), Ev(90, 7, 64, 48)},
       60,
       [](PreviewState& s) {
         // By time 60 the scroll at 30 has replaced (159, -318). The zoom at 90 is still ahead, so
         // 32 by 32 holds and three of the four events count.
         s.CentreX = 10;
         s.CentreY = 20;
         s.ZoomX = 32;
         s.ZoomY = 32;
         s.EventsApplied = 3;
       }},
      {"zoom values are kept as the event holds them",
       {Ev(0, 7, 0, -5)},
       0,
       [](PreviewState& s) {
         // The state keeps even unusable zooms such as 0 and -5. Limits are applied only when
         // ViewAt makes the view to draw from.
         s.ZoomX = 0;
         s.ZoomY = -5;
         s.EventsApplied = 1;
       }},
      {"highlights fill their numbered slot",
       {Ev(0, 9, 3), Ev(0, 16, 5), Ev(10, 9, 4)},
       10,
       [](PreviewState& s) {
         // Codes 9 to 16 fill slots 0 to 7, the slot being the code less 9. The second event with
         // code 9 overwrites group 3 in slot 0 with group 4.
         s.Highlights[0] = 4;
         s.Highlights[7] = 5;
         s.EventsApplied = 3;
       }},
      {"Clear All Highlights empties every slot",
       {Ev(0, 9, 3), Ev(0, 10, 5), Ev(10, 8), Ev(20, 10, 6)},
       20,
       [](PreviewState& s) {
         s.Highlights[1] = 6;
         s.EventsApplied = 4;
       }},
      {"tags keep their text, place and colour",
       {Ev(0, 18, 2, 239, -80, 1), Ev(5, 25, 0, 1, 2, 3)},
       5,
       [](PreviewState& s) {
         // Codes 18 to 25 fill tag slots 0 to 7, and the parameters are text index, x, y and
         // colour in that order. Text index 0 still makes a placed tag; an absent tag is an empty
         // slot.
         s.Tags[0] = PlacedTag{2, 239, -80, 1};
         s.Tags[7] = PlacedTag{0, 1, 2, 3};
         s.EventsApplied = 2;
       }},
      {"a tag of the same number moves it",
       {Ev(0, 18, 2, 239, -80, 1), Ev(5, 18, 3, 0, 0, 2)},
       5,
       [](PreviewState& s) {
         s.Tags[0] = PlacedTag{3, 0, 0, 2};
         s.EventsApplied = 2;
       }},
      {"Clear All Tags removes every tag",
       {Ev(0, 18, 2, 239, -80, 1), Ev(0, 19, 1), Ev(9, 17), Ev(9, 20, 4, 5, 6, 0)},
       9,
       [](PreviewState& s) {
         // Code 20 is slot 2. It runs after the clear at the same time 9, so it is the one tag
         // left, while slots 0 and 1 are emptied.
         s.Tags[2] = PlacedTag{4, 5, 6, 0};
         s.EventsApplied = 4;
       }},
      {"an event earlier than the one before it waits for it",
       {Ev(200, 4, 1), Ev(50, 5, 2)},
       100,
       [](PreviewState&) {}},
      {"and runs together with it",
       {Ev(200, 4, 1), Ev(50, 5, 2)},
       200,
       [](PreviewState& s) {
         // An event takes effect at the largest time met so far in the table: the one stored at 50
         // follows one at 200 and so runs at 200. At time 100 neither has run, which the case
         // before this one checks.
         s.TitleIndex = 1;
         s.MessageIndex = 2;
         s.EventsApplied = 2;
       }},
      {"commands outside the table change nothing",
       {Ev(0, 0), Ev(0, 30, 5, 5, 5, 5), Ev(0, 26, 1)},
       0,
       [](PreviewState& s) { s.EventsApplied = 3; }},
  };
  for (const StateCase& c : cases) {
    PreviewState expected;
    expected.Time = c.time;
    c.expect(expected);
    EXPECT_EQ(StateAt(c.events, c.time), expected) << c.name;
  }
}

TEST(BriefingPreviewState, StepsFromEventTimeToEventTime) {
  const Events events = {Ev(0, 4, 1), Ev(100, 5, 1), Ev(100, 3), Ev(60, 6), Ev(300, 8)};
  // Each entry is the running maximum of the stored times, so the 60 behind the two events at 100
  // becomes 100. Stepping relies on this list never going down.
  EXPECT_EQ(EffectiveTimes(events), (std::vector<int>{0, 100, 100, 100, 300}));
  // Next means strictly later than the given time: from 99 it is 100, from 100 it is 300. Standing
  // on an event time therefore never yields that same time again.
  EXPECT_EQ(NextEventTime(events, 0), 100);
  EXPECT_EQ(NextEventTime(events, 99), 100);
  EXPECT_EQ(NextEventTime(events, 100), 300);
  EXPECT_EQ(NextEventTime(events, 300), std::nullopt);
  EXPECT_EQ(PreviousEventTime(events, 301), 300);
  EXPECT_EQ(PreviousEventTime(events, 300), 100);
  // Previous is strictly earlier, and time 0 is the answer when no event lies before, also for an
  // empty table.
  EXPECT_EQ(PreviousEventTime(events, 100), 0);
  EXPECT_EQ(PreviousEventTime(events, 0), 0);
  // The event at index 3 is stored with 60 but reports its effective time 100. An index outside
  // the table gives 0.
  EXPECT_EQ(EventTime(events, 3), 100);
  EXPECT_EQ(EventTime(events, 4), 300);
  EXPECT_EQ(EventTime(events, 5), 0);
  EXPECT_EQ(EventTime(events, -1), 0);
  EXPECT_EQ(NextEventTime({}, 0), std::nullopt);
  EXPECT_EQ(PreviousEventTime({}, 50), 0);
}

TEST(BriefingPreviewState, LengthIsTheStoredRunningTimeUnlessAnEventLiesLater) {
  const Events events = {Ev(0, 4), Ev(350, 3)};
  // The result is the larger of the stored length and the last event's time: 450 against 350 gives
  // 450, 200 against 350 gives 350.
  EXPECT_EQ(PreviewLength(events, 450), 450);
  EXPECT_EQ(PreviewLength(events, 200), 350);
  EXPECT_EQ(PreviewLength({}, 0), 0);
}

TEST(BriefingPreviewState, TextsOutsideTheTableAreEmpty) {
  // The empty middle entry is a legal text, while indexes 3 and -1 lie outside the table. -1
  // matters because it is the index the state holds when no title or message is shown.
  const std::vector<std::string> texts = {"A", "", "C"};
  EXPECT_EQ(TextAt(texts, 0), "A");
  EXPECT_EQ(TextAt(texts, 2), "C");
  EXPECT_EQ(TextAt(texts, 3), "");
  EXPECT_EQ(TextAt(texts, -1), "");
}

TEST(BriefingPreviewState, BracketsMarkHighlightedRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Brackets only switch the highlight on and off and are never shown, and a run without text is
  // left out. In "[a[b]c]" the second opening bracket changes nothing, the first closing one ends
  // the run "ab", and "c" is plain, with the last bracket dropped.
  const std::vector<Case> cases = {
      {"", {}},
      {"Plain text", {{"Plain text", false}}},
      {"Protect the [Corvette Kaida] at all costs",
       {{"Protect the ", false}, {"Corvette Kaida", true}, {" at all costs", false}}},
      {"[Alpha][Beta]", {{"Alpha", true}, {"Beta", true}}},
      {"[]", {}},
      {"[open to the end", {{"open to the end", true}}},
      {"stray] bracket", {{"stray bracket", false}}},
      {"[a[b]c]", {{"ab", true}, {"c", false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitHighlights(c.text), c.runs) << c.text;
}

TEST(BriefingPreviewState, MapPutsTheCentreInTheMiddleAndScalesByTheZoom) {
  PreviewState state;
  state.CentreX = 0;
  state.CentreY = 0;
  state.ZoomX = 32;
  state.ZoomY = 64;
  // The map area starts at (10, 20) and is 400 by 300, so its middle is (210, 170). The two zooms
  // differ so that a mix-up of the axes would show.
  const PreviewView view = ViewAt(state, 10, 20, 400, 300);
  // A tag at display (1.5, -0.5) stands 1.5 * 32 pixels right of and 0.5 * 64 pixels below the middle.
  const PixelPoint p = MapToPixel(view, 1.5 * waypoints::CoordinateScale, -0.5 * waypoints::CoordinateScale);
  EXPECT_DOUBLE_EQ(p.X, 10 + 200 + 48);
  EXPECT_DOUBLE_EQ(p.Y, 20 + 150 + 32);

  state.CentreX = 318;  // 2 display units
  // The point equal to the centre lands in the middle of the area whatever the zoom, here half of
  // 400 and half of 300.
  const PixelPoint centre = MapToPixel(ViewAt(state, 0, 0, 400, 300), 318, 0);
  EXPECT_DOUBLE_EQ(centre.X, 200);
  EXPECT_DOUBLE_EQ(centre.Y, 150);
}

TEST(BriefingPreviewState, DrawnZoomStaysWithinItsLimits) {
  PreviewState state;
  // A zoom of 0 would put every point on one pixel column, so the view raises it to the lower
  // limit; 30000 is cut to the upper one.
  state.ZoomX = 0;
  state.ZoomY = 30000;
  const PreviewView view = ViewAt(state, 0, 0, 100, 100);
  EXPECT_EQ(view.ZoomX, kMinDrawnZoom);
  EXPECT_EQ(view.ZoomY, kMaxDrawnZoom);
}

TEST(BriefingPreviewState, GridLinesStandOnWholeUnitsAndThinOutWhenDense) {
  PreviewState state;
  state.ZoomX = 32;
  state.ZoomY = 4;
  const PreviewView view = ViewAt(state, 0, 0, 200, 100);
  const auto vertical = PreviewVerticalLines(view);
  // 200 pixels at 32 per unit: units -3 .. 3, one line each, unit 0 in the middle.
  ASSERT_EQ(vertical.size(), 7u);
  // Half the width is 100 pixels, or 3.125 units at 32 each. Unit 3 stands at 196 and is drawn,
  // unit 4 would stand at 228, outside the area.
  EXPECT_EQ(vertical.front().Value, -3);
  EXPECT_EQ(vertical[3].Value, 0);
  EXPECT_EQ(vertical[3].Position, 100);
  EXPECT_EQ(vertical[4].Position - vertical[3].Position, 32);
  // At 4 pixels per unit every 4th unit, 16 pixels apart; y grows downward, values upward.
  const auto horizontal = PreviewHorizontalLines(view);
  ASSERT_GE(horizontal.size(), 2u);
  EXPECT_EQ(horizontal[1].Value - horizontal[0].Value, 4);
  EXPECT_EQ(horizontal[0].Position - horizontal[1].Position, 16);
  // Both edges of the area count as inside, so a line exactly at 0 or 100 is allowed.
  for (const auto& line : horizontal) EXPECT_TRUE(line.Position >= 0 && line.Position <= 100);
}

TEST(BriefingPreviewState, ScriptOfTheTablesTakesEventsTextsAndGroupPositions) {
  store::MissionStore store;
  store::MissionTables& t = store.Tables();
  t.EventCount = 2;
  t.BriefingEvents[0] = Ev(0, 4, 1);
  t.BriefingEvents[1] = Ev(20, 3);
  t.BriefingEvents[2] = Ev(30, 5);  // past the count
  t.BriefingStrings[1] = "Title";
  t.BriefingTags[0] = "Convoy";
  t.GroupCount = 2;
  t.GroupTable[0].Name = "Alpha";
  t.GroupTable[0].Iff = 2;
  t.GroupTable[0].Waypoints[0] = {.X = 239, .Y = -80, .Z = 5, .Enabled = true};
  // Slot 14 is the briefing position and slot 0 the first start position. Here slot 14 has
  // coordinates but is not enabled, so they must be passed over; group 1 has both enabled, and
  // there slot 14 wins.
  t.GroupTable[0].Waypoints[14] = {.X = 1, .Y = 2, .Z = 3, .Enabled = false};
  t.GroupTable[1].Waypoints[0] = {.X = 239, .Y = -80, .Z = 5, .Enabled = true};
  t.GroupTable[1].Waypoints[14] = {.X = -500, .Y = 600, .Z = 3, .Enabled = true};
  const BriefingScript script = ScriptOf(t, 120);
  EXPECT_EQ(script.Events, (Events{Ev(0, 4, 1), Ev(20, 3)}));
  EXPECT_EQ(script.Strings[1], "Title");
  EXPECT_EQ(script.Tags[0], "Convoy");
  ASSERT_EQ(script.Groups.size(), 2u);
  // Without its briefing position a group stands at its first start position.
  EXPECT_EQ(script.Groups[0].X, 239);
  EXPECT_EQ(script.Groups[0].Y, -80);
  EXPECT_EQ(script.Groups[0].Iff, 2);
  // Only the name is looked for, because the label carries more than the name.
  EXPECT_NE(script.Groups[0].Label.find("Alpha"), std::string::npos);
  EXPECT_EQ(script.Groups[1].X, -500);
  EXPECT_EQ(script.Groups[1].Y, 600);
  EXPECT_EQ(script.RunningTime, 120);
}

TEST(BriefingPreviewState, TheHeldLengthIsTheUsersOnceSetElseTheStoredOne) {
  store::MissionStore store;
  store::MissionTables& t = store.Tables();
  t.EventCount = 1;
  t.BriefingEvents[0] = Ev(250, 3);
  ASSERT_TRUE(store.BuildImage().ok());  // stores the length derived from the event
  // The image was built before this value is set, so the two lengths differ: the event at 250 gave
  // 350 in the image, the table says 40. The results thus tell which source was read, and
  // RunningTimeSet alone decides it.
  t.RunningTime = 40;
  EXPECT_EQ(HeldRunningTime(store.Image(), t), 350);
  t.RunningTimeSet = true;
  EXPECT_EQ(HeldRunningTime(store.Image(), t), 40);
}

// Every real mission's briefing plays to its end: each event is reached at its own time, stepping
// from event time to event time visits them all, and the length reaches the last of them.
TEST(BriefingPreviewState, EveryEventOfEveryRealMissionIsReached) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& path : test::MissionFiles("valid")) {
    SCOPED_TRACE(path.filename().string());
    store::MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(path.string()).ok());
    const store::MissionTables& t = store.Tables();
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    // The briefing's place in the file depends on how many groups and messages precede it. The
    // running time is its first two bytes, low byte first, so bytes 0x90 0x01 mean 400. Reading
    // them straight from the file checks StoredRunningTime against an independent source.
    const size_t at = static_cast<size_t>(store::layout::BriefingStart(t.GroupCount, t.MessageCount));
    ASSERT_LT(at + 1, bytes.size());
    const int running = bytes[at] | (bytes[at + 1] << 8);
    EXPECT_EQ(StoredRunningTime(store.Image(), t), running);

    const BriefingScript script = ScriptOf(t, running);
    // The span only refers to the script's events, so the script must outlive it.
    const std::span<const TBriefingEvent> events = script.Events;
    const int length = PreviewLength(events, script.RunningTime);
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
      const int time = EventTime(events, i);
      EXPECT_LE(time, length);
      // The count may exceed i + 1, since later events with the same effective time are applied
      // together with this one.
      EXPECT_GT(StateAt(events, time).EventsApplied, i) << "event " << i;
    }
    int time = 0;
    int steps = 0;
    while (const auto next = NextEventTime(events, time)) {
      // Time has to grow with each step. If it did not, the loop would never end, so the test
      // stops here instead.
      ASSERT_GT(*next, time);
      time = *next;
      ++steps;
    }
    // Events that share a time make one step, and events at time 0 make none, so there may be
    // fewer steps than events.
    EXPECT_LE(steps, static_cast<int>(events.size()));
    EXPECT_EQ(StateAt(events, length).EventsApplied, static_cast<int>(events.size()));
    if (path.filename() == "B13M8AW.TIE") {
      // The checks above also hold for an empty list, so the event count of one known mission is
      // pinned as well.
      EXPECT_EQ(events.size(), 97u);
    }
  }
}

}  // namespace
}  // namespace orlu::briefing
