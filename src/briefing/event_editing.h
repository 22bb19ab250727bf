// Editing the briefing script without widgets: the list line of an event, the parameter fields an
// event shows under a command and how they are taken back, the limits of the stream area and of
// event times, and the table operations of the command list (insert, add, delete, move).
//
// Text slots are named by index and never move: an index that names no text (outside 0-31 or an
// empty slot), and a group index past the groups, is shown as "Index out of range" and kept.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/event_stream.h"
#include "store/mission_types.h"
#include "store/result.h"
#include "vocabulary/vocabulary.h"

namespace orlu::briefing {

// The caption of command `code`: its row of BriefingCommandTable, or the fallback "($XX)"; a code
// past one byte shows all its hexadecimal digits, so that it is never mistaken for a table code.
[[nodiscard]] std::string CommandName(uint16_t code);
// The caption of a tag colour: the IFF row of `value`, or the fallback text.
[[nodiscard]] std::string ColourName(vocabulary::TVocabularyTable iff, int value);

// The text in slot `index`, or "Index out of range" when the index is outside the slots or the
// slot is empty.
[[nodiscard]] std::string SlotText(std::span<const std::string> slots, int index);
// The last non-empty slot plus one: how far the tag and message steppers reach.
[[nodiscard]] int SlotBound(std::span<const std::string> slots);
// One step of a tag or message stepper (delta -1 or +1) within 0 .. bound - 1. An index outside
// that range comes into it: down from past the bound goes to the last slot, up from below 0 to 0.
[[nodiscard]] int StepIndex(int index, int delta, int bound);

// What the list line and the editor fields need besides the event.
struct EventSources {
  std::span<const std::string> tags;      // the 32 tag slots as the page shows them
  std::span<const std::string> messages;  // the 32 message slots
  const store::MissionTables& tables;     // the flight groups
  vocabulary::TVocabularyTable iff;       // the colour names
  char decimalSeparator = '.';
};

// The line of the command list: the time as "%4d ", then the command's text.
[[nodiscard]] std::string EventListText(const TBriefingEvent& event, const EventSources& sources);

// The one parameter row a command shows.
enum class ParameterRow { None, Message, Coordinates, Group, Tag };
[[nodiscard]] ParameterRow RowOf(uint16_t code);

// The values of the editor's parameter fields: the holder value of the tag, message or group
// control, the two coordinate edits and the colour button.
struct ParameterFields {
  ParameterRow row = ParameterRow::None;
  int index = 0;
  std::string x;
  std::string y;
  int colour = 0;
  bool operator==(const ParameterFields&) const = default;
};

// The fields of `event` under command `code` (the event's own or one just chosen). Nothing of the
// event changes.
[[nodiscard]] ParameterFields ShowEventParameters(const TBriefingEvent& event, uint16_t code, char decimalSeparator);

// Writes into `event` the fields of `now` that differ from `shown` (what ShowEventParameters gave
// for the same code), so an untouched field keeps its stored value exactly (a coordinate's text is
// rounded). Parameters the row does not show keep their values. A field that is no number fails
// with the number parser's message, a value outside 16 bits with "Range check error"; on failure
// nothing of the event changes.
[[nodiscard]] Result<void> TakeEventParameters(TBriefingEvent& event, uint16_t code, const ParameterFields& shown,
                                               const ParameterFields& now, char decimalSeparator);

// "'%s' is not a valid integer value".
[[nodiscard]] std::string NotAnIntegerMessage(std::string_view text);

// An event time: 0-32767 but not 9999, which ends the stream.
[[nodiscard]] Result<uint16_t> CheckEventTime(int time);
[[nodiscard]] std::string EndTimeMessage();

// The refusal of an event or command change that would not fit the stream area.
[[nodiscard]] std::string StreamFullMessage();
// Whether one more event (a "No command", four bytes) fits the stream area.
[[nodiscard]] bool RoomForNewEvent(std::span<const TBriefingEvent> events);
// Whether the events still fit when event `index` takes command `code`.
[[nodiscard]] bool RoomForCommand(std::span<const TBriefingEvent> events, int index, uint16_t code);

// The table operations of the command list. Each keeps the hidden parameters of the events it
// moves; slots past the count hold empty events.
// An empty event with `time` in slot `at` (0..EventCount), the later ones one slot up; refused
// with StreamFullMessage when it would not fit.
[[nodiscard]] Result<void> InsertEvent(store::MissionTables& tables, int at, uint16_t time);
// Removes event `at`; the later ones move one slot down.
void DeleteEvent(store::MissionTables& tables, int at);
// Swaps events `at` and `at + delta` (delta -1 or +1); false when either is not an event.
bool MoveEvent(store::MissionTables& tables, int at, int delta);

}  // namespace orlu::briefing
