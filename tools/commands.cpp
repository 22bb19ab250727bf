// The dump, resave, apply and new commands of orlu-mission.
#include "commands.h"

#include "json/mission_json.h"
#include "store/file_io.h"
#include "store/mission_store.h"
#include "store/result.h"

namespace orlu::tool {

using json::ApplyJson;
using json::Json;
using json::MissionToJson;
using json::ReadMissionJson;

namespace {

// Lets a command report a failed step and end in a single return: the error's text goes to `err`
// and the caller passes on status 1.
int Fail(std::ostream& err, const Error& error) {
  err << error.Text() << '\n';
  return kExitFailure;
}

}  // namespace

// The synopsis starts with the command's own name, as in "dump FILE", because only the program's
// name is added here.
int UsageError(std::ostream& err, std::string_view synopsis) {
  err << "usage: orlu-mission " << synopsis << '\n';
  return kExitUsage;
}

int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "dump FILE");
  store::MissionStore mission;
  if (auto loaded = mission.LoadMissionFile(args[0]); !loaded) return Fail(err, loaded.error());
  // Reached only after a successful load, so a failed one leaves `out` empty. A failed write is
  // not noticed here: main() finds it after its flush and returns 1.
  out << MissionToJson(mission.Tables()).dump(2) << '\n';
  return kExitOk;
}

int RunResave(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  if (args.size() != 2) return UsageError(err, "resave IN OUT");
  store::MissionStore mission;
  if (auto loaded = mission.LoadMissionFile(args[0]); !loaded) return Fail(err, loaded.error());
  // SaveMissionFile takes no path, so OUT has to be set between the load and the save.
  mission.SetMissionFileName(args[1]);
  if (auto saved = mission.SaveMissionFile(); !saved) return Fail(err, saved.error());
  return kExitOk;
}

// For `apply a b c`, a is loaded, b is read as JSON and c is saved.
int RunApply(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  if (args.size() != 3) return UsageError(err, "apply IN JSON OUT");
  // Everything happens in this scratch store; OUT is written once, atomically, at the end.
  store::MissionStore mission;
  if (auto loaded = mission.LoadMissionFile(args[0]); !loaded) return Fail(err, loaded.error());
  // Read after IN has loaded, so when both are bad only IN's error is printed.
  auto json = ReadMissionJson(args[1]);
  if (!json) return Fail(err, json.error());
  // Returning here comes before the save, so JSON that cannot be applied leaves OUT unwritten.
  if (auto applied = ApplyJson(mission, *json); !applied) return Fail(err, applied.error());
  mission.SetMissionFileName(args[2]);
  if (auto saved = mission.SaveMissionFile(); !saved) return Fail(err, saved.error());
  return kExitOk;
}

int RunNew(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  if (args.size() != 1) return UsageError(err, "new OUT");
  store::MissionStore mission;
  mission.NewMission();
  mission.SetMissionFileName(args[0]);
  // With no input to load, the save is the only step here whose failure is reported.
  if (auto saved = mission.SaveMissionFile(); !saved) return Fail(err, saved.error());
  return kExitOk;
}

}  // namespace orlu::tool
