// The briefing as the preview plays it, without widgets: the script the preview is fed (events, tag
// and message texts, the groups' start positions), the state of the briefing map at a time t
// computed from the event table alone, the map transform the preview draws with, and the "[...]"
// markup of briefing strings.
//
// How the script is read:
//  - The game runs the events in table order and waits for each one's time, so an event whose time
//    is below an earlier event's runs right after that one: an event takes effect at the largest
//    time among it and the events before it (EffectiveTimes). Events taking effect at the same time
//    take effect together, in table order.
//  - "Display Title" and "Display Message" show a message text until "Clear Messages" (or the next
//    title or message of the same kind).
//  - "Highlight n" and "Tag n" fill slot n (1-8); a later event of the same number replaces it;
//    "Clear All Highlights" and "Clear All Tags" empty every slot.
//  - "Scroll To" centres the map on its point; "Zoom To" sets the scale as pixels per display unit
//    in X and in Y. Before the first of each, the map is centred on (0, 0) at kDefaultZoom.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/layout.h"
#include "store/mission_image.h"
#include "store/mission_types.h"
#include "waypoints/map_view.h"

namespace orlu::briefing {

using store::TBriefingEvent;

inline constexpr int kPreviewSlots = 8;  // "Highlight 1"-"Highlight 8", "Tag 1"-"Tag 8"
// The scale before the first "Zoom To": the smaller of the two the game's own briefings use most.
inline constexpr int kDefaultZoom = 32;
// The scale drawn is kept within these pixels per unit, so that a zoom of 0 or a negative one
// still shows a map and a huge one keeps pixel positions in range.
inline constexpr int kMinDrawnZoom = 1;
inline constexpr int kMaxDrawnZoom = waypoints::kMaxPixelsPerUnit;

// A flight group as the preview draws it.
// It stands at its briefing position when that is switched on (the game's own briefings place
// their tags beside these), otherwise at its first start position.
struct PreviewGroup {
  int16_t X = 0;  // stored units
  int16_t Y = 0;
  uint8_t Iff = 0;
  std::string Label;  // vocabulary::GroupLabel
  bool operator==(const PreviewGroup&) const = default;
};

// What the preview plays: the events, texts and groups as the editor holds them now (its source
// may take them from the page's controls before they reach the tables).
struct BriefingScript {
  std::vector<TBriefingEvent> Events;
  std::array<std::string, store::layout::kTagCount> Tags{};
  std::array<std::string, store::layout::kStringCount> Strings{};
  std::vector<PreviewGroup> Groups;
  int RunningTime = 0;  // the briefing's length as stored
  bool operator==(const BriefingScript&) const = default;
};

// The script of the tables: their events, texts and groups (at their briefing or first start
// positions), with `runningTime` as its length.
[[nodiscard]] BriefingScript ScriptOf(const store::MissionTables& tables, int runningTime);
// RunningTime as the image holds it: the first word of the briefing block, which lies after the
// groups and messages the tables count. 0 when the image does not reach it.
[[nodiscard]] int StoredRunningTime(const store::TMissionImage& image, const store::MissionTables& tables);
// The length the preview plays to: the one the user set (RunningTimeSet), else the stored one.
[[nodiscard]] int HeldRunningTime(const store::TMissionImage& image, const store::MissionTables& tables);

// A tag on the map.
struct PlacedTag {
  int TextIndex = 0;  // into BriefingScript::Tags
  int16_t X = 0;      // stored units
  int16_t Y = 0;
  int16_t Iff = 0;  // the colour, an IFF code
  bool operator==(const PlacedTag&) const = default;
};

// The briefing at one time.
struct PreviewState {
  int Time = 0;
  int EventsApplied = 0;  // events 0 .. EventsApplied - 1 have taken effect
  int TitleIndex = -1;    // a message text index; -1 for none
  int MessageIndex = -1;
  std::array<std::optional<PlacedTag>, kPreviewSlots> Tags{};                 // by tag number - 1
  std::array<int, kPreviewSlots> Highlights{-1, -1, -1, -1, -1, -1, -1, -1};  // group index, or -1
  int16_t CentreX = 0;                                                        // stored units
  int16_t CentreY = 0;
  int ZoomX = kDefaultZoom;  // pixels per display unit, as the event holds them
  int ZoomY = kDefaultZoom;
  bool operator==(const PreviewState&) const = default;
};

// The time at which each event takes effect (the running maximum of the times).
[[nodiscard]] std::vector<int> EffectiveTimes(std::span<const TBriefingEvent> events);
// The state at `time`: every event taking effect at or before it, applied in table order.
[[nodiscard]] PreviewState StateAt(std::span<const TBriefingEvent> events, int time);
// The time at which event `index` takes effect; 0 outside the table.
[[nodiscard]] int EventTime(std::span<const TBriefingEvent> events, int index);
// The first time after `time` (the last before it) at which an event takes effect; none when no
// event does. The previous step from a time with no earlier event is 0, the briefing's start.
[[nodiscard]] std::optional<int> NextEventTime(std::span<const TBriefingEvent> events, int time);
[[nodiscard]] int PreviousEventTime(std::span<const TBriefingEvent> events, int time);
// How far the preview plays: RunningTime, or the last event's time when that lies later (an edit
// not yet saved), so that every event can be reached.
[[nodiscard]] int PreviewLength(std::span<const TBriefingEvent> events, int runningTime);

// Text `index` of a table; the empty text when the index names no entry.
[[nodiscard]] std::string_view TextAt(std::span<const std::string> texts, int index);

// One piece of a briefing string: plain, or marked with "[" and "]" to be drawn highlighted.
struct TextRun {
  std::string Text;
  bool Highlighted = false;
  bool operator==(const TextRun&) const = default;
};
// Splits a text into plain and highlighted runs, the brackets themselves left out. A "[" inside a
// highlighted part and a "]" outside one are dropped; a "[" that is never closed highlights the
// rest. Empty runs are left out.
[[nodiscard]] std::vector<TextRun> SplitHighlights(std::string_view text);

// The map's view at a state, in a map area of the window: the centre point of the state stands at
// the middle of the area, X grows to the right and Y upward (as on the waypoint map), and one
// display unit (CoordinateScale stored units) is ZoomX pixels across and ZoomY pixels high.
struct PreviewView {
  double CentreX = 0;  // stored units
  double CentreY = 0;
  int ZoomX = kDefaultZoom;  // pixels per display unit, within the drawn limits
  int ZoomY = kDefaultZoom;
  double Left = 0;  // the map area in pixels
  double Top = 0;
  double Width = 0;
  double Height = 0;
};
[[nodiscard]] PreviewView ViewAt(const PreviewState& state, double left, double top, double width, double height);

struct PixelPoint {
  double X = 0;
  double Y = 0;
  bool operator==(const PixelPoint&) const = default;
};
// Stored coordinates to a pixel of the window.
[[nodiscard]] PixelPoint MapToPixel(const PreviewView& view, double x, double y);

// The grid lines inside the map area: whole display units, thinned to every 2nd, 4th, ... line so
// that lines stay at least kMinGridSpacing pixels apart. Position is the pixel x of a vertical line
// (the pixel y of a horizontal one), Value the display unit it stands for (0 is an axis).
inline constexpr int kMinGridSpacing = 12;
[[nodiscard]] std::vector<waypoints::GridLine> PreviewVerticalLines(const PreviewView& view);
[[nodiscard]] std::vector<waypoints::GridLine> PreviewHorizontalLines(const PreviewView& view);

}  // namespace orlu::briefing
