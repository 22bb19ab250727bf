// Whole-file reading and atomic writing of raw bytes, with the system's own text for a failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/result.h"

namespace orlu::store {

// Reads the whole file. A file longer than maxSize is refused with "Range check error", its
// length in the detail.
[[nodiscard]] Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxSize);

// How a save builds the new file before it takes the target's name.
enum class TemporaryFile {
  Unnamed,  // a file without a name (O_TMPFILE) where the file system allows it, else Named
  Named,    // a hidden file beside the target, named by it and by the saving process
};

// Saves the bytes so that a failure leaves the previous file exactly as it was:
// - a regular file (or a name not yet taken) is replaced atomically by a complete, flushed new file
//   renamed over it; the new file keeps the old one's permissions, and a file the user may not
//   write is refused with the system's text, as writing it would be; a failure the program sees
//   leaves no temporary file behind, and each save removes the temporary files that killed saves
//   of the same target left (those of a process still running stay);
// - a symbolic link, also a dangling one, is followed to the file it names, so it stays a link;
// - anything else that exists (a FIFO, a device, a terminal) is written into directly and never
//   replaced.
[[nodiscard]] Result<void> WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                               TemporaryFile temporary = TemporaryFile::Unnamed);

// The error with the file's name (without its folder, as the caption shows it) before its detail:
// "Is a directory: MISSION.TIE". A path without a name leaves the error as it is.
[[nodiscard]] Error WithFileName(const Error& error, const std::string& path);

}  // namespace orlu::store
