// Editing the briefing script without widgets; see event_editing.h.
#include "briefing/event_editing.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "store/event_codes.h"
#include "vocabulary/naming.h"
#include "waypoints/coordinates.h"

namespace orlu::briefing {

namespace {

using namespace command;

// Turns briefing events into text and fields, reads edited fields back, and changes the event list
// in the mission tables. RowOf decides which parameters a command has, and both
// ShowEventParameters and TakeEventParameters go by it, so a field is read back into the parameter
// it came from. The events in use are the first EventCount entries of a fixed array; InsertEvent
// and DeleteEvent keep them contiguous, and MoveEvent swaps within them. Two limits apply to
// growth, the array's length and the byte size of the stream. Functions that can fail return a
// Result and leave the event or tables as they were.
std::string Fallback(int value) {
  if (value >= 0 && value <= 0xFF) return "($" + vocabulary::HexByte(static_cast<uint8_t>(value)) + ")";
  // Anything outside one byte is shown as its low 16 bits, high byte first: 300 gives ($012C) and
  // -1 gives ($FFFF).
  const auto word = static_cast<uint16_t>(value);
  return "($" + vocabulary::HexByte(static_cast<uint8_t>(word >> 8)) + vocabulary::HexByte(static_cast<uint8_t>(word)) +
         ")";
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

// An integer field: blanks around an optional sign and digits.
Result<int16_t> ParseInteger(std::string_view text) {
  std::string trimmed(text);
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  size_t at = (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+')) ? 1 : 0;
  // Nothing left after the sign means that the field was empty, blank or a lone sign.
  if (at == trimmed.size()) return Error{NotAnIntegerMessage(text)};
  // strtoll would stop quietly at the first character that is not a digit, so "12a" has to be
  // refused here.
  for (size_t i = at; i < trimmed.size(); ++i)
    if (trimmed[i] < '0' || trimmed[i] > '9') return Error{NotAnIntegerMessage(text)};
  // strtoll sets errno only on overflow and never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long long value = std::strtoll(trimmed.c_str(), nullptr, 10);
  if (errno == ERANGE || value < -32768 || value > 32767) return RangeCheckError();
  return static_cast<int16_t>(value);
}

}  // namespace

std::string CommandName(uint16_t code) {
  // Tested before the cast, which would cut 0x0103 down to 3 and give the name of another command.
  if (code > 0xFF) return Fallback(code);
  return vocabulary::CodeName(vocabulary::BriefingCommandTable, static_cast<uint8_t>(code));
}

std::string ColourName(vocabulary::TVocabularyTable iff, int value) {
  if (value < 0 || value > 0xFF) return Fallback(value);
  return vocabulary::CodeName(iff, static_cast<uint8_t>(value));
}

// A negative index, one past the end and an empty slot all give the same out-of-range text.
std::string SlotText(std::span<const std::string> slots, int index) {
  if (index < 0 || static_cast<size_t>(index) >= slots.size() || slots[static_cast<size_t>(index)].empty())
    return std::string(vocabulary::kIndexOutOfRange);
  return slots[static_cast<size_t>(index)];
}

// One past the last filled slot, with gaps included: texts in slots 0 and 5 alone give 6. The loop
// counts from size down to 1, since an unsigned index cannot go below zero.
int SlotBound(std::span<const std::string> slots) {
  for (size_t i = slots.size(); i > 0; --i)
    if (!slots[i - 1].empty()) return static_cast<int>(i);
  return 0;
}

// Only the sign of delta matters, and zero counts as up. With a bound of 4, index 9 steps down to
// 3 but stays at 9 going up, and -2 goes to 0 either way. A bound of zero leaves the index alone.
int StepIndex(int index, int delta, int bound) {
  if (bound <= 0) return index;
  if (delta < 0) {
    if (index > bound - 1) return bound - 1;
    return index > 0 ? index - 1 : 0;
  }
  if (index < 0) return 0;
  return index < bound - 1 ? index + 1 : index;
}

std::string EventListText(const TBriefingEvent& e, const EventSources& s) {
  char time[16];
  // Padded to four places so that the texts after it line up: time 25 gives "  25 ".
  std::snprintf(time, sizeof time, "%4d ", static_cast<int>(e.Time));
  std::string line = time;
  const char sep = s.decimalSeparator;
  const auto coordinate = [sep](int16_t value) { return waypoints::FormatCoordinate(value, sep); };
  const auto& p = e.Params;
  switch (e.Code) {
    case kClearMessages:
      return line + "Clear Messages";
    case kDisplayTitle:
      return line + "Title:" + Quoted(SlotText(s.messages, p[0]));
    case kDisplayMessage:
      return line + "Msg:" + Quoted(SlotText(s.messages, p[0]));
    case kScrollTo:
      return line + "Scroll To X:" + coordinate(p[0]) + " Y:" + coordinate(p[1]);
    case kZoomTo:
      // Zoom values are plain integers, not map coordinates, here and in the parameter fields
      // alike.
      return line + "Zoom To " + std::to_string(p[0]) + "," + std::to_string(p[1]);
    case kClearHighlights:
      return line + "Clear All Highlights";
    case kClearTags:
      return line + "Clear All Tags";
    default:
      break;
  }
  // Highlights and tags are numbered from 1 in the list, so the first highlight code reads as
  // Highlight 1.
  if (IsHighlight(e.Code))
    return line + "Highlight " + std::to_string(e.Code - kFirstHighlight + 1) + " Group " +
           vocabulary::GroupLabel(s.tables, p[0]);
  if (IsTag(e.Code))
    return line + "Tag " + std::to_string(e.Code - kFirstTag + 1) + " " + Quoted(SlotText(s.tags, p[0])) +
           " at X:" + coordinate(p[1]) + " Y:" + coordinate(p[2]) + " (" + ColourName(s.iff, p[3]) + ")";
  // A command that is none of the above shows its time alone.
  return line;
}

ParameterRow RowOf(uint16_t code) {
  if (code == kDisplayTitle || code == kDisplayMessage) return ParameterRow::Message;
  if (code == kScrollTo || code == kZoomTo) return ParameterRow::Coordinates;
  if (IsHighlight(code)) return ParameterRow::Group;
  if (IsTag(code)) return ParameterRow::Tag;
  return ParameterRow::None;
}

// The row follows `code` and not event.Code, so the same parameters can be shown as another
// command would read them. Fields that the row does not use keep their defaults.
ParameterFields ShowEventParameters(const TBriefingEvent& event, uint16_t code, char sep) {
  ParameterFields f;
  f.row = RowOf(code);
  const auto& p = event.Params;
  switch (f.row) {
    case ParameterRow::Message:
    case ParameterRow::Group:
      f.index = p[0];
      break;
    case ParameterRow::Coordinates:
      if (code == kZoomTo) {
        f.x = std::to_string(p[0]);
        f.y = std::to_string(p[1]);
      } else {
        f.x = waypoints::FormatCoordinate(p[0], sep);
        f.y = waypoints::FormatCoordinate(p[1], sep);
      }
      break;
    case ParameterRow::Tag:
      f.index = p[0];
      f.x = waypoints::FormatCoordinate(p[1], sep);
      f.y = waypoints::FormatCoordinate(p[2], sep);
      f.colour = p[3];
      break;
    case ParameterRow::None:
      break;
  }
  return f;
}

Result<void> TakeEventParameters(TBriefingEvent& event, uint16_t code, const ParameterFields& shown,
                                 const ParameterFields& now, char sep) {
  // Works on a copy, so that an error in a later field does not leave the event with half of its
  // parameters changed.
  std::array<int16_t, 4> params = event.Params;
  // A changed holder value; the holders never leave 16 bits, but a damaged one is refused.
  auto holder = [](int value) -> Result<int16_t> {
    if (value < -32768 || value > 32767) return RangeCheckError();
    return static_cast<int16_t>(value);
  };
  auto text = [&](const std::string& field, bool integer) -> Result<int16_t> {
    if (integer) return ParseInteger(field);
    return waypoints::ParseCoordinate(field, sep);
  };
  // Each field is read only when it changed, in the order the row shows them.
  struct Field {
    // An untouched field keeps its stored value exactly, even where its text would not read back
    // as the same number.
    bool changed;
    size_t param;
    std::function<Result<int16_t>()> read;
  };
  std::vector<Field> fields;
  switch (RowOf(code)) {
    case ParameterRow::Message:
    case ParameterRow::Group:
      fields.push_back({now.index != shown.index, 0, [&] { return holder(now.index); }});
      break;
    case ParameterRow::Coordinates: {
      // Captured by value below because it goes out of scope with this case, before the readers
      // run.
      const bool integer = code == kZoomTo;
      fields.push_back({now.x != shown.x, 0, [&, integer] { return text(now.x, integer); }});
      fields.push_back({now.y != shown.y, 1, [&, integer] { return text(now.y, integer); }});
      break;
    }
    case ParameterRow::Tag:
      fields.push_back({now.index != shown.index, 0, [&] { return holder(now.index); }});
      fields.push_back({now.x != shown.x, 1, [&] { return text(now.x, false); }});
      fields.push_back({now.y != shown.y, 2, [&] { return text(now.y, false); }});
      fields.push_back({now.colour != shown.colour, 3, [&] { return holder(now.colour); }});
      break;
    case ParameterRow::None:
      break;
  }
  for (const Field& field : fields) {
    if (!field.changed) continue;
    auto value = field.read();
    // The first bad field ends the reading, so with two bad fields the error is about the one
    // shown first.
    if (!value) return value.error();
    params[field.param] = *value;
  }
  event.Params = params;
  return {};
}

std::string NotAnIntegerMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' is not a valid integer value";
  return message;
}

Result<uint16_t> CheckEventTime(int time) {
  // Zero and 32767 are both accepted; within this range the cast to uint16_t below loses nothing.
  if (time < 0 || time > 32767) return RangeCheckError();
  if (time == store::layout::briefing::kEndTime) return Error{EndTimeMessage()};
  return static_cast<uint16_t>(time);
}

std::string EndTimeMessage() { return "9999 cannot be an event time: it ends the briefing script."; }

std::string StreamFullMessage() {
  return "The briefing script is full: its events and end marker must fit in " +
         std::to_string(store::layout::briefing::kStreamSize) + " bytes.";
}

// Measures a default event, which is what InsertEvent adds apart from the time. A stream filled to
// the last byte still fits.
bool RoomForNewEvent(std::span<const TBriefingEvent> events) {
  return StreamSize(events) + EventSize(TBriefingEvent{}) <= store::layout::briefing::kStreamSize;
}

bool RoomForCommand(std::span<const TBriefingEvent> events, int index, uint16_t code) {
  // An index outside the list has no event to change, so there is nothing to refuse.
  if (index < 0 || static_cast<size_t>(index) >= events.size()) return true;
  TBriefingEvent changed = events[static_cast<size_t>(index)];
  changed.Code = code;
  // Replaces one event's share of the total: a stream of 100 bytes whose event grows from 4 to 8
  // bytes comes to 104.
  const int size = StreamSize(events) - EventSize(events[static_cast<size_t>(index)]) + EventSize(changed);
  return size <= store::layout::briefing::kStreamSize;
}

Result<void> InsertEvent(store::MissionTables& t, int at, uint16_t time) {
  const std::span<const TBriefingEvent> events(t.BriefingEvents.data(), static_cast<size_t>(t.EventCount));
  // Both limits are tested before anything is touched. The first also guarantees the free entry
  // that the shift below moves into.
  if (t.EventCount >= static_cast<int>(t.BriefingEvents.size()) || !RoomForNewEvent(events))
    return Error{StreamFullMessage()};
  // A negative position inserts at the front, and one past the end appends.
  at = std::clamp(at, 0, t.EventCount);
  // Works from the back because the ranges overlap. Inserting at 1 among 3 events moves entry 2 to
  // 3, then 1 to 2, which frees entry 1.
  std::move_backward(t.BriefingEvents.begin() + at, t.BriefingEvents.begin() + t.EventCount,
                     t.BriefingEvents.begin() + t.EventCount + 1);
  t.BriefingEvents[static_cast<size_t>(at)] = TBriefingEvent{.Time = time};
  ++t.EventCount;
  return {};
}

void DeleteEvent(store::MissionTables& t, int at) {
  if (at < 0 || at >= t.EventCount) return;
  // Closes the gap from the front: deleting 1 of 4 events moves entry 2 to 1 and 3 to 2.
  std::move(t.BriefingEvents.begin() + at + 1, t.BriefingEvents.begin() + t.EventCount, t.BriefingEvents.begin() + at);
  --t.EventCount;
  // EventCount has already gone down, so it now indexes the entry left over at the end, which is
  // reset so that no copy of the last event stays behind.
  t.BriefingEvents[static_cast<size_t>(t.EventCount)] = TBriefingEvent{};
}

// Swaps two whole events, times included, and does not sort, so the caller must mind the order of
// times. The entries between them stay put if delta is more than one step. False means that one of
// the positions is outside the list and nothing changed.
bool MoveEvent(store::MissionTables& t, int at, int delta) {
  const int to = at + delta;
  if (at < 0 || at >= t.EventCount || to < 0 || to >= t.EventCount) return false;
  std::swap(t.BriefingEvents[static_cast<size_t>(at)], t.BriefingEvents[static_cast<size_t>(to)]);
  return true;
}

}  // namespace orlu::briefing
