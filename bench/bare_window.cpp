// orlu_bare_window: the reference for the editor's start-up benchmark, a plain Qt window of the
// editor's size with a list and a notebook of six tabs and nothing else. It reports its first
// paint as the editor does under ORLU_REPORT_FIRST_PAINT, and quits.
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTabWidget>
#include <QWidget>

#include "shell/first_paint_report.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  layout->addWidget(new QListWidget(&window));
  auto* tabs = new QTabWidget(&window);
  for (int i = 1; i <= 6; ++i) tabs->addTab(new QWidget(tabs), QStringLiteral("Tab %1").arg(i));
  layout->addWidget(tabs, 1);
  window.resize(640, 480);
  new orlu::shell::FirstPaintReport(window, [] { return true; });
  window.show();
  return QApplication::exec();
}
