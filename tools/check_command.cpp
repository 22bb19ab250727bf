// `orlu-mission check`.
#include "check_command.h"

#include <memory>

#include "checker/mission_check.h"
#include "store/mission_store.h"

namespace orlu::tool {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: orlu-mission check FILE...\n"
    "       orlu-mission check --correct IN OUT\n";

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg.front() == '-'; }

// Prints the check's lines for one loaded mission; returns the errors found.
checker::CheckErrors Report(const std::string& name, const store::MissionTables& tables, std::ostream& out) {
  checker::CheckErrors errors = checker::MissionCheck(tables);
  if (errors.empty()) out << name << ": No common errors found\n";
  for (const auto& error : errors) out << name << ": " << checker::ErrorTexts(error) << '\n';
  return errors;
}

int CheckFiles(const std::vector<std::string>& files, std::ostream& out) {
  int status = kOk;
  // One store for every file: a new one builds a whole empty mission first. A failed load leaves
  // the previous mission, which is then not looked at. The store holds two full images; keep it
  // off the stack.
  auto store = std::make_unique<store::MissionStore>();
  for (const auto& file : files) {
    if (auto loaded = store->LoadMissionFile(file); !loaded) {
      out << file << ": " << loaded.error().Text() << '\n';
      status = kFailed;
      continue;
    }
    if (!Report(file, store->Tables(), out).empty()) status = kFailed;
  }
  return status;
}

int CorrectFile(const std::string& in, const std::string& outFile, std::ostream& out, std::ostream& err) {
  auto store = std::make_unique<store::MissionStore>();
  if (auto loaded = store->LoadMissionFile(in); !loaded) {
    out << in << ": " << loaded.error().Text() << '\n';
    return kFailed;
  }
  // Each error is corrected once, as found before any correction.
  const checker::CheckErrors errors = Report(in, store->Tables(), out);
  for (const auto& error : errors) checker::CorrectError(store->Tables(), error);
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
  if (args.empty()) {
    err << kUsageText;
    return kUsage;
  }
  for (const auto& arg : args) {
    if (IsOption(arg)) {
      err << "orlu-mission check: unknown option " << arg << '\n' << kUsageText;
      return kUsage;
    }
  }
  return CheckFiles(args, out);
}

}  // namespace orlu::tool
