// Benchmarks of reading (ParseMission, through LoadMissionBytes) and writing (BuildImage) a mission
// of the largest size, beside a memcpy of as many bytes as the baseline they are judged against.
// scripts/bench runs them and prints each one's ratio to the memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "largest_mission.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace {

using orlu::store::MissionStore;
using orlu::store::MissionTables;
namespace layout = orlu::store::layout;

constexpr const char* kBenchFileName = "largest.tie";

// The bytes of the largest mission, made once in main before any benchmark runs.
std::vector<uint8_t> g_mission;

// A store holding the largest mission as loaded from its bytes.
bool LoadInto(MissionStore& store, benchmark::State& state) {
  if (auto r = store.LoadMissionBytes(g_mission, kBenchFileName); !r) {
    state.SkipWithError(r.error().message.c_str());
    return false;
  }
  return true;
}

void BM_ParseMission(benchmark::State& state) {
  MissionStore store;
  for (auto _ : state) {
    if (!LoadInto(store, state)) return;
    benchmark::DoNotOptimize(store.Tables().GroupCount);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_mission.size()));
}
BENCHMARK(BM_ParseMission);

// `edit` changes the tables before every build, so that each build has something to write.
template <class Edit>
void BuildImageAfter(benchmark::State& state, Edit edit) {
  MissionStore store;
  if (!LoadInto(store, state)) return;
  for (auto _ : state) {
    edit(store.Tables());
    if (auto r = store.BuildImage(); !r) {
      state.SkipWithError(r.error().message.c_str());
      return;
    }
    benchmark::DoNotOptimize(store.Image().bytes().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_mission.size()));
}

void BM_BuildImageUnedited(benchmark::State& state) {
  BuildImageAfter(state, [](MissionTables&) {});
}
BENCHMARK(BM_BuildImageUnedited);

// One byte field of the last group, as a choice on the General page changes it.
void BM_BuildImageEditedField(benchmark::State& state) {
  BuildImageAfter(state, [](MissionTables& t) { t.GroupTable[layout::kMaxGroups - 1].CraftCount ^= 1; });
}
BENCHMARK(BM_BuildImageEditedField);

// The first tag one character shorter or longer: every counted text after it moves.
void BM_BuildImageEditedText(benchmark::State& state) {
  BuildImageAfter(state, [](MissionTables& t) {
    std::string& tag = t.BriefingTags[0];
    if (static_cast<int>(tag.size()) == layout::kTagCapacity) {
      tag.pop_back();
    } else {
      tag.push_back('Z');
    }
  });
}
BENCHMARK(BM_BuildImageEditedText);

// A whole-mission snapshot, as the undo history takes one per step.
void BM_TakeSnapshot(benchmark::State& state) {
  MissionStore store;
  if (!LoadInto(store, state)) return;
  for (auto _ : state) {
    orlu::store::MissionSnapshot snapshot = store.TakeSnapshot();
    benchmark::DoNotOptimize(snapshot.image.get());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TakeSnapshot);

// Putting a snapshot back, the store's part of an undo.
void BM_RestoreSnapshot(benchmark::State& state) {
  MissionStore store;
  if (!LoadInto(store, state)) return;
  const orlu::store::MissionSnapshot snapshot = store.TakeSnapshot();
  for (auto _ : state) {
    store.RestoreSnapshot(snapshot);
    benchmark::DoNotOptimize(store.Tables().GroupCount);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RestoreSnapshot);

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> target(g_mission.size());
  for (auto _ : state) {
    std::memcpy(target.data(), g_mission.data(), g_mission.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_mission.size()));
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
  auto mission = orlu::bench::MakeLargestMission();
  if (!mission.ok()) {
    std::fprintf(stderr, "orlu_bench: cannot build the largest mission: %s\n", mission.error().message.c_str());
    return 1;
  }
  g_mission = std::move(mission).value();
  benchmark::AddCustomContext("mission_bytes", std::to_string(g_mission.size()));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
