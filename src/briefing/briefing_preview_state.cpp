// The briefing preview's state, transform and markup; see briefing_preview_state.h.
#include "briefing/briefing_preview_state.h"

#include <algorithm>
#include <cmath>

#include "store/event_codes.h"
#include "vocabulary/naming.h"
#include "waypoints/coordinates.h"

namespace orlu::briefing {

namespace {

namespace L = store::layout;

// Both are indexes into a group's Waypoints array; ScriptOf picks one of them for each group.
constexpr size_t kStartSlot = 0;      // start position 1
constexpr size_t kBriefingSlot = 14;  // the briefing position

// A code that fits no branch leaves the state as it is, though StateAt still counts the event as
// applied. The numbered codes run on from their first one, so kFirstHighlight + 1 fills
// Highlights[1], and the range tests keep the index below kPreviewSlots.
void Apply(PreviewState& state, const TBriefingEvent& e) {
  using namespace command;
  const auto& p = e.Params;
  if (e.Code == kClearMessages) {
    state.TitleIndex = -1;
    state.MessageIndex = -1;
  } else if (e.Code == kDisplayTitle) {
    state.TitleIndex = p[0];
  } else if (e.Code == kDisplayMessage) {
    state.MessageIndex = p[0];
  } else if (e.Code == kScrollTo) {
    state.CentreX = p[0];
    state.CentreY = p[1];
  } else if (e.Code == kZoomTo) {
    state.ZoomX = p[0];
    state.ZoomY = p[1];
  } else if (e.Code == kClearHighlights) {
    state.Highlights.fill(-1);
  } else if (e.Code >= kFirstHighlight && e.Code < kFirstHighlight + kPreviewSlots) {
    state.Highlights[e.Code - kFirstHighlight] = p[0];
  } else if (e.Code == kClearTags) {
    state.Tags.fill(std::nullopt);
  } else if (e.Code >= kFirstTag && e.Code < kFirstTag + kPreviewSlots) {
    state.Tags[e.Code - kFirstTag] = PlacedTag{p[0], p[1], p[2], p[3]};
  }
}

[[nodiscard]] int DrawnZoom(int zoom) { return std::clamp(zoom, kMinDrawnZoom, kMaxDrawnZoom); }

// Whole display units every `step` of them, from the first at or after `low` to the last at or
// before `high`, each with its pixel position.
template <class ToPixel>
std::vector<waypoints::GridLine> GridLines(double low, double high, int zoom, ToPixel toPixel) {
  // The step doubles until the lines are far enough apart: a zoom of 5 gives 5, 10, then 20
  // pixels, so every 4th unit is drawn. The zoom must be at least 1 for the loop to end, which the
  // clamp in ViewAt ensures.
  int step = 1;
  while (step * zoom < kMinGridSpacing) step *= 2;
  std::vector<waypoints::GridLine> lines;
  // Starting on a multiple of the step keeps the lines on the same units while the map scrolls,
  // and keeps 0 among them when it is in range: with step 4, a low of -10.5 starts at -8.
  const long first = static_cast<long>(std::ceil(low / step)) * step;
  for (long unit = first; unit <= high; unit += step)
    lines.push_back(
        {static_cast<int>(std::lround(toPixel(unit * waypoints::CoordinateScale))), static_cast<int>(unit)});
  return lines;
}

}  // namespace

BriefingScript ScriptOf(const store::MissionTables& tables, int runningTime) {
  BriefingScript script;
  // Counts are clamped to the size of their table, so a negative one gives an empty list and one
  // too large stops at the table's end.
  const int events = std::clamp(tables.EventCount, 0, static_cast<int>(tables.BriefingEvents.size()));
  script.Events.assign(tables.BriefingEvents.begin(), tables.BriefingEvents.begin() + events);
  script.Tags = tables.BriefingTags;
  script.Strings = tables.BriefingStrings;
  const int groups = std::clamp<int>(tables.GroupCount, 0, static_cast<int>(tables.GroupTable.size()));
  script.Groups.reserve(static_cast<size_t>(groups));
  for (int i = 0; i < groups; ++i) {
    const store::TGroupRecord& g = tables.GroupTable[static_cast<size_t>(i)];
    const store::TWaypoint& brf = g.Waypoints[kBriefingSlot];
    const store::TWaypoint& at = brf.Enabled ? brf : g.Waypoints[kStartSlot];
    script.Groups.push_back({at.X, at.Y, g.Iff, vocabulary::GroupLabel(tables, i)});
  }
  script.RunningTime = runningTime;
  return script;
}

// The block's offset depends on both counts, so they are clamped before it is computed. The word
// is read low byte first: bytes 44 and 1 give 44 + 256 = 300.
int StoredRunningTime(const store::TMissionImage& image, const store::MissionTables& tables) {
  const int groups = std::clamp<int>(tables.GroupCount, 0, L::kMaxGroups);
  const int messages = std::clamp<int>(tables.MessageCount, 0, L::kMaxMessages);
  const int at = L::BriefingStart(groups, messages) + L::briefing::kRunningTime;
  if (at + 2 > L::kImageCapacity) return 0;
  const auto& bytes = image.bytes();
  return bytes[static_cast<size_t>(at)] | (bytes[static_cast<size_t>(at) + 1] << 8);
}

int HeldRunningTime(const store::TMissionImage& image, const store::MissionTables& tables) {
  return tables.RunningTimeSet ? tables.RunningTime : StoredRunningTime(image, tables);
}

// Times of 10, 5, 20 give 10, 10, 20. The maximum starts at 0, so a negative time counts as 0.
std::vector<int> EffectiveTimes(std::span<const TBriefingEvent> events) {
  std::vector<int> times;
  times.reserve(events.size());
  int latest = 0;
  for (const TBriefingEvent& e : events) {
    latest = std::max<int>(latest, e.Time);
    times.push_back(latest);
  }
  return times;
}

// Replays the table from a fresh state on each call, so going back in time needs nothing undone.
PreviewState StateAt(std::span<const TBriefingEvent> events, int time) {
  PreviewState state;
  state.Time = time;
  int latest = 0;
  for (const TBriefingEvent& e : events) {
    latest = std::max<int>(latest, e.Time);
    // The running maximum never falls, so once one event is not yet due, none after it is. With
    // times 10, 5, 20 and `time` 10, two events are applied.
    if (latest > time) break;
    Apply(state, e);
    ++state.EventsApplied;
  }
  return state;
}

int EventTime(std::span<const TBriefingEvent> events, int index) {
  if (index < 0 || index >= static_cast<int>(events.size())) return 0;
  int latest = 0;
  for (int i = 0; i <= index; ++i) latest = std::max<int>(latest, events[static_cast<size_t>(i)].Time);
  return latest;
}

// The comparison is strict, so a step leaves behind all events that share the current time: with
// times 10, 5, 20, a step from 10 goes to 20.
std::optional<int> NextEventTime(std::span<const TBriefingEvent> events, int time) {
  int latest = 0;
  for (const TBriefingEvent& e : events) {
    latest = std::max<int>(latest, e.Time);
    if (latest > time) return latest;
  }
  return std::nullopt;
}

// With times 10, 5, 20, a step from 20 or from 15 goes to 10, and one from 10 goes to 0.
int PreviousEventTime(std::span<const TBriefingEvent> events, int time) {
  int previous = 0;
  int latest = 0;
  for (const TBriefingEvent& e : events) {
    latest = std::max<int>(latest, e.Time);
    if (latest >= time) break;
    previous = latest;
  }
  return previous;
}

// The largest raw time is also the largest effective time, so no running maximum per event is
// needed here.
int PreviewLength(std::span<const TBriefingEvent> events, int runningTime) {
  int length = std::max(runningTime, 0);
  for (const TBriefingEvent& e : events) length = std::max<int>(length, e.Time);
  return length;
}

// The index test also covers -1, the state's mark for no text. The result points into `texts`,
// which must outlive it.
std::string_view TextAt(std::span<const std::string> texts, int index) {
  if (index < 0 || index >= static_cast<int>(texts.size())) return {};
  return texts[static_cast<size_t>(index)];
}

std::vector<TextRun> SplitHighlights(std::string_view text) {
  std::vector<TextRun> runs;
  bool highlighted = false;
  std::string current;
  // Stores the run under the flag it was collected with, so it has to be called before the flag
  // changes. The clear gives the moved-from string a definite, empty value.
  const auto flush = [&] {
    if (!current.empty()) runs.push_back({std::move(current), highlighted});
    current.clear();
  };
  for (const char c : text) {
    if (c == '[' || c == ']') {
      const bool opens = c == '[';
      // Only a bracket that changes the flag ends a run: "a[b[c]d" gives plain "a", highlighted
      // "bc" and plain "d".
      if (opens != highlighted) {
        flush();
        highlighted = opens;
      }
      continue;
    }
    current.push_back(c);
  }
  flush();
  return runs;
}

PreviewView ViewAt(const PreviewState& state, double left, double top, double width, double height) {
  return {static_cast<double>(state.CentreX),
          static_cast<double>(state.CentreY),
          DrawnZoom(state.ZoomX),
          DrawnZoom(state.ZoomY),
          left,
          top,
          width,
          height};
}

// Y is subtracted because pixel rows grow downward. In an area 640 pixels wide with Left 0 and a
// zoom of 32, a point one display unit right of the centre lands at 320 + 32 = 352.
PixelPoint MapToPixel(const PreviewView& view, double x, double y) {
  const double s = waypoints::CoordinateScale;
  return {view.Left + view.Width / 2 + (x - view.CentreX) / s * view.ZoomX,
          view.Top + view.Height / 2 - (y - view.CentreY) / s * view.ZoomY};
}

std::vector<waypoints::GridLine> PreviewVerticalLines(const PreviewView& view) {
  const double s = waypoints::CoordinateScale;
  // Half the area's width in display units: 640 pixels at a zoom of 32 reach 10 units to either
  // side of the centre.
  const double half = view.Width / 2 / view.ZoomX;
  const double centre = view.CentreX / s;
  return GridLines(centre - half, centre + half, view.ZoomX,
                   [&](double x) { return MapToPixel(view, x, view.CentreY).X; });
}

std::vector<waypoints::GridLine> PreviewHorizontalLines(const PreviewView& view) {
  const double s = waypoints::CoordinateScale;
  const double half = view.Height / 2 / view.ZoomY;
  const double centre = view.CentreY / s;
  return GridLines(centre - half, centre + half, view.ZoomY,
                   [&](double y) { return MapToPixel(view, view.CentreX, y).Y; });
}

}  // namespace orlu::briefing
