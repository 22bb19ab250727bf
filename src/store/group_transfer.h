// A flight group carried from one mission to another through the system clipboard, so that a
// group copied in one window, or in another running editor, can be pasted anywhere. The payload is
// outside input: it is read only when it has exactly the shape written here.
//
// Layout, little-endian: the format version (word), the group's index in its mission (word), the
// length of the mission's file name (word) and the name's bytes, the length of the record (word,
// always 292) and the record's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/mission_store.h"

namespace orlu::store {

inline constexpr uint16_t kGroupTransferVersion = 1;
// Several groups: the version word, the count of groups (word, 2-51), then each group as above
// from its index on. A single group keeps version 1, which other running editors read.
inline constexpr uint16_t kGroupsTransferVersion = 2;
// Far above any path; a longer name cannot come from this format.
inline constexpr int kMaxTransferFileName = 4096;

struct GroupTransfer {
  std::string SourceFile;  // the mission file the group came from, as its store names it
  int SourceIndex = 0;     // the group's index there (0-50)
  GroupBytes Bytes{};      // the record as a save writes it
  bool operator==(const GroupTransfer&) const = default;
};

[[nodiscard]] std::vector<uint8_t> EncodeGroupTransfer(const GroupTransfer& transfer);
// Empty unless the payload is exactly one group of this version: known version, an index below 51,
// a name of its stated length, a record of 292 bytes and nothing after it.
[[nodiscard]] std::optional<GroupTransfer> DecodeGroupTransfer(std::span<const uint8_t> payload);

// One group as version 1, several as version 2.
[[nodiscard]] std::vector<uint8_t> EncodeGroupTransfers(const std::vector<GroupTransfer>& groups);
// The groups of a payload of either version; empty unless it has exactly one of their shapes.
[[nodiscard]] std::vector<GroupTransfer> DecodeGroupTransfers(std::span<const uint8_t> payload);

// Inserts the groups in their order before group `at` (appended at GroupCount), the mission's
// references renumbered as each insertion renumbers them and the groups' own references kept as
// copied. "Range check error", changing nothing, when they would pass 51 groups or 32001 bytes.
[[nodiscard]] Result<void> InsertGroupRecords(MissionStore& store, int at, const std::vector<GroupTransfer>& groups);

}  // namespace orlu::store
