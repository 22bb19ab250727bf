// Finding a text in a mission's texts and replacing it there.
#include "store/text_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "store/mission_store.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

using Kind = TextPlace::Kind;

// Folds A to Z only, without the locale, so a byte such as 0xC9 stays as it is: ignoring case here
// means ASCII letters, and the search under test must agree.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return s;
}

// The places holding `needle`, found field by field over the tables.
std::vector<TextPlace> ScanTables(const MissionTables& t, const std::string& needle, bool matchCase) {
  std::vector<TextPlace> places;
  const auto look = [&](const std::string& text, Kind kind, int i) {
    // An empty needle would be found in any text, at position 0, so callers must not pass one. A
    // text holding the needle several times still gives one place.
    const bool holds =
        matchCase ? text.find(needle) != std::string::npos : Lower(text).find(Lower(needle)) != std::string::npos;
    if (holds) places.push_back({kind, i});
  };
  // The lists are compared as vectors, so the order of these loops is part of what is expected:
  // the three texts of one group come before those of the next, then the messages, and so on to
  // the questions.
  for (int k = 0; k < t.GroupCount; ++k) {
    look(t.GroupTable[k].Name, Kind::GroupName, k);
    look(t.GroupTable[k].Cargo, Kind::GroupCargo, k);
    look(t.GroupTable[k].SpecialCargo, Kind::GroupSpecialCargo, k);
  }
  for (int j = 0; j < t.MessageCount; ++j) look(t.MessageTable[j].Text, Kind::MessageText, j);
  for (int i = 0; i < 6; ++i) look(t.CompletionTexts[i], Kind::CompletionText, i);
  for (int i = 0; i < 3; ++i) look(t.FactionNames[i], Kind::FactionName, i);
  for (int i = 0; i < t.TagCount; ++i) look(t.BriefingTags[i], Kind::BriefingTag, i);
  for (int i = 0; i < t.StringCount; ++i) look(t.BriefingStrings[i], Kind::BriefingString, i);
  for (int i = 0; i < 20; ++i) look(t.QuestionTexts[i], Kind::QuestionText, i);
  return places;
}

TEST(TextPlaces, FindListsExactlyThePlacesAScanOfTheTablesGives) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
    const MissionTables& t = store.Tables();
    std::vector<std::string> needles{"a", "E", "the", "Imperial", "zzqx"};
    if (t.GroupCount > 0) needles.push_back(t.GroupTable[0].Name.substr(0, 3));
    if (t.MessageCount > 0) needles.push_back(t.MessageTable[0].Text.substr(0, 5));
    for (const std::string& needle : needles) {
      // A name or message with no text gives an empty prefix here, which the search finds nowhere
      // but the scan would find everywhere.
      if (needle.empty()) continue;
      for (const bool matchCase : {false, true})
        EXPECT_EQ(FindTextPlaces(t, needle, matchCase), ScanTables(t, needle, matchCase))
            << file << " '" << needle << "' case " << matchCase;
    }
  }
}

TEST(TextPlaces, AnEmptyTextIsFoundNowhere) {
  MissionStore store;
  EXPECT_TRUE(FindTextPlaces(store.Tables(), "", false).empty());
}

TEST(TextPlaces, ReplacingChangesEveryOccurrenceFromTheLeft) {
  struct Case {
    const char* text;
    const char* needle;
    const char* replacement;
    bool matchCase;
    const char* result;
  };
  // Scanning resumes after the replaced text. In "aaa" the first two letters become "b" and the
  // lone "a" is left, giving "ba"; "reddish" holds "red" again but is not searched, or the
  // replacement would never end.
  const Case cases[] = {
      {"Alpha alpha", "alpha", "Beta", false, "Beta Beta"},
      {"Alpha alpha", "alpha", "Beta", true, "Alpha Beta"},
      {"aaa", "aa", "b", true, "ba"},
      {"Red", "red", "reddish", false, "reddish"},
      {"Cargo", "x", "y", false, "Cargo"},
      {"T/F", "/", "", true, "TF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplacedText(c.text, c.needle, c.replacement, c.matchCase), c.result) << c.text << " " << c.needle;
}

TEST(TextPlaces, ReplaceAllChangesEveryListedPlaceOrRefusesThoseThatWouldNotFit) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
    const MissionTables before = store.Tables();
    MissionTables expected = before;
    std::vector<TextPlace> tooLong;
    for (const TextPlace& place : FindTextPlaces(expected, "e", false)) {
      std::string& text = TextAt(expected, place);
      // "3" is as long as "e", so a text over the limit here was already over it when loaded.
      text = ReplacedText(text, "e", "3", false);
      // A loaded text filling its whole field is kept only while unchanged.
      if (static_cast<int>(text.size()) > TypedLimitOf(place.kind)) tooLong.push_back(place);
    }
    EXPECT_EQ(ReplaceInPlaces(store.Tables(), "e", "3", false), tooLong) << file;
    // One refused place is enough to leave the whole mission as it was, including the places where
    // the new text fits.
    EXPECT_EQ(store.Tables(), tooLong.empty() ? expected : before) << file;
  }
}

TEST(TextPlaces, AReplacementTooLongForOneFieldChangesNothingAndNamesIt) {
  MissionStore store;
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  ASSERT_TRUE(store.InsertGroupRecord().ok());
  MissionTables& t = store.Tables();
  t.GroupTable[0].Name = "Red";
  t.GroupTable[1].Cargo = "Red crates!";  // 11 characters; 13 do not fit the cargo field
  t.FactionNames[0] = "Red";
  const MissionTables before = t;
  // "Green" fits the group name and the faction name, which come before and after the cargo in the
  // search order; both must stay "Red" because the cargo is refused. "Blu" keeps the 11
  // characters, so the same three places then change.
  const std::vector<TextPlace> refused = ReplaceInPlaces(t, "red", "Green", false);
  EXPECT_EQ(refused, (std::vector<TextPlace>{{Kind::GroupCargo, 1}}));
  EXPECT_EQ(t, before);
  EXPECT_TRUE(ReplaceInPlaces(t, "red", "Blu", false).empty());
  EXPECT_EQ(t.GroupTable[1].Cargo, "Blu crates!");
  EXPECT_EQ(t.FactionNames[0], "Blu");
}

}  // namespace
}  // namespace orlu::store
