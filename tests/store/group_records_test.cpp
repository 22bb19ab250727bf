// Inserting, deleting, copying and pasting flight-group records, and message records.
#include <gtest/gtest.h>

#include <functional>

#include "store/mission_store.h"

namespace orlu::store {
namespace {

// Checks how MissionStore inserts, deletes, replaces and moves group and message records, both in
// its tables and in the file image built from them. Helpers make small missions; the tests then
// edit records through the store and compare names, counts or whole images. Table edits reach the
// image through BuildImage, so a test builds before it reads bytes. The offsets follow one layout:
// a 458-byte header, 292 bytes per group, 90 bytes per message, then the goals and the briefing.
// Message j of a one-group mission therefore starts at 458 + 292 + 90 * j.
MissionStore MissionOfGroups(int count) {
  MissionStore store;
  for (int i = 0; i < count; ++i) {
    // EXPECT, not ASSERT: a fatal gtest assertion cannot stand in a function that returns a value.
    EXPECT_TRUE(store.InsertGroupRecord().ok());
    // Slot i is the new group only because insertions into a fresh store append; a front insertion
    // would shift the names already given.
    store.Tables().GroupTable[static_cast<size_t>(i)].Name = "G" + std::to_string(i);
  }
  EXPECT_TRUE(store.BuildImage().ok());
  return store;
}

std::vector<std::string> Names(const MissionStore& store) {
  std::vector<std::string> names;
  // The table has slots past GroupCount, so the count bounds the walk.
  for (int i = 0; i < store.Tables().GroupCount; ++i)
    names.push_back(store.Tables().GroupTable[static_cast<size_t>(i)].Name);
  return names;
}

TEST(GroupRecords, InsertTakesThePlaceOfTheCurrentGroup) {
  MissionStore store = MissionOfGroups(5);
  store.SetCurrentGroup(2);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  EXPECT_EQ(Names(store), (std::vector<std::string>{"G0", "G1", "New Group", "G2", "G3", "G4"}));
  // The index stays while the records shift, so the current group is now the new one and G2 sits
  // at 3.
  EXPECT_EQ(store.CurrentGroup(), 2);
  EXPECT_EQ(store.Tables().GroupTable[2], NewGroupRecord());
}

TEST(GroupRecords, InsertAppendsWithoutACurrentGroupOrIntoAnEmptyMission) {
  MissionStore store = MissionOfGroups(2);
  store.SetCurrentGroup(-1);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  EXPECT_EQ(Names(store).back(), "New Group");

  MissionStore empty;
  // An index that matches no group must not stop the first insertion.
  empty.SetCurrentGroup(7);
  ASSERT_TRUE(empty.InsertGroupRecord().ok());
  EXPECT_EQ(empty.Tables().GroupCount, 1);
}

TEST(GroupRecords, InsertAt51GroupsFailsAndChangesNothing) {
  MissionStore store = MissionOfGroups(51);
  const int size = store.ImageSize();
  auto inserted = store.InsertGroupRecord();
  ASSERT_FALSE(inserted.ok());
  EXPECT_EQ(inserted.error().message, "Range check error");
  EXPECT_EQ(store.Tables().GroupCount, 51);
  EXPECT_EQ(store.ImageSize(), size);
}

TEST(GroupRecords, DeleteRemovesTheCurrentGroupOnly) {
  struct Case {
    int current;
    std::vector<std::string> expected;
  };
  // Index 4 is the last group and 0 the first; -1 and 5 lie just outside 0-4 and must delete
  // nothing.
  for (const Case& c : {Case{4, {"G0", "G1", "G2", "G3"}}, Case{0, {"G1", "G2", "G3", "G4"}},
                        Case{-1, {"G0", "G1", "G2", "G3", "G4"}}, Case{5, {"G0", "G1", "G2", "G3", "G4"}}}) {
    MissionStore store = MissionOfGroups(5);
    store.SetCurrentGroup(c.current);
    store.DeleteGroupRecord();
    EXPECT_EQ(Names(store), c.expected) << c.current;
    // The index is not pulled back: after deleting group 4 of 5 it still says 4, one past the last
    // remaining group.
    EXPECT_EQ(store.CurrentGroup(), c.current);
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(store.ImageSize(), store.ComputeMissionSize());
  }
  MissionStore one = MissionOfGroups(1);
  one.SetCurrentGroup(0);
  one.DeleteGroupRecord();
  EXPECT_EQ(one.Tables().GroupCount, 0);
}

TEST(GroupRecords, APastedGroupIsACompleteCopyOfTheCopiedOne) {
  MissionStore store = MissionOfGroups(3);
  ASSERT_TRUE(store.BuildImage().ok());
  // Group 0 carries bytes the editor does not interpret, as the game's missions do.
  std::vector<uint8_t> bytes(store.Image().bytes().begin(), store.Image().bytes().begin() + store.ImageSize());
  // These are bytes 108-115 of the record, between the two halves of its first order; they become
  // 0x44 to 0x4B.
  for (int i = 4; i < 12; ++i) bytes[static_cast<size_t>(458 + 104 + i)] = static_cast<uint8_t>(0x40 + i);
  bytes[458 + 61] = 0x99;
  ASSERT_TRUE(store.LoadMissionBytes(bytes, "copy.tie").ok());
  store.Tables().GroupTable[0].CraftType = 9;  // an edit not yet saved is part of the copy too

  const TGroupRecord record = store.Tables().GroupTable[0];
  // The CraftType edit is only in the tables so far; this build carries it into the image before
  // the record's bytes are taken.
  ASSERT_TRUE(store.BuildImage().ok());
  const GroupBytes copied = store.GroupRecordBytes(0);
  // The paste needs both forms: the decoded record for the table and the raw bytes for what no
  // field covers.
  ASSERT_TRUE(store.ReplaceGroupRecord(2, record, copied).ok());
  ASSERT_TRUE(store.BuildImage().ok());
  const auto& image = store.Image().bytes();
  // Group 2 starts two records in, 2 * 292 = 584, and all its bytes must match, the uninterpreted
  // ones included.
  EXPECT_TRUE(std::equal(copied.begin(), copied.end(), image.begin() + 458 + 584));
  // With three groups the valid indices are 0-2; replacing never appends.
  EXPECT_FALSE(store.ReplaceGroupRecord(3, record, copied).ok());
}

TEST(GroupRecords, MessagesInsertAndDeleteWithTheImageAligned) {
  MissionStore store = MissionOfGroups(1);
  for (int j = 0; j < 20; ++j) ASSERT_TRUE(store.InsertMessageRecord(j).ok());
  EXPECT_FALSE(store.InsertMessageRecord(0).ok());
  store.Tables().MessageTable[19].Text = "last";
  store.DeleteMessageRecord(0);
  EXPECT_EQ(store.Tables().MessageCount, 19);
  EXPECT_EQ(store.Tables().MessageTable[18].Text, "last");
  // The slot freed at the end is reset, so the old text does not linger past the count.
  EXPECT_EQ(store.Tables().MessageTable[19], NewMessageRecord());
  ASSERT_TRUE(store.BuildImage().ok());
  // A new store already has question texts, so their lengths are added to the fixed 1520 bytes and
  // the records.
  EXPECT_EQ(
      store.ImageSize(), 1520 + 292 + 90 * 19 + [&] {
        int sum = 0;
        for (const auto& q : store.Tables().QuestionTexts) sum += static_cast<int>(q.size());
        return sum;
      }());
}

// Question texts that bring the mission to `size` bytes.
void FillTo(MissionStore& store, int size) {
  auto& questions = store.Tables().QuestionTexts;
  // Emptied first, so that the computed size covers everything but these texts and the difference
  // is what they must supply.
  for (auto& q : questions) q.clear();
  int missing = size - store.ComputeMissionSize();
  for (auto& q : questions) {
    // A counted text holds at most 4095 characters, so the filling is spread: 29516 missing bytes
    // become seven full texts and one of 851.
    const int take = std::min(missing, 4095);
    q.assign(static_cast<size_t>(take), 'q');
    missing -= take;
  }
  // Fails if the texts together could not take up the missing bytes.
  ASSERT_EQ(store.ComputeMissionSize(), size);
}

TEST(GroupRecords, InsertionsThatWouldPassTheImageAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<Result<void>(MissionStore&)> insert;
    int recordSize;
  };
  const Case cases[] = {
      {"group", [](MissionStore& s) { return s.InsertGroupRecord(); }, 292},
      {"message", [](MissionStore& s) { return s.InsertMessageRecord(0); }, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store = MissionOfGroups(2);
    ASSERT_TRUE(store.InsertMessageRecord(0).ok());
    // Inserting at the front would move every group, so a refusal that came after the shifting
    // would show in the image.
    store.SetCurrentGroup(0);
    // One byte too many: for a group the mission has 31710 bytes, and 31710 + 292 = 32002 passes
    // the image's 32001.
    FillTo(store, 32001 - c.recordSize + 1);
    ASSERT_TRUE(store.BuildImage().ok());
    const MissionTables before = store.Tables();
    const std::vector<uint8_t> bytes(store.Image().bytes().begin(), store.Image().bytes().begin() + store.ImageSize());
    const auto refused = c.insert(store);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "Range check error");
    // The check without insertion must give the same answer as the insertion itself.
    EXPECT_FALSE((c.recordSize == 292 ? store.CheckGroupInsertion() : store.CheckMessageInsertion()).ok());
    EXPECT_EQ(store.Tables().GroupCount, before.GroupCount);
    EXPECT_EQ(store.Tables().MessageCount, before.MessageCount);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), store.Image().bytes().begin()));

    // One byte less just fits, 31709 + 292 = 32001. The image is not rebuilt in between, so the
    // insertion has to go by the tables' present size.
    FillTo(store, 32001 - c.recordSize);
    ASSERT_TRUE(c.insert(store).ok());
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(store.ImageSize(), 32001);
  }
}

TEST(GroupRecords, TwentyMessagesRefuseTheCheckAsTheInsertion) {
  MissionStore store;
  for (int j = 0; j < 20; ++j) ASSERT_TRUE(store.CheckMessageInsertion().ok() && store.InsertMessageRecord(j).ok());
  EXPECT_FALSE(store.CheckMessageInsertion().ok());
  EXPECT_FALSE(store.InsertMessageRecord(20).ok());
  EXPECT_EQ(store.Tables().MessageCount, 20);
}

// Four messages whose record bytes 72-89, which no field covers, tell them apart.
std::vector<uint8_t> FourMessages() {
  MissionStore store = MissionOfGroups(1);
  for (int j = 0; j < 4; ++j) {
    EXPECT_TRUE(store.InsertMessageRecord(j).ok());
    store.Tables().MessageTable[static_cast<size_t>(j)].Text = "M" + std::to_string(j);
    // The second trigger's amount is byte 71, the last decoded one, right before the filler.
    store.Tables().MessageTable[static_cast<size_t>(j)].Triggers[1].Amount = static_cast<uint8_t>(j);
  }
  EXPECT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> bytes(store.Image().bytes().begin(), store.Image().bytes().begin() + store.ImageSize());
  // Written into the bytes after the build, since no table field reaches them; message 2 gets 0xD2
  // at 1002-1019.
  for (int j = 0; j < 4; ++j) std::fill_n(bytes.begin() + 458 + 292 + 90 * j + 72, 18, static_cast<uint8_t>(0xD0 + j));
  return bytes;
}

TEST(GroupRecords, AMovedMessageTakesItsRecordBytesAlong) {
  const std::vector<uint8_t> original = FourMessages();
  struct Case {
    int from;
    int to;
    std::vector<int> order;  // the old message at each place afterwards
  };
  // The message ends up at index `to` and those between close the gap: moving 0 to 2 brings 1 and
  // 2 forward by one. Moving 2 to 2 succeeds and changes nothing.
  const Case cases[] = {{0, 2, {1, 2, 0, 3}}, {3, 1, {0, 3, 1, 2}}, {1, 2, {0, 2, 1, 3}}, {2, 2, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(original, "four.tie").ok());
    ASSERT_TRUE(store.MoveMessageRecord(c.from, c.to).ok());
    ASSERT_TRUE(store.BuildImage().ok());
    std::vector<uint8_t> expected = original;
    for (int j = 0; j < 4; ++j) {
      const int at = 458 + 292 + 90 * j;
      // Whole 90-byte records are rearranged and the rest of the file stays as it was, so the
      // comparison also catches stray changes elsewhere.
      const int was = 458 + 292 + 90 * c.order[static_cast<size_t>(j)];
      std::copy_n(original.begin() + was, 90, expected.begin() + at);
      EXPECT_EQ(store.Tables().MessageTable[static_cast<size_t>(j)].Text,
                "M" + std::to_string(c.order[static_cast<size_t>(j)]));
    }
    ASSERT_EQ(store.ImageSize(), static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), store.Image().bytes().begin()));
  }
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "four.tie").ok());
  // The target is a final index, not a gap between records, so 4 is out of range for four
  // messages.
  EXPECT_FALSE(store.MoveMessageRecord(0, 4).ok());
  EXPECT_FALSE(store.MoveMessageRecord(-1, 0).ok());
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_TRUE(std::equal(original.begin(), original.end(), store.Image().bytes().begin()));
}

TEST(GroupRecords, DeletingFromAShortFileLeavesZerosWhereTheFileEnded) {
  // One group and one message, the file cut right after the briefing's end marker.
  MissionStore built = MissionOfGroups(1);
  ASSERT_TRUE(built.InsertMessageRecord(0).ok());
  // Deleting the group moves the file's end from 938 to 646. The old X values of waypoints 10-14
  // lie at 646-655 and would show there if not cleared.
  for (auto& w : built.Tables().GroupTable[0].Waypoints) w.X = 0x1111;
  ASSERT_TRUE(built.BuildImage().ok());
  const auto& image = built.Image().bytes();
  // The last 14 bytes are the briefing block's first ten and the four-byte end marker of a stream
  // without events.
  const int streamEnd = 458 + 292 + 90 + 84 + 14;
  const std::vector<uint8_t> cut(image.begin(), image.begin() + streamEnd);

  struct Case {
    const char* what;
    std::function<void(MissionStore&)> remove;
    int removedFrom;
    int removedSize;
  };
  const std::vector<Case> cases = {
      {"group",
       [](MissionStore& s) {
         s.SetCurrentGroup(0);
         s.DeleteGroupRecord();
       },
       458, 292},
      {"message", [](MissionStore& s) { s.DeleteMessageRecord(0); }, 458 + 292, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(cut, "short.tie").ok());
    c.remove(store);
    ASSERT_TRUE(store.BuildImage().ok());
    std::vector<uint8_t> expected = cut;
    expected.erase(expected.begin() + c.removedFrom, expected.begin() + c.removedFrom + c.removedSize);
    expected[c.removedSize == 292 ? 2 : 4] = 0;  // the count word
    // The question texts were cut off with the file, so only the fixed 1520 bytes and the record
    // that remains count; all past the old end must be zero.
    expected.resize(1520 + (c.removedSize == 292 ? 90 : 292), 0);
    const auto& saved = store.Image().bytes();
    ASSERT_EQ(store.ImageSize(), static_cast<int>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), saved.begin()));
  }
}

}  // namespace
}  // namespace orlu::store
