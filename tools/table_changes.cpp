// The walk over two dumps that diff prints and merge decides by, and the comparison of the bytes
// outside the tables through the writer, so that neither needs a list of fields of its own.
#include "table_changes.h"

#include <algorithm>
#include <filesystem>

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

class Walker {
 public:
  Walker(const CompareOptions& options, std::vector<TableChange>& changes) : m_options(options), m_changes(changes) {}

  void Walk(const Json& a, const Json& b, const Json::json_pointer& where, const std::string& path) {
    if (a.is_object() && b.is_object()) {
      for (const auto& item : a.items()) {
        const std::string& key = item.key();
        if (where.empty() && IsDerivedCount(key)) continue;
        const auto other = b.find(key);
        if (other == b.end()) {
          m_changes.push_back({TableChange::Kind::Removed, where / key, Join(path, key), &item.value(), nullptr});
          continue;
        }
        Walk(item.value(), *other, where / key, Join(path, key));
      }
      for (const auto& item : b.items()) {
        if (!a.contains(item.key()) && !(where.empty() && IsDerivedCount(item.key())))
          m_changes.push_back(
              {TableChange::Kind::Added, where / item.key(), Join(path, item.key()), nullptr, &item.value()});
      }
      return;
    }
    if (a.is_array() && b.is_array()) {
      const bool groups = m_options.groupLabels && where == Json::json_pointer("/Groups");
      const size_t common = std::min(a.size(), b.size());
      for (size_t i = 0; i < common; ++i) {
        std::string entry = path + "[" + std::to_string(i) + "]";
        if (groups) entry += " (" + GroupLabel(a[i]) + ")";
        Walk(a[i], b[i], where / i, entry);
      }
      for (size_t i = common; i < a.size(); ++i)
        m_changes.push_back(
            {TableChange::Kind::Removed, where / i, path + "[" + std::to_string(i) + "]", &a[i], nullptr});
      for (size_t i = common; i < b.size(); ++i)
        m_changes.push_back(
            {TableChange::Kind::Added, where / i, path + "[" + std::to_string(i) + "]", nullptr, &b[i]});
      return;
    }
    if (a != b) m_changes.push_back({TableChange::Kind::Changed, where, path, &a, &b});
  }

 private:
  static std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }

  const CompareOptions& m_options;
  std::vector<TableChange>& m_changes;
};

}  // namespace

std::vector<TableChange> CompareTables(const Json& before, const Json& after, const CompareOptions& options,
                                       const Json::json_pointer& where, const std::string& path) {
  std::vector<TableChange> changes;
  Walker(options, changes).Walk(before, after, where, path);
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

// `tables`, those of another mission, laid over `store`'s bytes by the writer. A text over its
// typed limit that `store` does not hold is cut to the limit, which the writer takes: the text's
// own bytes are not compared, and both sides of a comparison lay the same cut text.
Result<void> LayTables(store::MissionStore& store, store::MissionTables tables) {
  for (int guard = 0; guard < 64; ++guard) {
    const auto fault = store.FindOverlongText(tables);
    if (!fault) break;
    std::string& text = OverlongText(tables, *fault);
    text.resize(std::min(text.size(), static_cast<size_t>(fault->limit)));
  }
  if (auto applied = json::ApplyJson(store, json::MissionToJson(tables)); !applied) return applied;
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
