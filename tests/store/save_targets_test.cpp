// Where a save's bytes go: regular files are replaced atomically with nothing left beside them,
// links are followed, and anything else (a FIFO) is written into and kept. Only FIFOs, links and
// files made in a temporary folder: a wrong save onto a system device would replace it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "store/file_io.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kBytes = {'n', 'e', 'w', 0, 1, 2, 3};

class SaveTargets : public ::testing::TestWithParam<TemporaryFile> {
 protected:
  Result<void> Save(const fs::path& path) { return WriteFileAtomically(path.string(), kBytes, GetParam()); }
  // The names in the folder, so that a temporary file left behind shows.
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir m_dir;
};

TEST_P(SaveTargets, AFifoIsWrittenIntoAndKept) {
  const fs::path fifo = m_dir / "fifo";
  const fs::path link = m_dir / "to-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo", link);
  for (const fs::path& target : {fifo, link}) {
    SCOPED_TRACE(target.filename().string());
    // A reader first, so that opening the FIFO for writing does not wait; the bytes fit its buffer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(Save(target).ok());
    std::vector<uint8_t> got(64);
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    got.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(got, kBytes);
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "to-fifo"}));
  }
}

TEST_P(SaveTargets, LinksAreFollowedToTheFileTheyName) {
  fs::create_directory(m_dir / "sub");
  test::WriteBytes(m_dir / "sub" / "old.tie", {9, 9});
  struct Case {
    const char* what;
    const char* link;  // made in the folder, pointing at `to`
    const char* to;
    const char* written;  // the file that must then hold the bytes
  };
  const Case cases[] = {
      {"a link to a file", "a.tie", "sub/old.tie", "sub/old.tie"},
      {"a dangling link", "b.tie", "sub/new.tie", "sub/new.tie"},
      {"a link to a dangling link", "c.tie", "b2.tie", "sub/newer.tie"},
  };
  fs::create_symlink("sub/newer.tie", m_dir / "b2.tie");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.to, m_dir / c.link);
    ASSERT_TRUE(Save(m_dir / c.link).ok());
    EXPECT_TRUE(fs::is_symlink(m_dir / c.link));
    EXPECT_EQ(test::ReadBytes(m_dir / c.written), kBytes);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.tie", "b.tie", "b2.tie", "c.tie", "sub"}));
  std::vector<std::string> inSub;
  for (const auto& entry : fs::directory_iterator(m_dir / "sub")) inSub.push_back(entry.path().filename().string());
  std::sort(inSub.begin(), inSub.end());
  EXPECT_EQ(inSub, (std::vector<std::string>{"new.tie", "newer.tie", "old.tie"}));

  fs::create_symlink("loop", m_dir / "loop");
  auto looped = Save(m_dir / "loop");
  ASSERT_FALSE(looped.ok());
  EXPECT_EQ(looped.error().message, "Too many levels of symbolic links");
}

TEST_P(SaveTargets, ALongNameCanBeSaved) {
  const fs::path file = m_dir / (std::string(246, 'L') + ".tie");  // 250 bytes, near the system's 255
  ASSERT_TRUE(Save(file).ok());
  ASSERT_TRUE(Save(file).ok());  // and replaced
  EXPECT_EQ(test::ReadBytes(file), kBytes);
  EXPECT_EQ(Names().size(), 1u);
}

TEST_P(SaveTargets, PermissionsOfTheReplacedFileAreKept) {
  const fs::path file = m_dir / "kept.tie";
  test::WriteBytes(file, {1});
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(Save(file).ok());
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const mode_t mask = ::umask(027);
  const auto saved = Save(m_dir / "fresh.tie");
  ::umask(mask);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(fs::status(m_dir / "fresh.tie").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_P(SaveTargets, AWriteStoppedByTheFileSizeLimitLeavesNothing) {
  const fs::path file = m_dir / "mission.tie";
  test::WriteBytes(file, {1, 2});
  // In a child, so that the limit and the ignored signal stay there.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto saved = Save(file);
    ::_exit(!saved.ok() && saved.error().message == "File too large" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with \"File too large\"";
  EXPECT_EQ(test::ReadBytes(file), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(Names(), std::vector<std::string>{"mission.tie"});
}

TEST_P(SaveTargets, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
  const fs::path file = m_dir / "MISSION.TIE";
  test::WriteBytes(file, {1});
  // Beside it, as saves leave them: one of a process that is gone, one of this process (as a save
  // still running would be) and one of another file.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string running = ".MISSION.TIE.orlu-" + std::to_string(::getpid()) + "-aBc123";
  const std::string other = ".OTHER.TIE.orlu-" + std::to_string(gone) + "-aBc123";
  for (const std::string& name : {".MISSION.TIE.orlu-" + std::to_string(gone) + "-aBc123", running, other})
    test::WriteBytes(m_dir / name, {7});

  // Children saving in a loop, each killed after a different short while.
  constexpr int kKills = 300;
  int leftBehind = 0;  // the most temporary files of the target seen after a kill
  for (int i = 0; i < kKills; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(10);  // ends the child should the test stop before it kills it
      for (;;) (void)Save(file);
    }
    ::usleep(static_cast<useconds_t>(50 * (i % 40)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::vector<std::string> names = Names();
    leftBehind =
        std::max<int>(leftBehind, static_cast<int>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
                        return n.starts_with(".MISSION.TIE.orlu-") && n != running;
                      })));
  }
  RecordProperty("most_left_after_a_kill", leftBehind);

  ASSERT_TRUE(Save(file).ok());
  EXPECT_EQ(test::ReadBytes(file), kBytes);
  EXPECT_EQ(Names(), (std::vector<std::string>{running, other, "MISSION.TIE"}));
}

INSTANTIATE_TEST_SUITE_P(BothTemporaryFiles, SaveTargets,
                         ::testing::Values(TemporaryFile::Unnamed, TemporaryFile::Named),
                         [](const auto& info) { return info.param == TemporaryFile::Unnamed ? "Unnamed" : "Named"; });

}  // namespace
}  // namespace orlu::store
