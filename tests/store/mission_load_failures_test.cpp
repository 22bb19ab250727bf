// Refused loads keep the previous mission; failed saves keep the previous file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

// Copies the image up to ImageSize, the part that a save writes. Comparisons made with it say
// nothing about image bytes past that size.
std::vector<uint8_t> Bytes(const MissionStore& store) {
  const auto& b = store.Image().bytes();
  return {b.begin(), b.begin() + store.ImageSize()};
}

// A small valid mission: one group, one event.
std::vector<uint8_t> SmallMission() {
  MissionStore store;
  // EXPECT is used because ASSERT returns without a value, which a function returning a vector
  // cannot do.
  EXPECT_TRUE(store.InsertGroupRecord().ok());
  store.Tables().EventCount = 1;
  store.Tables().BriefingEvents[0] = {.Time = 5, .Code = 3};
  EXPECT_TRUE(store.BuildImage().ok());
  return Bytes(store);
}

// Writes the low 16 bits, low byte first: 32768 becomes 00 80 and -1 becomes FF FF. There is no
// range check, so at + 1 must lie inside the vector.
void PutWord(std::vector<uint8_t>& b, int at, int value) {
  b[static_cast<size_t>(at)] = static_cast<uint8_t>(value & 0xFF);
  b[static_cast<size_t>(at) + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

TEST(MissionLoadFailures, RefusedFilesLeaveThePreviousMissionInPlace) {
  // These offsets hold for exactly one group and no messages, as SmallMission builds it: brief is
  // 834 and texts is 1,644. Each further group moves both by 292, so with 51 groups the texts
  // start at 1,644 + 50 * 292 = 16,244. Changing SmallMission's counts means changing these sums.
  const int brief = 458 + 292 + 84;
  const int texts = brief + 810;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* why;  // the detail after the file's name
  };
  const std::vector<Case> cases = {
      {"32002 bytes", [](auto& b) { b.resize(32002); }, "the file holds 32,002 bytes (at most 32,001)"},
      {"52 groups", [](auto& b) { PutWord(b, 2, 52); }, "the file claims 52 flight groups (at most 51)"},
      {"a negative group count", [](auto& b) { PutWord(b, 2, -1); }, "the file claims -1 flight groups (at most 51)"},
      {"21 messages", [](auto& b) { PutWord(b, 4, 21); }, "the file claims 21 messages (at most 20)"},
      {"a stream without an end marker",
       [=](auto& b) {
         // Fills the 800 bytes with 200 events of time 1 and code 3, which takes no parameters. No
         // time word is 9999, so decoding finds no end.
         for (int at = brief + 10; at < brief + 810; at += 4) PutWord(b, at, 1), PutWord(b, at + 2, 3);
       },
       "the briefing has no end within its 800 bytes"},
      {"an event time of 32768", [=](auto& b) { PutWord(b, brief + 10, 32768); },
       "briefing event 0 has time 32,768 (at most 32,767)"},
      {"an event code of 40000", [=](auto& b) { PutWord(b, brief + 12, 40000); },
       "briefing event 0 has command 40,000 (at most 32,767)"},
      {"a counted text of 4096",
       [=](auto& b) {
         PutWord(b, texts, 4096);
         // The file grows by as many bytes as the text claims, so it is the 4,095 limit that
         // refuses the text and not a lack of data.
         b.resize(b.size() + 4096);
       },
       "text 0 claims 4,096 bytes (at most 4,095)"},
      {"a negative counted text length", [=](auto& b) { PutWord(b, texts, -2); },
       "text 0 claims 65,534 bytes (at most 4,095)"},
      {"a text of a later kind claiming too much", [=](auto& b) { PutWord(b, texts + 2 * 40, 28265); },
       "text 40 claims 28,265 bytes (at most 4,095)"},
      {"a text reaching past the image",
       [=](auto& b) {
         PutWord(b, texts, 4000);
         b.resize(32001, 'x');
         PutWord(b, 2, 51);  // the sections move far out
       },
       "flight group 6 runs past byte 32,000"},  // its name has no end
      {"a text running past the last byte",
       [=](auto& b) {
         b.resize(32001, 0);
         PutWord(b, 2, 51);  // the text area starts at 16,244; its texts are empty
         // Each text takes a length word and 4,000 bytes, so the starts lie 4,002 apart. The third
         // text ends at 28,250 and still fits. The fourth starts there and would end at 28,250 + 2
         // + 4,000 = 32,252.
         for (int k = 0; k < 4; ++k) PutWord(b, 16244 + 4002 * k, 4000);  // the fourth ends at 32,252
       },
       "text 3 of 4,000 bytes runs past byte 32,000"},
  };
  const std::vector<uint8_t> good = SmallMission();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    c.spoil(bad);
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionBytes(good, "previous.tie").ok());
    // An edit made in the tables but not yet built into the image. The refused load must keep it,
    // while the image still equals `good`.
    store.Tables().GroupTable[0].Name = "edited";
    auto loaded = store.LoadMissionBytes(bad, "bad.tie");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().message, "Range check error");
    // `message` is the short general error; Text() adds the file's name and the detail.
    EXPECT_EQ(loaded.error().Text(), std::string("Range check error: bad.tie: ") + c.why);
    EXPECT_EQ(store.MissionFileName(), "previous.tie");
    EXPECT_EQ(store.ImageSize(), static_cast<int>(good.size()));
    EXPECT_EQ(store.Tables().GroupTable[0].Name, "edited");
    EXPECT_EQ(Bytes(store), good);
  }
}

TEST(MissionLoadFailures, AMissingFileReportsTheSystemText) {
  test::TempDir dir;
  MissionStore store;
  const std::vector<uint8_t> previous = SmallMission();
  ASSERT_TRUE(store.LoadMissionBytes(previous, "previous.tie").ok());
  auto loaded = store.LoadMissionFile((dir / "absent.tie").string());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().message, "No such file or directory");
  EXPECT_EQ(loaded.error().Text(), "No such file or directory: absent.tie");
  EXPECT_EQ(store.MissionFileName(), "previous.tie");
  EXPECT_EQ(Bytes(store), previous);
  // A path that exists but is a folder gets its own system text.
  EXPECT_EQ(store.LoadMissionFile(dir.path().string()).error().message, "Is a directory");
}

TEST(MissionLoadFailures, AFileOf32001BytesLoadsAndOneOf32002IsRefused) {
  test::TempDir dir;
  std::vector<uint8_t> largest = SmallMission();
  // The filler must survive loading and building although no table holds it, so the store has to
  // carry it in the image.
  largest.resize(32001, 0x5A);  // bytes after the last question text are the file's too
  test::WriteBytes(dir / "largest.tie", largest);
  std::vector<uint8_t> larger = largest;
  larger.push_back(0);
  test::WriteBytes(dir / "larger.tie", larger);

  MissionStore store;
  ASSERT_TRUE(store.LoadMissionFile((dir / "largest.tie").string()).ok());
  // The largest size accepted: bytes 0 to 32,000.
  EXPECT_EQ(store.ImageSize(), 32001);
  ASSERT_TRUE(store.BuildImage().ok());
  EXPECT_EQ(Bytes(store), largest);

  auto loaded = store.LoadMissionFile((dir / "larger.tie").string());
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().message, "Range check error");
  EXPECT_EQ(store.MissionFileName(), (dir / "largest.tie").string());
  EXPECT_EQ(Bytes(store), largest);
}

TEST(MissionLoadFailures, AShortFileReadsZerosNotThePreviousMission) {
  std::vector<uint8_t> full = SmallMission();
  MissionStore store;
  ASSERT_TRUE(store.LoadMissionBytes(full, "full.tie").ok());
  // The same mission cut inside its last question text: the missing bytes read as zero, so the text
  // ends where the file does, and the empty texts after it are all zero.
  std::vector<uint8_t> cut(full.begin(), full.end() - 40);
  // The same store still holds the full mission, so its old bytes would show up past the cut if
  // the load did not replace them with zeros.
  ASSERT_TRUE(store.LoadMissionBytes(cut, "cut.tie").ok());
  EXPECT_EQ(store.ImageSize(), static_cast<int>(cut.size()));
  // Three characters of this text lie before the cut.
  EXPECT_EQ(store.Tables().QuestionTexts[16], DefaultQuestionTexts()[16].substr(0, 3));
  // Saved unedited, it is completed with zero bytes.
  ASSERT_TRUE(store.BuildImage().ok());
  std::vector<uint8_t> expected = cut;
  // The image has grown past the cut file by now, so the expected bytes are padded to its new
  // size.
  expected.resize(static_cast<size_t>(store.ImageSize()), 0);
  EXPECT_EQ(Bytes(store), expected);
}

// Gives each save test its own folder holding one four-byte file, and a store with a small mission
// ready to be saved over it. The store is loaded under another name, so a test must call
// SetMissionFileName before it saves. Tests of failed saves end with ExpectOldFileAlone, which
// wants the old bytes and a single entry in the folder, so whatever else a test puts there has to
// be removed first.
class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    m_file = (m_dir / "mission.tie").string();
    test::WriteBytes(m_file, m_old);
    ASSERT_TRUE(m_store.LoadMissionBytes(SmallMission(), "small.tie").ok());
  }
  void ExpectOldFileAlone() {
    EXPECT_EQ(test::ReadBytes(m_file), m_old);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) entries += entry.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
  }
  test::TempDir m_dir;
  std::string m_file;
  const std::vector<uint8_t> m_old = {1, 2, 3, 4};
  MissionStore m_store;
};

TEST_F(AtomicSave, ReplacesTheFileWhole) {
  m_store.SetMissionFileName(m_file);
  ASSERT_TRUE(m_store.SaveMissionFile().ok());
  EXPECT_EQ(test::ReadBytes(m_file), SmallMission());
}

TEST_F(AtomicSave, AWriteThatFailsHalfwayLeavesTheOldFile) {
  // A file size limit makes the write itself fail part of the way, as a full disk would.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead, so
  // this must come before the limit is lowered.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit drops. The hard limit stays, so the old value can be set again without
  // privileges. At 100 bytes the limit falls inside the mission, whose briefing alone starts at
  // byte 834.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  m_store.SetMissionFileName(m_file);
  auto saved = m_store.SaveMissionFile();
  // Restored before the first ASSERT, which could leave the test early and let the limit cut off
  // files written by later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "File too large");
  ExpectOldFileAlone();
}

TEST_F(AtomicSave, APathThatCannotBeWrittenReportsTheSystemText) {
  m_store.SetMissionFileName((m_dir / "no-such-folder" / "x.tie").string());
  auto saved = m_store.SaveMissionFile();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "No such file or directory");

  std::filesystem::create_directory(m_dir / "folder");
  test::WriteBytes(m_dir / "folder" / "inside", {9});
  m_store.SetMissionFileName((m_dir / "folder").string());
  saved = m_store.SaveMissionFile();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Is a directory");
  // Must go before the check, which would otherwise count the folder as a second entry.
  std::filesystem::remove_all(m_dir / "folder");
  ExpectOldFileAlone();
}

TEST_F(AtomicSave, AWriteFailureNamesTheFile) {
  std::filesystem::create_directory(m_dir / "folder");
  // The link names itself, so resolving it never reaches a file.
  std::filesystem::create_symlink("loop.tie", m_dir / "loop.tie");
  struct Case {
    std::string path;
    std::string text;
  };
  std::vector<Case> cases = {
      {(m_dir / "folder").string(), "Is a directory: folder"},
      {(m_dir / "loop.tie").string(), "Too many levels of symbolic links: loop.tie"},
      {(m_dir / "no-such-folder" / "x.tie").string(), "No such file or directory: x.tie"},
  };
  // A device that is always full, reached through a link; not as root, for whom a wrong save
  // would replace the device.
  if (geteuid() != 0 && std::filesystem::is_character_file("/dev/full")) {
    // The expected text carries the link's name, not that of the device it leads to.
    std::filesystem::create_symlink("/dev/full", m_dir / "full.tie");
    cases.push_back({(m_dir / "full.tie").string(), "No space left on device: full.tie"});
  }
  for (const Case& c : cases) {
    m_store.SetMissionFileName(c.path);
    const auto saved = m_store.SaveMissionFile();
    ASSERT_FALSE(saved.ok()) << c.path;
    EXPECT_EQ(saved.error().Text(), c.text);
  }
}

TEST_F(AtomicSave, AReadOnlyFolderLeavesTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Read and execute still let the folder be listed and its file be reached, but no entry can be
  // created, renamed or removed in it.
  std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  m_store.SetMissionFileName(m_file);
  auto saved = m_store.SaveMissionFile();
  // Write permission comes back before the assertions, so that an early return does not leave a
  // folder whose contents cannot be deleted.
  std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_all);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Permission denied");
  ExpectOldFileAlone();
}

TEST_F(AtomicSave, AReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  // The folder stays writable, so renaming a new file over this one would succeed. The refusal has
  // to come from the file's own permission.
  std::filesystem::permissions(m_file, std::filesystem::perms::owner_read);
  m_store.SetMissionFileName(m_file);
  auto saved = m_store.SaveMissionFile();
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().message, "Permission denied");
  ExpectOldFileAlone();
}

TEST_F(AtomicSave, ARefusedBuildCreatesNoFile) {
  // One past the largest event time of 32,767, so building the image fails. The save must build
  // before it creates anything at the path.
  m_store.Tables().BriefingEvents[0].Time = 32768;
  const std::string fresh = (m_dir / "fresh.tie").string();
  m_store.SetMissionFileName(fresh);
  ASSERT_FALSE(m_store.SaveMissionFile().ok());
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

}  // namespace
}  // namespace orlu::store
