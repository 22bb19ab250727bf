// The walk over two dumps that diff prints and merge decides by, and the comparison of the bytes
// outside the tables through the writer, so that neither needs a list of fields of its own.
#include "table_changes.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "store/file_io.h"
#include "store/layout.h"
#include "vocabulary/vocabulary.h"

namespace orlu::tool {

using json::Json;

bool IsDerivedCount(const std::string& key) {
  const auto& keys = json::DerivedCountKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

namespace {

// "T/F Alpha": the craft's short name and the group's name, as the group list shows them.
std::string GroupLabel(const Json& group) {
  if (!group.is_object() || !group.contains("CraftType") || !group.contains("Name")) return {};
  const Json& craft = group["CraftType"];
  const Json& name = group["Name"];
  if (!craft.is_number_integer() || !name.is_string()) return {};
  return vocabulary::CodeShortName(vocabulary::CraftTypeTable, craft.get<uint8_t>()) + " " + name.get<std::string>();
}

// Keeps the place it stands at as a stack of tokens and a path text that grow and shrink as it
// descends, so that a pointer and a path are made only for a change.
class Walker {
 public:
  Walker(const CompareOptions& options, std::vector<TableChange>& changes, const Json::json_pointer& where,
         std::string path)
      : m_options(options), m_changes(changes), m_path(std::move(path)) {
    std::istringstream tokens(where.to_string());
    std::string token;
    std::getline(tokens, token, '/');  // the empty text before the first slash
    while (std::getline(tokens, token, '/')) m_tokens.push_back(token);
  }

  void Walk(const Json& a, const Json& b) {
    if (a.is_object() && b.is_object()) {
      const bool top = m_tokens.empty();
      for (const auto& item : a.items()) {
        if (top && IsDerivedCount(item.key())) continue;
        const auto other = b.find(item.key());
        Enter(item.key());
        if (other == b.end()) {
          Note(TableChange::Kind::Removed, &item.value(), nullptr);
        } else {
          Walk(item.value(), *other);
        }
        Leave();
      }
      for (const auto& item : b.items()) {
        if (a.contains(item.key()) || (top && IsDerivedCount(item.key()))) continue;
        Enter(item.key());
        Note(TableChange::Kind::Added, nullptr, &item.value());
        Leave();
      }
      return;
    }
    if (a.is_array() && b.is_array()) {
      const bool groups = m_options.groupLabels && m_tokens.size() == 1 && m_tokens[0] == "Groups";
      const size_t common = std::min(a.size(), b.size());
      for (size_t i = 0; i < common; ++i) {
        Enter(i, groups ? std::optional(GroupLabel(a[i])) : std::nullopt);
        Walk(a[i], b[i]);
        Leave();
      }
      for (size_t i = common; i < a.size(); ++i) {
        Enter(i, std::nullopt);
        Note(TableChange::Kind::Removed, &a[i], nullptr);
        Leave();
      }
      for (size_t i = common; i < b.size(); ++i) {
        Enter(i, std::nullopt);
        Note(TableChange::Kind::Added, nullptr, &b[i]);
        Leave();
      }
      return;
    }
    if (a != b) Note(TableChange::Kind::Changed, &a, &b);
  }

 private:
  void Enter(const std::string& key) {
    m_lengths.push_back(m_path.size());
    m_tokens.push_back(key);
    if (!m_path.empty()) m_path += '.';
    m_path += key;
  }
  void Enter(size_t index, const std::optional<std::string>& label) {
    m_lengths.push_back(m_path.size());
    m_tokens.push_back(std::to_string(index));
    m_path += '[';
    m_path += m_tokens.back();
    m_path += ']';
    if (label) m_path += " (" + *label + ")";
  }
  void Leave() {
    m_path.resize(m_lengths.back());
    m_lengths.pop_back();
    m_tokens.pop_back();
  }
  void Note(TableChange::Kind kind, const Json* before, const Json* after) {
    Json::json_pointer where;
    for (const std::string& token : m_tokens) where /= token;
    m_changes.push_back({kind, std::move(where), m_path, before, after});
  }

  const CompareOptions& m_options;
  std::vector<TableChange>& m_changes;
  std::vector<std::string> m_tokens;
  std::string m_path;
  std::vector<size_t> m_lengths;
};

}  // namespace

std::vector<TableChange> CompareTables(const Json& before, const Json& after, const CompareOptions& options,
                                       const Json::json_pointer& where, const std::string& path) {
  std::vector<TableChange> changes;
  Walker(options, changes, where, path).Walk(before, after);
  return changes;
}

std::string ListOf(const std::string& path) { return path.substr(0, path.find_first_of("[.")); }

std::string ShowValue(const Json& value, const std::string& list) {
  if (value.is_object()) {
    if (list == "Groups" && value.contains("CraftType")) return Json(GroupLabel(value)).dump();
    if (list == "Messages" && value.contains("Text")) return value["Text"].dump();
  }
  return value.dump();
}

Result<LoadedMission> LoadMission(const std::string& file) {
  LoadedMission mission;
  auto bytes = store::ReadWholeFile(file, store::layout::kImageCapacity);
  mission.store = std::make_unique<store::MissionStore>();
  // Named without its folder, as the store's own load names it.
  if (!bytes) return bytes.error().Within(std::filesystem::path(file).filename().string());
  if (auto loaded = mission.store->LoadMissionBytes(*bytes, file); !loaded) return loaded.error();
  mission.bytes = std::move(*bytes);
  return mission;
}

namespace {

std::string& OverlongText(store::MissionTables& t, const store::TextLimitFault& fault) {
  using Field = store::TextLimitFault::Field;
  const auto i = static_cast<size_t>(fault.index);
  if (fault.field == Field::MessageText) return t.MessageTable[i].Text;
  if (fault.field == Field::CompletionText) return t.CompletionTexts[i];
  return t.FactionNames[i];
}

// `tables`, those of another mission, laid over `store`'s bytes by the writer, as apply lays them:
// groups and messages grow and shrink at the end, a changed briefing length is set. A text over its
// typed limit that `store` does not hold is cut to the limit, which the writer takes: the text's
// own bytes are not compared, and both sides of a comparison lay the same cut text.
Result<void> LayTables(store::MissionStore& store, store::MissionTables tables) {
  for (int guard = 0; guard < 64; ++guard) {
    const auto fault = store.FindOverlongText(tables);
    if (!fault) break;
    std::string& text = OverlongText(tables, *fault);
    text.resize(std::min(text.size(), static_cast<size_t>(fault->limit)));
  }
  store::MissionTables& t = store.Tables();
  for (int last = t.GroupCount - 1; last >= tables.GroupCount; --last) {
    store.SetCurrentGroup(last);
    store.DeleteGroupRecord();
  }
  for (int last = t.MessageCount - 1; last >= tables.MessageCount; --last) store.DeleteMessageRecord(last);
  while (t.GroupCount < tables.GroupCount) {
    store.SetCurrentGroup(t.GroupCount);
    if (auto inserted = store.InsertGroupRecord(); !inserted) return inserted;
  }
  while (t.MessageCount < tables.MessageCount) {
    if (auto inserted = store.InsertMessageRecord(t.MessageCount); !inserted) return inserted;
  }
  tables.RunningTimeSet = t.RunningTimeSet || tables.RunningTime != t.RunningTime;
  t = std::move(tables);
  return store.BuildImage();
}

Result<std::unique_ptr<store::MissionStore>> Reload(const LoadedMission& mission) {
  auto store = std::make_unique<store::MissionStore>();
  if (auto loaded = store->LoadMissionBytes(mission.bytes, mission.store->MissionFileName()); !loaded)
    return loaded.error();
  return store;
}

std::span<const uint8_t> ImageOf(const store::MissionStore& store) {
  return {store.Image().bytes().data(), static_cast<size_t>(store.ImageSize())};
}

}  // namespace

Result<KeptComparison> CompareKeptBytes(const LoadedMission& a, const LoadedMission& b) {
  // B's kept bytes under A's tables, against A's under B's tables and then A's: both then hold
  // B's texts where B's text reaches past A's, so only bytes outside both tables can differ.
  auto x = Reload(b);
  if (!x) return x.error();
  if (auto laid = LayTables(**x, a.store->Tables()); !laid) return laid.error();
  auto y = Reload(a);
  if (!y) return y.error();
  if (auto laid = LayTables(**y, b.store->Tables()); !laid) return laid.error();
  if (auto laid = LayTables(**y, a.store->Tables()); !laid) return laid.error();
  return CompareBytes(ImageOf(**y), ImageOf(**x));
}

KeptComparison CompareBytes(std::span<const uint8_t> bytes, std::span<const uint8_t> other) {
  KeptComparison result;
  result.lengthsDiffer = bytes.size() != other.size();
  const size_t common = std::min(bytes.size(), other.size());
  for (size_t i = 0; i < common;) {
    if (bytes[i] == other[i]) {
      ++i;
      continue;
    }
    const size_t first = i;
    while (i < common && bytes[i] != other[i]) ++i;
    result.runs.emplace_back(static_cast<int>(first), static_cast<int>(i - 1));
  }
  return result;
}

}  // namespace orlu::tool
