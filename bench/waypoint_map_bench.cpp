// Benchmark of the map of all groups: one repaint of the whole waypoint map (grid, the current
// group's markers and the other 50 groups with all fifteen positions enabled, labels and paths)
// into an offscreen image. It must stay under 5 ms so that panning and zooming follow the pointer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "shell/mission_document.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "store/mission_types.h"
#include "waypoints/coordinates.h"
#include "waypoints/waypoint_map.h"

namespace {

constexpr int kMapWidth = 800;
constexpr int kMapHeight = 560;

// 51 groups of 15 enabled positions spread over the start view of the map, in every IFF.
std::unique_ptr<orlu::store::MissionTables> FullMission() {
  auto tables = std::make_unique<orlu::store::MissionTables>();
  tables->GroupCount = orlu::store::layout::kMaxGroups;
  uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int g = 0; g < tables->GroupCount; ++g) {
    orlu::store::TGroupRecord& group = tables->GroupTable[static_cast<size_t>(g)];
    group.Name = "Group " + std::to_string(g);
    group.Iff = static_cast<uint8_t>(g % 6);
    for (orlu::store::TWaypoint& waypoint : group.Waypoints) {
      // Display units -10..28 across and -7..19 up: the whole start view of this map.
      waypoint.X = static_cast<int16_t>((next(38) - 10) * orlu::waypoints::CoordinateScale + next(150));
      waypoint.Y = static_cast<int16_t>((next(26) - 7) * orlu::waypoints::CoordinateScale + next(150));
      waypoint.Enabled = true;
    }
  }
  return tables;
}

void BM_RepaintMapOfAllGroups(benchmark::State& state) {
  orlu::store::MissionStore store;
  store.Tables() = *FullMission();
  orlu::shell::MissionDocument document(store);
  orlu::waypoints::WaypointMap map(document, {
                                                 [](const QString&) {},
                                                 [](const QString&) {},
                                                 [] { return 0; },
                                                 [](int) {},
                                             });
  map.PMap().setFixedSize(kMapWidth, kMapHeight);
  map.show();
  QApplication::processEvents();
  map.LoadWaypointMap(0);
  QImage image(kMapWidth, kMapHeight, QImage::Format_RGB32);
  const auto others = map.PMap().OtherStartMarkers().size();
  for (auto _ : state) {
    map.PMap().render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["other_starts"] = static_cast<double>(others);
}
BENCHMARK(BM_RepaintMapOfAllGroups)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
