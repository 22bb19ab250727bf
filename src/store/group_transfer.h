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

}  // namespace orlu::store
