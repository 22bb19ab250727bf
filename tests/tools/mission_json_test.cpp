// The JSON shape of the decoded tables and the Latin-1 mapping of text bytes.
#include "json/mission_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/mission_store.h"
#include "support/core_fixtures.h"

namespace orlu::json {
namespace {

// The object's keys in their order, separated by spaces.
std::string Keys(const Json& object) {
  // Keys come out in the order the object iterates them, so a Json type that sorted its keys would
  // fail the comparisons below, where GroupCount stands before FactionNames.
  std::string keys;
  for (const auto& item : object.items()) keys += (keys.empty() ? "" : " ") + item.key();
  return keys;
}

// The record edits go straight into the tables, then a single dump is checked from the outer
// object inward. The key strings pin names and order together: a renamed, moved, added or missing
// key fails.
TEST(MissionJson, DumpHoldsEveryKeyInItsFixedOrder) {
  store::MissionStore mission;
  mission.NewMission();
  ASSERT_TRUE(mission.InsertGroupRecord().ok());
  ASSERT_TRUE(mission.InsertMessageRecord(0).ok());
  store::MissionTables& t = mission.Tables();
  // Negative and positive coordinates plus 32767, the top of a signed 16-bit range, would show a
  // lost sign, a swapped axis or a narrowed value.
  t.GroupTable[0].Waypoints[2] = {.X = -5, .Y = 7, .Z = 32767, .Enabled = true};
  t.GroupTable[0].RespondsToOrders = true;
  // The events are stored directly in the array, so the count has to be set by hand to match the
  // three filled entries.
  t.EventCount = 3;
  // The 9s are filler in slots the code does not use. Code 6 takes two parameters, so its dump
  // ends after -11 and 31; code 8 takes none and gives an empty list; code 20 takes all four.
  t.BriefingEvents[0] = {.Time = 0, .Code = 6, .Params = {-11, 31, 9, 9}};
  t.BriefingEvents[1] = {.Time = 20, .Code = 8, .Params = {9, 9, 9, 9}};
  t.BriefingEvents[2] = {.Time = 40, .Code = 20, .Params = {1, 2, 3, -4}};

  const Json json = MissionToJson(t);
  EXPECT_EQ(Keys(json),
            "GroupCount MessageCount FactionNames CompletionTexts Groups Messages GlobalGoals BriefingTags TagCount "
            "BriefingStrings StringCount QuestionTexts QuestionCount RunningTime BriefingEvents");
  const Json& group = json["Groups"][0];
  EXPECT_EQ(
      Keys(group),
      "Name Cargo SpecialCargo SpecialCraft RandomSpecial CraftType CraftCount Status Warhead Beam Iff PilotSkill "
      "Markings RespondsToOrders Formation Supergroup Waves PlayerCraft ArrivalDifficulty ArrivalMinutes "
      "ArrivalSeconds ArrivalCondition1 ArrivalCondition2 DepartureCondition ArrivalAmount1 ArrivalAmount2 "
      "DepartureAmount ArrivalTarget1 ArrivalTarget2 DepartureTarget ArrivalTargetType1 ArrivalTargetType2 "
      "DepartureTargetType ArrivalMothership DepartureMothership ArriveByHyperspace DepartByHyperspace Orders "
      "PrimaryCondition PrimaryAmount SecondaryCondition SecondaryAmount BonusCondition BonusAmount Waypoints");
  // The size is asserted, not just expected, because indexing a const Json array past its end is
  // undefined; a short array stops the test before element 2 is read.
  ASSERT_EQ(group["Orders"].size(), 3u);
  EXPECT_EQ(Keys(group["Orders"][2]), "Order Speed Wait Repeat Target1Type Target1 Target2Type Target2");
  ASSERT_EQ(group["Waypoints"].size(), 15u);
  EXPECT_EQ(group["Waypoints"][2], Json::parse(R"({"X": -5, "Y": 7, "Z": 32767, "Enabled": true})"));
  EXPECT_EQ(group["RespondsToOrders"], true);
  EXPECT_EQ(Keys(json["Messages"][0]),
            "Text Condition1 TargetType1 Target1 Amount1 Condition2 TargetType2 Target2 Amount2");
  ASSERT_EQ(json["GlobalGoals"].size(), 3u);
  EXPECT_EQ(Keys(json["GlobalGoals"][0]), "And Triggers");
  EXPECT_EQ(Keys(json["GlobalGoals"][0]["Triggers"][1]), "Condition TargetType Target Amount");
  EXPECT_EQ(json["BriefingTags"].size(), 32u);
  EXPECT_EQ(json["BriefingStrings"].size(), 32u);
  EXPECT_EQ(json["QuestionTexts"].size(), 20u);
  EXPECT_EQ(json["QuestionCount"].size(), 4u);
  // Only the parameters a code takes appear.
  EXPECT_EQ(json["BriefingEvents"], Json::parse(R"([{"Time": 0, "Code": 6, "Params": [-11, 31]},
                                                  {"Time": 20, "Code": 8, "Params": []},
                                                  {"Time": 40, "Code": 20, "Params": [1, 2, 3, -4]}])"));
}

// Only the second record is edited, so the two groups differ and a dump that wrote the wrong
// record at index 1 would not match GroupToJson.
TEST(MissionJson, OneGroupIsWrittenAsTheDumpWritesIt) {
  store::MissionStore mission;
  mission.NewMission();
  ASSERT_TRUE(mission.InsertGroupRecord().ok());
  ASSERT_TRUE(mission.InsertGroupRecord().ok());
  store::TGroupRecord& second = mission.Tables().GroupTable[1];
  second.Name = "Alpha";
  second.ArrivalMothership = 40;
  second.Waypoints[0] = {.X = 160, .Y = -320, .Z = 0, .Enabled = true};
  EXPECT_EQ(GroupToJson(second), MissionToJson(mission.Tables())["Groups"][1]);
}

// A full round trip: bytes to tables, tables to JSON text, text back into the same store, then a
// rebuilt image that must equal the input byte for byte.
TEST(MissionJson, AMessageFillingItsFieldDumpsAndAppliesUnchanged) {
  const std::vector<uint8_t> original = test::MissionWithFullMessage();
  store::MissionStore mission;
  ASSERT_TRUE(mission.LoadMissionBytes(original, "full.tie").ok());
  // Going through dump and parse tests the written text rather than the in-memory object. It also
  // needs valid UTF-8, since dump throws on other bytes by default.
  const Json json = Json::parse(MissionToJson(mission.Tables()).dump(2));
  // All 64 bytes of the text must survive; a reader that kept the last byte for a terminator would
  // give 63.
  EXPECT_EQ(json["Messages"][0]["Text"].get<std::string>().size(), 64u);
  EXPECT_EQ(json["Messages"][0]["Condition1"], 2);
  ASSERT_TRUE(ApplyJson(mission, json).ok());
  // The image has to be built after ApplyJson, as the comparison reads the image and not the
  // tables.
  ASSERT_TRUE(mission.BuildImage().ok());
  const auto& image = mission.Image().bytes();
  // Just the first ImageSize() bytes of the buffer are compared with the input.
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + mission.ImageSize()), original);
}

TEST(MissionJson, EveryByteMapsToItsLatin1CharacterAndBack) {
  std::string all;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // Byte 0 is left out.
  for (int b = 1; b <= 255; ++b) all += static_cast<char>(b);
  const std::string utf8 = Latin1ToUtf8(all);
  // A fixed expectation beside the round trip, which two matching mistakes could pass: byte E9
  // must become U+00E9, stored in UTF-8 as C3 A9.
  EXPECT_EQ(Latin1ToUtf8("Caf\xE9 \xFF"), "Caf\u00e9 \u00ff");
  auto back = Utf8ToLatin1(utf8);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, all);
}

// Utf8ToLatin1 gives one and the same error for characters beyond U+00FF and for malformed UTF-8.
TEST(MissionJson, CharactersAboveLatin1AreRefused) {
  // U+0100 is the first character past the range, and the euro sign follows a valid letter, so a
  // good start does not help. The last two are malformed: C3 lacks its second byte, and C1 A9 is
  // an overlong form of 0x69, the letter i.
  for (const char* text : {"\u0100", "a\u20ac", "\U0001F600", "\xC3", "\xC1\xA9"}) {
    auto bytes = Utf8ToLatin1(text);
    ASSERT_FALSE(bytes.ok()) << text;
    EXPECT_EQ(bytes.error().message, "Range check error");
  }
}

}  // namespace
}  // namespace orlu::json
