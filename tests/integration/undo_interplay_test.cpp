// Undo and redo together with the other commands, driven as a user would: opening another mission
// with an edit pending, Discard Changes, the first show of a page built on demand, a check
// correction, a paste from the system clipboard, and a typed field still focused when a command
// runs.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"

using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::store::MissionStore;
using orlu::test::CoreResave;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;

namespace {

// Input goes in as mouse and key events, so focus moves and edits end as they do for a user. The
// static helpers need no Session, so the test that works on a bare EditorHarness can type through
// them too.
struct Session : orlu::test::EditorSession {
  explicit Session(const QString& source) : EditorSession(source, QSize(800, 600)) {
    window->activateWindow();
    // Key events and focus changes depend on an active window. A failure here only warns and the
    // test goes on, so read a later failure about focus or pending edits with this warning in
    // mind.
    if (!QTest::qWaitForWindowActive(window)) qWarning("the editor's window did not become active");
  }
  [[nodiscard]] QUndoStack& History() const { return window->Document().History(); }
  template <class T>
  T& Control(const char* name) const {
    // Matches by both object name and type. Pages are built on demand, so Show the page before
    // asking for a control on it; a name not found ends the whole run, as a reference has no null
    // to return.
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return *control;
  }
  void Show(MainPage page, int tab) const {
    window->PageCommand(page, tab);
    // Lets the events posted by the page change run before the next click or key.
    QCoreApplication::processEvents();
  }
  static void ClickLine(QListWidget& list, int row) {
    // visualRect is in viewport coordinates, so a row scrolled out of view would give a point
    // outside the viewport and the click would miss.
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
  }
  // Types into a field and leaves the keyboard focus in it.
  static void TypeInto(QWidget& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.setFocus();
    // Selects the old text so that the first key replaces it. An empty text sends no key at all
    // and so leaves the old text selected, not cleared.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
  }
  [[nodiscard]] QByteArray BytesNow() const {
    MissionStore probe;
    // The image is built in a store of its own, so the window's store and its changed state stay
    // as they are. An image that cannot be built gives empty bytes, which then differ from the
    // expected ones.
    probe.RestoreSnapshot(window->Context().store.TakeSnapshot());
    if (!probe.BuildImage().ok()) return {};
    return ImageBytes(probe);
  }
};

}  // namespace

class UndoInterplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Editors come and go from test to test, and the last window closing would otherwise ask the
    // application to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Number texts then do not depend on the locale of the machine.
    QLocale::setDefault(QLocale::c());
  }

  // The page travels as an int and is cast back in the test. The fields are of several kinds, a
  // spin box among them, which is why the test types a digit that all of them take.
  void openingAnotherMissionWithATypedFieldLeavesItUntouched_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::newRow("group name") << int(MainPage::Group) << 0 << "EName";
    QTest::newRow("waves") << int(MainPage::Group) << 0 << "SWav";
    QTest::newRow("message text") << int(MainPage::Mission) << 1 << "EMsg";
    QTest::newRow("completion text") << int(MainPage::Mission) << 2 << "ECM1";
    QTest::newRow("tag") << int(MainPage::Briefing) << 1 << "MTag0";
    QTest::newRow("question") << int(MainPage::Briefing) << 3 << "EA";
  }
  // The field still has the focus when the other mission opens, so a late store of the typed 7
  // would land in the new mission. The history, the changed flag and the bytes are each checked
  // for that.
  void openingAnotherMissionWithATypedFieldLeavesItUntouched() {
    QFETCH(int, page);
    QFETCH(int, tab);
    QFETCH(QString, field);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    ORLU_CORPUS_MISSION(other, "B2M1FW.TIE");
    Session s(source);
    const QString second = s.editor.Copy(other, QStringLiteral("OTHER.TIE"));
    // Taken before the window opens the file: the bytes the mission must still give at the end.
    const QByteArray opened = CoreResave(second);
    s.Show(MainPage::Group, 0);
    // Puts a finished step in the history besides the typed field, so the count of 0 after opening
    // shows that old steps are dropped too.
    s.window->Actions().AddGroup->trigger();
    s.Show(MainPage(page), tab);
    // The message text belongs to the line picked in the list, so one is picked before typing.
    if (MainPage(page) == MainPage::Mission && tab == 1) Session::ClickLine(s.Control<QListWidget>("ML"), 1);
    Session::TypeInto(s.Control<QWidget>(qPrintable(field)), QStringLiteral("7"));
    QVERIFY(s.window->ModifiedFlag());
    // The answer is queued first because the question comes up inside OpenChosenMission. No drops
    // the pending changes.
    s.editor.Prompts().AnswerYesNoCancel(Answer::No);
    QCOMPARE(s.window->OpenChosenMission(second), orlu::shell::OpenOutcome::Opened);
    QCOMPARE(s.History().count(), 0);
    QVERIFY(!s.window->ModifiedFlag());
    QVERIFY(!s.window->Actions().Undo1->isEnabled());
    // Running posted events and then changing the tab gives a leftover edit two more chances to be
    // stored, so the same checks are made again after them.
    QCoreApplication::processEvents();
    s.Show(MainPage::Group, 1);
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.History().count(), 0);
    const QByteArray now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));
  }

  void undoAfterTheFirstShowOfAPageBuiltOnDemand_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::newRow("waypoints") << int(MainPage::Group) << 3;
    QTest::newRow("map") << int(MainPage::Group) << 5;
    QTest::newRow("mission") << int(MainPage::Mission) << 0;
    QTest::newRow("messages") << int(MainPage::Mission) << 1;
    QTest::newRow("briefing") << int(MainPage::Briefing) << 0;
    QTest::newRow("questions") << int(MainPage::Briefing) << 3;
  }
  // Building a page fills its controls, and that must not count as an edit or disturb the step
  // already made.
  void undoAfterTheFirstShowOfAPageBuiltOnDemand() {
    QFETCH(int, page);
    QFETCH(int, tab);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    const QByteArray opened = CoreResave(s.file);
    s.Show(MainPage::Group, 0);
    Session::TypeInto(s.Control<QWidget>("SWav"), QStringLiteral("3"));
    s.Show(MainPage(page), tab);
    // One step means two things: the typed waves were stored on leaving the field, and building
    // the page added nothing.
    QCOMPARE(s.History().count(), 1);
    s.window->Actions().Undo1->trigger();
    QVERIFY(!s.window->ModifiedFlag());
    QVERIFY(s.editor.Prompts().Errors().isEmpty());
    QByteArray now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));
    s.window->Actions().Redo1->trigger();
    QVERIFY(s.window->ModifiedFlag());
    // An undo goes back to the page where the step was made, so the page under test is shown
    // again. This time it is already built, and the second undo runs with it in front.
    s.Show(MainPage(page), tab);
    s.window->Actions().Undo1->trigger();
    now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));
    QVERIFY(!s.window->ModifiedFlag());
  }

  // A group's name goes into its record as it is typed (its line in the list follows it); Discard
  // Changes still drops it, and the state after is the one the history holds.
  void discardChangesDropsATypedGroupName() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    const QByteArray opened = CoreResave(s.file);
    s.Show(MainPage::Group, 0);
    Session::ClickLine(s.window->GroupList(), 1);
    auto& name = s.Control<QLineEdit>("EName");
    const QString before = name.text();
    const QString line = s.window->GroupList().item(1)->text();
    Session::TypeInto(name, QStringLiteral("Typed"));
    s.window->Actions().DiscardChanges->trigger();
    QCOMPARE(name.text(), before);
    QCOMPARE(s.window->GroupList().item(1)->text(), line);
    QVERIFY(!s.window->ModifiedFlag());
    QByteArray now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));

    // Second round, with a step already in the history: Discard Changes must go back to the state
    // after Add Group, not to the opened mission.
    s.window->Actions().AddGroup->trigger();
    const QByteArray added = s.BytesNow();
    Session::TypeInto(s.Control<QLineEdit>("EName"), QStringLiteral("Typed"));
    s.window->Actions().DiscardChanges->trigger();
    // Still changed, because the added group is a step of its own and only the typed name was
    // dropped.
    QVERIFY(s.window->ModifiedFlag());
    now = s.BytesNow();
    QVERIFY2(now == added, FirstDifference(now, added));
    // A single undo reaches the opened bytes, which shows that the dropped name left no step
    // behind; the redo then brings the group back without it.
    s.window->Actions().Undo1->trigger();
    QVERIFY(!s.window->ModifiedFlag());
    now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));
    s.window->Actions().Redo1->trigger();
    now = s.BytesNow();
    QVERIFY2(now == added, FirstDifference(now, added));
  }

  // The first edit after opening is pending until the next control is used; Undo already takes
  // it back, and its caption names it.
  void theFirstEditIsUndoneWhilePending() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.Show(MainPage::Group, 0);
    auto& orders = s.Control<QCheckBox>("COrder");
    const bool before = orders.isChecked();
    // A check box answers only on its indicator and text, which the default click at the centre
    // can miss, so the click goes near the top left corner.
    QTest::mouseClick(&orders, Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(orders.isChecked(), !before);
    QVERIFY(s.window->ModifiedFlag());
    QVERIFY(s.window->Actions().Undo1->isEnabled());
    QCOMPARE(s.window->Actions().Undo1->text(),
             QStringLiteral("&Undo ") + orlu::shell::ModifiedState::StepNameOf(&orders));
    QVERIFY(!s.window->Actions().Redo1->isEnabled());
    // Sent to whichever widget has the focus, so this covers the shortcut; the action itself is
    // triggered further down.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(orders.isChecked(), before);
    QVERIFY(!s.window->ModifiedFlag());
    // The pending edit had to become a step before it was undone, or there would be nothing to
    // redo.
    QCOMPARE(s.window->Actions().Redo1->text(),
             QStringLiteral("&Redo ") + orlu::shell::ModifiedState::StepNameOf(&orders));

    // A field typed into, the toolbar's Undo with the focus still in the field.
    s.Show(MainPage::Mission, 2);
    auto& text = s.Control<QLineEdit>("ECM1");
    const QString shown = text.text();
    Session::TypeInto(text, QStringLiteral("Typed"));
    QCOMPARE(s.window->Actions().Undo1->text(), QStringLiteral("&Undo Completion Text"));
    // Triggering the action moves no focus, so the text is still being typed when Undo runs.
    s.window->Actions().Undo1->trigger();
    QCOMPARE(text.text(), shown);
    QVERIFY(!s.window->ModifiedFlag());
    s.window->Actions().Redo1->trigger();
    QCOMPARE(text.text(), QStringLiteral("Typed"));
  }

  // A correction is one step, after the name still being typed when Check Mission ran.
  void aCheckCorrectionIsOneStepAfterTheTypedField() {
    orlu::test::EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Actions().AddGroup->trigger();  // a mission without a player's group
    // The state after Add Group and before the name is typed, which the two undos below must
    // reach.
    const QByteArray added = [&] {
      MissionStore probe;
      probe.RestoreSnapshot(editor.Store().TakeSnapshot());
      return probe.BuildImage().ok() ? ImageBytes(probe) : QByteArray();
    }();
    auto* name = editor.Find<QLineEdit>(QStringLiteral("EName"));
    Session::TypeInto(*name, QStringLiteral("Typed"));
    // Queued before F10, because the dialog is modal and the key press returns only once it is
    // answered. With no list, button or error it is rejected, so the checks that follow fail and
    // nothing waits for input.
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ErrL"));
      auto* correct = dialog.findChild<QAbstractButton*>(QStringLiteral("CorrectBtn"));
      if (!list || !correct || list->count() == 0) return int(QDialog::Rejected);
      list->selectAll();
      correct->click();
      return int(QDialog::Accepted);
    });
    // The key goes to the field itself, so no click elsewhere ends the typing before the check
    // starts.
    QTest::keyClick(name, Qt::Key_F10);
    QVERIFY(editor.Prompts().AllAnswersUsed());
    QCOMPARE(editor.Store().Tables().GroupTable[0].PlayerCraft, uint8_t(1));
    QCOMPARE(window.Actions().Undo1->text(), QStringLiteral("&Undo Correct Errors"));
    // The steps come off in reverse order. The first undo turns PlayerCraft from 1 to 0 and keeps
    // the name; the second takes the name. Were the two merged, the name would already be gone
    // after the first.
    window.Actions().Undo1->trigger();
    QCOMPARE(editor.Store().Tables().GroupTable[0].PlayerCraft, uint8_t(0));
    QCOMPARE(name->text(), QStringLiteral("Typed"));
    window.Actions().Undo1->trigger();
    QVERIFY(name->text() != QStringLiteral("Typed"));
    MissionStore probe;
    probe.RestoreSnapshot(editor.Store().TakeSnapshot());
    QVERIFY(probe.BuildImage().ok());
    QVERIFY2(ImageBytes(probe) == added, FirstDifference(ImageBytes(probe), added));
    window.Actions().Redo1->trigger();
    window.Actions().Redo1->trigger();
    QCOMPARE(editor.Store().Tables().GroupTable[0].PlayerCraft, uint8_t(1));
    QCOMPARE(name->text(), QStringLiteral("Typed"));
  }

  void aTypedFieldFocusedWhenSaving() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.Show(MainPage::Group, 0);
    auto& name = s.Control<QLineEdit>("EName");
    Session::TypeInto(name, QStringLiteral("Typed"));
    QTest::keyClick(&name, Qt::Key_F2);
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.History().count(), 1);
    // The typed name became step 1 before the save, and the clean mark sits after it, not before
    // it.
    QVERIFY(s.History().isClean());
    QTest::keyClicks(&name, QStringLiteral("X"));
    QVERIFY(s.window->ModifiedFlag());
    // The text goes from Typed to TypedX and back, so on leaving the field it equals the saved
    // value and the changed flag clears.
    QTest::keyClick(&name, Qt::Key_Backspace);
    s.window->GroupList().setFocus();
    QVERIFY(!s.window->ModifiedFlag());
    // Moves the history from index 1 to 0 while the clean mark stays at 1, so the mission counts
    // as changed although everything was undone.
    s.window->Actions().Undo1->trigger();
    QVERIFY(s.window->ModifiedFlag());
    QVERIFY(name.text() != QStringLiteral("Typed"));
  }

  void undoOfAPasteFromTheSystemClipboard() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    ORLU_CORPUS_MISSION(other, "B2M1FW.TIE");
    QByteArray opened;
    {
      // This editor is gone before the pasting one is made, so the group can only come across
      // through the system clipboard.
      Session from(other);
      from.Show(MainPage::Group, 0);
      Session::ClickLine(from.window->GroupList(), 1);
      from.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
    }
    Session s(source);
    opened = CoreResave(s.file);
    const int groups = s.window->Context().store.Tables().GroupCount;
    s.Show(MainPage::Group, 0);
    Session::ClickLine(s.window->GroupList(), 2);
    auto* paste = s.window->findChild<QAction*>(QStringLiteral("PasteGroup1"));
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // Paste overwrites the current group and adds none, so the count must stay the same after the
    // paste and after its undo.
    QCOMPARE(s.window->Context().store.Tables().GroupCount, groups);
    QCOMPARE(s.window->Actions().Undo1->text(), QStringLiteral("&Undo Paste Group"));
    const QByteArray pasted = s.BytesNow();
    s.window->Actions().Undo1->trigger();
    QCOMPARE(s.window->Context().store.Tables().GroupCount, groups);
    QCOMPARE(s.window->GroupList().count(), groups);
    QByteArray now = s.BytesNow();
    QVERIFY2(now == opened, FirstDifference(now, opened));
    QVERIFY(!s.window->ModifiedFlag());
    s.window->Actions().Redo1->trigger();
    now = s.BytesNow();
    QVERIFY2(now == pasted, FirstDifference(now, pasted));
  }
};

// Makes a main function with an application object that runs the private slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(UndoInterplayTest)
#include "undo_interplay_test.moc"
