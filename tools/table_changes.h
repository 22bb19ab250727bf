// What diff and merge share: the changed values between two dumps of the decoded tables, named as
// apply's messages name them, and the comparison of the bytes the tables do not hold.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "json/mission_json.h"
#include "store/mission_store.h"
#include "store/result.h"

namespace orlu::tool {

// One changed value, or one list entry that exists on one side only.
struct TableChange {
  enum class Kind { Changed, Added, Removed };
  Kind kind = Kind::Changed;
  json::Json::json_pointer where;      // the place in both dumps
  std::string path;                    // "Groups[2].Waves", "BriefingEvents[4].Params[1]"
  const json::Json* before = nullptr;  // absent when added
  const json::Json* after = nullptr;   // absent when removed
};

struct CompareOptions {
  bool groupLabels = false;  // "Groups[2] (T/F Alpha).Waves"
};

// The differences of `after` from `before`, both dumps of the decoded tables or the same subtree of
// two dumps (`where` and `path` name that subtree), in the dump's order. Lists are compared index by
// index; the derived counts of the top level are left out.
[[nodiscard]] std::vector<TableChange> CompareTables(const json::Json& before, const json::Json& after,
                                                     const CompareOptions& options = {},
                                                     const json::Json::json_pointer& where = json::Json::json_pointer(),
                                                     const std::string& path = {});

// Whether `key` of the top level is a count that follows from the lists and texts.
[[nodiscard]] bool IsDerivedCount(const std::string& key);

// A value as a line shows it: a leaf as JSON ("Go", 3, true), a group by its label ("T/F Beta"), a
// message by its text, anything else as one line of JSON. `list` is the top-level key it lies under.
[[nodiscard]] std::string ShowValue(const json::Json& value, const std::string& list);

// The top-level list a path lies in ("Groups" for "Groups[2].Waves").
[[nodiscard]] std::string ListOf(const std::string& path);

// A mission file read whole and loaded, its bytes kept for the comparison of the bytes outside the
// tables.
struct LoadedMission {
  std::vector<uint8_t> bytes;
  std::unique_ptr<store::MissionStore> store;
};

// Reads and loads FILE; a failure names the file.
[[nodiscard]] Result<LoadedMission> LoadMission(const std::string& file);

// How the bytes the tables do not hold of two missions compare, in the layout of the first one's
// tables. A byte counts when it lies outside the tables of both: a text's bytes past its end are
// outside only as far as neither side's text reaches.
struct KeptComparison {
  bool lengthsDiffer = false;
  std::vector<std::pair<int, int>> runs;  // first and last offset of each run of differing bytes
  [[nodiscard]] bool Differ() const { return lengthsDiffer || !runs.empty(); }
};

[[nodiscard]] Result<KeptComparison> CompareKeptBytes(const LoadedMission& a, const LoadedMission& b);
// The same comparison of two byte strings as they are.
[[nodiscard]] KeptComparison CompareBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> other);

}  // namespace orlu::tool
