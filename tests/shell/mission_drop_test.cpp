// Opening by drop: which dropped file is a mission, a drop opens it through the question about
// unsaved changes, and several files dropped at once.
#include "shell/mission_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

#include "support/editor_harness.h"

using orlu::shell::Answer;
using orlu::test::EditorHarness;
using Kind = orlu::test::ScriptedPrompts::Kind;

namespace {

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls << (path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
  data->setUrls(urls);
  return data;
}

// Drags the files onto the window and drops them; whether the window took the drag.
bool Drop(QWidget& window, const QStringList& paths) {
  // The events carry only the raw pointer, so this owner has to live until both have been
  // delivered.
  const std::unique_ptr<QMimeData> data = Files(paths);
  const QPoint centre = window.rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  // Qt sends no drop to a widget that did not accept the drag, so a refusal ends here.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(centre), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
  QCoreApplication::processEvents();  // the drop opens from the event loop
  return drop.isAccepted();
}

// The store holds the name as encoded bytes; decoding makes it comparable with the paths the
// harness returns. A mission without a file reads "[untitled]".
QString MissionName(EditorHarness& editor) {
  return QFile::decodeName(QByteArray::fromStdString(editor.Store().MissionFileName()));
}

}  // namespace

class MissionDropTest : public QObject {
  Q_OBJECT

 private slots:
  // The application outlives the windows of single tests; with this flag on, closing the last one
  // would ask the whole program to quit.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void TheFirstMissionFileOfADropIsChosen_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("chosen");  // empty: the drop is refused
    QTest::addColumn<int>("others");
    QTest::newRow("upper case") << QStringList{"/m/B1M1FM.TIE"} << "/m/B1M1FM.TIE" << 0;
    QTest::newRow("lower case") << QStringList{"/m/a.tie"} << "/m/a.tie" << 0;
    QTest::newRow("mixed case") << QStringList{"/m/a.Tie"} << "/m/a.Tie" << 0;
    // Others counts the files left over, missions or not: notes.txt and C.TIE remain beside B.TIE,
    // which gives 2.
    QTest::newRow("several") << QStringList{"/m/notes.txt", "/m/B.TIE", "/m/C.TIE"} << "/m/B.TIE" << 2;
    QTest::newRow("no mission") << QStringList{"/m/notes.txt"} << "" << 0;
    // The last part of the path is "readme", so an ending on the folder's name must not count.
    QTest::newRow("tie in the folder only") << QStringList{"/m/x.tie/readme"} << "" << 0;
    // The ending fits, but the URL does not point to a local file.
    QTest::newRow("not a local file") << QStringList{"https://example.org/B.TIE"} << "" << 0;
  }

  void TheFirstMissionFileOfADropIsChosen() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, chosen);
    QFETCH(int, others);
    // The mime data is destroyed at the end of this statement, so the result must hold its own
    // copy of the name.
    const std::optional<orlu::shell::DroppedMission> mission = orlu::shell::MissionFromDrop(*Files(dropped));
    // An empty chosen column demands that no mission was found; others is not compared for such
    // rows.
    QCOMPARE(mission.has_value(), !chosen.isEmpty());
    if (!mission) return;
    QCOMPARE(mission->fileName, chosen);
    QCOMPARE(mission->others, others);
  }

  void ADroppedMissionOpens() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("B1M1FM.TIE");
    QVERIFY(Drop(window, {a}));
    QCOMPARE(MissionName(editor), a);
    QCOMPARE(editor.StatusText(), QString("Loaded %1.").arg(a));
    QVERIFY(editor.Prompts().Log().empty());  // nothing to save, nothing asked
    QCOMPARE(editor.Find<QAction>("Recent1")->toolTip(), a);
  }

  void ADropAsksFirstWhenTheMissionHasChanges_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("cancel") << Answer::Cancel << false;
    QTest::newRow("no") << Answer::No << true;
  }

  void ADropAsksFirstWhenTheMissionHasChanges() {
    QFETCH(Answer, answer);
    QFETCH(bool, opens);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    editor.ChangeMission();
    // The answer is scripted before the drop because the question comes up while Drop is still
    // running.
    editor.Prompts().AnswerYesNoCancel(answer);
    // The drop counts as accepted even when the answer is Cancel: the window takes the files first
    // and asks afterwards.
    QVERIFY(Drop(window, {a}));
    const auto asked = editor.Prompts().Asked(Kind::YesNoCancel);
    QCOMPARE(asked.size(), size_t{1});
    QCOMPARE(asked.front().text, QString("Do you want to save changes to [untitled]?"));
    QCOMPARE(MissionName(editor), opens ? a : QString("[untitled]"));
    // Cancel leaves the changed mission in place, still modified; No discards it, and the newly
    // loaded one starts unmodified.
    QCOMPARE(window.ModifiedFlag(), !opens);
  }

  void OnlyTheFirstOfSeveralDroppedFilesOpens() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString b = editor.NewMissionFile("B.tie");
    const QString c = editor.NewMissionFile("C.TIE");
    // Three files go in and one opens, so the status text must speak of 2 others, although
    // notes.txt is no mission.
    QVERIFY(Drop(window, {b, editor.Path("notes.txt"), c}));
    QCOMPARE(MissionName(editor), b);
    QCOMPARE(editor.StatusText(), QString("Loaded B.tie. The 2 other dropped files were not opened."));
    // The same files in the other order show that the position in the drop decides, and a single
    // leftover gets the singular wording.
    QVERIFY(Drop(window, {c, b}));
    QCOMPARE(MissionName(editor), c);
    QCOMPARE(editor.StatusText(), QString("Loaded C.TIE. The other dropped file was not opened."));
  }

  void ADropWithoutAMissionIsRefused() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QVERIFY(!Drop(window, {editor.Path("notes.txt")}));
    QCOMPARE(MissionName(editor), QString("[untitled]"));
  }
};

// Creates a full QApplication, which the widgets and the events sent to them need.
QTEST_MAIN(MissionDropTest)
#include "mission_drop_test.moc"
