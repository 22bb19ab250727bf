// The File menu's recent files: their order and texts, one entry per file, at most eight, the keys
// in the settings file, reopening through the question about unsaved changes, a file that no
// longer opens, and Clear Recent Files.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "support/editor_harness.h"

using orlu::shell::Answer;
using orlu::test::EditorHarness;
using Kind = orlu::test::ScriptedPrompts::Kind;

namespace {

// Numbers count from 1, as in the actions' names: Entry(editor, 2) looks for the action "Recent2".
QAction* Entry(const EditorHarness& editor, int number) {
  return editor.Find<QAction>(QStringLiteral("Recent%1").arg(number));
}

// The full paths the visible entries stand for, top first.
QStringList Listed(const EditorHarness& editor) {
  // Hidden entries are skipped and do not end the walk, so a file shown below a gap would still be
  // listed. The menu text holds just the file name, so the path is taken from the tool tip.
  QStringList files;
  for (int i = 1; i <= 8; ++i) {
    const QAction* entry = Entry(editor, i);
    if (entry->isVisible()) files << entry->toolTip();
  }
  return files;
}

// The store holds the name as bytes in the file system's encoding. Decoding it gives a QString
// that compares with the paths NewMissionFile returns.
QString MissionName(EditorHarness& editor) {
  return QFile::decodeName(QByteArray::fromStdString(editor.Store().MissionFileName()));
}

}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Several tests close their window and then go on, here or in the next test, so the last window
  // to close must not make the application quit.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void MissionsOpenedOrSavedAreListedMostRecentFirst() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    const QString b = editor.NewMissionFile("B1M1FM.TIE");
    const QString saved = editor.Path("SAVED.TIE");
    QVERIFY(window.OpenMission(a));
    QVERIFY(window.OpenMission(b));
    // The answer is queued first, because SaveMissionAs asks for the name while it runs.
    editor.Prompts().AnswerSaveFile(saved);
    QCOMPARE(window.SaveMissionAs(), orlu::shell::SaveOutcome::Saved);
    // Saving under a new name puts that name on top and leaves the entry of the file it was opened
    // from, so two opens and one save give three entries.
    QCOMPARE(Listed(editor), (QStringList{saved, b, a}));
    QCOMPARE(Entry(editor, 1)->text(), QString("&1 SAVED.TIE"));
    QCOMPARE(Entry(editor, 2)->text(), QString("&2 B1M1FM.TIE"));
    QCOMPARE(Entry(editor, 2)->statusTip(), b);
    QVERIFY(!Entry(editor, 4)->isVisible());
    QVERIFY(window.close());
    // The header and the three keys are matched as one run of text, so a wrong order or a key in
    // between fails as well.
    const QByteArray expected =
        "[Recent]\nFile1=" + saved.toUtf8() + "\nFile2=" + b.toUtf8() + "\nFile3=" + a.toUtf8() + "\n";
    QVERIFY2(editor.SettingsText().contains(expected), editor.SettingsText().constData());
  }

  void AFileIsListedOnce() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    const QString b = editor.NewMissionFile("B.TIE");
    QVERIFY(window.OpenMission(a));
    QVERIFY(window.OpenMission(b));
    QVERIFY(window.OpenMission(editor.Path("./A.TIE")));  // the same file, spelled another way
    // Opening A.TIE again moves it up from second place and adds no third entry. The path listed
    // equals the plain one, so "./" does not survive into the list.
    QCOMPARE(Listed(editor), (QStringList{a, b}));
    QVERIFY(window.SaveMission() == orlu::shell::SaveOutcome::Saved);  // saving the top one keeps it there
    QCOMPARE(Listed(editor), (QStringList{a, b}));
  }

  void AFileReachedThroughALinkIsListedOnceAsOpened() {
    EditorHarness editor;
    const QString a = editor.NewMissionFile("A.TIE");
    const QString b = editor.NewMissionFile("B.TIE");
    const QString link = editor.Path("LINK.TIE");
    const QString viaFolder = editor.Path("via/A.TIE");
    QVERIFY(QFile::link(a, link));
    QVERIFY(QFile::link(QFileInfo(a).absolutePath(), editor.Path("via")));
    // The settings must be there before Started, which reads the list. LINK.TIE and A.TIE lead to
    // the same file, so three keys give two entries.
    editor.WriteSettings("[Recent]\nFile1=" + link.toUtf8() + "\nFile2=" + a.toUtf8() + "\nFile3=" + b.toUtf8() + "\n");
    orlu::shell::TXOrlu& window = editor.Started();
    QCOMPARE(Listed(editor), (QStringList{link, b}));  // read: the higher one stays
    QVERIFY(window.OpenMission(a));
    QCOMPARE(Listed(editor), (QStringList{a, b}));
    // The folder "via" is a link to the folder of A.TIE, so this is again the same file. The entry
    // takes the spelling last opened, and its text follows: "A.TIE" here, "LINK.TIE" for the link
    // to the file.
    QVERIFY(window.OpenMission(viaFolder));
    QCOMPARE(Listed(editor), (QStringList{viaFolder, b}));
    QCOMPARE(Entry(editor, 1)->text(), QString("&1 A.TIE"));
    QVERIFY(window.OpenMission(link));
    QCOMPARE(Listed(editor), (QStringList{link, b}));
    QCOMPARE(Entry(editor, 1)->text(), QString("&1 LINK.TIE"));
  }

  void TheListKeepsTheEightLatest() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QStringList opened;
    // Each new file goes to the front, so after the loop the order is M9 down to M0. The first
    // eight are M9 to M2, which makes opened[7] M2 and drops M1 and M0.
    for (int i = 0; i < 10; ++i) {
      opened.prepend(editor.NewMissionFile(QStringLiteral("M%1.TIE").arg(i)));
      QVERIFY(window.OpenMission(opened.front()));
    }
    QCOMPARE(Listed(editor), opened.mid(0, 8));
    QCOMPARE(Entry(editor, 8)->text(), QString("&8 M2.TIE"));
    QVERIFY(window.close());
    QVERIFY(editor.SettingsText().contains("File8=" + opened[7].toUtf8() + "\n"));
    QVERIFY(!editor.SettingsText().contains("File9"));
  }

  void TheListIsReadFromTheSettingsFile() {
    EditorHarness editor;
    // File3 repeats File1 and is dropped, and the missing File4 does not end the reading, so C.TIE
    // from File5 becomes the third entry. The test creates none of these files: an entry is listed
    // without its file having to exist.
    editor.WriteSettings("[Recent]\nFile1=/m/B.TIE\nFile2=/m/A.TIE\nFile3=/m/B.TIE\nFile5=/m/C.TIE\n");
    editor.Started();
    QCOMPARE(Listed(editor), (QStringList{"/m/B.TIE", "/m/A.TIE", "/m/C.TIE"}));
    QCOMPARE(Entry(editor, 3)->text(), QString("&3 C.TIE"));
  }

  void ChoosingAnEntryOpensItAfterTheQuestion_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("cancel keeps the mission") << Answer::Cancel << false;
    QTest::newRow("no opens it") << Answer::No << true;
  }

  void ChoosingAnEntryOpensItAfterTheQuestion() {
    QFETCH(Answer, answer);
    QFETCH(bool, opens);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    const QString b = editor.NewMissionFile("B.TIE");
    QVERIFY(window.OpenMission(a));
    QVERIFY(window.OpenMission(b));
    // Without a change there would be nothing to ask about, and the entry would open at once.
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(answer);
    // B.TIE was opened last, so the second entry is A.TIE.
    Entry(editor, 2)->trigger();
    QCOMPARE(editor.Prompts().Asked(Kind::YesNoCancel).size(), size_t{1});
    // With Cancel, B.TIE stays loaded and changed and the list keeps its order. With No, A.TIE is
    // loaded unchanged and moves to the top.
    QCOMPARE(MissionName(editor), opens ? a : b);
    QCOMPARE(window.ModifiedFlag(), !opens);
    QCOMPARE(Listed(editor), opens ? (QStringList{a, b}) : (QStringList{b, a}));
    QVERIFY(editor.Prompts().Asked(Kind::OpenFile).empty());  // no dialog
  }

  void AFileThatNoLongerOpensIsReportedAndLeavesTheList() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    const QString b = editor.NewMissionFile("B.TIE");
    QVERIFY(window.OpenMission(a));
    QVERIFY(window.OpenMission(b));
    // The file goes only after it was listed, so its entry is still there to be chosen.
    QVERIFY(QFile::remove(a));
    Entry(editor, 2)->trigger();
    QCOMPARE(editor.Prompts().Errors().size(), qsizetype{1});
    // The failed open leaves the mission that was loaded in place, and only the entry that failed
    // goes.
    QCOMPARE(MissionName(editor), b);
    QCOMPARE(Listed(editor), QStringList{b});
    QVERIFY(window.close());
    QVERIFY(!editor.SettingsText().contains("File2"));
  }

  void ClearRecentFilesEmptiesTheList() {
    EditorHarness editor;
    // The [Mine] section is not part of the list. It is there to show that clearing and the write
    // at closing leave other sections as they were.
    editor.WriteSettings("[Recent]\nFile1=/m/B.TIE\nFile2=/m/A.TIE\n\n[Mine]\nX=1\n");
    orlu::shell::TXOrlu& window = editor.Started();
    QAction* clear = editor.Find<QAction>("ClearRecent1");
    QCOMPARE(clear->text(), QString("Clear &Recent Files"));
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QVERIFY(Listed(editor).isEmpty());
    // With an empty list there is nothing left to clear, so the action turns itself off.
    QVERIFY(!clear->isEnabled());
    QVERIFY(window.close());
    QVERIFY(!editor.SettingsText().contains("File1"));
    QVERIFY(editor.SettingsText().contains("[Mine]\nX=1\n"));
  }
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
