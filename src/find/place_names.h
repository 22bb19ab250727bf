// The names the Find and References windows give the places of a mission, and the question a
// deletion asks when other places name the group.
#pragma once

#include <QString>
#include <vector>

#include "store/group_references.h"
#include "store/text_places.h"

namespace orlu::find {

// "12 T/F Alpha: Cargo", "Message 3", "Completion text 2", "Briefing string 7", "Question 5".
[[nodiscard]] QString TextPlaceName(const store::MissionTables& tables, const store::TextPlace& place);

// "arrival trigger 1 of 5 T/B Beta", "order 2 target 1 of 5 T/B Beta", "trigger 2 of message 3",
// "trigger 1 of the secondary goals", "briefing event 4 (Highlight)".
[[nodiscard]] QString ReferenceName(const store::MissionTables& tables, const store::GroupReference& reference);

// "3 T/F Alpha is named by 4 places: arrival trigger 1 of 5 T/B Beta, ... Delete it?"
[[nodiscard]] QString DeletionQuestion(const store::MissionTables& tables, int k,
                                       const std::vector<store::GroupReference>& references);

// "3 groups are named by 5 places: ... Delete them?", for several groups deleted at once.
[[nodiscard]] QString GroupsDeletionQuestion(const store::MissionTables& tables, int groups,
                                             const std::vector<store::GroupReference>& references);

}  // namespace orlu::find
