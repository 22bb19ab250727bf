// A group carried through the system clipboard: its record bytes decode and encode as a load and a
// save do, and a payload of any other shape is refused.
#include "store/group_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "store/layout.h"
#include "store/record_fields.h"
#include "support/test_missions.h"

namespace orlu::store {
namespace {

namespace L = layout;

// Offsets come from the field table that describes the record, so the tests below follow the
// layout instead of repeating its numbers.
constexpr int kNameOffset = fields::OffsetOf<fields::At<&TGroupRecord::Name>>(fields::kGroupFields);
constexpr int kCraftTypeOffset = fields::OffsetOf<fields::At<&TGroupRecord::CraftType>>(fields::kGroupFields);

// Cuts one group's record out of the store's image. `index` must be below the group count, or the
// bytes belong to whatever section follows the records.
GroupBytes ImageGroupBytes(const MissionStore& store, int index) {
  GroupBytes bytes{};
  const auto& image = store.Image().bytes();
  std::copy_n(image.begin() + L::GroupStart(index), L::group::kSize, bytes.begin());
  return bytes;
}

TEST(GroupTransfer, EveryGroupOfTheCorpusDecodesAsLoadedAndEncodesToItsOwnBytes) {
  ORLU_REQUIRE_MISSIONS();
  for (const auto& file : test::MissionFiles("valid")) {
    MissionStore store;
    ASSERT_TRUE(store.LoadMissionFile(file.string()).ok()) << file;
    for (int i = 0; i < store.Tables().GroupCount; ++i) {
      const GroupBytes bytes = ImageGroupBytes(store, i);
      const TGroupRecord record = DecodeGroupRecord(bytes);
      EXPECT_EQ(record, store.Tables().GroupTable[static_cast<size_t>(i)]) << file << " group " << i;
      // The record is encoded over its own bytes, because the bytes that no field decodes can only
      // come from the base.
      EXPECT_EQ(EncodeGroupRecord(record, bytes), bytes) << file << " group " << i;
    }
  }
}

TEST(GroupTransfer, AnEncodedEditChangesItsFieldAndKeepsTheUninterpretedBytes) {
  GroupBytes base = NewGroupBytes();
  base[L::group::kSize - 1] = 0x5A;  // a byte no field decodes
  // Ten characters stand where the five of "Alpha" will go. If encoding left the tail "rName"
  // behind, the name could read back wrong and the last comparison would fail.
  std::copy_n("LongerName", 10, base.begin() + kNameOffset);
  TGroupRecord record = DecodeGroupRecord(base);
  record.Name = "Alpha";
  record.CraftType = 7;
  const GroupBytes encoded = EncodeGroupRecord(record, base);
  EXPECT_EQ(encoded[L::group::kSize - 1], 0x5A);
  EXPECT_EQ(encoded[kCraftTypeOffset], 7);
  EXPECT_EQ(DecodeGroupRecord(encoded), record);
}

TEST(GroupTransfer, APayloadReadsBackAsWritten) {
  GroupTransfer transfer{"/missions/B1M1FM.TIE", 3, NewGroupBytes()};
  transfer.Bytes[0] = 'A';
  transfer.Bytes[L::group::kSize - 1] = 0xFF;
  const std::vector<uint8_t> payload = EncodeGroupTransfer(transfer);
  // Four words (version, group index, name length, record length) frame the name and the record.
  // The 20-character path here gives 6 + 20 + 2 + 292 = 320 bytes.
  EXPECT_EQ(payload.size(), 2u + 2u + 2u + transfer.SourceFile.size() + 2u + 292u);
  EXPECT_EQ(DecodeGroupTransfer(payload), transfer);
}

TEST(GroupTransfer, APayloadOfAnyOtherShapeIsRefused) {
  const std::vector<uint8_t> good = EncodeGroupTransfer({"A.TIE", 3, NewGroupBytes()});
  // The unspoiled payload must be accepted first, otherwise the refusals below would prove
  // nothing.
  ASSERT_TRUE(DecodeGroupTransfer(good).has_value());
  // This is 11 for the five-character name "A.TIE". The words are stored low byte first, so 292
  // (0x0124) has 0x24 here. Writing 0x23 or 0x25 claims 291 or 293, and p[5] = 0x7F turns the name
  // length 5 into 0x7F05, or 32,517.
  const size_t recordLength = 2 + 2 + 2 + 5;  // the record length word's place
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"empty", [](auto& p) { p.clear(); }},
      {"another version", [](auto& p) { p[0] = 2; }},
      {"version zero", [](auto& p) { p[0] = 0; }},
      {"an index past the table", [](auto& p) { p[2] = 51; }},
      {"a name longer than the payload", [](auto& p) { p[5] = 0x7F; }},
      {"a record of 291 bytes",
       [&](auto& p) {
         p[recordLength] = 0x23;
         // The payload shrinks along with the claimed length, so the two agree and only the fixed
         // record size can cause the refusal.
         p.pop_back();
       }},
      {"a record of 293 bytes",
       [&](auto& p) {
         p[recordLength] = 0x25;
         p.push_back(0);
       }},
      {"a byte after the record", [](auto& p) { p.push_back(0); }},
      {"the record cut short", [](auto& p) { p.pop_back(); }},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh copy, so faults do not add up.
    std::vector<uint8_t> payload = good;
    c.spoil(payload);
    EXPECT_FALSE(DecodeGroupTransfer(payload).has_value()) << c.what;
  }
}

TEST(GroupTransfer, OneGroupKeepsItsPayloadAndSeveralTravelAsTheNextVersion) {
  GroupTransfer a{"A.TIE", 3, NewGroupBytes()};
  GroupTransfer b{"A.TIE", 7, NewGroupBytes()};
  b.Bytes[0] = 'B';
  // A single group is written in the one-group form, which DecodeGroupTransfer can still read.
  EXPECT_EQ(EncodeGroupTransfers({a}), EncodeGroupTransfer(a));
  EXPECT_EQ(DecodeGroupTransfers(EncodeGroupTransfer(a)), (std::vector<GroupTransfer>{a}));
  const std::vector<uint8_t> several = EncodeGroupTransfers({a, b, a});
  EXPECT_EQ(several[0], kGroupsTransferVersion);
  // With several groups, the word after the version holds their count instead of a group index.
  EXPECT_EQ(several[2], 3);
  // The repeated `a` must come back twice and in its place: order and duplicates are kept.
  EXPECT_EQ(DecodeGroupTransfers(several), (std::vector<GroupTransfer>{a, b, a}));
  EXPECT_FALSE(DecodeGroupTransfer(several).has_value());  // an editor reading one group refuses it
  std::vector<uint8_t> cut = several;
  cut.pop_back();
  EXPECT_TRUE(DecodeGroupTransfers(cut).empty());
  std::vector<uint8_t> longer = several;
  longer.push_back(0);
  EXPECT_TRUE(DecodeGroupTransfers(longer).empty());
  std::vector<uint8_t> counted = several;
  // The count claims four groups over the bytes of three. This decoder reports a refusal as an
  // empty list, and it returns no groups at all rather than the three that could be read.
  counted[2] = 4;
  EXPECT_TRUE(DecodeGroupTransfers(counted).empty());
}

}  // namespace
}  // namespace orlu::store
