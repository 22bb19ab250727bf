// orlu_startup_bench: the editor's start-up to its first paint with a mission, against the bare Qt
// window orlu_bare_window, and the peak memory of each until then. The two programs are started in
// turn (interleaved, so that a change in the machine's load touches both alike), each with a fresh
// configuration folder; the time runs from just before the program is started to the time it
// reports at its first paint (both CLOCK_MONOTONIC). Needs a display (scripts/bench runs it under
// Xvfb).
//
// Usage: orlu_startup_bench REPEATS ORLU MISSION BARE_WINDOW
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double milliseconds = 0;
  long long peakKib = 0;
};

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program with its arguments and a configuration folder of its own, reads its
// "first-paint NS KIB" line and waits for it to end.
std::optional<Run> Measure(const std::vector<std::string>& command) {
  char folder[] = "/tmp/orlu-startup.XXXXXX";
  if (mkdtemp(folder) == nullptr) return std::nullopt;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "XDG_CONFIG_HOME=", 16) != 0) environment.emplace_back(*entry);
  }
  environment.push_back(std::string("XDG_CONFIG_HOME=") + folder);
  environment.emplace_back("ORLU_REPORT_FIRST_PAINT=1");
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  const long long started = MonotonicNanoseconds();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::optional<Run> run;
  if (spawned == 0) {
    FILE* output = fdopen(pipeEnds[0], "r");
    long long painted = 0;
    long long peak = 0;
    char line[256];
    while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
      if (std::sscanf(line, "first-paint %lld %lld", &painted, &peak) == 2) {
        run = Run{static_cast<double>(painted - started) / 1e6, peak};
      }
    }
    if (output != nullptr) std::fclose(output);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.reset();
  } else {
    close(pipeEnds[0]);
  }
  std::filesystem::remove_all(folder);
  return run;
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s REPEATS ORLU MISSION BARE_WINDOW\n", argv[0]);
    return 2;
  }
  const int repeats = std::max(1, std::atoi(argv[1]));
  const std::vector<std::string> editor{argv[2], argv[3]};
  const std::vector<std::string> bare{argv[4]};

  std::vector<double> editorTimes, bareTimes;
  std::vector<long long> editorPeaks, barePeaks;
  // One round of each first, not counted: the programs and the mission into the file cache.
  for (int round = -1; round < repeats; ++round) {
    // Alternate which one starts first, so neither always runs right after the other.
    const bool editorFirst = round % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isEditor = (turn == 0) == editorFirst;
      const std::optional<Run> run = Measure(isEditor ? editor : bare);
      if (!run) {
        std::fprintf(stderr, "orlu_startup_bench: %s did not report its first paint\n",
                     (isEditor ? editor : bare).front().c_str());
        return 1;
      }
      if (round < 0) continue;
      (isEditor ? editorTimes : bareTimes).push_back(run->milliseconds);
      (isEditor ? editorPeaks : barePeaks).push_back(run->peakKib);
    }
  }
  const double editorTime = Median(editorTimes);
  const double bareTime = Median(bareTimes);
  const double editorPeak = static_cast<double>(Median(editorPeaks)) / 1024.0;
  const double barePeak = static_cast<double>(Median(barePeaks)) / 1024.0;
  std::printf("Start-up to the first paint (median of %d): %.1f ms, bare window %.1f ms, %.2f x bare window\n", repeats,
              editorTime, bareTime, editorTime / bareTime);
  std::printf("Peak memory at the first paint (median of %d): %.1f MiB, bare window %.1f MiB, %.2f x bare window\n",
              repeats, editorPeak, barePeak, editorPeak / barePeak);
  return 0;
}
