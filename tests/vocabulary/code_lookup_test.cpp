// CodeName, CodeShortName and RowOf: found rows, the "($XX)" fallback and shortened tables.
#include <gtest/gtest.h>

#include "vocabulary/vocabulary.h"

namespace orlu::vocabulary {
namespace {

// One lookup and both names expected from it. The table is a span, so a case can pass a shortened
// or empty view of a real table, and the long and short names are separate because one may fall
// back to hex while the other is found.
struct LookupCase {
  const char* what;
  TVocabularyTable table;
  uint8_t code;
  const char* longName;
  const char* shortName;
};

// A missing row and an empty short name give the same fallback: warhead code 1 has a long name,
// yet its short name reads "($01)". Digits are padded and upper case, so 10 gives "($0A)" and 27
// gives "($1B)".
TEST(CodeLookup, GivesTheRowsNameOrTheHexFallback) {
  const LookupCase cases[] = {
      {"craft found by search, not position", CraftTypeTable, 13, "T-Wing", "T-W"},
      {"craft code 255 has its own row", CraftTypeTable, 255, "Unknown", "???"},
      {"doubled ampersand in the long name only", CraftTypeTable, 66, "R&&D Facility", "R&D FC"},
      {"craft code 0 has no row", CraftTypeTable, 0, "($00)", "($00)"},
      {"craft code 10 has no row", CraftTypeTable, 10, "($0A)", "($0A)"},
      {"warhead past the table", WarheadTable, 8, "($08)", "($08)"},
      {"warhead out of code order", WarheadTable, 1, "Heavy Space Bombs", "($01)"},
      {"order gap, upper-case digits", OrderTable, 27, "($1B)", "($1B)"},
      {"both digits letters", OrderTable, 0xAB, "($AB)", "($AB)"},
      {"high byte", BriefingCommandTable, 0xF0, "($F0)", "($F0)"},
      {"no rows at all", TVocabularyTable(CraftTypeTable).first(0), 1, "($01)", "($01)"},
      {"row beyond the count given", TVocabularyTable(CraftTypeTable).first(4), 13, "($0D)", "($0D)"},
      {"last row within the count given", TVocabularyTable(CraftTypeTable).first(4), 4, "B-Wing", "B-W"},
      {"empty span", TVocabularyTable{}, 0, "($00)", "($00)"},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeName(c.table, c.code), c.longName);
    EXPECT_EQ(CodeShortName(c.table, c.code), c.shortName);
  }
}

// Codes and positions differ: warhead code 1 sits in row 6, and craft code 255 in row 75. Row 0 is
// a valid answer, so a missing code is reported by an empty optional and not by 0.
TEST(CodeLookup, RowOfGivesThePopupPosition) {
  EXPECT_EQ(RowOf(WarheadTable, 1), 6u);
  EXPECT_EQ(RowOf(WarheadTable, 0), 0u);
  EXPECT_EQ(RowOf(CraftTypeTable, 255), 75u);
  EXPECT_EQ(RowOf(TriggerConditionTable, 21), 14u);
  EXPECT_FALSE(RowOf(OrderTable, 27).has_value());
  EXPECT_FALSE(RowOf(TVocabularyTable(CraftTypeTable).first(4), 13).has_value());
}

// Values below 16 keep their leading zero, as in 12 giving "0C".
TEST(CodeLookup, HexByteIsTwoUpperCaseDigits) {
  EXPECT_EQ(HexByte(0), "00");
  EXPECT_EQ(HexByte(12), "0C");
  EXPECT_EQ(HexByte(0x9F), "9F");
  EXPECT_EQ(HexByte(255), "FF");
}

}  // namespace
}  // namespace orlu::vocabulary
