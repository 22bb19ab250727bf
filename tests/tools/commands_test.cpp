// The orlu-mission commands on real files: dump and apply round trips, edits through JSON, the
// refusals, and the program's exit statuses.
#include "commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "json/mission_json.h"
#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::tool {
namespace {

using json::Json;
using json::MissionToJson;

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// Runs a command in this process with string streams for its output, so that both texts can be
// compared exactly. `args` starts after the command's name.
Outcome Invoke(CommandFunction command, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Offsets at which two files differ.
std::vector<int> Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::vector<int> at;
  // Runs to the longer length, and an offset past the shorter file counts as a difference: sizes 3
  // and 5 with an equal start give {3, 4}. The length tests come first so that neither vector is
  // read past its end. The offsets come out in ascending order.
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) at.push_back(static_cast<int>(i));
  return at;
}

constexpr int kGroup0 = 458;
// 750, right only while the mission has one group; with two, the first message starts at 458 + 584
// = 1042.
constexpr int kMessage0 = 458 + 292;  // with one group

// Gives each test its own folder with in.tie written and out.tie absent. The commands read and
// write these files, so a test that checks for a missing out.tie must do so before its first
// successful apply.
class OrluMission : public ::testing::Test {
 protected:
  // One group, one message and two events, with Latin-1 bytes in a name and set bytes that no
  // field covers (group byte 61, message bytes 72-89), so that round trips must keep them.
  void SetUp() override {
    store::MissionStore mission;
    mission.NewMission();
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.InsertMessageRecord(0).ok());
    store::MissionTables& t = mission.Tables();
    t.GroupTable[0].Name = "Caf\xE9 \xFF";
    t.GroupTable[0].CraftType = 5;
    t.MessageTable[0].Text = "First";
    t.EventCount = 2;
    // This event is dumped with two parameters, -11 and 31, and the other two are left out; the
    // refusal of a third entry relies on that. EventCount is set by hand because the events are
    // written straight into the table.
    t.BriefingEvents[0] = {.Time = 0, .Code = 6, .Params = {-11, 31, 0, 0}};
    t.BriefingEvents[1] = {.Time = 300, .Code = 8, .Params = {}};
    ASSERT_TRUE(mission.BuildImage().ok());
    const auto& image = mission.Image().bytes();
    std::vector<uint8_t> bytes(image.begin(), image.begin() + mission.ImageSize());
    // These go into a copy of the built image, after BuildImage, because assigning to the tables
    // cannot set them. The 18 bytes from 72 on run to the end of the 90-byte message record.
    bytes[kGroup0 + 61] = 0xB1;
    std::fill_n(bytes.begin() + kMessage0 + 72, 18, 0xD1);
    test::WriteBytes(In(), bytes);
  }

  [[nodiscard]] fs::path In() const { return m_dir / "in.tie"; }
  [[nodiscard]] fs::path Out() const { return m_dir / "out.tie"; }

  Json DumpOf(const fs::path& file) {
    const Outcome dumped = Invoke(RunDump, {file.string()});
    // EXPECT and not ASSERT, which gtest allows only in functions returning void; a failed dump is
    // then reported before the parse is tried.
    EXPECT_EQ(dumped.status, kExitOk) << dumped.err;
    return Json::parse(dumped.out);
  }

  // apply IN JSON OUT with the JSON given.
  Outcome Apply(const Json& json) {
    WriteText(m_dir / "edit.json", json.dump(2));
    return Invoke(RunApply, {In().string(), (m_dir / "edit.json").string(), Out().string()});
  }

  // The baseline for byte comparisons is in.tie as loaded and saved again, so that a difference
  // comes from the JSON edit and not from the act of saving.
  std::vector<uint8_t> Resaved() {
    const fs::path resaved = m_dir / "resaved.tie";
    EXPECT_EQ(Invoke(RunResave, {In().string(), resaved.string()}).status, kExitOk);
    return test::ReadBytes(resaved);
  }

  test::TempDir m_dir;
};

TEST_F(OrluMission, DumpIsIndentedByTwoWithOneFinalNewline) {
  const Outcome dumped = Invoke(RunDump, {In().string()});
  ASSERT_EQ(dumped.status, kExitOk);
  EXPECT_EQ(dumped.out.rfind("{\n  \"GroupCount\": 1,\n  \"MessageCount\": 1,\n", 0), 0u);
  EXPECT_TRUE(dumped.out.ends_with("}\n") && !dumped.out.ends_with("\n\n"));
  EXPECT_TRUE(dumped.err.empty());
}

TEST_F(OrluMission, UneditedDumpAppliesToWhatResaveWrites) {
  ASSERT_EQ(Apply(DumpOf(In())).status, kExitOk);
  EXPECT_EQ(test::ReadBytes(Out()), Resaved());
}

TEST(OrluMissionCorpus, UneditedDumpOfEveryValidMissionAppliesToWhatResaveWrites) {
  ORLU_REQUIRE_MISSIONS();
  test::TempDir dir;
  for (const auto& file : test::MissionFiles("valid")) {
    SCOPED_TRACE(file.filename().string());
    const Outcome dumped = Invoke(RunDump, {file.string()});
    ASSERT_EQ(dumped.status, kExitOk) << dumped.err;
    // The printed text is passed on without being parsed and printed again, so the comparison
    // covers the output of the dump itself.
    WriteText(dir / "dump.json", dumped.out);
    ASSERT_EQ(Invoke(RunResave, {file.string(), (dir / "resaved.tie").string()}).status, kExitOk);
    const Outcome applied =
        Invoke(RunApply, {file.string(), (dir / "dump.json").string(), (dir / "applied.tie").string()});
    ASSERT_EQ(applied.status, kExitOk) << applied.err;
    EXPECT_EQ(test::ReadBytes(dir / "applied.tie"), test::ReadBytes(dir / "resaved.tie"));
  }
}

TEST_F(OrluMission, Latin1BytesSurviveDumpAndApply) {
  Json json = DumpOf(In());
  EXPECT_EQ(json["Groups"][0]["Name"], "Caf\u00e9 \u00ff");
  // Ten characters, three of them beyond ASCII: 13 bytes in the JSON's UTF-8 but 10 in the
  // mission, one byte for each character.
  json["Messages"][0]["Text"] = "\u00c0 bient\u00f4t\u00ff";
  ASSERT_EQ(Apply(json).status, kExitOk);
  store::MissionStore out;
  ASSERT_TRUE(out.LoadMissionFile(Out().string()).ok());
  EXPECT_EQ(out.Tables().GroupTable[0].Name, "Caf\xE9 \xFF");
  EXPECT_EQ(out.Tables().MessageTable[0].Text, "\xC0 bient\xF4t\xFF");
}

TEST_F(OrluMission, AnEditedFieldChangesOnlyItsOwnBytes) {
  constexpr int kGoalSets = kMessage0 + 90;
  struct Case {
    const char* pointer;
    Json value;
    std::vector<int> changed;
  };
  // The offsets are the entire expected difference, in ascending order as Diff gives them.
  // Waypoint 3's X is at 168 + 3 * 2, since the X values lie together as two-byte numbers, and
  // 0x1234 alters both bytes. Goal set 1 starts 28 bytes after set 0, so its byte 25 is at 840 +
  // 53 = 893.
  const Case cases[] = {
      {"/Groups/0/CraftType", 7, {kGroup0 + 50}},
      {"/Groups/0/Waypoints/3/X", 0x1234, {kGroup0 + 168 + 6, kGroup0 + 168 + 7}},
      {"/Groups/0/Orders/1/Target2", 9, {kGroup0 + 122 + 15}},
      {"/Groups/0/ArriveByHyperspace", false, {kGroup0 + 97}},
      {"/Messages/0/Amount2", 3, {kMessage0 + 68 + 3}},
      {"/GlobalGoals/1/And", true, {kGoalSets + 28 + 25}},
      {"/Groups/0/Cargo", "Ore", {kGroup0 + 24, kGroup0 + 25, kGroup0 + 26}},
      {"/RunningTime", 0x0205, {kGoalSets + 84, kGoalSets + 85}},
  };
  const std::vector<uint8_t> resaved = Resaved();
  const Json dump = DumpOf(In());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json json = dump;
    json[Json::json_pointer(c.pointer)] = c.value;
    const Outcome applied = Apply(json);
    ASSERT_EQ(applied.status, kExitOk) << applied.err;
    EXPECT_EQ(Diff(resaved, test::ReadBytes(Out())), c.changed);
  }
}

TEST_F(OrluMission, ExtraGroupsAndMessagesAreAppendedAndMissingOnesRemovedFromTheEnd) {
  const std::vector<uint8_t> resaved = Resaved();
  Json json = DumpOf(In());
  Json second = json["Groups"][0];
  second["Name"] = "Beta";
  json["Groups"].push_back(second);
  json["Messages"].push_back(json["Messages"][0]);
  json["Messages"][1]["Text"] = "Second";
  // The counts have to agree with the arrays' lengths or the apply is refused, so they are edited
  // along with them.
  json["GroupCount"] = 2;
  json["MessageCount"] = 2;
  ASSERT_EQ(Apply(json).status, kExitOk);

  store::MissionStore grown;
  ASSERT_TRUE(grown.LoadMissionFile(Out().string()).ok());
  const store::MissionTables& t = grown.Tables();
  ASSERT_EQ(t.GroupCount, 2);
  ASSERT_EQ(t.MessageCount, 2);
  EXPECT_EQ(t.GroupTable[1].Name, "Beta");
  EXPECT_EQ(t.GroupTable[1].CraftType, 5);
  EXPECT_EQ(t.MessageTable[1].Text, "Second");
  EXPECT_EQ(grown.ImageSize(), static_cast<int>(resaved.size()) + 292 + 90);
  // The first group's record stays as it was, its uninterpreted byte included; the new one has none.
  const auto bytes = test::ReadBytes(Out());
  EXPECT_TRUE(std::equal(resaved.begin() + kGroup0, resaved.begin() + kMessage0, bytes.begin() + kGroup0));
  // Byte 61 of the second group, at 458 + 292 + 61 = 811: the JSON carries no such byte, so
  // copying the first group's JSON does not copy its 0xB1.
  EXPECT_EQ(bytes[kGroup0 + 292 + 61], 0);
  EXPECT_EQ(bytes[kMessage0 + 292 + 72], 0xD1);  // the first message, shifted by the new group

  // This apply reads in.tie again, with its one group and one message, so the result is 382 bytes
  // shorter than the resaved file and not than the grown one.
  json["Groups"] = Json::array();
  json["Messages"] = Json::array();
  json["GroupCount"] = 0;
  json["MessageCount"] = 0;
  ASSERT_EQ(Apply(json).status, kExitOk);
  store::MissionStore emptied;
  ASSERT_TRUE(emptied.LoadMissionFile(Out().string()).ok());
  EXPECT_EQ(emptied.Tables().GroupCount, 0);
  EXPECT_EQ(emptied.Tables().MessageCount, 0);
  EXPECT_EQ(emptied.ImageSize(), static_cast<int>(resaved.size()) - 292 - 90);
}

TEST(OrluMissionFullImage, RemovedRecordsMakeRoomBeforeNewOnesAreAdded) {
  // 20 messages and long question texts bring the mission to within 292 bytes of the image's
  // capacity, with bytes kept after the last question text. Two messages fewer and one group more
  // still fit; adding the group before removing the messages would push those bytes off the image.
  test::TempDir dir;
  store::MissionStore mission;
  mission.NewMission();
  for (int m = 0; m < 20; ++m) ASSERT_TRUE(mission.InsertMessageRecord(m).ok());
  const std::vector<uint8_t> tail = {0x7E, 0x01, 0xFE, 0x02};
  // 31801 bytes. A group added first would need 32093, past 32001; with two messages gone first it
  // is 31801 - 180 + 292 = 31913, which fits.
  const int size = 32001 - 200;
  store::MissionTables& t = mission.Tables();
  for (std::string& text : t.QuestionTexts) {
    // The room is worked out anew for each text because the mission grows with the ones before. A
    // text is filled up to 4000 characters at most, and once the room reaches 0 the later ones get
    // nothing more; the tail's 4 bytes are held back from it.
    const int room = size - static_cast<int>(tail.size()) - mission.ComputeMissionSize();
    text += std::string(static_cast<size_t>(std::min(room, 4000 - static_cast<int>(text.size()))), 'q');
  }
  ASSERT_TRUE(mission.BuildImage().ok());
  const auto& image = mission.Image().bytes();
  std::vector<uint8_t> bytes(image.begin(), image.begin() + mission.ImageSize());
  // Appended after the image is built, so these bytes lie behind what the tables describe and a
  // save has to carry them over.
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  ASSERT_EQ(bytes.size(), static_cast<size_t>(size));
  test::WriteBytes(dir / "in.tie", bytes);

  const Outcome dumped = Invoke(RunDump, {(dir / "in.tie").string()});
  ASSERT_EQ(dumped.status, kExitOk);
  Json json = Json::parse(dumped.out);
  // From the end, since erasing entry 18 first would move 19 down into its place and leave no
  // entry 19.
  json["Messages"].erase(19);
  json["Messages"].erase(18);
  store::MissionStore oneGroup;
  oneGroup.NewMission();
  ASSERT_TRUE(oneGroup.InsertGroupRecord().ok());
  // Takes the group from a fresh store's JSON so that it has the full set of keys, which an apply
  // insists on.
  json["Groups"].push_back(MissionToJson(oneGroup.Tables())["Groups"][0]);
  json["GroupCount"] = json["Groups"].size();
  json["MessageCount"] = json["Messages"].size();
  WriteText(dir / "edit.json", json.dump(2));
  const Outcome applied =
      Invoke(RunApply, {(dir / "in.tie").string(), (dir / "edit.json").string(), (dir / "out.tie").string()});
  ASSERT_EQ(applied.status, kExitOk) << applied.err;

  const std::vector<uint8_t> written = test::ReadBytes(dir / "out.tie");
  ASSERT_EQ(written.size(), bytes.size() - 2 * 90 + 292);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), written.end() - static_cast<std::ptrdiff_t>(tail.size())));
  // The goal sets, the briefing and the texts follow the 18 kept messages as the input held them.
  EXPECT_TRUE(std::equal(bytes.begin() + 458 + 20 * 90, bytes.end(), written.begin() + 458 + 292 + 18 * 90));
}

TEST_F(OrluMission, TextCountsFollowTheTextsNotTheJson) {
  Json json = DumpOf(In());
  json["BriefingTags"][4] = "Convoy";
  // One tag is set, at index 4, yet the count read back is 1: neither the 30 given here nor the
  // last index used plus one. The zeros given for QuestionCount are dropped likewise, and the
  // result is 3, 2, 2, 2.
  json["TagCount"] = 30;
  json["QuestionTexts"][7] = "Why?";
  json["QuestionCount"] = {0, 0, 0, 0};
  ASSERT_EQ(Apply(json).status, kExitOk);
  const Json result = DumpOf(Out());
  EXPECT_EQ(result["TagCount"], 1);
  EXPECT_EQ(result["QuestionCount"], (Json{3, 2, 2, 2}));
}

TEST_F(OrluMission, ChangedTextsPastTheirTypedLimitAreRefusedByName) {
  struct Case {
    std::function<void(Json&)> edit;
    const char* message;
  };
  // The cases with 64 and 12 characters are one past their limits, and the apply after the loop
  // takes 63 and 11, so both sides of the limit are covered.
  const Case cases[] = {
      {[](Json& j) { j["Messages"][0]["Text"] = std::string(70, 'A'); },
       "Messages[0].Text: 70 characters, at most 63\n"},
      {[](Json& j) { j["Messages"][0]["Text"] = std::string(64, 'A'); },
       "Messages[0].Text: 64 characters, at most 63\n"},
      {[](Json& j) { j["CompletionTexts"][5] = std::string(65, 'A'); },
       "CompletionTexts[5]: 65 characters, at most 63\n"},
      {[](Json& j) { j["FactionNames"][2] = std::string(12, 'A'); }, "FactionNames[2]: 12 characters, at most 11\n"},
      {[](Json& j) { j["RunningTime"] = 40000; }, "RunningTime: 40000 is outside 0-32767\n"},
  };
  const Json dump = DumpOf(In());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Json json = dump;
    c.edit(json);
    const Outcome applied = Apply(json);
    EXPECT_EQ(applied.status, kExitFailure);
    EXPECT_EQ(applied.err, c.message);
    EXPECT_FALSE(fs::exists(Out()));
  }
  Json json = dump;
  json["Messages"][0]["Text"] = std::string(63, 'A');
  json["FactionNames"][2] = std::string(11, 'A');
  ASSERT_EQ(Apply(json).status, kExitOk);
  EXPECT_EQ(DumpOf(Out())["Messages"][0]["Text"], std::string(63, 'A'));
}

// Each fault is one line naming its place and what is wrong with it.
TEST_F(OrluMission, FaultyJsonIsRefusedByPlaceAndOutIsNotWritten) {
  struct Case {
    std::function<void(Json&)> edit;
    const char* message;
  };
  // The whole message is compared, and it has no path when the fault is at the root. The 52 groups
  // and 21 messages disagree with the counts too, which stay at 1, so the limit must be reported
  // ahead of the mismatch. The text "a\0b" needs its length of 3 given, or it would end at the
  // zero. QuestionCount's values are not used, but their type is still checked.
  const Case cases[] = {
      {[](Json& j) { j["Groups"][0].erase("Cargo"); }, "Groups[0]: missing key Cargo"},
      {[](Json& j) { j.erase("Messages"); }, "missing key Messages"},
      {[](Json& j) { j["Groups"][0]["Waypoints"][0]["W"] = 0; }, "Groups[0].Waypoints[0]: unexpected key \"W\""},
      {[](Json& j) { j["Groups"][0]["Waves"] = 300; }, "Groups[0].Waves: 300 is outside 0-255"},
      {[](Json& j) { j["Messages"][0]["Target1"] = -1; }, "Messages[0].Target1: -1 is outside 0-255"},
      {[](Json& j) { j["Groups"][0]["Iff"] = 1.5; }, "Groups[0].Iff: expected an integer in 0-255, not 1.5"},
      {[](Json& j) { j["Groups"][0]["Iff"] = "1"; }, "Groups[0].Iff: expected an integer in 0-255, not a text"},
      {[](Json& j) { j["Groups"][0]["RandomSpecial"] = 1; }, "Groups[0].RandomSpecial: expected true or false, not 1"},
      {[](Json& j) { j["Groups"][0]["Waypoints"][0]["X"] = 32768; },
       "Groups[0].Waypoints[0].X: 32768 is outside -32768-32767"},
      {[](Json& j) { j["Groups"][0]["Name"] = std::string(25, 'A'); }, "Groups[0].Name: 25 characters, at most 24"},
      {[](Json& j) { j["FactionNames"][0] = "\u0100"; },
       "FactionNames[0]: a character outside Latin-1 (U+0000-U+00FF)"},
      {[](Json& j) { j["BriefingTags"][0] = std::string("a\0b", 3); }, "BriefingTags[0]: a zero character"},
      {[](Json& j) { j["BriefingTags"] = "none"; }, "BriefingTags: expected an array, not a text"},
      {[](Json& j) {
         while (j["Groups"].size() < 52) j["Groups"].push_back(j["Groups"][0]);
       },
       "Groups: 52 entries, at most 51"},
      {[](Json& j) {
         while (j["Messages"].size() < 21) j["Messages"].push_back(j["Messages"][0]);
       },
       "Messages: 21 entries, at most 20"},
      {[](Json& j) { j["CompletionTexts"].erase(0); }, "CompletionTexts: 5 entries, expected 6"},
      {[](Json& j) { j["BriefingEvents"][0]["Params"].push_back(0); },
       "BriefingEvents[0].Params: 3 entries, expected 2"},
      {[](Json& j) { j["BriefingEvents"][1]["Time"] = 32768; }, "BriefingEvents[1].Time: 32768 is outside 0-32767"},
      {[](Json& j) { j["QuestionCount"][2] = true; }, "QuestionCount[2]: expected an integer, not true"},
      {[](Json& j) { j["Groups"][0] = 7; }, "Groups[0]: expected an object, not 7"},
      {[](Json& j) { j = Json::array(); }, "expected an object, not an array"},
  };
  const Json dump = DumpOf(In());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Json json = dump;
    c.edit(json);
    const Outcome applied = Apply(json);
    EXPECT_EQ(applied.status, kExitFailure);
    EXPECT_EQ(applied.err, std::string(c.message) + "\n");
    EXPECT_FALSE(fs::exists(Out()));
  }
}

TEST_F(OrluMission, UnreadableJsonIsRefusedWithItsLineAndColumn) {
  struct Case {
    std::string text;
    std::string start;  // the message begins so
  };
  const Case cases[] = {
      {"{\n  \"GroupCount\": [1,\n    2,,]}", "line 3, column 7: syntax error"},
      {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
      {"{\"GroupCount\": ", "line 1, column 16: syntax error"},
      {"{} x", "line 1, column 4: syntax error"},
      {std::string(33, '[') + std::string(33, ']'), "line 1, column 33: nested deeper than 32 levels"},
      {"[\"" + std::string(40, '[') + "\"]", "expected an object, not an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(m_dir / "broken.json", c.text);
    const Outcome broken = Invoke(RunApply, {In().string(), (m_dir / "broken.json").string(), Out().string()});
    EXPECT_EQ(broken.status, kExitFailure);
    EXPECT_EQ(broken.err.substr(0, c.start.size()), c.start);
    EXPECT_EQ(std::count(broken.err.begin(), broken.err.end(), '\n'), 1) << broken.err;
    EXPECT_FALSE(fs::exists(Out()));
  }
}

TEST_F(OrluMission, InconsistentJsonIsRefusedByTheKey) {
  // The faults are made in the text because a Json value cannot hold a key twice or a number too
  // large for its type.
  const std::string dump = DumpOf(In()).dump(2);
  // The text of the dump with `key`'s first value (after `after`, when given) replaced.
  auto replaced = [&](const std::string& key, const std::string& value, const std::string& after = {}) {
    const size_t at = dump.find("\"" + key + "\": ", after.empty() ? 0 : dump.find(after));
    // Skips the key, its two quotes, the colon and the space: 9 characters for Waves. The value
    // then ends at the first comma or line break, so for an array printed over several lines only
    // the opening bracket is replaced; 1e400 in QuestionCount is met before the old entries that
    // follow.
    const size_t start = at + key.size() + 4;
    const size_t end = dump.find_first_of(",\n", start);
    return dump.substr(0, start) + value + dump.substr(end);
  };
  struct Case {
    std::string text;
    std::string message;
  };
  // "Speed" and "Z" are looked for after "Orders" and "Waypoints", which puts the fault in the
  // first order or waypoint, as the path in the message shows. The first case drops the closing
  // brace of the dump to add one more key.
  const Case cases[] = {
      {dump.substr(0, dump.rfind('}')) + ", \"Groups\": []}", "repeated key \"Groups\""},
      {replaced("Waves", "0, \"Waves\": 1"), "Groups[0]: repeated key \"Waves\""},
      {replaced("Speed", "5, \"Speed\": 5", "\"Orders\""), "Groups[0].Orders[0]: repeated key \"Speed\""},
      {replaced("GroupCount", "2"), "GroupCount: 2, but Groups holds 1 entries"},
      {replaced("MessageCount", "0"), "MessageCount: 0, but Messages holds 1 entries"},
      {"{\"GroupCount\":1e400}", "GroupCount: number overflow parsing '1e400'"},
      {replaced("Z", "-1e999", "\"Waypoints\""), "Groups[0].Waypoints[0].Z: number overflow parsing '-1e999'"},
      {replaced("QuestionCount", "[0, 1e400, 0, 0]"), "QuestionCount[1]: number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteText(m_dir / "edit.json", c.text);
    const Outcome applied = Invoke(RunApply, {In().string(), (m_dir / "edit.json").string(), Out().string()});
    EXPECT_EQ(applied.status, kExitFailure);
    EXPECT_EQ(applied.err, c.message + "\n");
    EXPECT_FALSE(fs::exists(Out()));
  }
  // The real program too: the refusal is an exit status, not an abort.
  WriteText(m_dir / "big.json", "{\"GroupCount\":1e400}");
  const std::string command = std::string(ORLU_MISSION_BINARY) + " apply " + In().string() + " " +
                              (m_dir / "big.json").string() + " " + Out().string() + " 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitFailure);
}

TEST_F(OrluMission, AnInputOver16MegabytesIsRefusedUnparsed) {
  const fs::path big = m_dir / "big.json";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string block(1 << 20, '[');
    // Counts 0 to 16, so 17 blocks of 1 MiB are written, one over the limit. The text is nothing
    // but opening brackets: had it been parsed, the message would be about nesting. The stream
    // closes with the block, before the command reads the file.
    for (int i = 0; i <= 16; ++i) out << block;
  }
  const Outcome refused = Invoke(RunApply, {In().string(), big.string(), Out().string()});
  EXPECT_EQ(refused.status, kExitFailure);
  EXPECT_EQ(refused.err, "the JSON input is larger than 16 MB\n");
  EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(OrluMission, NewWritesAMissionThatLoads) {
  ASSERT_EQ(Invoke(RunNew, {Out().string()}).status, kExitOk);
  store::MissionStore loaded;
  ASSERT_TRUE(loaded.LoadMissionFile(Out().string()).ok());
  store::MissionStore fresh;
  fresh.NewMission();
  ASSERT_TRUE(fresh.BuildImage().ok());
  const auto& image = fresh.Image().bytes();
  EXPECT_EQ(test::ReadBytes(Out()), std::vector<uint8_t>(image.begin(), image.begin() + fresh.ImageSize()));
}

TEST_F(OrluMission, FileFailuresReportTheSystemsText) {
  const std::string missing = (m_dir / "missing.tie").string();
  // The folder "no" is never made, so the save fails too. The message carries the file's name
  // without its folder.
  const std::string noFolder = (m_dir / "no" / "out.tie").string();
  // Each names the file it could not read or write: a mission, a JSON input, a save.
  for (const Outcome& o : {Invoke(RunDump, {missing}), Invoke(RunResave, {missing, Out().string()}),
                           Invoke(RunApply, {In().string(), missing, Out().string()})}) {
    EXPECT_EQ(o.status, kExitFailure);
    EXPECT_EQ(o.err, "No such file or directory: missing.tie\n");
  }
  const Outcome saved = Invoke(RunNew, {noFolder});
  EXPECT_EQ(saved.status, kExitFailure);
  EXPECT_EQ(saved.err, "No such file or directory: out.tie\n");
  EXPECT_FALSE(fs::exists(Out()));
}

// The real program: its exit statuses and its usage text.
struct ProgramRun {
  int status;
  std::string out;
};

// Reads standard output to its end before pclose, which waits for the program and returns its wait
// status. -1 stands for a pipe that could not be opened or a program ended by a signal, and
// matches none of the expected statuses. Standard error is dropped.
ProgramRun RunProgram(const std::string& arguments) {
  const std::string command = std::string(ORLU_MISSION_BINARY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(OrluMission, ProgramExitsWithTheStatusOfTheOutcome) {
  const std::string in = In().string();
  const std::string out = Out().string();
  struct Case {
    std::string arguments;
    int status;
  };
  // Wrong arguments give 2. A missing file gives 1 from dump but 2 from diff and merge, so the
  // status depends on the command. The last merge has its four paths and fails on the missing one,
  // while the one before is a path short.
  const Case cases[] = {
      {"", 2},
      {"frobnicate", 2},
      {"dump", 2},
      {"dump " + in + " extra", 2},
      {"resave " + in, 2},
      {"apply " + in + " " + in, 2},
      {"new", 2},
      {"dump " + (m_dir / "missing.tie").string(), 1},
      {"dump " + in, 0},
      {"resave " + in + " " + out, 0},
      {"diff " + in, 2},
      {"diff " + in + " " + (m_dir / "missing.tie").string(), 2},
      {"diff " + in + " " + in, 0},
      {"merge " + in + " " + in + " " + in, 2},
      {"merge " + in + " " + in + " " + (m_dir / "missing.tie").string() + " " + out, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(RunProgram(c.arguments).status, c.status) << c.arguments;
  for (const char* help : {"--help", "-h"}) {
    const ProgramRun run = RunProgram(help);
    EXPECT_EQ(run.status, 0);
    // A new command has to be added here as well: the count of line ends must equal the heading
    // plus these seven, 8 in total, which also means nothing may follow the list in the help text.
    const std::vector<std::string> commands = {"dump", "resave", "apply", "new", "check", "diff", "merge"};
    for (const std::string& command : commands)
      EXPECT_NE(run.out.find("\n  " + command + " "), std::string::npos) << command;
    // One line for each command after the heading.
    const size_t listed = run.out.find("commands:\n");
    ASSERT_NE(listed, std::string::npos);
    const std::string list = run.out.substr(listed);
    EXPECT_EQ(static_cast<size_t>(std::count(list.begin(), list.end(), '\n')), 1 + commands.size());
  }
}

}  // namespace
}  // namespace orlu::tool
