// Decoding of a mission image into the decoded tables.
#pragma once

#include <string>

#include "store/mission_image.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::store {

// Decodes the whole image into `tables`, which should start fresh. Fails with "Range check error"
// at the first limit it meets; `tables` then holds a partial decode and must be dropped.
[[nodiscard]] Result<void> ParseMission(TMissionImage& image, MissionTables& tables);

// The decoded value of counted text `index` (0-83: tags, briefing strings, question texts) from its
// stored bytes: cut at the first zero byte, then to the text's capacity.
[[nodiscard]] std::string DecodedCountedText(int index, std::string raw);

}  // namespace orlu::store
