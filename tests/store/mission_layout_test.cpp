// Every decoded field lands at its place in the file, and reads back from there.
#include <gtest/gtest.h>

#include "store/mission_reader.h"
#include "store/mission_store.h"

namespace orlu::store {
namespace {

// Pins the mission file's layout by building images from known tables and looking at single bytes.
// One mission gives its fields telling values, and a table lists the byte expected at each
// absolute offset; loading the image again must give the same records. The other tests cover the
// size of an empty mission, how odd flag values are read and how overlong texts are cut. Offsets
// depend on the counts, since the goals and the briefing follow the group and message records.
// Tables must be built into the image before its bytes are checked.
struct Placed {
  int offset;  // absolute, in a mission of one group and one message
  int value;
};

// One group and one message, every field a distinct value.
MissionStore DistinctMission() {
  MissionStore store;
  EXPECT_TRUE(store.InsertGroupRecord().ok());
  // Inserted so that the goals and the briefing lie behind a record of each kind, as the offset
  // table expects.
  EXPECT_TRUE(store.InsertMessageRecord(0).ok());
  MissionTables& t = store.Tables();
  TGroupRecord& g = t.GroupTable[0];
  g.Name = "Alpha";
  g.Cargo = "Crates";
  g.SpecialCargo = "Plans";
  g.SpecialCraft = 2;
  g.RandomSpecial = true;
  g.CraftType = 7;
  g.CraftCount = 3;
  g.Status = 4;
  g.Warhead = 5;
  g.Beam = 1;
  g.Iff = 6;
  g.PilotSkill = 2;
  g.Markings = 3;
  g.RespondsToOrders = true;
  g.Formation = 11;
  g.Supergroup = 12;
  g.Waves = 13;
  g.PlayerCraft = 14;
  g.ArrivalDifficulty = 15;
  g.ArrivalTrigger1.Condition = 16, g.ArrivalTrigger1.TargetType = 17, g.ArrivalTrigger1.Target = 18,
  g.ArrivalTrigger1.Amount = 19;
  g.ArrivalTrigger2.Condition = 20, g.ArrivalTrigger2.TargetType = 21, g.ArrivalTrigger2.Target = 22,
  g.ArrivalTrigger2.Amount = 23;
  g.ArrivalMinutes = 24;
  g.ArrivalSeconds = 25;
  g.DepartureTrigger.Condition = 26, g.DepartureTrigger.TargetType = 27, g.DepartureTrigger.Target = 28,
  g.DepartureTrigger.Amount = 29;
  g.ArrivalMothership = 30;
  // False is stored as 1 at byte 97, so the expected value cannot be mistaken for a byte nobody
  // wrote.
  g.ArriveByHyperspace = false;
  g.DepartureMothership = 31;
  g.DepartByHyperspace = false;
  for (int k = 0; k < 3; ++k) {
    // The orders count from 40, 50 and 60, so a value shows both its order and its field: 57 is
    // the last field of the second order.
    const auto b = static_cast<uint8_t>(40 + 10 * k);
    g.Orders[static_cast<size_t>(k)] =
        TGroupOrder{static_cast<uint8_t>(b),     static_cast<uint8_t>(b + 1), static_cast<uint8_t>(b + 2),
                    static_cast<uint8_t>(b + 3), static_cast<uint8_t>(b + 4), static_cast<uint8_t>(b + 5),
                    static_cast<uint8_t>(b + 6), static_cast<uint8_t>(b + 7)};
  }
  g.PrimaryCondition = 70, g.PrimaryAmount = 71, g.SecondaryCondition = 72, g.SecondaryAmount = 73;
  g.BonusCondition = 74, g.BonusAmount = 75;
  // The file stores waypoints by column, not one after another: fifteen X words from byte 168,
  // then a block of fifteen words each from 198, 228 and 258. Waypoint 14 thus has its X, 114, at
  // 168 + 28 = 196.
  for (int j = 0; j < 15; ++j)
    g.Waypoints[static_cast<size_t>(j)] = TWaypoint{static_cast<int16_t>(100 + j), static_cast<int16_t>(-200 - j),
                                                    static_cast<int16_t>(300 + j), j % 2 == 0};
  TMessageRecord& msg = t.MessageTable[0];
  msg.Text = "Hello";
  msg.Triggers[0].Condition = 81, msg.Triggers[0].TargetType = 82, msg.Triggers[0].Target = 83,
  msg.Triggers[0].Amount = 84;
  msg.Triggers[1].Condition = 85, msg.Triggers[1].TargetType = 86, msg.Triggers[1].Target = 87,
  msg.Triggers[1].Amount = 88;
  // Four different values in set 1, trigger 1 catch both a wrong set (28 bytes each) and a wrong
  // trigger (4 bytes each).
  t.GlobalGoalTriggers[1][1] = TTrigger{.Condition = 93, .TargetType = 91, .Target = 94, .Amount = 92};
  // AND is stored as 0 and its absence as 1, so set 1 expects 0 at its byte 25 while the untouched
  // sets 0 and 2 expect 1.
  t.GlobalGoalAnd[1] = true;
  // Completion texts take 64 bytes each from 24, so text 5 starts at 344.
  t.CompletionTexts[5] = "Done";
  // Faction names start at 410, 12 bytes apart, which puts name 2 at 434.
  t.FactionNames[2] = "Empire";
  t.BriefingTags[0] = "T";
  t.BriefingStrings[0] = "S";
  t.EventCount = 1;
  // 500 is stored as F4 01 and -8 as F8 FF. Code 6 takes two parameters, so the end marker follows
  // directly, at byte 18 of the block.
  t.BriefingEvents[0] = TBriefingEvent{.Time = 500, .Code = 6, .Params = {7, -8, 0, 0}};
  return store;
}

TEST(MissionLayout, EveryFieldLandsAtItsOffset) {
  MissionStore store = DistinctMission();
  ASSERT_TRUE(store.BuildImage().ok());
  const auto& b = store.Image().bytes();
  const int g = 458;             // the group
  const int msg = 458 + 292;     // the message
  const int goals = msg + 90;    // the global goal sets
  const int brief = goals + 84;  // the briefing block
  // Words appear as two bytes, low byte first: -200 is 0x38, 0xFF. Orders are 18 bytes apart, with
  // four values at bytes 0-3, four at 12-15 and a 1 at byte 16. The briefing starts with 0x0258 =
  // 600, though only an event at 500 was set and no running time. The first string comes 65 bytes
  // after the first tag: 32 length words and one character.
  const std::vector<Placed> table = {
      {2, 1},
      {4, 1},
      {g + 0, 'A'},
      {g + 5, 0},
      {g + 24, 'C'},
      {g + 36, 'P'},
      {g + 48, 2},
      {g + 49, 1},
      {g + 50, 7},
      {g + 51, 3},
      {g + 52, 4},
      {g + 53, 5},
      {g + 54, 1},
      {g + 55, 6},
      {g + 56, 2},
      {g + 57, 3},
      {g + 58, 1},
      {g + 60, 11},
      {g + 62, 12},
      {g + 64, 13},
      {g + 66, 14},
      {g + 73, 15},
      {g + 74, 16},
      {g + 75, 17},
      {g + 76, 18},
      {g + 77, 19},
      {g + 78, 20},
      {g + 81, 23},
      {g + 84, 24},
      {g + 85, 25},
      {g + 86, 26},
      {g + 87, 27},
      {g + 88, 28},
      {g + 89, 29},
      {g + 96, 30},
      {g + 97, 1},
      {g + 98, 31},
      {g + 99, 1},
      {g + 104, 40},
      {g + 105, 41},
      {g + 106, 42},
      {g + 107, 43},
      {g + 116, 44},
      {g + 117, 45},
      {g + 118, 46},
      {g + 119, 47},
      {g + 120, 1},
      {g + 122, 50},
      {g + 140, 60},
      {g + 155, 67},
      {g + 156, 1},
      {g + 158, 70},
      {g + 159, 71},
      {g + 160, 72},
      {g + 161, 73},
      {g + 164, 74},
      {g + 165, 75},
      {g + 168, 100},
      {g + 196, 114},
      {g + 198, 0x38},
      {g + 199, 0xFF},
      {g + 228, 0x2C},
      {g + 229, 1},
      {g + 258, 1},
      {g + 260, 0},
      {g + 286, 1},
      {msg + 0, 'H'},
      {msg + 5, 0},
      {msg + 64, 81},
      {msg + 65, 82},
      {msg + 66, 83},
      {msg + 67, 84},
      {msg + 68, 85},
      {msg + 69, 86},
      {msg + 70, 87},
      {msg + 71, 88},
      {g + 79, 21},
      {g + 80, 22},
      {g + 123, 51},
      {g + 134, 54},
      {g + 137, 57},
      {g + 138, 1},
      {g + 141, 61},
      {g + 152, 64},
      {goals + 28 + 4, 93},
      {goals + 28 + 5, 91},
      {goals + 28 + 6, 94},
      {goals + 28 + 7, 92},
      {goals + 28 + 25, 0},
      {goals + 25, 1},
      {goals + 56 + 25, 1},
      {24 + 64 * 5, 'D'},
      {434, 'E'},
      {brief + 0, 0x58},
      {brief + 1, 0x02},
      {brief + 10, 0xF4},
      {brief + 11, 1},
      {brief + 12, 6},
      {brief + 14, 7},
      {brief + 16, 0xF8},
      {brief + 17, 0xFF},
      {brief + 18, 0x0F},
      {brief + 19, 0x27},
      {brief + 20, 34},
      {brief + 810, 1},
      {brief + 811, 0},
      {brief + 812, 'T'},
      {brief + 813, 0},
      {brief + 875, 1},
      {brief + 877, 'S'},
  };
  for (const Placed& p : table) EXPECT_EQ(b[static_cast<size_t>(p.offset)], p.value) << "offset " << p.offset;
  // The tag and the string add one character each; names and message texts sit in fixed fields and
  // add nothing.
  EXPECT_EQ(
      store.ImageSize(), 1520 + 292 + 90 + 2 + /*questions*/ 0 + [&] {
        int sum = 0;
        for (const auto& q : store.Tables().QuestionTexts) sum += static_cast<int>(q.size());
        return sum;
      }());

  // And it reads back as it was written.
  MissionStore reread;
  ASSERT_TRUE(reread.LoadMissionBytes(std::span(b.data(), static_cast<size_t>(store.ImageSize())), "x.tie").ok());
  // The records are compared whole, so this also covers fields that the offset table does not
  // list.
  EXPECT_EQ(reread.Tables().GroupTable[0], store.Tables().GroupTable[0]);
  EXPECT_EQ(reread.Tables().MessageTable[0], store.Tables().MessageTable[0]);
  EXPECT_EQ(reread.Tables().GlobalGoalTriggers, store.Tables().GlobalGoalTriggers);
  EXPECT_EQ(reread.Tables().GlobalGoalAnd, store.Tables().GlobalGoalAnd);
  EXPECT_EQ(reread.Tables().BriefingEvents[0], store.Tables().BriefingEvents[0]);
  // The tag and string counts were never set by hand; loading works them out from the texts.
  EXPECT_EQ(reread.Tables().TagCount, 1);
  EXPECT_EQ(reread.Tables().StringCount, 1);
}

TEST(MissionLayout, EmptyMissionIs1520Bytes) {
  MissionStore store;
  // A new store comes with question texts, which would add to the fixed size.
  store.Tables().QuestionTexts = {};
  ASSERT_TRUE(store.BuildImage().ok());
  ASSERT_EQ(store.ImageSize(), 1520);
  const auto& b = store.Image().bytes();
  // Without records the briefing block starts at 458 + 84 = 542, and its event stream ten bytes
  // later.
  EXPECT_EQ(b[542], 0);  // RunningTime
  // The stream consists of the end marker alone: 9999 is 0x270F, followed by 34.
  EXPECT_EQ(b[552], 0x0F);
  EXPECT_EQ(b[553], 0x27);
  EXPECT_EQ(b[554], 34);
  // The counted texts start at 542 + 810 = 1352; each empty one is just a zero length word, 168
  // bytes in all.
  for (int i = 1352; i < 1520; ++i) ASSERT_EQ(b[static_cast<size_t>(i)], 0) << i;
}

TEST(MissionLayout, ReadingFollowsTheFlagAndCountRules) {
  MissionStore store;
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> bytes(store.Image().bytes().begin(), store.Image().bytes().begin() + store.ImageSize());
  // 2 is neither of the usual flag values, so it shows what the reader compares with:
  // RandomSpecial and Enabled are true only for 1, and ArriveByHyperspace is false for 2 as it is
  // for 1.
  bytes[458 + 49] = 2;        // RandomSpecial only for 1
  bytes[458 + 97] = 2;        // from the hangar
  bytes[458 + 258] = 2;       // a waypoint enabled word of 2
  // There are no messages, so the goal sets follow the group at once.
  bytes[458 + 292 + 25] = 0;  // AND
  bytes[410] = '1';
  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(bytes, "flags.tie").ok());
  const auto& g = read.Tables().GroupTable[0];
  EXPECT_FALSE(g.RandomSpecial);
  EXPECT_FALSE(g.ArriveByHyperspace);
  EXPECT_FALSE(g.Waypoints[0].Enabled);
  EXPECT_TRUE(read.Tables().GlobalGoalAnd[0]);
  EXPECT_EQ(read.Tables().FactionNames[0], "1");
  EXPECT_EQ(read.Tables().QuestionCount, (std::array<int16_t, 4>{3, 1, 2, 2}));
}

TEST(MissionLayout, CountedTextsAreCutToTheirCapacity) {
  MissionStore store;
  store.Tables().BriefingTags[0] = std::string(32, 't');
  store.Tables().BriefingTags[5] = "x";
  ASSERT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> bytes(store.Image().bytes().begin(), store.Image().bytes().begin() + store.ImageSize());
  // Lengthen tag 0 to 40 characters in the file.
  const int tag0 = 1352;
  // The length's high byte is already zero, so the low byte alone makes it 40.
  bytes[static_cast<size_t>(tag0)] = 40;
  // The characters go in after the length word and the 32 existing ones, so the length stays true
  // and the later texts move on by 8.
  bytes.insert(bytes.begin() + tag0 + 2 + 32, 8, 'u');
  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(bytes, "tags.tie").ok());
  EXPECT_EQ(read.Tables().BriefingTags[0], std::string(32, 't'));
  // Tags 0 and 5 are the two in use; the empty ones between are not counted. Finding tag 5 also
  // shows that reading skipped all 40 characters: after only 32, two of the added ones would be
  // taken for the next length.
  EXPECT_EQ(read.Tables().TagCount, 2);
  // Unedited, the 40 stored characters are written back as they were.
  ASSERT_TRUE(read.BuildImage().ok());
  // The table has just 32 characters of the tag, so the other 8 must come from the bytes that were
  // loaded.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), read.Image().bytes().begin()));
  EXPECT_EQ(read.ImageSize(), static_cast<int>(bytes.size()));
}

}  // namespace
}  // namespace orlu::store
