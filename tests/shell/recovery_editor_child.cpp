// An editor for the kill test: opens the mission given, makes an edit on every page, says "ready"
// once its recovery copy holds them all, then waits to be killed.
//   recovery_editor_child RECOVERY_FOLDER MISSION
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "recovery_edits.h"
#include "store/recovery_copy.h"
#include "support/editor_harness.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString mission = QString::fromLocal8Bit(argv[2]);
  QFile file(mission);
  if (!file.open(QIODevice::ReadOnly)) return 3;
  const QByteArray opened = file.readAll();
  const std::vector<uint8_t> expected = orlu::test::CoreEditedBytes({opened.begin(), opened.end()});

  orlu::test::EditorHarness harness;
  harness.SetRecoveryFolder(folder);
  orlu::shell::TXOrlu& window = harness.Started({mission});
  QLineEdit field(&window);
  orlu::test::EditEveryPage(window.Document(), field);

  const QString own = QStringLiteral("%1-*.orlu-copy").arg(QCoreApplication::applicationPid());
  for (;;) {
    QTest::qWait(50);
    const QStringList copies = QDir(folder).entryList({own}, QDir::Files);
    if (copies.size() != 1) continue;
    const auto copy = orlu::store::ReadRecoveryCopy(QFile::encodeName(QDir(folder).filePath(copies[0])).toStdString());
    if (copy && copy->mission == expected) break;
  }
  std::puts("ready");
  std::fflush(stdout);
  return QApplication::exec();
}
