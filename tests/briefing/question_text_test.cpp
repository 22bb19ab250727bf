// The question texts' memo form both ways, and which text the kind buttons and number select.
#include "briefing/question_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orlu::briefing {
namespace {

using namespace std::string_literals;

// Checks the conversion between a question's stored bytes and its editable memo form, and the
// arithmetic that picks one of 20 texts from two kind flags and a number. QuestionDisplayText
// turns control bytes into visible marks and escapes literal ones; QuestionStoredText reverses
// this and fails on texts that are too long. Stored bytes must survive the round trip exactly,
// while typed text may spell one stored form in several ways.
TEST(QuestionText, StoredBytesShowAndStoreBackUnchanged) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  // A stored carriage return shows as backslash and r, so a stored backslash has to be doubled, or
  // a literal "\r" would come back as one byte. The letter A is written \x41 because "\x02A" would
  // be read as a single longer hex escape.
  const Case cases[] = {
      {"\x02Red\x01 \x04x\x05", "[Red] #x%"},
      {"50% hull", "50\\% hull"},
      {"obstacle #1 [sic]", "obstacle \\#1 \\[sic\\]"},
      {"C:\\TIE", "C:\\\\TIE"},
      {"ends with \\", "ends with \\\\"},
      {"\\r is literal", "\\\\r is literal"},
      {"line\rbreak", "line\\rbreak"},
      {"two\nlines", "two\nlines"},
      {"\x02\x02\x41", "[[A"},
      {"\x01\x01\x05\x05\x04\x04", "]]%%##"},
      {"\x02[\x01]", "[\\[]\\]"},
      {"\xa0nbsp\xff", "\xa0nbsp\xff"},
      {"\x03\x06\x09\x0b\x7f", "\x03\x06\x09\x0b\x7f"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestionDisplayText(c.stored), c.shown) << c.shown;
    auto back = QuestionStoredText(c.shown);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, c.stored) << c.shown;
  }
}

TEST(QuestionText, EveryByteComesBackAloneAndBetweenCodes) {
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    // The neighbours matter because a backslash before or after the byte could merge with it into
    // an escape.
    for (const std::string& stored : {std::string(1, c), "\x02"s + c + "\x02", "\\"s + c, std::string(1, c) + "\\"}) {
      auto back = QuestionStoredText(QuestionDisplayText(stored));
      ASSERT_TRUE(back.ok());
      EXPECT_EQ(*back, stored) << "byte " << b;
    }
  }
}

TEST(QuestionText, TypedTextsStoreAsTheyRead) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {"[Red] #x%", "\x02Red\x01 \x04x\x05"},
      {"C:\\TIE", "C:\\TIE"},  // a backslash before anything else stays
      {"trailing\\", "trailing\\"},
      {"\\n stays", "\\n stays"},
      {"100\\%", "100%"},
      {"a\r\nb", "a\nb"},  // carriage returns of the memo are dropped
      {"\\r", "\r"},
      {"\\\\r", "\\r"},
  };
  for (const Case& c : cases) {
    auto stored = QuestionStoredText(c.typed);
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(*stored, c.stored) << c.typed;
  }
}

TEST(QuestionText, TextsPast4095BytesAreRefused) {
  EXPECT_TRUE(QuestionStoredText(std::string(4095, 'a')).ok());
  EXPECT_EQ(QuestionStoredText(std::string(4094, 'a') + "\\%").value().size(), 4095u);  // an escape is one byte
  auto refused = QuestionStoredText(std::string(4096, 'a'));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, QuestionTooLongMessage());
}

TEST(QuestionText, KindButtonsAndNumberSelectOneText) {
  EXPECT_EQ(SelectedQuestion(0, false, false), 0);
  EXPECT_EQ(SelectedQuestion(3, true, false), 8);
  EXPECT_EQ(SelectedQuestion(4, false, true), 14);
  EXPECT_EQ(SelectedQuestion(2, true, true), 17);
  // The number is capped at 4, so both flags give 15 + 4 = 19.
  EXPECT_EQ(SelectedQuestion(9, true, true), 19);
}

TEST(QuestionText, TheNumberReachesTheSlotAfterTheLastTextOfTheKind) {
  std::array<std::string, 20> texts{};
  EXPECT_EQ(QuestionLimit(texts, 0), 0);
  texts[0] = texts[1] = texts[2] = "q";
  EXPECT_EQ(QuestionLimit(texts, 0), 3);
  texts[5] = texts[8] = "after a gap";  // texts 0 and 3 of the secret-order briefing
  // The last used slot counts, not how many are filled: slot 3 gives 3 + 1 = 4.
  EXPECT_EQ(QuestionLimit(texts, 1), 4);
  for (int i = 15; i < 20; ++i) texts[static_cast<size_t>(i)] = "full";
  // With all five slots full the limit stays at 4, the last valid number, instead of 5.
  EXPECT_EQ(QuestionLimit(texts, 3), 4);
  EXPECT_EQ(QuestionLimit(texts, 2), 0);
  texts[10] = "first";
  EXPECT_EQ(QuestionLimit(texts, 2), 1);
}

}  // namespace
}  // namespace orlu::briefing
