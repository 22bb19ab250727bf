// The image accessors: bounds, overflow, little-endian words and the text forms.
#include <gtest/gtest.h>

#include "store/mission_image.h"

namespace orlu::store {
namespace {

// Checks the image's lowest layer, through which words and texts are read and written. An access
// adds its offset to SectionBase and must end up within indices 0-32000; otherwise it returns an
// error instead of touching the bytes. Counted texts also use TextCursor, which reads and writes
// move forward, so a test sets it back before reading what it wrote.
struct BoundsCase {
  const char* what;
  uint16_t base;
  uint16_t offset;
  const char* expected;  // nullptr: succeeds
};

class AccessorBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(AccessorBounds, ByteAndWordAccessFailWithTheirMessage) {
  const BoundsCase& c = GetParam();
  TMissionImage image;
  image.SectionBase = c.base;
  auto byte = image.GetByte(c.offset);
  auto put = image.PutByte(c.offset, 7);
  if (c.expected == nullptr) {
    ASSERT_TRUE(byte.ok());
    ASSERT_TRUE(put.ok());
    EXPECT_EQ(*image.GetByte(c.offset), 7);
  } else {
    ASSERT_FALSE(byte.ok());
    EXPECT_EQ(byte.error().message, c.expected);
    ASSERT_FALSE(put.ok());
    EXPECT_EQ(put.error().message, c.expected);
  }
}

// The base and offset are summed before the check: 65000 + 535 = 65535 still fits 16 bits and is
// only out of range, while one more overflows and gets its own message.
INSTANTIATE_TEST_SUITE_P(Cases, AccessorBounds,
                         ::testing::Values(BoundsCase{"first byte", 0, 0, nullptr},
                                           BoundsCase{"last byte", 32000, 0, nullptr},
                                           BoundsCase{"base plus offset at the end", 30000, 2000, nullptr},
                                           BoundsCase{"one past the end", 32000, 1, "Range check error"},
                                           BoundsCase{"far past the end", 0, 40000, "Range check error"},
                                           BoundsCase{"sum at 65535", 65000, 535, "Range check error"},
                                           BoundsCase{"sum past 65535", 65000, 536, "Integer overflow"}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // gtest accepts only letters, digits and underscores in these names, so
                           // "first byte" becomes first_byte.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(ImageAccessors, WordsAreLittleEndianAndSigned) {
  TMissionImage image;
  ASSERT_TRUE(image.PutWord(10, 0x1234).ok());
  EXPECT_EQ(image.bytes()[10], 0x34);
  EXPECT_EQ(image.bytes()[11], 0x12);
  image.bytes()[20] = 0xFF;
  image.bytes()[21] = 0xFF;
  // 0xFFFF reads as -1 because words are signed, though PutWord takes an unsigned value.
  EXPECT_EQ(*image.GetWord(20), -1);
  EXPECT_EQ(image.GetWord(32000).error().message, "Range check error");  // its high byte lies past the end
}

TEST(ImageAccessors, ZTextWritesItsZeroByteIntoTheNextField) {
  TMissionImage image;
  image.bytes().fill(0xAA);
  // Twelve characters fill 24-35 and the zero goes to 36, so the field that starts there has to be
  // written afterwards.
  ASSERT_TRUE(image.PutZText(24, "ABCDEFGHIJKL").ok());
  EXPECT_EQ(image.bytes()[36], 0);
  EXPECT_EQ(image.bytes()[37], 0xAA);
  EXPECT_EQ(image.bytes()[23], 0xAA);
  // A text filling its field runs on to the next zero byte; the caller cuts it to its capacity.
  ASSERT_TRUE(image.PutZText(37, "MN").ok());
  // Overwriting the terminator joins the two texts, which end at the zero byte at 39.
  image.bytes()[36] = 'X';
  EXPECT_EQ(*image.GetZText(24), "ABCDEFGHIJKLXMN");
  ASSERT_TRUE(image.PutZText(100, "").ok());
  EXPECT_EQ(image.bytes()[100], 0);
  EXPECT_EQ(image.bytes()[101], 0xAA);
}

TEST(ImageAccessors, ZTextKeeps255CharactersAndNeedsATerminator) {
  TMissionImage image;
  image.bytes().fill('a');
  image.bytes()[400] = 0;
  // 400 characters precede the zero, but only 255 are kept.
  EXPECT_EQ(image.GetZText(0)->size(), 255u);
  // 255 characters are available here too, so the search for the zero byte goes on past the ones
  // kept.
  EXPECT_EQ(image.GetZText(401).error().message, "Range check error");  // runs to index 32000
}

TEST(ImageAccessors, CountedTextsAdvanceTheCursor) {
  TMissionImage image;
  image.SectionBase = 1000;
  image.TextCursor = 0;
  ASSERT_TRUE(image.PutCountedString("").ok());
  EXPECT_EQ(image.TextCursor, 2);
  // The explicit length keeps the inner zero in the string. Only "ab" is stored: a length word and
  // two characters take the cursor from 2 to 6.
  ASSERT_TRUE(image.PutCountedText(std::string("ab\0cd", 5)).ok());  // up to the terminator
  EXPECT_EQ(image.TextCursor, 6);
  ASSERT_TRUE(image.PutCountedString("xyz").ok());
  EXPECT_EQ(image.TextCursor, 11);
  // The cursor counts from SectionBase, so cursor 0 is byte 1000.
  EXPECT_EQ(image.bytes()[1000], 0);
  EXPECT_EQ(image.bytes()[1002], 2);

  image.TextCursor = 0;
  EXPECT_EQ(*image.GetCountedText(), "");
  EXPECT_EQ(image.TextCursor, 2);
  EXPECT_EQ(*image.GetCountedText(), "ab");
  EXPECT_EQ(*image.GetCountedString(), "xyz");
  EXPECT_EQ(image.TextCursor, 11);
}

TEST(ImageAccessors, CountedTextKeepsBytesAfterAZeroInItsRawForm) {
  TMissionImage image;
  ASSERT_TRUE(image.PutWord(0, 4).ok());
  image.bytes()[2] = 'h';
  image.bytes()[3] = 0;
  image.bytes()[4] = 'x';
  image.bytes()[5] = 'y';
  EXPECT_EQ(*image.GetCountedRaw(), std::string("h\0xy", 4));
  // The raw read moved the cursor past the text, so it is set back to read the same bytes again.
  image.TextCursor = 0;
  EXPECT_EQ(*image.GetCountedText(), "h");
}

TEST(ImageAccessors, CountedLengthsOutside0To4095AreRefused) {
  // -1 is stored as 0xFFFF and reads back as a negative length.
  for (int length : {4096, -1}) {
    TMissionImage image;
    ASSERT_TRUE(image.PutWord(0, static_cast<uint16_t>(length)).ok());
    auto text = image.GetCountedText();
    ASSERT_FALSE(text.ok()) << length;
    EXPECT_EQ(text.error().message, "Range check error");
  }
  TMissionImage image;
  ASSERT_TRUE(image.PutWord(0, 4095).ok());
  EXPECT_EQ(image.GetCountedText()->size(), 0u);  // 4095 zero bytes: an empty text
  // The cursor moves by the stored length, 2 + 4095, not by the length of the text returned;
  // otherwise the next text would be read from the wrong place.
  EXPECT_EQ(image.TextCursor, 4097);
}

}  // namespace
}  // namespace orlu::store
