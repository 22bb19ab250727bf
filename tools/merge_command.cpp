// orlu-mission merge: a three-way merge of the decoded tables, value by value, with no guessing:
// a list whose number of entries one side changed is taken whole from that side, and only when
// the other side left it alone, since positions and group references would no longer agree.
#include "merge_command.h"

#include <string>
#include <vector>

#include "commands.h"
#include "json/mission_json.h"
#include "table_changes.h"

namespace orlu::tool {

using json::Json;

namespace {

struct Conflict {
  std::string path;
  std::string base;
  std::string ours;
  std::string theirs;
};

std::string Entries(const Json& list) {
  return std::to_string(list.size()) + (list.size() == 1 ? " entry" : " entries");
}

class Merger {
 public:
  Merger(const Json& base, const Json& ours, const Json& theirs) : m_base(base), m_ours(ours), m_theirs(theirs) {}

  [[nodiscard]] Json Merge() { return Merge(m_base, m_ours, m_theirs, Json::json_pointer(), {}); }
  [[nodiscard]] const std::vector<Conflict>& Conflicts() const { return m_conflicts; }

 private:
  Json Merge(const Json& b, const Json& o, const Json& t, const Json::json_pointer& where, const std::string& path) {
    if (o == t || t == b) return o;
    if (o == b) return t;
    if (b.is_object() && o.is_object() && t.is_object()) {
      Json merged = o;  // the derived counts are set from the merged lists before apply
      for (const auto& item : b.items()) {
        const std::string& key = item.key();
        if ((where.empty() && IsDerivedCount(key)) || !o.contains(key) || !t.contains(key)) continue;
        merged[key] = Merge(item.value(), o[key], t[key], where / key, path.empty() ? key : path + "." + key);
      }
      return merged;
    }
    if (b.is_array() && o.is_array() && t.is_array()) {
      if (o.size() == b.size() && t.size() == b.size()) {
        Json merged = Json::array();
        for (size_t i = 0; i < b.size(); ++i)
          merged.push_back(Merge(b[i], o[i], t[i], where / i, path + "[" + std::to_string(i) + "]"));
        return merged;
      }
      // One side changed the number of entries and the other changed the list too: the list, then
      // each change of a side that kept the number.
      m_conflicts.push_back({path, Entries(b), Entries(o), Entries(t)});
      for (const Json* side : {&o, &t}) {
        if (side->size() != b.size()) continue;
        for (const TableChange& change : CompareTables(b, *side, {}, where, path))
          m_conflicts.push_back({change.path, At(m_base, change), At(m_ours, change), At(m_theirs, change)});
      }
      return o;
    }
    const std::string list = ListOf(path);
    m_conflicts.push_back({path, ShowValue(b, list), ShowValue(o, list), ShowValue(t, list)});
    return o;
  }

  static std::string At(const Json& root, const TableChange& change) {
    if (!root.contains(change.where)) return "(none)";
    return ShowValue(root.at(change.where), ListOf(change.path));
  }

  const Json& m_base;
  const Json& m_ours;
  const Json& m_theirs;
  std::vector<Conflict> m_conflicts;
};

// Whether the bytes outside the tables of `a` and `b` differ; when they cannot be compared they do.
bool KeptBytesDiffer(const LoadedMission& a, const LoadedMission& b) {
  const auto kept = CompareKeptBytes(a, b);
  return !kept || kept->Differ();
}

std::string Length(const LoadedMission& mission, bool changed) {
  return std::to_string(mission.bytes.size()) + (changed ? " bytes, changed" : " bytes");
}

}  // namespace

int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 4) return UsageError(err, "merge BASE OURS THEIRS OUT");
  std::vector<LoadedMission> missions;
  for (size_t i = 0; i < 3; ++i) {
    auto loaded = LoadMission(args[i]);
    if (!loaded) {
      err << loaded.error().Text() << '\n';
      return kExitUsage;
    }
    missions.push_back(std::move(*loaded));
  }
  const LoadedMission& base = missions[0];
  const LoadedMission& ours = missions[1];
  const LoadedMission& theirs = missions[2];
  const Json baseTables = json::MissionToJson(base.store->Tables());
  const Json oursTables = json::MissionToJson(ours.store->Tables());
  const Json theirsTables = json::MissionToJson(theirs.store->Tables());

  Merger merger(baseTables, oursTables, theirsTables);
  Json merged = merger.Merge();
  std::vector<Conflict> conflicts = merger.Conflicts();

  // The bytes outside the tables come from OURS unless only THEIRS changed them, and then only
  // where both files have the same length.
  const LoadedMission* source = &ours;
  const bool theirsChanged = KeptBytesDiffer(base, theirs);
  if (theirsChanged) {
    const bool oursChanged = KeptBytesDiffer(base, ours);
    if (!oursChanged && ours.bytes.size() == theirs.bytes.size()) {
      source = &theirs;
    } else if (!oursChanged || KeptBytesDiffer(ours, theirs)) {
      conflicts.push_back(
          {"bytes outside the tables", Length(base, false), Length(ours, oursChanged), Length(theirs, theirsChanged)});
    }
  }

  if (!conflicts.empty()) {
    for (const Conflict& c : conflicts)
      out << "CONFLICT " << c.path << ": " << c.base << " | " << c.ours << " | " << c.theirs << '\n';
    return kExitFailure;
  }
  // Everything happens in this scratch store; OUT is written once, atomically, at the end.
  store::MissionStore result;
  if (auto loaded = result.LoadMissionBytes(source->bytes, source->store->MissionFileName()); !loaded) {
    err << loaded.error().Text() << '\n';
    return kExitUsage;
  }
  // A list only one side changed keeps its new length; the counts follow the lists.
  json::MatchCountsToLists(merged);
  if (auto applied = json::ApplyJson(result, merged); !applied) {
    err << applied.error().Text() << '\n';
    return kExitFailure;
  }
  result.SetMissionFileName(args[3]);
  if (auto saved = result.SaveMissionFile(); !saved) {
    err << saved.error().Text() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace orlu::tool
