// orlu-mission diff of the two largest real missions against dump of the larger one, both as the
// commands run, reading the files included, with their output kept in memory. scripts/bench prints
// the ratio, which is to stay within 3. Without the mission folder the benchmarks report an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "diff_command.h"

namespace {

namespace fs = std::filesystem;

// The two largest missions of the valid folder, largest first; fewer when it is absent.
std::vector<std::string> g_largest;

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

void RunCommand(benchmark::State& state, Command command, const std::vector<std::string>& args, int status) {
  if (g_largest.size() < 2) {
    state.SkipWithError("fewer than two missions in " ORLU_MISSIONS_DIR "/valid");
    return;
  }
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (command(args, out, err) != status) {
      state.SkipWithError(("unexpected outcome: " + err.str()).c_str());
      return;
    }
    benchmark::DoNotOptimize(out.tellp());
  }
}

void BM_DumpLargest(benchmark::State& state) {
  RunCommand(state, orlu::tool::RunDump, {g_largest.empty() ? "" : g_largest[0]}, orlu::tool::kExitOk);
}
BENCHMARK(BM_DumpLargest);

void BM_DiffTwoLargest(benchmark::State& state) {
  RunCommand(state, orlu::tool::RunDiff, g_largest, orlu::tool::kExitFailure);
}
BENCHMARK(BM_DiffTwoLargest);

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(ORLU_MISSIONS_DIR) / "valid", ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return fs::file_size(a) != fs::file_size(b) ? fs::file_size(a) > fs::file_size(b) : a < b;
  });
  for (size_t i = 0; i < std::min<size_t>(2, files.size()); ++i) g_largest.push_back(files[i].string());
  if (g_largest.size() == 2) {
    benchmark::AddCustomContext(
        "diff_missions", fs::path(g_largest[0]).filename().string() + " " + fs::path(g_largest[1]).filename().string());
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
