// The group list and its commands: moving between groups, Insert, Add and Delete Group with the
// renumbered references, the clipboard, the list's colours, the group chooser, the shortcuts, and
// every mission of the corpus visited on every page and saved unchanged.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <set>

#include "groups/general_page.h"
#include "groups/group_row_delegate.h"
#include "json/mission_json.h"
#include "store/group_transfer.h"
#include "store/layout.h"
#include "support/group_harness.h"
#include "support/test_missions.h"
#include "vocabulary/group_rules.h"
#include "widgets/limited_edit.h"

using orlu::groups::test::GroupHarness;
namespace L = orlu::store::layout;

namespace {

// Collects what a widget repaints.
class PaintSpy : public QObject {
 public:
  // Listens from construction on and does not own the widget. QObject takes the filter away again
  // when the spy is destroyed.
  explicit PaintSpy(QWidget& widget) { widget.installEventFilter(this); }
  [[nodiscard]] const QRegion& Painted() const { return m_painted; }

 protected:
  // Returns false so that the widget still receives the event and paints as usual; the spy only
  // adds up the regions.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) m_painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }

 private:
  // The union of the regions repainted since construction, in the watched widget's coordinates.
  QRegion m_painted;
};

}  // namespace

// Most tests write group records into a GroupHarness, show them, select a row and call the
// editor's click handlers directly. They then compare the store, the list, the pages and the
// modified flag. Those that need mission files are repeated for each file of the valid corpus, and
// the clipboard tests share the application's system clipboard.
class GroupEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void switchingGroupsStoresTheOldAndLoadsTheNew();
  void undoingAnAddShowsTheGroupShownBeforeIt();
  void insertWithoutASelectedRowAppendsAndShowsGroupZero();
  void insertAtARowRenumbersTheReferences();
  void editsOfAnInsertedGroupSurviveTheNextInsertOrAdd();
  void deleteRenumbersTheReferencesAndSelectsTheNextGroup();
  void deletingTheLastGroupLeavesNoGroup();
  void insertAndAddAtFiftyOneGroupsReportAndChangeNothing();
  void insertAndAddPastTheLargestMissionReportAndChangeNothing();
  void copyDeletePasteKeepsTheCopiedGroup();
  void clearClipboardEmptiesPClipAndDisablesPaste();
  void copyAndPasteNeedAGroup();
  void aPastedGroupSavesAsTheCopiedGroupsBytes();
  void aGroupCopiedInOneWindowPastesIntoAnotherAsItsBytes();
  void aGroupCopiedFromACorpusMissionPastesIntoAnotherWindowAsItsBytes();
  void aMalformedGroupOnTheSystemClipboardIsIgnored();
  void listRowsAreDrawnInTheIffColoursOnNavy();
  void theSelectedRowKeepsEveryIffColourReadable();
  void aNewIffRepaintsTheGroupsRow();
  void groupChooserOffersTheGroupsOfIffZeroToFour();
  void groupShortcutsRunOutsideTextFields();
  void aClickBelowTheRowsKeepsTheCurrentGroupSelected();
  void theChoosersFollowAStoredSupergroupAndAPastedGroup();
  void visitingEveryGroupOnEveryPageSavesTheCoreResave();
};

// An edit belongs to the group shown when it was made. It must be in group 0 before the row
// changes, and group 1 must then show its own 4 instead of the 7.
void GroupEditorTest::switchingGroupsStoresTheOldAndLoadsTheNew() {
  GroupHarness h;
  h.OpenGroups(3);
  h.Group(1).Waves = 4;
  h.ShowStore();
  auto* waves = h.Find<QSpinBox>("SWav");
  h.ClickRow(0);
  waves->setValue(7);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  QCOMPARE(h.Group(0).Waves, 7);  // in the group as it is set
  h.ClickRow(1);
  QCOMPARE(h.Group(0).Waves, 7);
  QCOMPARE(waves->value(), 4);
  QCOMPARE(h.store.CurrentGroup(), 1);
  // Clicking through the rows adds nothing to the history.
  QCOMPARE(h.document.History().count(), 1);  // the value set is one step
  h.ClickRow(2);
  QCOMPARE(h.changes.ModifiedFlag(), true);
  // Choosing a row leaves the focus in the name box and not in the list. Tests that send keys to
  // the list have to focus it again.
  QCOMPARE(QApplication::focusWidget(), h.Find<QWidget>("EName"));
}

// With no row selected, Insert has no position and appends. The new group is number 3, but group 0
// is the one shown afterwards.
void GroupEditorTest::insertWithoutASelectedRowAppendsAndShowsGroupZero() {
  GroupHarness h;
  h.OpenGroups(3);
  h.Group(0).ArrivalMothership = 2;
  h.ShowStore();
  // Showing the store makes group 0 current without selecting its row; the two are separate
  // states.
  QCOMPARE(h.list->selectedItems().size(), 0);
  QCOMPARE(h.store.CurrentGroup(), 0);
  h.editor->InsertGroup2Click();
  QCOMPARE(h.store.Tables().GroupCount, 4);
  QCOMPARE(h.Group(3).Name, std::string("New Group"));
  // The new group comes after all the others, so no reference has to move.
  QCOMPARE(h.Group(0).ArrivalMothership, 2);
  QCOMPARE(h.store.CurrentGroup(), 0);
  QCOMPARE(h.list->currentRow(), 0);
  QCOMPARE(h.list->count(), 4);
  QVERIFY(!h.editor->ControlsUnbound());  // the pages show group 0
  QCOMPARE(h.changes.ModifiedFlag(), true);
}

// A group inserted at 2 pushes the old groups 2 to 4 up by one. References to them rise with them,
// in groups, messages and global goals alike: 2 becomes 3, 3 becomes 4 and 4 becomes 5. References
// below 2 stay.
void GroupEditorTest::insertAtARowRenumbersTheReferences() {
  GroupHarness h;
  h.OpenGroups(5);
  orlu::store::MissionTables& t = h.store.Tables();
  h.Group(0).ArrivalMothership = 2;
  h.Group(0).ArrivalTrigger1.TargetType = 1;
  h.Group(0).ArrivalTrigger1.Target = 3;
  h.Group(1).ArrivalTrigger2.TargetType = 2;  // "Ship Type": a craft, not a group
  h.Group(1).ArrivalTrigger2.Target = 3;
  h.Group(4).DepartureMothership = 1;
  // 255 is beyond the last group, so it must stay as it is and not be raised, although its type
  // says it names a group.
  h.Group(4).Orders[2].Target2Type = 1;
  h.Group(4).Orders[2].Target2 = 255;
  t.MessageCount = 1;
  t.MessageTable[0].Triggers[0].TargetType = 1;
  t.MessageTable[0].Triggers[0].Target = 4;
  t.GlobalGoalTriggers[1][0].TargetType = 1;
  t.GlobalGoalTriggers[1][0].Target = 2;
  h.ShowStore();
  h.ClickRow(2);
  h.editor->InsertGroup2Click();
  QCOMPARE(t.GroupCount, 6);
  QCOMPARE(h.Group(2).Name, std::string("New Group"));
  QCOMPARE(h.Group(0).ArrivalMothership, 3);
  QCOMPARE(h.Group(0).ArrivalTrigger1.Target, 4);
  QCOMPARE(h.Group(1).ArrivalTrigger2.Target, 3);
  // The old group 4 is now number 5. Its reference to group 1 lies below the inserted row and does
  // not change.
  QCOMPARE(h.Group(5).DepartureMothership, 1);
  QCOMPARE(h.Group(5).Orders[2].Target2, 255);
  QCOMPARE(t.MessageTable[0].Triggers[0].Target, 5);
  QCOMPARE(t.GlobalGoalTriggers[1][0].Target, 3);
  QCOMPARE(h.store.CurrentGroup(), 2);
  QCOMPARE(h.list->currentRow(), 2);
  QCOMPARE(h.list->item(5)->text(), QStringLiteral(" 5 T/F G4"));
  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QStringLiteral("New Group"));
  QCOMPARE(h.changes.ModifiedFlag(), true);
}

// Insert and Add both move the pages to another group, so a value just set on an inserted group
// must already be in its record when they run.
void GroupEditorTest::editsOfAnInsertedGroupSurviveTheNextInsertOrAdd() {
  GroupHarness h;
  h.OpenGroups(3);
  auto* waves = h.Find<QSpinBox>("SWav");
  h.ClickRow(1);
  h.editor->InsertGroup2Click();  // a new group 1, shown on the pages
  waves->setValue(3);
  h.editor->AddGroup1Click();
  QCOMPARE(h.Group(1).Name, std::string("New Group"));
  QCOMPARE(h.Group(1).Waves, 3);

  h.ClickRow(0);
  h.editor->InsertGroup2Click();  // a new group 0, its row selected
  waves->setValue(5);
  h.editor->InsertGroup2Click();  // at the same row: the edited group moves to 1
  QCOMPARE(h.Group(1).Waves, 5);
  QCOMPARE(h.Group(0).Waves, 0);
  // The group edited first began as number 1 and was pushed up once by each of the two inserts at
  // row 0.
  QCOMPARE(h.Group(3).Waves, 3);
}

// Deleting group 2 lowers the references above it by one, so 4 becomes 3, while 1 stays. The group
// that moves into the gap becomes current.
void GroupEditorTest::deleteRenumbersTheReferencesAndSelectsTheNextGroup() {
  GroupHarness h;
  h.OpenGroups(5);
  h.Group(0).ArrivalMothership = 4;
  h.Group(1).DepartureMothership = 1;
  h.Group(3).ArrivalMothership = 2;  // the group to be deleted
  h.ShowStore();
  h.ClickRow(2);
  h.editor->DeleteGroup2Click();
  QCOMPARE(h.store.Tables().GroupCount, 4);
  QCOMPARE(h.Group(0).ArrivalMothership, 3);
  QCOMPARE(h.Group(1).DepartureMothership, 1);
  QCOMPARE(h.Group(2).Name, std::string("G3"));
  QCOMPARE(h.Group(2).ArrivalMothership, 2);  // now names the group that took its place
  QCOMPARE(h.store.CurrentGroup(), 2);
  QCOMPARE(h.list->currentRow(), 2);
  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QStringLiteral("G3"));
  QCOMPARE(h.changes.ModifiedFlag(), true);

  // Group 3 is now the last one. No group follows it, so the selection goes back to the new last
  // group, 2.
  h.ClickRow(3);
  h.editor->DeleteGroup2Click();
  QCOMPARE(h.store.CurrentGroup(), 2);
  QCOMPARE(h.list->currentRow(), 2);
}

// Without groups the current group is -1, the notebook is hidden and the pages are unbound. Adding
// a group has to bring all of this back.
void GroupEditorTest::deletingTheLastGroupLeavesNoGroup() {
  GroupHarness h;
  h.OpenGroups(1);
  QVERIFY(h.notebook->isVisible());
  h.editor->DeleteGroup2Click();
  QCOMPARE(h.store.Tables().GroupCount, 0);
  QCOMPARE(h.store.CurrentGroup(), -1);
  QCOMPARE(h.list->count(), 0);
  QVERIFY(!h.notebook->isVisible());
  QVERIFY(h.editor->ControlsUnbound());
  QVERIFY(!h.editor->CopyGroupAction().isEnabled());
  // Makes the modified flag false again, so that the check below shows whether the second Delete
  // recorded a step.
  h.document.History().setClean();  // as if saved
  h.editor->DeleteGroup2Click();    // nothing to remove
  QCOMPARE(h.changes.ModifiedFlag(), false);
  h.editor->AddGroup1Click();
  QCOMPARE(h.store.Tables().GroupCount, 1);
  QCOMPARE(h.store.CurrentGroup(), 0);
  QVERIFY(h.notebook->isVisible());
  QVERIFY(!h.editor->ControlsUnbound());
}

// At the limit of 51 groups both commands report an error and return before touching the store, so
// neither the size, the current group nor the flag moves.
void GroupEditorTest::insertAndAddAtFiftyOneGroupsReportAndChangeNothing() {
  GroupHarness h;
  h.OpenGroups(L::kMaxGroups);
  QCOMPARE(h.store.Tables().GroupCount, 51);
  const int size = h.store.ImageSize();
  h.ClickRow(4);
  h.editor->InsertGroup2Click();
  h.editor->AddGroup1Click();
  QCOMPARE(h.prompts.Errors(), (QStringList{"Range check error", "Range check error"}));
  QCOMPARE(h.store.Tables().GroupCount, 51);
  QCOMPARE(h.store.ImageSize(), size);
  QCOMPARE(h.store.CurrentGroup(), 4);
  QCOMPARE(h.changes.ModifiedFlag(), false);
}

// The group count is far below its limit here; it is the size of the mission that refuses the new
// group.
void GroupEditorTest::insertAndAddPastTheLargestMissionReportAndChangeNothing() {
  GroupHarness h;
  h.OpenGroups(3);
  // Question texts that leave room for one byte less than a group's record.
  auto& questions = h.store.Tables().QuestionTexts;
  // The texts are filled until the room left is one byte less than a group record, the smallest
  // shortage that must still be refused.
  const int target = L::kImageCapacity - L::group::kSize + 1;
  for (auto& question : questions) {
    const int missing = target - h.store.ComputeMissionSize();
    if (missing <= 0) break;
    // No text is filled beyond 4095 characters; what is still missing goes into the next one.
    question.append(static_cast<size_t>(std::min<int>(missing, 4095 - int(question.size()))), 'q');
  }
  // Checks the setup itself: the loop could also end because the questions ran out before the
  // target was reached.
  QCOMPARE(h.store.ComputeMissionSize(), L::kImageCapacity - L::group::kSize + 1);
  h.ClickRow(1);
  // A full copy, so the records can be compared one by one after the two refused commands.
  const orlu::store::MissionTables before = h.store.Tables();
  h.editor->InsertGroup2Click();
  h.editor->AddGroup1Click();
  QCOMPARE(h.prompts.Errors(), (QStringList{"Range check error", "Range check error"}));
  QCOMPARE(h.store.Tables().GroupCount, 3);
  for (int k = 0; k < 3; ++k) QCOMPARE(h.store.Tables().GroupTable[size_t(k)], before.GroupTable[size_t(k)]);
  QCOMPARE(h.store.CurrentGroup(), 1);
  QCOMPARE(h.list->count(), 3);
  QCOMPARE(h.list->currentRow(), 1);
  QCOMPARE(h.changes.ModifiedFlag(), false);
  // One byte fewer in the texts, and the group fits.
  questions[0].pop_back();
  h.editor->AddGroup1Click();
  QCOMPARE(h.store.Tables().GroupCount, 4);
  // The added record fills the mission exactly to its capacity, so a size equal to the limit is
  // still accepted.
  QCOMPARE(h.store.ComputeMissionSize(), L::kImageCapacity);
}

// The clipboard holds the group's contents and not its number: the group still pastes after it has
// been deleted, and more than once.
void GroupEditorTest::copyDeletePasteKeepsTheCopiedGroup() {
  GroupHarness h;
  h.OpenGroups(3);
  h.Group(1).Name = "Alpha";
  h.Group(1).CraftType = 7;
  h.ShowStore();
  QVERIFY(!h.editor->PasteGroupAction().isEnabled());
  QVERIFY(!h.editor->CutGroupAction().isEnabled());
  h.ClickRow(1);
  h.editor->CopyGroup1Click();
  // The label gives the mission, the group's number when it was copied, the short craft name and
  // the group's name.
  QCOMPARE(h.clip->text(), QStringLiteral("[untitled]: 1 T/B Alpha"));
  QVERIFY(h.editor->PasteGroupAction().isEnabled());
  QCOMPARE(h.changes.ModifiedFlag(), false);
  // Kept as a copy because the record it came from is deleted in the next step.
  const orlu::store::TGroupRecord copied = h.Group(1);

  h.editor->DeleteGroup2Click();
  h.ClickRow(0);
  h.document.History().setClean();  // as if saved
  // Paste overwrites the current group and inserts nothing. The row's label and the pages must
  // follow at once.
  h.editor->PasteGroup1Click();
  QCOMPARE(h.Group(0), copied);
  QCOMPARE(h.list->item(0)->text(), QStringLiteral(" 0 T/B Alpha"));
  QCOMPARE(h.list->currentRow(), 0);
  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QStringLiteral("Alpha"));
  QCOMPARE(h.changes.ModifiedFlag(), true);
  h.ClickRow(1);
  h.editor->PasteGroup1Click();  // the clipboard keeps its group
  QCOMPARE(h.Group(1), copied);
}

void GroupEditorTest::clearClipboardEmptiesPClipAndDisablesPaste() {
  GroupHarness h;
  h.OpenGroups(2);
  // No row has been clicked, so Copy takes the current group, which is group 0 after opening.
  h.editor->CopyGroup1Click();
  QVERIFY(h.editor->ClearClipboardAction().isEnabled());
  h.editor->ClearClipboard1Click();
  QCOMPARE(h.clip->text(), QString());
  QVERIFY(!h.editor->PasteGroupAction().isEnabled());
  QVERIFY(!h.editor->ClearClipboardAction().isEnabled());
  // Clearing also replaces the held contents with those of a new group; it does not just disable
  // the action.
  QCOMPARE(h.editor->Clipboard().Record(), orlu::store::NewGroupRecord());
  QCOMPARE(h.editor->Clipboard().Bytes(), orlu::store::NewGroupBytes());
  h.editor->CopyGroup1Click();
  QVERIFY(h.editor->PasteGroupAction().isEnabled());
}

void GroupEditorTest::copyAndPasteNeedAGroup() {
  GroupHarness h;
  h.OpenGroups(1);
  h.editor->CopyGroup1Click();
  // Empties the store directly; the editor learns of it through ShowNewMission.
  h.store.NewMission();
  h.editor->ShowNewMission();
  QVERIFY(!h.editor->CopyGroupAction().isEnabled());
  QVERIFY(!h.editor->PasteGroupAction().isEnabled());
  // Clear depends on the clipboard having content, not on a group being there, so it stays enabled
  // while Copy and Paste do not.
  QVERIFY(h.editor->ClearClipboardAction().isEnabled());
  // The handlers are called directly, past the disabled actions, so they have to check for a group
  // themselves.
  h.editor->PasteGroup1Click();
  h.editor->CopyGroup1Click();
  QCOMPARE(h.store.Tables().GroupCount, 0);
  QCOMPARE(h.changes.ModifiedFlag(), false);
  // The clipboard survives New and pastes into the next mission's group.
  h.editor->AddGroup1Click();
  QVERIFY(h.editor->PasteGroupAction().isEnabled());
  h.editor->PasteGroup1Click();
  // The added group was a new one; the name "G0" comes from the mission that was open before.
  QCOMPARE(h.Group(0).Name, std::string("G0"));
}

// Copies the last group of each mission over group 0 through the editor. The saved bytes must
// equal what CoreResave gives for that last group.
void GroupEditorTest::aPastedGroupSavesAsTheCopiedGroupsBytes() {
  ORLU_REQUIRE_MISSIONS_QT();
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    GroupHarness h;
    QVERIFY(h.Open(file));
    const int last = h.store.Tables().GroupCount - 1;
    if (last < 1) continue;
    h.ClickRow(last);
    h.editor->CopyGroup1Click();
    h.ClickRow(0);
    h.editor->PasteGroup1Click();
    h.Store(0);
    const std::vector<uint8_t> saved = h.SavedBytes();
    const std::vector<uint8_t> resave = GroupHarness::CoreResave(file);
    // The range from the start of group 0 to the start of group 1 is exactly one record.
    QVERIFY(std::equal(saved.begin() + L::GroupStart(0), saved.begin() + L::GroupStart(1),
                       resave.begin() + L::GroupStart(last)));
  }
}

namespace {

// The index must name a group that is in the mission; the range is not checked.
std::vector<uint8_t> GroupSlice(const std::vector<uint8_t>& mission, int index) {
  return {mission.begin() + L::GroupStart(index), mission.begin() + L::GroupStart(index) + L::group::kSize};
}

// Sets only the group format and no text. The clipboard takes ownership of the QMimeData, so it is
// not deleted here.
void PutOnSystemClipboard(const QByteArray& payload) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("application/x-orlu-group"), payload);
  QApplication::clipboard()->setMimeData(data);
}

}  // namespace

// Two harnesses stand for two windows. They have no store in common, so the group can reach the
// second one only through the system clipboard.
void GroupEditorTest::aGroupCopiedInOneWindowPastesIntoAnotherAsItsBytes() {
  GroupHarness first;
  GroupHarness second;
  first.OpenGroups(3);
  first.Group(1).Name = "Alpha";
  first.Group(1).CraftType = 7;
  first.Group(1).ArrivalMothership = 40;  // a group the second mission does not have
  first.ShowStore();
  first.ClickRow(1);
  first.editor->CopyGroup1Click();
  // Saved from the first mission before the paste, as the bytes the second mission has to end up
  // with.
  const std::vector<uint8_t> copied = GroupSlice(first.SavedBytes(), 1);

  // The text form is the group as the dump writes it.
  const auto text = nlohmann::ordered_json::parse(QApplication::clipboard()->text().toStdString());
  QVERIFY(text == orlu::json::GroupToJson(first.Group(1)));

  second.OpenGroups(2);
  // The second window has copied nothing itself, yet it offers Paste and shows where the group
  // came from, with its number 1 in that mission.
  QVERIFY(second.editor->PasteGroupAction().isEnabled());
  QCOMPARE(second.clip->text(), QStringLiteral("[untitled]: 1 T/B Alpha"));
  second.ClickRow(0);
  second.editor->PasteGroup1Click();
  QCOMPARE(second.list->item(0)->text(), QStringLiteral(" 0 T/B Alpha"));
  // The second mission has two groups, so 40 names none of them. The button says so, but the
  // stored byte stays 40 and is saved unchanged.
  QCOMPARE(second.Button("BHarr")->text(), QStringLiteral("Index out of range"));
  QCOMPARE(second.Group(0).ArrivalMothership, uint8_t{40});
  second.Store(0);
  QCOMPARE(GroupSlice(second.SavedBytes(), 0), copied);
}

void GroupEditorTest::aGroupCopiedFromACorpusMissionPastesIntoAnotherWindowAsItsBytes() {
  ORLU_REQUIRE_MISSIONS_QT();
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    GroupHarness first;
    GroupHarness second;
    QVERIFY(first.Open(file));
    const int last = first.store.Tables().GroupCount - 1;
    // One group is enough here, because the target is in another mission.
    if (last < 0) continue;
    first.ClickRow(last);
    first.editor->CopyGroup1Click();
    second.OpenGroups(1);
    second.ClickRow(0);
    second.editor->PasteGroup1Click();
    second.Store(0);
    QCOMPARE(GroupSlice(second.SavedBytes(), 0), GroupSlice(GroupHarness::CoreResave(file), last));
  }
}

void GroupEditorTest::aMalformedGroupOnTheSystemClipboardIsIgnored() {
  // Starts from a well-formed transfer and spoils it in two ways: another first byte, and a record
  // one byte too short. Everything else in it stays valid, so each case is refused for that one
  // reason.
  const std::vector<uint8_t> good = orlu::store::EncodeGroupTransfer({"OTHER.TIE", 2, orlu::store::NewGroupBytes()});
  const QByteArray payload(reinterpret_cast<const char*>(good.data()), static_cast<qsizetype>(good.size()));
  QByteArray otherVersion = payload;
  otherVersion[0] = 2;
  const QByteArray shortRecord = payload.left(payload.size() - 1);

  for (const QByteArray& spoiled : {otherVersion, shortRecord}) {
    // Nothing copied here: Paste finds nothing to take.
    GroupHarness h;
    h.OpenGroups(2);
    PutOnSystemClipboard(spoiled);
    QVERIFY(!h.editor->PasteGroupAction().isEnabled());
    QCOMPARE(h.clip->text(), QString());
    h.ClickRow(0);
    // Called directly although the action is disabled: the handler itself must leave group 0 and
    // the flag alone.
    h.editor->PasteGroup1Click();
    QCOMPARE(h.Group(0).Name, std::string("G0"));
    QCOMPARE(h.changes.ModifiedFlag(), false);

    // This window's own copy is pasted instead.
    h.ClickRow(1);
    h.editor->CopyGroup1Click();
    // Replaces what the copy just put on the system clipboard. The window must then fall back on
    // the group it kept itself, so G1 is pasted.
    PutOnSystemClipboard(spoiled);
    QCOMPARE(h.clip->text(), QStringLiteral("[untitled]: 1 T/F G1"));
    h.ClickRow(0);
    h.editor->PasteGroup1Click();
    QCOMPARE(h.Group(0).Name, std::string("G1"));
  }
}

// Draws one row for each Iff from 0 to 5 and looks for the pure text colours among its pixels. Iff
// 1 and 4 share red, so six rows use five colours.
void GroupEditorTest::listRowsAreDrawnInTheIffColoursOnNavy() {
  GroupHarness h;
  h.OpenGroups(6);
  for (int i = 0; i < 6; ++i) {
    h.Group(i).Iff = static_cast<uint8_t>(i);
    // Many wide letters give strokes broad enough to contain pixels of the unmixed text colour and
    // not only blended edges.
    h.Group(i).Name = "WWWWWWWW";
  }
  h.ShowStore();
  QCOMPARE(h.list->visualItemRect(h.list->item(1)).height(), orlu::groups::kGroupRowHeight);
  const QImage image = h.list->viewport()->grab().toImage();
  const QColor expected[] = {QColor(0, 255, 0),   QColor(255, 0, 0), QColor(0, 255, 255),
                             QColor(255, 0, 255), QColor(255, 0, 0), QColor(255, 255, 255)};
  const std::set<QRgb> iffColours = {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 255), qRgb(255, 0, 255),
                                     qRgb(255, 255, 255)};
  for (int row = 0; row < 6; ++row) {
    const QRect rect = h.list->visualItemRect(h.list->item(row));
    std::set<QRgb> seen;
    // Collects each colour in the row. The alpha bits are set to full so that the values can be
    // compared with QColor::rgb().
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) seen.insert(image.pixel(x, y) | 0xFF000000u);
    QVERIFY2(seen.count(expected[row].rgb()), qPrintable(QString::number(row)));
    // A row may contain its own colour but none of the other four, so a row drawn in two colours
    // fails too.
    for (QRgb other : iffColours) {
      if (other != expected[row].rgb()) QVERIFY2(!seen.count(other), qPrintable(QString::number(row)));
    }
    // The top right corner lies clear of the label and shows the row's ground.
    QCOMPARE(image.pixelColor(rect.right(), rect.top()), orlu::groups::GroupRowDelegate::kNavy);
  }
}

namespace {

// The contrast ratio of two colours (1 to 21) by their relative luminance.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    // Turns a stored channel value into linear light: a straight line near black and a power curve
    // above it.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments does not matter. Black and white
  // give 1.05 / 0.05 = 21, and two equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// A selected row must keep two things apart: the ground behind the label, dark enough for every
// text colour, and a mark in the highlight colour that shows the selection.
void GroupEditorTest::theSelectedRowKeepsEveryIffColourReadable() {
  GroupHarness h;
  h.OpenGroups(6);
  for (int i = 0; i < 6; ++i) {
    h.Group(i).Iff = static_cast<uint8_t>(i);
    // A short name leaves the right part of the row free, where the ground is sampled.
    h.Group(i).Name = "W";
  }
  h.ShowStore();
  const QColor highlight = h.list->palette().highlight().color();
  for (int row = 0; row < 6; ++row) {
    h.ClickRow(row);
    const QImage image = h.list->viewport()->grab().toImage();
    const QRect rect = h.list->visualItemRect(h.list->item(row));
    const orlu::groups::Rgb rgb = orlu::groups::IffTextColour(static_cast<uint8_t>(row));
    const QColor text(rgb.r, rgb.g, rgb.b);
    // Behind the label, far right of its few characters.
    const QColor background = image.pixelColor(rect.right() - 3, rect.center().y());
    QVERIFY2(Contrast(text, background) >= 4.5, qPrintable(QString::number(row)));
    // Still marked as selected.
    QCOMPARE(image.pixelColor(rect.right(), rect.center().y()), highlight);
  }
}

void GroupEditorTest::aNewIffRepaintsTheGroupsRow() {
  GroupHarness h;
  h.OpenGroups(3);
  h.ClickRow(2);
  QCOMPARE(h.Group(2).Iff, 1);
  // Nothing else repaints the list: the label stays " 2 T/F G2".
  QApplication::processEvents();
  // Created after the pending events have run; otherwise the repaint caused by the row click would
  // be counted as well.
  PaintSpy spy(*h.list->viewport());
  QVERIFY(h.Choose("Biff", QStringLiteral("Rebel")));
  // Widgets repaint through posted events, so these must run before the painted region is read.
  QApplication::processEvents();
  QCOMPARE(h.list->item(2)->text(), QStringLiteral(" 2 T/F G2"));
  QVERIFY(spy.Painted().intersects(h.list->visualItemRect(h.list->item(2))));
}

void GroupEditorTest::groupChooserOffersTheGroupsOfIffZeroToFour() {
  GroupHarness h;
  // Before its first rebuild the chooser is the one the window starts with.
  QCOMPARE(GroupHarness::Captions(h.choices->GroupMenu()),
           (QStringList{"Rebel", "Imperial", "NeutralBlue", "NeutralPurple", "Neutral Red"}));
  h.OpenGroups(4);
  // By group number: group 0 goes under Neutral Red, group 2 under Neutral Blue and group 3 under
  // Imperial. Group 1 has Iff 5, which has no submenu, and so is not offered.
  const uint8_t iffs[] = {4, 5, 2, 1};
  for (int i = 0; i < 4; ++i) h.Group(i).Iff = iffs[i];
  // Qt takes a single ampersand in a menu text as the mark of a shortcut letter, so the chooser
  // has to double it: "R&&D".
  h.Group(0).Name = "R&D";
  h.ShowStore();
  QMenu* groups = h.choices->GroupMenu();
  QCOMPARE(groups->objectName(), QStringLiteral("apopgrp"));
  QStringList submenus;
  // Puts the titles of hidden submenus in brackets. Submenus without a group are hidden and not
  // removed.
  for (QAction* a : groups->actions()) submenus << (a->isVisible() ? a->text() : QStringLiteral("(") + a->text() + ")");
  QCOMPARE(submenus, (QStringList{"(Rebel)", "Imperial", "Neutral Blue", "(Neutral Purple)", "Neutral Red"}));
  QCOMPARE(GroupHarness::Captions(groups), (QStringList{" 3 T/F G3", " 2 T/F G2", " 0 T/F R&&D"}));
  h.ClickRow(3);
  QVERIFY(h.Choose("BHarr", QStringLiteral(" 0 T/F R&&D")));
  // The code is the number of the group, 0, and not its place in the menu, where it comes third.
  QCOMPARE(h.Button("BHarr")->Code(), 0);
  QCOMPARE(h.Button("BHarr")->text(), QStringLiteral(" 0 T/F R&&D"));
}

void GroupEditorTest::aClickBelowTheRowsKeepsTheCurrentGroupSelected() {
  GroupHarness h;
  h.OpenGroups(3);
  h.ClickRow(1);
  const QRect last = h.list->visualRect(h.list->model()->index(2, 0));
  // Checks that there is free space below the last row; without it the click would not test what
  // it should.
  QVERIFY(last.bottom() + 20 < h.list->viewport()->height());
  QTest::mouseClick(h.list->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  // The selection matters beyond its look: Insert goes to the selected row and appends when there
  // is none.
  QCOMPARE(h.list->selectedItems().size(), 1);
  QCOMPARE(h.list->row(h.list->selectedItems().front()), 1);
  QCOMPARE(h.store.CurrentGroup(), 1);
  // The next Insert goes before group 1 and shows the inserted group, not group 0.
  h.editor->InsertGroup2Click();
  QCOMPARE(h.store.Tables().GroupCount, 4);
  QCOMPARE(h.store.CurrentGroup(), 1);
  // The old group 1 was pushed up to 2, so the insert did go before it.
  QCOMPARE(h.Group(2).Name, std::string("G1"));
  QCOMPARE(h.list->currentRow(), 1);
}

void GroupEditorTest::theChoosersFollowAStoredSupergroupAndAPastedGroup() {
  GroupHarness h;
  h.OpenGroups(3);
  h.Group(2).Supergroup = 7;
  h.Group(2).Iff = 0;  // Rebel; new groups are Imperial
  h.ShowStore();
  QCOMPARE(GroupHarness::Captions(h.choices->SupergroupMenu()), (QStringList{"Supergroup 0", "Supergroup 7"}));
  // Lists the groups under the visible submenu with this title; a hidden submenu gives an empty
  // list.
  const auto listedUnder = [&h](const QString& submenu) {
    QStringList listed;
    for (QAction* a : h.choices->GroupMenu()->actions()) {
      if (a->text() != submenu || !a->menu() || !a->isVisible()) continue;
      for (QAction* item : a->menu()->actions()) listed << item->text();
    }
    return listed;
  };
  QCOMPARE(listedUnder("Rebel"), QStringList{" 2 T/F G2"});

  // A supergroup changed and stored (by the change of group) is offered at once.
  h.ClickRow(1);
  h.Find<QSpinBox>("SGrp")->setValue(5);
  h.ClickRow(0);
  QCOMPARE(GroupHarness::Captions(h.choices->SupergroupMenu()),
           (QStringList{"Supergroup 0", "Supergroup 5", "Supergroup 7"}));

  // Group 0 pasted over group 2: supergroup 7 is no longer in use, and group 2 is Imperial now.
  h.editor->CopyGroup1Click();
  h.ClickRow(2);
  h.editor->PasteGroup1Click();
  QCOMPARE(GroupHarness::Captions(h.choices->SupergroupMenu()), (QStringList{"Supergroup 0", "Supergroup 5"}));
  QCOMPARE(listedUnder("Rebel"), QStringList());
  // Row 2 now carries the pasted name "G0" but keeps its own number, and it has moved from Rebel
  // to Imperial with the pasted Iff.
  QCOMPARE(listedUnder("Imperial"), (QStringList{" 0 T/F G0", " 1 T/F G1", " 2 T/F G0"}));
}

void GroupEditorTest::groupShortcutsRunOutsideTextFields() {
  GroupHarness h;
  h.OpenGroups(3);
  // Shortcuts only work in the active window.
  QApplication::setActiveWindow(&h.window);
  h.ClickRow(1);
  // The row click moved the focus to the name box, where these keys would edit text.
  h.list->setFocus();
  QTest::keyClick(h.list, Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(h.store.Tables().GroupCount, 4);
  // Focuses the list again, because showing the inserted group can take the focus away.
  h.list->setFocus();
  QTest::keyClick(h.list, Qt::Key_Delete, Qt::ControlModifier);
  QCOMPARE(h.store.Tables().GroupCount, 3);
  auto* name = h.Find<QLineEdit>("EName");
  name->setFocus();
  // In the name box the same kind of keys belong to the text, so the number of groups must not
  // change.
  QTest::keyClick(name, Qt::Key_Delete, Qt::ControlModifier);
  QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(h.store.Tables().GroupCount, 3);
}

// Merely looking must change nothing. Every group is shown on every tab and with each order
// button, and the saved bytes are then compared with the core's resave.
void GroupEditorTest::visitingEveryGroupOnEveryPageSavesTheCoreResave() {
  ORLU_REQUIRE_MISSIONS_QT();
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    GroupHarness h;
    QVERIFY2(h.Open(file), qPrintable(QString::fromStdString(file.string())));
    for (int i = 0; i < h.store.Tables().GroupCount; ++i) {
      h.ClickRow(i);
      for (int tab = 0; tab < orlu::groups::kGroupTabCount; ++tab) h.notebook->setCurrentIndex(tab);
      // The first order comes last, and the first tab is chosen again below, so each group is left
      // in the same view.
      for (const char* order : {"sass2", "sass3", "sass1"})
        QTest::mouseClick(h.Find<QToolButton>(order), Qt::LeftButton);
      h.notebook->setCurrentIndex(0);
    }
    QCOMPARE(h.changes.ModifiedFlag(), false);
    // The flag has already been checked; this writes the last shown group back, so a control that
    // altered its value shows up in the bytes.
    h.Store(h.store.CurrentGroup());
    QVERIFY2(h.SavedBytes() == GroupHarness::CoreResave(file), qPrintable(QString::fromStdString(file.string())));
  }
}

// A step is shown again where it was made: undoing Add Group goes back to the group shown before
// the Add, not to the group the Add left current.
void GroupEditorTest::undoingAnAddShowsTheGroupShownBeforeIt() {
  GroupHarness h;
  h.OpenGroups(4);
  h.ClickRow(1);
  h.editor->AddGroup1Click();
  // Four groups were numbered 0 to 3, so the added one is 4. Undo removes it and must return to 1,
  // the group shown before.
  QCOMPARE(h.store.CurrentGroup(), 4);
  h.document.Undo();
  QCOMPARE(h.store.Tables().GroupCount, 4);
  QCOMPARE(h.store.CurrentGroup(), 1);
  QCOMPARE(h.list->currentRow(), 1);
  h.document.Redo();
  QCOMPARE(h.store.Tables().GroupCount, 5);
}

QTEST_MAIN(GroupEditorTest)
#include "group_editor_widget_test.moc"
