// The IFF table's renameable rows: start names, faction names after a load, new-mission names,
// renaming limits and copies that own their names.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "vocabulary/vocabulary.h"

namespace orlu::vocabulary {
namespace {

// Codes 2, 3 and 4 are the renameable ones, returned in the order in which ApplyFactionNames takes
// its three names.
std::array<std::string, 3> RenamedNames(const Vocabulary& vocabulary) {
  return {CodeName(vocabulary.IffTable(), 2), CodeName(vocabulary.IffTable(), 3), CodeName(vocabulary.IffTable(), 4)};
}

// Checks what renaming must not touch. The empty entries stand for rows 2 to 4, whose long names
// vary by test; their codes and empty short names are still checked.
void ExpectFixedRows(const Vocabulary& vocabulary) {
  const TVocabularyTable iff = vocabulary.IffTable();
  // A failed assertion here leaves only this helper, which keeps the loop from indexing past the
  // eight expected names; the calling test goes on.
  ASSERT_EQ(iff.size(), 8u);
  const std::array<std::string_view, 8> names = {"Rebel", "Imperial", "", "", "", "Purple 2", "Blue 2", "Rebel 2"};
  for (size_t row = 0; row < iff.size(); ++row) {
    EXPECT_EQ(iff[row].Code, row);
    if (!names[row].empty()) {
      EXPECT_EQ(iff[row].LongName, names[row]);
    }
    EXPECT_TRUE(iff[row].ShortName.empty());
  }
}

// Code 4 starts as "Imperial 2"; it reads "Red" only after new-mission names or an empty faction
// name are applied.
TEST(IffNames, StartAsAtProgramStart) {
  const Vocabulary vocabulary;
  ExpectFixedRows(vocabulary);
  EXPECT_EQ(RenamedNames(vocabulary), (std::array<std::string, 3>{"Blue", "Purple", "Imperial 2"}));
}

// Both arrays are indexed alike: element 0 belongs to code 2, element 2 to code 4.
struct FactionCase {
  const char* what;
  std::array<std::string, 3> factionNames;
  std::array<std::string, 3> expected;
};

TEST(IffNames, FollowTheFactionNamesOfALoadedMission) {
  const std::string long40(40, 'F');
  const FactionCase cases[] = {
      {"empty names take the colour word", {"", "", ""}, {"Blue", "Purple", "Red"}},
      {"the name 1 is followed by the colour word", {"1", "1", "1"}, {"1Blue", "1Purple", "1Red"}},
      {"other names are kept", {"Rebels", "Pirates", "Traitors"}, {"Rebels", "Pirates", "Traitors"}},
      {"only exactly 1 is special", {"11", " 1", "1 "}, {"11", " 1", "1 "}},
      {"mixed", {"", "Smugglers", "1"}, {"Blue", "Smugglers", "1Red"}},
      {"long names are cut to 32", {long40, "x", "y"}, {std::string(32, 'F'), "x", "y"}},
  };
  for (const FactionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, so names left by one case cannot satisfy the next.
    Vocabulary vocabulary;
    vocabulary.ApplyFactionNames(c.factionNames);
    EXPECT_EQ(RenamedNames(vocabulary), c.expected);
    ExpectFixedRows(vocabulary);
  }
}

TEST(IffNames, NewMissionNamesReplaceLoadedOnes) {
  Vocabulary vocabulary;
  // Loaded names go in first, so any name that SetNewMissionNames failed to replace would show up.
  vocabulary.ApplyFactionNames({"A", "B", "C"});
  vocabulary.SetNewMissionNames();
  EXPECT_EQ(RenamedNames(vocabulary), (std::array<std::string, 3>{"Blue", "Purple", "Red"}));
}

TEST(IffNames, SetIffNameRenamesOnlyCodesTwoToFourAndCutsAt32) {
  Vocabulary vocabulary;
  vocabulary.SetIffName(4, std::string(33, 'z'));
  EXPECT_EQ(CodeName(vocabulary.IffTable(), 4), std::string(32, 'z'));
  // Codes 0, 1, 5 and 7 have fixed rows, while 8 and 255 have no row at all. Each call must be
  // ignored without changing a name or adding a row, which the RowOf check on 8 confirms.
  for (uint8_t code : {0, 1, 5, 7, 8, 255}) vocabulary.SetIffName(code, "Changed");
  ExpectFixedRows(vocabulary);
  EXPECT_FALSE(RowOf(vocabulary.IffTable(), 8).has_value());
  EXPECT_EQ(RenamedNames(vocabulary), (std::array<std::string, 3>{"Blue", "Purple", std::string(32, 'z')}));
  // A row whose name was emptied reads like a code without a row.
  vocabulary.SetIffName(3, "");
  EXPECT_EQ(CodeName(vocabulary.IffTable(), 3), "($03)");
}

// A copy whose rows still pointed at the original's text would fail here. Both a short and a
// 30-character name are used, because std::string commonly stores short text inside the object and
// longer text on the heap.
TEST(IffNames, CopiesOwnTheirNames) {
  auto original = std::make_unique<Vocabulary>();
  original->ApplyFactionNames({"Short", std::string(30, 'L'), "1"});
  Vocabulary copy(*original);
  Vocabulary assigned;
  assigned = *original;
  // The rename comes before the original is destroyed, so shared storage shows up as a changed
  // name even if freed memory still held the old text.
  original->SetIffName(2, "Changed afterwards");
  original.reset();
  const std::array<std::string, 3> expected = {"Short", std::string(30, 'L'), "1Red"};
  EXPECT_EQ(RenamedNames(copy), expected);
  EXPECT_EQ(RenamedNames(assigned), expected);

  Vocabulary& same = assigned;
  // Self-assignment must keep the names; an assignment that cleared its target before reading the
  // source would lose them.
  assigned = same;
  EXPECT_EQ(RenamedNames(assigned), expected);
  // The copy is not read after this move; the new object must hold the renamed rows as well as the
  // fixed ones.
  Vocabulary moved(std::move(copy));
  EXPECT_EQ(RenamedNames(moved), expected);
  ExpectFixedRows(moved);
}

}  // namespace
}  // namespace orlu::vocabulary
