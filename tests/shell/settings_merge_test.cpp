// Writing the settings file back: this program's keys are merged into the file as it is on disk at
// that moment, and a file that exists but cannot be read is never replaced.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/editor_harness.h"

using orlu::test::EditorHarness;

// Checks what ends up on disk when the settings file changes, or cannot be read, while the editor
// runs. The cases build their own EditorHarness, whose temporary folder holds ORLU.INI, drive the
// window through loads and closing, then compare the file's text or the logged errors. A file
// written before Started is what the window reads at start; one written after it plays the part of
// another program's change.
class SettingsMergeTest : public QObject {
  Q_OBJECT

 private slots:
  // Cases here close their window; with Qt's default that would ask the application to quit while
  // later cases still have to run.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void KeysWrittenByOthersWhileRunningSurvive() {
    EditorHarness editor;
    editor.WriteSettings("[Options]\nFontSize=9\n\n[Recent]\nFile1=/m/A.TIE\n");
    orlu::shell::TXOrlu& window = editor.Started();
    // The list is emptied before the file changes, yet the File1 and File2 found on disk at close
    // are both dropped: the expected text keeps only an empty [Recent] section.
    editor.Find<QAction>("ClearRecent1")->trigger();
    // Meanwhile the user, or another running Orlu, changes the file.
    editor.WriteSettings(
        "; kept by hand\n[Options]\nFontSize=12\nToolbar=big\n\n[Files]\nDefault=/other/B.TIE\n\n"
        "[Recent]\nFile1=/other/B.TIE\nFile2=/m/A.TIE\n\n[Mine]\nC:\\MISSIONS\\A.TIE=1\n");
    QVERIFY(window.close());
    // FontSize goes back to the 9 read at start although the disk says 12, because the program
    // writes that key itself. Toolbar, the comment and [Mine] are carried over, and Default stays
    // since this run loaded no mission. Missing keys go at the end of their section, a missing
    // section at the end of the file.
    QCOMPARE(editor.SettingsText(),
             QByteArray("; kept by hand\n[Options]\nFontSize=9\nToolbar=big\nUseMap=1\nFontName=MS Sans Serif\n"
                        "FontBold=1\nFontItalic=0\nFontUnderline=0\nFontStrikeOut=0\nFontColor=0\nAutoload=0\n\n"
                        "[Files]\nDefault=/other/B.TIE\n\n[Recent]\n\n[Mine]\nC:\\MISSIONS\\A.TIE=1\n\n"
                        "[Directories]\nMissionDir=c:\\\n"));
  }

  void TheMissionOfALoadIsMergedAtOnce() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    editor.WriteSettings("[Options]\nFontSize=12\n");
    QVERIFY(window.OpenMission(a));
    // FontSize stays 12 and no other option appears: a load writes only its own Default and Recent
    // entries, and the options wait for the close.
    QCOMPARE(editor.SettingsText(),
             "[Options]\nFontSize=12\n\n[Files]\nDefault=" + a.toUtf8() + "\n\n[Recent]\nFile1=" + a.toUtf8() + "\n");
  }

  void AFileThatCannotBeReadIsNeverReplaced_data() {
    QTest::addColumn<bool>("folder");  // ORLU.INI is a folder; otherwise a file without read permission
    QTest::newRow("a folder") << true;
    QTest::newRow("no read permission") << false;
  }

  void AFileThatCannotBeReadIsNeverReplaced() {
    QFETCH(bool, folder);
    EditorHarness editor;
    const QByteArray text("[Options]\nFontSize=12\n");
    if (folder) {
      // A folder under the file's name cannot be opened as a file even by root, so this row needs
      // no skip.
      QVERIFY(QDir().mkpath(editor.SettingsPath()));
    } else {
      editor.WriteSettings(text);
      QVERIFY(QFile(editor.SettingsPath()).setPermissions(QFileDevice::WriteOwner));
      if (QFile(editor.SettingsPath()).open(QIODevice::ReadOnly))
        QSKIP("running with the right to read any file (root): no unreadable file to test with");
    }
    orlu::shell::TXOrlu& window = editor.Started();
    const QStringList errors = editor.Prompts().Errors();
    QCOMPARE(errors.size(), qsizetype{1});
    QVERIFY2(errors.front().contains(editor.SettingsPath()) && errors.front().endsWith("Settings are not saved."),
             qPrintable(errors.front()));
    QVERIFY(window.OpenMission(editor.NewMissionFile("A.TIE")));  // would write Files/Default
    QVERIFY(window.close());
    QCOMPARE(editor.Prompts().Errors().size(), qsizetype{1});  // said once
    if (folder) {
      QVERIFY(QFileInfo(editor.SettingsPath()).isDir());
    } else {
      // SettingsText returns an empty text for a file it cannot open, so the read permission has
      // to be back before the comparison.
      QVERIFY(QFile(editor.SettingsPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
      QCOMPARE(editor.SettingsText(), text);
    }
    // Hidden entries are listed too, so a temporary or backup file left beside ORLU.INI fails the
    // test.
    QCOMPARE(QDir(QFileInfo(editor.SettingsPath()).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"ORLU.INI"});
  }

  void AFileThatBecomesUnreadableIsLeftAndSaidOnce() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // The start has not written a settings file, so the name is still free for mkpath to make a
    // folder of it.
    QVERIFY(QDir().mkpath(editor.SettingsPath()));  // replaced by a folder after the start
    QVERIFY(window.OpenMission(editor.NewMissionFile("A.TIE")));
    QVERIFY(window.OpenMission(editor.NewMissionFile("B.TIE")));
    QVERIFY(window.close());
    // Two loads and a close each have something to write, but only one error may reach the user.
    QCOMPARE(editor.Prompts().Errors().size(), qsizetype{1});
    QVERIFY(QFileInfo(editor.SettingsPath()).isDir());
  }
};

QTEST_MAIN(SettingsMergeTest)
#include "settings_merge_test.moc"
