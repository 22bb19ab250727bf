// orlu_undo_bench: how long the editor takes, on the largest mission, to switch the group shown
// (GLClick) and to undo and redo a step with the page shown updated, and how much memory the
// history's steps hold: per step over 300 one-field steps and over 50 group insertions. A timed
// harness rather than a benchmark library run, since each measurement drives the whole window;
// it prints the median of many runs of each.
#include <QApplication>
#include <QListWidget>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>

#include "editor_bench.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/mission_store.h"

namespace {

constexpr int kRuns = 200;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orlu::bench::LargestMissionEditor editor;
  if (!editor.Open("orlu_undo_bench")) return 1;
  orlu::store::MissionStore& store = editor.store;
  orlu::shell::TXOrlu& window = *editor.window;

  const int groups = store.Tables().GroupCount;
  const int size = store.ImageSize();
  QListWidget& list = window.GroupList();
  int row = 0;
  const double groupSwitch = orlu::bench::MedianNanoseconds(kRuns, [&] {
    row = (row + 1) % store.Tables().GroupCount;
    list.setCurrentRow(row);
  });

  const double snapshot = orlu::bench::MedianNanoseconds(kRuns, [&] { (void)store.TakeSnapshot(); });

  // One step to take back and forth: the last group deleted.
  list.setCurrentRow(store.Tables().GroupCount - 1);
  window.Actions().DeleteGroup->trigger();
  QUndoStack& history = window.Document().History();
  if (history.count() != 1) {
    std::fprintf(stderr, "orlu_undo_bench: the deletion made no undo step\n");
    return 1;
  }
  bool undone = false;
  const double step = orlu::bench::MedianNanoseconds(kRuns, [&] {
    (undone ? window.Actions().Redo1 : window.Actions().Undo1)->trigger();
    undone = !undone;
  });

  // Memory a step holds: one-field steps (the waves of the group shown, set as the spin box sets
  // them), then group insertions, each counted from an empty history.
  orlu::shell::MissionDocument& document = window.Document();
  history.clear();
  list.setCurrentRow(0);
  for (int i = 0; i < 300; ++i) {
    document.EditGroup(0, QStringLiteral("Waves"),
                       [i](orlu::store::TGroupRecord& g) { g.Waves = static_cast<uint8_t>(i % 7 + 1); });
  }
  const double fieldStep = static_cast<double>(document.HistoryBytes()) / std::max(1, history.count());
  const int fieldSteps = history.count();
  // The largest mission holds every group it can: 50 go first, then come back one at a time.
  while (store.Tables().GroupCount > 1) document.DeleteGroup(store.Tables().GroupCount - 1, QStringLiteral("Delete"));
  history.clear();
  for (int i = 0; i < 50 && store.CheckGroupInsertion().ok(); ++i)
    (void)document.InsertGroup(0, 0, QStringLiteral("Insert"));
  const double insertStep = static_cast<double>(document.HistoryBytes()) / std::max(1, history.count());
  const int insertSteps = history.count();

  std::printf("Largest mission: %d bytes, %d groups\n", size, groups);
  std::printf("%-30s %9.0f ns\n", "Group switch (GLClick)", groupSwitch);
  std::printf("%-30s %9.0f ns\n", "Snapshot of the mission", snapshot);
  std::printf("%-30s %9.0f ns  (goal: under 2 ms)\n", "Undo or redo, page updated", step);
  std::printf("%-30s %9.0f B   (goal: at most 4096 B; %d steps)\n", "Memory of a one-field step", fieldStep,
              fieldSteps);
  std::printf("%-30s %9.0f B   (%d steps)\n", "Memory of a group insertion", insertStep, insertSteps);
  return step < 2e6 && fieldStep <= 4096 ? 0 : 1;
}
