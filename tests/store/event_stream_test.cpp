// The briefing stream's framing: parameter counts, the end marker and the 800-byte area.
#include "store/event_stream.h"

#include <gtest/gtest.h>

namespace orlu::briefing {
namespace {

TEST(EventStream, EachCommandTakesItsParameterCount) {
  struct Case {
    uint16_t code;
    int params;
  };
  for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{5, 1}, Case{6, 2}, Case{7, 2}, Case{8, 0}, Case{9, 1},
                       Case{16, 1}, Case{17, 0}, Case{18, 4}, Case{25, 4}, Case{26, 0}, Case{30, 0}, Case{34, 0}}) {
    EXPECT_EQ(ParameterCount(c.code), c.params) << c.code;
  }
  EXPECT_EQ(EventSize({.Time = 0, .Code = 6}), 8);
  EXPECT_EQ(EventSize({.Time = 0, .Code = 20}), 12);
  EXPECT_EQ(EventSize({.Time = 0, .Code = 8}), 4);
}

TEST(EventStream, EncodesEventsThenTheEndMarkerThenZeros) {
  store::TMissionImage image;
  image.bytes().fill(0xEE);
  image.SectionBase = 1000;
  const std::vector<TBriefingEvent> events = {{.Time = 0, .Code = 3, .Params = {9, 9, 9, 9}},
                                              {.Time = 50, .Code = 6, .Params = {239, -80, 9, 9}}};
  ASSERT_TRUE(EncodeEvents(image, events, 150).ok());
  auto word = [&](int at) { return *image.GetWord(static_cast<uint16_t>(at)); };
  EXPECT_EQ(word(0), 150);
  EXPECT_EQ(image.bytes()[1002], 0xEE);  // bytes 2-9 of the block are not written
  EXPECT_EQ(word(10), 0);
  EXPECT_EQ(word(12), 3);
  EXPECT_EQ(word(14), 50);
  EXPECT_EQ(word(16), 6);
  EXPECT_EQ(word(18), 239);
  EXPECT_EQ(word(20), -80);
  EXPECT_EQ(word(22), 9999);
  EXPECT_EQ(word(24), 34);
  for (int at = 26; at < 810; ++at) ASSERT_EQ(image.bytes()[static_cast<size_t>(1000 + at)], 0) << at;
  EXPECT_EQ(image.bytes()[1810], 0xEE);

  EventTable decoded{};
  auto count = DecodeEvents(image, decoded);
  ASSERT_TRUE(count.ok());
  ASSERT_EQ(*count, 2);
  EXPECT_TRUE(SameEvents(std::span(decoded.data(), 2), events));
  EXPECT_EQ(decoded[0].Params[0], 0);  // a command without parameters reads none
}

TEST(EventStream, DecodingStopsAtTheFirstTime9999) {
  store::TMissionImage image;
  ASSERT_TRUE(image.PutWord(10, 9999).ok());
  ASSERT_TRUE(image.PutWord(12, 0xFFFF).ok());  // the word after the end time is not read
  EventTable events{};
  EXPECT_EQ(*DecodeEvents(image, events), 0);
}

TEST(EventStream, StreamsThatBreakTheLimitsAreRefused) {
  EventTable events{};
  {
    store::TMissionImage image;  // all zeros: events at time 0 with code 0 until the area ends
    EXPECT_EQ(DecodeEvents(image, events).error().message, "Range check error");
  }
  {
    store::TMissionImage image;
    ASSERT_TRUE(image.PutWord(10, 32768).ok());  // a negative time
    ASSERT_TRUE(image.PutWord(14, 9999).ok());
    EXPECT_FALSE(DecodeEvents(image, events).ok());
  }
  {
    // 199 events of four bytes and the end marker fill the area exactly.
    store::TMissionImage image;
    for (int i = 0; i < 199; ++i) ASSERT_TRUE(image.PutWord(static_cast<uint16_t>(10 + 4 * i + 2), 3).ok());
    ASSERT_TRUE(image.PutWord(806, 9999).ok());
    EXPECT_EQ(*DecodeEvents(image, events), 199);
  }
  store::TMissionImage image;
  std::vector<TBriefingEvent> tooMany(67, TBriefingEvent{.Time = 1, .Code = 20});  // 67 * 12 + 4 > 800
  EXPECT_FALSE(EncodeEvents(image, tooMany, 0).ok());
  EXPECT_EQ(image.bytes()[10], 0);  // nothing written
  EXPECT_FALSE(EncodeEvents(image, std::vector<TBriefingEvent>{{.Time = 32768, .Code = 3}}, 0).ok());
  // A time of 9999 would read back as the end marker, losing that event and all after it.
  const std::vector<TBriefingEvent> atEndTime = {{.Time = 9999, .Code = 3}, {.Time = 10000, .Code = 8}};
  EXPECT_FALSE(WritableEvent(atEndTime[0]));
  EXPECT_TRUE(WritableEvent(atEndTime[1]));
  EXPECT_EQ(EncodeEvents(image, atEndTime, 0).error().message, "Range check error");
  EXPECT_EQ(image.bytes()[10], 0);
}

}  // namespace
}  // namespace orlu::briefing
