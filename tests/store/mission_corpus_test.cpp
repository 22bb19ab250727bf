// The real missions: each valid one comes back byte for byte, each invalid one is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

std::vector<uint8_t> Saved(const MissionStore& store) {
  const auto& bytes = store.Image().bytes();
  return {bytes.begin(), bytes.begin() + store.ImageSize()};
}

TEST(MissionCorpus, EveryValidMissionSavesByteForByte) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  ASSERT_FALSE(files.empty());
  test::TempDir dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok());
    std::vector<uint8_t> original = test::ReadBytes(file);
    EXPECT_EQ(store.ImageSize(), static_cast<int>(original.size()));
    // A file shorter than its counts imply is completed with zero bytes.
    const int expectedSize = std::max<int>(store.ComputeMissionSize(), static_cast<int>(original.size()));
    original.resize(static_cast<size_t>(expectedSize), 0);

    store.SetMissionFileName((dir / file.filename().string()).string());
    ASSERT_TRUE(store.SaveMissionFile().ok());
    EXPECT_EQ(test::ReadBytes(dir / file.filename().string()), original);

    // And a second round trip changes nothing either.
    MissionStore again;
    ASSERT_TRUE(again.LoadMissionFile((dir / file.filename().string()).string()).ok());
    ASSERT_TRUE(again.BuildImage().ok());
    EXPECT_EQ(Saved(again), original);
  }
}

TEST(MissionCorpus, AStoreLoadingMissionAfterMissionHoldsWhatAFreshStoreLoads) {
  ORLU_REQUIRE_MISSIONS();
  auto files = test::MissionFiles("valid");
  ASSERT_GE(files.size(), 2u);
  MissionStore reused;
  // Twice, the second time the other way round, so that each load meets the leftovers of others.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& file : files) {
      SCOPED_TRACE(file.filename().string());
      ASSERT_TRUE(reused.LoadMissionFile(file.string()).ok());
      MissionStore fresh;
      ASSERT_TRUE(fresh.LoadMissionFile(file.string()).ok());
      EXPECT_TRUE(reused.Tables() == fresh.Tables());
      EXPECT_TRUE(reused.Image().bytes() == fresh.Image().bytes()) << "the whole image, past the file's end too";

      // Leftovers for a later load: slots past the counts, parameter words no command takes, a
      // set briefing length and image bytes past the file's end.
      MissionTables& t = reused.Tables();
      t.GroupTable.back().Name = "left over";
      t.GroupTable.back().Waypoints[3].Enabled = true;
      t.MessageTable.back().Text = "left over";
      t.BriefingEvents[static_cast<size_t>(t.EventCount)].Params = {1, 2, 3, 4};
      t.RunningTimeSet = true;
      t.QuestionTexts[19] += "left over";
      ASSERT_TRUE(reused.BuildImage().ok());
    }
    std::reverse(files.begin(), files.end());
  }
}

TEST(MissionCorpus, EveryInvalidMissionIsRefusedKeepingThePreviousOne) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("invalid");
  ASSERT_FALSE(files.empty());
  const auto valid = test::MissionFiles("valid");
  ASSERT_FALSE(valid.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(valid.front().string()).ok());
    const std::vector<uint8_t> before = Saved(store);
    const int groups = store.Tables().GroupCount;

    auto loaded = store.LoadMissionFile(file.string());
    ASSERT_FALSE(loaded.ok());
    EXPECT_FALSE(loaded.error().message.empty());
    EXPECT_EQ(store.MissionFileName(), valid.front().string());
    EXPECT_EQ(store.Tables().GroupCount, groups);
    EXPECT_EQ(Saved(store), before);
  }
}

TEST(MissionCorpus, LongBriefingsOfTheGameLoadInFull) {
  ORLU_REQUIRE_MISSIONS();
  struct Case {
    const char* file;
    int events;
  };
  for (const Case c : {Case{"B10M6MW.TIE", 76}, Case{"B13M8AW.TIE", 97}}) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile((test::MissionsDir() / "valid" / c.file).string()).ok()) << c.file;
    EXPECT_EQ(store.Tables().EventCount, c.events) << c.file;
  }
}

}  // namespace
}  // namespace orlu::store
