// orlu_find_bench: how long the Find window takes, on the largest mission, to list the places of
// the text as it is typed (the scan of every text and the list filled anew), and how long a value
// set on the General page with all 51 groups selected takes (one step, the views following). A timed harness, as
// orlu_find_bench, since it drives the whole window; it prints the median of many runs.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>

#include "editor_bench.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "widgets/choice_button.h"

namespace {

constexpr int kRuns = 200;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orlu::bench::LargestMissionEditor editor;
  if (!editor.Open("orlu_find_bench")) return 1;
  orlu::store::MissionStore& store = editor.store;
  orlu::shell::TXOrlu& window = *editor.window;
  const int size = store.ImageSize();

  auto* action = window.findChild<QAction*>(QStringLiteral("Find1"));
  if (!action) {
    std::fprintf(stderr, "orlu_find_bench: no Find command\n");
    return 1;
  }
  action->trigger();
  auto* text = window.findChild<QLineEdit*>(QStringLiteral("FindText"));
  auto* list = window.findChild<QListWidget*>(QStringLiteral("FindList"));
  if (!text || !list) {
    std::fprintf(stderr, "orlu_find_bench: no Find window\n");
    return 1;
  }
  // Each run types one more character, and starts again after the last.
  const QString typed = QStringLiteral("a mission text");
  int length = 0;
  int most = 0;
  const double find = orlu::bench::MedianNanoseconds(kRuns, [&] {
    length = length % typed.size() + 1;
    text->setText(typed.left(length));
    most = std::max(most, list->count());
  });
  text->clear();

  // Every group selected, the IFF chosen again and again: each choice is one step.
  QListWidget& groups = window.GroupList();
  window.PageCommand(orlu::shell::MainPage::Group, 0);
  groups.setCurrentRow(0);
  groups.selectAll();
  auto* iff = window.findChild<orlu::groups::ChoiceButton*>(QStringLiteral("Biff"));
  if (!iff || groups.selectedItems().size() != store.Tables().GroupCount) {
    std::fprintf(stderr, "orlu_find_bench: cannot select every group\n");
    return 1;
  }
  const int stepsBefore = window.Document().History().count();
  int code = 0;
  const double setAll = orlu::bench::MedianNanoseconds(kRuns, [&] {
    code = code == 1 ? 2 : 1;
    emit iff->CodeChosen(code);
  });
  const int steps = window.Document().History().count() - stepsBefore;
  bool everyGroup = true;
  for (int k = 0; k < store.Tables().GroupCount; ++k)
    everyGroup = everyGroup && store.Tables().GroupTable[k].Iff == code;
  if (steps != std::min(kRuns, orlu::shell::MissionDocument::kUndoLimit) || !everyGroup) {
    std::fprintf(stderr, "orlu_find_bench: a value set on every group made %d steps\n", steps);
    return 1;
  }

  std::printf("Largest mission: %d bytes; Find lists up to %d places\n", size, most);
  std::printf("%-30s %9.3f ms  (goal: under 5 ms)\n", "Find, one character typed", find / 1e6);
  std::printf("%-30s %9.3f ms  (goal: under 20 ms)\n", "A value set on 51 groups", setAll / 1e6);
  return find < 5e6 && setAll < 20e6 ? 0 : 1;
}
