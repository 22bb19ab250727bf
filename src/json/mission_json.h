// The mission's decoded tables as JSON, both ways: the shape `orlu-mission dump` prints and
// `orlu-mission apply` reads back, and the Latin-1 mapping of the text bytes to characters. The
// editor writes a copied group in the same shape, so one list of keys serves both.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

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

// The decoded tables, keys in their fixed order (groups by TGroupRecord's declared fields).
[[nodiscard]] Json MissionToJson(const store::MissionTables& tables);

// One group, as it appears in the dump's "Groups" list.
[[nodiscard]] Json GroupToJson(const store::TGroupRecord& group);

// Replaces the store's decoded tables with those of `json`, which must have exactly the shape
// MissionToJson gives. Groups and messages map by index: extra ones are appended as the editor
// appends them, missing ones are removed from the end. The text counts are recomputed; the JSON's
// counts are required but not used. Any fault gives "Range check error" and leaves the store as it was.
[[nodiscard]] Result<void> ApplyJson(store::MissionStore& store, const Json& json);

}  // namespace orlu::json
