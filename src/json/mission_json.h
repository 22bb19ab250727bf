// The mission's decoded tables as JSON, both ways: the shape `orlu-mission dump` prints and
// `orlu-mission apply` reads back, and the Latin-1 mapping of the text bytes to characters. The
// editor writes a copied group in the same shape, so one list of keys serves both.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "store/mission_store.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::json {

using Json = nlohmann::ordered_json;

// Each byte becomes the character of the same number, encoded as UTF-8.
[[nodiscard]] std::string Latin1ToUtf8(std::string_view bytes);
// The reverse: each character becomes one byte. A character above U+00FF or a malformed sequence
// gives "Range check error".
[[nodiscard]] Result<std::string> Utf8ToLatin1(std::string_view text);

// Limits of an apply input: far above the dump of the largest mission (183 KB, 5 levels deep).
inline constexpr size_t kMaxJsonSize = 16u << 20;
inline constexpr int kMaxJsonDepth = 32;

// Parses an apply input. A fault is one line saying where and what: "line 3, column 5: syntax
// error ...", that the input is nested deeper than kMaxJsonDepth, an object's repeated key
// ("Groups[0]: repeated key \"Waves\"") or a number too large for a double, by its place.
[[nodiscard]] Result<Json> ParseMissionJson(std::string_view text);
// Reads and parses the file; one over kMaxJsonSize is refused before it is parsed.
[[nodiscard]] Result<Json> ReadMissionJson(const std::string& path);

// The decoded tables, keys in their fixed order (groups by TGroupRecord's declared fields).
[[nodiscard]] Json MissionToJson(const store::MissionTables& tables);

// One group, as it appears in the dump's "Groups" list.
[[nodiscard]] Json GroupToJson(const store::TGroupRecord& group);

// The top-level keys of the counts that follow from the lists and texts ("GroupCount", "TagCount",
// ...), in the dump's order: ApplyJson recomputes them, so comparing two dumps leaves them out.
[[nodiscard]] const std::vector<std::string>& DerivedCountKeys();
// Sets GroupCount and MessageCount to the lengths of Groups and Messages, which ApplyJson requires
// them to match: for tables put together from other dumps (a merge).
void MatchCountsToLists(Json& tables);

// Replaces the store's decoded tables with those of `json`, which must have exactly the shape
// MissionToJson gives. Groups and messages map by index: extra ones are appended as the editor
// appends them, missing ones are removed from the end. GroupCount and MessageCount must equal the
// lengths of Groups and Messages; the text counts are required but recomputed. A fault of the JSON
// is one line naming the place and the fault ("Groups[2].Waves: 300 is outside 0-255", "missing key
// Messages") and leaves the store as it was; a mission that the insertions cannot hold gives
// "Range check error".
[[nodiscard]] Result<void> ApplyJson(store::MissionStore& store, const Json& json);

}  // namespace orlu::json
