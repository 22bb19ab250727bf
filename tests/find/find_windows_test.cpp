// Find, Replace All and References in the whole editor: the lists hold exactly the places the
// core's scans give and follow typing, the current group and edits; Replace All saves what the
// core's replacement saves, as one step, and a replacement too long for a field changes nothing;
// a line goes to its place; Delete Group asks first when other places name the group.
#include "find/find_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include "find/place_names.h"
#include "groups/group_editor.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/group_references.h"
#include "store/mission_store.h"
#include "store/text_places.h"
#include "support/editor_harness.h"
#include "support/test_missions.h"

using orlu::test::EditorHarness;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison says
// something only when the file is known to exist.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the rows in list order, so comparing two results checks the order of the places as well as
// their texts.
QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

// The tests save over the paths returned here, so they work on what Copy makes under the same file
// name and not on the corpus files themselves.
QList<QString> CorpusCopies(EditorHarness& editor) {
  QList<QString> paths;
  for (const auto& file : orlu::test::MissionFiles("valid"))
    paths << editor.Copy(QString::fromStdString(file.string()), QString::fromStdString(file.filename().string()));
  return paths;
}

// QVERIFY returns from this helper only: if the action is missing, the failure is recorded and
// nothing is triggered, but the calling test goes on.
void Trigger(EditorHarness& editor, const char* action) {
  QAction* command = editor.Find<QAction>(QLatin1String(action));
  QVERIFY(command);
  command->trigger();
}

}  // namespace

// Each slot builds its own EditorHarness, so no slot depends on what another left behind. The
// slots that run over the corpus skip when it is absent; the others build a small mission with a
// MissionStore, save it and open that file in the editor.
class FindWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void FindListsExactlyThePlacesTheScanGivesAsTheTextIsTyped();
  void ReplaceAllSavesTheCoresBytesAsOneStep();
  void AReplacementTooLongForOneFieldChangesNothing();
  void ALineGoesToItsPlace();
  void ReferencesListsThePlacesThatNameTheCurrentGroup();
  void ReferencesFollowTheEdits();
  void DeletingANamedGroupAsksFirstAndNoChangesNothing();
};

// The expected lines are computed afresh from the core's scan after every key, so the window is
// checked on each partial word and not just on the finished one.
void FindWindowsTest::FindListsExactlyThePlacesTheScanGivesAsTheTextIsTyped() {
  if (orlu::test::MissionsDir().empty()) QSKIP("no mission corpus beside the checkout");
  EditorHarness editor;
  editor.Started();
  for (const QString& path : CorpusCopies(editor)) {
    QVERIFY(editor.Window().OpenMission(path));
    Trigger(editor, "Find1");
    auto* text = editor.Find<QLineEdit>(QStringLiteral("FindText"));
    auto* matchCase = editor.Find<QCheckBox>(QStringLiteral("MatchCase"));
    auto* list = editor.Find<QListWidget>(QStringLiteral("FindList"));
    QVERIFY(text && matchCase && list);
    QVERIFY(editor.Find<orlu::find::TFindD>(QStringLiteral("TFindD"))->isVisible());
    // One editor serves all the copies, so the box and the text can still hold what the previous
    // mission's round left in them.
    matchCase->setChecked(false);
    text->clear();
    const orlu::store::MissionTables& tables = editor.Store().Tables();
    for (const bool caseMatters : {false, true}) {
      matchCase->setChecked(caseMatters);
      text->clear();
      QString typed;
      // Typed key by key, this compares the list for "t", "th" and "the", once ignoring case and
      // once minding it: six comparisons for each mission.
      for (const QChar c : QStringLiteral("the")) {
        QTest::keyClick(text, c.toLatin1());
        typed += c;
        QStringList expected;
        for (const auto& place : orlu::store::FindTextPlaces(tables, typed.toStdString(), caseMatters))
          expected << orlu::find::TextPlaceName(tables, place);
        QCOMPARE(Lines(*list), expected);
      }
    }
    QVERIFY(!editor.Window().Document().ModifiedFlag());
  }
}

// Does the same replacement twice, once directly on a MissionStore and once through the window,
// and compares the saved files byte for byte.
void FindWindowsTest::ReplaceAllSavesTheCoresBytesAsOneStep() {
  if (orlu::test::MissionsDir().empty()) QSKIP("no mission corpus beside the checkout");
  EditorHarness editor;
  editor.Started();
  for (const QString& path : CorpusCopies(editor)) {
    const QByteArray opened = FileBytes(path);
    // The core's own replacement, saved beside it.
    orlu::store::MissionStore core;
    // The core has to load the copy before the editor saves, because SaveMission below writes to
    // this same path.
    QVERIFY(core.LoadMissionFile(path.toStdString()).ok());
    // Looked up before the replacement, which would leave no "a" to find. ReplaceInPlaces returns
    // something non-empty when it refuses, and then the editor is expected to change nothing
    // either.
    const bool found = !orlu::store::FindTextPlaces(core.Tables(), "a", true).empty();
    const bool refused = !orlu::store::ReplaceInPlaces(core.Tables(), "a", "A", true).empty();
    const QString corePath = path + QStringLiteral(".core");
    core.SetMissionFileName(corePath.toStdString());
    QVERIFY(core.SaveMissionFile().ok());

    QVERIFY(editor.Window().OpenMission(path));
    Trigger(editor, "Find1");
    editor.Find<QCheckBox>(QStringLiteral("MatchCase"))->setChecked(true);
    editor.Find<QLineEdit>(QStringLiteral("FindText"))->setText(QStringLiteral("a"));
    editor.Find<QLineEdit>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("A"));
    editor.Find<QPushButton>(QStringLiteral("ReplaceAllBtn"))->click();
    // However many fields match, the history holds one step, so a single undo takes the whole
    // replacement back. With no match, or a refusal, it holds none.
    QCOMPARE(editor.Window().Document().History().count(), found && !refused ? 1 : 0);
    // The list can be empty only because Match Case is on: with case ignored, every new "A" would
    // still match the "a" searched for.
    if (!refused) QVERIFY(editor.Find<QListWidget>(QStringLiteral("FindList"))->count() == 0);
    QCOMPARE(editor.Window().SaveMission(), orlu::shell::SaveOutcome::Saved);
    QCOMPARE(FileBytes(path), refused ? opened : FileBytes(corePath));
  }
}

// "Red" to "Green" adds two characters. The name and the faction name become 5 long and fit, but
// the cargo grows from the 11 characters of "Red crates!" to the 13 of "Green crates!", which is
// refused. That one refusal must hold back the other two fields as well.
void FindWindowsTest::AReplacementTooLongForOneFieldChangesNothing() {
  EditorHarness editor;
  editor.Started();
  orlu::store::MissionStore store;
  store.NewMission();
  for (int i = 0; i < 2; ++i) QVERIFY(store.InsertGroupRecord().ok());
  store.Tables().GroupTable[0].Name = "Red";
  store.Tables().GroupTable[1].Cargo = "Red crates!";
  store.Tables().FactionNames[0] = "Red";
  const QString path = editor.Path(QStringLiteral("RED.TIE"));
  store.SetMissionFileName(path.toStdString());
  QVERIFY(store.SaveMissionFile().ok());
  const QByteArray opened = FileBytes(path);
  QVERIFY(editor.Window().OpenMission(path));

  Trigger(editor, "Find1");
  // Lower case "red" finds all three "Red" texts because Match Case is left off here.
  editor.Find<QLineEdit>(QStringLiteral("FindText"))->setText(QStringLiteral("red"));
  QCOMPARE(editor.Find<QListWidget>(QStringLiteral("FindList"))->count(), 3);
  editor.Find<QLineEdit>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("Green"));
  editor.Find<QPushButton>(QStringLiteral("ReplaceAllBtn"))->click();
  QCOMPARE(editor.Window().Document().History().count(), 0);
  QVERIFY(!editor.Window().Document().ModifiedFlag());
  const QString status = editor.Find<QLabel>(QStringLiteral("FindStatus"))->text();
  // The message has to name the field that refused, so that the user can tell which of the three
  // matches is too long.
  QVERIFY2(status.contains(QStringLiteral("Range check error")) && status.contains(QStringLiteral(": Cargo")),
           qPrintable(status));
  QCOMPARE(editor.Window().SaveMission(), orlu::shell::SaveOutcome::Saved);
  QCOMPARE(FileBytes(path), opened);
}

// Puts the searched word in a group and in a message, so that the two lines must lead to different
// main pages.
void FindWindowsTest::ALineGoesToItsPlace() {
  EditorHarness editor;
  editor.Started();
  orlu::store::MissionStore store;
  store.NewMission();
  for (int i = 0; i < 3; ++i) QVERIFY(store.InsertGroupRecord().ok());
  store.Tables().GroupTable[2].Cargo = "Probe";
  QVERIFY(store.InsertMessageRecord(0).ok());
  QVERIFY(store.InsertMessageRecord(1).ok());
  store.Tables().MessageTable[1].Text = "Probe launched";
  const QString path = editor.Path(QStringLiteral("GO.TIE"));
  store.SetMissionFileName(path.toStdString());
  QVERIFY(store.SaveMissionFile().ok());
  QVERIFY(editor.Window().OpenMission(path));

  Trigger(editor, "Find1");
  editor.Find<QLineEdit>(QStringLiteral("FindText"))->setText(QStringLiteral("probe"));
  auto* list = editor.Find<QListWidget>(QStringLiteral("FindList"));
  QCOMPARE(list->count(), 2);
  // Groups are listed before messages. The line counts messages from one, so "Message 2" is
  // MessageTable[1].
  QVERIFY(list->item(0)->text().endsWith(QStringLiteral(": Cargo")));
  QCOMPARE(list->item(1)->text(), QStringLiteral("Message 2"));

  // Return acts on the current row, so the row has to be set before the key is sent.
  list->setCurrentRow(0);
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(editor.Window().CurrentMainPage(), orlu::shell::MainPage::Group);
  QCOMPARE(editor.Store().CurrentGroup(), 2);
  QCOMPARE(editor.Window().Notebook(orlu::shell::MainPage::Group).currentIndex(), 0);

  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(editor.Window().CurrentMainPage(), orlu::shell::MainPage::Mission);
  QCOMPARE(editor.Window().Notebook(orlu::shell::MainPage::Mission).currentIndex(), 1);
  const orlu::shell::PagePlace place = editor.Window().Page(orlu::shell::MainPage::Mission)->Place();
  // The place holds the zero-based index: 1 for the message that the list calls "Message 2".
  QCOMPARE(place.at(1), 1);
}

void FindWindowsTest::ReferencesListsThePlacesThatNameTheCurrentGroup() {
  if (orlu::test::MissionsDir().empty()) QSKIP("no mission corpus beside the checkout");
  EditorHarness editor;
  editor.Started();
  // The cast to a reference throws if the page is not a GroupEditor. It is made once, before any
  // mission is opened, so the page object has to outlive every OpenMission in the loop.
  auto& groups = dynamic_cast<orlu::groups::GroupEditor&>(*editor.Window().Page(orlu::shell::MainPage::Group));
  for (const QString& path : CorpusCopies(editor)) {
    QVERIFY(editor.Window().OpenMission(path));
    Trigger(editor, "References1");
    auto* list = editor.Find<QListWidget>(QStringLiteral("RefList"));
    QVERIFY(list);
    const orlu::store::MissionTables& tables = editor.Store().Tables();
    for (int k = 0; k < tables.GroupCount; ++k) {
      groups.ChooseGroup(k);
      // Lets queued events run first, so that a refresh posted by the change of group has reached
      // the list before it is read.
      QCoreApplication::processEvents();
      QStringList expected;
      for (const auto& reference : orlu::store::ReferencesToGroup(tables, k))
        expected << orlu::find::ReferenceName(tables, reference);
      QCOMPARE(Lines(*list), expected);
    }
  }
}

// Group 0 is the one named throughout: by group 2's arrival trigger from the start, and by group
// 1's departure trigger only between the edit and its undo.
void FindWindowsTest::ReferencesFollowTheEdits() {
  EditorHarness editor;
  editor.Started();
  orlu::store::MissionStore store;
  store.NewMission();
  for (int i = 0; i < 3; ++i) QVERIFY(store.InsertGroupRecord().ok());
  store.Tables().GroupTable[2].ArrivalTrigger1 = {2, 1, 0, 0};  // group 0 destroyed
  const QString path = editor.Path(QStringLiteral("REF.TIE"));
  store.SetMissionFileName(path.toStdString());
  QVERIFY(store.SaveMissionFile().ok());
  QVERIFY(editor.Window().OpenMission(path));
  auto& groups = dynamic_cast<orlu::groups::GroupEditor&>(*editor.Window().Page(orlu::shell::MainPage::Group));
  groups.ChooseGroup(0);
  Trigger(editor, "References1");
  auto* list = editor.Find<QListWidget>(QStringLiteral("RefList"));
  QCOMPARE(list->count(), 1);
  QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("arrival trigger 1 of 2 T/F")),
           qPrintable(list->item(0)->text()));

  // The edit goes through the document, which makes it a step that can be undone. The counts are
  // read straight afterwards without running the event loop, so the list has to follow within the
  // edit and the undo themselves.
  editor.Window().Document().EditGroup(1, QStringLiteral("Departure"), [](orlu::store::TGroupRecord& g) {
    g.DepartureTrigger = {2, 1, 0, 0};
  });
  QCOMPARE(list->count(), 2);
  editor.Window().Document().Undo();
  QCOMPARE(list->count(), 1);

  // The undo has left the arrival trigger as the only row. Its rectangle is in viewport
  // coordinates, which is why the clicks go to the viewport and not to the list.
  const QPoint row = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
  // The line leads to group 2, which holds the trigger, and not to group 0, which the trigger
  // names; tab 1 is where that trigger is shown.
  QCOMPARE(editor.Store().CurrentGroup(), 2);
  QCOMPARE(editor.Window().Notebook(orlu::shell::MainPage::Group).currentIndex(), 1);
}

// Answers No and then Yes for the same group: No must leave the history and the saved bytes as
// they were, and Yes must remove exactly one group.
void FindWindowsTest::DeletingANamedGroupAsksFirstAndNoChangesNothing() {
  if (orlu::test::MissionsDir().empty()) QSKIP("no mission corpus beside the checkout");
  EditorHarness editor;
  editor.Started();
  auto& groups = dynamic_cast<orlu::groups::GroupEditor&>(*editor.Window().Page(orlu::shell::MainPage::Group));
  int asked = 0;
  for (const QString& path : CorpusCopies(editor)) {
    const QByteArray opened = FileBytes(path);
    QVERIFY(editor.Window().OpenMission(path));
    const orlu::store::MissionTables& tables = editor.Store().Tables();
    // Stops at the first group that some place names. If k reaches GroupCount there is none, and
    // the mission is passed over.
    int k = 0;
    while (k < tables.GroupCount && orlu::store::ReferencesToGroup(tables, k).empty()) ++k;
    if (k == tables.GroupCount) continue;
    const auto references = orlu::store::ReferencesToGroup(tables, k);
    const QString question = orlu::find::DeletionQuestion(tables, k, references);
    QVERIFY(question.contains(QStringLiteral(" is named by %1 place").arg(references.size())));
    QVERIFY(question.contains(orlu::find::ReferenceName(tables, references.front())));
    groups.ChooseGroup(k);
    // Drops prompts recorded for earlier missions, so that exactly one question can be expected
    // below.
    editor.Prompts().Clear();
    editor.Prompts().AnswerYesNo(false);
    editor.Window().Actions().DeleteGroup->trigger();
    const auto prompts = editor.Prompts().Asked(orlu::test::ScriptedPrompts::Kind::YesNo);
    QCOMPARE(prompts.size(), size_t(1));
    QCOMPARE(prompts.front().text, question);
    QCOMPARE(editor.Window().Document().History().count(), 0);
    QCOMPARE(editor.Window().SaveMission(), orlu::shell::SaveOutcome::Saved);
    QCOMPARE(FileBytes(path), opened);

    // A copy is needed because tables refers to the live store, whose GroupCount drops with the
    // deletion. Group k is still the current one, since No changed nothing.
    const int count = tables.GroupCount;
    editor.Prompts().AnswerYesNo(true);
    editor.Window().Actions().DeleteGroup->trigger();
    QCOMPARE(int(tables.GroupCount), count - 1);
    ++asked;
  }
  // Without this the test would pass having checked nothing if no mission in the corpus had a
  // named group.
  QVERIFY(asked > 0);
}

QTEST_MAIN(FindWindowsTest)
#include "find_windows_test.moc"
