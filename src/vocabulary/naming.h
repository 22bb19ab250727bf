// Display texts built from stored values: flight-group labels and trigger or order targets.
#pragma once

#include <string>

#include "store/mission_types.h"
#include "vocabulary/vocabulary.h"

namespace orlu::vocabulary {

inline constexpr std::string_view kIndexOutOfRange = "Index out of range";

// "%2d SHORT NAME": the index right-aligned in two characters, the craft's short name and the
// group's name exactly as stored; "Index out of range" for an index that names no group.
[[nodiscard]] std::string GroupLabel(const store::MissionTables& tables, int index);
// The same label for a record that is group `index` of its mission.
[[nodiscard]] std::string GroupLabel(const store::TGroupRecord& group, int index);

// The text of a trigger or order target of `targetType` (a TargetTypeTable code) and `value`
// (as the user sees it; only its low byte counts, as for the byte fields it comes from).
// A "Flight Group" target naming no existing group reads "Index out of range"; target type
// "none" and unknown types give the empty text.
[[nodiscard]] std::string TargetText(const Vocabulary& vocabulary, const store::MissionTables& tables, int targetType,
                                     int value);

}  // namespace orlu::vocabulary
