// The README's lines for missions in git, tried in a repository of the test's own: git diff shows a
// changed field as a change of the dump, and git merge of two branches that edit different fields
// of one mission merges it, while edits of the same field stay a conflict on the current branch's
// mission.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::tool {
namespace {

namespace fs = std::filesystem;

struct ShellRun {
  // The command's exit status, or -1 when the pipe could not be opened or a signal ended the
  // shell.
  int status;
  std::string output;  // standard output and standard error
};

// The fenced blocks of the README's "Missions in git" section, by their info string.
std::vector<std::string> ReadmeBlock(const std::string& info) {
  // A README that cannot be opened gives an empty result, which SetUp turns into a failure instead
  // of testing git without the README's settings.
  std::ifstream in(ORLU_README);
  std::vector<std::string> lines;
  bool section = false;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // A line starting with "## " settles the section anew, so the section ends at the next such
    // heading. A "### " line does not match and stays part of it.
    if (line.starts_with("## ")) section = line == "## Missions in git";
    if (!section) continue;
    if (line.starts_with("```")) {
      // Outside a block, only a fence with exactly this info string opens one. Inside, the closing
      // fence makes `!inside` false. For "sh", both fences of a "gitattributes" block fail the
      // comparison, so its lines are left out.
      inside = !inside && line == "```" + info;
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

// Each test gets a fresh repository with one committed mission. The helpers work on the same
// mission.tie, so the branch checked out last decides which mission Edit loads and changes.
class MissionsInGit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must exist before the first Git call: Shell starts with a cd into it, and a failed cd would
    // look like a missing git and skip the test.
    fs::create_directories(Repo());
    fs::create_directories(m_dir / "home");
    if (Git("--version").status != 0) GTEST_SKIP() << "no git: the test of missions in git skipped";
    ASSERT_EQ(Git("init -q -b main").status, 0);
    const auto attributes = ReadmeBlock("gitattributes");
    const auto commands = ReadmeBlock("sh");
    ASSERT_FALSE(attributes.empty());
    ASSERT_FALSE(commands.empty());
    std::ofstream out(Repo() / ".gitattributes");
    for (const std::string& line : attributes) out << line << '\n';
    // Writes out the buffered lines before git reads the file.
    out.close();
    // Each command has a shell of its own, so only what it leaves on disk, such as git
    // configuration, reaches the next one.
    for (const std::string& command : commands) ASSERT_EQ(Shell(command).status, 0) << command;

    store::MissionStore mission;
    mission.NewMission();
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.InsertMessageRecord(0).ok());
    mission.Tables().GroupTable[1].Name = "Beta";
    mission.Tables().MessageTable[0].Text = "Go";
    mission.SetMissionFileName(Mission().string());
    ASSERT_TRUE(mission.SaveMissionFile().ok());
    // Commit uses `-a`, which takes up tracked files only, so the mission has to be added here
    // once.
    ASSERT_EQ(Git("add .gitattributes mission.tie").status, 0);
    ASSERT_EQ(Git("commit -q -m base").status, 0);
  }

  [[nodiscard]] fs::path Repo() const { return m_dir / "repo"; }
  [[nodiscard]] fs::path Mission() const { return Repo() / "mission.tie"; }

  // `command` run by the shell in the repository, with a home and identity of the test's own and
  // the orlu-mission under test first on the PATH.
  ShellRun Shell(const std::string& command) const {
    // The redirection covers the whole braced group, because popen hands back standard output
    // only. The paths stand in single quotes and so must not contain one, while "$PATH" is left
    // for the shell to expand.
    const std::string full = "cd '" + Repo().string() + "' && export HOME='" + (m_dir / "home").string() +
                             "' GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org"
                             " GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org PATH='" +
                             fs::path(ORLU_MISSION_BINARY).parent_path().string() + "':\"$PATH\" && { " + command +
                             " ; } 2>&1";
    ShellRun run{-1, {}};
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // Reads to the end before pclose, so a command with much output is not cut off or left waiting
    // on a full pipe.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  ShellRun Git(const std::string& arguments) const { return Shell("git " + arguments); }

  void Edit(const std::function<void(store::MissionTables&)>& edit) const {
    store::MissionStore mission;
    ASSERT_TRUE(mission.LoadMissionFile(Mission().string()).ok());
    edit(mission.Tables());
    ASSERT_TRUE(mission.SaveMissionFile().ok());
  }

  void Commit(const std::string& message) const { ASSERT_EQ(Git("commit -q -a -m '" + message + "'").status, 0); }

  test::TempDir m_dir;
};

TEST_F(MissionsInGit, DiffShowsTheChangedFieldAndMergeJoinsEditsOfDifferentFields) {
  ASSERT_EQ(Git("checkout -q -b theirs").status, 0);
  Edit([](store::MissionTables& t) { t.MessageTable[0].Text = "Go now"; });
  Commit("text");
  ASSERT_EQ(Git("checkout -q main").status, 0);
  // The checkout brought back the base mission, so main changes only Waves and theirs only the
  // text.
  Edit([](store::MissionTables& t) { t.GroupTable[1].Waves = 3; });

  // Taken before the commit, since a plain diff compares the working file with the index.
  const ShellRun diffed = Git("--no-pager diff");
  EXPECT_EQ(diffed.status, 0);
  // The newlines at both ends and in the middle demand two whole neighbouring lines: the old 0
  // directly followed by the new 3.
  EXPECT_NE(diffed.output.find("\n-      \"Waves\": 0,\n+      \"Waves\": 3,\n"), std::string::npos) << diffed.output;
  Commit("waves");

  const ShellRun merged = Git("merge -q --no-edit theirs");
  ASSERT_EQ(merged.status, 0) << merged.output;
  // Empty output means the merge was committed and left no changed or untracked file behind.
  EXPECT_EQ(Git("status --porcelain").output, "");
  store::MissionStore result;
  ASSERT_TRUE(result.LoadMissionFile(Mission().string()).ok());
  EXPECT_EQ(result.Tables().GroupTable[1].Waves, 3);
  EXPECT_EQ(result.Tables().MessageTable[0].Text, "Go now");
}

TEST_F(MissionsInGit, MergeOfTheSameFieldEditedTwiceLeavesTheCurrentBranchsMissionConflicted) {
  ASSERT_EQ(Git("checkout -q -b theirs").status, 0);
  Edit([](store::MissionTables& t) { t.GroupTable[1].Waves = 4; });
  Commit("four");
  ASSERT_EQ(Git("checkout -q main").status, 0);
  Edit([](store::MissionTables& t) { t.GroupTable[1].Waves = 3; });
  Commit("three");
  const auto ours = test::ReadBytes(Mission());

  const ShellRun merged = Git("merge -q --no-edit theirs");
  EXPECT_NE(merged.status, 0);
  // The three values are the base's 0, the current branch's 3 and the merged branch's 4, in that
  // order.
  EXPECT_NE(merged.output.find("CONFLICT Groups[1].Waves: 0 | 3 | 4"), std::string::npos) << merged.output;
  // UU is git's mark for a path both sides modified and that is still unmerged.
  EXPECT_EQ(Git("status --porcelain").output, "UU mission.tie\n");
  EXPECT_EQ(test::ReadBytes(Mission()), ours);
}

}  // namespace
}  // namespace orlu::tool
