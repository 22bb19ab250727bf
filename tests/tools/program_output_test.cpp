// The real orlu-mission program where its output cannot be written or its save is cut short: it
// must fail with the system's text, not report success or die by a signal. Only pipes, FIFOs and
// files made by the test: a wrong save onto a system device would replace it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::tool {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status;  // the exit status, or 128 + the signal that ended the program
  std::string err;
};

// Runs the program with `arguments`; `prepare` runs in the child just before the program starts.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& prepare) {
  int errPipe[2];
  if (::pipe(errPipe) != 0) return {-1, "no pipe"};
  std::vector<std::string> words = {ORLU_MISSION_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(errPipe[1], STDERR_FILENO);
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    // Signals as a shell would start the program with them.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    prepare();
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(errPipe[1]);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

class ProgramOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    store::MissionStore mission;
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.BuildImage().ok());
    const auto& image = mission.Image().bytes();
    m_mission.assign(image.begin(), image.begin() + mission.ImageSize());
    test::WriteBytes(In(), m_mission);
  }
  [[nodiscard]] fs::path In() const { return m_dir / "in.tie"; }
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir m_dir;
  std::vector<uint8_t> m_mission;
};

TEST_F(ProgramOutput, OutputThatCannotBeWrittenFailsWithTheSystemsText) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ::close(pipeEnds[0]);  // the reader has gone
  const int orphan = pipeEnds[1];
  struct Where {
    const char* what;
    std::function<void()> prepare;
    const char* text;
  };
  const Where wheres[] = {
      {"a closed standard output", [] { ::close(STDOUT_FILENO); }, "Bad file descriptor\n"},
      {"a pipe without a reader", [orphan] { ::dup2(orphan, STDOUT_FILENO); }, "Broken pipe\n"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"dump", In().string()}, {"check", In().string()}, {"--help"}};
  for (const Where& where : wheres) {
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(where.what) + ": " + command.front());
      const ProgramRun run = RunProgram(command, where.prepare);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, where.text);
    }
  }
  ::close(orphan);
}

TEST_F(ProgramOutput, ASaveStoppedByTheFileSizeLimitFailsAndLeavesNothing) {
  const fs::path out = m_dir / "out.tie";
  test::WriteBytes(out, {1, 2, 3});
  const ProgramRun run = RunProgram({"resave", In().string(), out.string()}, [] {
    const rlimit small{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &small);
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "File too large: out.tie\n");
  EXPECT_EQ(test::ReadBytes(out), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"in.tie", "out.tie"}));
}

TEST_F(ProgramOutput, ResaveOntoAFifoWritesIntoIt) {
  const fs::path fifo = m_dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader first, so that the program's open does not wait; the mission fits the FIFO's buffer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ProgramRun run = RunProgram({"resave", In().string(), fifo.string()}, [] {});
  std::vector<uint8_t> got(m_mission.size() + 1);
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  EXPECT_EQ(run.status, 0) << run.err;
  got.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
  EXPECT_EQ(got, m_mission);
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace orlu::tool
