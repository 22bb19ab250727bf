// The recovery copy's file: what is written comes back whole, a damaged file is refused, and the
// bytes it keeps are those a save writes, built without touching the editor's store.
#include "store/recovery_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

// The mission bytes include a 0 and a 255, so a reader that ended at a zero byte or took bytes as
// signed would fail the comparison. The stamp's last value does not fit in 32 bits, so narrowing
// it would show too.
RecoveryCopy SampleCopy() {
  RecoveryCopy copy;
  copy.mission = {1, 2, 3, 0, 255, 7};
  copy.originalPath = "/home/pilot/missions/B1M1FM.TIE";
  copy.takenAt = 1'798'844'040;
  copy.original = FileStamp{true, 14'512, 1'798'800'000'123'456'789};
  return copy;
}

TEST(RecoveryCopyFile, WhatIsWrittenIsReadBackWhole) {
  RecoveryCopy untitled = SampleCopy();
  untitled.originalPath.clear();
  // The second copy has an empty path and a default stamp, so a path of length zero must survive
  // the round trip as well.
  untitled.original = {};
  for (const RecoveryCopy& copy : {SampleCopy(), untitled}) {
    const test::TempDir folder;
    const std::string path = (folder / "copy").string();
    ASSERT_TRUE(WriteRecoveryCopy(path, copy));
    const Result<RecoveryCopy> read = ReadRecoveryCopy(path);
    ASSERT_TRUE(read) << read.error().Text();
    EXPECT_EQ(*read, copy);
    // The atomic write leaves nothing else in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  }
}

TEST(RecoveryCopyFile, ACopyCutShortOrGarbledIsRefused) {
  const std::vector<uint8_t> whole = EncodeRecoveryCopy(SampleCopy());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases{{"empty", {}}, {"garbage", std::vector<uint8_t>(200, 0x5a)}};
  for (const size_t cut : {size_t{4}, size_t{30}, whole.size() - 9, whole.size() - 1})
    cases.push_back({"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut))});
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  cases.push_back({"a byte past its end", longer});
  for (const size_t at : {size_t{12}, size_t{40}, whole.size() - 3}) {
    // The damage starts from a fresh copy, so one byte differs in each case; XOR with 0x10 flips
    // one bit and cannot leave the byte as it was. Position 40 needs an encoding of more than 40
    // bytes.
    std::vector<uint8_t> flipped = whole;
    flipped[at] ^= 0x10;
    cases.push_back({"a byte changed", flipped});
  }
  for (const Case& c : cases) {
    const Result<RecoveryCopy> read = DecodeRecoveryCopy(c.bytes);
    EXPECT_FALSE(read) << c.what << ", " << c.bytes.size() << " bytes";
  }
}

TEST(RecoveryCopyFile, KeepsTheBytesASaveWritesAndLeavesTheStoreAlone) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()));
    // The edits go into the tables without building an image, so the bytes compared below must
    // come from the snapshot's tables and not from the file that was loaded.
    store.Tables().MessageTable[0].Text = "Recovered";
    if (store.Tables().GroupCount > 0) store.Tables().GroupTable[0].Name = "Alpha";
    const MissionSnapshot before = store.TakeSnapshot();
    const Result<std::vector<uint8_t>> bytes = MissionBytesAsSaved(before);
    ASSERT_TRUE(bytes) << file;
    EXPECT_TRUE(store.TakeSnapshot().SameMission(before)) << file;

    const test::TempDir folder;
    // The new name has to be set before the save, which takes no path of its own; the corpus file
    // must not be its target.
    store.SetMissionFileName((folder / "SAVED.TIE").string());
    ASSERT_TRUE(store.SaveMissionFile());
    EXPECT_EQ(*bytes, test::ReadBytes(folder / "SAVED.TIE")) << file;
  }
}

TEST(RecoveryCopyFile, StampSeesAChangedFile) {
  const test::TempDir folder;
  const std::filesystem::path path = folder / "M.TIE";
  EXPECT_FALSE(StampOf(path.string()).exists);
  test::WriteBytes(path, {1, 2, 3});
  const FileStamp first = StampOf(path.string());
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(first.size, 3u);
  // One byte more makes the sizes differ, 3 against 4, so the stamps are unequal even when both
  // writes get the same file time.
  test::WriteBytes(path, {1, 2, 3, 4});
  EXPECT_NE(StampOf(path.string()), first);
}

}  // namespace
}  // namespace orlu::store
