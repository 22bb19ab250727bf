// The text form of waypoint coordinates: what the table shows for a stored value, what a typed
// text stores, and how a tidied cell reads.
#include "waypoints/coordinates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orlu::waypoints {
namespace {

struct FormatCase {
  int16_t stored;
  char separator;
  const char* text;
};

TEST(FormatCoordinate, ShowsTwoDecimalsRightAlignedInFiveCharacters) {
  // A unit is 159.16 stored steps: 160 / 159.16 = 1.005, shown as 1.01, and 1 / 159.16 = 0.006,
  // shown as 0.01. Five characters is a minimum width, so 205.87 takes six and is not cut.
  const FormatCase cases[] = {
      {160, '.', " 1.01"},  {-160, '.', "-1.01"}, {0, '.', " 0.00"},        {2, '.', " 0.01"},
      {1, '.', " 0.01"},    {-1, '.', "-0.01"},   {32767, '.', "205.87"},   {-32768, '.', "-205.88"},
      {1592, '.', "10.00"}, {160, ',', " 1,01"},  {-32768, ',', "-205,88"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatCoordinate(c.stored, c.separator), c.text) << c.stored << " with '" << c.separator << "'";
  }
}

struct ParseCase {
  const char* text;
  char separator;
  int16_t stored;
};

TEST(ParseCoordinate, ScalesAndTruncatesTowardZero) {
  // The text is multiplied by 159.16 and the fraction dropped: 1.01 gives 160.75 and stores 160,
  // and -1.01 stores -160 where rounding down would give -161. Thus -205.88, the text shown for
  // -32768, reads back as -32767.
  const ParseCase cases[] = {
      {"1", '.', 159},          {" 1.00", '.', 159}, {" 1.01", '.', 160}, {"-1.01", '.', -160},
      {" 0.01", '.', 1},        {"-0.004", '.', 0},  {"-0.01", '.', -1},  {"205.88", '.', 32767},
      {"-205.88", '.', -32767}, {"+2", '.', 318},    {"1.", '.', 159},    {".5", '.', 79},
      {"  3  ", '.', 477},      {"1,5", ',', 238},   {" 1,01", ',', 160}, {"-0", '.', 0},
  };
  for (const ParseCase& c : cases) {
    const Result<int16_t> stored = ParseCoordinate(c.text, c.separator);
    // The value may be read only after ok(), so a failure has to end the test here.
    ASSERT_TRUE(stored.ok()) << "'" << c.text << "': " << stored.error().message;
    EXPECT_EQ(*stored, c.stored) << "'" << c.text << "'";
  }
}

TEST(ParseCoordinate, NamesTheTextThatIsNoNumber) {
  // The separator must be the one asked for: "1.5" fails with a comma and "1,5" with a point.
  // Exponents, hex and inner blanks are refused as well, and the stored field is not used in these
  // cases.
  const ParseCase cases[] = {
      {"", '.', 0},  {"abc", '.', 0}, {"1.2.3", '.', 0}, {"1e2", '.', 0}, {"--1", '.', 0},  {"+", '.', 0},
      {".", '.', 0}, {"1 2", '.', 0}, {"1.5", ',', 0},   {"1,5", '.', 0}, {"0x10", '.', 0},
  };
  for (const ParseCase& c : cases) {
    const Result<int16_t> stored = ParseCoordinate(c.text, c.separator);
    ASSERT_FALSE(stored.ok()) << "'" << c.text << "'";
    EXPECT_EQ(stored.error().message, "'" + std::string(c.text) + "' is not a valid floating point value");
  }
}

TEST(ParseCoordinate, RefusesValuesOutsideSixteenBits) {
  // 205.89 × 159.16 = 32769.45, just past 32767. The last accepted text is 205.88, which gives
  // 32767.86 and truncates to 32767.
  for (const char* text : {"205.89", "-205.89", "300", "-1000000"}) {
    const Result<int16_t> stored = ParseCoordinate(text, '.');
    ASSERT_FALSE(stored.ok()) << text;
    EXPECT_EQ(stored.error().message, "Range check error") << text;
  }
}

TEST(ParseCoordinate, ReadsBackEveryTextTheTableShowsWithinOneUnit) {
  // A stored value shown and stored again never fails and loses at most the truncated unit.
  for (char separator : {'.', ','}) {
    // An int counter, since an int16_t could not go past 32767 to end the loop.
    for (int v = -32768; v <= 32767; ++v) {
      const std::string text = FormatCoordinate(static_cast<int16_t>(v), separator);
      const Result<int16_t> back = ParseCoordinate(text, separator);
      ASSERT_TRUE(back.ok()) << v;
      ASSERT_LE(std::abs(*back - v), 1) << v << " shown as '" << text << "'";
    }
  }
  EXPECT_EQ(*ParseCoordinate(FormatCoordinate(160, '.'), '.'), 160);
  // 2 is shown as 0.01, which is 1.59 steps and truncates to 1. Storing a cell's text again can
  // therefore change a value nobody edited.
  EXPECT_EQ(*ParseCoordinate(FormatCoordinate(2, '.'), '.'), 1);
}

TEST(TidyCellText, ReformatsNumbersAndZeroesTheRest) {
  struct Case {
    const char* text;
    char separator;
    const char* tidied;
  };
  // Tidying asks only whether the text is a number: 300 is reformatted although ParseCoordinate
  // refuses it as out of range.
  const Case cases[] = {
      {"1", '.', " 1.00"},      {"300", '.', "300.00"}, {" 1.01", '.', " 1.01"},
      {"-0.004", '.', "-0.00"}, {"abc", '.', "0.0"},    {"", '.', "0.0"},
      {"1,5", '.', "0.0"},      {"1,5", ',', " 1,50"},  {"abc", ',', "0,0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TidyCellText(c.text, c.separator), c.tidied) << "'" << c.text << "'";
  }
  // The zero text stores as 0 in both locales.
  EXPECT_EQ(*ParseCoordinate(TidyCellText("abc", '.'), '.'), 0);
  // The zero text must use the separator of its locale, otherwise parsing it would fail.
  EXPECT_EQ(*ParseCoordinate(TidyCellText("abc", ','), ','), 0);
}

}  // namespace
}  // namespace orlu::waypoints
