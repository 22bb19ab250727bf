// Small missions built byte by byte for the core's tests, where a real file's shape shows a fault.
#pragma once

#include <cstdint>
#include <vector>

namespace orlu::test {

// Two groups and one message whose text fills all 64 bytes of its field, followed by two triggers
// that name group 1 and hold non-zero bytes; bytes 72-89 of the message are set too.
[[nodiscard]] std::vector<uint8_t> MissionWithFullMessage();
inline constexpr int kFullMessageStart = 458 + 2 * 292;

}  // namespace orlu::test
