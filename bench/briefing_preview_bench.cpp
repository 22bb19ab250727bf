// Benchmarks of the briefing preview on the largest briefing of the real missions (B13M8AW.TIE, 97
// events): drawing one frame into an offscreen image, at every time an event takes effect in
// turn, and seeking (the state at a time, from the event table). A frame must stay under 5 ms so
// that playing and scrubbing keep up. Without the mission folder the benchmarks report an error.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "briefing/briefing_preview_state.h"
#include "briefing/briefing_preview_window.h"
#include "store/mission_store.h"

namespace {

using orlu::briefing::BriefingScript;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// The script of the mission, loaded once in main; empty when the mission is not there.
BriefingScript g_script;
bool g_loaded = false;

void BM_RenderPreviewFrame(benchmark::State& state) {
  if (!g_loaded) {
    state.SkipWithError("B13M8AW.TIE not found beside the checkout");
    return;
  }
  const std::vector<int> times = orlu::briefing::EffectiveTimes(g_script.Events);
  std::vector<orlu::briefing::PreviewState> states;
  for (const int t : times) states.push_back(orlu::briefing::StateAt(g_script.Events, t));
  QImage image(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
  size_t next = 0;
  for (auto _ : state) {
    QPainter painter(&image);
    auto geometry = orlu::briefing::RenderPreviewFrame(painter, image.rect(), g_script, states[next]);
    benchmark::DoNotOptimize(geometry);
    next = (next + 1) % states.size();
  }
}
BENCHMARK(BM_RenderPreviewFrame)->Unit(benchmark::kMicrosecond);

void BM_SeekPreview(benchmark::State& state) {
  if (!g_loaded) {
    state.SkipWithError("B13M8AW.TIE not found beside the checkout");
    return;
  }
  const int length = orlu::briefing::PreviewLength(g_script.Events, g_script.RunningTime);
  int time = 0;
  for (auto _ : state) {
    auto at = orlu::briefing::StateAt(g_script.Events, time);
    benchmark::DoNotOptimize(at);
    time = (time + 37) % (length + 1);  // spread over the whole briefing
  }
}
BENCHMARK(BM_SeekPreview);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  const std::filesystem::path file = std::filesystem::path(ORLU_MISSIONS_DIR) / "valid" / "B13M8AW.TIE";
  orlu::store::MissionStore store;
  if (std::filesystem::is_regular_file(file) && store.LoadMissionFile(file.string()).ok()) {
    const auto& tables = store.Tables();
    g_script = orlu::briefing::ScriptOf(tables, orlu::briefing::StoredRunningTime(store.Image(), tables));
    g_loaded = !g_script.Events.empty();
  }
  if (!g_loaded) std::fprintf(stderr, "orlu_preview_bench: %s does not load\n", file.string().c_str());
  benchmark::AddCustomContext("preview_events", std::to_string(g_script.Events.size()));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
