// The constant tables: sizes, unique codes, name limits and the rows whose order matters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vocabulary/vocabulary.h"

namespace orlu::vocabulary {
namespace {

// A table with the row count it must have; adding or removing a row means changing the number in
// AllTables too.
struct NamedTable {
  const char* name;
  TVocabularyTable table;
  size_t rows;
};

// Only the IFF table is taken from the Vocabulary object; the others are constants. The calling
// test keeps that object alive while it walks the tables.
std::vector<NamedTable> AllTables(const Vocabulary& vocabulary) {
  return {
      {"CraftTypeTable", CraftTypeTable, 76},
      {"IffTable", vocabulary.IffTable(), 8},
      {"WarheadTable", WarheadTable, 8},
      {"PilotSkillTable", PilotSkillTable, 5},
      {"MarkingTable", MarkingTable, 4},
      {"DifficultyTable", DifficultyTable, 6},
      {"StatusTable", StatusTable, 7},
      {"BeamTable", BeamTable, 3},
      {"FormationTable", FormationTable, 19},
      {"GoalConditionTable", GoalConditionTable, 12},
      {"GoalAmountTable", GoalAmountTable, 5},
      {"TriggerConditionTable", TriggerConditionTable, 19},
      {"TriggerAmountTable", TriggerAmountTable, 9},
      {"TargetTypeTable", TargetTypeTable, 10},
      {"ShipClassTable", ShipClassTable, 7},
      {"ObjectClassTable", ObjectClassTable, 3},
      {"OrderTable", OrderTable, 30},
      {"BriefingCommandTable", BriefingCommandTable, 24},
  };
}

TEST(VocabularyTables, HaveTheirRowCountsUniqueCodesAndNamesWithinLimits) {
  const Vocabulary vocabulary;
  for (const NamedTable& t : AllTables(vocabulary)) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.table.size(), t.rows);
    // An upper bound for every table, whatever count is listed for it; the largest, the craft
    // table, has 76 rows.
    EXPECT_LE(t.table.size(), 80u);
    std::set<uint8_t> codes;
    for (const TVocabularyRow& row : t.table) {
      // A set's insert reports false for a value it already holds, so the second row with a code
      // is the one named in the message.
      EXPECT_TRUE(codes.insert(row.Code).second) << "code " << int(row.Code) << " twice";
      EXPECT_FALSE(row.LongName.empty());
      // Sizes count the stored characters, so the doubled ampersand of "R&&D Facility" counts as
      // two. "Starship: Await Launch Of Craft" has 31 and nearly fills the limit.
      EXPECT_LE(row.LongName.size(), 32u);
      EXPECT_LE(row.ShortName.size(), 8u);
      // Only the craft table carries short names.
      EXPECT_EQ(row.ShortName.empty(), t.table.data() != CraftTypeTable.data()) << row.LongName;
    }
  }
}

struct RowCase {
  const char* table;
  TVocabularyTable rows;
  size_t row;  // 1-based, as the popup counts
  uint8_t code;
  std::string_view longName;
  std::string_view shortName;
};

// Rows are found by position here, not by code: warhead rows 5, 6 and 7 hold codes 6, 2 and 1.
// Sorting a table by code would keep the other checks on it passing but break these.
TEST(VocabularyTables, KeepPopupOrderWhereItDiffersFromCodeOrder) {
  const RowCase cases[] = {
      {"Warhead", WarheadTable, 5, 6, "Advanced Torpedoes", ""},
      {"Warhead", WarheadTable, 6, 2, "Heavy Rockets", ""},
      {"Warhead", WarheadTable, 7, 1, "Heavy Space Bombs", ""},
      {"TriggerCondition", TriggerConditionTable, 15, 21, "Shields Down", ""},
      {"TriggerCondition", TriggerConditionTable, 16, 19, "Dropped off", ""},
      {"TriggerCondition", TriggerConditionTable, 17, 20, "Reinforced", ""},
      {"CraftType", CraftTypeTable, 5, 13, "T-Wing", "T-W"},
      {"CraftType", CraftTypeTable, 8, 5, "TIE Fighter", "T/F"},
      {"CraftType", CraftTypeTable, 28, 55, "Container E", "CN/E"},
      {"CraftType", CraftTypeTable, 30, 57, "Container G", "CD/G"},
      {"CraftType", CraftTypeTable, 60, 66, "R&&D Facility", "R&D FC"},
      {"CraftType", CraftTypeTable, 61, 68, "Warhead Launcher", "W LNCHR"},
      {"CraftType", CraftTypeTable, 62, 67, "Laser Battery", "LAS BAT"},
      {"CraftType", CraftTypeTable, 76, 255, "Unknown", "???"},
      {"Order", OrderTable, 24, 23, "Starship: Await Launch Of Craft", ""},
      {"Order", OrderTable, 29, 31, "Just Board ($1f)", ""},
      {"BriefingCommand", BriefingCommandTable, 2, 3, "Clear Messages", ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row));
    // An ASSERT, because the next line indexes the table and must not run with a row past its end.
    ASSERT_LE(c.row, c.rows.size());
    // Turns the 1-based row into an index: craft row 8 is element 7, code 5, and row 76 is element
    // 75, the last one.
    const TVocabularyRow& row = c.rows[c.row - 1];
    EXPECT_EQ(row.Code, c.code);
    EXPECT_EQ(row.LongName, c.longName);
    EXPECT_EQ(row.ShortName, c.shortName);
  }
}

TEST(VocabularyTables, CraftTypesCoverExactlyTheCodesWithARow) {
  // These 13 codes and the 167 from 88 to 254 have no row, which leaves 256 - 180 = 76, the row
  // count listed for the craft table.
  std::set<int> missing = {0, 10, 11, 31, 36, 39, 54, 72, 73, 78, 79, 82, 85};
  // Stops at 254 because 255 has a row, "Unknown".
  for (int code = 88; code <= 254; ++code) missing.insert(code);
  // The counter is an int: a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code <= 255; ++code) {
    EXPECT_EQ(RowOf(CraftTypeTable, static_cast<uint8_t>(code)).has_value(), !missing.contains(code)) << code;
  }
}

TEST(VocabularyTables, GoalAndTriggerConditionsShareTheirFirstTwelveRows) {
  // Runs over the shorter table, 12 rows against 19, so both indexes stay in range. A change to
  // one of these rows has to be made in both tables.
  for (size_t row = 0; row < GoalConditionTable.size(); ++row) {
    EXPECT_EQ(GoalConditionTable[row].Code, TriggerConditionTable[row].Code) << row;
    EXPECT_EQ(GoalConditionTable[row].LongName, TriggerConditionTable[row].LongName) << row;
  }
}

}  // namespace
}  // namespace orlu::vocabulary
