// The largest mission the format holds, built for the benchmarks: 51 groups, 20 messages, a full
// event stream and every text at its capacity, 32001 bytes in all.
#pragma once

#include <cstdint>
#include <vector>

#include "store/result.h"

namespace orlu::bench {

[[nodiscard]] Result<std::vector<uint8_t>> MakeLargestMission();

}  // namespace orlu::bench
