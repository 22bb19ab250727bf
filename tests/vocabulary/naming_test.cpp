// GroupLabel and TargetText on a small set of decoded groups.
#include "vocabulary/naming.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orlu::vocabulary {
namespace {

// Indexes 0 to 12 count as existing groups. Those not filled in SetUp keep their value-initialised
// record, so group 1 shows craft code 0 as ($00). gtest builds a new fixture for each test, so a
// changed GroupCount or faction name does not carry over to the next one.
class Naming : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tables = std::make_unique<store::MissionTables>();
    m_tables->GroupCount = 13;
    Group(0, 5, "");
    Group(3, 6, "Alpha");
    Group(4, 66, "Lab");
    Group(10, 255, "Ghost  ");
    // Three single bytes, given with their length. The bytes above ASCII must come out of the
    // label unchanged.
    Group(11, 9, std::string("\xE9t\xE9", 3));
    Group(12, 11, "Red");
  }
  // Writes straight into the table without looking at GroupCount, so the index must lie within the
  // table itself.
  void Group(int index, uint8_t craft, std::string name) {
    m_tables->GroupTable[index].CraftType = craft;
    m_tables->GroupTable[index].Name = std::move(name);
  }

  std::unique_ptr<store::MissionTables> m_tables;
  Vocabulary m_vocabulary;
};

TEST_F(Naming, GroupLabelShowsIndexShortNameAndTheStoredName) {
  // The index is padded to two characters. A craft code without a table row appears in hex instead
  // of a short name: 11 gives ($0B). Both an index equal to GroupCount and a negative one are
  // refused.
  const struct {
    int index;
    std::string expected;
  } cases[] = {
      {0, " 0 T/F "},  // empty name: the trailing blank stays
      {1, " 1 ($00) "},
      {3, " 3 T/I Alpha"},
      {4, " 4 R&D FC Lab"},
      {10, "10 ??? Ghost  "},  // not trimmed
      {11, std::string("11 T/D \xE9t\xE9")},
      {12, "12 ($0B) Red"},
      {13, "Index out of range"},
      {50, "Index out of range"},
      {51, "Index out of range"},
      {-1, "Index out of range"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupLabel(*m_tables, c.index), c.expected) << c.index;
  }
}

TEST_F(Naming, GroupLabelFollowsGroupCount) {
  m_tables->GroupCount = 5;
  EXPECT_EQ(GroupLabel(*m_tables, 4), " 4 R&D FC Lab");
  // Index 5 still has a record in the table, but GroupCount alone decides which groups exist.
  EXPECT_EQ(GroupLabel(*m_tables, 5), "Index out of range");
  m_tables->GroupCount = 0;
  EXPECT_EQ(GroupLabel(*m_tables, 0), "Index out of range");
  // A damaged count beyond the table's capacity never reaches past it.
  m_tables->GroupCount = 300;
  // With a count of 300 the table's own size takes over as the limit: 50 is the last index that
  // works.
  EXPECT_EQ(GroupLabel(*m_tables, 50), "50 ($00) ");
  EXPECT_EQ(GroupLabel(*m_tables, 51), "Index out of range");
}

TEST_F(Naming, TargetTextNamesTheValueByTargetType) {
  // The type picks the source of the text: 1 uses the group label, 2 the long craft names, 5 the
  // current IFF names, 7 plain hex and 8 a number. Within the table lookups a code without a row
  // falls back to hex in brackets, so 27 gives ($1B). Types outside the handled ones give an empty
  // text instead of an error.
  const struct {
    int type;
    int value;
    const char* expected;
  } cases[] = {
      {1, 3, " 3 T/I Alpha"},
      {1, 13, "Index out of range"},
      {1, 40, "Index out of range"},
      {2, 7, "TIE Bomber"},
      {2, 66, "R&&D Facility"},
      {2, 255, "Unknown"},
      {2, 10, "($0A)"},
      {2, 256, "($00)"},  // stored 255 shown plus one: only the low byte counts
      {3, 6, "Mines"},
      {3, 7, "($07)"},
      {4, 2, "Satellites"},
      {4, 3, "($03)"},
      {5, 0, "Rebel"},
      {5, 7, "Rebel 2"},
      {5, 8, "($08)"},
      {6, 29, "Starship: Return to base"},
      {6, 27, "($1B)"},
      {7, 12, "$0C"},
      {7, 0, "$00"},
      {7, 255, "$FF"},
      {8, 0, "Supergroup 0"},
      {8, 3, "Supergroup 3"},
      {8, 255, "Supergroup 255"},
      {9, 4, "Top Ace"},
      {9, 5, "($05)"},
      {0, 5, ""},
      {10, 1, ""},
      {12, 5, ""},
      {-1, 5, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TargetText(m_vocabulary, *m_tables, c.type, c.value), c.expected)
        << "type " << c.type << " value " << c.value;
  }
}

TEST_F(Naming, FlightGroupTargetsNeedAnExistingGroup) {
  m_tables->GroupCount = 0;
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 1, 0), "Index out of range");
}

TEST_F(Naming, FactionTargetsFollowTheCurrentIffNames) {
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 5, 4), "Imperial 2");
  // The second and third names land on codes 3 and 4. TargetText takes the vocabulary at each
  // call, so the new names show at once, and SetNewMissionNames below replaces them again.
  m_vocabulary.ApplyFactionNames({"", "Pirates", "Empire"});
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 5, 2), "Blue");
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 5, 3), "Pirates");
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 5, 4), "Empire");
  m_vocabulary.SetNewMissionNames();
  EXPECT_EQ(TargetText(m_vocabulary, *m_tables, 5, 4), "Red");
}

}  // namespace
}  // namespace orlu::vocabulary
