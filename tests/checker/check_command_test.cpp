// `orlu-mission check`: its lines and exit status on real missions and on missions built here,
// load failures, usage errors, and --correct.
#include "check_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "checker/mission_check.h"
#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::tool {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The tests read status as 0 when the run passes, 1 when a problem, a
// failed load or a failed save makes it fail, and 2 when the command line is refused.
struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

// Calls RunCheck in process with string streams in place of the console, so a test can tell which
// of the two streams a text went to. The arguments begin with the first option or file name.
CheckRun Check(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCheck(args, out, err);
  return {status, out.str(), err.str()};
}

// Builds the plain output for one file: Lines("a.tie", {"x", "y"}) gives "a.tie: x" and "a.tie:
// y", each ended by a newline. An empty list gives an empty string, so a file without problems has
// to be passed kClean.
std::string Lines(const std::string& name, const std::vector<std::string>& texts) {
  std::string lines;
  for (const auto& text : texts) lines += name + ": " + text + "\n";
  return lines;
}

// Makes the same load fail here and takes the store's own message, so the expected text follows
// the store's wording. If the file loads after all, the expectation fails and an empty string
// comes back, because there is then no error to read.
std::string LoadMessage(const std::string& file) {
  auto store = std::make_unique<store::MissionStore>();
  auto loaded = store->LoadMissionFile(file);
  EXPECT_FALSE(loaded.ok()) << file;
  return loaded.ok() ? std::string() : loaded.error().Text();
}

// A failed load is recorded as a test failure but does not stop the test, and the store is
// returned even then, so the caller's pointer is not null.
std::unique_ptr<store::MissionStore> Load(const std::string& file) {
  auto store = std::make_unique<store::MissionStore>();
  EXPECT_TRUE(store->LoadMissionFile(file).ok()) << file;
  return store;
}

// Stands for a file in which nothing was found. In the table below it is the sole text of its
// mission, which keeps "expected to have nothing" apart from "has no entry".
constexpr const char* kClean = "No common errors found";

// What the check finds in each mission of the corpus.
const std::map<std::string, std::vector<std::string>>& CorpusFindings() {
  // The map is static, so each call returns the same object; the big test compares an iterator
  // from one call with end() from another and needs that. Names match with their case, as in
  // "Beef07.tie". A repeated line is meant: a group gets one for each earlier group on its start
  // position.
  static const std::map<std::string, std::vector<std::string>> findings = {
      {"B10M6MW.TIE", {"Error #0004 : Same start point in 33 (0)", "Error #0004 : Same start point in 42 (0)"}},
      {"B13M8AW.TIE",
       {"Error #0004 : Same start point in 4 (0)", "Error #0004 : Same start point in 6 (0)",
        "Error #0004 : Same start point in 16 (0)", "Error #0004 : Same start point in 21 (0)"}},
      {"B1M1FM.TIE", {kClean}},
      {"B2M1FW.TIE", {kClean}},
      {"B2M2BW.TIE", {kClean}},
      {"B4M3BM.TIE", {kClean}},
      {"B7M1AM.TIE", {kClean}},
      {"Beef07.tie",
       {"Error #0004 : Same start point in 1 (0)", "Error #0004 : Same start point in 2 (0)",
        "Error #0004 : Same start point in 2 (0)", "Error #0004 : Same start point in 4 (0)",
        "Error #0004 : Same start point in 5 (0)", "Error #0004 : Same start point in 5 (0)",
        "Error #0004 : Same start point in 21 (0)", "Error #0004 : Same start point in 22 (0)",
        "Error #0004 : Same start point in 22 (0)"}},
      {"HA1W.TIE", {kClean}},
      {"HG2W.TIE",
       {"Error #0001 : Multiple personal in 2", "Error #0001 : Multiple personal in 3",
        "Error #0001 : Multiple personal in 4", "Error #0001 : Multiple personal in 5"}},
      {"TC14_B1M2FM.TIE", {kClean}},
      {"TC29_B1M3BM.TIE", {kClean}},
      {"TRAIN.TIE", {"Error #0001 : Multiple personal in 1"}},
  };
  return findings;
}

// What the kinds after the first four find there, after those (why each stands: check_problems_test).
const std::map<std::string, std::vector<std::string>>& LaterFindings() {
  // Only missions with such findings are listed, so a missing name means none. TC29_B1M3BM.TIE has
  // kClean in the first table and an error here, and the test has to drop the clean line for it.
  static const std::map<std::string, std::vector<std::string>> findings = {
      {"Beef07.tie",
       {"Warning #0013 : 8 CN/D Map Icon arrives by hyperspace with no start position on",
        "Warning #0013 : 20 MINE Map Icon arrives by hyperspace with no start position on"}},
      {"TC29_B1M3BM.TIE", {"Error #0007 : Craft type of 13 ($36) Avenger is code 54, which has no row"}},
  };
  return findings;
}

TEST(CheckCommand, ReportsWhatItFindsInEveryRealMission) {
  ORLU_REQUIRE_MISSIONS();
  std::vector<std::string> args;
  std::string expected;
  // Arguments and expected text grow in the same loop, so the comparison also fixes that files are
  // reported in the order given.
  for (const auto& file : test::MissionFiles("valid")) {
    const auto found = CorpusFindings().find(file.filename().string());
    // Stops the test before found->second is read through an end iterator when a mission has been
    // added to the folder without an entry in the table.
    ASSERT_NE(found, CorpusFindings().end()) << "a mission without expected findings: " << file;
    args.push_back(file.string());
    std::vector<std::string> texts;
    // The clean line counts only if both tables are empty for the file, so it is removed here and
    // put back below when no text is left. For TC29_B1M3BM.TIE the list is empty after this loop,
    // then gets the #0007 line, and the clean line stays out.
    for (const auto& text : found->second)
      if (text != std::string(kClean)) texts.push_back(text);
    if (const auto later = LaterFindings().find(file.filename().string()); later != LaterFindings().end())
      texts.insert(texts.end(), later->second.begin(), later->second.end());
    expected += Lines(file.string(), texts.empty() ? std::vector<std::string>{kClean} : texts);
  }
  // The lookup above catches a file without an entry; this catches an entry whose file is gone.
  ASSERT_EQ(args.size(), CorpusFindings().size());

  const CheckRun run = Check(args);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 1);
}

TEST(CheckCommand, NamesTheFileAsGivenAndSucceedsWhenNothingIsFound) {
  ORLU_REQUIRE_MISSIONS();
  const std::string valid = (test::MissionsDir() / "valid").string();
  // The detour through ".." would vanish if the command normalized the path, so the expected line
  // shows that it prints the name as typed.
  const std::string roundabout = valid + "/../valid/TRAIN.TIE";
  CheckRun run = Check({roundabout});
  EXPECT_EQ(run.out, roundabout + ": Error #0001 : Multiple personal in 1\n");
  EXPECT_EQ(run.status, 1);

  const std::string clean = valid + "/B1M1FM.TIE";
  // A file named twice is checked and reported twice; repeated names are not merged.
  run = Check({clean, clean});
  EXPECT_EQ(run.out, Lines(clean, {kClean, kClean}));
  EXPECT_EQ(run.status, 0);
}

TEST(CheckCommand, GoesOnAfterAFileThatDoesNotLoad) {
  ORLU_REQUIRE_MISSIONS();
  const auto invalid = test::MissionFiles("invalid");
  // Calling front() on an empty vector is undefined, so the test must stop here if there is no
  // invalid mission.
  ASSERT_FALSE(invalid.empty());
  test::TempDir dir;
  const std::string missing = (dir / "missing.tie").string();
  const std::string bad = invalid.front().string();
  const std::string clean = (test::MissionsDir() / "valid" / "B1M1FM.TIE").string();

  // The two failures differ, one file being refused and the other absent, and both come before the
  // clean file. Its line in the output therefore proves that the run went on. Load messages go to
  // the normal output among the findings.
  const CheckRun run = Check({bad, missing, clean});
  EXPECT_EQ(run.out, bad + ": " + LoadMessage(bad) + "\n" + missing + ": " + LoadMessage(missing) + "\n" +
                         Lines(clean, {kClean}));
  EXPECT_EQ(run.status, 1) << "a file that does not load fails the run";
}

TEST(CheckCommand, RefusesAMalformedCommandLine) {
  // The cases cover no file at all, --correct with fewer or more than two names, repeated, or not
  // in front, an unknown option, and options without a file. Empty output with status 2 shows that
  // no file was tried first: a failed load would print a line and give 1.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--correct"},
      {"--correct", "in.tie"},
      {"--correct", "in.tie", "out.tie", "more.tie"},
      {"--correct", "--correct", "out.tie"},
      {"in.tie", "--correct", "out.tie"},
      {"--fix", "in.tie"},
      {"--json"},
      {"--json", "--strict"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CheckRun run = Check(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: orlu-mission check"), std::string::npos);
  }
}

// A mission with one error of each kind the store can hold at once: no player group, a boarding
// order without repeat in group 1, and three new groups on the same start position 1.
fs::path WriteFaultyMission(const test::TempDir& dir) {
  auto store = std::make_unique<store::MissionStore>();
  store->NewMission();
  // The new mission starts without groups. The three added here share one start position, which
  // gives three lines of error 4: group 1 clashes with 0, and group 2 with 0 and with 1.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(store->InsertGroupRecord().ok());
  store->Tables().GroupTable[1].Orders[0].Order = 12;
  store->Tables().GroupTable[1].Orders[0].Repeat = 0;
  const fs::path path = dir / "faulty.tie";
  // SaveMissionFile takes no path and writes to the name set here, so the name has to be set
  // first.
  store->SetMissionFileName(path.string());
  EXPECT_TRUE(store->SaveMissionFile().ok());
  return path;
}

// The faulty mission with problems of the later kinds as well: arrival trigger 1 of group 1 waits on
// group 9 of the 3, group 2 (named in Latin-1) has no craft, and the one message has no text.
fs::path WriteMissionOfManyKinds(const test::TempDir& dir) {
  // Starts from the saved faulty mission and saves under another name, so its five errors are
  // still present and faulty.tie keeps its content.
  auto store = Load(WriteFaultyMission(dir).string());
  store->Tables().GroupTable[1].ArrivalTrigger1 = {.Condition = 1, .TargetType = 1, .Target = 9, .Amount = 0};
  store->Tables().GroupTable[2].CraftCount = 0;
  store->Tables().GroupTable[2].Name = "Caf\xe9";  // Latin-1, as the file holds it
  EXPECT_TRUE(store->InsertMessageRecord(0).ok());
  const fs::path path = dir / "many.tie";
  store->SetMissionFileName(path.string());
  EXPECT_TRUE(store->SaveMissionFile().ok());
  return path;
}

TEST(CheckCommand, PrintsOneJsonDocumentOfEveryFile) {
  test::TempDir dir;
  const std::string many = WriteMissionOfManyKinds(dir).string();
  const std::string missing = (dir / "missing.tie").string();
  const CheckRun run = Check({"--json", many, missing});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // The parse throws on anything before or after the document, so plain lines mixed into the JSON
  // would fail the test.
  const nlohmann::json parsed = nlohmann::json::parse(run.out);
  // One array element per file in argument order: a loaded file has "problems", one that failed
  // has "error" instead. Places count from 0 while texts count triggers and messages from 1, so
  // "Arrival trigger 1" is trigger 0. The Latin-1 byte E9 in the group's name comes out as the
  // UTF-8 pair C3 A9.
  const nlohmann::json expected = {
      {{"file", many},
       {"problems",
        {{{"code", 2}, {"severity", "error"}, {"text", "Error #0002 : Personal not set"}, {"place", {{"group", 0}}}},
         {{"code", 3},
          {"severity", "error"},
          {"text", "Error #0003 : Docking assignment with 0 repeat in 1 (0)"},
          {"place", {{"group", 1}, {"order", 0}}}},
         {{"code", 4},
          {"severity", "error"},
          {"text", "Error #0004 : Same start point in 1 (0)"},
          {"place", {{"group", 1}, {"waypoint", 0}}}},
         {{"code", 4},
          {"severity", "error"},
          {"text", "Error #0004 : Same start point in 2 (0)"},
          {"place", {{"group", 2}, {"waypoint", 0}}}},
         {{"code", 4},
          {"severity", "error"},
          {"text", "Error #0004 : Same start point in 2 (0)"},
          {"place", {{"group", 2}, {"waypoint", 0}}}},
         {{"code", 5},
          {"severity", "error"},
          {"text", "Error #0005 : Arrival trigger 1 of 1 T/F New Group names group 9; the mission has 3 groups"},
          {"place", {{"group", 1}, {"trigger", 0}}}},
         {{"code", 12},
          {"severity", "warning"},
          {"text", "Warning #0012 : 2 T/F Caf\xc3\xa9 has a count of 0 craft"},
          {"place", {{"group", 2}}}},
         {{"code", 14},
          {"severity", "warning"},
          {"text", "Warning #0014 : Message 1 has no text"},
          {"place", {{"message", 0}}}}}}},
      {{"file", missing}, {"error", LoadMessage(missing)}},
  };
  EXPECT_EQ(parsed, expected) << parsed.dump(2);

  // A file name that is not UTF-8 still gives a valid document.
  const std::string odd = (dir / "odd\xff.tie").string();
  // The byte FF cannot occur in UTF-8, and the parser would reject it raw. It is expected as EF BF
  // BD, the replacement character U+FFFD. The file does not exist, so this also covers the name in
  // a failed entry.
  const nlohmann::json named = nlohmann::json::parse(Check({"--json", odd}).out);
  EXPECT_EQ(named[0]["file"], (dir / "odd\xef\xbf\xbd.tie").string());
}

// Warnings alone pass, unless --strict; the lines of errors and warnings are the same either way.
TEST(CheckCommand, FailsOnWarningsOnlyWhenStrict) {
  test::TempDir dir;
  auto store = std::make_unique<store::MissionStore>();
  store->NewMission();
  ASSERT_TRUE(store->InsertGroupRecord().ok());
  store->Tables().GroupTable[0].PlayerCraft = 1;
  // Difficulty 1 brings the group in at Easy only, as the expected line shows by naming the two
  // other levels. Being the player's, the group raises no error 2, so the warning stands alone.
  store->Tables().GroupTable[0].ArrivalDifficulty = 1;
  const std::string path = (dir / "warned.tie").string();
  store->SetMissionFileName(path);
  ASSERT_TRUE(store->SaveMissionFile().ok());
  const std::string line = "Warning #0015 : 0 T/F New Group is the player's but no player group flies at Medium, Hard";

  CheckRun run = Check({path});
  EXPECT_EQ(run.out, Lines(path, {line}));
  EXPECT_EQ(run.status, 0);
  run = Check({"--strict", path});
  EXPECT_EQ(run.out, Lines(path, {line}));
  EXPECT_EQ(run.status, 1);
  // --strict and --json are accepted after the file name and together, unlike --correct, which has
  // to come first.
  run = Check({path, "--strict", "--json"});
  EXPECT_EQ(nlohmann::json::parse(run.out)[0]["problems"][0]["severity"], "warning");
  EXPECT_EQ(run.status, 1);

  // --correct mends it: the lone player group flies at every level.
  const std::string out = (dir / "corrected.tie").string();
  EXPECT_EQ(Check({"--correct", path, out}).status, 0);
  EXPECT_EQ(Load(out)->Tables().GroupTable[0].ArrivalDifficulty, 0);
  EXPECT_EQ(Check({out}).out, Lines(out, {kClean}));
}

TEST(CheckCommand, CorrectsEveryErrorFoundOnce) {
  test::TempDir dir;
  const std::string in = WriteFaultyMission(dir).string();
  const std::string out = (dir / "corrected.tie").string();
  const std::string lines =
      Lines(in, {"Error #0002 : Personal not set", "Error #0003 : Docking assignment with 0 repeat in 1 (0)",
                 "Error #0004 : Same start point in 1 (0)", "Error #0004 : Same start point in 2 (0)",
                 "Error #0004 : Same start point in 2 (0)"});
  EXPECT_EQ(Check({in}).out, lines);

  const CheckRun run = Check({"--correct", in, out});
  // The lines tell what was found before the correction, so they equal those of the plain check,
  // yet the status is 0 because the corrected mission was written.
  EXPECT_EQ(run.out, lines);
  EXPECT_EQ(run.status, 0);

  const auto corrected = Load(out);
  const auto& groups = corrected->Tables().GroupTable;
  EXPECT_EQ(groups[0].PlayerCraft, 1);
  EXPECT_EQ(groups[1].Orders[0].Repeat, 1);
  EXPECT_EQ(groups[0].Waypoints[0].X, 0);
  // Each line of error 4 moves its group by 79: group 1 has one line and ends at 79, group 2 has
  // two and ends at 158. Group 0 stays at 0, and all three positions differ.
  EXPECT_EQ(groups[1].Waypoints[0].X, 79);
  EXPECT_EQ(groups[2].Waypoints[0].X, 158);
  const CheckRun again = Check({out});
  EXPECT_EQ(again.out, Lines(out, {kClean}));
  EXPECT_EQ(again.status, 0);
}

TEST(CheckCommand, CorrectingAMissionWithoutGroupsWritesItUnchanged) {
  test::TempDir dir;
  auto store = std::make_unique<store::MissionStore>();
  store->NewMission();
  const fs::path in = dir / "empty.tie";
  store->SetMissionFileName(in.string());
  ASSERT_TRUE(store->SaveMissionFile().ok());
  const fs::path out = dir / "corrected.tie";

  // Error 2 is mended by making a group the player's, and here there is none. The error is still
  // reported, but the run succeeds and the output has the same bytes as the input.
  const CheckRun run = Check({"--correct", in.string(), out.string()});
  EXPECT_EQ(run.out, Lines(in.string(), {"Error #0002 : Personal not set"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(in));
}

TEST(CheckCommand, CorrectedRealMissionsLoseTheErrorsCorrected) {
  ORLU_REQUIRE_MISSIONS();
  test::TempDir dir;
  for (const auto& file : test::MissionFiles("valid")) {
    SCOPED_TRACE(file.filename().string());
    const std::string out = (dir / file.filename().string()).string();
    const CheckRun run = Check({"--correct", file.string(), out});
    EXPECT_EQ(run.out, Check({file.string()}).out);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.status, 0);

    const checker::CheckErrors before = checker::MissionCheck(Load(file.string())->Tables());
    const auto corrected = Load(out);
    for (const auto& error : checker::MissionCheck(corrected->Tables())) {
      // Asks only that no error from before is still there, compared as a whole value. An error
      // that the moves themselves might bring in would not fail this test.
      EXPECT_EQ(std::count(before.begin(), before.end(), error), 0) << checker::ErrorTexts(error);
    }
    // Only the four common kinds are looked at here, so a mission such as TC29_B1M3BM.TIE, with a
    // later error alone, also has to come out unchanged. The comparison is with a fresh save,
    // since saving may itself write other bytes than the source file holds.
    if (before.empty()) {
      // Nothing to correct: written back as every save writes it, byte for byte.
      auto resaved = Load(file.string());
      const std::string copy = (dir / "resaved.tie").string();
      resaved->SetMissionFileName(copy);
      ASSERT_TRUE(resaved->SaveMissionFile().ok());
      EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(copy));
    }
  }
}

TEST(CheckCommand, CorrectWritesNothingWhenTheMissionDoesNotLoadOrSave) {
  test::TempDir dir;
  const std::string missing = (dir / "missing.tie").string();
  const std::string out = (dir / "out.tie").string();
  CheckRun run = Check({"--correct", missing, out});
  EXPECT_EQ(run.out, missing + ": " + LoadMessage(missing) + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(out));

  const std::string in = WriteFaultyMission(dir).string();
  // The folder is never created, so the save must fail. The findings are still printed, and the
  // reason goes to the error stream under the output name, whereas a failed load is reported on
  // the normal output.
  const std::string unwritable = (dir / "no-such-folder" / "out.tie").string();
  run = Check({"--correct", in, unwritable});
  EXPECT_EQ(run.out, Check({in}).out);
  EXPECT_NE(run.err.find(unwritable + ": "), std::string::npos);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(unwritable));
}

}  // namespace
}  // namespace orlu::tool
