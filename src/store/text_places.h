// The texts of a mission a search looks through, and replacing a text in them: group names,
// cargo and special cargo, message texts, completion texts, faction names, briefing tags and
// strings, question texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/mission_types.h"

namespace orlu::store {

struct TextPlace {
  enum class Kind {
    GroupName,
    GroupCargo,
    GroupSpecialCargo,
    MessageText,
    CompletionText,
    FactionName,
    BriefingTag,
    BriefingString,
    QuestionText,
  };
  Kind kind = Kind::GroupName;
  int index = 0;  // the group, message, completion line, faction, tag, string or question
  bool operator==(const TextPlace&) const = default;
};

// The longest text a place takes when it is changed: its field, less the zero byte where the
// store needs one.
[[nodiscard]] int TypedLimitOf(TextPlace::Kind kind);

// The text of a place, and the text itself to change.
[[nodiscard]] const std::string& TextAt(const MissionTables& tables, const TextPlace& place);
[[nodiscard]] std::string& TextAt(MissionTables& tables, const TextPlace& place);

// Every place whose text holds `needle`, in the order above (groups, messages, then the rest by
// index); none for an empty needle. Without `matchCase` ASCII letters match either case.
[[nodiscard]] std::vector<TextPlace> FindTextPlaces(const MissionTables& tables, std::string_view needle,
                                                    bool matchCase);

// `text` with every occurrence of `needle` replaced, from left to right, none overlapping.
[[nodiscard]] std::string ReplacedText(std::string_view text, std::string_view needle, std::string_view replacement,
                                       bool matchCase);

// Replaces `needle` in every place that holds it. When a result would be longer than its place
// takes, nothing changes and those places are returned; otherwise they are all changed and the
// result is empty.
[[nodiscard]] std::vector<TextPlace> ReplaceInPlaces(MissionTables& tables, std::string_view needle,
                                                     std::string_view replacement, bool matchCase);

}  // namespace orlu::store
