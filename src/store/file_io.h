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

// Writes the bytes to a temporary file in the target's folder, flushes it and renames it over the
// target, so that a failure leaves the previous file exactly as it was and no temporary file behind.
// An existing target the user may not write is refused with the system's text, as writing it would be.
[[nodiscard]] Result<void> WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace orlu::store
