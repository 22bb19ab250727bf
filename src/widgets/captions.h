// Captions of choice buttons and menu items from the mission's byte strings (Latin-1, latin1.h).
// Vocabulary long names are already in caption form (a literal '&' doubled); group labels and
// names are plain text and have their '&' doubled here, so that "R&D FC" never shows a mnemonic.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "store/mission_types.h"
#include "vocabulary/vocabulary.h"
#include "widgets/latin1.h"

namespace orlu::groups {

// A text already in caption form, such as a vocabulary long name.
[[nodiscard]] inline QString MenuCaption(std::string_view caption) { return shell::Latin1(caption); }
// Plain text as a caption.
[[nodiscard]] QString PlainCaption(std::string_view text);

// The caption of a group reference: the group's label, or "Index out of range".
[[nodiscard]] QString GroupCaption(const store::MissionTables& tables, int index);
// The caption of a trigger or order target (TargetText) of `targetType` and shown value `value`.
[[nodiscard]] QString TargetCaption(const vocabulary::Vocabulary& vocabulary, const store::MissionTables& tables,
                                    int targetType, int value);
// CodeName as a caption.
[[nodiscard]] QString CodeCaption(vocabulary::TVocabularyTable table, int code);

}  // namespace orlu::groups
