// The real missions: each valid one comes back byte for byte, each invalid one is refused.
#include <gtest/gtest.h>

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
