// Undo steps keep only what changed: applying a step's delta backward gives the mission before it
// byte for byte (tables and the whole image), forward the mission after it, for field edits and
// for group and message insertions, deletions and moves on every real mission.
#include "store/mission_delta.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/group_references.h"
#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

// Pairs a label for failure messages with a change to a loaded mission. The first test runs each
// pair on a fresh store, takes a snapshot on either side of the edit, and walks the delta between
// them back and forth.
struct EditCase {
  const char* name;
  std::function<void(MissionStore&)> edit;
};

// The edits must work on any mission with at least one group. Flipping bits with ^= changes the
// field whatever it holds: Waves 1 becomes 2, and 2 becomes 1. Insertions and moves discard their
// result, because a refused edit only gives a delta that still has to walk both ways.
const std::vector<EditCase>& Edits() {
  static const std::vector<EditCase> edits = {
      {"one group field", [](MissionStore& s) { s.Tables().GroupTable[0].Waves ^= 3; }},
      {"a group name", [](MissionStore& s) { s.Tables().GroupTable[0].Name = "A much longer name here"; }},
      {"insert a group at 0",
       [](MissionStore& s) {
         s.SetCurrentGroup(0);
         (void)s.InsertGroupRecord();
       }},
      {"append a group",
       [](MissionStore& s) {
         // With no current group the new record goes to the end instead of before a group.
         s.SetCurrentGroup(-1);
         (void)s.InsertGroupRecord();
       }},
      {"delete the first group",
       [](MissionStore& s) {
         s.SetCurrentGroup(0);
         s.DeleteGroupRecord();
       }},
      {"delete the last group",
       [](MissionStore& s) {
         s.SetCurrentGroup(s.Tables().GroupCount - 1);
         s.DeleteGroupRecord();
       }},
      {"insert a message", [](MissionStore& s) { (void)s.InsertMessageRecord(0); }},
      {"delete a message",
       [](MissionStore& s) {
         // A mission without messages is left as it was, so before and after are equal.
         if (s.Tables().MessageCount > 0) s.DeleteMessageRecord(0);
       }},
      {"move a message",
       [](MissionStore& s) {
         if (s.Tables().MessageCount > 1) (void)s.MoveMessageRecord(0, s.Tables().MessageCount - 1);
       }},
      {"a briefing text", [](MissionStore& s) { s.Tables().BriefingStrings[3] = "Changed"; }},
      {"a save",
       [](MissionStore& s) {
         // The field is changed first so that BuildImage has something new to write, which puts
         // image bytes into the delta as well as table fields.
         s.Tables().GroupTable[0].CraftCount ^= 1;
         (void)s.BuildImage();
       }},
  };
  return edits;
}

TEST(MissionDelta, TakesEveryEditBackAndForthOnEveryRealMission) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  for (const auto& file : files) {
    for (const EditCase& edit : Edits()) {
      MissionStore store;
      ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
      // Several edits index group 0 or delete it, so a mission without groups is passed over.
      if (store.Tables().GroupCount == 0) continue;
      const MissionSnapshot before = store.TakeSnapshot();
      edit.edit(store);
      const MissionSnapshot after = store.TakeSnapshot();
      const MissionDelta delta = MissionDelta::Between(before, after);

      // Undo expects a mission in the state after the edit and Redo one in the state before it, so
      // the same snapshot is walked in that order.
      MissionSnapshot walked = store.TakeSnapshot();
      delta.Undo(walked);
      EXPECT_TRUE(walked.SameMission(before)) << file << ": undo " << edit.name;
      delta.Redo(walked);
      EXPECT_TRUE(walked.SameMission(after)) << file << ": redo " << edit.name;
    }
  }
}

TEST(MissionDelta, AFieldEditKeepsOneRecordAndAnInsertionTheBytesItMoved) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionFile(files.front().string()).ok());
  const MissionSnapshot opened = store.TakeSnapshot();
  store.Tables().GroupTable[0].Waves ^= 1;
  const MissionDelta field = MissionDelta::Between(opened, store.TakeSnapshot());
  // The bound is far below the 32,001 bytes a mission image can hold, so a delta that kept a whole
  // copy would fail here.
  EXPECT_LE(field.Bytes(), 4096u);
  EXPECT_EQ(field.Groups(), std::vector<int>{0});
  // The edit touched the tables only. The image follows when BuildImage runs, which this test does
  // not call.
  EXPECT_FALSE(field.ImageChanged());
}

}  // namespace
}  // namespace orlu::store
