// Several groups selected in GL: a value set on the General page goes into every one of them as
// one step and saves what the core writes for the same fields; a field whose value differs among
// them shows nothing; Delete Group deletes them all as one step, saving what deletions from the
// highest index down give; the status line counts them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include "groups/group_clipboard.h"
#include "store/group_references.h"
#include "store/group_transfer.h"
#include "support/editor_harness.h"
#include "support/group_harness.h"
#include "widgets/range_spin_box.h"

using orlu::groups::test::GroupHarness;
using orlu::store::MissionStore;
using orlu::store::TGroupRecord;

namespace {

// Selects rows with Ctrl and the mouse after a plain click on the first; the last is current.
void SelectRows(GroupHarness& h, std::initializer_list<int> rows) {
  // The plain click drops any earlier selection, and the Ctrl clicks add to it. Ctrl toggles a
  // row, so the rows given must differ: one named twice would end up unselected.
  bool first = true;
  for (const int row : rows) {
    const QRect rect = h.list->visualRect(h.list->model()->index(row, 0));
    QTest::mouseClick(h.list->viewport(), Qt::LeftButton, first ? Qt::KeyboardModifiers{} : Qt::ControlModifier,
                      rect.center());
    first = false;
  }
}

// Counterpart of GroupHarness::SavedBytes for a store without an editor. The image has to be built
// before it is read, and only its first ImageSize bytes are returned. A failed build gives an
// empty vector.
std::vector<uint8_t> CoreBytes(MissionStore& store) {
  if (!store.BuildImage().ok()) return {};
  const auto& image = store.Image().bytes();
  return {image.begin(), image.begin() + store.ImageSize()};
}

}  // namespace

// The corpus tests make the same change twice, through the editor and directly on a second
// MissionStore, and compare the bytes of both. The others build small missions of their own, so
// they also run where the corpus is absent.
class SeveralGroupsTest : public QObject {
  Q_OBJECT

 private slots:
  void AValueOfEachKindSetOnThreeSelectedGroupsSavesTheCoresBytes();
  void AFieldThatDiffersAmongTheSelectedGroupsShowsNothing();
  void DeletingThreeSelectedGroupsSavesThreeDeletionsFromTheHighestDown();
  void TheStatusLineSaysHowManyGroupsAreSelected();
  void ThreeGroupsCopiedAndPastedIntoAnotherMissionSaveTheirRecords();
  void APasteOfSeveralGroupsPastTheLimitsChangesNothing();
};

void SeveralGroupsTest::AValueOfEachKindSetOnThreeSelectedGroupsSavesTheCoresBytes() {
  ORLU_REQUIRE_MISSIONS_QT();
  // Missions with fewer than three groups are passed over. The count makes sure that at least one
  // was really tested, as otherwise the loop could succeed without checking anything.
  int tried = 0;
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    GroupHarness h;
    QVERIFY(h.Open(file));
    if (h.store.Tables().GroupCount < 3) continue;
    MissionStore core;
    QVERIFY(core.LoadMissionFile(file.string()).ok());
    SelectRows(h, {0, 1, 2});
    QCOMPARE(h.editor->SelectedGroups(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(h.store.CurrentGroup(), 2);
    const int before = h.document.History().count();

    // Pairs an action on a control with the same change to one record of the core's tables; `what`
    // names the pair in a failure message.
    struct Setting {
      const char* what;
      std::function<void()> set;
      std::function<void(TGroupRecord&)> core;
    };
    // The new value must differ from what group 0 has, so that there is something to change: an
    // Iff of 2 gives 3, and anything else gives 2. The difficulty below is picked in the same way.
    const uint8_t iff = h.Group(0).Iff == 2 ? 3 : 2;
    const uint8_t difficulty = h.Group(0).ArrivalDifficulty == 1 ? 2 : 1;
    const bool orders = !h.Group(2).RespondsToOrders;
    const Setting settings[] = {
        {"choice", [&] { emit h.Button("Biff")->CodeChosen(iff); }, [&](TGroupRecord& g) { g.Iff = iff; }},
        {"arrival difficulty", [&] { emit h.Button("BSet")->CodeChosen(difficulty); },
         [&](TGroupRecord& g) { g.ArrivalDifficulty = difficulty; }},
        {"spin box", [&] { h.Find<orlu::groups::RangeSpinBox>("SWav")->setValue(3); },
         [](TGroupRecord& g) { g.Waves = 3; }},
        {"check box", [&] { h.Find<QCheckBox>("COrder")->setChecked(orders); },
         [&](TGroupRecord& g) { g.RespondsToOrders = orders; }},
        {"text field", [&] { h.Find<QLineEdit>("ECargo")->setText(QStringLiteral("Spares")); },
         [](TGroupRecord& g) { g.Cargo = "Spares"; }},
    };
    int steps = 0;
    for (const Setting& setting : settings) {
      setting.set();
      // Typing leaves its history step open. Closing it here keeps the next setting from joining
      // it and makes the count below exact.
      h.document.EndTyping();
      for (int k = 0; k < 3; ++k) setting.core(core.Tables().GroupTable[static_cast<size_t>(k)]);
      ++steps;
      // Three groups change, but the history grows by one for each setting: after the second
      // setting it stands at before + 2, not before + 6.
      QVERIFY2(h.document.History().count() == before + steps, setting.what);
      QCOMPARE(h.editor->SelectedGroups(), (std::vector<int>{0, 1, 2}));
    }
    QCOMPARE(h.SavedBytes(), CoreBytes(core));
    ++tried;
  }
  QVERIFY(tried > 0);
}

void SeveralGroupsTest::AFieldThatDiffersAmongTheSelectedGroupsShowsNothing() {
  GroupHarness h;
  h.OpenGroups(3);
  // Group 1 is made to differ from group 0 in three fields, one for each kind of control checked
  // below. The count is left equal as the contrary case.
  h.Group(1).Cargo = "Mail";
  h.Group(1).RespondsToOrders = !h.Group(0).RespondsToOrders;
  h.Group(1).Waves = static_cast<uint8_t>(h.Group(0).Waves + 1);
  // The fields were written straight into the tables, which the editor does not notice by itself.
  h.ShowStore();
  SelectRows(h, {0, 1});
  QCOMPARE(h.Find<orlu::groups::RangeSpinBox>("SWav")->text(), QString());
  QVERIFY(!h.Find<orlu::groups::RangeSpinBox>("SCnt")->text().isEmpty());  // the same count
  auto* orders = h.Find<QCheckBox>("COrder");
  QCOMPARE(orders->checkState(), Qt::PartiallyChecked);
  // A check box reacts only on its indicator and label, so the click goes near the left edge; the
  // middle of a wide box could fall on empty space.
  QTest::mouseClick(orders, Qt::LeftButton, {}, QPoint(4, orders->height() / 2));
  // The two groups started with opposite values. The click turns the partial state into a checked
  // one, so both must now be true, whichever was false before.
  QVERIFY(h.Group(0).RespondsToOrders && h.Group(1).RespondsToOrders);
  QCOMPARE(orders->checkState(), Qt::Checked);
  auto* cargo = h.Find<QLineEdit>("ECargo");
  QCOMPARE(cargo->text(), QString());
  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QString());  // "G0" and "G1"
  QCOMPARE(h.Find<QLabel>("StatusLine"), nullptr);          // the harness has no status line
  cargo->setText(QStringLiteral("Fuel"));
  h.document.EndTyping();
  QCOMPARE(h.Group(0).Cargo, std::string("Fuel"));
  QCOMPARE(h.Group(1).Cargo, std::string("Fuel"));
  // Group 2 is not selected, so the text must not reach it.
  QCOMPARE(h.Group(2).Cargo, std::string());
  // Shift with the arrow keys extends the selection; the row with the focus is the current group.
  h.ClickRow(0);
  QTest::keyClick(h.list, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(h.list, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(h.editor->SelectedGroups(), (std::vector<int>{0, 1, 2}));
  QCOMPARE(h.store.CurrentGroup(), 2);
  // The other tabs and a single group are as before: one click selects one group again.
  h.ClickRow(2);
  QCOMPARE(h.editor->SelectedGroups(), (std::vector<int>{2}));
  QCOMPARE(h.Find<QLineEdit>("EName")->text(), QStringLiteral("G2"));
}

void SeveralGroupsTest::DeletingThreeSelectedGroupsSavesThreeDeletionsFromTheHighestDown() {
  ORLU_REQUIRE_MISSIONS_QT();
  int tried = 0;
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    GroupHarness h;
    QVERIFY(h.Open(file));
    // Rows 1 to 3 are deleted, so four groups are the least that will do, and at least group 0
    // remains.
    if (h.store.Tables().GroupCount < 4) continue;
    MissionStore core;
    QVERIFY(core.LoadMissionFile(file.string()).ok());
    // Going down keeps the lower indexes valid. Going up, deleting 1 would move the old group 2 to
    // 1, and the next deletion at 2 would take the old group 3 instead.
    for (const int k : {3, 2, 1}) {
      core.SetCurrentGroup(k);
      core.DeleteGroupRecord();
      // References are renumbered after each deletion, while k still means the index that has just
      // gone; the next k counts in the shortened table.
      orlu::store::RenumberGroupReferences(core.Tables(), k, orlu::store::RenumberDirection::Down);
    }
    SelectRows(h, {1, 2, 3});
    const int before = h.document.History().count();
    h.prompts.AnswerYesNo(true);  // asked when other places name them
    h.editor->DeleteGroup2Click();
    QCOMPARE(h.document.History().count(), before + 1);
    QCOMPARE(int(h.store.Tables().GroupCount), int(core.Tables().GroupCount));
    QCOMPARE(h.SavedBytes(), CoreBytes(core));
    h.document.Undo();
    // The single undo must bring back the three records and also the references that the deletion
    // renumbered, since the whole image is compared.
    QCOMPARE(h.SavedBytes(), GroupHarness::CoreResave(file));
    ++tried;
  }
  QVERIFY(tried > 0);
}

void SeveralGroupsTest::TheStatusLineSaysHowManyGroupsAreSelected() {
  orlu::test::EditorHarness editor;
  editor.Started();
  MissionStore store;
  store.NewMission();
  // Four groups leave row 2 unselected between rows 1 and 3, so the count of three does not come
  // from one unbroken range.
  for (int i = 0; i < 4; ++i) QVERIFY(store.InsertGroupRecord().ok());
  const QString path = editor.Path(QStringLiteral("FOUR.TIE"));
  store.SetMissionFileName(path.toStdString());
  QVERIFY(store.SaveMissionFile().ok());
  QVERIFY(editor.Window().OpenMission(path));
  QListWidget& list = editor.Window().GroupList();
  list.setCurrentRow(0);
  list.item(1)->setSelected(true);
  list.item(3)->setSelected(true);
  QCOMPARE(editor.StatusText(), QStringLiteral("3 groups selected"));
  // With one group selected the line may say something else, so only the absence of the count is
  // checked.
  list.setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
  QVERIFY2(!editor.StatusText().contains(QStringLiteral("selected")), qPrintable(editor.StatusText()));
}

void SeveralGroupsTest::ThreeGroupsCopiedAndPastedIntoAnotherMissionSaveTheirRecords() {
  ORLU_REQUIRE_MISSIONS_QT();
  const auto files = orlu::test::MissionFiles("valid");
  int tried = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& from = files[i];
    // The target is the next file in the list, and the last file pastes into the first.
    const auto& into = files[(i + 1) % files.size()];
    GroupHarness h;
    QVERIFY(h.Open(from));
    if (h.store.Tables().GroupCount < 3) continue;
    std::vector<orlu::store::GroupTransfer> copied;
    // The expected records are taken while the source mission is still loaded; opening the target
    // replaces the store's tables.
    for (const int k : {0, 1, 2}) {
      orlu::groups::GroupClipboard group;
      group.Copy(h.store, k);
      copied.push_back(group.Transfer());
    }
    SelectRows(h, {0, 1, 2});
    // Copied before the target is opened, so the copy has to outlive the change of mission.
    h.editor->CopyGroup1Click();

    MissionStore core;
    QVERIFY(core.LoadMissionFile(into.string()).ok());
    QVERIFY(h.Open(into));
    // Row 1 where there is one, otherwise row 0. A target without groups gives -1, has no row to
    // click and is passed over.
    const int at = std::min(1, h.store.Tables().GroupCount - 1);
    if (at < 0) continue;
    h.ClickRow(at);
    // The core decides whether three more groups fit. If it refuses, the editor must add no
    // history step either, and both stores must still give the same bytes.
    const bool fits = orlu::store::InsertGroupRecords(core, at, copied).ok();
    const int before = h.document.History().count();
    h.prompts.Clear();
    h.editor->PasteGroup1Click();
    QCOMPARE(h.document.History().count(), before + (fits ? 1 : 0));
    QCOMPARE(h.SavedBytes(), CoreBytes(core));
    if (fits) {
      for (int j = 0; j < 3; ++j) QCOMPARE(h.store.GroupRecordBytes(at + j), copied[static_cast<size_t>(j)].Bytes);
      h.document.Undo();
      QCOMPARE(h.SavedBytes(), GroupHarness::CoreResave(into));
      // Only a paste that went through counts, so a run made up of refusals cannot pass the check
      // at the end.
      ++tried;
    }
  }
  QVERIFY(tried > 0);
}

void SeveralGroupsTest::APasteOfSeveralGroupsPastTheLimitsChangesNothing() {
  GroupHarness h;
  // 49 groups lie just below the limit for this test: three more would make 52 and are refused,
  // while two more make 51 and are accepted.
  h.OpenGroups(49);
  SelectRows(h, {0, 1, 2});
  h.editor->CopyGroup1Click();
  const std::vector<uint8_t> before = h.SavedBytes();
  h.ClickRow(5);
  h.editor->PasteGroup1Click();  // 52 groups
  QCOMPARE(h.SavedBytes(), before);
  QCOMPARE(h.document.History().count(), 0);
  QVERIFY(h.prompts.Errors().join(QString()).contains(QStringLiteral("Range check error")));
  // Two fit: the same command inserts them.
  SelectRows(h, {7, 8});
  h.editor->CopyGroup1Click();
  h.editor->PasteGroup1Click();
  QCOMPARE(int(h.store.Tables().GroupCount), 51);
  // Row 8 was clicked last, so the two copies go in there: G7 at 8 and G8 at 9. The original G8
  // moves from 8 to 10, which is why the name appears twice.
  QCOMPARE(h.Group(8).Name, std::string("G7"));
  QCOMPARE(h.Group(9).Name, std::string("G8"));
  QCOMPARE(h.Group(10).Name, std::string("G8"));
}

QTEST_MAIN(SeveralGroupsTest)
#include "several_groups_widget_test.moc"
