// Start-up: which mission the editor starts with, the settings read at creation and at the first
// activation with their defaults, and that the start-up steps run once.
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "orlu_version.h"
#include "shell/about_box.h"
#include "support/editor_harness.h"
#include "widgets/choice_popup.h"

using orlu::test::EditorHarness;

namespace {

// The store keeps the file name as bytes in the file system's encoding, so it is decoded here
// before it is compared with the QString paths the tests build.
QString MissionName(EditorHarness& editor) {
  return QFile::decodeName(QByteArray::fromStdString(editor.Store().MissionFileName()));
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void StartupChoosesTheMission_data() {
    QTest::addColumn<QString>("argument");     // "A", "missing" or none
    QTest::addColumn<QByteArray>("settings");  // {A}, {B}, {missing} stand for paths; empty: no file
    QTest::addColumn<QString>("expected");     // "A", "B" or "" for a new mission
    // Autoload is on and Default names B, so this text alone would open B. The first row therefore
    // shows that an argument wins over it, and the second that a missing argument does not fall
    // back to it.
    const QByteArray both = "[Options]\nAutoload=1\n[Files]\nDefault={B}\n";
    QTest::newRow("an argument opens its file and Default is not consulted") << "A" << both << "A";
    QTest::newRow("a missing argument starts a new mission even with Autoload") << "missing" << both << "";
    QTest::newRow("Autoload opens Default") << "" << both << "B";
    QTest::newRow("Autoload with Default naming a missing file")
        << "" << QByteArray("[Options]\nAutoload=1\n[Files]\nDefault={missing}\n") << "";
    // The section is there but holds another key, which differs from the next row, where the whole
    // section is absent. Both must end in a new mission.
    QTest::newRow("Autoload without a Default key")
        << "" << QByteArray("[Options]\nAutoload=1\n[Files]\nOther=x\n") << "";
    QTest::newRow("Autoload without a Files section") << "" << QByteArray("[Options]\nAutoload=1\n") << "";
    QTest::newRow("Autoload off ignores Default")
        << "" << QByteArray("[Options]\nAutoload=0\n[Files]\nDefault={B}\n") << "";
    QTest::newRow("no settings file") << "" << QByteArray() << "";
  }

  void StartupChoosesTheMission() {
    QFETCH(QString, argument);
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    ORLU_CORPUS_MISSION(first, "B1M1FM.TIE");
    ORLU_CORPUS_MISSION(second, "B2M1FW.TIE");
    EditorHarness editor;
    const QString a = editor.Copy(first, "A.TIE");
    const QString b = editor.Copy(second, "B.TIE");
    const QString missing = editor.Path("MISSING.TIE");
    if (!settings.isEmpty()) {
      // The paths exist only once the harness has made its folder, so the rows carry placeholders
      // and the real paths go in here, before the editor reads the file.
      settings.replace("{A}", a.toUtf8()).replace("{B}", b.toUtf8()).replace("{missing}", missing.toUtf8());
      editor.WriteSettings(settings);
    }
    QStringList arguments;
    // An empty argument matches neither test and leaves the list empty, which starts the editor as
    // if nothing had been given on the command line.
    if (argument == "A") arguments << a;
    if (argument == "missing") arguments << missing;

    orlu::shell::TXOrlu& window = editor.Started(arguments);

    // An empty expectation stands for a new mission, whose title carries the version. A loaded
    // mission has the bare file name in the title, but its full path in the store and the status
    // line.
    if (expected.isEmpty()) {
      QCOMPARE(window.windowTitle(), QString("Orlu " ORLU_VERSION " [untitled]"));
      QCOMPARE(MissionName(editor), QString("[untitled]"));
    } else {
      const QString file = expected == "A" ? a : b;
      QCOMPARE(window.windowTitle(), "Orlu - " + expected + ".TIE");
      QCOMPARE(MissionName(editor), file);
      QCOMPARE(editor.StatusText(), "Loaded " + file + ".");
    }
    // This holds for every row: neither loading a file nor falling back to a new mission counts as
    // a change, and a missing file is passed over without a prompt.
    QVERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.Prompts().Log().size(), size_t{0});
  }

  void WithoutASettingsFileTheDefaultsApply() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QVERIFY(window.Actions().UseMap->isChecked());
    QVERIFY(!window.Actions().UseTable->isChecked());
    QVERIFY(!window.Settings().Autoload);
    QCOMPARE(window.font().family(), QString("MS Sans Serif"));
    QCOMPARE(window.font().pointSize(), 8);
    QVERIFY(window.font().bold());
    QCOMPARE(window.palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(window.Settings().MissionDir, std::string("c:\\"));
    // The default MissionDir is kept as a setting, but the dialogs open in the home folder,
    // because they use the setting only where it names an existing folder.
    QCOMPARE(window.DialogDirectory(), QDir::homePath());
    QCOMPARE(window.windowTitle(), QString("Orlu " ORLU_VERSION " [untitled]"));
    QCOMPARE(editor.StatusText(), QString("No file loaded"));
    QVERIFY(editor.Find<QTabBar>("XTab")->isHidden());
    QCOMPARE(editor.ModifText(), QString());
    QVERIFY(editor.SettingsText().isEmpty());  // written at close only
  }

  void OptionsAreReadAtTheFirstActivation() {
    EditorHarness editor;
    // The values also check how numbers are read: 0x0A is hexadecimal and must give 10 points, and
    // a FontColor of 255 must give pure red, so red sits in the lowest byte. Every value differs
    // from its default.
    editor.WriteSettings(
        "[Options]\nUseMap=0\nFontName=Arial\nFontSize=0x0A\nFontBold=0\nFontItalic=1\nFontColor=255\n");
    // Create only constructs the window, so the font must not be Arial yet. Start then shows and
    // activates it, and that activation applies the options checked below.
    orlu::shell::TXOrlu& window = editor.Create();
    QVERIFY(window.font().family() != QString("Arial"));
    editor.Start();

    QCOMPARE(window.font().family(), QString("Arial"));
    QCOMPARE(window.font().pointSize(), 10);
    QVERIFY(!window.font().bold());
    QVERIFY(window.font().italic());
    QCOMPARE(window.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(window.Actions().UseTable->isChecked());
    QVERIFY(!window.Actions().UseMap->isChecked());
  }

  void ControlsWithTheirOwnFontKeepIt() {
    EditorHarness editor;
    // Italic is the telling value here: none of the controls with a font of their own uses it, so
    // an italic list, tab or menu bar would have inherited the editor's font.
    editor.WriteSettings("[Options]\nFontName=Arial\nFontSize=14\nFontBold=1\nFontItalic=1\n");
    orlu::shell::TXOrlu& window = editor.Started();
    const QFont list = editor.Find<QListWidget>("GL")->font();
    QCOMPARE(list.family(), QString("Terminal"));
    // QFont reports a pixel size of -1 when the size was set in points, so this also proves that
    // the list's size is fixed in pixels.
    QCOMPARE(list.pixelSize(), 12);
    QVERIFY(!list.bold() && !list.italic());
    const QFont tabs = editor.Find<QTabBar>("XTab")->font();
    QCOMPARE(tabs.pixelSize(), 13);
    QVERIFY(!tabs.italic());
    for (const char* name : {"XTabGrp", "XTabGen", "XTabBrf"}) {
      const QFont notebookTabs = editor.Find<QTabWidget>(name)->tabBar()->font();
      QCOMPARE(notebookTabs.family(), QString("Small Fonts"));
      QCOMPARE(notebookTabs.pixelSize(), 9);
      QVERIFY(notebookTabs.bold() && !notebookTabs.italic());
    }
    QVERIFY(!window.menuBar()->font().italic());
    QVERIFY(editor.Find<QLabel>("StatusLine")->font().italic());  // the status panels follow EditorFont
  }

  void TheMissionFolderIsReadWhenTheWindowIsCreated_data() {
    QTest::addColumn<QString>("value");  // {temp} stands for an existing folder
    QTest::addColumn<bool>("exists");
    QTest::newRow("an existing folder") << "{temp}" << true;
    // This value is not an existing folder where the test runs. It must survive unchanged as a
    // setting while the dialogs fall back to the home folder.
    QTest::newRow("a Windows path kept as typed") << "c:\\missions\\tie" << false;
  }

  void TheMissionFolderIsReadWhenTheWindowIsCreated() {
    QFETCH(QString, value);
    QFETCH(bool, exists);
    EditorHarness editor;
    value.replace("{temp}", editor.Path("missions"));
    QDir().mkpath(editor.Path("missions"));
    editor.WriteSettings("[Directories]\nMissionDir=" + value.toUtf8() + "\n");
    // The window is not started on purpose: both values below must already be right after
    // construction, without an activation.
    orlu::shell::TXOrlu& window = editor.Create();
    QCOMPARE(QString::fromStdString(window.Settings().MissionDir), value);
    QCOMPARE(window.DialogDirectory(), exists ? value : QDir::homePath());
  }

  void ARelativeArgumentIsRecordedAsAFullPath() {
    ORLU_CORPUS_MISSION(first, "B1M1FM.TIE");
    EditorHarness editor;
    const QString a = editor.Copy(first, "A.TIE");
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the start.
    // The settings are written later, in Painted, when a name still relative would resolve against
    // the wrong folder; the path must have been made absolute during start-up.
    QDir::setCurrent(editor.Path(""));
    editor.Started({"A.TIE"});
    QDir::setCurrent(previous);
    editor.Painted();
    QCOMPARE(MissionName(editor), QFileInfo(a).absoluteFilePath());
    QVERIFY(editor.SettingsText().contains("Default=" + QFileInfo(a).absoluteFilePath().toUtf8() + "\n"));
  }

  void TheStartupMissionIsRecordedAfterTheFirstPaint_data() {
    QTest::addColumn<bool>("closedAtOnce");  // closed before the window painted
    QTest::newRow("painted") << false;
    QTest::newRow("closed before its first paint") << true;
  }

  void TheStartupMissionIsRecordedAfterTheFirstPaint() {
    QFETCH(bool, closedAtOnce);
    ORLU_CORPUS_MISSION(first, "B1M1FM.TIE");
    EditorHarness editor;
    const QString a = editor.Copy(first, "A.TIE");
    orlu::shell::TXOrlu& window = editor.Started({a});
    QCOMPARE(MissionName(editor), a);
    // Started shows and activates the window but runs no event loop, so the mission is loaded
    // while the record of it is still pending.
    QVERIFY(editor.SettingsText().isEmpty());
    // Closing before a paint must write the pending record itself, since the step that the paint
    // would have set off has not run. Both rows end with the same two entries.
    if (closedAtOnce) {
      QVERIFY(window.close());
    } else {
      editor.Painted();
    }
    QVERIFY(editor.SettingsText().contains("[Files]\nDefault=" + a.toUtf8() + "\n"));
    QVERIFY(editor.SettingsText().contains("[Recent]\nFile1=" + a.toUtf8() + "\n"));
  }

  void TheDialogsAreBuiltOnFirstUse() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // Looking a dialog up by name finds nothing until it has been built, and the last loop of this
    // test finds both.
    for (const char* name : {"Options", "AboutBox"}) QVERIFY2(!editor.Find<QDialog>(name), name);
    // The answer has to be in place before the command that opens the dialog. It clicks a button
    // and hands back the dialog's result without running an event loop.
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      dialog.findChild<QPushButton*>("OKButton")->click();
      return dialog.result();
    });
    window.About1Click();
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      dialog.findChild<QPushButton*>("CancelBtn")->click();
      return dialog.result();
    });
    window.Options1Click();
    QCOMPARE(editor.Prompts().Log().size(), size_t{2});
    QCOMPARE(editor.Prompts().Log()[0].text, QString("About Orlu"));
    QCOMPARE(editor.Prompts().Log()[1].text, QString("Orlu Options"));
    for (const char* name : {"Options", "AboutBox"}) QVERIFY2(editor.Find<QDialog>(name), name);
  }

  void TheChoiceMenusAreBuiltOnFirstUse() {
    ORLU_CORPUS_MISSION(first, "B1M1FM.TIE");
    EditorHarness editor;
    // A mission is loaded so that the group chooser has entries to list; the last checks need at
    // least one.
    orlu::shell::TXOrlu& window = editor.Started({editor.Copy(first, "A.TIE")});
    // Neither the large built-in menus, nor the group chooser rebuilt for the mission, nor the
    // planet picker is there before it is first opened.
    for (const char* name : {"poptype", "Popass", "apopgrp"}) QVERIFY2(!editor.Find<QMenu>(name), name);
    QVERIFY(!editor.Find<QDialog>("Planet"));
    orlu::groups::ChoicePopup& choices = window.Context().choices;
    choices.ShowCraftTypes();
    // The menu found by name must be the very object the popup hands out, so opening it did not
    // leave a second copy in the window.
    QCOMPARE(editor.Find<QMenu>("poptype"), choices.CraftTypeMenu());
    QVERIFY(choices.CraftTypeMenu()->isVisible());
    // Showing a menu returns while it is still open, so each one is hidden before the next is
    // shown.
    choices.CraftTypeMenu()->hide();
    choices.ShowOrders();
    QVERIFY(editor.Find<QMenu>("Popass")->isVisible());
    editor.Find<QMenu>("Popass")->hide();
    choices.ShowGroups();
    QMenu* groups = editor.Find<QMenu>("apopgrp");
    QVERIFY(groups && groups->isVisible());
    QVERIFY(!groups->actions().isEmpty());
    groups->hide();
  }

  void AStartupFileThatCannotBeReadGivesANewMission() {
    EditorHarness editor;
    const QString big = editor.Path("BIG.TIE");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over the limit of 32,001 quoted in the message below, so the file is refused for
    // its size.
    file.write(QByteArray(32002, '\0'));
    // Closing flushes the buffered bytes; otherwise the editor could see a shorter file and report
    // something else.
    file.close();
    orlu::shell::TXOrlu& window = editor.Started({big});
    // The message box and then the status line say which file did not load and why.
    const QString why = "Range check error: BIG.TIE: the file holds 32,002 bytes (at most 32,001)";
    QCOMPARE(editor.Prompts().Errors(), QStringList{why});
    QCOMPARE(window.windowTitle(), QString("Orlu " ORLU_VERSION " [untitled]"));
    QCOMPARE(MissionName(editor), QString("[untitled]"));
    QCOMPARE(editor.StatusText(), why);
  }

  void TheSettingsFileLivesInTheConfigurationFolder() {
    QTemporaryDir folder;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    const std::filesystem::path path = orlu::shell::DefaultSettingsPath();
    // The variable is restored before the comparison, because a failing QCOMPARE returns from the
    // test at once and would leave the changed environment to the tests after it.
    qputenv("XDG_CONFIG_HOME", previous);
    QCOMPARE(QString::fromStdString(path.string()), folder.filePath("orlu/ORLU.INI"));
  }

  void TheStartupStepsRunOnce() {
    ORLU_CORPUS_MISSION(first, "B1M1FM.TIE");
    EditorHarness editor;
    const QString a = editor.Copy(first, "A.TIE");
    orlu::shell::TXOrlu& window = editor.Started({a});
    QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE"));
    // Were the steps to run again, the argument (now missing) would give a new mission.
    QVERIFY(QFile::remove(a));
    // The edit adds the asterisk to the title and sets the modified flag. A second run of the
    // start-up steps would lose both, so they serve as a second sign next to the deleted file.
    editor.ChangeMission();

    editor.Prompts().AnswerModal([](QDialog& dialog) {
      // The timer is set before exec, which blocks until the dialog closes. It fires inside the
      // dialog's own event loop and accepts it, so the dialog really opens and closes over the
      // window.
      QTimer::singleShot(0, &dialog, &QDialog::accept);
      return dialog.exec();
    });
    window.About1Click();
    // Hiding and showing again, handling the events and calling FormActivate directly are further
    // occasions on which the start-up steps could run again.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    window.FormActivate();

    QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE*"));
    QCOMPARE(MissionName(editor), a);
    QVERIFY(window.ModifiedFlag());
    // The About box is the one modal dialog asked for, and nothing came up that the test had not
    // scripted.
    QCOMPARE(editor.Prompts().Asked(orlu::test::ScriptedPrompts::Kind::Modal).size(), size_t{1});
    QVERIFY(editor.Prompts().Unscripted().isEmpty());
  }
};

// Supplies a main function with a QApplication, which widgets need. The include after it brings in
// the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
