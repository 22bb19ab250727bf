// A recovery copy: the bytes a save of an unsaved mission would write, kept beside the mission's
// original path and the time it was taken, so that a mission whose editor died can be offered
// again. The file is checked as a whole (magic, length and checksum): a copy cut short or
// overwritten is refused, never half loaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/result.h"

namespace orlu::store {

struct MissionSnapshot;

// What a file was when the copy was begun: a later difference means it changed on disk since.
struct FileStamp {
  bool exists = false;
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
  bool operator==(const FileStamp&) const = default;
};

// The file as it is now; a path that cannot be examined reads as not existing.
[[nodiscard]] FileStamp StampOf(const std::string& path);

struct RecoveryCopy {
  std::vector<uint8_t> mission;  // the bytes as a save writes them
  std::string originalPath;      // empty for a mission never saved
  int64_t takenAt = 0;           // seconds since the epoch (UTC)
  FileStamp original;            // the original file when the copy was begun
  bool operator==(const RecoveryCopy&) const = default;
};

// The copy's file bytes.
[[nodiscard]] std::vector<uint8_t> EncodeRecoveryCopy(const RecoveryCopy& copy);
// The copy from a file's bytes; a file that is not a whole, intact copy is refused with the reason.
[[nodiscard]] Result<RecoveryCopy> DecodeRecoveryCopy(std::span<const uint8_t> bytes);

// Reads a copy from disk: ReadWholeFile, then DecodeRecoveryCopy.
[[nodiscard]] Result<RecoveryCopy> ReadRecoveryCopy(const std::string& path);
// Writes a copy atomically (a complete new file renamed over the old one).
[[nodiscard]] Result<void> WriteRecoveryCopy(const std::string& path, const RecoveryCopy& copy);

// The bytes a save of the mission in `snapshot` would write, built in a store of its own: the
// editor's store is not touched. Refused as a save would refuse it (an overlong text).
[[nodiscard]] Result<std::vector<uint8_t>> MissionBytesAsSaved(const MissionSnapshot& snapshot);

}  // namespace orlu::store
