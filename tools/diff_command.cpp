// orlu-mission diff: the changed values of two missions in the dump's order, then the bytes the
// tables do not hold, compared with B's laid under A's tables so that offsets are A's.
#include "diff_command.h"

#include <algorithm>

#include "commands.h"
#include "json/mission_json.h"
#include "table_changes.h"

namespace orlu::tool {

using json::Json;

int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CompareOptions options;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (arg == "--group-labels") {
      options.groupLabels = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return UsageError(err, "diff [--group-labels] A B");
  auto a = LoadMission(files[0]);
  if (!a) {
    err << a.error().Text() << '\n';
    return kExitUsage;
  }
  auto b = LoadMission(files[1]);
  if (!b) {
    err << b.error().Text() << '\n';
    return kExitUsage;
  }
  if (a->bytes == b->bytes) return kExitOk;

  const Json before = json::MissionToJson(a->store->Tables());
  const Json after = json::MissionToJson(b->store->Tables());
  const auto changes = CompareTables(before, after, options);
  for (const TableChange& change : changes) {
    const std::string list = ListOf(change.path);
    switch (change.kind) {
      case TableChange::Kind::Changed:
        out << change.path << ": " << ShowValue(*change.before, list) << " -> " << ShowValue(*change.after, list)
            << '\n';
        break;
      case TableChange::Kind::Added:
        out << change.path << ": added " << ShowValue(*change.after, list) << '\n';
        break;
      case TableChange::Kind::Removed:
        out << change.path << ": removed " << ShowValue(*change.before, list) << '\n';
        break;
    }
  }

  auto kept = CompareKeptBytes(*a, *b);
  if (!kept) {
    out << "bytes outside the tables: not compared (" << kept.error().Text() << ")\n";
    return kExitFailure;
  }
  // Files that differ only where a save would lay them out alike still differ: their own bytes
  // are compared then.
  if (changes.empty() && !kept->Differ()) kept = CompareBytes(a->bytes, b->bytes);
  if (kept->lengthsDiffer) out << "length " << a->bytes.size() << " -> " << b->bytes.size() << '\n';
  for (const auto& [first, last] : kept->runs) out << "bytes " << first << '-' << last << " differ\n";
  return kExitFailure;
}

}  // namespace orlu::tool
