// Writing is faithful: an edit changes only the bytes it must, and uninterpreted bytes survive.
#include <gtest/gtest.h>

#include <functional>

#include "store/group_references.h"
#include "store/mission_store.h"
#include "support/core_fixtures.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

// Returns a copy, so a snapshot taken before an edit stays as it was when the store builds its
// image again. ImageSize() sets the end, since the buffer behind Image() may hold more than the
// mission. With two iterators, the braces pick the vector's range constructor.
std::vector<uint8_t> Bytes(const MissionStore& store) {
  const auto& b = store.Image().bytes();
  return {b.begin(), b.begin() + store.ImageSize()};
}

// Offsets at which two images differ.
std::vector<int> Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Offsets come out in ascending order, so tests can compare the result with a literal list.
  std::vector<int> at;
  // Running to the longer size makes a length difference count as changed bytes: sizes 3 and 5
  // with equal starts give offsets 3 and 4. The bounds tests come first in the condition so that
  // neither vector is read past its end.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(static_cast<int>(i));
  return at;
}

// A mission of three groups, two messages and two events whose uninterpreted bytes are all set,
// loaded from its bytes as a file of the game would be.
std::vector<uint8_t> MissionWithKeptBytes() {
  // The mission is built in two stages: the store writes a valid image, then a copy of it is
  // patched at fixed offsets. The offsets hold only for three groups of 292 bytes and two messages
  // of 90, so a change to these counts means changing the arithmetic below and in the tests that
  // use it.
  MissionStore store;
  // EXPECT rather than ASSERT, here and in the other helper that returns bytes, because
  // googletest's fatal assertions only work in functions returning void.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(store.InsertGroupRecord().ok());
  EXPECT_TRUE(store.InsertMessageRecord(0).ok());
  EXPECT_TRUE(store.InsertMessageRecord(1).ok());
  MissionTables& t = store.Tables();
  for (int i = 0; i < 3; ++i) t.GroupTable[static_cast<size_t>(i)].Name = "Group " + std::to_string(i);
  t.MessageTable[0].Text = "First";
  t.MessageTable[1].Text = "Second";
  t.EventCount = 2;
  t.BriefingEvents[0] = {.Time = 10, .Code = 4, .Params = {0, 0, 0, 0}};
  t.BriefingEvents[1] = {.Time = 500, .Code = 18, .Params = {0, 239, -80, 1}};
  t.BriefingTags[0] = "Convoy";
  t.BriefingStrings[0] = "Title";
  EXPECT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> bytes = Bytes(store);
  // Writes into the local copy, not the store. Most regions get a marker value of their own, so a
  // byte that turns up in the wrong place can be traced to where it came from.
  auto fill = [&](int from, int count, uint8_t value) {
    for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(from + i)] = value;
  };
  fill(0, 2, 0xA1);
  fill(6, 4, 0xA2);
  fill(12, 12, 0xA3);
  fill(446, 12, 0xA4);
  for (int i = 0; i < 3; ++i) {
    // The header takes 458 bytes and a group record 292, so the records start at 458, 750 and
    // 1042.
    const int g = 458 + 292 * i;
    // This marker and the order bytes below differ per group, so a record whose kept bytes were
    // swapped with a neighbour's is noticed.
    bytes[static_cast<size_t>(g + 61)] = static_cast<uint8_t>(0xB0 + i);
    fill(g + 67, 6, 0xB5);
    fill(g + 104 + 4, 8, static_cast<uint8_t>(0xC0 + i));  // order bytes 4-11
    // A new group gets 1 in this byte, so the 0 shows whether the writer leaves a loaded value
    // alone or puts its default back.
    bytes[static_cast<size_t>(g + 104 + 16)] = 0;          // the game's own missions hold other values here
    fill(g + 162, 2, 0xC5);
    fill(g + 288, 4, 0xC6);
  }
  // Messages follow the last group, at 1334. Of a message's 90 bytes, 64 hold the text and 8 the
  // two triggers, which leaves the 18 filled here.
  const int msg = 458 + 292 * 3;
  fill(msg + 72, 18, 0xD1);
  fill(msg + 90 + 72, 18, 0xD2);
  const int goals = msg + 180;
  // A goal set has 28 bytes: two triggers of 4, then 17 kept bytes, the AND/OR byte at 25 and 2
  // more kept bytes.
  for (int k = 0; k < 3; ++k) {
    fill(goals + 28 * k + 8, 17, static_cast<uint8_t>(0xE0 + k));
    // A new mission stores OR as 1. With 7 here, a writer that turned the flag back into its
    // default byte would alter an unedited mission.
    bytes[static_cast<size_t>(goals + 28 * k + 25)] = 7;  // OR, stored as 7
    fill(goals + 28 * k + 26, 2, 0xE5);
  }
  const int brief = goals + 84;
  // Low byte first: 0x0320 is 800. The store itself wrote 600, the last event's time of 500 plus
  // 100, so a recomputed length can be told from a kept one.
  bytes[static_cast<size_t>(brief)] = 0x20;  // RunningTime 800, not 600
  bytes[static_cast<size_t>(brief + 1)] = 0x03;
  fill(brief + 2, 8, 0xF1);
  // Counted from the start of the block this fills bytes 36 to 55, the same range the running time
  // test expects to be cleared when the events are rewritten.
  fill(brief + 10 + 4 + 6 + 12 + 4, 20, 0xF2);    // after the end marker
  // The store wrote 2 here for the default question, so 7 can only survive if the writer leaves
  // the word alone.
  bytes[10] = 7;                                  // SecretOrderWord as the game left it
  bytes.insert(bytes.end(), {0xFA, 0xFB, 0xFC});  // bytes after the last question text
  return bytes;
}

// The base case for the edit tests: if loading and building alone changed a byte, their
// differences would mean nothing. The computed size has to count the three trailing bytes as well,
// or it would fall short of the original.
TEST(MissionWriter, AnUneditedMissionWithKeptBytesComesBackUnchanged) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "kept.tie").ok());
  EXPECT_EQ(store.ComputeMissionSize(), static_cast<int>(original.size()));
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(Bytes(store), original);
}

struct EditCase {
  const char* what;
  // Runs on the tables of a freshly loaded store, so no case sees the edit of another.
  std::function<void(MissionTables&)> edit;
  int from;  // the only bytes that may change: [from, from + count)
  int count;
};

TEST(MissionWriter, AnEditChangesOnlyItsOwnBytes) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  const int g1 = 458 + 292;
  const int msg = 458 + 292 * 3;
  const int goals = msg + 180;
  // A shortened text may change its new characters and its zero byte, no more: "Group 1" becoming
  // "G1" is allowed 3 bytes, and the old letters behind them stay. Waypoints are stored as
  // separate runs of two-byte words, Y from 198 and Enabled from 258, so waypoint 3 is 6 bytes
  // into each run. A trigger's target is its third byte, its amount the fourth.
  const std::vector<EditCase> cases = {
      {"craft type", [](MissionTables& t) { t.GroupTable[1].CraftType = 9; }, g1 + 50, 1},
      {"shorter name", [](MissionTables& t) { t.GroupTable[1].Name = "G1"; }, g1 + 0, 3},
      {"waypoint Y", [](MissionTables& t) { t.GroupTable[1].Waypoints[3].Y = -2; }, g1 + 198 + 6, 2},
      {"waypoint enabled", [](MissionTables& t) { t.GroupTable[1].Waypoints[3].Enabled = true; }, g1 + 258 + 6, 2},
      {"hyperspace flag", [](MissionTables& t) { t.GroupTable[1].ArriveByHyperspace = false; }, g1 + 97, 1},
      {"order repeat", [](MissionTables& t) { t.GroupTable[1].Orders[2].Repeat = 4; }, g1 + 140 + 3, 1},
      {"message trigger", [](MissionTables& t) { t.MessageTable[1].Triggers[1].Amount = 3; }, msg + 90 + 71, 1},
      {"message text", [](MissionTables& t) { t.MessageTable[0].Text = "Hi"; }, msg, 3},
      {"goal AND", [](MissionTables& t) { t.GlobalGoalAnd[2] = true; }, goals + 56 + 25, 1},
      {"goal trigger", [](MissionTables& t) { t.GlobalGoalTriggers[0][1].Target = 5; }, goals + 6, 1},
      {"completion text", [](MissionTables& t) { t.CompletionTexts[2] = "Won"; }, 24 + 128, 4},
      {"faction name", [](MissionTables& t) { t.FactionNames[1] = "Rebels"; }, 422, 7},
      {"group count word untouched by a text edit", [](MissionTables& t) { t.GroupTable[0].Cargo = "Ore"; }, 458 + 24,
       4},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(original, "edit.tie").ok());
    c.edit(store.Tables());
    ASSERT_TRUE(store.BuildImage().ok());
    const auto changed = Diff(original, Bytes(store));
    // Without this, a writer that ignored the edit would pass, because the loop below has nothing
    // to check when no byte changed.
    EXPECT_FALSE(changed.empty());
    for (int at : changed) EXPECT_TRUE(at >= c.from && at < c.from + c.count) << "byte " << at;
  }
}

// A name of 24 characters leaves no room for a zero byte in its own field, so that byte would land
// at 482, on the first character of Cargo. Cargo itself is unedited between the two builds, yet it
// must still read "Ore" afterwards.
TEST(MissionWriter, ATextFillingItsFieldRewritesTheNeighbourItOverwrites) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "full.tie").ok());
  store.Tables().GroupTable[0].Cargo = "Ore";
  ASSERT_TRUE(store.BuildImage().ok());
  // Taken after the cargo edit, so that the comparison below shows the effect of the name alone.
  const std::vector<uint8_t> withCargo = Bytes(store);
  store.Tables().GroupTable[0].Name = std::string(24, 'N');
  ASSERT_TRUE(store.BuildImage().ok());
  const auto after = Bytes(store);
  // The allowed range is the name's 24 bytes plus the 4 of "Ore" and its zero byte.
  for (int at : Diff(withCargo, after)) EXPECT_TRUE(at >= 458 && at < 458 + 24 + 4) << at;
  MissionStore reread;
  ASSERT_TRUE(reread.LoadMissionBytes(after, "full.tie").ok());
  EXPECT_EQ(reread.Tables().GroupTable[0].Name, std::string(24, 'N'));
  EXPECT_EQ(reread.Tables().GroupTable[0].Cargo, "Ore");
}

// A changed text longer than its typed limit is refused whole, never cut; one at the limit keeps
// its zero byte inside its own field.
TEST(MissionWriter, ChangedTextsPastTheirTypedLimitAreRefused) {
  struct Case {
    const char* what;
    // With extra 0 the text is exactly at its limit, with 1 it is one character past it.
    std::function<void(MissionTables&, int extra)> set;
    int zeroAt;  // where the zero byte of the text at its limit lands
    const char* refusal;
  };
  // The store has no groups, so the message starts right after the header at 458. Refusals count
  // from one while the tables count from zero, which is why CompletionTexts[5] is reported as
  // completion text 6. The zero bytes land at 521, 407 and 445, the last byte of each field.
  const Case cases[] = {
      {"message", [](MissionTables& t, int extra) { t.MessageTable[0].Text = std::string(63 + extra, 'm'); }, 458 + 63,
       "Range check error: in-flight message 1 has 64 characters, at most 63"},
      {"completion text", [](MissionTables& t, int extra) { t.CompletionTexts[5] = std::string(63 + extra, 'c'); },
       24 + 5 * 64 + 63, "Range check error: completion text 6 has 64 characters, at most 63"},
      {"faction name", [](MissionTables& t, int extra) { t.FactionNames[2] = std::string(11 + extra, 'f'); },
       410 + 24 + 11, "Range check error: faction name 3 has 12 characters, at most 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store;
    ASSERT_TRUE(store.InsertMessageRecord(0).ok());
    // This condition is stored at 458 + 64, directly behind the message text, and is a sentinel: a
    // zero byte written one place too far would replace the 5.
    store.Tables().MessageTable[0].Triggers[0].Condition = 5;
    ASSERT_TRUE(store.BuildImage().ok());
    const std::vector<uint8_t> before = Bytes(store);

    c.set(store.Tables(), 1);
    const auto refused = store.BuildImage();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, c.refusal);
    // The refusal must come before anything is written, so the image still equals the snapshot.
    EXPECT_EQ(Bytes(store), before);

    // The same store goes on after the refusal: bringing the text back to its limit is enough for
    // the next build to succeed.
    c.set(store.Tables(), 0);
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(store.Image().bytes()[static_cast<size_t>(c.zeroAt)], 0);
    EXPECT_EQ(store.Image().bytes()[458 + 64], 5);
  }
}

TEST(MissionWriter, LoadedTextsFillingTheirFieldsAreKeptWhileUnchanged) {
  std::vector<uint8_t> bytes = test::MissionWithFullMessage();
  // Bytes 344 to 407, the whole field, leave no zero byte inside it; the one at 408 ends the text.
  std::fill_n(bytes.begin() + 24 + 5 * 64, 64, uint8_t{'c'});  // the sixth completion line runs on to 408
  bytes[408] = 0;
  std::fill_n(bytes.begin() + 410 + 24, 12, uint8_t{'f'});  // the third faction name runs on to 446
  bytes[446] = 0;
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(bytes, "full.tie").ok());
  // 64 and 12 characters are one more than may be typed into these fields. The limit applies to
  // changed texts, so loaded ones that are still as stored are not reported.
  EXPECT_EQ(store.Tables().CompletionTexts[5].size(), 64u);
  EXPECT_EQ(store.Tables().FactionNames[2].size(), 12u);
  EXPECT_EQ(store.FindOverlongText(store.Tables()), std::nullopt);
  // An unrelated edit makes the build write something; only the waves byte of the first group, at
  // 522, may differ.
  store.Tables().GroupTable[0].Waves = 2;
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(Diff(bytes, Bytes(store)), (std::vector<int>{458 + 64}));

  // The same text at another message's place is a change.
  MissionTables moved = store.Tables();
  // Works on a copy of the tables, so the store's own stay as loaded. A text is compared with what
  // is stored at its own index: the 64 characters are accepted at message 0 but count as newly
  // entered at message 1. The fault holds the index from zero.
  moved.MessageCount = 2;
  moved.MessageTable[1] = moved.MessageTable[0];
  moved.MessageTable[0].Text = "short";
  EXPECT_EQ(store.FindOverlongText(moved),
            (TextLimitFault{TextLimitFault::Field::MessageText, 1, 64, layout::kMessageTextLimit}));
}

// A message text filling its 64 bytes is read from them alone: it never takes in the trigger bytes
// after it, so a renumbered or edited trigger leaves the text and its 64th character alone.
TEST(MissionWriter, AMessageFillingItsFieldSurvivesTriggerEditsAndGroupRenumbering) {
  const std::vector<uint8_t> original = test::MissionWithFullMessage();
  const int m = test::kFullMessageStart;
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "full.tie").ok());
  const TMessageRecord& message = store.Tables().MessageTable[0];
  EXPECT_EQ(message.Text, std::string(original.begin() + m, original.begin() + m + 64));
  // The trigger's first byte, 2, comes straight after the 64th character. A reader looking for a
  // zero byte would run on into it and take trigger bytes for text.
  EXPECT_EQ(message.Triggers[0], (TTrigger{.Condition = 2, .TargetType = 1, .Target = 1, .Amount = 3}));

  {
    SCOPED_TRACE("a trigger edit");
    MissionStore edited;
    ASSERT_TRUE(edited.LoadMissionBytes(original, "full.tie").ok());
    edited.Tables().MessageTable[0].Triggers[1].Amount = 9;
    ASSERT_TRUE(edited.BuildImage().ok());
    // 64 bytes of text, 4 for the first trigger and 3 more to the amount of the second make 71.
    EXPECT_EQ(Diff(original, Bytes(edited)), (std::vector<int>{m + 71}));
  }
  {
    SCOPED_TRACE("insert a group, save, delete it, save");
    MissionStore edited;
    ASSERT_TRUE(edited.LoadMissionBytes(original, "full.tie").ok());
    // Inserting before the first group moves the message down by 292 bytes and raises the group
    // numbers that triggers refer to, so both the place and the content of the bytes behind the
    // text change.
    edited.SetCurrentGroup(0);
    ASSERT_TRUE(edited.InsertGroupRecord().ok());
    // The test renumbers in a step of its own after the insertion, and does the reverse after the
    // deletion. The two must be paired, or the trigger's target would not return from 2 to 1 and
    // the final comparison would fail.
    RenumberGroupReferences(edited.Tables(), 0, RenumberDirection::Up);
    ASSERT_TRUE(edited.BuildImage().ok());
    EXPECT_EQ(edited.Tables().MessageTable[0].Triggers[0].Target, 2);
    EXPECT_EQ(edited.Image().bytes()[static_cast<size_t>(m + 292 + 63)], original[static_cast<size_t>(m + 63)]);
    edited.DeleteGroupRecord();
    RenumberGroupReferences(edited.Tables(), 0, RenumberDirection::Down);
    ASSERT_TRUE(edited.BuildImage().ok());
    EXPECT_EQ(Bytes(edited), original);
  }
}

TEST(MissionWriter, EditedEventsKeepOrRaiseTheRunningTime) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  const int brief = 458 + 292 * 3 + 180 + 84;
  // Reads the built image rather than the tables, low byte first, because what matters here is the
  // length that was written.
  auto runningTime = [&](const MissionStore& s) {
    const auto& b = s.Image().bytes();
    return b[static_cast<size_t>(brief)] | (b[static_cast<size_t>(brief) + 1] << 8);
  };
  struct Case {
    const char* what;
    std::function<void(MissionTables&)> edit;
    int expected;
  };
  // Changed events ask for the last time plus 100, but a larger held length stays. 650 gives 750,
  // so 800 is kept; 800 gives 900, which replaces it. Editing a parameter also changes the events,
  // yet 500 plus 100 is still below 800. With no events the length drops to 0 instead of being
  // kept.
  const std::vector<Case> cases = {
      {"unchanged", [](MissionTables&) {}, 800},
      {"a parameter edited", [](MissionTables& t) { t.BriefingEvents[1].Params[1] = 100; }, 800},
      {"last time below the held value", [](MissionTables& t) { t.BriefingEvents[1].Time = 650; }, 800},
      {"last time at the held value", [](MissionTables& t) { t.BriefingEvents[1].Time = 800; }, 900},
      {"no events left", [](MissionTables& t) { t.EventCount = 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(original, "events.tie").ok());
    c.edit(store.Tables());
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(runningTime(store), c.expected);
    const auto after = Bytes(store);
    // The eight bytes between the length and the event stream are uninterpreted, so they survive
    // even when the stream is rewritten or emptied.
    for (int i = 2; i < 10; ++i) EXPECT_EQ(after[static_cast<size_t>(brief + i)], 0xF1);  // kept
  }
  // Once the events change, the area after the end marker is cleared.
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "events.tie").ok());
  // Changing one time is enough to have the whole stream written again, which clears the 0xF2
  // markers up to the end of the 810-byte block.
  store.Tables().BriefingEvents[0].Time = 20;
  ASSERT_TRUE(store.BuildImage().ok());
  const auto after = Bytes(store);
  for (int i = 10 + 4 + 6 + 12 + 4; i < 810; ++i) ASSERT_EQ(after[static_cast<size_t>(brief + i)], 0) << i;
}

// The three builds run on one store in sequence. The word loaded as 7 outlasts an edit to question
// 0, since only question 5, the first secret one, decides it. The boundary lies between 30 and 31
// characters: 31 gives 1, 30 gives 2.
TEST(MissionWriter, SecretOrderWordFollowsOnlyAnEditedFirstSecretQuestion) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "secret.tie").ok());
  store.Tables().QuestionTexts[0] = "Another officer question";
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(store.Image().bytes()[10], 7);
  store.Tables().QuestionTexts[5] = std::string(31, 'q');
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(store.Image().bytes()[10], 1);
  store.Tables().QuestionTexts[5] = std::string(30, 'q');
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(store.Image().bytes()[10], 2);
}

TEST(MissionWriter, EditedTextsMoveTheKeptOnesAndTheTrailingBytes) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "texts.tie").ok());
  store.Tables().BriefingTags[0] = "Convoy leader";
  // Asked before the build, so the size must come from the edited tables, not from the image:
  // "Convoy" has 6 characters, "Convoy leader" 13.
  EXPECT_EQ(store.ComputeMissionSize(), static_cast<int>(original.size()) + 7);
  ASSERT_TRUE(store.BuildImage().ok());
  const auto after = Bytes(store);
  ASSERT_EQ(after.size(), original.size() + 7);
  EXPECT_EQ(std::vector<uint8_t>(after.end() - 3, after.end()), (std::vector<uint8_t>{0xFA, 0xFB, 0xFC}));
  MissionStore reread;
  ASSERT_TRUE(reread.LoadMissionBytes(after, "texts.tie").ok());
  EXPECT_EQ(reread.Tables().BriefingTags[0], "Convoy leader");
  EXPECT_EQ(reread.Tables().BriefingStrings[0], "Title");
  EXPECT_EQ(reread.Tables().QuestionTexts, store.Tables().QuestionTexts);

  // And shorter than it was at first: the texts after it and the trailing bytes move back.
  store.Tables().BriefingTags[0] = "C";
  // A second build on the same store, going from 13 characters to 1. The result is compared with
  // the loaded mission, not the previous build: 6 down to 1 makes it 5 bytes shorter.
  ASSERT_TRUE(store.BuildImage().ok());
  const auto shorter = Bytes(store);
  ASSERT_EQ(shorter.size(), original.size() - 5);
  EXPECT_EQ(std::vector<uint8_t>(shorter.end() - 3, shorter.end()), (std::vector<uint8_t>{0xFA, 0xFB, 0xFC}));
  MissionStore again;
  ASSERT_TRUE(again.LoadMissionBytes(shorter, "texts.tie").ok());
  // Compares the complete tables, so a text that moved by the wrong distance would show even if
  // its neighbours were right.
  EXPECT_TRUE(again.Tables() == store.Tables());
}

TEST(MissionWriter, KeptBytesTravelWithTheirSectionsThroughInsertionAndDeletion) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "shift.tie").ok());
  store.SetCurrentGroup(1);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  // Checked before any build: the insertion itself opens the gap of 292 bytes in the image.
  EXPECT_EQ(store.ImageSize(), static_cast<int>(original.size()) + 292);
  // The mission has two messages, so index 2 appends one, adding 90 bytes before the goals.
  ASSERT_TRUE(store.InsertMessageRecord(2).ok());
  ASSERT_TRUE(store.BuildImage().ok());
  const auto grown = Bytes(store);
  // Group 1's record moved to group 2 with every byte; the sections after the messages keep theirs.
  EXPECT_TRUE(std::equal(original.begin() + 458 + 292, original.begin() + 458 + 584, grown.begin() + 458 + 584));
  const int oldTail = 458 + 292 * 3 + 180;
  // Four groups and three messages of 90 bytes now come before the goal sets. Comparing from there
  // to the original's end covers goals, briefing, texts and trailing bytes at once.
  const int newTail = 458 + 292 * 4 + 270;
  EXPECT_TRUE(std::equal(original.begin() + oldTail, original.end(), grown.begin() + newTail));
  // The inserted group holds NewGroupRecord over zero bytes, byte 16 of each order 1.
  const int g = 458 + 292;
  // The loaded mission had 0xB1 here, in the record that was pushed along. A zero shows that the
  // new record did not inherit what used to occupy its place.
  EXPECT_EQ(grown[static_cast<size_t>(g + 61)], 0);
  EXPECT_EQ(grown[static_cast<size_t>(g + 104 + 16)], 1);
  EXPECT_EQ(grown[static_cast<size_t>(g + 104 + 4)], 0);
  EXPECT_EQ(grown[static_cast<size_t>(g + 50)], 5);

  // Taking out both inserted records must give back the loaded bytes exactly, so neither deletion
  // may disturb the kept bytes around it.
  store.SetCurrentGroup(1);
  store.DeleteGroupRecord();
  store.DeleteMessageRecord(2);
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(Bytes(store), original);
}

TEST(MissionWriter, ANewMissionHasExactlyTheDefaultBytes) {
  // No build follows: a newly constructed store must already hold a complete image.
  MissionStore store;
  std::vector<uint8_t> expected(1520, 0);
  expected[10] = 2;  // the first secret question has 28 characters
  // Without groups or messages the three goal sets start directly after the header, at 458.
  for (int k = 0; k < 3; ++k) {
    expected[static_cast<size_t>(458 + 28 * k)] = 10;      // trigger 1 condition Indifferent
    expected[static_cast<size_t>(458 + 28 * k + 4)] = 10;  // trigger 2
    expected[static_cast<size_t>(458 + 28 * k + 25)] = 1;  // OR
  }
  // The event stream starts at 552: the 458-byte header, 84 of goals and 10 before the stream.
  // 0x270F is 9999, the end marker's time, and 34 its code.
  expected[552] = 0x0F;
  expected[553] = 0x27;
  expected[554] = 34;
  std::vector<uint8_t> questions;
  for (const auto& q : DefaultQuestionTexts()) {
    // Each question is preceded by a two-byte length, low byte first. Writing 0 for the high byte
    // is right as long as no default question reaches 256 characters.
    questions.push_back(static_cast<uint8_t>(q.size()));
    questions.push_back(0);
    questions.insert(questions.end(), q.begin(), q.end());
  }
  // Cuts the zero bytes back to where the questions begin: 1352 is the end of the briefing block,
  // and the 32 tags and 32 strings, empty, take two length bytes apiece, 128 in all.
  expected.resize(1352 + 128);
  expected.insert(expected.end(), questions.begin(), questions.end());
  EXPECT_EQ(Bytes(store), expected);
  EXPECT_EQ(store.MissionFileName(), "[untitled]");
  // The two leading control bytes belong to the text and are kept in the table. The \x01 escape
  // ends before the W because W is not a hexadecimal digit; a letter from A to F there would be
  // taken into the escape.
  EXPECT_EQ(store.Tables().QuestionTexts[10], std::string("\x04\x01What did we accomplish?"));
}

TEST(MissionWriter, NewMissionCarriesNothingOfTheMissionBefore) {
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(MissionWithKeptBytes(), "old.tie").ok());
  // The loaded goal sets are all OR, which is also the default, so without this a flag left over
  // from the old mission would go unnoticed.
  store.Tables().GlobalGoalAnd = {true, true, true};
  store.NewMission();
  // A newly constructed store is the reference, so NewMission must match the constructor byte for
  // byte, without a build in between.
  MissionStore fresh;
  EXPECT_EQ(Bytes(store), Bytes(fresh));
  EXPECT_EQ(store.Tables().GroupCount, 0);
  EXPECT_EQ(store.Tables().GlobalGoalAnd, (std::array<bool, 3>{false, false, false}));
}

TEST(MissionWriter, ARefusedSaveWritesNoByteOfTheImage) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  // Each edit breaks one rule by a little or a lot: twenty questions of 4000 characters need 80000
  // bytes against a limit of 32001, 32768 is one more than a signed 16-bit word holds, and a name
  // of 25 characters is one longer than its field.
  const std::vector<std::pair<const char*, std::function<void(MissionTables&)>>> cases = {
      {"too large", [](MissionTables& t) { t.QuestionTexts.fill(std::string(4000, 'x')); }},
      {"time above 32767", [](MissionTables& t) { t.BriefingEvents[0].Time = 32768; }},
      {"a set running time above 32767",
       [](MissionTables& t) {
         t.RunningTime = 32768;
         t.RunningTimeSet = true;
       }},
      {"stream past 800 bytes",
       [](MissionTables& t) {
         t.EventCount = 67;
         for (int i = 0; i < 67; ++i) t.BriefingEvents[static_cast<size_t>(i)] = {.Time = 1, .Code = 20};
       }},
      {"name too long", [](MissionTables& t) { t.GroupTable[0].Name = std::string(25, 'n'); }},
      // A zero byte that the stored bytes also hold at its place: the texts read the same as stored.
      {"a zero byte in a name", [](MissionTables& t) { t.GroupTable[2].Name.push_back('\0'); }},
      {"a zero byte in a message", [](MissionTables& t) { t.MessageTable[1].Text.push_back('\0'); }},
      {"an event at the end marker's time 9999", [](MissionTables& t) { t.BriefingEvents[0].Time = 9999; }},
  };
  for (const auto& [what, edit] : cases) {
    SCOPED_TRACE(what);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(original, "refused.tie").ok());
    // This valid edit would change byte 50 of the second group. If the writer stored fields one by
    // one before meeting the bad value, the comparison at the end would find it.
    store.Tables().GroupTable[1].CraftType = 9;  // an edit that would be written
    edit(store.Tables());
    auto built = store.BuildImage();
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().message, "Range check error");
    EXPECT_EQ(Bytes(store), original);
  }
}

TEST(MissionWriter, TheRunningTimeFollowsTheUserOrElseTheEvents) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();  // events at 10 and 500, stored length 800
  const int brief = 458 + 292 * 3 + 180 + 84;
  struct Case {
    const char* what;
    std::function<void(MissionTables&)> edit;
    int written;
    std::vector<int> changed;  // bytes of the block that change, from its start
  };
  // A rewritten stream: the length, the second event's time, and the set bytes after the end
  // marker, which the stream clears.
  std::vector<int> rewritten = {0, 1, 16, 17};
  for (int at = 36; at < 56; ++at) rewritten.push_back(at);
  // A length set by the user wins even when it is shorter than the events, as with 5 against an
  // event at 2000. Setting the flag without changing the value alters no byte. An event at 32700
  // asks for 32800, which is cut to 32767.
  const std::vector<Case> cases = {
      {"unedited", [](MissionTables&) {}, 800, {}},
      {"set by the user, events unchanged",
       [](MissionTables& t) {
         t.RunningTime = 1234;
         t.RunningTimeSet = true;
       },
       1234,
       {0, 1}},
      {"set by the user to the stored value", [](MissionTables& t) { t.RunningTimeSet = true; }, 800, {}},
      {"set by the user, events changed",
       [](MissionTables& t) {
         t.RunningTime = 5;
         t.RunningTimeSet = true;
         t.BriefingEvents[1].Time = 2000;
       },
       5, rewritten},
      {"an event after 32667 is capped", [](MissionTables& t) { t.BriefingEvents[1].Time = 32700; }, 32767, rewritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(original, "length.tie").ok());
    EXPECT_EQ(store.Tables().RunningTime, 800);
    // Loading a length does not count as the user setting it; otherwise 800 would stay fixed
    // whatever the events became.
    EXPECT_FALSE(store.Tables().RunningTimeSet);
    c.edit(store.Tables());
    ASSERT_TRUE(store.BuildImage().ok());
    std::vector<int> changed;
    // A changed byte before the block gives a negative offset, so changes outside the briefing
    // fail the comparison too.
    for (int at : Diff(original, Bytes(store))) changed.push_back(at - brief);
    EXPECT_EQ(changed, c.changed);
    MissionStore read;
    ASSERT_TRUE(read.LoadMissionBytes(Bytes(store), "length.tie").ok());
    EXPECT_EQ(read.Tables().RunningTime, c.written);
  }
}

TEST(MissionWriter, StoredBriefingTextsLongerThanTheTablesAreShownWholeAndKept) {
  MissionStore empty;
  const auto& image = empty.Image().bytes();
  std::vector<uint8_t> bytes(image.begin(), image.begin() + empty.ImageSize());
  // Tag 3 of 55 characters, and string 2 of 150 characters followed by a zero byte and "XYZ".
  const std::string tag(55, 't');
  // The explicit count of 4 is needed, since a string made from the literal alone would end at its
  // leading zero byte. The stored entry has 154 characters.
  const std::string text = std::string(150, 's') + std::string("\0XYZ", 4);
  const int area = 458 + 84 + 810;
  // Finds an entry by stepping over the ones before it, each a two-byte length and its characters.
  // It sets only the low length byte and inserts without removing, so it needs an entry that is
  // still empty and a value under 256 characters.
  auto put = [&](int index, const std::string& value) {
    int at = area;
    for (int i = 0; i < index; ++i)
      at += 2 + (bytes[static_cast<size_t>(at)] | bytes[static_cast<size_t>(at) + 1] << 8);
    bytes[static_cast<size_t>(at)] = static_cast<uint8_t>(value.size());
    bytes.insert(bytes.begin() + at + 2, value.begin(), value.end());
  };
  put(3, tag);
  // Strings follow the 32 tags. The walk now also steps over the 55 characters that the first call
  // put in.
  put(32 + 2, text);
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(bytes, "long.tie").ok());
  // The tables cut a tag to 32 characters and a string to 128, while the whole text stays
  // available through the store. The whole string ends at its zero byte, so "XYZ" is not shown
  // although it is kept in the bytes.
  EXPECT_EQ(store.Tables().BriefingTags[3], tag.substr(0, 32));
  EXPECT_EQ(store.Tables().BriefingStrings[2], text.substr(0, 128));
  EXPECT_EQ(store.WholeBriefingTag(3), tag);
  EXPECT_EQ(store.WholeBriefingString(2), std::string(150, 's'));
  EXPECT_EQ(store.WholeBriefingTag(4), "");
  // 32 is one past the last tag and gives an empty text.
  EXPECT_EQ(store.WholeBriefingTag(32), "");

  store.Tables().BriefingTags[3] = "New";
  // Once the table text differs from what was loaded, it replaces the longer stored one, even
  // before a build.
  EXPECT_EQ(store.WholeBriefingTag(3), "New");
  ASSERT_TRUE(store.BuildImage().ok());
  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(Bytes(store), "long.tie").ok());
  EXPECT_EQ(read.Tables().BriefingTags[3], "New");
  EXPECT_EQ(read.WholeBriefingString(2), std::string(150, 's'));
  std::vector<uint8_t> expected = bytes;
  // Three empty tags of two bytes and the tag's own length come first. Keeping 3 of the 55
  // character places and erasing 52 makes room for "New", and all that follows moves up, including
  // the hidden "XYZ".
  expected.erase(expected.begin() + area + 3 * 2 + 2 + 3, expected.begin() + area + 3 * 2 + 2 + 55);
  expected[static_cast<size_t>(area + 3 * 2)] = 3;
  std::copy_n("New", 3, expected.begin() + area + 3 * 2 + 2);
  EXPECT_EQ(Bytes(store), expected);
}

// Every decoded table of `a` reads back from `b`, as far as the counts go.
void ExpectSameMission(const MissionTables& a, const MissionTables& b) {
  // The counts are checked first because the loops index both tables with those of a. A failed
  // ASSERT leaves this helper only; the test that called it carries on.
  ASSERT_EQ(a.GroupCount, b.GroupCount);
  ASSERT_EQ(a.MessageCount, b.MessageCount);
  for (int i = 0; i < a.GroupCount; ++i)
    EXPECT_EQ(a.GroupTable[static_cast<size_t>(i)], b.GroupTable[static_cast<size_t>(i)]) << "group " << i;
  for (int j = 0; j < a.MessageCount; ++j)
    EXPECT_EQ(a.MessageTable[static_cast<size_t>(j)], b.MessageTable[static_cast<size_t>(j)]) << "message " << j;
  EXPECT_EQ(a.GlobalGoalTriggers, b.GlobalGoalTriggers);
  EXPECT_EQ(a.GlobalGoalAnd, b.GlobalGoalAnd);
  EXPECT_EQ(a.CompletionTexts, b.CompletionTexts);
  EXPECT_EQ(a.FactionNames, b.FactionNames);
  EXPECT_EQ(a.BriefingTags, b.BriefingTags);
  EXPECT_EQ(a.BriefingStrings, b.BriefingStrings);
  EXPECT_EQ(a.QuestionTexts, b.QuestionTexts);
  ASSERT_EQ(a.EventCount, b.EventCount);
  for (int e = 0; e < a.EventCount; ++e)
    EXPECT_EQ(a.BriefingEvents[static_cast<size_t>(e)], b.BriefingEvents[static_cast<size_t>(e)]) << "event " << e;
}

TEST(MissionWriter, TextBytesAbove127SurviveEveryKindOfText) {
  std::string high;
  // The counter is an int because an 8-bit one could not reach 256 to end the loop. The result
  // holds the 128 byte values from 0x80 to 0xFF, which are negative where char is signed.
  for (int c = 128; c < 256; ++c) high.push_back(static_cast<char>(c));
  MissionStore store;
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.InsertMessageRecord(0).ok());
  MissionTables& t = store.Tables();
  // Most of these texts are as long as their field or typed limit allows, so length and byte value
  // are tested together.
  t.GroupTable[0].Name = high.substr(0, 24);
  t.GroupTable[0].Cargo = high.substr(24, 12);
  t.GroupTable[0].SpecialCargo = high.substr(116, 12);
  t.MessageTable[0].Text = high.substr(40, 63);
  t.CompletionTexts[5] = high.substr(64, 63);
  t.FactionNames[2] = high.substr(0, 11);
  t.BriefingTags[31] = high.substr(96, 32);
  t.BriefingStrings[0] = high;
  // 256 characters, which puts the second byte of the stored length to use.
  t.QuestionTexts[19] = high + high;
  ASSERT_TRUE(store.BuildImage().ok());
  const std::vector<uint8_t> saved = Bytes(store);

  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(saved, "high.tie").ok());
  ExpectSameMission(store.Tables(), read.Tables());
  // An edit of another field leaves them alone; an edited text with such bytes is written as it is.
  read.Tables().GroupTable[0].Waves = 2;
  ASSERT_TRUE(read.BuildImage().ok());
  EXPECT_EQ(Diff(saved, Bytes(read)), std::vector<int>{458 + 64});
  // Shorter than before, so this tag has to be written anew and the texts behind it move.
  read.Tables().BriefingTags[31] = high.substr(0, 5);
  ASSERT_TRUE(read.BuildImage().ok());
  MissionStore again;
  ASSERT_TRUE(again.LoadMissionBytes(Bytes(read), "high.tie").ok());
  ExpectSameMission(read.Tables(), again.Tables());
}

TEST(MissionWriter, ChangedCountsReadBackAsTheTables) {
  const std::vector<uint8_t> original = MissionWithKeptBytes();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "counts.tie").ok());
  store.SetCurrentGroup(0);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  // With the current group set to the count, the insertion appends. Together with the one at the
  // front, the old groups 0 to 2 end up at 1 to 3.
  store.SetCurrentGroup(store.Tables().GroupCount);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  // Leaves only "Second", then adds a message behind it and one before it, so the old text ends at
  // index 1 between two new ones.
  store.DeleteMessageRecord(0);
  ASSERT_TRUE(store.InsertMessageRecord(1).ok());
  ASSERT_TRUE(store.InsertMessageRecord(0).ok());
  MissionTables& t = store.Tables();
  t.GroupTable[0].Name = "Inserted";
  t.GroupTable[4].CraftType = 12;
  t.MessageTable[2].Text = "Appended";
  t.MessageTable[1].Triggers[1].Condition = 4;
  t.GlobalGoalTriggers[2][0].Condition = 3;
  t.BriefingStrings[1] = "More";
  ASSERT_TRUE(store.BuildImage().ok());
  const auto saved = Bytes(store);

  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(saved, "counts.tie").ok());
  ExpectSameMission(store.Tables(), read.Tables());
  // Each section's uninterpreted bytes went with it: the old group 0, now 1, and the goal sets.
  EXPECT_EQ(saved[458 + 292 + 61], 0xB0);
  // Five groups and three messages now precede the goals, against three and two in the loaded
  // mission.
  const int goals = 458 + 292 * 5 + 90 * 3;
  const int oldGoals = 458 + 292 * 3 + 180;
  EXPECT_TRUE(std::equal(saved.begin() + goals + 8, saved.begin() + goals + 25, original.begin() + oldGoals + 8));
  EXPECT_EQ(std::vector<uint8_t>(saved.end() - 3, saved.end()), (std::vector<uint8_t>{0xFA, 0xFB, 0xFC}));
}

// A mission `missing` bytes short of the 32001-byte limit, its size mostly in question texts.
std::vector<uint8_t> MissionNearTheLimit(int missing) {
  MissionStore store;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.InsertGroupRecord().ok());
  MissionTables& t = store.Tables();
  // A different letter for each question makes texts that were mixed up or shifted show when read
  // back.
  for (int q = 0; q < 7; ++q) t.QuestionTexts[static_cast<size_t>(q)] = std::string(4095, static_cast<char>('a' + q));
  for (int q = 7; q < 20; ++q) t.QuestionTexts[static_cast<size_t>(q)].clear();
  // The other questions must have their final lengths first, because this one is sized to fill
  // what they leave. Everything else takes 31645 bytes, so 100 missing gives 256 characters and
  // 292 gives 64. More than 356 missing would make the difference negative.
  t.QuestionTexts[7] = std::string(static_cast<size_t>(32001 - missing - store.ComputeMissionSize()), 'h');
  EXPECT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(store.ImageSize(), 32001 - missing);
  return Bytes(store);
}

TEST(MissionWriter, AnInsertionPastTheSizeLimitIsRefusedUntilThereIsRoom) {
  const std::vector<uint8_t> original = MissionNearTheLimit(100);
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(original, "full.tie").ok());
  store.SetCurrentGroup(2);
  // A group needs 292 bytes and only 100 are free. The refusal must leave both the tables and the
  // image as they were, which the build below confirms.
  const auto refused = store.InsertGroupRecord();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "Range check error");
  EXPECT_EQ(store.Tables().GroupCount, 5);
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(Bytes(store), original);

  // Making room in the tables lets it in, and keeps every text, including those the insertion
  // pushed past the image's end before the save.
  store.Tables().QuestionTexts[0].resize(3800);
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(store.ImageSize(), 32001 - 100 + 292 - 295);
  MissionStore read;
  ASSERT_TRUE(read.LoadMissionBytes(Bytes(store), "full.tie").ok());
  ExpectSameMission(store.Tables(), read.Tables());

  // A group that just fits, deleted again, gives the mission back byte for byte.
  const std::vector<uint8_t> fits = MissionNearTheLimit(292);
  MissionStore undone;
  ASSERT_TRUE(undone.LoadMissionBytes(fits, "full.tie").ok());
  undone.SetCurrentGroup(2);
  ASSERT_TRUE(undone.InsertGroupRecord().ok());
  // Deleted without a build in between, so the insertion and deletion alone must restore the texts
  // at the far end.
  undone.DeleteGroupRecord();
  ASSERT_TRUE(undone.BuildImage().ok());
  EXPECT_EQ(Bytes(undone), fits);
}

TEST(MissionWriter, OneEditOfARealMissionChangesOnlyItsByte) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    SCOPED_TRACE(file.filename().string());
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok());
    // The edit below needs a group; without one the index would be -1.
    if (store.Tables().GroupCount == 0) continue;
    ASSERT_TRUE(store.BuildImage().ok());
    // Taken after a first build, so the comparison measures the edit alone and does not depend on
    // how the file itself was written.
    const auto before = Bytes(store);
    const int last = store.Tables().GroupCount - 1;
    // Flipping the lowest bit changes the value whatever the file holds, and within a single byte.
    // Using the last group also tests the record offset with the highest index the mission has.
    store.Tables().GroupTable[static_cast<size_t>(last)].Waves ^= 1;
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(Diff(before, Bytes(store)), std::vector<int>{458 + 292 * last + 64});
  }
}

}  // namespace
}  // namespace orlu::store
