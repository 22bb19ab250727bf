// Recovery copies: an unsaved mission is copied and the copy goes with the changes; the copies of
// editors that are gone are offered at start, and what Yes recovers saves as the edits would; a
// copy that cannot be read is reported and kept. The kill cases run real editors as child
// processes and kill them.
#include "shell/recovery.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

#include "recovery_edits.h"
#include "shell/mission_document.h"
#include "store/recovery_copy.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"

using orlu::shell::Answer;
using orlu::test::EditorHarness;
using orlu::test::ScriptedPrompts;

namespace {

constexpr int kWaitMs = 20000;  // how long a copy may take on a busy machine; nothing is timed

// The store's functions take a path as a std::string of bytes in the file system's encoding, not
// as a QString.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Only names ending in .orlu-copy count, so lock files and copies set aside as .damaged are left
// out. A folder that does not exist yet gives an empty list.
QStringList Copies(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.orlu-copy")}, QDir::Files, QDir::Name);
}

// Gives the file as the same type CoreEditedBytes returns, so that the two compare directly.
std::vector<uint8_t> Bytes(const QString& path) {
  const QByteArray bytes = orlu::test::FileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A copy left by an editor that is gone (no lock file holds it).
QString LeaveCopy(const QString& folder, const QString& id, const orlu::store::RecoveryCopy& copy) {
  // The folder may not exist yet, as this runs before an editor has started. A failed write ends
  // the whole run through qFatal, since QVERIFY returns without a value and cannot be used in a
  // function that returns one.
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(id + QStringLiteral(".orlu-copy"));
  if (!orlu::store::WriteRecoveryCopy(Native(path), copy)) qFatal("cannot write a copy");
  return path;
}

// A real editor in a process of its own. The constructor starts it, Ready waits until its recovery
// copy holds all its edits, and Kill ends it with no chance to tidy up.
class Child {
 public:
  Child(const QString& folder, const QString& mission, const QString& temp) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child run where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A killed process runs no destructors, so temporary files it made would stay behind. Under
    // `temp` they go when the test's own temporary folder is removed.
    env.insert(QStringLiteral("TMPDIR"), temp);
    m_process.setProcessEnvironment(env);
    m_process.start(QStringLiteral(ORLU_RECOVERY_CHILD), {folder, mission});
  }
  // A failed QVERIFY returns early from the test, so a child that is still running is ended here.
  ~Child() {
    if (m_process.state() != QProcess::NotRunning) Kill();
  }
  // Waits for a whole line, since the output may arrive in pieces. The time limit holds for each
  // wait, not for all of them together, and a child that exits without a line gives false.
  // Trimming takes off the line end before the comparison.
  bool Ready() {
    while (!m_process.canReadLine())
      if (!m_process.waitForReadyRead(kWaitMs)) return false;
    return m_process.readLine().trimmed() == "ready";
  }
  // SIGKILL cannot be caught, so the child leaves its copy and its lock file as they were at that
  // moment, as a crash would.
  void Kill() {
    ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
    m_process.waitForFinished(kWaitMs);  // reaped: the lock's process is gone
  }

 private:
  QProcess m_process;
};

}  // namespace

// Qt Test runs the slots in the order declared here. A slot whose name ends in _data is not a
// test: it gives the rows with which the slot of the same name is run.
class RecoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void AnEditIsCopiedAndSaveRemovesTheCopy();
  void TheCopiesGoWithTheChanges_data();
  void TheCopiesGoWithTheChanges();
  void NoCopyWhenTurnedOff();
  void TurningCopiesOffInOptionsRemovesTheCopy();
  void ACopyOfAGoneEditorIsOffered_data();
  void ACopyOfAGoneEditorIsOffered();
  void CopiesAreOfferedNewestFirstAndWaitAfterAYes();
  void TheQuestionSaysWhenTheFileChangedOnDisk();
  void AnUntitledCopyIsOfferedAsUntitled();
  void DiscardChangesAfterARecoveryGoesBackToTheFile();
  void ACopyOfARunningEditorIsNotOffered();
  void ACopyThatCannotBeReadIsReportedAndKept_data();
  void ACopyThatCannotBeReadIsReportedAndKept();
  void AKilledEditorsEditsComeBackAsTheySave();
  void OnlyTheKilledEditorsCopyIsOffered();
};

void RecoveryTest::AnEditIsCopiedAndSaveRemovesTheCopy() {
  EditorHarness harness;
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  const std::vector<uint8_t> opened = Bytes(mission);
  auto& window = harness.Started({mission});
  // A widget deletes its children, but this field lives on the stack. It is declared after the
  // harness, so it is destroyed first and has left its parent by then.
  QLineEdit field(&window);
  orlu::test::EditEveryPage(window.Document(), field);
  const QString folder = harness.RecoveryFolder();
  // A copy may appear before it holds all the edits, because the typed text is still pending. So
  // the test waits first for the file, to learn its name, and then for its contents.
  QTRY_COMPARE_WITH_TIMEOUT(Copies(folder).size(), 1, kWaitMs);
  const std::string copyPath = Native(QDir(folder).filePath(Copies(folder).first()));
  const std::vector<uint8_t> expected = orlu::test::CoreEditedBytes(opened);
  QTRY_VERIFY_WITH_TIMEOUT(
      orlu::store::ReadRecoveryCopy(copyPath).ok() && orlu::store::ReadRecoveryCopy(copyPath)->mission == expected,
      kWaitMs);
  const orlu::store::RecoveryCopy copy = *orlu::store::ReadRecoveryCopy(copyPath);
  QCOMPARE(QString::fromStdString(copy.originalPath), mission);
  // The copy carries the stamp of the mission file as it was opened. Nothing has written to the
  // file since, so a stamp taken now must be equal.
  QVERIFY(copy.original == orlu::store::StampOf(Native(mission)));
  QCOMPARE(Bytes(mission), opened);  // the copy never touches the file

  window.Save1Click();
  // Saving also takes in the text that was typed last, so the file equals what the core gives for
  // all seven edits.
  QCOMPARE(Bytes(mission), expected);
  QTRY_VERIFY_WITH_TIMEOUT(Copies(folder).isEmpty(), kWaitMs);
}

void RecoveryTest::TheCopiesGoWithTheChanges_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("undo to the opened state") << QStringLiteral("undo");
  QTest::newRow("discard the pending text") << QStringLiteral("discard");
  QTest::newRow("new after No") << QStringLiteral("new");
  QTest::newRow("open after No") << QStringLiteral("open");
  QTest::newRow("exit after No") << QStringLiteral("exit");
}

void RecoveryTest::TheCopiesGoWithTheChanges() {
  QFETCH(QString, how);
  // The folder is declared outside the block, so it outlives the editor and can be looked at after
  // the harness is gone.
  const QTemporaryDir folder;
  {
    EditorHarness harness;
    harness.SetRecoveryFolder(folder.path());
    const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
    auto& window = harness.Started({mission});
    QLineEdit field(&window);
    if (how == QStringLiteral("discard")) {
      // The field keeps the focus, so that the typed step stays pending.
      field.show();
      QApplication::setActiveWindow(&window);
      field.setFocus();
      QTRY_VERIFY(field.hasFocus());
      // The typed text is the only change here, so discarding it leaves nothing unsaved.
      window.Document().Type(&field, {orlu::shell::DocumentChange::Kind::CompletionTexts}, QStringLiteral("Text"),
                             orlu::test::TypeCompletion);
    } else {
      harness.ChangeMission();
    }
    // The copy has to exist before it can be seen to go. Without this wait the checks for an empty
    // folder could pass because no copy had been made yet.
    QTRY_COMPARE_WITH_TIMEOUT(Copies(folder.path()).size(), 1, kWaitMs);
    if (how == QStringLiteral("undo")) {
      window.Document().Undo();
    } else if (how == QStringLiteral("discard")) {
      window.SBCancelClick();
    } else if (how == QStringLiteral("new")) {
      harness.Prompts().AnswerYesNoCancel(Answer::No);
      window.New1Click();
    } else if (how == QStringLiteral("open")) {
      // Both answers are needed: the question about unsaved changes comes first, then the dialog
      // for the file. The same mission is opened again, so the copy must go even though the path
      // stays the same.
      harness.Prompts().AnswerYesNoCancel(Answer::No);
      harness.Prompts().AnswerOpenFile(mission);
      window.Open1Click();
    } else {
      harness.Prompts().AnswerYesNoCancel(Answer::No);
      QVERIFY(window.close());
    }
    // After "exit" the window is closed, so that row is judged only by the folder once the harness
    // has gone.
    if (how != QStringLiteral("exit")) QVERIFY(!window.ModifiedFlag());
    if (how != QStringLiteral("exit")) QTRY_VERIFY_WITH_TIMEOUT(Copies(folder.path()).isEmpty(), kWaitMs);
  }
  // Nothing is waited for here: by the time the harness is destroyed, the folder must already be
  // empty.
  QVERIFY(Copies(folder.path()).isEmpty());
  QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());  // the lock goes too
}

void RecoveryTest::NoCopyWhenTurnedOff() {
  EditorHarness harness;
  harness.WriteSettings("[Options]\nKeepRecoveryCopies=0\n");
  auto& window = harness.Started();
  QVERIFY(!window.Settings().KeepRecoveryCopies);
  harness.ChangeMission();
  // That no copy appears cannot be polled for, so the test waits a fixed time, twice the delay
  // after which a step is copied.
  QTest::qWait(2 * orlu::shell::RecoveryCopies::kStepDelayMs);
  QVERIFY(Copies(harness.RecoveryFolder()).isEmpty());
}

void RecoveryTest::TurningCopiesOffInOptionsRemovesTheCopy() {
  EditorHarness harness;
  auto& window = harness.Started();
  harness.ChangeMission();
  QTRY_COMPARE_WITH_TIMEOUT(Copies(harness.RecoveryFolder()).size(), 1, kWaitMs);
  // Sets the check box through the real dialog and returns what it showed before. Each call thus
  // also checks that the dialog shows the setting in force: checked at first, unchecked after the
  // first call, checked again after the second.
  auto setKeep = [&](bool keep) {
    bool shown = true;
    // The handler is only stored here and runs when Options1Click opens the dialog, so it must be
    // given before the click. It captures `shown` by reference, which holds as the click returns
    // before setKeep does.
    harness.Prompts().AnswerModal([&](QDialog& dialog) {
      auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("CKeepCopies"));
      shown = box->isChecked();
      box->setChecked(keep);
      dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
      return dialog.result();
    });
    window.Options1Click();
    return shown;
  };
  QVERIFY(setKeep(false));  // on by default
  QVERIFY(!window.Settings().KeepRecoveryCopies);
  QTRY_VERIFY_WITH_TIMEOUT(Copies(harness.RecoveryFolder()).isEmpty(), kWaitMs);
  // On again, the unsaved mission is copied again.
  QVERIFY(!setKeep(true));
  QTRY_COMPARE_WITH_TIMEOUT(Copies(harness.RecoveryFolder()).size(), 1, kWaitMs);
  QVERIFY(setKeep(false) && !window.Settings().KeepRecoveryCopies);
  // The mission is still unsaved, so closing asks, whether copies are kept or not.
  harness.Prompts().AnswerYesNoCancel(Answer::No);
  QVERIFY(window.close());
  QVERIFY(harness.SettingsText().contains("KeepRecoveryCopies=0"));
}

void RecoveryTest::ACopyOfAGoneEditorIsOffered_data() {
  QTest::addColumn<Answer>("answer");
  QTest::newRow("Yes recovers") << Answer::Yes;
  QTest::newRow("No discards the copy") << Answer::No;
  QTest::newRow("Cancel keeps it") << Answer::Cancel;
}

void RecoveryTest::ACopyOfAGoneEditorIsOffered() {
  QFETCH(Answer, answer);
  EditorHarness harness;
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  const QString other = harness.NewMissionFile(QStringLiteral("OTHER.TIE"));
  const std::vector<uint8_t> opened = Bytes(mission);
  const std::vector<uint8_t> edited = orlu::test::CoreEditedBytes(opened);
  // In order: the mission's bytes, the path it was opened from, when the copy was taken, and the
  // stamp of the file at that path. The stamp is the file's present one, so the question says
  // nothing of a change on disk.
  orlu::store::RecoveryCopy copy{edited, Native(mission), QDateTime::currentSecsSinceEpoch(),
                                 orlu::store::StampOf(Native(mission))};
  const QString left = LeaveCopy(harness.RecoveryFolder(), QStringLiteral("4242-1"), copy);

  harness.Prompts().AnswerYesNoCancel(answer);
  // Another mission is named for the start, to show which of the two wins: it opens after No and
  // Cancel, and gives way to the recovered one after Yes.
  auto& window = harness.Started({other});
  const auto asked = harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel);
  QCOMPARE(asked.size(), size_t{1});
  // The time in the question is when the copy was taken, shown as local hours and minutes, and not
  // when the editor was started.
  QCOMPARE(asked[0].text, QStringLiteral("Orlu closed without saving MISSION.TIE (changed %1). Recover the unsaved "
                                         "changes?")
                              .arg(QDateTime::fromSecsSinceEpoch(copy.takenAt).toString(QStringLiteral("HH:mm"))));
  if (answer != Answer::Yes) {
    QCOMPARE(QString::fromStdString(harness.Store().MissionFileName()), other);  // opened as usual
    QVERIFY(!window.ModifiedFlag());
    // Both answers open the other mission, and only the copy tells them apart: No deletes it,
    // Cancel leaves it to be offered again.
    QCOMPARE(QFile::exists(left), answer == Answer::Cancel);
    return;
  }
  QCOMPARE(QString::fromStdString(harness.Store().MissionFileName()), mission);
  QVERIFY(window.ModifiedFlag());
  // The recovered mission counts as changed although there is no step to undo: the edits come back
  // as one state, not as the steps that led to it.
  QVERIFY(!window.Document().History().canUndo());
  QVERIFY(window.windowTitle().contains(QStringLiteral("MISSION.TIE")));
  QVERIFY(harness.StatusText().contains(QStringLiteral("OTHER.TIE was not opened")));
  // Recovering only loads the mission. The file keeps its old bytes until the save below.
  QCOMPARE(Bytes(mission), opened);
  // This editor's own copy takes the place of the one recovered.
  QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(left) && Copies(harness.RecoveryFolder()).size() == 1, kWaitMs);
  window.Save1Click();
  QCOMPARE(Bytes(mission), edited);
  QTRY_VERIFY_WITH_TIMEOUT(Copies(harness.RecoveryFolder()).isEmpty(), kWaitMs);
}

void RecoveryTest::CopiesAreOfferedNewestFirstAndWaitAfterAYes() {
  EditorHarness harness;
  const QString older = harness.NewMissionFile(QStringLiteral("OLDER.TIE"));
  const QString newer = harness.NewMissionFile(QStringLiteral("NEWER.TIE"));
  const QString newest = harness.NewMissionFile(QStringLiteral("NEWEST.TIE"));
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const QString folder = harness.RecoveryFolder();
  // Named so that the folder's order is not the copies' order.
  LeaveCopy(folder, QStringLiteral("1-1"),
            {Bytes(older), Native(older), now - 300, orlu::store::StampOf(Native(older))});
  // By name the folder gives OLDER, NEWEST, NEWER, while by age the order is NEWEST (now), NEWER
  // (60 seconds ago), OLDER (300 seconds ago). The two differ from the first copy on, so taking
  // the folder's order would show in the first question.
  LeaveCopy(folder, QStringLiteral("2-1"), {Bytes(newest), Native(newest), now, orlu::store::StampOf(Native(newest))});
  LeaveCopy(folder, QStringLiteral("3-1"),
            {Bytes(newer), Native(newer), now - 60, orlu::store::StampOf(Native(newer))});
  harness.Prompts().AnswerYesNoCancel(Answer::Cancel);
  harness.Prompts().AnswerYesNoCancel(Answer::Yes);
  harness.Started();
  const auto asked = harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel);
  // Cancel goes on to the next copy, and Yes ends the questions since a mission is now loaded.
  // With three copies and the answers Cancel and Yes, the oldest is not asked about.
  QCOMPARE(asked.size(), size_t{2});
  QVERIFY(asked[0].text.contains(QStringLiteral("NEWEST.TIE")));
  QVERIFY(asked[1].text.contains(QStringLiteral("NEWER.TIE")));
  QCOMPARE(QString::fromStdString(harness.Store().MissionFileName()), newer);
  QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("1-1.orlu-copy"))));  // waits for the next start
  QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("2-1.orlu-copy"))));
}

// The stamp kept in the copy is compared with that of the file as it is now. Here only the size
// differs, by one byte, and that is enough for the question to warn.
void RecoveryTest::TheQuestionSaysWhenTheFileChangedOnDisk() {
  EditorHarness harness;
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  orlu::store::FileStamp before = orlu::store::StampOf(Native(mission));
  before.size += 1;  // the file was another when the copy was begun
  LeaveCopy(harness.RecoveryFolder(), QStringLiteral("7-1"),
            {Bytes(mission), Native(mission), QDateTime::currentSecsSinceEpoch(), before});
  harness.Prompts().AnswerYesNoCancel(Answer::Cancel);
  harness.Started();
  const auto asked = harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel);
  QCOMPARE(asked.size(), size_t{1});
  QVERIFY2(asked[0].text.contains(QStringLiteral("MISSION.TIE has changed on disk since")), qPrintable(asked[0].text));
}

void RecoveryTest::AnUntitledCopyIsOfferedAsUntitled() {
  EditorHarness harness;
  const orlu::store::MissionStore fresh;
  const std::vector<uint8_t> edited =
      orlu::test::CoreEditedBytes(Bytes(harness.NewMissionFile(QStringLiteral("N.TIE"))));
  // The empty path and the empty stamp are what a copy holds for a mission that has no file yet.
  LeaveCopy(harness.RecoveryFolder(), QStringLiteral("8-1"), {edited, {}, QDateTime::currentSecsSinceEpoch(), {}});
  harness.Prompts().AnswerYesNoCancel(Answer::Yes);
  auto& window = harness.Started();
  const auto asked = harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel);
  QCOMPARE(asked.size(), size_t{1});
  QVERIFY(asked[0].text.startsWith(QStringLiteral("Orlu closed without saving [untitled] (changed")));
  QCOMPARE(harness.Store().MissionFileName(), std::string(orlu::store::kUntitled));
  QVERIFY(window.ModifiedFlag());
  const QString target = harness.Path(QStringLiteral("SAVED.TIE"));
  // The recovered mission has no file name, so a plain Save asks for one, and the answer must be
  // queued before the click.
  harness.Prompts().AnswerSaveFile(target);
  window.Save1Click();
  QCOMPARE(Bytes(target), edited);
}

void RecoveryTest::DiscardChangesAfterARecoveryGoesBackToTheFile() {
  EditorHarness harness;
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  const std::vector<uint8_t> opened = Bytes(mission);
  LeaveCopy(harness.RecoveryFolder(), QStringLiteral("9-1"),
            {orlu::test::CoreEditedBytes(opened), Native(mission), QDateTime::currentSecsSinceEpoch(),
             orlu::store::StampOf(Native(mission))});
  harness.Prompts().AnswerYesNoCancel(Answer::Yes);
  auto& window = harness.Started();
  QVERIFY(window.ModifiedFlag());
  // There is no step to undo after a recovery, so discarding has to go back to the file itself.
  // The image then equals the file byte for byte, and the copy goes with the changes.
  window.SBCancelClick();
  QVERIFY(!window.ModifiedFlag());
  QCOMPARE(orlu::test::ImageBytes(harness.Store()), orlu::test::FileBytes(mission));
  QTRY_VERIFY_WITH_TIMEOUT(Copies(harness.RecoveryFolder()).isEmpty(), kWaitMs);
}

// Both editors live in this test's process and share its process id, so the copy must be known as
// in use although the second editor runs under the same id.
void RecoveryTest::ACopyOfARunningEditorIsNotOffered() {
  const QTemporaryDir folder;
  EditorHarness first;
  first.SetRecoveryFolder(folder.path());
  first.Started({first.NewMissionFile(QStringLiteral("FIRST.TIE"))});
  first.ChangeMission();
  QTRY_COMPARE_WITH_TIMEOUT(Copies(folder.path()).size(), 1, kWaitMs);

  EditorHarness second;
  second.SetRecoveryFolder(folder.path());
  second.Started();
  // No answer is queued for the second editor, as it must not ask. It has no changes either, so
  // the one copy left is the first editor's.
  QVERIFY(second.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).empty());
  QCOMPARE(Copies(folder.path()).size(), 1);
}

void RecoveryTest::ACopyThatCannotBeReadIsReportedAndKept_data() {
  QTest::addColumn<QByteArray>("cut");  // empty: garbage
  QTest::newRow("cut short") << QByteArray("cut");
  QTest::newRow("garbage") << QByteArray();
}

void RecoveryTest::ACopyThatCannotBeReadIsReportedAndKept() {
  QFETCH(QByteArray, cut);
  EditorHarness harness;
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  const QString path = LeaveCopy(harness.RecoveryFolder(), QStringLiteral("5-1"),
                                 {Bytes(mission), Native(mission), QDateTime::currentSecsSinceEpoch(), {}});
  QByteArray damaged = orlu::test::FileBytes(path);
  // "Cut short" keeps the first half of the bytes, so 1000 would become 500. "Garbage" keeps the
  // length and makes every byte an x, so the length alone does not give the damage away.
  damaged = cut.isEmpty() ? QByteArray(damaged.size(), 'x') : damaged.left(damaged.size() / 2);
  {
    // The block closes the file, and so writes out what is buffered, before the editor starts and
    // reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
  }
  auto& window = harness.Started({mission});
  QVERIFY(harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).empty());
  QCOMPARE(harness.Prompts().Errors().size(), 1);
  QVERIFY(harness.Prompts().Errors().first().startsWith(QStringLiteral("A recovery copy could not be read")));
  QVERIFY(!window.ModifiedFlag());  // not loaded: the start-up mission is
  // The copy is kept under another ending with its damaged bytes unchanged. It no longer counts as
  // a copy, but its contents are not lost.
  const QString aside = QDir(harness.RecoveryFolder()).filePath(QStringLiteral("5-1.damaged"));
  QCOMPARE(orlu::test::FileBytes(aside), damaged);
}

void RecoveryTest::AKilledEditorsEditsComeBackAsTheySave() {
  const QTemporaryDir temp;
  EditorHarness harness;
  const QString folder = harness.RecoveryFolder();
  const QString mission = harness.NewMissionFile(QStringLiteral("MISSION.TIE"));
  const std::vector<uint8_t> opened = Bytes(mission);
  {
    Child child(folder, mission, temp.path());
    QVERIFY(child.Ready());
    child.Kill();
  }
  // The child said it was ready only after reading its own copy back and finding every edit in it,
  // so the copy left by the kill is complete.
  QCOMPARE(Copies(folder).size(), 1);
  QCOMPARE(Bytes(mission), opened);
  harness.Prompts().AnswerYesNoCancel(Answer::Yes);
  // No mission is named for the start, so what Save writes below can only have come from the copy.
  auto& window = harness.Started();
  QCOMPARE(harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t{1});
  QCOMPARE(Bytes(mission), opened);
  window.Save1Click();
  QCOMPARE(Bytes(mission), orlu::test::CoreEditedBytes(opened));
}

void RecoveryTest::OnlyTheKilledEditorsCopyIsOffered() {
  const QTemporaryDir temp;
  EditorHarness harness;
  const QString folder = harness.RecoveryFolder();
  const QString killed = harness.NewMissionFile(QStringLiteral("KILLED.TIE"));
  const QString running = harness.NewMissionFile(QStringLiteral("RUNNING.TIE"));
  // This child runs on until the test ends, so its copy is in use while the harness starts. It is
  // declared after `temp`, so it is killed before that folder is removed.
  Child other(folder, running, temp.path());
  QVERIFY(other.Ready());
  {
    Child child(folder, killed, temp.path());
    QVERIFY(child.Ready());
    child.Kill();
  }
  // Both copies lie in the folder, and what sets them apart is whether the process that holds them
  // still runs.
  QCOMPARE(Copies(folder).size(), 2);
  harness.Prompts().AnswerYesNoCancel(Answer::Cancel);
  harness.Started();
  const auto asked = harness.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel);
  // One question for two copies: the running editor's is passed over without a word.
  QCOMPARE(asked.size(), size_t{1});
  QVERIFY(asked[0].text.contains(QStringLiteral("KILLED.TIE")));
  QCOMPARE(Copies(folder).size(), 2);  // Cancel kept it; the running editor's is its own
}

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
