// orlu_switch_bench: the editor on the largest real mission, timing what the user waits for when
// moving around it: a group switch (a click on another row of the group list: the pages stored
// into the group left, loaded from the group chosen, and the window repainted), a tab switch of
// the group notebook and a switch of the main page, each with its repaint. Prints the median and
// the 99th percentile of each; a first visit of a tab or page (which may build it) is counted
// apart. Run on a display or offscreen.
//
// Usage: orlu_switch_bench MISSION
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "shell/main_window.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"

namespace {

using orlu::shell::Answer;
using orlu::shell::FileDialogRequest;

// No question may come up while switching: any is a failure of the benchmark.
class NoPrompts : public orlu::shell::UserPrompts {
 public:
  Answer AskYesNoCancel(QWidget*, const QString& question) override { return Fail(question), Answer::Cancel; }
  bool AskYesNo(QWidget*, const QString& question) override { return Fail(question), false; }
  void ShowError(QWidget*, const QString& message) override { Fail(message); }
  std::optional<QString> GetOpenFileName(QWidget*, const FileDialogRequest&) override {
    return Fail("open"), std::nullopt;
  }
  std::optional<QString> GetSaveFileName(QWidget*, const FileDialogRequest&) override {
    return Fail("save"), std::nullopt;
  }
  std::optional<QFont> GetFont(QWidget*, const QFont&) override { return Fail("font"), std::nullopt; }
  int RunModal(QDialog&) override { return Fail("dialog"), QDialog::Rejected; }
  [[nodiscard]] bool Failed() const { return m_failed; }

 private:
  void Fail(const QString& what) {
    std::fprintf(stderr, "orlu_switch_bench: unexpected prompt: %s\n", qPrintable(what));
    m_failed = true;
  }
  bool m_failed = false;
};

// Everything the step posted, the repaint it asked for included, is done before the clock stops.
double TimedMilliseconds(const std::function<void()>& step) {
  QElapsedTimer clock;
  clock.start();
  step();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

void Print(const char* what, const std::vector<double>& times, double firstVisit) {
  std::printf("%-28s median %.3f ms, 99th percentile %.3f ms (at most 5 ms)", what, Percentile(times, 0.5),
              Percentile(times, 0.99));
  if (firstVisit >= 0) std::printf("; slowest first visit %.3f ms", firstVisit);
  std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MISSION\n", argv[0]);
    return 2;
  }
  QTemporaryDir settings;
  orlu::store::MissionStore store;
  orlu::vocabulary::Vocabulary vocabulary;
  NoPrompts prompts;
  orlu::shell::TXOrlu window(store, vocabulary, prompts,
                             orlu::shell::StartOptions{settings.filePath(QStringLiteral("ORLU.INI")).toStdString(),
                                                       {QString::fromLocal8Bit(argv[1])},
                                                       settings.filePath(QStringLiteral("recovery")).toStdString()});
  window.show();
  while (!window.Activated()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
  const int groups = store.Tables().GroupCount;
  if (groups < 2 || prompts.Failed()) {
    std::fprintf(stderr, "orlu_switch_bench: %s did not open with two groups or more\n", argv[1]);
    return 1;
  }

  QListWidget& list = window.GroupList();
  QTabWidget& notebook = window.Notebook(orlu::shell::MainPage::Group);
  auto* pages = window.findChild<QTabBar*>(QStringLiteral("XTab"));

  // Tabs and pages: one round of first visits, then the timed rounds.
  double firstTab = 0;
  for (int tab = 1; tab <= notebook.count(); ++tab)
    firstTab = std::max(firstTab, TimedMilliseconds([&] { notebook.setCurrentIndex(tab % notebook.count()); }));
  std::vector<double> tabTimes;
  for (int i = 1; i <= 300; ++i)
    tabTimes.push_back(TimedMilliseconds([&] { notebook.setCurrentIndex(i % notebook.count()); }));
  notebook.setCurrentIndex(0);

  // Group switches on the General tab, which start-up shows, and on the Map, which draws most.
  std::vector<double> groupTimes;
  for (const int tab : {0, 5}) {
    notebook.setCurrentIndex(tab);
    for (int i = 1; i <= 300; ++i) groupTimes.push_back(TimedMilliseconds([&] { list.setCurrentRow(i % groups); }));
  }
  notebook.setCurrentIndex(0);

  double firstPage = 0;
  for (int page = 1; page <= pages->count(); ++page)
    firstPage = std::max(firstPage, TimedMilliseconds([&] { pages->setCurrentIndex(page % pages->count()); }));
  std::vector<double> pageTimes;
  for (int i = 1; i <= 150; ++i)
    pageTimes.push_back(TimedMilliseconds([&] { pages->setCurrentIndex(i % pages->count()); }));

  if (prompts.Failed()) return 1;
  std::printf("Largest mission: %s, %d groups\n", argv[1], groups);
  Print("Group switch and repaint", groupTimes, -1);
  Print("Group tab switch", tabTimes, firstTab);
  Print("Main page switch", pageTimes, firstPage);
  const bool met =
      Percentile(groupTimes, 0.99) <= 5 && Percentile(tabTimes, 0.99) <= 5 && Percentile(pageTimes, 0.99) <= 5;
  if (!met) std::fprintf(stderr, "orlu_switch_bench: a switch takes longer than 5 ms at the 99th percentile\n");
  return met ? 0 : 1;
}
