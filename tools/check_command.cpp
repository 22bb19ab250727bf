// `orlu-mission check`.
#include "check_command.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "checker/check_problems.h"
#include "json/mission_json.h"
#include "store/mission_store.h"

namespace orlu::tool {
namespace {

using checker::CheckProblems;
using checker::Severity;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: orlu-mission check [--json] [--strict] FILE...\n"
    "       orlu-mission check --correct IN OUT\n";

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg.front() == '-'; }

struct Options {
  bool json = false;
  bool strict = false;
};

// Whether the problems fail the run: any error, or with --strict any warning.
bool Fails(const CheckProblems& problems, const Options& options) {
  for (const auto& problem : problems)
    if (problem.Level == Severity::Error || options.strict) return true;
  return false;
}

// Prints the check's lines for one loaded mission.
void PrintLines(const std::string& name, const CheckProblems& problems, std::ostream& out) {
  if (problems.empty()) out << name << ": No common errors found\n";
  for (const auto& problem : problems) out << name << ": " << problem.Text << '\n';
}

nlohmann::json PlaceJson(const checker::ProblemPlace& place) {
  nlohmann::json json = nlohmann::json::object();
  const auto put = [&](const char* key, const std::optional<int>& index) {
    if (index) json[key] = *index;
  };
  put("group", place.Group);
  put("trigger", place.Trigger);
  put("order", place.Order);
  put("target", place.Target);
  put("waypoint", place.Waypoint);
  put("message", place.Message);
  put("goalSet", place.GoalSet);
  put("event", place.Event);
  return json;
}

nlohmann::json ProblemsJson(const std::string& name, const CheckProblems& problems) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& problem : problems) {
    list.push_back({{"code", problem.Code},
                    {"severity", problem.Level == Severity::Error ? "error" : "warning"},
                    {"text", json::Latin1ToUtf8(problem.Text)},  // it holds the mission's Latin-1 texts
                    {"place", PlaceJson(problem.Place)}});
  }
  return {{"file", name}, {"problems", std::move(list)}};
}

int CheckFiles(const std::vector<std::string>& files, const Options& options, std::ostream& out) {
  int status = kOk;
  nlohmann::json documents = nlohmann::json::array();
  // One store for every file: a new one builds a whole empty mission first. A failed load leaves
  // the previous mission, which is then not looked at. The store holds two full images; keep it
  // off the stack.
  auto store = std::make_unique<store::MissionStore>();
  for (const auto& file : files) {
    if (auto loaded = store->LoadMissionFile(file); !loaded) {
      if (options.json) {
        documents.push_back({{"file", file}, {"error", loaded.error().Text()}});
      } else {
        out << file << ": " << loaded.error().Text() << '\n';
      }
      status = kFailed;
      continue;
    }
    const CheckProblems problems = checker::FindProblems(store->Tables());
    if (options.json) {
      documents.push_back(ProblemsJson(file, problems));
    } else {
      PrintLines(file, problems, out);
    }
    if (Fails(problems, options)) status = kFailed;
  }
  // File names are the system's bytes, almost always UTF-8; any that are not show as U+FFFD rather
  // than making the document invalid.
  if (options.json) out << documents.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return status;
}

int CorrectFile(const std::string& in, const std::string& outFile, std::ostream& out, std::ostream& err) {
  auto store = std::make_unique<store::MissionStore>();
  if (auto loaded = store->LoadMissionFile(in); !loaded) {
    out << in << ": " << loaded.error().Text() << '\n';
    return kFailed;
  }
  // Each problem is corrected once, as found before any correction.
  const CheckProblems problems = checker::FindProblems(store->Tables());
  PrintLines(in, problems, out);
  for (const auto& problem : problems) checker::CorrectProblem(store->Tables(), problem);
  store->SetMissionFileName(outFile);
  if (auto saved = store->SaveMissionFile(); !saved) {
    err << outFile << ": " << saved.error().Text() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && args.front() == "--correct") {
    if (args.size() != 3 || IsOption(args[1]) || IsOption(args[2])) {
      err << kUsageText;
      return kUsage;
    }
    return CorrectFile(args[1], args[2], out, err);
  }
  Options options;
  std::vector<std::string> files;
  for (const auto& arg : args) {
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (IsOption(arg)) {
      err << "orlu-mission check: unknown option " << arg << '\n' << kUsageText;
      return kUsage;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    err << kUsageText;
    return kUsage;
  }
  return CheckFiles(files, options, out);
}

}  // namespace orlu::tool
