// The layout of a TIE Fighter mission file: section starts, record sizes and header offsets.
// The reader, the writer and group/message insertion take their section numbers from here.
#pragma once

#include <cstdint>

namespace orlu::store::layout {

inline constexpr int kImageCapacity = 32001;  // bytes; indexes 0-32000
inline constexpr int kLastIndex = kImageCapacity - 1;

inline constexpr int kMaxGroups = 51;
inline constexpr int kMaxMessages = 20;
inline constexpr int kTagCount = 32;
inline constexpr int kStringCount = 32;
inline constexpr int kQuestionCount = 20;
inline constexpr int kTextCount = kTagCount + kStringCount + kQuestionCount;  // 84

// Decoded capacities of the texts.
inline constexpr int kNameCapacity = 24;
inline constexpr int kCargoCapacity = 12;
inline constexpr int kFactionCapacity = 12;
inline constexpr int kMessageCapacity = 64;  // the text's own field; it never runs on into the triggers
inline constexpr int kCompletionCapacity = 64;
inline constexpr int kTagCapacity = 32;
inline constexpr int kStringCapacity = 128;
inline constexpr int kQuestionCapacity = 4095;
inline constexpr int kZTextReadLimit = 255;

// Typed texts leave room for their zero byte inside their own field, so that it never lands on a
// byte of the next field. A loaded text that fills its whole field is kept while it is unchanged;
// a changed text longer than its limit is refused, never cut.
inline constexpr int kMessageTextLimit = 63;         // before the triggers at byte 64
inline constexpr int kCompletionTextLimit = 63;      // the sixth line's zero byte would land on header byte 408
inline constexpr int kFactionNameLimit = 11;         // the third name's zero byte would land on header byte 446
inline constexpr int kTagTypedLimit = kTagCapacity;  // a stored longer tag is kept while unchanged
inline constexpr int kStringTypedLimit =
    kStringCapacity;  // likewise for a briefing string  // GetZText keeps this many characters at most

namespace header {
inline constexpr int kSize = 458;
inline constexpr int kGroupCount = 2;
inline constexpr int kMessageCount = 4;
inline constexpr int kSecretOrderWord = 10;
inline constexpr int kCompletionTexts = 24;  // six 64-byte fields
inline constexpr int kCompletionStride = 64;
inline constexpr int kFactionNames = 410;  // three 12-byte fields
inline constexpr int kFactionStride = 12;
}  // namespace header

// Record sizes and the places code outside the field tables needs. Each field's own offset is in
// record_fields.h.
namespace group {
inline constexpr int kSize = 292;
inline constexpr int kOrders = 104;  // three 18-byte orders
inline constexpr int kOrderStride = 18;
inline constexpr int kWaypointCount = 15;
}  // namespace group

namespace order {
inline constexpr int kAlwaysOne = 16;  // the game expects 1 here in every order
}  // namespace order

namespace trigger {
inline constexpr int kSize = 4;
}  // namespace trigger

namespace message {
inline constexpr int kSize = 90;
}  // namespace message

namespace goalset {
inline constexpr int kSize = 28;
inline constexpr int kSetCount = 3;
inline constexpr int kAreaSize = kSize * kSetCount;  // 84
}  // namespace goalset

namespace briefing {
inline constexpr int kSize = 810;
inline constexpr int kRunningTime = 0;
inline constexpr int kMaxRunningTime = 32767;
inline constexpr int kStream = 10;
inline constexpr int kStreamSize = 800;
inline constexpr uint16_t kEndTime = 9999;
inline constexpr uint16_t kEndCode = 34;
inline constexpr int kMaxEvents = (kStreamSize - 4) / 4;  // 199 events of time and code alone
}  // namespace briefing

// Section starts for n groups and m messages.
constexpr int GroupStart(int i) { return header::kSize + group::kSize * i; }
constexpr int MessageStart(int n, int j) { return GroupStart(n) + message::kSize * j; }
constexpr int GoalSetStart(int n, int m, int k) { return MessageStart(n, m) + goalset::kSize * k; }
constexpr int BriefingStart(int n, int m) { return GoalSetStart(n, m, 0) + goalset::kAreaSize; }
constexpr int TextAreaStart(int n, int m) { return BriefingStart(n, m) + briefing::kSize; }

// A mission with nothing in it: header, goal sets, briefing block and 84 empty texts.
inline constexpr int kEmptyMissionSize = TextAreaStart(0, 0) + 2 * kTextCount;  // 1520
static_assert(kEmptyMissionSize == 1520);

}  // namespace orlu::store::layout
