// libFuzzer target on loading a mission from arbitrary bytes. A load either fails with a message and
// leaves the mission held before exactly as it was, or it succeeds, and then saving without edits
// gives the input back (zero bytes completing a short input), loading that gives the same decoded
// tables and saving again gives the same bytes. A violation stops the fuzzer through a trap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/event_stream.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace {

using orlu::store::MissionStore;
using orlu::store::MissionTables;
namespace layout = orlu::store::layout;

constexpr const char* kFuzzFileName = "fuzz.tie";

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void Require(const orlu::Result<void>& result) { Require(result.ok()); }

template <class Array>
bool SamePrefix(const Array& a, const Array& b, int count) {
  return std::equal(a.begin(), a.begin() + count, b.begin());
}

// Whole: every slot of every table, as a failed load must leave them. Counted: the records up to
// their counts and the event parameters the codes take, which is all a mission is made of.
enum class Extent { Whole, Counted };

bool SameTables(const MissionTables& a, const MissionTables& b, Extent extent) {
  if (a.GroupCount != b.GroupCount || a.MessageCount != b.MessageCount || a.EventCount != b.EventCount ||
      a.TagCount != b.TagCount || a.StringCount != b.StringCount || a.QuestionCount != b.QuestionCount) {
    return false;
  }
  if (a.GlobalGoalTriggers != b.GlobalGoalTriggers || a.GlobalGoalAnd != b.GlobalGoalAnd ||
      a.CompletionTexts != b.CompletionTexts || a.FactionNames != b.FactionNames || a.BriefingTags != b.BriefingTags ||
      a.BriefingStrings != b.BriefingStrings || a.QuestionTexts != b.QuestionTexts) {
    return false;
  }
  if (extent == Extent::Whole) {
    return a.GroupTable == b.GroupTable && a.MessageTable == b.MessageTable && a.BriefingEvents == b.BriefingEvents;
  }
  const std::span<const orlu::store::TBriefingEvent> eventsA(a.BriefingEvents.data(), a.EventCount);
  const std::span<const orlu::store::TBriefingEvent> eventsB(b.BriefingEvents.data(), b.EventCount);
  return SamePrefix(a.GroupTable, b.GroupTable, a.GroupCount) &&
         SamePrefix(a.MessageTable, b.MessageTable, a.MessageCount) && orlu::briefing::SameEvents(eventsA, eventsB);
}

// The counts a successful load leaves must index inside their tables.
void RequireCountsInRange(const MissionTables& t) {
  Require(t.GroupCount >= 0 && t.GroupCount <= layout::kMaxGroups);
  Require(t.MessageCount <= layout::kMaxMessages);
  Require(t.EventCount >= 0 && t.EventCount <= layout::briefing::kMaxEvents);
  Require(t.TagCount >= 0 && t.TagCount <= layout::kTagCount);
  Require(t.StringCount >= 0 && t.StringCount <= layout::kStringCount);
  for (const int16_t count : t.QuestionCount) Require(count >= 0 && count <= 5);
}

// Everything a failed load must leave untouched.
struct Snapshot {
  MissionTables tables;
  std::vector<uint8_t> image;
  int imageSize = 0;
  std::string fileName;
  int currentGroup = -1;
};

Snapshot Take(const MissionStore& store) {
  const auto& bytes = store.Image().bytes();
  return Snapshot{store.Tables(), std::vector<uint8_t>(bytes.begin(), bytes.end()), store.ImageSize(),
                  store.MissionFileName(), store.CurrentGroup()};
}

bool Unchanged(const Snapshot& before, const MissionStore& store) {
  const auto& bytes = store.Image().bytes();
  return SameTables(before.tables, store.Tables(), Extent::Whole) &&
         std::equal(before.image.begin(), before.image.end(), bytes.begin(), bytes.end()) &&
         before.imageSize == store.ImageSize() && before.fileName == store.MissionFileName() &&
         before.currentGroup == store.CurrentGroup();
}

// A mission of the editor's own making, saved, so that a failed load has something to keep.
void HoldKnownMission(MissionStore& store) {
  store.NewMission();
  store.SetCurrentGroup(-1);
  Require(store.InsertGroupRecord());
  Require(store.InsertMessageRecord(0));
  MissionTables& t = store.Tables();
  t.GroupTable[0].Name = "Alpha";
  t.MessageTable[0].Text = "Held before the load";
  Require(store.BuildImage());
  store.SetMissionFileName("held.tie");
  store.SetCurrentGroup(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  MissionStore store;  // fresh for every input, so a run depends on its input alone
  HoldKnownMission(store);
  const Snapshot before = Take(store);

  const orlu::Result<void> loaded = store.LoadMissionBytes(input, kFuzzFileName);
  if (!loaded.ok()) {
    Require(!loaded.error().message.empty());
    Require(Unchanged(before, store));
    return 0;
  }
  Require(size <= static_cast<size_t>(layout::kImageCapacity));
  Require(store.MissionFileName() == kFuzzFileName);
  Require(store.ImageSize() == static_cast<int>(size));
  RequireCountsInRange(store.Tables());
  const MissionTables loadedTables = store.Tables();

  // Saving without edits: the input's bytes, followed by zeros where the mission reaches past a
  // short input. Nothing a file holds is dropped, so the saved length is never below the input's.
  const int expectedSize = store.ComputeMissionSize();
  Require(store.BuildImage());
  const int savedSize = store.ImageSize();
  Require(savedSize == expectedSize);
  Require(savedSize >= static_cast<int>(size) && savedSize <= layout::kImageCapacity);
  const auto& image = store.Image().bytes();
  Require(std::equal(input.begin(), input.end(), image.begin()));
  Require(std::all_of(image.begin() + size, image.begin() + savedSize, [](uint8_t b) { return b == 0; }));
  Require(SameTables(loadedTables, store.Tables(), Extent::Whole));  // a save changes no decoded table
  const std::vector<uint8_t> saved(image.begin(), image.begin() + savedSize);

  Require(store.LoadMissionBytes(saved, kFuzzFileName));
  Require(SameTables(loadedTables, store.Tables(), Extent::Counted));
  Require(store.BuildImage());
  Require(store.ImageSize() == savedSize);
  Require(std::equal(saved.begin(), saved.end(), store.Image().bytes().begin()));
  return 0;
}
