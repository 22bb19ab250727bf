// orlu_recovery_bench: what keeping a recovery copy costs the window's thread after a step of the
// largest mission (the snapshot taken and handed to the copy's thread), against the 2 ms it may
// take; beside it the copy's own build and atomic write on its thread, and the start-up look for
// copies to offer when there is none. The median of many runs of each.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "editor_bench.h"
#include "largest_mission.h"
#include "shell/dialog_prompts.h"
#include "shell/editor_settings.h"
#include "shell/mission_document.h"
#include "shell/recovery.h"
#include "store/mission_store.h"

namespace {

constexpr int kRuns = 200;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  auto mission = orlu::bench::MakeLargestMission();
  orlu::store::MissionStore store;
  if (!folder.isValid() || !mission.ok() ||
      !store.LoadMissionBytes(*mission, folder.filePath(QStringLiteral("LARGEST.TIE")).toStdString())) {
    std::fprintf(stderr, "orlu_recovery_bench: cannot build the largest mission\n");
    return 1;
  }
  orlu::shell::MissionDocument document(store);
  const orlu::shell::EditorSettings settings;
  const QString copies = folder.filePath(QStringLiteral("recovery"));
  orlu::shell::RecoveryCopies recovery(document, settings, copies);

  int flip = 0;
  auto step = [&] {
    document.EditGroup(0, QStringLiteral("Name"),
                       [&](orlu::store::TGroupRecord& g) { g.Name = (++flip % 2) ? "A" : "B"; });
  };
  step();
  recovery.CopyNow();  // the folder and the lock, made once
  recovery.Flush();
  const double window = orlu::bench::MedianNanoseconds(
      kRuns, [&] { recovery.CopyNow(); },
      [&] {
        recovery.Flush();
        step();
      });
  const double whole = orlu::bench::MedianNanoseconds(kRuns, [&] {
    recovery.CopyNow();
    recovery.Flush();
  });

  // Start-up with nothing to offer: no folder yet, and the folder as editors leave it, empty.
  orlu::shell::DialogPrompts prompts;
  orlu::shell::RecoveryCopies none(document, settings, folder.filePath(QStringLiteral("none")));
  const double lookNone = orlu::bench::MedianNanoseconds(kRuns, [&] { (void)none.OfferCopies(nullptr, prompts); });
  QDir().mkpath(folder.filePath(QStringLiteral("empty")));
  orlu::shell::RecoveryCopies empty(document, settings, folder.filePath(QStringLiteral("empty")));
  const double lookEmpty = orlu::bench::MedianNanoseconds(kRuns, [&] { (void)empty.OfferCopies(nullptr, prompts); });

  std::printf("Recovery copy of the largest mission (%zu bytes)\n", mission->size());
  std::printf("%-44s %9.0f ns  (goal: under 2 ms)%s\n", "After a step, on the window's thread", window,
              window < 2e6 ? "" : "  NOT MET");
  std::printf("%-44s %9.0f ns\n", "Built and written, on the copy's thread", whole);
  std::printf("%-44s %9.0f ns\n", "Start-up look, no copies folder", lookNone);
  std::printf("%-44s %9.0f ns\n", "Start-up look, empty copies folder", lookEmpty);
  return window < 2e6 ? 0 : 1;
}
