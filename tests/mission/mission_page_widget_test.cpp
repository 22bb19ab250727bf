// The Mission page in the editor window: goal sets, in-flight messages with their list commands
// and keys (which act only on the messages tab), completion outcomes and faction names, their text
// limits, and the changed mark; every edit is in the mission at once, so a group command on the
// group pages and an undo find it there, and the page shows changes it did not make. On every real
// mission, looking at every set, message and outcome and saving gives the core's own bytes.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <map>

#include "mission/field_edit.h"
#include "mission/mission_page.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/group_references.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "support/core_fixtures.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::mission::FieldEdit;
using orlu::mission::MissionPage;
using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::store::MissionStore;
using orlu::store::TTrigger;
using orlu::test::EditorHarness;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;

namespace {

enum Tab { kGoals = 0, kMessages = 1, kCompletion = 2 };
constexpr int kTypedLimit = orlu::mission::kTypedMessageLimit;

// The editor on a saved mission built by the core, shown on a tab of the Mission page.
struct MissionEditor {
  EditorHarness editor;
  QString file;
  orlu::shell::TXOrlu* window = nullptr;

  explicit MissionEditor(const std::function<void(MissionStore&)>& fill) {
    MissionStore core;
    core.NewMission();
    fill(core);
    file = editor.Path(QStringLiteral("MISSION.TIE"));
    core.SetMissionFileName(file.toStdString());
    if (!core.SaveMissionFile().ok()) qFatal("the core cannot save the fixture");
    window = &editor.Started({file});
  }
  void show(int tab) const {
    window->PageCommand(MainPage::Mission, tab);
    QCoreApplication::processEvents();
  }
  template <class T>
  T& find(const char* name) const {
    T* control = editor.Find<T>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return *control;
  }
  MissionPage& page() const { return *static_cast<MissionPage*>(window->Page(MainPage::Mission)); }
  QListWidget& ml() const { return find<QListWidget>("ML"); }
  QStringList lines() const {
    QStringList texts;
    for (int i = 0; i < ml().count(); ++i) texts << ml().item(i)->text();
    return texts;
  }
  void clickLine(int row) const {
    QTest::mouseClick(ml().viewport(), Qt::LeftButton, {}, ml().visualRect(ml().model()->index(row, 0)).center());
  }
  // PopBrf's item, clicked on the list's own menu: a right click on ML gives the list the focus.
  void command(const char* name) const {
    ml().setFocus(Qt::MouseFocusReason);
    find<QAction>(name).trigger();
  }
  void type(const char* box, const QString& text) const {
    auto& edit = find<QLineEdit>(box);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }
  bool changed() const { return window->ModifiedFlag() && editor.ModifText() == QStringLiteral("Changed"); }
  orlu::store::MissionTables saved() const {
    MissionStore reopened;
    if (!reopened.LoadMissionFile(file.toStdString()).ok()) return {};
    return reopened.Tables();
  }
};

// Inserts at the end each time, so that message i carries the text "M" and its number: a count of
// 3 gives M0, M1 and M2. The result of the insertion is ignored, so the count must stay within the
// twenty messages a mission can hold.
void Messages(MissionStore& core, int count) {
  for (int i = 0; i < count; ++i) {
    (void)core.InsertMessageRecord(i);
    core.Tables().MessageTable[size_t(i)].Text = "M" + std::to_string(i);
  }
}

// Picks the item with this caption in the popup a choice button opens.
void Choose(MissionEditor& m, const char* button, const QString& caption) {
  m.find<ChoiceButton>(button).click();
  QMenu* menu = orlu::test::OpenMenu(*m.window);
  // A failed check returns from this helper only. The calling test is marked as failed but runs
  // on.
  QVERIFY(menu);
  for (QAction* item : menu->findChildren<QAction*>()) {
    if (item->text() == caption) {
      // The popup is hidden first and the item triggered afterwards; an action can be triggered
      // without its menu being open.
      menu->hide();
      item->trigger();
      return;
    }
  }
  QFAIL(qPrintable("no item " + caption));
}

// Picks, in the popup a choice button opens, the first item whose code the button does not show;
// that code, or -1.
int ChooseOther(MissionEditor& m, const char* button) {
  auto& shown = m.find<ChoiceButton>(button);
  shown.click();
  QMenu* menu = orlu::test::OpenMenu(*m.window);
  if (!menu) return -1;
  QAction* other = nullptr;
  for (QAction* item : orlu::test::PickableItems(*menu))
    if (!other && item->data().toInt() != shown.Code()) other = item;
  menu->hide();
  if (!other) return -1;
  other->trigger();
  return other->data().toInt();
}

// What a list key pressed in a control does.
enum class KeyEffect {
  None,        // nothing at all: the mission stays as opened
  OnTheList,   // the message command
  OnTheField,  // the text field's own meaning
};

}  // namespace

Q_DECLARE_METATYPE(KeyEffect)

class MissionPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Closing the editor of one test must not end the application that the next test needs.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  void thePageIsBuiltOnlyWhenFirstShown() {
    MissionEditor m([](MissionStore& core) { Messages(core, 2); });
    QVERIFY(!m.page().Built());
    // Asked of the harness directly, since find would end the run for a missing control.
    QVERIFY(!m.editor.Find<QListWidget>("ML"));
    m.show(kMessages);
    QVERIFY(m.page().Built());
    QCOMPARE(m.lines(), (QStringList{"M0", "M1"}));
    QCOMPARE(m.find<QLineEdit>("EMsg").text(), QStringLiteral("M0"));
  }

  void aShipTypeTargetShowsItsCraftAndStoresBack() {
    MissionEditor m([](MissionStore& core) {
      // A ship type is stored one lower than the code of its button: target 0 here is shown as
      // X-Wing with code 1.
      core.Tables().GlobalGoalTriggers[0][0] = TTrigger{.Condition = 2, .TargetType = 2, .Target = 0, .Amount = 0};
      // Condition 11 is shown as its hexadecimal number, $0B, and group 40 does not exist because
      // this mission has no groups.
      core.Tables().GlobalGoalTriggers[0][1] = TTrigger{.Condition = 11, .TargetType = 1, .Target = 40, .Amount = 0};
    });
    m.show(kGoals);
    QCOMPARE(m.find<ChoiceButton>("BGX1").text(), QStringLiteral("X-Wing"));
    QCOMPARE(m.find<ChoiceButton>("BGX1").Code(), 1);
    QVERIFY(m.find<ChoiceButton>("BGCon1").Bold());
    // A condition without a row and a group the mission does not have are shown and kept.
    QCOMPARE(m.find<ChoiceButton>("BGCon2").text(), QStringLiteral("($0B)"));
    QCOMPARE(m.find<ChoiceButton>("BGX2").text(), QStringLiteral("Index out of range"));
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    // The reference is made from the file just saved, so it shows that the core would write the
    // same bytes again. That the odd condition itself was kept is checked separately below.
    QCOMPARE(FileBytes(m.file), orlu::test::CoreResave(m.file));
    QCOMPARE(m.saved().GlobalGoalTriggers[0][1].Condition, uint8_t(11));
  }

  void switchingGoalSetsKeepsAnAndOrChangeAndMarksIt() {
    MissionEditor m([](MissionStore&) {});
    m.show(kGoals);
    QVERIFY(m.find<QToolButton>("SGor").isChecked());  // a new mission's sets are OR
    m.find<QToolButton>("SGAnd").click();
    QVERIFY(m.changed());
    // Going to the third set and back must carry the change to AND in the tables, while the third
    // set still shows its own OR.
    m.find<QToolButton>("gbon").click();
    QCOMPARE(m.page().CurrentGoalSet(), 2);
    QVERIFY(m.find<QToolButton>("SGor").isChecked());
    m.find<QToolButton>("gprim").click();
    QVERIFY(m.find<QToolButton>("SGAnd").isChecked());
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    QCOMPARE(m.saved().GlobalGoalAnd[0], true);
    QCOMPARE(m.saved().GlobalGoalAnd[2], false);
  }

  void aLoadKeepsTheGoalSetShown() {
    // Only the second set has a condition, so code 2 on the button after the load proves that this
    // set's values are shown and not just that its number was kept.
    MissionEditor m([](MissionStore& core) { core.Tables().GlobalGoalTriggers[1][0].Condition = 2; });
    m.show(kGoals);
    m.find<QToolButton>("gsec").click();
    QVERIFY(m.window->OpenMission(m.file));
    QCOMPARE(m.page().CurrentGoalSet(), 1);
    QCOMPARE(m.find<ChoiceButton>("BGCon1").Code(), 2);
  }

  void insertAddDeleteAndMovePlaceTheSelection() {
    MissionEditor m([](MissionStore& core) { Messages(core, 5); });
    m.show(kMessages);
    m.clickLine(3);
    // The new message takes the place of the selected line: the blank stands at row 3, is
    // selected, and pushes M3 down.
    m.command("XInsert");
    QCOMPARE(m.lines(), (QStringList{"M0", "M1", "M2", "", "M3", "M4"}));
    QCOMPARE(m.ml().currentRow(), 3);
    QVERIFY(m.changed());
    // Unlike the insertion, this puts the message at the end: the seventh line, index 6, is
    // selected although row 3 was.
    m.command("XAdd");
    QCOMPARE(m.lines().size(), 7);
    QCOMPARE(m.page().CurrentMessage(), 6);
    m.clickLine(0);
    // After deleting the first line the selection stays at 0, on the message that moved up.
    // Deleting a line further down, as below with row 2, selects the one before it.
    m.command("XDelete");
    QCOMPARE(m.lines().first(), QStringLiteral("M1"));
    QCOMPARE(m.page().CurrentMessage(), 0);
    // Row 2 is the blank inserted earlier, for the list now reads M1, M2, blank, M3, M4, blank.
    m.clickLine(2);
    m.command("XDelete");
    QCOMPARE(m.page().CurrentMessage(), 1);
    QCOMPARE(m.lines(), (QStringList{"M1", "M2", "M3", "M4", ""}));
    // M2 stands at row 1 and changes places with M3; the selection goes with it to row 2.
    m.command("XMoveDown");
    QCOMPARE(m.lines(), (QStringList{"M1", "M3", "M2", "M4", ""}));
    QCOMPARE(m.page().CurrentMessage(), 2);
    // The list's move command also works from the text box, and it undoes the move before.
    QTest::keyClick(&m.find<QLineEdit>("EMsg"), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(m.lines(), (QStringList{"M1", "M2", "M3", "M4", ""}));
    QCOMPARE(m.page().CurrentMessage(), 1);
    m.clickLine(0);
    m.command("XMoveUp");  // at the top: nothing
    QCOMPARE(m.page().CurrentMessage(), 0);
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    // Five messages, one inserted, one added and two deleted leave five.
    QCOMPARE(m.saved().MessageCount, uint8_t(5));
  }

  void deletingTheOnlyMessageLeavesAnEmptyListAndABlankTrigger() {
    MissionEditor m([](MissionStore& core) {
      Messages(core, 1);
      // The trigger is given values that differ from a blank one, so that anything left in the
      // controls after the deletion would show up.
      core.Tables().MessageTable[0].Triggers[0] = TTrigger{.Condition = 2, .TargetType = 1, .Target = 0, .Amount = 3};
    });
    m.show(kMessages);
    m.command("XDelete");
    QCOMPARE(m.ml().count(), 0);
    QCOMPARE(m.find<QLineEdit>("EMsg").text(), QString());
    QCOMPARE(m.find<ChoiceButton>("BMMod1").text(), QStringLiteral("100%"));
    QCOMPARE(m.find<ChoiceButton>("BMDet1").text(), QStringLiteral("none"));
    QCOMPARE(m.find<ChoiceButton>("BMCon1").text(), QStringLiteral("Nothing"));
    QVERIFY(!m.find<ChoiceButton>("BMCon1").Bold());
    // Without messages there is no current one, and the page says so with -1.
    QCOMPARE(m.page().CurrentMessage(), -1);
    m.command("XDelete");  // nothing to delete: silent
    QVERIFY(m.editor.Prompts().Errors().isEmpty());
  }

  void theTwentiethMessageIsTheLast() {
    MissionEditor m([](MissionStore& core) { Messages(core, 19); });
    m.show(kMessages);
    // The twentieth message still fits. The two commands after it are refused with one error each,
    // and the list stays at twenty.
    m.command("XAdd");
    QCOMPARE(m.ml().count(), 20);
    m.command("XAdd");
    m.command("XInsert");
    QCOMPARE(m.ml().count(), 20);
    QCOMPARE(m.editor.Prompts().Errors(), (QStringList{"Range check error", "Range check error"}));
  }

  void typedTextIsKeptOnALineChangeAndAnInsert() {
    MissionEditor m([](MissionStore& core) { Messages(core, 3); });
    m.show(kMessages);
    m.clickLine(1);
    m.type("EMsg", "Edited");
    QVERIFY(m.changed());
    // Changing the line is what stores the edited text, so it must appear in the list after the
    // insertion as well.
    m.clickLine(2);
    m.command("XInsert");
    QCOMPARE(m.lines(), (QStringList{"M0", "Edited", "", "M2"}));
    // The insertion at row 2 pushed M2 down to row 3, and this is the line typed over next.
    m.clickLine(3);
    m.type("EMsg", "Typed, not left");
    // The box still has the focus, so saving has to store its text by itself.
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    QCOMPARE(m.saved().MessageTable[3].Text, std::string("Typed, not left"));
    QCOMPARE(m.saved().MessageTable[1].Text, std::string("Edited"));
  }

  void theListKeysActFromTheTextBoxExceptSelectAllAndDelete() {
    MissionEditor m([](MissionStore& core) { Messages(core, 2); });
    m.show(kMessages);
    m.clickLine(1);
    QLineEdit& edit = m.find<QLineEdit>("EMsg");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m.ml().count(), 2);
    QCOMPARE(edit.selectedText(), QStringLiteral("M1"));
    QTest::keyClick(&edit, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(m.ml().count(), 3);
    QCOMPARE(m.find<QAction>("XInsert").text(), QStringLiteral("Insert Message"));
    QCOMPARE(m.find<QAction>("XDelete").text(), QStringLiteral("Delete Message"));
  }

  // The list keys act on the messages only on their tab; elsewhere they reach the control with the
  // focus, and in a text field they keep the field's meaning (in EMsg that is Ctrl+A's and Ctrl+D's).
  void theListKeysActOnlyWhereTheListIsShown_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<KeyEffect>("effect");
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_I, "Ctrl+I"},
                                                    {Qt::Key_A, "Ctrl+A"},
                                                    {Qt::Key_D, "Ctrl+D"},
                                                    {Qt::Key_Up, "Ctrl+Up"},
                                                    {Qt::Key_Down, "Ctrl+Down"}};
    for (const auto& [key, name] : keys) {
      const bool textKey = key == Qt::Key_A || key == Qt::Key_D;
      const auto row = [&](const char* where, int tab, const char* focus, KeyEffect effect) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(where))))
            << int(key) << tab << QString::fromLatin1(focus) << effect;
      };
      row("on a goal button", kGoals, "BGMod1", KeyEffect::None);
      row("on an outcome button", kCompletion, "SCPrim", KeyEffect::None);
      row("in a completion line", kCompletion, "ECM1", textKey ? KeyEffect::OnTheField : KeyEffect::None);
      row("in a faction name", kCompletion, "EBlue", textKey ? KeyEffect::OnTheField : KeyEffect::None);
      row("in the message list", kMessages, "ML", KeyEffect::OnTheList);
      row("on a message trigger", kMessages, "BMCon1", KeyEffect::OnTheList);
      row("in the message text", kMessages, "EMsg", textKey ? KeyEffect::OnTheField : KeyEffect::OnTheList);
    }
  }

  void theListKeysActOnlyWhereTheListIsShown() {
    QFETCH(int, key);
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(KeyEffect, effect);
    MissionEditor m([](MissionStore& core) {
      Messages(core, 3);
      core.Tables().CompletionTexts[0] = "Won";
      core.Tables().FactionNames[0] = "Azure";
    });
    const QByteArray opened = orlu::test::CoreResave(m.file);
    m.show(kMessages);
    m.clickLine(1);
    m.show(tab);
    auto* target = m.editor.Find<QWidget>(focus);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    auto* field = qobject_cast<QLineEdit*>(target);
    if (field) field->setCursorPosition(0);
    QApplication::setActiveWindow(m.window);
    const QString text = field ? field->text() : QString();
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);

    const QStringList lines = m.lines();
    switch (effect) {
      case KeyEffect::None:
        QCOMPARE(lines, (QStringList{"M0", "M1", "M2"}));
        QVERIFY(!m.changed());
        QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
        QCOMPARE(FileBytes(m.file), opened);
        break;
      case KeyEffect::OnTheField: {
        QCOMPARE(lines, (QStringList{"M0", "M1", "M2"}));
        // What the key does in any line edit (Ctrl+A selects all; Ctrl+D is the platform's).
        QLineEdit plain(text);
        plain.setCursorPosition(0);
        QTest::keyClick(&plain, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(field->text(), plain.text());
        QCOMPARE(field->selectedText(), plain.selectedText());
        break;
      }
      case KeyEffect::OnTheList: {
        const std::map<int, QStringList> expected = {
            {Qt::Key_I, {"M0", "", "M1", "M2"}}, {Qt::Key_A, {"M0", "M1", "M2", ""}}, {Qt::Key_D, {"M0", "M2"}},
            {Qt::Key_Up, {"M1", "M0", "M2"}},    {Qt::Key_Down, {"M0", "M2", "M1"}},
        };
        QCOMPARE(lines, expected.at(key));
        QVERIFY(m.changed());
        break;
      }
    }
    QVERIFY(m.editor.Prompts().Errors().isEmpty());
  }

  // A speed button put down by code (as accessibility tools do) is an edit like a click: two
  // toggles are two steps, undone one at a time.
  void twoTogglesMadeByCodeAreTwoSteps_data() {
    QTest::addColumn<bool>("byClick");
    QTest::newRow("setChecked") << false;
    QTest::newRow("click") << true;
  }

  void twoTogglesMadeByCodeAreTwoSteps() {
    QFETCH(bool, byClick);
    MissionEditor m([](MissionStore&) {});
    m.show(kGoals);
    auto& orButton = m.find<QToolButton>("SGor");
    auto& andButton = m.find<QToolButton>("SGAnd");
    QVERIFY(orButton.isChecked());
    const auto press = [byClick](QToolButton& button) { byClick ? button.click() : button.setChecked(true); };
    press(andButton);
    QCOMPARE(m.window->Context().store.Tables().GlobalGoalAnd[0], true);
    press(orButton);
    QCOMPARE(m.window->Context().store.Tables().GlobalGoalAnd[0], false);
    QUndoStack& history = m.window->Document().History();
    QCOMPARE(history.count(), 2);
    QCOMPARE(history.undoText(), QStringLiteral("AND/OR"));
    m.window->Document().Undo();
    QVERIFY(andButton.isChecked());
    QCOMPARE(m.window->Context().store.Tables().GlobalGoalAnd[0], true);
    m.window->Document().Undo();
    QVERIFY(orButton.isChecked());
    QVERIFY(!m.changed());
  }

  // A text set by code (as accessibility tools set it) is an edit like a typed one, cut to fit.
  void aTextSetByCodeIsStored() {
    MissionEditor m([](MissionStore& core) { Messages(core, 2); });
    m.show(kCompletion);
    m.find<QLineEdit>("ECM2").setText(QStringLiteral("Set"));
    QCOMPARE(m.window->Context().store.Tables().CompletionTexts[1], std::string("Set"));
    QVERIFY(m.changed());
    m.show(kMessages);
    m.find<QLineEdit>("EMsg").setText(QString(80, QLatin1Char('s')));
    QCOMPARE(m.window->Context().store.Tables().MessageTable[0].Text, std::string(kTypedLimit, 's'));
    QCOMPARE(m.lines().first(), QString(kTypedLimit, QLatin1Char('s')));
  }

  // A trigger edited on the page is in the mission at once: a group deleted on the group pages
  // renumbers its target there, and saving keeps both the edit and the renumbered target.
  void anEditThenAGroupDeletedSavesTheRenumberedTarget_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("goal trigger") << int(kGoals);
    QTest::newRow("message trigger") << int(kMessages);
  }

  void anEditThenAGroupDeletedSavesTheRenumberedTarget() {
    QFETCH(int, tab);
    const TTrigger namesGroup2{.Condition = 2, .TargetType = 1, .Target = 2, .Amount = 0};
    MissionEditor m([&](MissionStore& core) {
      for (int k = 0; k < 3; ++k) (void)core.InsertGroupRecord();
      Messages(core, 1);
      core.Tables().MessageTable[0].Triggers[0] = namesGroup2;
      core.Tables().GlobalGoalTriggers[1][1] = namesGroup2;
    });
    m.show(tab);
    if (tab == kGoals) m.find<QToolButton>("gsec").click();
    const char* condition = tab == kGoals ? "BGCon2" : "BMCon1";
    const int chosen = ChooseOther(m, condition);
    QVERIFY(chosen >= 0);
    m.window->PageCommand(MainPage::Group, 0);
    m.window->GroupList().setCurrentRow(0);
    QCoreApplication::processEvents();
    m.window->Actions().DeleteGroup->trigger();
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    const TTrigger saved = tab == kGoals ? m.saved().GlobalGoalTriggers[1][1] : m.saved().MessageTable[0].Triggers[0];
    QCOMPARE(int(saved.Condition), chosen);
    QCOMPARE(saved.Target, uint8_t(1));
    m.show(tab);
    QCOMPARE(m.find<ChoiceButton>(tab == kGoals ? "BGX2" : "BMX1").Code(), 1);
    QCOMPARE(m.find<ChoiceButton>(condition).Code(), chosen);
  }

  // An undo made while the page is shown puts the mission's value back into the page's controls:
  // the page follows the document's changes it did not make itself.
  void anUndoOnThePageShowsTheValueAgain() {
    const TTrigger blue{.Condition = 2, .TargetType = 5, .Target = 2, .Amount = 0};
    struct Case {
      const char* name;
      int tab;
      std::function<void(MissionEditor&)> edit;
      std::function<void(MissionEditor&)> check;  // the controls as before the edit
    };
    const Case cases[] = {
        {"message text", kMessages, [](MissionEditor& m) { m.type("EMsg", "Typed"); },
         [](MissionEditor& m) {
           QCOMPARE(m.find<QLineEdit>("EMsg").text(), QStringLiteral("M1"));
           QCOMPARE(m.lines(), (QStringList{"M0", "M1", "M2"}));
         }},
        {"message trigger", kMessages, [](MissionEditor& m) { QVERIFY(ChooseOther(m, "BMCon1") >= 0); },
         [](MissionEditor& m) { QCOMPARE(m.find<ChoiceButton>("BMCon1").Code(), 0); }},
        {"goal trigger", kGoals, [](MissionEditor& m) { QVERIFY(ChooseOther(m, "BGCon1") >= 0); },
         [blue](MissionEditor& m) { QCOMPARE(m.find<ChoiceButton>("BGCon1").Code(), int(blue.Condition)); }},
        {"completion line", kCompletion, [](MissionEditor& m) { m.type("ECM2", "Typed"); },
         [](MissionEditor& m) { QCOMPARE(m.find<QLineEdit>("ECM2").text(), QStringLiteral("p2")); }},
        {"faction name", kCompletion, [](MissionEditor& m) { m.type("EBlue", "Azure"); },
         [](MissionEditor& m) {
           QCOMPARE(m.find<QLineEdit>("EBlue").text(), QString());
           m.show(kGoals);
           QCOMPARE(m.find<ChoiceButton>("BGX1").text(), QStringLiteral("Blue"));
         }},
    };
    for (const Case& c : cases) {
      MissionEditor m([&](MissionStore& core) {
        Messages(core, 3);
        core.Tables().GlobalGoalTriggers[0][0] = blue;
        core.Tables().CompletionTexts[1] = "p2";
      });
      m.show(kMessages);
      m.clickLine(1);
      m.show(c.tab);
      c.edit(m);
      QVERIFY2(m.changed(), c.name);
      m.window->Document().Undo();
      c.check(m);
      if (QTest::currentTestFailed()) QFAIL(c.name);
      QVERIFY2(!m.changed(), c.name);
    }
  }

  // A change the page did not make (a correction of Check Mission, another view) is shown at once
  // while the page is shown, the message shown kept.
  void aChangeMadeElsewhereIsShownAtOnce() {
    using Kind = orlu::shell::DocumentChange::Kind;
    MissionEditor m([](MissionStore& core) { Messages(core, 3); });
    m.show(kMessages);
    m.clickLine(1);
    orlu::shell::MissionDocument& document = m.window->Document();
    document.Edit({Kind::Message, 1}, QStringLiteral("Correction"), [](orlu::store::MissionTables& t) {
      t.MessageTable[1].Text = "Fixed";
      t.MessageTable[1].Triggers[1].Condition = 2;
    });
    QCOMPARE(m.find<QLineEdit>("EMsg").text(), QStringLiteral("Fixed"));
    QCOMPARE(m.lines(), (QStringList{"M0", "Fixed", "M2"}));
    QCOMPARE(m.find<ChoiceButton>("BMCon2").Code(), 2);
    QVERIFY(document.Command({Kind::Structure}, QStringLiteral("Insert"),
                             [](MissionStore& s) { return s.InsertMessageRecord(0); }));
    QCOMPARE(m.lines(), (QStringList{"", "M0", "Fixed", "M2"}));
    QCOMPARE(m.page().CurrentMessage(), 1);
    document.Edit({Kind::GoalSets}, QStringLiteral("Correction"),
                  [](orlu::store::MissionTables& t) { t.GlobalGoalAnd[0] = true; });
    document.Edit({Kind::CompletionTexts}, QStringLiteral("Correction"),
                  [](orlu::store::MissionTables& t) { t.CompletionTexts[0] = "Won"; });
    document.Edit({Kind::FactionNames}, QStringLiteral("Correction"),
                  [](orlu::store::MissionTables& t) { t.FactionNames[2] = "Red"; });
    m.show(kGoals);
    QVERIFY(m.find<QToolButton>("SGAnd").isChecked());
    m.show(kCompletion);
    QCOMPARE(m.find<QLineEdit>("ECM1").text(), QStringLiteral("Won"));
    QCOMPARE(m.find<QLineEdit>("ERed").text(), QStringLiteral("Red"));
  }

  void aTextFillingItsFieldIsKeptButAChangeMustFit() {
    const std::string full(64, 'x');
    MissionEditor m([&](MissionStore& core) { Messages(core, 2); });
    {
      // The core writes at most 63 characters: the fixture's first message fills its 64 bytes by hand.
      QFile file(m.file);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.seek(orlu::store::layout::MessageStart(0, 0)));
      QVERIFY(file.write(full.c_str(), 64) == 64);
    }
    QVERIFY(m.window->OpenMission(m.file));
    m.show(kMessages);
    auto& edit = m.find<FieldEdit>("EMsg");
    QCOMPARE(edit.text().size(), 64);
    m.clickLine(1);  // unchanged: no question
    m.clickLine(0);
    QVERIFY(m.editor.Prompts().Errors().isEmpty());
    // Typing into the full box adds nothing; changing a character leaves it too long.
    edit.setFocus();
    edit.end(false);
    QTest::keyClicks(&edit, "y");
    QCOMPARE(edit.text().size(), 64);
    edit.setSelection(0, 1);
    QTest::keyClicks(&edit, "z");
    QVERIFY(edit.TooLong());
    QVERIFY(!m.changed());  // a text that does not fit is not stored
    // It stays on screen to be mended: another message, another tab, another main page are refused.
    m.clickLine(1);
    QCOMPARE(m.page().CurrentMessage(), 0);
    m.window->Notebook(MainPage::Mission).setCurrentIndex(kCompletion);
    QCOMPARE(m.window->Notebook(MainPage::Mission).currentIndex(), int(kMessages));
    m.window->PageCommand(MainPage::Group, 0);
    QCOMPARE(m.window->CurrentMainPage(), MainPage::Mission);
    QCOMPARE(m.editor.Prompts().Errors().size(), 3);
    // Saving saves the mission, which holds the text as it was.
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    QCOMPARE(m.saved().MessageTable[0].Text, full);
    QTest::keyClick(&edit, Qt::Key_Escape);
    QCOMPARE(edit.text(), QString::fromStdString(full));
    QVERIFY(!edit.TooLong());
    m.clickLine(1);
    QCOMPARE(m.page().CurrentMessage(), 1);
    QCOMPARE(m.editor.Prompts().Errors().size(), 3);
    QVERIFY(!m.changed());
    // Pasting takes what fits.
    QApplication::clipboard()->setText(QString(70, QLatin1Char('p')));
    auto& line = m.find<FieldEdit>("EMsg");
    line.selectAll();
    line.PasteFitting();
    QCOMPARE(line.text().size(), 63);
    QCOMPARE(m.editor.Store().Tables().MessageTable[1].Text, std::string(63, 'p'));
    QCOMPARE(m.lines().at(1), QString(63, QLatin1Char('p')));
  }

  void outcomeSwitchingKeepsEditsAndMarksOnlyTheTyping() {
    // The six texts are stored in pairs, two for each outcome: the third outcome starts at index 4
    // with "f1".
    MissionEditor m([](MissionStore& core) { core.Tables().CompletionTexts = {"p1", "p2", "s1", "s2", "f1", "f2"}; });
    m.show(kCompletion);
    m.type("ECM1", "won");
    QVERIFY(m.changed());
    m.find<QToolButton>("SCBad").click();
    QCOMPARE(m.find<QLineEdit>("ECM1").text(), QStringLiteral("f1"));
    m.find<QToolButton>("SCPrim").click();
    QCOMPARE(m.find<QLineEdit>("ECM1").text(), QStringLiteral("won"));
    m.find<QToolButton>("SCSec").click();
    // The typed "won" was never saved, so the load brings back "p1" from the file.
    QVERIFY(m.window->OpenMission(m.file));  // a load shows the primary lines again
    QVERIFY(m.find<QToolButton>("SCPrim").isChecked());
    QCOMPARE(m.find<QLineEdit>("ECM1").text(), QStringLiteral("p1"));
  }

  void aStoredFactionNameReachesTheIffNames() {
    MissionEditor m([](MissionStore& core) {
      (void)core.InsertGroupRecord();
      // The group uses the third IFF, the one named in EBlue, so its button shows whether the new
      // name arrived.
      core.Tables().GroupTable[0].Iff = 2;
    });
    m.show(kCompletion);
    m.type("EBlue", "Azure");
    QCOMPARE(m.find<QLineEdit>("EBlue").text(), QStringLiteral("Azure"));
    // Leaving the page stores the name; the group page then shows it.
    m.window->PageCommand(MainPage::Group, 0);
    QCoreApplication::processEvents();
    QCOMPARE(m.find<ChoiceButton>("Biff").text(), QStringLiteral("Azure"));
    m.show(kCompletion);
    m.type("EBlue", "A name far too long");
    // The box stops at 11 characters: "A name far" and the space after it.
    QCOMPARE(m.find<QLineEdit>("EBlue").text(), QStringLiteral("A name far "));
  }

  // The page's own trigger rows name IFFs too: a faction name typed shows them under the new name,
  // an amount chosen before included, and changes no value.
  void aStoredFactionNameReachesThePagesTriggers() {
    const TTrigger blue{.Condition = 2, .TargetType = 5, .Target = 2, .Amount = 0};
    const TTrigger odd{.Condition = 11, .TargetType = 2, .Target = 0, .Amount = 0};  // no row; "Ship Type"
    MissionEditor m([&](MissionStore& core) {
      Messages(core, 1);
      core.Tables().MessageTable[0].Triggers[0] = blue;
      core.Tables().GlobalGoalTriggers[0][0] = blue;
      core.Tables().GlobalGoalTriggers[0][1] = odd;
    });
    m.show(kGoals);
    QCOMPARE(m.find<ChoiceButton>("BGX1").text(), QStringLiteral("Blue"));
    m.show(kMessages);
    QCOMPARE(m.find<ChoiceButton>("BMX1").text(), QStringLiteral("Blue"));
    // The amount is chosen but not stored yet, so that showing the new names afterwards could lose
    // it if the page simply reloaded its triggers.
    Choose(m, "BMMod1", QStringLiteral("50%"));
    const int half = m.find<ChoiceButton>("BMMod1").Code();
    m.show(kCompletion);
    m.type("EBlue", "Azure");
    m.show(kMessages);
    QCOMPARE(m.find<ChoiceButton>("BMX1").text(), QStringLiteral("Azure"));
    QCOMPARE(m.find<ChoiceButton>("BMMod1").Code(), half);
    m.show(kGoals);
    QCOMPARE(m.find<ChoiceButton>("BGX1").text(), QStringLiteral("Azure"));
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    // A trigger holds the number of the IFF, not its name, so the target stays 2 under the new
    // name. In the message only the chosen amount may differ.
    QCOMPARE(m.saved().MessageTable[0].Triggers[0].Target, blue.Target);
    QCOMPARE(m.saved().MessageTable[0].Triggers[0].Amount, uint8_t(half));
    QCOMPARE(m.saved().GlobalGoalTriggers[0][0], blue);
    QCOMPARE(m.saved().GlobalGoalTriggers[0][1], odd);
  }

  // A message whose text fills its 64 bytes, followed by trigger bytes that are not zero, keeps
  // every byte of its text through a trigger edit on the page, and through a group inserted, saved,
  // deleted and saved again after the page showed it, whose renumbering moves its triggers' target.
  void aMessageFillingItsFieldKeepsItsBytes_data() {
    QTest::addColumn<bool>("groupRoundTrip");
    QTest::newRow("a trigger edit") << false;
    QTest::newRow("a group inserted, saved, deleted, saved") << true;
  }

  void aMessageFillingItsFieldKeepsItsBytes() {
    QFETCH(bool, groupRoundTrip);
    const std::vector<uint8_t> fixture = orlu::test::MissionWithFullMessage();
    const QByteArray original(reinterpret_cast<const char*>(fixture.data()), qsizetype(fixture.size()));
    const int m = orlu::test::kFullMessageStart;
    EditorHarness editor;
    const QString file = editor.Path(QStringLiteral("FULL.TIE"));
    {
      // The inner block closes the file, which writes its contents out before the editor opens it.
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(original) == original.size());
    }
    orlu::shell::TXOrlu& window = editor.Started({file});
    window.PageCommand(MainPage::Mission, kMessages);
    QCoreApplication::processEvents();
    QCOMPARE(editor.Find<QLineEdit>("EMsg")->text().toLatin1(), original.mid(m, 64));
    // A second store takes the same changes as the editor through the core alone, and its image is
    // the reference for the saves.
    MissionStore expected;
    QVERIFY(expected.LoadMissionFile(file.toStdString()).ok());
    // Saves in the editor and builds the reference image anew, so it has to be called after both
    // sides got the same change.
    auto saved = [&] {
      return window.SaveMission() == SaveOutcome::Saved && expected.BuildImage().ok() &&
             FileBytes(file) == ImageBytes(expected);
    };

    if (!groupRoundTrip) {
      auto* amount = editor.Find<ChoiceButton>("BMMod2");
      amount->click();
      QMenu* menu = orlu::test::OpenMenu(window);
      QVERIFY(menu);
      QAction* other = nullptr;
      for (QAction* item : orlu::test::PickableItems(*menu))
        if (!other && item->data().toInt() != amount->Code()) other = item;
      menu->hide();
      QVERIFY(other);
      other->trigger();
      expected.Tables().MessageTable[0].Triggers[1].Amount = uint8_t(other->data().toInt());
      QVERIFY2(saved(), FirstDifference(FileBytes(file), ImageBytes(expected)).constData());
      QByteArray edited = original;
      // The text takes 64 bytes and a trigger four, the amount last: 64 + 4 + 3 = 71. The whole
      // file is compared, so no other byte may differ.
      edited[m + 71] = char(other->data().toInt());  // trigger 2's amount
      QCOMPARE(FileBytes(file), edited);
      return;
    }

    window.PageCommand(MainPage::Group, 0);
    window.GroupList().setCurrentRow(0);
    QCoreApplication::processEvents();
    window.Actions().InsertGroup->trigger();
    // The core inserts the group and renumbers the references in two separate calls, so the
    // reference store needs both to match the editor's one command.
    expected.SetCurrentGroup(0);
    QVERIFY(expected.InsertGroupRecord().ok());
    RenumberGroupReferences(expected.Tables(), 0, orlu::store::RenumberDirection::Up);
    QVERIFY2(saved(), FirstDifference(FileBytes(file), ImageBytes(expected)).constData());
    const QByteArray inserted = FileBytes(file);
    // The added group moves the messages 292 bytes further into the file. The target of the first
    // trigger comes two bytes after the 64 of the text, hence the 66 below.
    QCOMPARE(inserted.mid(m + 292, 64), original.mid(m, 64));
    QCOMPARE(uint8_t(inserted[m + 292 + 66]), uint8_t(2));  // the first trigger names group 2 now
    // Deletes the group just inserted. The renumbering runs the other way, and the file has to be
    // the original again down to the last byte.
    window.Actions().DeleteGroup->trigger();
    QVERIFY(window.SaveMission() == SaveOutcome::Saved);
    QVERIFY2(FileBytes(file) == original, FirstDifference(FileBytes(file), original).constData());
  }

  // A group inserted on the group pages renumbers the goal and message triggers in the mission,
  // saving keeps that, and the page shows it when it is shown again.
  void aGroupInsertedAfterThePageWasLeftRenumbersItsTriggers() {
    // Groups count from 0, so target 1 is the second of the two groups. A group inserted before
    // the first one moves it to 2.
    const TTrigger namesGroup1{.Condition = 2, .TargetType = 1, .Target = 1, .Amount = 0};
    MissionEditor m([&](MissionStore& core) {
      for (int k = 0; k < 2; ++k) (void)core.InsertGroupRecord();
      Messages(core, 1);
      core.Tables().MessageTable[0].Triggers[0] = namesGroup1;
      core.Tables().GlobalGoalTriggers[1][1] = namesGroup1;
    });
    m.show(kGoals);
    // The second goal set and the message are both shown once, so that the page's controls hold
    // the old target 1. Storing those controls again at the save would undo the renumbering.
    m.find<QToolButton>("gsec").click();
    m.show(kMessages);
    m.window->PageCommand(MainPage::Group, 0);
    m.window->GroupList().setCurrentRow(0);
    m.window->Actions().InsertGroup->trigger();
    QCOMPARE(m.window->SaveMission(), SaveOutcome::Saved);
    QCOMPARE(m.saved().MessageTable[0].Triggers[0].Target, uint8_t(2));
    QCOMPARE(m.saved().GlobalGoalTriggers[1][1].Target, uint8_t(2));
    m.show(kMessages);  // shown again, the page shows the renumbered tables
    QCOMPARE(m.find<ChoiceButton>("BMX1").Code(), 2);
  }

  void closingAfterAnEditAsks() {
    MissionEditor m([](MissionStore& core) { Messages(core, 1); });
    m.show(kMessages);
    m.command("XAdd");
    // The answer has to be ready before close, which asks while it runs. Cancel refuses the
    // closing, so close returns false and the window stays open.
    m.editor.Prompts().AnswerYesNoCancel(Answer::Cancel);
    QVERIFY(!m.window->close());
    QCOMPARE(m.editor.Prompts().Asked(orlu::test::ScriptedPrompts::Kind::YesNoCancel).size(), size_t(1));
  }

  // Every real mission: looking at every goal set, message and outcome and saving gives exactly
  // the core's own resave, and marks nothing.
  void lookingAtEverythingChangesNoByte_data() {
    QTest::addColumn<QString>("name");
    const QStringList names = QDir(QStringLiteral(ORLU_MISSIONS_DIR "/valid"))
                                  .entryList({QStringLiteral("*.tie"), QStringLiteral("*.TIE")}, QDir::Files);
    for (const QString& name : names) QTest::newRow(qPrintable(name)) << name;
    // Without missions there is still one row with an empty name, so that the test runs and
    // reports that it was skipped.
    if (names.isEmpty()) QTest::newRow("no corpus") << QString();
  }

  void lookingAtEverythingChangesNoByte() {
    QFETCH(QString, name);
    if (name.isEmpty()) QSKIP("no mission corpus beside the checkout: corpus cases skipped");
    orlu::test::EditorSession s(QStringLiteral(ORLU_MISSIONS_DIR "/valid/") + name, QSize(800, 600));
    // Taken before the editor saves, while the file still holds the mission as it was opened.
    const QByteArray expected = orlu::test::CoreResave(s.file);
    s.window->PageCommand(MainPage::Mission, kGoals);
    // The set shown first comes last, so that each click really switches. The outcomes further
    // down follow the same order.
    for (const char* set : {"gsec", "gbon", "gprim"}) s.editor.Find<QToolButton>(set)->click();
    s.window->PageCommand(MainPage::Mission, kMessages);
    auto* ml = s.editor.Find<QListWidget>("ML");
    // The list starts on row 0, so going from the last row to the first makes the rows current in
    // turn and ends where it began.
    for (int i = ml->count() - 1; i >= 0; --i) ml->setCurrentRow(i);
    s.window->PageCommand(MainPage::Mission, kCompletion);
    for (const char* outcome : {"SCSec", "SCBad", "SCPrim"}) s.editor.Find<QToolButton>(outcome)->click();
    // Leaving the page is the moment when its controls are stored, so a change made by mere
    // looking would show here. The flag is read before the save, which would clear it.
    s.window->PageCommand(MainPage::Group, 0);
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
    const QByteArray saved = FileBytes(s.file);
    QVERIFY2(saved == expected, FirstDifference(saved, expected).constData());
    QVERIFY(s.editor.Prompts().Errors().isEmpty());
  }
};

QTEST_MAIN(MissionPageTest)
#include "mission_page_widget_test.moc"
