// The file commands: New, Open, Save, Save As, the close question and Discard Changes, with their
// status texts, captions and questions, their failures, and the order in which they call the pages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <thread>

#include "orlu_version.h"
#include "shell/group_page.h"
#include "shell/mission_files.h"
#include "support/editor_harness.h"
#include "vocabulary/naming.h"

using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::test::EditorHarness;
using Kind = orlu::test::ScriptedPrompts::Kind;

namespace {

// The store keeps the name as bytes in the file system's encoding; decodeName turns them back into
// a QString that can be compared with the paths the tests build.
QString MissionName(EditorHarness& editor) {
  return QFile::decodeName(QByteArray::fromStdString(editor.Store().MissionFileName()));
}

// A file that cannot be opened gives the same empty array as a file with no bytes.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the FIFO for writing and closes it at once, so that an editor that read it would get an
// empty file and the test would fail rather than wait; released at the end if nothing read it.
class EmptyWriter {
 public:
  // Opening a FIFO for writing blocks until some reader opens it, so this runs on a thread of its
  // own. The name is encoded before the thread starts, because the thread reads it through this.
  explicit EmptyWriter(const QString& fifo) : m_fifo(QFile::encodeName(fifo)) {
    m_thread = std::thread([this] {
      const int fd = ::open(m_fifo.constData(), O_WRONLY);
      if (fd >= 0) ::close(fd);
    });
  }
  ~EmptyWriter() {
    // A non-blocking open for reading succeeds even with no writer, and it releases a writer that
    // still waits. It must come before join(), which would otherwise wait forever, and stay open
    // until after it, in case the thread has not yet reached its own open.
    const int reader = ::open(m_fifo.constData(), O_RDONLY | O_NONBLOCK);
    m_thread.join();
    if (reader >= 0) ::close(reader);
  }
  // The thread holds a pointer to this object, so the object must stay where it was built.
  EmptyWriter(const EmptyWriter&) = delete;
  EmptyWriter& operator=(const EmptyWriter&) = delete;

 private:
  QByteArray m_fifo;
  std::thread m_thread;
};

// Question texts of the largest length in every slot: more than a mission file can hold.
void MakeTooLargeToSave(orlu::store::MissionStore& store) {
  // Eight such texts already make 32,760 characters, more than the 32,001 bytes that the
  // failed-load test gives as the most a file may hold.
  for (std::string& text : store.Tables().QuestionTexts) text.assign(4095, 'q');
}

// A code without a row in the table gives an empty name instead of reading past the table.
QString IffName(const orlu::vocabulary::Vocabulary& vocabulary, uint8_t code) {
  const auto row = orlu::vocabulary::RowOf(vocabulary.IffTable(), code);
  return row ? QString::fromLatin1(vocabulary.IffTable()[*row].LongName) : QString();
}

// A group page whose group steps log their calls.
class RecordingGroupPage : public orlu::shell::GroupPage {
 public:
  RecordingGroupPage(orlu::shell::TXOrlu& window, QStringList& log)
      : GroupPage(window.Context(), window.GroupList(), window.Notebook(MainPage::Group)), m_log(log) {}
  // This step logs and then runs the real one, so the group page is still emptied. The other two
  // overrides only log.
  void ShowNewMission() override {
    m_log << "group.new";
    GroupPage::ShowNewMission();
  }
  void MissionOpened() override { m_log << "group.opened"; }

 protected:
  // The group number goes into the log, so a test can tell which group was loaded; no control is
  // filled.
  void LoadGroup(int k) override { m_log << QString("group.load %1").arg(k); }

 private:
  QStringList& m_log;
};

// A page that does nothing but log. Its new-mission entry also records the name of IFF code 4 at
// that moment, which shows whether the names had been reset before or after this page was called.
class RecordingPage : public orlu::shell::EditorPage {
 public:
  RecordingPage(QString name, QStringList& log, orlu::shell::EditorContext& context)
      : m_name(std::move(name)), m_log(log), m_context(context) {}
  void ShowNewMission() override { m_log << m_name + ".new " + IffName(m_context.vocabulary, 4); }
  void LoadPage() override { m_log << m_name + ".load"; }
  void MissionOpened() override { m_log << m_name + ".opened"; }

 private:
  QString m_name;
  // The recording pages share one list, so it shows the order of calls across pages and not just
  // within one.
  QStringList& m_log;
  orlu::shell::EditorContext& m_context;
};

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

  // The editor started on a copy of a corpus mission named `name`; empty when the corpus is absent.
  QString StartOn(EditorHarness& editor, const QString& corpusName, const QString& name) {
    const QString source = orlu::test::CorpusMission(corpusName);
    // This returns before the editor is started, so a caller that gets an empty path must skip the
    // test before it uses the window.
    if (source.isEmpty()) return {};
    const QString copy = editor.Copy(source, name);
    editor.Started({copy});
    editor.Painted();  // the start-up mission is recorded once the window is on screen
    return copy;
  }

 private slots:
  // Tests here close the main window. By default Qt would then ask the application to quit, which
  // could cut short the event loops that later tests wait in.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void OpenWithUnsavedChangesCancelledShowsNoDialog() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(Answer::Cancel);
    window.Open1Click();
    QCOMPARE(editor.Prompts().Asked(Kind::YesNoCancel).front().text,
             QString("Do you want to save changes to [untitled]?"));
    QVERIFY(editor.Prompts().Asked(Kind::OpenFile).empty());
    // Cancelling at the save question leaves the text of the load that was begun; cancelling in
    // the file dialog, as the next test does, replaces it with "Load Cancelled."
    QCOMPARE(editor.StatusText(), QString("Loading Mission"));
    QVERIFY(window.ModifiedFlag());
  }

  void OpenCancelledInTheDialog() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // An empty optional stands for a dialog that the user cancelled.
    editor.Prompts().AnswerOpenFile(std::nullopt);
    window.Open1Click();
    QCOMPARE(editor.StatusText(), QString("Load Cancelled."));
    const auto requests = editor.Prompts().Asked(Kind::OpenFile);
    QCOMPARE(requests.size(), size_t{1});
    QCOMPARE(requests.front().request.title, QString("Open Mission"));
    QCOMPARE(requests.front().request.filters, (QStringList{"TIE Fighter Missions (*.tie)", "All files (*)"}));
    QCOMPARE(requests.front().request.directory, QDir::homePath());  // "c:\" does not exist here
    QVERIFY(editor.Prompts().Asked(Kind::YesNoCancel).empty());      // nothing to save
  }

  void OpenAfterYesAndACancelledSaveAsStops() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(Answer::Yes);
    // The mission is untitled, so Yes leads to the Save As dialog. Cancelling that must stop the
    // whole Open, or the changes the user wanted to save would be lost.
    editor.Prompts().AnswerSaveFile(std::nullopt);
    window.Open1Click();
    QCOMPARE(editor.StatusText(), QString("Save Cancelled"));
    QVERIFY(editor.Prompts().Asked(Kind::OpenFile).empty());
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(window.windowTitle(), QString("Orlu " ORLU_VERSION " [untitled]*"));  // unsaved changes are marked
  }

  void OpenAfterYesAndAFailedSaveStops() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    // The bytes are read before the failing save, so that the last check can show the file was not
    // cut short or partly written.
    const QByteArray before = Bytes(a);
    orlu::shell::TXOrlu& window = editor.Window();
    MakeTooLargeToSave(editor.Store());
    // The tables were filled directly in the store; this change is what puts the mission in the
    // changed state that makes Open ask.
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(Answer::Yes);
    window.Open1Click();
    QCOMPARE(editor.Prompts().Errors().size(), 1);
    QVERIFY(editor.Prompts().Asked(Kind::OpenFile).empty());
    QCOMPARE(editor.StatusText(), "Saving Mission " + a + " failed.");
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(Bytes(a), before);
  }

  void OpenShowsTheMission() {
    ORLU_CORPUS_MISSION(second, "B2M1FW.TIE");
    EditorHarness editor;
    QVERIFY(!StartOn(editor, "B1M1FM.TIE", "A.TIE").isEmpty());
    // The second mission lies in a folder of its own. With both in one folder, the later checks
    // could not tell whether the dialog directory had followed the opened file.
    QDir().mkpath(editor.Path("other"));
    const QString b = editor.Copy(second, "other/B.TIE");
    orlu::shell::TXOrlu& window = editor.Window();
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(Answer::No);
    editor.Prompts().AnswerOpenFile(b);
    window.Open1Click();

    // Opening puts the bare file name in the caption, whereas Save As puts the full path there, as
    // the Save As tests expect.
    QCOMPARE(window.windowTitle(), QString("Orlu - B.TIE"));
    QCOMPARE(MissionName(editor), b);
    QCOMPARE(editor.StatusText(), "Loaded " + b + ".");
    QVERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.ModifText(), QString());
    QVERIFY(editor.SettingsText().contains("Default=" + b.toUtf8() + "\n"));  // written at once
    QCOMPARE(window.DialogDirectory(), editor.Path("other"));
    QVERIFY(editor.Find<QTabBar>("XTab")->isVisible());
    QVERIFY(editor.Find<QTabWidget>("XTabGrp")->isVisible());

    const orlu::store::MissionTables& tables = editor.Store().Tables();
    const QListWidget& list = window.GroupList();
    QCOMPARE(list.count(), int{tables.GroupCount});
    for (int i = 0; i < list.count(); ++i)
      QCOMPARE(list.item(i)->text(), QString::fromLatin1(orlu::vocabulary::GroupLabel(tables, i)));
    // No row is selected although the store's current group is 0, so the list's selection must not
    // be taken for the current group.
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(editor.Store().CurrentGroup(), 0);
    // The group controls are bound once a mission is open; after New the same query must answer
    // the opposite.
    const auto* groups = dynamic_cast<orlu::shell::GroupPage*>(window.Page(MainPage::Group));
    QVERIFY(groups != nullptr && !groups->ControlsUnbound());

    // The second Open is cancelled at once. It is there to see which directory the dialog is given
    // after a load from another folder.
    editor.Prompts().AnswerOpenFile(std::nullopt);
    window.Open1Click();
    QCOMPARE(editor.Prompts().Asked(Kind::OpenFile).back().request.directory, editor.Path("other"));
  }

  void SaveOnANewMissionRunsSaveAs() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    editor.ChangeMission();
    const QString n = editor.Path("NEW.TIE");
    editor.Prompts().AnswerSaveFile(n);
    window.Save1Click();
    const auto requests = editor.Prompts().Asked(Kind::SaveFile);
    QCOMPARE(requests.size(), size_t{1});
    QCOMPARE(requests.front().request.title, QString("Save Mission As"));
    QVERIFY(QFileInfo(n).isFile());
    QCOMPARE(window.windowTitle(), "Orlu - " + n);
    QCOMPARE(editor.StatusText(), "Saved " + n + ".");
    QVERIFY(!window.ModifiedFlag());
    // Save As makes the new file the default mission and writes that to the settings straight
    // away, while the window is still open.
    QVERIFY(editor.SettingsText().contains("Default=" + n.toUtf8() + "\n"));
    QCOMPARE(window.DialogDirectory(), editor.Path(""));
    QVERIFY(editor.Prompts().Asked(Kind::YesNo).empty());  // a new file: no overwrite question
  }

  void SaveAsOntoAnExistingFile_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("answered No") << false;
    QTest::newRow("answered Yes") << true;
  }

  void SaveAsOntoAnExistingFile() {
    QFETCH(bool, overwrite);
    ORLU_CORPUS_MISSION(second, "B2M1FW.TIE");
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    const QString b = editor.Copy(second, "B.TIE");
    const QByteArray aBytes = Bytes(a);
    const QByteArray bBytes = Bytes(b);
    orlu::shell::TXOrlu& window = editor.Window();
    // Two changes that cancel out leave the tables as opened but the mission still marked as
    // changed, so both a refused save and byte-for-byte output can be checked.
    editor.ChangeMission();
    editor.ChangeMission();  // changed, and back: unsaved steps, the opened bytes
    editor.Prompts().AnswerSaveFile(b);
    editor.Prompts().AnswerYesNo(overwrite);
    window.SaveAs1Click();

    // The question comes from the editor itself: the file dialog is configured not to ask about
    // overwriting.
    QCOMPARE(editor.Prompts().Asked(Kind::YesNo).front().text, "Do you want to overwrite existing file " + b + "?");
    if (overwrite) {
      QCOMPARE(Bytes(b), aBytes);  // an unedited mission saves byte for byte
      QCOMPARE(MissionName(editor), b);
      QCOMPARE(window.windowTitle(), "Orlu - " + b);
      QCOMPARE(editor.StatusText(), "Saved " + b + ".");
      QVERIFY(!window.ModifiedFlag());
    } else {
      // After No, everything stays as it was before the command: the other file's bytes, the
      // mission's own name and the changed mark. Only the status text of the begun save remains.
      QCOMPARE(Bytes(b), bBytes);
      QCOMPARE(MissionName(editor), a);
      QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE*"));  // unsaved changes are marked
      QCOMPARE(editor.StatusText(), QString("Saving Mission"));
      QVERIFY(window.ModifiedFlag());
    }
  }

  void AFailedSaveAsKeepsNameCaptionAndSettings() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    editor.ChangeMission();
    // The folder does not exist, so there is no file to ask about overwriting and the failure
    // comes from the write itself.
    const QString unreachable = editor.Path("no-such-folder/C.TIE");
    editor.Prompts().AnswerSaveFile(unreachable);
    window.SaveAs1Click();
    QCOMPARE(editor.Prompts().Errors().size(), 1);
    QCOMPARE(editor.StatusText(), "Saving Mission " + unreachable + " failed.");
    // The new name may be taken over only after a successful write. If it were set earlier, the
    // next plain Save would go to a path that has just failed.
    QCOMPARE(MissionName(editor), a);
    QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE*"));  // unsaved changes are marked
    QVERIFY(editor.SettingsText().contains("Default=" + a.toUtf8() + "\n"));
    QCOMPARE(window.DialogDirectory(), editor.Path(""));
    QVERIFY(window.ModifiedFlag());
  }

  void SaveWritesTheFileAndClearsTheChangedState() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    // Group 1: the group pages hold group 0's values and write them back on Save.
    editor.Store().Tables().GroupTable[1].Name = "Renamed";
    editor.ChangeMission();
    QCOMPARE(editor.ModifText(), QString("Changed"));
    window.Save1Click();
    QCOMPARE(editor.StatusText(), "Saved " + a + ".");
    QVERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.ModifText(), QString());
    // "Renamed" has 7 letters, so a length of 8 takes in the zero that ends the literal, and the
    // comparison covers the terminator in the file as well.
    QCOMPARE(Bytes(a).mid(orlu::store::layout::GroupStart(1), 8),
             QByteArray("Renamed", 8));  // the second group's name, zero-terminated
    // Saving under a known name needs no dialog, question or error message, so the log of prompts
    // stays empty.
    QVERIFY(editor.Prompts().Log().empty());
  }

  void AFailedLoadKeepsTheMission() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    const int rows = window.GroupList().count();
    const QString big = editor.Path("BIG.TIE");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte above the limit of 32,001, the smallest size that must be refused.
    file.write(QByteArray(32002, 'x'));
    file.close();
    editor.ChangeMission();
    // No gives up the changes for the sake of the new mission. As that one fails to load, the old
    // mission stays with its changes and is still marked as changed, which the checks below
    // expect.
    editor.Prompts().AnswerYesNoCancel(Answer::No);
    editor.Prompts().AnswerOpenFile(big);
    window.Open1Click();

    QCOMPARE(editor.Prompts().Errors(),
             QStringList{"Range check error: BIG.TIE: the file holds 32,002 bytes (at most 32,001)"});
    QCOMPARE(editor.StatusText(), "Loading Mission " + big + " failed.");
    QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE*"));  // the changes kept are still unsaved
    QCOMPARE(MissionName(editor), a);
    // The list still has the rows of the old mission: a load that fails must not have emptied the
    // pages first.
    QCOMPARE(window.GroupList().count(), rows);
    QVERIFY(window.ModifiedFlag());
    QVERIFY(editor.SettingsText().contains("Default=" + a.toUtf8() + "\n"));
  }

  // A FIFO would hold the editor until something writes into it: every way of opening refuses it
  // before reading, keeps the mission and says what the path is.
  void EveryWayOfOpeningRefusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("File > Open") << "open";
    QTest::newRow("a recent file") << "recent";
    QTest::newRow("a drop") << "drop";
    QTest::newRow("the start-up argument") << "start-up";
  }

  void EveryWayOfOpeningRefusesWhatIsNotARegularFile() {
    QFETCH(QString, way);
    EditorHarness editor;
    const QString fifo = editor.Path("PIPE.TIE");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // It is declared after the harness and so destroyed before it. Its destructor opens the FIFO
    // by path, which needs the path to be there still.
    const EmptyWriter writer(fifo);
    const QString why = fifo + " is not a regular file";
    // No mission was open before the start, so this way is checked apart: the status line holds
    // the reason itself, and the window shows the untitled new mission.
    if (way == "start-up") {
      orlu::shell::TXOrlu& window = editor.Started({fifo});
      QCOMPARE(editor.StatusText(), why);
      QCOMPARE(window.windowTitle(), QLatin1String(orlu::shell::kNewMissionCaption));
      QCOMPARE(MissionName(editor), QString("[untitled]"));
      return;
    }
    // The recent files are read when the editor starts, so the entry has to be in the settings
    // before that.
    if (way == "recent") editor.WriteSettings("[Recent]\nFile1=" + fifo.toUtf8() + "\n");
    orlu::shell::TXOrlu& window = editor.Started();
    const QString a = editor.NewMissionFile("A.TIE");
    // A regular mission is opened first, so that the checks at the end can show it survived the
    // refusal.
    QVERIFY(window.OpenMission(a));
    if (way == "open") {
      editor.Prompts().AnswerOpenFile(fifo);
      window.Open1Click();
    } else if (way == "recent") {
      editor.Find<QAction>("Recent2")->trigger();  // below A.TIE, just opened
    } else {
      QMimeData data;
      // A drop carries its files as URLs, so the path is wrapped as a local file URL.
      data.setUrls({QUrl::fromLocalFile(fifo)});
      const QPoint centre = window.rect().center();
      QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&window, &enter);
      // The drag is accepted even though it holds a FIFO: the refusal comes when the path is
      // opened, not while it is dragged.
      QVERIFY(enter.isAccepted());
      QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&window, &drop);
      QCoreApplication::processEvents();  // the drop opens from the event loop
    }
    // The three ways share these checks: one error with the bare reason, a status text that names
    // the path, and the mission opened before still in place.
    QCOMPARE(editor.Prompts().Errors(), QStringList{why});
    QCOMPARE(editor.StatusText(), "Loading Mission " + fifo + " failed.");
    QCOMPARE(MissionName(editor), a);
    QCOMPARE(window.windowTitle(), QString("Orlu - A.TIE"));
  }

  void AFailedSaveKeepsTheChangedStateAndTheOldFile() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    const QByteArray before = Bytes(a);
    orlu::shell::TXOrlu& window = editor.Window();
    // This comes after the bytes were read and before the save, so the file on disk is still the
    // one opened while the tables no longer fit into a file.
    MakeTooLargeToSave(editor.Store());
    editor.ChangeMission();
    window.Save1Click();
    QCOMPARE(editor.Prompts().Errors().size(), 1);
    QVERIFY(!editor.Prompts().Errors().front().isEmpty());
    QCOMPARE(editor.StatusText(), "Saving Mission " + a + " failed.");
    QVERIFY(window.ModifiedFlag());
    // The mark in the status area must agree with the flag: after a failed save both still say
    // that there are changes.
    QCOMPARE(editor.ModifText(), QString("Changed"));
    QCOMPARE(Bytes(a), before);
  }

  void NewAsksToSaveChanges_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saveAsChosen");  // for Yes on the untitled mission
    QTest::addColumn<bool>("expectNew");
    QTest::newRow("Cancel keeps the mission") << Answer::Cancel << false << false;
    QTest::newRow("No discards the changes") << Answer::No << false << true;
    QTest::newRow("Yes with a cancelled Save As keeps the mission") << Answer::Yes << false << false;
    QTest::newRow("Yes with a completed Save As starts anew") << Answer::Yes << true << true;
  }

  void NewAsksToSaveChanges() {
    QFETCH(Answer, answer);
    QFETCH(bool, saveAsChosen);
    QFETCH(bool, expectNew);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // A marker in the tables: a new mission resets the faction names, so finding "Kept" later
    // means that the old mission is still there.
    editor.Store().Tables().FactionNames[0] = "Kept";
    editor.ChangeMission();
    editor.Prompts().AnswerYesNoCancel(answer);
    const QString saved = editor.Path("SAVED.TIE");
    // An answer for the Save As dialog is queued just for Yes, the one reply that opens it. With
    // another reply it would be left over and fail the last check.
    if (answer == Answer::Yes) editor.Prompts().AnswerSaveFile(saveAsChosen ? std::optional(saved) : std::nullopt);
    window.New1Click();

    QCOMPARE(editor.Prompts().Asked(Kind::YesNoCancel).front().text,
             QString("Do you want to save changes to [untitled]?"));
    QCOMPARE(window.windowTitle(),
             QString(expectNew ? "Orlu " ORLU_VERSION " [untitled]" : "Orlu " ORLU_VERSION " [untitled]*"));
    // For Yes with a completed Save As, expectNew is true: the marker must be gone, the flag clear
    // and the saved file present. For Cancel all three are the other way round.
    QCOMPARE(editor.Store().Tables().FactionNames[0] == "Kept", !expectNew);
    QCOMPARE(window.ModifiedFlag(), !expectNew);
    QCOMPARE(QFileInfo(saved).isFile(), saveAsChosen);
    QVERIFY(editor.Prompts().AllAnswersUsed());
  }

  void NewEmptiesThePages() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    // This moves the editor to another page and leaves that command's status text, so that the
    // checks for page 0 and "New mission." cannot pass merely because nothing had changed.
    window.PageCommand(MainPage::Briefing, 2);
    window.New1Click();
    QCOMPARE(window.windowTitle(), QString("Orlu " ORLU_VERSION " [untitled]"));
    QCOMPARE(MissionName(editor), QString("[untitled]"));
    QCOMPARE(editor.StatusText(), QString("New mission."));  // not what the last command said
    QCOMPARE(window.GroupList().count(), 0);
    QVERIFY(editor.Find<QTabWidget>("XTabGrp")->isHidden());
    // The tab bar and the stack of pages are separate widgets, so each is checked for having gone
    // back to the first page.
    QCOMPARE(editor.Find<QTabBar>("XTab")->currentIndex(), 0);
    QCOMPARE(editor.Find<QStackedWidget>("XNote")->currentIndex(), 0);
    QVERIFY(window.Actions().AddGroup->isEnabled());
    QVERIFY(!window.ModifiedFlag());
    const auto* groups = dynamic_cast<orlu::shell::GroupPage*>(window.Page(MainPage::Group));
    QVERIFY(groups != nullptr && groups->ControlsUnbound());
    QVERIFY(editor.Prompts().Log().empty());
  }

  void TheCloseQuestion_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("saveAsChosen");
    QTest::addColumn<bool>("closes");
    // The answer in this row is a filler: without changes no answer is queued and none may be
    // needed.
    QTest::newRow("no changes: closes without asking") << false << Answer::Cancel << false << true;
    QTest::newRow("Cancel stays open") << true << Answer::Cancel << false << false;
    QTest::newRow("No closes") << true << Answer::No << false << true;
    QTest::newRow("Yes and a cancelled Save As stays open") << true << Answer::Yes << false << false;
    QTest::newRow("Yes and a completed Save As closes") << true << Answer::Yes << true << true;
  }

  void TheCloseQuestion() {
    QFETCH(bool, modified);
    QFETCH(Answer, answer);
    QFETCH(bool, saveAsChosen);
    QFETCH(bool, closes);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    if (modified) editor.ChangeMission();
    const QString saved = editor.Path("SAVED.TIE");
    if (modified) editor.Prompts().AnswerYesNoCancel(answer);
    if (answer == Answer::Yes) editor.Prompts().AnswerSaveFile(saveAsChosen ? std::optional(saved) : std::nullopt);

    // close() returns false when the window refuses the close, so the return value shows the
    // outcome of the question directly.
    QCOMPARE(window.close(), closes);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(QFileInfo(saved).isFile(), saveAsChosen);
    // The settings are written when the window closes, and only then.
    QCOMPARE(!editor.SettingsText().isEmpty(), closes);
    QVERIFY(editor.Prompts().AllAnswersUsed());
    // Together the two checks bind the prompts from both sides: no queued answer is left over, and
    // no question came up that the test had not planned.
    QVERIFY(editor.Prompts().Unscripted().isEmpty());
  }

  void TheCommandsCallThePagesInOrder() {
    EditorHarness editor;
    const QString source = orlu::test::CorpusMission("B1M1FM.TIE");
    if (source.isEmpty()) QSKIP("no mission corpus");
    const QString a = editor.Copy(source, "A.TIE");
    QStringList log;
    // Create() builds the window without starting it. The recording pages have to be installed
    // between the two steps, so that the start already runs with them.
    orlu::shell::TXOrlu& window = editor.Create();
    window.InstallPage(MainPage::Group, std::make_unique<RecordingGroupPage>(window, log));
    window.InstallPage(MainPage::Mission, std::make_unique<RecordingPage>("mission", log, window.Context()));
    window.InstallPage(MainPage::Briefing, std::make_unique<RecordingPage>("briefing", log, window.Context()));
    editor.Start();
    // The name is set after the start and before New, so that "Pirates" in the log means the old
    // names were still in force and "Red" means they had been reset.
    editor.Vocabulary().SetIffName(4, "Pirates");
    // Starting the editor calls the pages too; clearing drops those entries, so each check sees
    // just the calls of its own command.
    log.clear();

    window.New1Click();
    // The IFF names of a new mission come between the Mission and the Briefing page.
    QCOMPARE(log, (QStringList{"group.new", "mission.new Pirates", "briefing.new Red"}));

    log.clear();
    QVERIFY(window.OpenMission(a));
    // All pages are loaded before the first one is told that the mission is open, so a page can
    // rely on the others being filled when MissionOpened() runs.
    QCOMPARE(log, (QStringList{"group.load 0", "mission.load", "briefing.load", "group.opened", "mission.opened",
                               "briefing.opened"}));
    QVERIFY(!window.ModifiedFlag());

    // Saving writes the document; no page has anything of its own to store.
    editor.ChangeMission();
    log.clear();
    window.Save1Click();
    QVERIFY2(!window.ModifiedFlag(), qPrintable(editor.Prompts().Errors().join(';') + editor.StatusText()));
    QCOMPARE(log, QStringList{});

    log.clear();
    // Discard Changes reloads the page that was last switched to, and no other: one entry for
    // Mission, then one for Group. Switching by itself logs nothing.
    window.PageCommand(MainPage::Mission, 1);
    window.SBCancelClick();
    window.PageCommand(MainPage::Group, 0);
    window.SBCancelClick();
    QCOMPARE(log, (QStringList{"mission.load", "group.load 0"}));
    QVERIFY(!window.ModifiedFlag());
    // Discard Changes drops the text still being typed, and what it wrote; what is in the history
    // stays changed.
    QLineEdit field;
    // The edit flips the value instead of setting it, so it is a real change whatever the mission
    // holds.
    const auto type = [&] {
      window.Document().Type(&field, {orlu::shell::DocumentChange::Kind::GoalSets}, QStringLiteral("Typed"),
                             [](orlu::store::MissionTables& t) { t.GlobalGoalAnd[1] = !t.GlobalGoalAnd[1]; });
    };
    // Read before the first typing, this is the value that discarding has to bring back.
    const bool opened = editor.Store().Tables().GlobalGoalAnd[1];
    type();
    window.SBCancelClick();
    QVERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.Store().Tables().GlobalGoalAnd[1], opened);
    // This change goes into the history before the typing starts. Discarding then removes the
    // typed part alone, so the flag has to stay set, unlike in the round above.
    editor.ChangeMission();
    type();
    window.SBCancelClick();
    QVERIFY(window.ModifiedFlag());
  }

  // Another program replaces the open file (as orlu-mission and the editor save: a new file renamed
  // over it): the editor says so and reloads it when told; a save over it asks first.
  void AFileChangedByAnotherProgramIsOfferedAgainAndNotOverwrittenUnasked() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    const auto replace = [&](const QByteArray& bytes) {
      const QString next = editor.Path(".A.TIE.new");
      QFile file(next);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
      // Closing writes out what is still buffered; it must come before the rename, or the editor
      // could find an incomplete file under the mission's name.
      file.close();
      QVERIFY(std::rename(QFile::encodeName(next).constData(), QFile::encodeName(a).constData()) == 0);
    };
    // The editor's own save is not another program's.
    editor.ChangeMission();
    QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);
    // A question that must not come cannot be waited for, so the test gives a late change notice
    // 200 ms to arrive.
    QTest::qWait(200);
    QVERIFY(editor.Prompts().Asked(Kind::YesNo).empty());

    // The mission as another program saves it, with group 0 renamed.
    const auto renamed = [&](const char* name) {
      // A separate store reads the file as it is on disk at that moment, so the result is a valid
      // mission that differs from the file in one name. An empty array means that loading or
      // building failed.
      orlu::store::MissionStore core;
      if (!core.LoadMissionFile(QFile::encodeName(a).toStdString()).ok()) return QByteArray();
      core.Tables().GroupTable[0].Name = name;
      if (!core.BuildImage().ok()) return QByteArray();
      return QByteArray(reinterpret_cast<const char*>(core.Image().bytes().data()), core.ImageSize());
    };
    QByteArray other = renamed("Other");
    // The answer is queued before the file is replaced, because the question comes up from the
    // event loop while the test waits below.
    editor.Prompts().AnswerYesNo(false);
    replace(other);
    QTRY_COMPARE(editor.Prompts().Asked(Kind::YesNo).size(), size_t{1});
    QCOMPARE(editor.Prompts().Asked(Kind::YesNo).front().text, a + " has been changed by another program. Reload it?");
    // Kept, and then a save asks before it writes over the other program's bytes.
    editor.ChangeMission();
    // Saying No to the reload does not settle the matter: the save must ask once more, and No to
    // that counts as a cancelled save, not a failed one.
    editor.Prompts().AnswerYesNo(false);
    QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Cancelled);
    QCOMPARE(Bytes(a), other);
    QVERIFY(
        editor.Prompts().Asked(Kind::YesNo).back().text.startsWith(a + " has been changed by another program since"));

    // Changed again and reloaded: the question about unsaved changes first.
    other = renamed("Another");
    // Two questions are expected in turn: Yes to the reload, then No to saving the change made
    // above, which is still unsaved.
    editor.Prompts().AnswerYesNo(true);
    editor.Prompts().AnswerYesNoCancel(Answer::No);
    replace(other);
    // The flag is set until the reload has replaced the mission, so waiting for it to clear is
    // waiting for the reload to finish.
    QTRY_VERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.Prompts().Asked(Kind::YesNoCancel).size(), size_t{1});
    // The image in memory is compared with the bytes the other program wrote, so the reload is
    // proved for the whole file and not just for the renamed group.
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(editor.Store().Image().bytes().data()), editor.Store().ImageSize()),
        other);
  }

  // A save the mission's own limits refuse names the place, says so in the status line, and
  // leaves the file and the changed state as they were.
  void ARefusedSaveNamesThePlaceAndKeepsTheFile() {
    EditorHarness editor;
    const QString a = StartOn(editor, "B1M1FM.TIE", "A.TIE");
    if (a.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Window();
    const QByteArray before = Bytes(a);
    // The edit goes through the document, which marks the mission as changed itself, so no
    // ChangeMission() call is needed here.
    window.Document().EditMessage(0, QStringLiteral("Long"),
                                  [](orlu::store::TMessageRecord& m) { m.Text = std::string(64, 'x'); });
    window.Save1Click();
    QCOMPARE(editor.Prompts().Errors().size(), 1);
    // The message counts from one while the edit used index 0, so message 0 appears as "in-flight
    // message 1".
    QVERIFY2(editor.Prompts().Errors().front().contains(QStringLiteral("in-flight message 1 has 64 characters")),
             qPrintable(editor.Prompts().Errors().front()));
    QCOMPARE(editor.StatusText(), QStringLiteral("Saving Mission %1 failed.").arg(a));
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(Bytes(a), before);
  }

  void TheMissionDialogsMatchAnyLetterCaseAndAddNothing_data() {
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    QTest::addColumn<QFileDialog::FileMode>("fileMode");
    QTest::newRow("open") << QFileDialog::AcceptOpen << QFileDialog::ExistingFile;
    QTest::newRow("save") << QFileDialog::AcceptSave << QFileDialog::AnyFile;
  }

  void TheMissionDialogsMatchAnyLetterCaseAndAddNothing() {
    QFETCH(QFileDialog::AcceptMode, mode);
    QFETCH(QFileDialog::FileMode, fileMode);
    QFileDialog dialog;
    // The dialog is configured but not shown, so its settings can be checked without anyone
    // answering it.
    orlu::shell::ConfigureMissionFileDialog(dialog, mode, orlu::shell::MissionFileFilters());
    QCOMPARE(dialog.acceptMode(), mode);
    QCOMPARE(dialog.fileMode(), fileMode);
    // Qt's own dialog compares name filters without regard to letter case.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(!(dialog.filter() & QDir::CaseSensitive));
    // Save As asks its own overwrite question; with the dialog asking as well, the user would have
    // to answer twice.
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // With no default suffix, a name typed without an extension is kept exactly as typed.
    QCOMPARE(dialog.defaultSuffix(), QString());
    QCOMPARE(dialog.selectedNameFilter(), QString("TIE Fighter Missions (*.tie)"));
  }
};

// QTEST_MAIN supplies the application object that the windows need. The moc output is included
// after the class because Q_OBJECT is used in this source file.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
