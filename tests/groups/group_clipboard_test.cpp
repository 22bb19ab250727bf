// The group clipboard: a pasted group is a complete copy of the copied one, bytes included.
#include "groups/group_clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/layout.h"
#include "store/record_fields.h"
#include "support/test_missions.h"

namespace orlu::groups {
namespace {

namespace L = store::layout;

// Found from the field table at compile time, so the byte check below follows the record layout
// without a number written here.
constexpr int kCraftTypeOffset =
    store::fields::OffsetOf<store::fields::At<&store::TGroupRecord::CraftType>>(store::fields::kGroupFields);

// Cuts one group's bytes out of the image. The image must have been loaded or built beforehand:
// changes to the decoded tables are not in it until BuildImage has run.
store::GroupBytes ImageGroupBytes(const store::MissionStore& store, int index) {
  store::GroupBytes bytes{};
  const auto& image = store.Image().bytes();
  std::copy_n(image.begin() + L::GroupStart(index), L::group::kSize, bytes.begin());
  return bytes;
}

// Pastes the last group over group 0 and compares both forms, the bytes of the built image and the
// decoded record.
TEST(GroupClipboard, APastedGroupSavesAsTheCopiedGroupsBytes) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    store::MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
    const int n = store.Tables().GroupCount;
    if (n < 2) continue;
    // Taken before the paste, because BuildImage below renews the image it is read from.
    const store::GroupBytes source = ImageGroupBytes(store, n - 1);

    GroupClipboard clipboard;
    clipboard.Copy(store, n - 1);
    ASSERT_TRUE(clipboard.PasteInto(store, 0).ok());
    ASSERT_TRUE(store.BuildImage().ok());
    EXPECT_EQ(ImageGroupBytes(store, 0), source) << file;
    EXPECT_EQ(store.Tables().GroupTable[0], store.Tables().GroupTable[static_cast<size_t>(n - 1)]) << file;
  }
}

TEST(GroupClipboard, KeepsTheCopiedDecodedEditsAndSurvivesDeletingTheGroup) {
  store::MissionStore store;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.BuildImage().ok());
  // Changed after BuildImage, so the image still holds the old values. Copy must take these edits
  // from the decoded record.
  store.Tables().GroupTable[1].Name = "Alpha";
  store.Tables().GroupTable[1].CraftType = 7;

  GroupClipboard clipboard;
  clipboard.Copy(store, 1);
  // DeleteGroupRecord removes the current group. Two groups remain, and both are pasted over.
  store.SetCurrentGroup(1);
  store.DeleteGroupRecord();
  ASSERT_TRUE(clipboard.PasteInto(store, 0).ok());
  ASSERT_TRUE(clipboard.PasteInto(store, 1).ok());  // the clipboard keeps its content
  ASSERT_TRUE(store.BuildImage().ok());
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(store.Tables().GroupTable[i].Name, "Alpha");
    EXPECT_EQ(store.Image().bytes()[static_cast<size_t>(L::GroupStart(static_cast<int>(i)) + kCraftTypeOffset)], 7);
  }
}

TEST(GroupClipboard, PastingWithoutAGroupFails) {
  store::MissionStore store;
  GroupClipboard clipboard;
  EXPECT_FALSE(clipboard.PasteInto(store, 0).ok());
}

TEST(GroupClipboard, ClearedHoldsANewGroup) {
  store::MissionStore store;
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  GroupClipboard clipboard;
  EXPECT_EQ(clipboard.Bytes(), store::GroupBytes{});
  clipboard.Copy(store, 0);
  // Clear does not return to the state before the first Copy check above; it puts in the record
  // and bytes of a new group.
  clipboard.Clear();
  EXPECT_EQ(clipboard.Record(), store::NewGroupRecord());
  EXPECT_EQ(clipboard.Bytes(), store::NewGroupBytes());
}

}  // namespace
}  // namespace orlu::groups
