// orlu_undo_bench: how long the editor takes, on the largest mission, to switch the group shown
// (GLClick) and to undo and redo a step (the snapshot restored and every page reloaded). A timed
// harness rather than a benchmark library run, since each measurement drives the whole window;
// it prints the median of many runs of each.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "largest_mission.h"
#include "shell/dialog_prompts.h"
#include "shell/main_window.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr int kRuns = 200;

// The median time of `runs` calls of `step`, in nanoseconds.
double Median(int runs, const std::function<void()>& step) {
  std::vector<qint64> times;
  times.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    step();
    times.push_back(timer.nsecsElapsed());
  }
  std::sort(times.begin(), times.end());
  return static_cast<double>(times[times.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  auto mission = orlu::bench::MakeLargestMission();
  if (!folder.isValid() || !mission.ok()) {
    std::fprintf(stderr, "orlu_undo_bench: cannot build the largest mission\n");
    return 1;
  }
  const QString file = folder.filePath(QStringLiteral("LARGEST.TIE"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(mission->data()), static_cast<qint64>(mission->size())) !=
          static_cast<qint64>(mission->size())) {
    std::fprintf(stderr, "orlu_undo_bench: cannot write %s\n", qPrintable(file));
    return 1;
  }
  out.close();

  orlu::store::MissionStore store;
  orlu::vocabulary::Vocabulary vocabulary;
  orlu::shell::DialogPrompts prompts;
  orlu::shell::TXOrlu window(store, vocabulary, prompts,
                             orlu::shell::StartOptions{folder.filePath(QStringLiteral("ORLU.INI")).toStdString(),
                                                       {file},
                                                       folder.filePath(QStringLiteral("recovery")).toStdString()});
  window.resize(800, 600);
  window.show();
  window.FormActivate();
  QApplication::processEvents();
  if (store.Tables().GroupCount == 0) {
    std::fprintf(stderr, "orlu_undo_bench: the largest mission did not open\n");
    return 1;
  }

  const int groups = store.Tables().GroupCount;
  QListWidget& list = window.GroupList();
  int row = 0;
  const double groupSwitch = Median(kRuns, [&] {
    row = (row + 1) % store.Tables().GroupCount;
    list.setCurrentRow(row);
  });

  const double snapshot = Median(kRuns, [&] { (void)store.TakeSnapshot(); });

  // One step to take back and forth: the last group deleted.
  list.setCurrentRow(store.Tables().GroupCount - 1);
  window.Actions().DeleteGroup->trigger();
  QUndoStack& history = window.Document().History();
  if (history.count() != 1) {
    std::fprintf(stderr, "orlu_undo_bench: the deletion made no undo step\n");
    return 1;
  }
  bool undone = false;
  const double step = Median(kRuns, [&] {
    (undone ? window.Actions().Redo1 : window.Actions().Undo1)->trigger();
    undone = !undone;
  });

  std::printf("Largest mission: %zu bytes, %d groups\n", mission->size(), groups);
  std::printf("%-30s %9.0f ns\n", "Group switch (GLClick)", groupSwitch);
  std::printf("%-30s %9.0f ns\n", "Snapshot of the mission", snapshot);
  std::printf("%-30s %9.0f ns  (goal: under 20 ms)\n", "Undo or redo, pages reloaded", step);
  return step < 20e6 ? 0 : 1;
}
