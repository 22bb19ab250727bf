// Searching and replacing in the texts of a mission.
#include "store/text_places.h"

#include <algorithm>

#include "store/layout.h"

namespace orlu::store {
namespace {

// Finds and replaces text in the strings of a mission's tables. EachPlace walks the places in a
// fixed order, TextAt turns a place into the string behind it, and FindIn decides what matches, so
// searching and replacing agree on each occurrence. ReplaceInPlaces works in two passes: it builds
// all the new texts, then writes them only if each one fits its TypedLimitOf. Nothing is kept
// between calls. Case folding changes A to Z alone, so other bytes must match exactly.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first occurrence of `needle` in `text` from `from`, or npos.
size_t FindIn(std::string_view text, std::string_view needle, size_t from, bool matchCase) {
  if (matchCase) return text.find(needle, from);
  if (needle.size() > text.size()) return std::string_view::npos;
  // The sum stays on the left so that no unsigned size is subtracted: for "abcd" and "cd" the last
  // start tried is 2, as 2 + 2 <= 4.
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t n = 0; n < needle.size() && same; ++n) same = Folded(text[i + n]) == Folded(needle[n]);
    if (same) return i;
  }
  return std::string_view::npos;
}

// The stored counts are clamped before they bound a loop: a negative count visits nothing and an
// excessive one stops at the layout limit.
template <typename Visit>
void EachPlace(const MissionTables& tables, Visit&& visit) {
  using Kind = TextPlace::Kind;
  const int groups = std::clamp<int>(tables.GroupCount, 0, layout::kMaxGroups);
  for (int k = 0; k < groups; ++k) {
    visit(TextPlace{Kind::GroupName, k});
    visit(TextPlace{Kind::GroupCargo, k});
    visit(TextPlace{Kind::GroupSpecialCargo, k});
  }
  const int messages = std::clamp<int>(tables.MessageCount, 0, layout::kMaxMessages);
  for (int j = 0; j < messages; ++j) visit(TextPlace{Kind::MessageText, j});
  for (int i = 0; i < static_cast<int>(tables.CompletionTexts.size()); ++i) visit(TextPlace{Kind::CompletionText, i});
  for (int i = 0; i < static_cast<int>(tables.FactionNames.size()); ++i) visit(TextPlace{Kind::FactionName, i});
  const int tags = std::clamp<int>(tables.TagCount, 0, layout::kTagCount);
  for (int i = 0; i < tags; ++i) visit(TextPlace{Kind::BriefingTag, i});
  const int strings = std::clamp<int>(tables.StringCount, 0, layout::kStringCount);
  for (int i = 0; i < strings; ++i) visit(TextPlace{Kind::BriefingString, i});
  for (int i = 0; i < layout::kQuestionCount; ++i) visit(TextPlace{Kind::QuestionText, i});
}

}  // namespace

int TypedLimitOf(TextPlace::Kind kind) {
  using Kind = TextPlace::Kind;
  switch (kind) {
    case Kind::GroupName:
      return layout::kNameCapacity;
    case Kind::GroupCargo:
    case Kind::GroupSpecialCargo:
      return layout::kCargoCapacity;
    case Kind::MessageText:
      return layout::kMessageTextLimit;
    case Kind::CompletionText:
      return layout::kCompletionTextLimit;
    case Kind::FactionName:
      return layout::kFactionNameLimit;
    case Kind::BriefingTag:
      return layout::kTagTypedLimit;
    case Kind::BriefingString:
      return layout::kStringTypedLimit;
    case Kind::QuestionText:
      return layout::kQuestionCapacity;
  }
  // Reached only for a value outside the enumerators; a limit of 0 makes any non-empty text too
  // long.
  return 0;
}

std::string& TextAt(MissionTables& tables, const TextPlace& place) {
  using Kind = TextPlace::Kind;
  // A negative index becomes a very large size_t, so at() sees it as past the end.
  const auto i = static_cast<size_t>(place.index);
  switch (place.kind) {
    case Kind::GroupName:
      return tables.GroupTable.at(i).Name;
    case Kind::GroupCargo:
      return tables.GroupTable.at(i).Cargo;
    case Kind::GroupSpecialCargo:
      return tables.GroupTable.at(i).SpecialCargo;
    case Kind::MessageText:
      return tables.MessageTable.at(i).Text;
    case Kind::CompletionText:
      return tables.CompletionTexts.at(i);
    case Kind::FactionName:
      return tables.FactionNames.at(i);
    case Kind::BriefingTag:
      return tables.BriefingTags.at(i);
    case Kind::BriefingString:
      return tables.BriefingStrings.at(i);
    case Kind::QuestionText:
      return tables.QuestionTexts.at(i);
  }
  return tables.GroupTable.at(i).Name;
}

// The other overload only picks a field and writes nothing, so the cast lets both share one
// switch.
const std::string& TextAt(const MissionTables& tables, const TextPlace& place) {
  return TextAt(const_cast<MissionTables&>(tables), place);  // the same field, read
}

std::vector<TextPlace> FindTextPlaces(const MissionTables& tables, std::string_view needle, bool matchCase) {
  std::vector<TextPlace> places;
  // An empty needle would otherwise match every text at position 0.
  if (needle.empty()) return places;
  EachPlace(tables, [&](const TextPlace& place) {
    if (FindIn(TextAt(tables, place), needle, 0, matchCase) != std::string_view::npos) places.push_back(place);
  });
  return places;
}

// The search goes on behind each match in the original text, so inserted text is never searched:
// "a" to "aa" ends, and "aaa" with "aa" to "b" gives "ba".
std::string ReplacedText(std::string_view text, std::string_view needle, std::string_view replacement, bool matchCase) {
  // An empty needle is found without moving `from` forward, so the loop below would not end.
  if (needle.empty()) return std::string(text);
  std::string result;
  size_t from = 0;
  for (size_t at = FindIn(text, needle, 0, matchCase); at != std::string_view::npos;
       at = FindIn(text, needle, from, matchCase)) {
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + needle.size();
  }
  result.append(text.substr(from));
  return result;
}

std::vector<TextPlace> ReplaceInPlaces(MissionTables& tables, std::string_view needle, std::string_view replacement,
                                       bool matchCase) {
  const std::vector<TextPlace> places = FindTextPlaces(tables, needle, matchCase);
  // results[i] belongs to places[i]; the write loop relies on this pairing.
  std::vector<std::string> results;
  std::vector<TextPlace> tooLong;
  results.reserve(places.size());
  for (const TextPlace& place : places) {
    results.push_back(ReplacedText(TextAt(tables, place), needle, replacement, matchCase));
    // The length is counted in bytes, and a text exactly at the limit still fits.
    if (static_cast<int>(results.back().size()) > TypedLimitOf(place.kind)) tooLong.push_back(place);
  }
  // This return must stay ahead of the first write, or a refused replacement would leave some
  // texts changed.
  if (!tooLong.empty()) return tooLong;
  for (size_t i = 0; i < places.size(); ++i) TextAt(tables, places[i]) = std::move(results[i]);
  // Empty also when the needle was found nowhere, so a caller cannot tell that from a completed
  // replacement.
  return {};
}

}  // namespace orlu::store
