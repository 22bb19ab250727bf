// The field tables: every field of every fixed record, edited alone, writes only its own bytes and
// reads back as edited, so a field added to a table is read and written without more code.
#include "store/record_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "store/mission_store.h"

namespace orlu::store {
namespace {

namespace L = layout;

// Calls `visit(field, value, offset)` for every field of `table` below the arrays of sub-records,
// with the decoded value it fills in `record` and its offset from `base`.
template <class Table, class R, class F>
void ForEachValue(const Table& table, R& record, int base, F&& visit) {
  fields::ForEach(table, [&](const auto& f) {
    using A = typename std::remove_cvref_t<decltype(f)>::Access;
    auto& value = A::Of(record);
    if constexpr (requires { f.fields; }) {
      for (size_t i = 0; i < value.size(); ++i)
        ForEachValue(f.fields, value[i], base + f.offset + f.stride * static_cast<int>(i), visit);
    } else {
      visit(f, value, base + f.offset);
    }
  });
}

template <class T>
T Other(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return !value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value == "Zq" ? "Qz" : "Zq";
  } else {
    return static_cast<T>(value ^ 0x5A);
  }
}

std::vector<uint8_t> Bytes(const MissionStore& store) {
  const auto& image = store.Image().bytes();
  return {image.begin(), image.begin() + store.ImageSize()};
}

// One group and one message with every byte of their records set, and the uncovered ones kept.
MissionStore FilledMission() {
  MissionStore store;
  EXPECT_TRUE(store.InsertGroupRecord().ok());
  EXPECT_TRUE(store.InsertMessageRecord(0).ok());
  EXPECT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> image = Bytes(store);
  auto fill = [&image](int from, int size) {
    for (int i = 0; i < size; ++i) image[static_cast<size_t>(from + i)] = static_cast<uint8_t>(0x41 + i % 26);
  };
  // Patterned bytes everywhere, then short texts, so that every field holds something other than zero.
  fill(L::GroupStart(0), L::group::kSize);
  fill(L::MessageStart(1, 0), L::message::kSize);
  fill(L::GoalSetStart(1, 1, 0), L::goalset::kAreaSize);
  for (int offset : {0, 24, 36}) std::copy_n("Ab", 3, image.begin() + L::GroupStart(0) + offset);
  std::copy_n("Msg", 4, image.begin() + L::MessageStart(1, 0));
  MissionStore loaded;
  EXPECT_TRUE(loaded.LoadMissionBytes(image, "filled.tie").ok());
  return loaded;
}

// Whether the store's image reads back as its tables.
bool ReadsBack(const MissionStore& store) {
  MissionStore reloaded;
  return reloaded.LoadMissionBytes(Bytes(store), "saved.tie").ok() && reloaded.Tables() == store.Tables();
}

// Edits each field of one record alone: the save changes bytes inside the field only (and the zero
// byte after a text), and the saved mission reads back as edited, and as before once the edit is
// taken back.
template <class Table, class Record>
void CheckEveryField(MissionStore& store, const Table& table, Record&& record, int start) {
  ASSERT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> before = Bytes(store);
  int checked = 0;
  ForEachValue(table, record, start, [&](const auto& f, auto& value, int at) {
    SCOPED_TRACE(std::string(f.key) + " at byte " + std::to_string(at - start));
    const auto kept = value;
    value = Other(kept);
    ASSERT_TRUE(store.BuildImage().ok());
    const std::vector<uint8_t> after = Bytes(store);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      ++changed;
      EXPECT_GE(static_cast<int>(i), at);
      EXPECT_LE(static_cast<int>(i), at + f.Width()) << "byte " << i;
    }
    EXPECT_GT(changed, 0);

    EXPECT_TRUE(ReadsBack(store));

    value = kept;
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_TRUE(ReadsBack(store));
    before = Bytes(store);  // a flag stored as neither 0 nor 1 now holds its written byte
    ++checked;
  });
  EXPECT_GT(checked, 0);
}

TEST(RecordFields, EveryFieldOfEveryRecordWritesOnlyItsOwnBytesAndReadsBack) {
  MissionStore store = FilledMission();
  MissionTables& t = store.Tables();
  {
    SCOPED_TRACE("group");
    CheckEveryField(store, fields::kGroupFields, t.GroupTable[0], L::GroupStart(0));
  }
  {
    SCOPED_TRACE("message");
    CheckEveryField(store, fields::kMessageFields, t.MessageTable[0], L::MessageStart(1, 0));
  }
  for (size_t k = 0; k < L::goalset::kSetCount; ++k) {
    SCOPED_TRACE("goal set " + std::to_string(k));
    CheckEveryField(store, fields::kGoalSetFields, fields::GoalSetOf(t, k), L::GoalSetStart(1, 1, static_cast<int>(k)));
  }
  {
    SCOPED_TRACE("header");
    CheckEveryField(store, fields::kHeaderFields, t, 0);
  }
}

TEST(RecordFields, ReadersCheckEachRecordOnceOverTheBytesItsFieldsTake) {
  EXPECT_EQ(fields::Extent<TGroupRecord>(fields::kGroupFields), 288);
  EXPECT_EQ(fields::Extent<TMessageRecord>(fields::kMessageFields), 72);
  EXPECT_EQ(fields::Extent<fields::GoalSet<MissionTables>>(fields::kGoalSetFields), 26);
  EXPECT_EQ(fields::Extent<MissionTables>(fields::kHeaderFields), 446);
}

}  // namespace
}  // namespace orlu::store
