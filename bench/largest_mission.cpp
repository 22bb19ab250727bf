// The largest mission.
#include "largest_mission.h"

#include <string>

#include "store/layout.h"
#include "store/mission_store.h"
#include "store/mission_types.h"

namespace orlu::bench {
namespace {

using orlu::store::MissionStore;
using orlu::store::MissionTables;
namespace layout = orlu::store::layout;

// `length` printable characters, varied by `salt` so that no two texts are alike.
std::string Text(int length, int salt) {
  std::string text;
  text.reserve(length);
  // The salt moves the starting letter seven places per step and the run wraps after Z: salt 1
  // begins at H, salt 2 at O.
  for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + (salt * 7 + i) % 26));
  return text;
}

void FillGroup(orlu::store::TGroupRecord& g, int i) {
  g.Name = Text(layout::kNameCapacity, i);
  g.Cargo = Text(layout::kCargoCapacity, i + 1);
  g.SpecialCargo = Text(layout::kCargoCapacity, i + 2);
  g.CraftType = static_cast<uint8_t>(1 + i % 40);
  g.CraftCount = static_cast<uint8_t>(1 + i % 6);
  g.Waves = static_cast<uint8_t>(i % 3);
  g.Iff = static_cast<uint8_t>(i % 6);
  g.Supergroup = static_cast<uint8_t>(i % 10);
  g.ArrivalTrigger1.Condition = 1;
  g.ArrivalTrigger1.Target = static_cast<uint8_t>(i);
  g.ArrivalMinutes = static_cast<uint8_t>(i % 60);
  for (int k = 0; k < 3; ++k) {
    g.Orders[k].Order = static_cast<uint8_t>(1 + (i + k) % 30);
    // The modulo keeps the target a valid group index near the end of the table: with 51 groups,
    // group 50 targets 50, 0 and 1.
    g.Orders[k].Target1 = static_cast<uint8_t>((i + k) % layout::kMaxGroups);
  }
  for (int j = 0; j < layout::group::kWaypointCount; ++j) {
    auto& w = g.Waypoints[j];
    // Over 51 groups the base runs from -4000 to 4000, so X stays well inside int16_t.
    w.X = static_cast<int16_t>(160 * i - 4000 + j);
    w.Y = static_cast<int16_t>(-160 * j + 2000);
    w.Z = static_cast<int16_t>(i * j);
    w.Enabled = true;
  }
}

// 51 groups with full names, 20 messages with the longest texts written, the event stream nearly
// full, every tag and string at its capacity and question texts filling the rest to 32001 bytes.
}  // namespace

// Fills a local store, builds its image and returns a copy of the bytes; the first store step that
// fails ends the work and its error is returned.
Result<std::vector<uint8_t>> MakeLargestMission() {
  MissionStore store;
  store.NewMission();
  store.SetCurrentGroup(-1);
  for (int i = 0; i < layout::kMaxGroups; ++i) {
    if (auto r = store.InsertGroupRecord(); !r) return r.error();
  }
  for (int j = 0; j < layout::kMaxMessages; ++j) {
    if (auto r = store.InsertMessageRecord(j); !r) return r.error();
  }
  MissionTables& t = store.Tables();
  for (int i = 0; i < layout::kMaxGroups; ++i) FillGroup(t.GroupTable[i], i);
  for (int j = 0; j < layout::kMaxMessages; ++j) {
    auto& m = t.MessageTable[j];
    m.Text = Text(layout::kMessageTextLimit, j);
    m.Triggers[0].Condition = 1;
    m.Triggers[0].Target = static_cast<uint8_t>(j);
  }
  for (auto& set : t.GlobalGoalTriggers) set[0] = orlu::store::TTrigger{.Condition = 2, .TargetType = 1};
  for (int k = 0; k < 6; ++k) t.CompletionTexts[k] = Text(layout::kCompletionTextLimit, 100 + k);
  for (int k = 0; k < 3; ++k) t.FactionNames[k] = Text(layout::kFactionNameLimit, 110 + k);
  for (int i = 0; i < layout::kTagCount; ++i) t.BriefingTags[i] = Text(layout::kTagCapacity, 200 + i);
  for (int i = 0; i < layout::kStringCount; ++i) t.BriefingStrings[i] = Text(layout::kStringCapacity, 300 + i);
  // Tags, strings and events are written straight into their tables rather than inserted through
  // the store, so their counts are set by hand.
  t.TagCount = layout::kTagCount;
  t.StringCount = layout::kStringCount;

  // Events of four parameters, 12 bytes each, as many as fit with the end marker.
  const int eventCount = (layout::briefing::kStreamSize - 4) / 12;
  for (int e = 0; e < eventCount; ++e) {
    // Times rise by 20 per event and the codes cycle through 18 to 25.
    t.BriefingEvents[e] = orlu::store::TBriefingEvent{
        .Time = static_cast<uint16_t>(20 * e),
        .Code = static_cast<uint16_t>(18 + e % 8),
        .Params = {static_cast<int16_t>(e), static_cast<int16_t>(-e), static_cast<int16_t>(2 * e), 1}};
  }
  t.EventCount = eventCount;

  // The question texts must be empty, and every other text and count already in place, when the
  // size is computed, so that the room is exactly what they may fill.
  t.QuestionTexts.fill(std::string());
  const int room = layout::kImageCapacity - store.ComputeMissionSize();
  for (int q = 0; q < layout::kQuestionCount; ++q) {
    // The remainder goes one character each to the first questions, so the lengths add up to the
    // room: 1003 over 10 questions would give three of 101 and seven of 100.
    const int length = room / layout::kQuestionCount + (q < room % layout::kQuestionCount ? 1 : 0);
    t.QuestionTexts[q] = Text(length, 400 + q);
  }
  // Five is the highest count the fuzz target accepts after a load.
  t.QuestionCount.fill(5);

  if (auto r = store.BuildImage(); !r) return r.error();
  const auto& bytes = store.Image().bytes();
  // Only the first ImageSize() bytes belong to the mission, and they are copied because the store
  // ends with this function.
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + store.ImageSize());
}

}  // namespace orlu::bench
