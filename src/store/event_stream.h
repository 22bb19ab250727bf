// The briefing event stream: how the timed briefing script is framed in the 800-byte stream area
// of the briefing block (time word, command word, the parameter words the command takes).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "store/event_codes.h"
#include "store/mission_image.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::briefing {

using store::TBriefingEvent;
using EventTable = std::array<TBriefingEvent, store::layout::briefing::kMaxEvents>;

// The number of parameter words command `code` takes in the stream: 0, 1, 2 or 4. Inline: the
// reader and the writer ask it for every event.
[[nodiscard]] inline int ParameterCount(uint16_t code) {
  using namespace command;
  if (code == kDisplayTitle || code == kDisplayMessage || IsHighlight(code)) return 1;
  if (code == kScrollTo || code == kZoomTo) return 2;
  if (IsTag(code)) return 4;
  return 0;
}
// Bytes one event occupies in the stream.
[[nodiscard]] inline int EventSize(const TBriefingEvent& event) { return 4 + 2 * ParameterCount(event.Code); }
// Bytes the events and the end marker occupy.
[[nodiscard]] int StreamSize(std::span<const TBriefingEvent> events);

// An event the stream can carry: time and code in 0-32767, and a time other than 9999, which a
// reader takes for the end marker (the event and every one after it would be lost on the next load).
[[nodiscard]] bool WritableEvent(const TBriefingEvent& event);

// Two event lists are the same when their times, codes and the parameters the codes take agree.
[[nodiscard]] bool SameEvents(std::span<const TBriefingEvent> a, std::span<const TBriefingEvent> b);

// Reads events from the briefing block at image.SectionBase until the first time word 9999.
// Times and codes must lie in 0-32767 and every word must lie inside the stream area; parameter
// words a command does not take are left as `events` holds them. Returns the event count.
[[nodiscard]] Result<int> DecodeEvents(const store::TMissionImage& image, EventTable& events);

// Writes RunningTime at block offset 0, the events from offset 10, the end marker and zero bytes
// through offset 809. Fails with "Range check error", writing nothing, when an event is not
// writable or the stream with its end marker passes the 800-byte area.
[[nodiscard]] Result<void> EncodeEvents(store::TMissionImage& image, std::span<const TBriefingEvent> events,
                                        uint16_t runningTime);

}  // namespace orlu::briefing
