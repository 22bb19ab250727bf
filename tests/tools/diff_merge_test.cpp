// orlu-mission diff and merge: the lines diff prints for each kind of change, diff over every pair
// of real missions checked against the two dumps, and the three-way merge's outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "diff_command.h"
#include "json/mission_json.h"
#include "merge_command.h"
#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::tool {
namespace {

using json::Json;
namespace fs = std::filesystem;

// What one run of a command gave: its return value, its standard output split into lines, and its
// error output as one string, which the checks print when they fail.
struct Outcome {
  int status;
  std::vector<std::string> lines;
  std::string err;
};

// Calls the command's function directly with string streams in place of the real ones, so RunDiff
// and RunMerge can both be driven from here as long as they keep this signature.
Outcome Invoke(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
               const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = command(args, out, err);
  Outcome outcome{status, {}, err.str()};
  std::istringstream text(out.str());
  // getline drops the newline and yields nothing after the last one, so a command that prints
  // nothing leaves an empty vector, not one holding an empty line.
  for (std::string line; std::getline(text, line);) outcome.lines.push_back(line);
  return outcome;
}

// The decoded tables of a file, as dump prints them.
Json TablesOf(const fs::path& file) {
  store::MissionStore mission;
  const auto loaded = mission.LoadMissionFile(file.string());
  // A failed load is recorded but does not stop the test, because a function that returns a value
  // cannot use ASSERT_TRUE.
  EXPECT_TRUE(loaded.ok()) << loaded.error().Text();
  return json::MissionToJson(mission.Tables());
}

using Edit = std::function<void(Json&)>;
using RawEdit = std::function<void(std::vector<uint8_t>&)>;

constexpr int kGroup0 = 458;
// 458 + 61 = 519, the number written out in the expected line "bytes 519-519 differ".
constexpr int kKeptGroupByte = kGroup0 + 61;               // a byte of group 0 that no field covers
// 458 + 2 * 292 + 72 = 1114. The offset holds only while the mission has exactly two groups, since
// the messages come after them.
constexpr int kKeptMessageBytes = kGroup0 + 2 * 292 + 72;  // bytes 72-89 of message 0 are not read

class MissionVersions : public ::testing::Test {
 protected:
  // Two T/F groups, one message and three events (a scroll, a tag of four parameters, a clear),
  // with a set byte that no field covers.
  void SetUp() override {
    store::MissionStore mission;
    mission.NewMission();
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.InsertGroupRecord().ok());
    ASSERT_TRUE(mission.InsertMessageRecord(0).ok());
    store::MissionTables& t = mission.Tables();
    t.GroupTable[0].Name = "Alpha";
    t.GroupTable[0].CraftType = 5;
    t.GroupTable[1].Name = "Beta";
    t.GroupTable[1].CraftType = 5;
    t.MessageTable[0].Text = "Go";
    // The events are written straight into the table, so their count has to be set by hand; the
    // groups and the message came in through the insert calls.
    t.EventCount = 3;
    t.BriefingEvents[0] = {.Time = 0, .Code = 6, .Params = {-11, 31, 0, 0}};
    t.BriefingEvents[1] = {.Time = 120, .Code = 18, .Params = {1, 12, 5, 7}};
    t.BriefingEvents[2] = {.Time = 300, .Code = 8, .Params = {}};
    ASSERT_TRUE(mission.BuildImage().ok());
    const auto& image = mission.Image().bytes();
    // Only the first ImageSize() bytes of the image are the mission, so only those are copied.
    std::vector<uint8_t> bytes(image.begin(), image.begin() + mission.ImageSize());
    // No table field reaches this byte, so it is set in the finished bytes, after BuildImage.
    // Base() then carries a non-zero value that a load and save must preserve.
    bytes[kKeptGroupByte] = 0xB1;
    test::WriteBytes(Base(), bytes);
  }

  [[nodiscard]] fs::path Base() const { return m_dir / "base.tie"; }
  [[nodiscard]] fs::path File(const std::string& name) const { return m_dir / name; }

  // The base mission with `edit` made to its dump through apply, then `raw` to its bytes, as `name`.
  fs::path Edited(const std::string& name, const Edit& edit, const RawEdit& raw = nullptr) {
    store::MissionStore mission;
    EXPECT_TRUE(mission.LoadMissionFile(Base().string()).ok());
    Json tables = json::MissionToJson(mission.Tables());
    if (edit) edit(tables);
    // Lets an edit add or remove list entries without touching the counts; it must run after the
    // edit and before ApplyJson.
    json::MatchCountsToLists(tables);
    const auto applied = json::ApplyJson(mission, tables);
    EXPECT_TRUE(applied.ok()) << applied.error().Text();
    // The store was loaded from Base(), so the name must change before saving or the base mission
    // would be overwritten.
    mission.SetMissionFileName(File(name).string());
    EXPECT_TRUE(mission.SaveMissionFile().ok());
    // Runs on the saved file, so the offsets a raw edit uses are those of the final layout, after
    // any change the table edit made to it.
    if (raw) {
      auto bytes = test::ReadBytes(File(name));
      raw(bytes);
      test::WriteBytes(File(name), bytes);
    }
    return File(name);
  }

  test::TempDir m_dir;
};

// A third group, a copy of the second under another name.
void AddGamma(Json& t) {
  Json group = t["Groups"][1];
  group["Name"] = "Gamma";
  t["Groups"].push_back(group);
}

TEST_F(MissionVersions, DiffPrintsOneLinePerChangedValueNamedAsApplyNamesIt) {
  // One change to the base mission and the exact output expected: `edit` and `raw` go to Edited,
  // `options` go ahead of the two file names, and `lines` must match in number, text and order.
  struct Case {
    const char* what;
    Edit edit;
    RawEdit raw;
    std::vector<std::string> options;
    std::vector<std::string> lines;
  };
  const auto size = static_cast<int>(test::ReadBytes(Base()).size());
  const Case cases[] = {
      {"a group field", [](Json& t) { t["Groups"][1]["Waves"] = 3; }, nullptr, {}, {"Groups[1].Waves: 0 -> 3"}},
      {"a group field, labelled",
       [](Json& t) { t["Groups"][1]["Waves"] = 3; },
       nullptr,
       {"--group-labels"},
       {"Groups[1] (T/F Beta).Waves: 0 -> 3"}},
      {"a text",
       [](Json& t) { t["Messages"][0]["Text"] = "Go now"; },
       nullptr,
       {},
       {R"(Messages[0].Text: "Go" -> "Go now")"}},
      {"an event's time and parameter",
       [](Json& t) {
         t["BriefingEvents"][1]["Time"] = 130;
         t["BriefingEvents"][1]["Params"][1] = 14;
       },
       nullptr,
       {},
       {"BriefingEvents[1].Time: 120 -> 130", "BriefingEvents[1].Params[1]: 12 -> 14"}},
      {"an event's code taking fewer parameters",
       [](Json& t) {
         // The new code goes with two parameters instead of four, so the two dropped ones are
         // reported one by one with their old values, 5 and 7.
         t["BriefingEvents"][1]["Code"] = 7;
         t["BriefingEvents"][1]["Params"] = {1, 12};
       },
       nullptr,
       {},
       {"BriefingEvents[1].Code: 18 -> 7", "BriefingEvents[1].Params[2]: removed 5",
        "BriefingEvents[1].Params[3]: removed 7"}},
      {"a group added, its count left out", AddGamma, nullptr, {}, {R"(Groups[2]: added "T/F Gamma")"}},
      {"a message removed",
       [](Json& t) { t["Messages"] = Json::array(); },
       nullptr,
       {},
       {R"(Messages[0]: removed "Go")"}},
      {"a tag, which changes the file's length through the tables only",
       [](Json& t) { t["BriefingTags"][0] = "Tag"; },
       nullptr,
       {},
       {R"(BriefingTags[0]: "" -> "Tag")"}},
      {"changes in the dump's order",
       [](Json& t) {
         // The edits run events, messages, groups, while the expected lines run groups, messages,
         // events: the output order must not depend on the order of editing.
         t["BriefingEvents"][0]["Time"] = 5;
         t["Messages"][0]["Text"] = "Now";
         t["Groups"][0]["Waves"] = 2;
       },
       nullptr,
       {},
       {"Groups[0].Waves: 0 -> 2", R"(Messages[0].Text: "Go" -> "Now")", "BriefingEvents[0].Time: 0 -> 5"}},
      {"a kept byte", nullptr, [](auto& b) { b[kKeptGroupByte] = 0x22; }, {}, {"bytes 519-519 differ"}},
      {"a field and kept bytes",
       [](Json& t) { t["Groups"][1]["Waves"] = 3; },
       [](auto& b) { std::fill_n(b.begin() + kKeptMessageBytes, 3, 0x22); },
       {},
       {"Groups[1].Waves: 0 -> 3", "bytes 1114-1116 differ"}},
      {"bytes after the mission",
       nullptr,
       [](auto& b) {
         // Bytes past the old end show up as a length line alone, with no "bytes" line beside it.
         b.insert(b.end(), {1, 2, 3});
       },
       {},
       {"length " + std::to_string(size) + " -> " + std::to_string(size + 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path b = Edited("b.tie", c.edit, c.raw);
    std::vector<std::string> args = c.options;
    args.push_back(Base().string());
    args.push_back(b.string());
    const Outcome diffed = Invoke(RunDiff, args);
    // The statuses these tests rely on: 0 for no difference, 1 for differences, 2 for a file that
    // cannot be loaded.
    EXPECT_EQ(diffed.status, 1) << diffed.err;
    EXPECT_EQ(diffed.lines, c.lines);
  }
  // An unedited trip through Edited must give no difference at all; this shows that the lines
  // expected above come from the edits and not from loading and saving.
  const Outcome same = Invoke(RunDiff, {Base().string(), Edited("same.tie", nullptr).string()});
  EXPECT_EQ(same.status, 0);
  EXPECT_TRUE(same.lines.empty());
}

TEST_F(MissionVersions, DiffNamesAFileThatDoesNotLoad) {
  test::WriteBytes(File("junk.tie"), {1, 2, 3});
  const Outcome diffed = Invoke(RunDiff, {Base().string(), File("junk.tie").string()});
  EXPECT_EQ(diffed.status, 2);
  EXPECT_NE(diffed.err.find("junk.tie"), std::string::npos) << diffed.err;
  EXPECT_TRUE(diffed.lines.empty());
}

// "Groups[2].Waves" for "/Groups/2/Waves".
std::string PathOf(const Json::json_pointer& pointer) {
  // Builds the path token by token: "Groups", then "[2]", then ".Waves". A name gets a dot only if
  // something precedes it.
  std::string path;
  std::istringstream tokens(pointer.to_string());
  std::string token;
  std::getline(tokens, token, '/');  // the empty text before the first slash
  while (std::getline(tokens, token, '/')) {
    // The empty check matters because all_of is true for an empty range, which would turn an empty
    // token into "[]".
    const bool index = !token.empty() && std::all_of(token.begin(), token.end(), ::isdigit);
    path += index ? "[" + token + "]" : (path.empty() ? token : "." + token);
  }
  return path;
}

// The reverse: "/Groups/2/Waves" for "Groups[2].Waves".
Json::json_pointer PointerOf(const std::string& path) {
  // Both '.' and '[' become a slash and ']' is dropped. This works only for keys that contain none
  // of these characters, nor the '/' and '~' that a JSON pointer escapes.
  std::string pointer = "/";
  for (const char c : path) {
    if (c == '.' || c == '[') {
      pointer += '/';
    } else if (c != ']') {
      pointer += c;
    }
  }
  return Json::json_pointer(pointer);
}

// The paths diff must name, from the two dumps' leaves: a leaf that differs, or the first list
// entry that only one side holds.
std::vector<std::string> ExpectedPaths(Json a, Json b) {
  // An added group also changes its count, but diff prints no line for the count, so counts must
  // not be expected. The arguments are taken by value, so the caller's dumps keep theirs.
  for (const std::string& key : json::DerivedCountKeys()) {
    a.erase(key);
    b.erase(key);
  }
  // flatten gives one object whose keys are pointer strings such as "/Groups/2/Waves" and whose
  // values are the leaves, so the two sides can be compared key by key.
  const Json flatA = a.flatten();
  const Json flatB = b.flatten();
  std::set<std::string> paths;
  auto note = [&](const std::string& leaf, const Json& other) {
    // An empty list flattens to null; no value of the tables is null.
    Json::json_pointer pointer(leaf);
    // Climbs from the leaf towards the root and keeps the highest ancestor that `other` lacks. If
    // only B has a third group, "/Groups/2/Name" and "/Groups/2/Waves" both end at "/Groups/2",
    // and the set folds them into one "Groups[2]". A leaf present on both sides stays as it is.
    Json::json_pointer shallowest = pointer;
    for (Json::json_pointer up = pointer; !up.empty(); up = up.parent_pointer())
      if (!other.contains(up)) shallowest = up;
    paths.insert(PathOf(shallowest));
  };
  for (const auto& item : flatA.items()) {
    // If A has no messages and B has one, A's "/Messages" is null and says nothing useful; the
    // second loop then names "Messages[0]" from B's side.
    if (item.value().is_null()) continue;
    const auto at = flatB.find(item.key());
    if (at == flatB.end() || *at != item.value()) note(item.key(), b);
  }
  // Only leaves missing from A are left to note here; those with different values were caught by
  // the first loop.
  for (const auto& item : flatB.items())
    if (!item.value().is_null() && !flatA.contains(item.key())) note(item.key(), a);
  return {paths.begin(), paths.end()};
}

// Checks that diff's lines name exactly the changed leaves of the two dumps, then applies the NEW
// side of every line to A's dump (an added entry is B's, a removed one goes) and checks that A with
// those tables has B's.
void CheckDiff(const fs::path& a, const fs::path& b) {
  // Uses ASSERT, so it must return void, and a fatal failure leaves only this function: the corpus
  // loop goes on to the next pair.
  const Outcome diffed = Invoke(RunDiff, {a.string(), b.string()});
  ASSERT_EQ(diffed.status, test::ReadBytes(a) == test::ReadBytes(b) ? 0 : 1) << diffed.err;
  const Json before = TablesOf(a);
  const Json after = TablesOf(b);

  Json patched = before;
  std::vector<Json::json_pointer> removed;
  std::vector<std::string> named;
  for (const std::string& line : diffed.lines) {
    // These lines concern the file's raw bytes and name no table value, so there is nothing to
    // patch.
    if (line.starts_with("length ") || line.starts_with("bytes ")) continue;
    // The first ": " ends the path. A text value may contain the same characters, but it always
    // comes later in the line.
    const size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    const std::string path = line.substr(0, colon);
    named.push_back(path);
    const Json::json_pointer where = PointerOf(path);
    const std::string rest = line.substr(colon + 2);
    if (rest.starts_with("added ")) {
      // The line shows only a label for the new entry, so its content is taken from B. Assigning
      // through a pointer to the index just past the end makes the array grow.
      patched[where] = after.at(where);
    } else if (rest.starts_with("removed ")) {
      // Set aside until all lines are read. Erasing Params[2] at once would move Params[3] down to
      // index 2, and its own line would then name the wrong entry.
      removed.push_back(where);
    } else {
      // The old value is matched as a whole prefix instead of searching for " -> ", which a text
      // could contain. For `"Go" -> "Go now"` the prefix is `"Go" -> ` and the rest parses as "Go
      // now".
      const std::string old = before.at(where).dump() + " -> ";
      ASSERT_TRUE(rest.starts_with(old)) << line;
      patched[where] = Json::parse(rest.substr(old.size()));
    }
  }
  // diff prints in the dump's order while ExpectedPaths returns string order. Its paths are also
  // unique, so a path printed twice fails the comparison.
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, ExpectedPaths(before, after));
  // Removals from the end, so that each index still names its entry.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it)
    patched[it->parent_pointer()].erase(std::stoul(it->back()));

  // The counts follow from the lists and texts.
  Json expected = after;
  // `patched` still holds A's counts, since no line ever updates them, so they are removed from
  // both sides before comparing.
  for (const std::string& key : json::DerivedCountKeys()) {
    patched.erase(key);
    expected.erase(key);
  }
  EXPECT_EQ(patched, expected);
}

TEST(MissionDiffCorpus, DiffOfEveryPairOfValidMissionsNamesExactlyTheChangedValues) {
  ORLU_REQUIRE_MISSIONS();
  const auto files = test::MissionFiles("valid");
  for (const auto& a : files) {
    for (const auto& b : files) {
      // Both orders of a pair are checked, so an entry that shows as added one way must show as
      // removed the other way.
      if (a == b) continue;
      SCOPED_TRACE(a.filename().string() + " against " + b.filename().string());
      CheckDiff(a, b);
    }
  }
}

TEST(MissionDiffCorpus, AValidMissionAgainstItsResaveDiffersInNothing) {
  ORLU_REQUIRE_MISSIONS();
  test::TempDir dir;
  for (const auto& file : test::MissionFiles("valid")) {
    SCOPED_TRACE(file.filename().string());
    store::MissionStore mission;
    ASSERT_TRUE(mission.LoadMissionFile(file.string()).ok());
    // Saving under another name keeps the corpus file untouched and leaves the original to compare
    // with.
    mission.SetMissionFileName((dir / "resaved.tie").string());
    ASSERT_TRUE(mission.SaveMissionFile().ok());
    const Outcome diffed = Invoke(RunDiff, {file.string(), (dir / "resaved.tie").string()});
    EXPECT_EQ(diffed.status, 0) << diffed.err;
    EXPECT_TRUE(diffed.lines.empty());
  }
}

TEST(MissionMergeCorpus, MergeOfEditsToDifferentFieldsOfAValidMissionKeepsEveryOtherByte) {
  ORLU_REQUIRE_MISSIONS();
  test::TempDir dir;
  // A copy of `file` with `edit` made to its dump through apply.
  auto edited = [&](const fs::path& file, const std::string& name, const Edit& edit) {
    store::MissionStore mission;
    EXPECT_TRUE(mission.LoadMissionFile(file.string()).ok());
    Json tables = json::MissionToJson(mission.Tables());
    edit(tables);
    // Counts need no matching here, as these edits change values and never the length of a list.
    EXPECT_TRUE(json::ApplyJson(mission, tables).ok());
    mission.SetMissionFileName((dir / name).string());
    EXPECT_TRUE(mission.SaveMissionFile().ok());
    return dir / name;
  };
  // Adding one modulo 256 always changes the value and keeps it within a byte: 4 becomes 5 and 255
  // becomes 0.
  const Edit ours = [](Json& t) { t["Groups"][0]["Waves"] = (t["Groups"][0]["Waves"].get<int>() + 1) % 256; };
  const Edit theirs = [](Json& t) { t["GlobalGoals"][0]["And"] = !t["GlobalGoals"][0]["And"].get<bool>(); };
  for (const auto& file : test::MissionFiles("valid")) {
    SCOPED_TRACE(file.filename().string());
    const fs::path o = edited(file, "ours.tie", ours);
    const fs::path t = edited(file, "theirs.tie", theirs);
    // The reference result: both edits made to one dump, with no merge involved.
    const fs::path both = edited(file, "both.tie", [&](Json& tables) {
      ours(tables);
      theirs(tables);
    });
    // The arguments are BASE, OURS, THEIRS, OUT. OUT is OURS, so `o` holds the merged mission
    // afterwards and is what gets compared, byte for byte.
    const Outcome merged = Invoke(RunMerge, {file.string(), o.string(), t.string(), o.string()});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(test::ReadBytes(o), test::ReadBytes(both));
  }
}

TEST_F(MissionVersions, MergeTakesEachSidesChangesAndListsEveryConflict) {
  // `ours` and `theirs` are table edits and the two raw edits change bytes outside the tables; any
  // of them may be null for a side that leaves that part alone.
  struct Case {
    const char* what;
    Edit ours;
    Edit theirs;
    RawEdit oursRaw;
    RawEdit theirsRaw;
    std::vector<std::string> conflicts;  // none: OUT has the tables of both edits
  };
  // Returns an edit that sets the field to `value`. The inner lambda must capture by copy, because
  // it runs after this parameter is gone.
  const auto waves = [](int value) { return [value](Json& t) { t["Groups"][1]["Waves"] = value; }; };
  const Edit text = [](Json& t) { t["Messages"][0]["Text"] = "Go now"; };
  const auto size = std::to_string(test::ReadBytes(Base()).size());
  // A conflict line gives base, ours and theirs in that order. Adding a group on one side while
  // the other edits an existing group yields two conflicts, one for the list's length and one for
  // the field, though only theirs changed the field: 0 | 0 | 4.
  const Case cases[] = {
      {"disjoint field edits", waves(3), text, nullptr, nullptr, {}},
      {"the same edit on both", waves(3), waves(3), nullptr, nullptr, {}},
      {"different edits of one field", waves(3), waves(4), nullptr, nullptr, {"CONFLICT Groups[1].Waves: 0 | 3 | 4"}},
      {"a group added and a field of another list edited", AddGamma, text, nullptr, nullptr, {}},
      {"a group added and a group field edited",
       AddGamma,
       waves(4),
       nullptr,
       nullptr,
       {"CONFLICT Groups: 2 entries | 3 entries | 2 entries", "CONFLICT Groups[1].Waves: 0 | 0 | 4"}},
      {"a kept byte on theirs and a field on ours",
       waves(3),
       nullptr,
       nullptr,
       [](auto& b) { b[kKeptGroupByte] = 0x22; },
       {}},
      {"kept bytes changed on both",
       nullptr,
       nullptr,
       [](auto& b) { b[kKeptGroupByte] = 0x11; },
       [](auto& b) { b[kKeptGroupByte] = 0x22; },
       {"CONFLICT bytes outside the tables: " + size + " bytes | " + size + " bytes, changed | " + size +
        " bytes, changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are built anew for each case, because a merge that succeeds overwrites ours.tie.
    const fs::path ours = Edited("ours.tie", c.ours, c.oursRaw);
    const fs::path theirs = Edited("theirs.tie", c.theirs, c.theirsRaw);
    // Must be read before the merge, which may write to the same file.
    const auto oursBytes = test::ReadBytes(ours);
    // As git runs a merge driver: OUT is OURS.
    const Outcome merged = Invoke(RunMerge, {Base().string(), ours.string(), theirs.string(), ours.string()});
    if (!c.conflicts.empty()) {
      EXPECT_EQ(merged.status, 1) << merged.err;
      EXPECT_EQ(merged.lines, c.conflicts);
      // With any conflict, OUT is left exactly as it was: nothing is half merged.
      EXPECT_EQ(test::ReadBytes(ours), oursBytes);
      continue;
    }
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_TRUE(merged.lines.empty());
    // Applies both edits to one dump. When both sides make the same edit it runs twice, which does
    // no harm because it sets a fixed value. Raw edits are not repeated here, so only the tables
    // are compared with this file.
    const fs::path expected = Edited("expected.tie", [&](Json& t) {
      if (c.ours) c.ours(t);
      if (c.theirs) c.theirs(t);
    });
    EXPECT_EQ(TablesOf(ours), TablesOf(expected));
    // The bytes outside the tables from THEIRS where only THEIRS changed them, else from OURS.
    const uint8_t wanted = c.theirsRaw ? test::ReadBytes(theirs)[kKeptGroupByte] : oursBytes[kKeptGroupByte];
    // The offset lies in group 0, so it still names the same byte when a merge adds a third group.
    // The case with raw edits on both sides ends as a conflict above and never gets here.
    EXPECT_EQ(test::ReadBytes(ours)[kKeptGroupByte], wanted);
  }
}

}  // namespace
}  // namespace orlu::tool
