// The Mission page in the whole editor on every mission of the corpus: each kind of edit made
// through its controls (goal triggers, AND/OR, goal sets, message triggers and texts, the message
// list commands through PopBrf and their keys, completion lines under each outcome, faction names)
// marks the mission changed, makes closing ask, and saves exactly the bytes the core writes after
// the same change of its tables; for the list commands that is the core's own insertion, deletion
// or move at the same place.
//
// Each mission runs the table of edits in one seeded session, saving after every edit, so a
// failure names the mission and the edit.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "mission/mission_page.h"
#include "shell/main_window.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "vocabulary/group_rules.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::store::MissionStore;
using orlu::store::MissionTables;
using orlu::store::TTrigger;
using orlu::test::CorpusNames;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;
using orlu::test::OpenMenu;
using orlu::test::ScriptedPrompts;

namespace {

enum Tab { kGoals = 0, kMessages = 1, kCompletion = 2 };

// The editor on a copy of a corpus mission, and beside it the core's store of what its file must
// hold: the same mission, changed only by what the edits so far changed.
struct Session : orlu::test::EditorSession {
  MissionStore expected;
  std::mt19937 random;
  QString step;  // the edit under way, for failure messages

  Session(const QString& source, unsigned seed) : EditorSession(source, QSize(800, 600)), random(seed) {
    if (!expected.LoadMissionFile(file.toStdString()).ok()) qFatal("the core cannot read %s", qPrintable(source));
  }

  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  MissionTables& Expected() { return expected.Tables(); }
  [[nodiscard]] int Messages() { return editor.Store().Tables().MessageCount; }
  [[nodiscard]] int CurrentMessage() const {
    return static_cast<orlu::mission::MissionPage*>(window->Page(MainPage::Mission))->CurrentMessage();
  }

  template <class T>
  T& Control(const char* name) const {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return *control;
  }
  void Show(int tab) const {
    window->PageCommand(MainPage::Mission, tab);
    QCoreApplication::processEvents();
  }
  bool Changed() const { return window->ModifiedFlag() && editor.ModifText() == QStringLiteral("Changed"); }
  bool Unchanged() const { return !window->ModifiedFlag() && editor.ModifText().isEmpty(); }

  // Clicks one of the buttons at random; its index.
  int ClickOneOf(std::initializer_list<const char*> names) {
    const int i = Pick(int(names.size()));
    Control<QToolButton>(names.begin()[i]).click();
    return i;
  }

  // A key with Ctrl, pressed with the focus in `target`. The offscreen platform does not give the
  // window its activation back after a popup closes, as a window system does, and the window's
  // shortcuts only act in the active window.
  void PressCtrl(QWidget& target, Qt::Key key) const {
    target.setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(window);
    QTest::keyClick(&target, key, Qt::ControlModifier);
  }

  // Clicks the button and picks, in its popup, an item other than the code it shows; that code,
  // or nothing when no popup opens or it offers nothing else.
  std::optional<int> ChooseOther(const char* name) {
    auto& button = Control<ChoiceButton>(name);
    button.click();
    QMenu* menu = OpenMenu(*window);
    if (!menu) return std::nullopt;
    std::vector<QAction*> items;
    for (QAction* item : orlu::test::PickableItems(*menu))
      if (item->data().toInt() != button.Code()) items.push_back(item);
    std::optional<int> code;
    if (!items.empty()) {
      QAction* item = items[size_t(Pick(int(items.size())))];
      code = item->data().toInt();
      menu->hide();
      item->trigger();
    }
    if (menu->isVisible()) menu->hide();
    return code;
  }

  void TypeInto(const char* name, const QString& text) const {
    auto& edit = Control<QLineEdit>(name);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }
  // A text of letters, digits and spaces that differs from `old`.
  QString NewText(int longest, const std::string& old) {
    for (;;) {
      QString text;
      for (int i = Between(1, longest); i > 0; --i) {
        const int c = Pick(37);
        text += c < 26 ? QChar('a' + c) : c < 36 ? QChar('0' + c - 26) : QChar(' ');
      }
      if (text.toStdString() != old && !text.startsWith(QLatin1Char(' '))) return text;
    }
  }

  QListWidget& Ml() const { return Control<QListWidget>("ML"); }
  // Clicks message line `row` as the user does; the message it makes current.
  int ClickLine(int row) const {
    QListWidget& ml = Ml();
    const QModelIndex index = ml.model()->index(row, 0);
    ml.scrollTo(index);
    QTest::mouseClick(ml.viewport(), Qt::LeftButton, {}, ml.visualRect(index).center());
    return row;
  }
  // A message picked at random and clicked, or -1 when there is none.
  int ClickAnyMessage() { return Messages() == 0 ? -1 : ClickLine(Pick(Messages())); }

  // Opens PopBrf from ML as its menu key does (the key goes to the list with the focus) and clicks
  // the item.
  bool PopBrf(const char* item) {
    Ml().setFocus(Qt::OtherFocusReason);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4), Ml().mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(&Ml(), &request);
    QMenu* menu = OpenMenu(*window);
    if (!menu || menu->objectName() != QStringLiteral("PopBrf")) return false;
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    if (!action || !menu->actionGeometry(action).isValid()) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    if (menu->isVisible()) menu->hide();
    return true;
  }

  void SaveAndCompare() {
    QCOMPARE(window->SaveMission(), SaveOutcome::Saved);
    QVERIFY2(expected.BuildImage().ok(), qPrintable(step + ": the core cannot build the expected image"));
    const QByteArray saved = FileBytes(file);
    const QByteArray wanted = ImageBytes(expected);
    QVERIFY2(saved == wanted, qPrintable(step + QStringLiteral(": ") + FirstDifference(saved, wanted)));
  }
};

// --- Trigger rows ---

enum class TriggerButton { Amount, TargetType, Target, Condition };

struct RowNames {
  const char* amount;
  const char* targetType;
  const char* target;
  const char* condition;
};
constexpr RowNames kGoalRows[2] = {{"BGMod1", "BGDet1", "BGX1", "BGCon1"}, {"BGMod2", "BGDet2", "BGX2", "BGCon2"}};
constexpr RowNames kMessageRows[2] = {{"BMMod1", "BMDet1", "BMX1", "BMCon1"}, {"BMMod2", "BMDet2", "BMX2", "BMCon2"}};

// Chooses another value on one button of the row and makes the same change to `t`: a target type
// keeps the target's shown code, a target is stored as its type says. A target under no target
// type gets a type first. False when the row offers no other value.
bool ChooseOnRow(Session& s, const RowNames& row, TriggerButton button, TTrigger& t) {
  auto chooseType = [&] {
    const std::optional<int> code = s.ChooseOther(row.targetType);
    if (!code) return false;
    const int shown = orlu::groups::ShownTarget(t.TargetType, t.Target);
    t.TargetType = uint8_t(*code);
    t.Target = orlu::groups::StoredTarget(*code, shown);
    return true;
  };
  switch (button) {
    case TriggerButton::Amount:
      if (const std::optional<int> code = s.ChooseOther(row.amount)) {
        t.Amount = uint8_t(*code);
        return true;
      }
      return false;
    case TriggerButton::Condition:
      if (const std::optional<int> code = s.ChooseOther(row.condition)) {
        t.Condition = uint8_t(*code);
        return true;
      }
      return false;
    case TriggerButton::TargetType:
      return chooseType();
    case TriggerButton::Target: {
      const bool typed = t.TargetType == 0 && chooseType();
      if (const std::optional<int> code = s.ChooseOther(row.target)) {
        t.Target = orlu::groups::StoredTarget(t.TargetType, *code);
        return true;
      }
      return typed;
    }
  }
  return false;
}

constexpr std::pair<TriggerButton, const char*> kTriggerButtons[] = {{TriggerButton::Amount, "amount"},
                                                                     {TriggerButton::TargetType, "target type"},
                                                                     {TriggerButton::Target, "target"},
                                                                     {TriggerButton::Condition, "condition"}};

// --- The table of edits ---

// One edit a user can make on the page, on `tab`; false when the mission offers no place for it.
struct Edit {
  std::string name;
  int tab;
  std::function<bool(Session&)> run;
};

// A message list command, with where the core's own command acts; false when it has nothing to
// act on or the core refuses it.
struct ListCommand {
  const char* name;
  const char* action;                                 // its PopBrf item
  Qt::Key key;                                        // with Ctrl
  std::function<std::optional<int>(Session&)> place;  // the message clicked first, or nothing to do
  std::function<bool(MissionStore&, int)> core;
};

const std::vector<ListCommand>& ListCommands() {
  static const std::vector<ListCommand> commands = {
      {"Insert Message", "XInsert", Qt::Key_I,
       [](Session& s) -> std::optional<int> {
         if (!s.expected.CheckMessageInsertion().ok()) return std::nullopt;
         return s.Messages() == 0 ? 0 : s.ClickAnyMessage();
       },
       [](MissionStore& core, int at) { return core.InsertMessageRecord(at).ok(); }},
      {"Add Message", "XAdd", Qt::Key_A,
       [](Session& s) -> std::optional<int> {
         if (!s.expected.CheckMessageInsertion().ok()) return std::nullopt;
         s.ClickAnyMessage();
         return s.Messages();
       },
       [](MissionStore& core, int at) { return core.InsertMessageRecord(at).ok(); }},
      {"Delete Message", "XDelete", Qt::Key_D,
       [](Session& s) -> std::optional<int> {
         if (s.Messages() == 0) return std::nullopt;
         return s.ClickAnyMessage();
       },
       [](MissionStore& core, int at) {
         core.DeleteMessageRecord(at);
         return true;
       }},
      {"Move Up Message", "XMoveUp", Qt::Key_Up,
       [](Session& s) -> std::optional<int> {
         if (s.Messages() < 2) return std::nullopt;
         return s.ClickLine(s.Between(1, s.Messages() - 1));
       },
       [](MissionStore& core, int at) { return core.MoveMessageRecord(at, at - 1).ok(); }},
      {"Move Down Message", "XMoveDown", Qt::Key_Down,
       [](Session& s) -> std::optional<int> {
         if (s.Messages() < 2) return std::nullopt;
         return s.ClickLine(s.Between(0, s.Messages() - 2));
       },
       [](MissionStore& core, int at) { return core.MoveMessageRecord(at, at + 1).ok(); }},
  };
  return commands;
}

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = [] {
    std::vector<Edit> e;
    // Global goals, on a goal set picked first.
    for (int row = 0; row < 2; ++row) {
      for (const auto& [button, what] : kTriggerButtons) {
        e.push_back({"goal trigger " + std::to_string(row + 1) + " " + what, kGoals, [row, button](Session& s) {
                       const int set = s.ClickOneOf({"gprim", "gsec", "gbon"});
                       return ChooseOnRow(s, kGoalRows[row], button, s.Expected().GlobalGoalTriggers[size_t(set)][row]);
                     }});
      }
    }
    e.push_back({"SGAnd/SGor", kGoals, [](Session& s) {
                   const int set = s.ClickOneOf({"gprim", "gsec", "gbon"});
                   const bool toAnd = !s.Control<QToolButton>("SGAnd").isChecked();
                   s.Control<QToolButton>(toAnd ? "SGAnd" : "SGor").click();
                   s.Expected().GlobalGoalAnd[size_t(set)] = toAnd;
                   return true;
                 }});
    e.push_back({"goal set switched after an edit", kGoals, [](Session& s) {
                   const int set = s.ClickOneOf({"gprim", "gsec", "gbon"});
                   const int row = s.Pick(2);
                   if (!ChooseOnRow(s, kGoalRows[row], TriggerButton::Condition,
                                    s.Expected().GlobalGoalTriggers[size_t(set)][row]))
                     return false;
                   static const char* const sets[] = {"gprim", "gsec", "gbon"};
                   s.Control<QToolButton>(sets[(set + 1 + s.Pick(2)) % 3]).click();
                   if (s.Pick(2)) s.Control<QToolButton>(sets[set]).click();
                   return true;
                 }});
    // In-flight messages, on a message clicked first.
    for (int row = 0; row < 2; ++row) {
      for (const auto& [button, what] : kTriggerButtons) {
        e.push_back({"message trigger " + std::to_string(row + 1) + " " + what, kMessages, [row, button](Session& s) {
                       const int m = s.ClickAnyMessage();
                       return m >= 0 && ChooseOnRow(s, kMessageRows[row], button,
                                                    s.Expected().MessageTable[size_t(m)].Triggers[size_t(row)]);
                     }});
      }
    }
    e.push_back({"EMsg typed", kMessages, [](Session& s) {
                   const int m = s.ClickAnyMessage();
                   if (m < 0) return false;
                   auto& text = s.Expected().MessageTable[size_t(m)].Text;
                   const QString typed = s.NewText(orlu::mission::kTypedMessageLimit, text);
                   s.TypeInto("EMsg", typed);
                   text = typed.toStdString();
                   // The typed text is kept when another line is clicked.
                   if (s.Messages() > 1 && s.Pick(2)) s.ClickLine((m + 1) % s.Messages());
                   return true;
                 }});
    for (const ListCommand& command : ListCommands()) {
      for (const bool byKey : {false, true}) {
        const std::string name = std::string(command.name) + (byKey ? " by its key" : " from PopBrf");
        e.push_back({name, kMessages, [&command, byKey](Session& s) {
                       const std::optional<int> at = command.place(s);
                       if (!at) return false;
                       if (byKey) {
                         // Ctrl+A and Ctrl+D select and delete text in EMsg: those two act from the list.
                         const bool fromText = command.key != Qt::Key_A && command.key != Qt::Key_D && s.Pick(2);
                         QWidget& target = fromText ? static_cast<QWidget&>(s.Control<QLineEdit>("EMsg"))
                                                    : static_cast<QWidget&>(s.Ml());
                         s.PressCtrl(target, command.key);
                       } else if (!s.PopBrf(command.action)) {
                         QTest::qFail("PopBrf did not offer the command", __FILE__, __LINE__);
                         return false;
                       }
                       const orlu::store::MissionSnapshot before = s.expected.TakeSnapshot();
                       if (!command.core(s.expected, *at)) {
                         QTest::qFail("the core refused the command", __FILE__, __LINE__);
                         return false;
                       }
                       // Moving a message past one just like it (two new ones) changes no byte:
                       // the mission stays as opened, unmarked.
                       return !before.SameMission(s.expected.TakeSnapshot());
                     }});
      }
    }
    // Completion lines under each outcome, and the faction names.
    const std::pair<const char*, int> outcomes[] = {{"SCPrim", 0}, {"SCSec", 2}, {"SCBad", 4}};
    for (const auto& [outcome, pair] : outcomes) {
      for (int line = 0; line < 2; ++line) {
        const char* box = line == 0 ? "ECM1" : "ECM2";
        e.push_back({std::string(box) + " under " + outcome, kCompletion, [outcome, pair, line, box](Session& s) {
                       s.Control<QToolButton>(outcome).click();
                       auto& text = s.Expected().CompletionTexts[size_t(pair + line)];
                       const QString typed = s.NewText(orlu::mission::kTypedCompletionLimit, text);
                       s.TypeInto(box, typed);
                       text = typed.toStdString();
                       // The typed line is kept when another outcome is shown.
                       if (s.Pick(2)) s.Control<QToolButton>(pair == 0 ? "SCBad" : "SCPrim").click();
                       return true;
                     }});
      }
    }
    const char* const factions[] = {"EBlue", "EPurple", "ERed"};
    for (int i = 0; i < 3; ++i) {
      e.push_back({factions[i], kCompletion, [i, box = factions[i]](Session& s) {
                     auto& name = s.Expected().FactionNames[size_t(i)];
                     const QString typed = s.NewText(orlu::mission::kTypedFactionLimit, name);
                     s.TypeInto(box, typed);
                     name = typed.toStdString();
                     return true;
                   }});
    }
    return e;
  }();
  return edits;
}

// How many missions each edit could be made on, to show that none went untried.
std::map<std::string, int>& EditsMade() {
  static std::map<std::string, int> made;
  return made;
}
int missionsRun = 0;

}  // namespace

class MissionEditFaithfulnessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale::c());
    if (CorpusNames().isEmpty()) QSKIP("no mission corpus beside the checkout: corpus cases skipped");
  }

  void everyEditSavesTheCoresBytesMarksAndAsks_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
  }

  void everyEditSavesTheCoresBytesMarksAndAsks() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    Session s(source, 31u + unsigned(qHash(name)));
    ++missionsRun;
    ScriptedPrompts& prompts = s.editor.Prompts();
    for (const Edit& edit : Edits()) {
      s.step = QString::fromStdString(edit.name);
      s.Show(edit.tab);
      QVERIFY2(s.Unchanged(), qPrintable(s.step + ": marked before the edit"));
      const bool made = edit.run(s);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(prompts.Errors().isEmpty(), qPrintable(s.step + ": " + prompts.Errors().join("; ")));
      if (!made) {
        QVERIFY2(s.Unchanged(), qPrintable(s.step + ": marked without an edit"));
        continue;
      }
      ++EditsMade()[edit.name];
      QVERIFY2(s.Changed(), qPrintable(s.step + ": the edit did not mark the mission changed"));

      const size_t asked = prompts.Asked(ScriptedPrompts::Kind::YesNoCancel).size();
      prompts.AnswerYesNoCancel(Answer::Cancel);
      QVERIFY2(!s.window->close(), qPrintable(s.step + ": closed without asking"));
      QCOMPARE(prompts.Asked(ScriptedPrompts::Kind::YesNoCancel).size(), asked + 1);
      QVERIFY(s.Changed());

      s.SaveAndCompare();
      if (QTest::currentTestFailed()) return;
      QVERIFY2(prompts.Unscripted().isEmpty(), qPrintable(s.step + ": unscripted prompt"));
      QVERIFY2(s.Unchanged(), qPrintable(s.step + ": still marked after the save"));
    }
  }

  void cleanupTestCase() {
    if (missionsRun < CorpusNames().size()) return;  // some missions were not run
    for (const Edit& edit : Edits())
      QVERIFY2(EditsMade()[edit.name] > 0, qPrintable(QString::fromStdString(edit.name) + ": made on no mission"));
  }
};

QTEST_MAIN(MissionEditFaithfulnessTest)
#include "mission_edit_faithfulness_test.moc"
