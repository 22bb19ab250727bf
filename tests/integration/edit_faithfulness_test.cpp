// The whole editor on every mission of the corpus: opening, looking around and saving gives back
// the bytes the core writes for the untouched mission; every single edit made through a control
// gives exactly the bytes the core writes after the same change of its tables; and inserting,
// adding, copying, pasting and deleting groups agree with the core's own group commands. Group
// records of random bytes stand for every value a file can hold.
//
// Each case runs a seeded walk, so a failure names the mission, the step and the command.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "checker/mission_check.h"
#include "groups/group_clipboard.h"
#include "shell/main_window.h"
#include "store/group_references.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "vocabulary/group_rules.h"
#include "waypoints/coordinates.h"
#include "waypoints/map_markers.h"
#include "waypoints/map_view.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_slots.h"
#include "waypoints/waypoint_table.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::shell::TXOrlu;
using orlu::store::MissionStore;
using orlu::store::MissionTables;
using orlu::store::TGroupRecord;
using orlu::store::TTrigger;
using orlu::test::CoreResave;
using orlu::test::CorpusNames;
using orlu::test::EditorHarness;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;
using orlu::test::OpenMenu;

namespace {

// The values are the indices ShowTab hands to PageCommand for the group page. They run from 0 to 5
// without a gap, and both the random tab switch and the visit to every tab count on six of them.
enum Tab { General = 0, Arrival = 1, Assignments = 2, Waypoints = 3, Goals = 4, Map = 5 };

// Makes one data row for each corpus mission, with the file name both as the row's label and as
// its one column. A failure therefore names the mission, and a single mission can be run by its
// row.
void AddCorpusRows() {
  QTest::addColumn<QString>("name");
  for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
}

// A copy of a corpus mission whose group records are random bytes: every value the file can hold
// in every field the pages show.
QString RandomGroupsMission(const QString& source, unsigned seed, const QString& target) {
  // The bytes come straight from the file; the core loads the same mission just to tell how many
  // group records there are. Any failure returns an empty string, which the callers test before
  // they open a session.
  QByteArray bytes = FileBytes(source);
  std::mt19937 random(seed);
  MissionStore core;
  if (!core.LoadMissionFile(source.toStdString()).ok()) return {};
  for (int k = 0; k < core.Tables().GroupCount; ++k) {
    // Just the kSize bytes from GroupStart(k) onwards are overwritten, so the header, the counts
    // and whatever follows the groups stay as they were. The generator's sequence is fixed by the
    // C++ standard, so a seed gives the same bytes everywhere.
    for (int b = 0; b < orlu::store::layout::group::kSize; ++b)
      bytes[orlu::store::layout::GroupStart(k) + b] = char(random() & 0xFF);
  }
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
  return target;
}

// A copy of a corpus mission cut short at its end: a real file may be shorter than its counts say,
// and a save completes it with zero bytes.
QString ShortMission(const QString& source, const QString& target) {
  QByteArray bytes = FileBytes(source);
  // The cut must reach into data the counts still promise. Tests on this file take CoreResave as
  // their baseline and not the file itself, because the first save makes it longer again.
  bytes.chop(67);
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
  return target;
}

// One editor on a copy of a corpus mission, and beside it the core's store of what its file must
// hold: the same mission, changed only by what the steps so far changed.
struct Session : orlu::test::EditorSession {
  // Nothing in the editor writes to this store. Each edit has to be repeated here by hand, and
  // SaveAndCompare then sets the two results against each other.
  MissionStore expected;
  std::mt19937 random;
  QString step;  // the command under way, for failure messages
  int saveAsCount = 0;

  // The base class is built first, so file already names the session's own copy when the body
  // loads it. A failed load ends the program: a QVERIFY here would return from the constructor
  // alone and let the test go on with an empty store.
  Session(const QString& source, unsigned seed) : EditorSession(source, QSize(800, 600)), random(seed) {
    if (!expected.LoadMissionFile(file.toStdString()).ok()) qFatal("the core cannot read %s", qPrintable(source));
  }

  // Gives 0 to n - 1. With n of 0 or less the distribution would have an invalid range, so the
  // result is 0 and no random number is used up. That 0 is no valid index into an empty list, so
  // callers check for emptiness first.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random); }
  // Both ends are included, and lo must not be greater than hi. Between(1, 8) can give 1 as well
  // as 8.
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  [[nodiscard]] int Groups() { return editor.Store().Tables().GroupCount; }
  [[nodiscard]] int Current() { return editor.Store().CurrentGroup(); }
  TGroupRecord& Expected(int k) { return expected.Tables().GroupTable[size_t(k)]; }

  template <class T>
  T& Control(const char* name) const {
    // The search goes through all the window's descendants by object name and type. The function
    // returns a reference and so has no way to report a missing control; it stops the program with
    // the name instead of letting a null pointer through.
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return *control;
  }
  orlu::waypoints::WaypointMap& MapPage() const { return *window->findChild<orlu::waypoints::WaypointMap*>(); }
  orlu::waypoints::WaypointTable& TablePage() const { return *window->findChild<orlu::waypoints::WaypointTable*>(); }

  // Sends a real mouse event, so the selection changes by the same path as for a user. visualRect
  // is in viewport coordinates, which is why the click goes to the viewport and not to the list
  // itself.
  void ClickRow(int row) const {
    QListWidget& list = window->GroupList();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
  }
  void ShowTab(int tab) const {
    // PageCommand also brings the group page to the front, whichever main page was open. Running
    // the pending events afterwards lets layout and painting settle before a step reads a
    // control's position or size.
    window->PageCommand(MainPage::Group, tab);
    QCoreApplication::processEvents();
  }
  void UseMap(bool on) const { (on ? window->Actions().UseMap : window->Actions().UseTable)->trigger(); }

  // Clicks a choice button and picks one of its popup's items at random; the item's code, or
  // nothing when the popup offers no item.
  std::optional<int> ChooseAny(const char* button) {
    // The click returns while the popup is still open, so the menu can be looked up and used
    // afterwards. If there is no menu or no item to pick, callers get nothing and must leave the
    // expected tables alone.
    Control<ChoiceButton>(button).click();
    QMenu* menu = OpenMenu(*window);
    if (!menu) return std::nullopt;
    const std::vector<QAction*> items = orlu::test::PickableItems(*menu);
    std::optional<int> code;
    if (!items.empty()) {
      QAction* item = items[size_t(Pick(int(items.size())))];
      // The code is read before the item is triggered, so it cannot depend on what the trigger
      // does to the menu.
      code = item->data().toInt();
      item->trigger();
    }
    // Triggering an action from code does not close its menu as a mouse pick would. Left open, the
    // popup would take the clicks of the following steps.
    menu->hide();
    return code;
  }

  // Types a value into a spin edit as the user does: the old text selected, the digits typed.
  void TypeInto(QAbstractSpinBox& box, int value) const {
    // Selecting the old text makes the first digit replace it. The digits arrive one at a time, so
    // 25 may pass through 2 on its way; only the final value is expected to remain. The value must
    // lie in the box's range, or the box may refuse a digit.
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QString::number(value));
  }
  void TypeInto(QLineEdit& edit, const QString& text) const {
    edit.setFocus();
    edit.selectAll();
    // With an empty text keyClicks sends nothing and the selected old text would stay. Delete
    // removes the selection, so the field really ends up empty.
    if (text.isEmpty()) QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
  }

  // Saves and compares the file with the core's image of the expected tables.
  void SaveAndCompare() {
    // A failed check in this helper returns from the helper alone, not from the test. That is why
    // the tests ask currentTestFailed() after a step before they go on.
    QCOMPARE(window->SaveMission(), SaveOutcome::Saved);
    // The image must be built anew here, since the steps change the tables and ImageBytes reads
    // the image made from them.
    QVERIFY2(expected.BuildImage().ok(), "the core cannot build the expected image");
    const QByteArray saved = FileBytes(file);
    const QByteArray wanted = ImageBytes(expected);
    QVERIFY2(saved == wanted, qPrintable(step + QStringLiteral(": ") + FirstDifference(saved, wanted)));
  }
  // Catches what a byte comparison cannot see: an error message shown along the way, or a question
  // for which the step had queued no answer.
  void CheckNoPrompts() {
    QVERIFY2(editor.Prompts().Errors().isEmpty(), qPrintable(step + ": " + editor.Prompts().Errors().join("; ")));
    QVERIFY2(editor.Prompts().Unscripted().isEmpty(), qPrintable(step + ": unscripted prompt"));
  }
};

// ---------------------------------------------------------------------------------------------
// Steps that change nothing the user edits.

using Step = std::function<void(Session&)>;

// The steps take the session as an argument and capture nothing of it, so one table serves every
// mission. The name goes into the failure message of the walk.
struct NamedStep {
  const char* name;
  Step run;
  // Whether the step may follow an edit still in the controls: Discard Changes and a reload drop
  // it on purpose, and the waypoint steps of an edit choose their own view.
  bool keepsEdits = true;
};

// The map page is shown first, then its button is found by object name. These buttons change the
// view of the map, not the mission, so the steps that use them leave the expected tables alone.
void MapButton(Session& s, const char* name) {
  s.ShowTab(Map);
  s.MapPage().findChild<QToolButton*>(QString::fromLatin1(name))->click();
}

const std::vector<NamedStep>& NavigationSteps() {
  // The table is built at first use and then shared. Steps are picked by index from its size, so
  // adding, removing or moving one changes the walk of every seed: an old failure may then show up
  // under another seed or step number.
  static const std::vector<NamedStep> steps = {
      {"click a group", [](Session& s) { s.ClickRow(s.Pick(s.Groups())); }},
      {"switch the group tab", [](Session& s) { s.ShowTab(s.Pick(6)); }},
      {"switch the assignment",
       [](Session& s) {
         s.ShowTab(Assignments);
         // Each button has the same chance: sass1 takes one third, and the other two share the
         // remaining two thirds evenly, again one third each.
         s.Control<QToolButton>(s.Pick(3) == 0 ? "sass1" : s.Pick(2) ? "sass2" : "sass3").click();
       }},
      {"pan the map",
       [](Session& s) {
         static const char* const pans[] = {"BLf", "Brt", "BUp", "Bdn"};
         MapButton(s, pans[s.Pick(4)]);
       }},
      {"zoom the map", [](Session& s) { MapButton(s, s.Pick(2) ? "Bzi" : "Bzo"); }},
      {"centre the map", [](Session& s) { MapButton(s, "BCn"); }},
      {"switch the map's plane", [](Session& s) { MapButton(s, s.Pick(2) ? "XY" : "XZ"); }},
      {"toggle UseMap", [](Session& s) { s.UseMap(s.Pick(2) == 1); }, false},
      {"resize the window",
       [](Session& s) {
         // The new size changes the map's canvas and with it the pixel at which each marker lies.
         // The events are run at once so that later steps measure the new layout.
         s.window->resize(s.Between(640, 1200), s.Between(480, 900));
         QCoreApplication::processEvents();
       }},
      {"click a waypoint cell",
       [](Session& s) {
         s.ShowTab(Waypoints);
         auto& grid = s.Control<QTableWidget>(s.Pick(2) ? "grid1" : "grid2");
         // Rows are drawn from 1, so row 0 is never clicked. The cell's rectangle is in viewport
         // coordinates, as with the group list.
         const QModelIndex cell = grid.model()->index(s.Between(1, grid.rowCount() - 1), s.Pick(3));
         QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
       }},
      {"visit the other main pages",
       [](Session& s) {
         auto& xtab = s.Control<QTabBar>("XTab");
         xtab.setCurrentIndex(1 + s.Pick(2));
         QCoreApplication::processEvents();
         // Goes back to the group page, because a following step such as a click on a group does
         // not switch the main page itself.
         xtab.setCurrentIndex(0);
       }},
      {"change the options",
       [](Session& s) {
         const bool useMap = s.Pick(2) == 1;
         const int size = s.Between(7, 16);
         // Both answers must be queued before the action is triggered, since the dialog runs
         // inside that call. The font answer is used up from within the dialog, when its BFont
         // button is clicked.
         s.editor.Prompts().AnswerFont(QFont(QStringLiteral("Sans Serif"), size));
         s.editor.Prompts().AnswerModal([useMap](QDialog& options) {
           options.findChild<QPushButton*>(QStringLiteral("BFont"))->click();
           options.findChild<QRadioButton*>(useMap ? QStringLiteral("RgUseMap") : QStringLiteral("RgUseTable"))
               ->click();
           options.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
           return options.result();
         });
         s.window->Actions().Options1->trigger();
         QCoreApplication::processEvents();
       },
       false},
      {"open and leave a waypoint cell's editor",
       [](Session& s) {
         s.ShowTab(Waypoints);
         auto& grid = s.Control<QTableWidget>(s.Pick(2) ? "grid1" : "grid2");
         QTableWidgetItem* cell = grid.item(s.Between(1, grid.rowCount() - 1), s.Pick(3));
         // A cell may have no item, and a cell that cannot be edited would open no editor. In both
         // cases the step does nothing, which is harmless as it expects no change.
         if (!cell || !(cell->flags() & Qt::ItemIsEditable)) return;
         grid.setCurrentItem(cell);
         grid.editItem(cell);
         // Item views create their cell editors as children of the viewport, so that is where the
         // line edit is found once editItem has opened it.
         QLineEdit* editor = grid.viewport()->findChild<QLineEdit*>();
         if (!editor) return;
         // Left with Return as it was, or with Escape after typing: both leave the cell's value.
         if (s.Pick(2)) {
           QTest::keyClick(editor, Qt::Key_Return);
         } else {
           editor->selectAll();
           QTest::keyClicks(editor, QStringLiteral("12.5"));
           QTest::keyClick(editor, Qt::Key_Escape);
         }
       }},
      {"open a choice popup and leave it",
       [](Session& s) {
         static const std::pair<const char*, int> buttons[] = {
             {"BType", General},    {"Biff", General},     {"BStat", General}, {"BForm", General},
             {"BCond1", Arrival},   {"BDet1", Arrival},    {"BX1", Arrival},   {"BHarr", Arrival},
             {"Bass", Assignments}, {"bax1", Assignments}, {"bconp", Goals},   {"BModS", Goals}};
         // Each button comes with the tab it sits on, so that its page is in front before the
         // click. A new pair needs no other change, as the bound follows the table's size.
         const auto [name, tab] = buttons[s.Pick(int(std::size(buttons)))];
         s.ShowTab(tab);
         // A planet's status opens the planet picker instead, closed here without a choice.
         if (QLatin1String(name) == QLatin1String("BStat") &&
             s.Control<ChoiceButton>("BType").Code() == orlu::groups::kPlanetCraft)
           s.editor.Prompts().AnswerModal([](QDialog&) { return int(QDialog::Rejected); });
         // A dialog would run within this click, so its answer has to be queued by now. It leaves
         // no menu behind, and the block below is then skipped.
         s.Control<ChoiceButton>(name).click();
         if (QMenu* menu = OpenMenu(*s.window)) {
           QTest::keyClick(menu, Qt::Key_Escape);
           menu->hide();
         }
       }},
      {"open a mission that does not load",
       [](Session& s) {
         static const char* const broken[] = {"other-format-1.tie", "scrambled-1.tie", "scrambled-2.tie", "NONE.TIE"};
         const QString name = QString::fromLatin1(broken[s.Pick(4)]);
         // Not saving first: the failed load keeps the mission as it is, edits on the pages included.
         if (s.window->ModifiedFlag()) s.editor.Prompts().AnswerYesNoCancel(orlu::shell::Answer::No);
         // An answer is queued only when its question will come up. The check below demands that
         // all answers were used, so a No queued for an unmodified mission would fail the step.
         s.editor.Prompts().AnswerOpenFile(QStringLiteral(ORLU_MISSIONS_DIR "/invalid/") + name);
         s.window->Actions().Open1->trigger();
         // Exactly one error is expected: none would mean that a broken file was accepted, and two
         // that the failure was reported twice.
         QVERIFY2(s.editor.Prompts().Errors().size() == 1 && s.editor.Prompts().AllAnswersUsed(),
                  qPrintable(s.step + ": " + name + ": " + s.editor.Prompts().Errors().join("; ") +
                             (s.editor.Prompts().Unscripted().isEmpty() ? "" : " unscripted")));
         // The error was wanted here. Without clearing it, the CheckNoPrompts that follows the
         // step would report it as a failure.
         s.editor.Prompts().Clear();
       }},
      {"discard changes", [](Session& s) { s.window->Actions().DiscardChanges->trigger(); }, false},
      {"save", [](Session& s) { s.SaveAndCompare(); }},
      {"save as",
       [](Session& s) {
         // The session moves to the new file, since SaveAndCompare saves once more and reads
         // whatever s.file names. The counter keeps the names apart: the first is SAVEDAS1.TIE,
         // the next SAVEDAS2.TIE.
         s.file = s.editor.Path(QStringLiteral("SAVEDAS%1.TIE").arg(++s.saveAsCount));
         s.editor.Prompts().AnswerSaveFile(s.file);
         s.window->Actions().SaveAs1->trigger();
         s.SaveAndCompare();
       }},
      {"open the file again",
       [](Session& s) {
         // Answering No drops edits that are not yet saved, while the expected tables would still
         // hold them. That is why this step is marked as not keeping edits and is left out between
         // an edit and its save.
         if (s.window->ModifiedFlag()) s.editor.Prompts().AnswerYesNoCancel(orlu::shell::Answer::No);
         s.editor.Prompts().AnswerOpenFile(s.file);
         s.window->Actions().Open1->trigger();
       },
       false},
  };
  return steps;
}

// ---------------------------------------------------------------------------------------------
// Single edits through the controls. Each makes its edit on the current group k and makes the same
// change to the expected tables.

struct Edit {
  const char* name;
  int tab;
  // When this runs, group k is already the current one and the edit's tab is in front. It must
  // change the controls and Expected(k) alike, or neither if the control offers nothing to do.
  std::function<void(Session&, int k)> run;
};

// A choice button whose code lands unchanged in one byte of the group.
Edit Choice(const char* name, int tab, const char* button, uint8_t TGroupRecord::*field) {
  // The button name is kept as a bare pointer in a table that lives until the program ends, so it
  // has to be a string literal. The pointer to member says which byte of the record the code must
  // land in.
  return {name, tab, [button, field](Session& s, int k) {
            if (const std::optional<int> code = s.ChooseAny(button)) s.Expected(k).*field = uint8_t(*code);
          }};
}

// The same for one byte of one of the group's triggers.
Edit Choice(const char* name, int tab, const char* button, TTrigger TGroupRecord::*trigger, uint8_t TTrigger::*field) {
  // The two pointers to members name first the trigger and then its byte, so one function covers
  // both arrival triggers and the departure trigger.
  return {name, tab, [button, trigger, field](Session& s, int k) {
            if (const std::optional<int> code = s.ChooseAny(button)) (s.Expected(k).*trigger).*field = uint8_t(*code);
          }};
}

// A spin edit typed into within its page's range.
Edit Spin(const char* name, int tab, const char* box, int lo, int hi, uint8_t TGroupRecord::*field) {
  // The expected byte is the very number typed, with no rounding to a step. If 37 is typed into
  // the seconds, 37 must be stored. Both limits must fit a byte as well as the box.
  return {name, tab, [box, lo, hi, field](Session& s, int k) {
            const int value = s.Between(lo, hi);
            s.TypeInto(s.Control<QAbstractSpinBox>(box), value);
            s.Expected(k).*field = uint8_t(value);
          }};
}

// A click on the box itself: a wide check box takes clicks on its box and caption only.
void ClickBox(QCheckBox& box) {
  // The click lands 8 pixels in from the side where the box is drawn. In a right-to-left layout
  // that is the right side: for a width of 120 pixels, x is 112.
  const int x = box.layoutDirection() == Qt::RightToLeft ? box.width() - 8 : 8;
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(x, box.height() / 2));
}

Edit Check(const char* name, int tab, const char* box, bool TGroupRecord::*field) {
  return {name, tab, [box, field](Session& s, int k) {
            ClickBox(s.Control<QCheckBox>(box));
            // A click flips the box, so the expected value is flipped too and not set. This works
            // only while the box shows what the expected tables hold.
            s.Expected(k).*field = !(s.Expected(k).*field);
          }};
}

Edit Via(const char* name, const char* button, bool hyperspace, bool TGroupRecord::*field) {
  return {name, Arrival, [button, hyperspace, field](Session& s, int k) {
            s.Control<QToolButton>(button).click();
            // The two buttons of a pair set one field to opposite fixed values. Clicking the one
            // that is already down must therefore leave the value as it is.
            s.Expected(k).*field = hyperspace;
          }};
}

// An order of the assignment page: its button pressed first.
Edit Order(const char* name, std::function<void(Session&, orlu::store::TGroupOrder&)> edit) {
  return {name, Assignments, [edit](Session& s, int k) {
            const int o = s.Pick(3);
            // The page shows one order at a time, so the button of order o must be down before its
            // controls are used. 0, 1 and 2 stand for sass1, sass2 and sass3, and the same o picks
            // the expected order.
            s.Control<QToolButton>(o == 0 ? "sass1" : o == 1 ? "sass2" : "sass3").click();
            edit(s, s.Expected(k).Orders[size_t(o)]);
          }};
}

// The target row's type button keeps the target's code as shown.
Edit TargetType(const char* name, const char* button, TTrigger TGroupRecord::*trigger) {
  return {name, Arrival, [button, trigger](Session& s, int k) {
            const std::optional<int> code = s.ChooseAny(button);
            if (!code) return;
            TTrigger& t = s.Expected(k).*trigger;
            // How a target is stored depends on its type, so the shown code has to be worked out
            // with the old type before that is overwritten. It is then stored again under the new
            // type: the code stays, while the byte may change.
            const int shown = orlu::groups::ShownTarget(t.TargetType, t.Target);
            t.TargetType = uint8_t(*code);
            t.Target = orlu::groups::StoredTarget(*code, shown);
          }};
}

Edit Target(const char* name, const char* button, TTrigger TGroupRecord::*trigger) {
  return {name, Arrival, [button, trigger](Session& s, int k) {
            TTrigger& t = s.Expected(k).*trigger;
            // The type stays as it is here; it only decides how the chosen code is turned into the
            // stored byte.
            if (const std::optional<int> code = s.ChooseAny(button))
              t.Target = orlu::groups::StoredTarget(t.TargetType, *code);
          }};
}

QString RandomText(Session& s, int length) {
  QString text;
  // Only lower-case letters and digits are used, so one character is one byte in the std::string.
  // A text of length 12 takes exactly 12 bytes in the expected record.
  for (int i = 0; i < length; ++i) text += QChar(s.Pick(2) ? 'a' + s.Pick(26) : '0' + s.Pick(10));
  return text;
}

const std::vector<Edit>& Edits() {
  using G = TGroupRecord;
  // The test runs these in table order, each once, before it picks further ones at random. A later
  // edit therefore meets the values earlier ones left, for instance a craft type that may have
  // become a planet.
  static const std::vector<Edit> edits = {
      {"type a name", General,
       [](Session& s, int k) {
         const QString name = RandomText(s, s.Between(1, 12));
         s.TypeInto(s.Control<QLineEdit>("EName"), name);
         s.Expected(k).Name = name.toStdString();
       }},
      {"type a cargo", General,
       [](Session& s, int k) {
         // Length 0 is included, so a cargo can also be emptied; TypeInto then sends Delete
         // instead of text.
         const QString cargo = RandomText(s, s.Between(0, 12));
         s.TypeInto(s.Control<QLineEdit>("ECargo"), cargo);
         s.Expected(k).Cargo = cargo.toStdString();
       }},
      {"type a special cargo", General,
       [](Session& s, int k) {
         const QString cargo = RandomText(s, s.Between(1, 12));
         s.TypeInto(s.Control<QLineEdit>("ESpecial"), cargo);
         s.Expected(k).SpecialCargo = cargo.toStdString();
       }},
      Choice("choose a craft type", General, "BType", &G::CraftType),
      Choice("choose an IFF", General, "Biff", &G::Iff),
      Choice("choose warheads", General, "BMiss", &G::Warhead),
      Choice("choose a beam", General, "BBeam", &G::Beam),
      Choice("choose a pilot skill", General, "BPilot", &G::PilotSkill),
      Choice("choose markings", General, "BMark", &G::Markings),
      Choice("choose a difficulty", General, "BSet", &G::ArrivalDifficulty),
      Choice("choose a formation", General, "BForm", &G::Formation),
      {"type a craft count", General,
       [](Session& s, int k) {
         // "On:" and "Personal:" follow the count down, and "On:" follows it when it was at it.
         TGroupRecord& g = s.Expected(k);
         // A single digit reaches the final count with one key. A count of two digits would pass
         // through its first one, and 12 could pull the other two values down to 1 on the way.
         const int count = s.Between(0, 9);
         // The old count has to be kept, because a special craft equal to it moves along with the
         // new one.
         const int oldCount = g.CraftCount;
         s.TypeInto(s.Control<QAbstractSpinBox>("SCnt"), count);
         const int top = count == 0 ? 255 : count;
         // With an old count of 3 and a special craft of 3, typing 7 makes both 7. A special craft
         // of 2 stays 2 at a count of 7 but drops to 1 at a count of 1. At a count of 0 it becomes
         // 0.
         if (g.SpecialCraft > top || g.SpecialCraft == oldCount || g.SpecialCraft > count) g.SpecialCraft = uint8_t(count);
         // The player's craft is only ever pulled down. At 4 it stays 4 when the count goes from 4
         // to 7, where the special craft would have followed, and becomes 3 when the count goes to
         // 3.
         if (g.PlayerCraft > top || g.PlayerCraft > count) g.PlayerCraft = uint8_t(count);
         g.CraftCount = uint8_t(count);
       }},
      Spin("type waves", General, "SWav", 0, 9, &G::Waves),
      Spin("type a supergroup", General, "SGrp", 0, 9, &G::Supergroup),
      {"choose a status", General,
       [](Session& s, int k) {
         // The branch looks at the expected craft type, which matches the editor's since every
         // edit is made on both sides. The button opens a popup for other craft and a dialog for a
         // planet.
         if (s.Expected(k).CraftType != orlu::groups::kPlanetCraft) {
           if (const std::optional<int> code = s.ChooseAny("BStat")) s.Expected(k).Status = uint8_t(*code);
           return;
         }
         // A planet's status comes from the planet picker's buttons, whose results count from 1.
         const int planet = s.Between(1, 8);
         s.editor.Prompts().AnswerModal([planet](QDialog&) { return planet; });
         s.Control<ChoiceButton>("BStat").click();
         // The dialog's result 1 gives status 0 and 8 gives 7. A result of 0 could not mean a
         // planet, as that is what a rejected dialog returns.
         s.Expected(k).Status = uint8_t(planet - 1);
       }},
      {"type the special craft", General,
       [](Session& s, int k) {
         auto& on = s.Control<QAbstractSpinBox>("Son");
         // A disabled box takes no typing, so the edit is skipped and the expected value stays.
         if (!on.isEnabled()) return;
         const int count = s.Expected(k).CraftCount;
         // The highest number typed is the craft count, but never more than 9. A count of 4 allows
         // 0 to 4, a count of 200 from a random record allows 0 to 9, and a count of 0 sets no
         // limit below 9.
         const int value = s.Between(0, count == 0 ? 9 : std::min(count, 9));
         s.TypeInto(on, value);
         s.Expected(k).SpecialCraft = uint8_t(value);
       }},
      Check("toggle responds to orders", General, "COrder", &G::RespondsToOrders),
      Check("toggle random special craft", General, "SRandom", &G::RandomSpecial),
      Spin("type arrival minutes", Arrival, "SMin", 0, 30, &G::ArrivalMinutes),
      Spin("type arrival seconds", Arrival, "SSec", 0, 55, &G::ArrivalSeconds),
      Choice("choose an arrival amount", Arrival, "BMod1", &G::ArrivalTrigger1, &TTrigger::Amount),
      Choice("choose an arrival condition", Arrival, "BCond1", &G::ArrivalTrigger1, &TTrigger::Condition),
      Choice("choose a second arrival condition", Arrival, "BCond2", &G::ArrivalTrigger2, &TTrigger::Condition),
      Choice("choose a departure amount", Arrival, "BDMod", &G::DepartureTrigger, &TTrigger::Amount),
      Choice("choose a departure condition", Arrival, "BDC", &G::DepartureTrigger, &TTrigger::Condition),
      TargetType("choose an arrival target type", "BDet1", &G::ArrivalTrigger1),
      Target("choose an arrival target", "BX1", &G::ArrivalTrigger1),
      TargetType("choose a departure target type", "BDDet", &G::DepartureTrigger),
      Choice("choose an arrival mothership", Arrival, "BHarr", &G::ArrivalMothership),
      Choice("choose a departure mothership", Arrival, "BHdep", &G::DepartureMothership),
      Via("arrive by hyperspace", "sahyper", true, &G::ArriveByHyperspace),
      Via("arrive from a hangar", "sahangar", false, &G::ArriveByHyperspace),
      Via("depart by hyperspace", "sdhyper", true, &G::DepartByHyperspace),
      Via("depart to a hangar", "sdhangar", false, &G::DepartByHyperspace),
      Order("choose an order",
            [](Session& s, orlu::store::TGroupOrder& o) {
              if (const std::optional<int> code = s.ChooseAny("Bass")) {
                o.Order = uint8_t(*code);
                // Choosing a boarding order changes a second byte: its repeat becomes 1, whatever
                // it was before. Other orders leave the repeat untouched.
                if (orlu::checker::IsBoardingOrder(static_cast<uint8_t>(*code))) o.Repeat = 1;
              }
            }),
      Order("choose an order's target type",
            [](Session& s, orlu::store::TGroupOrder& o) {
              if (const std::optional<int> code = s.ChooseAny("BAdet1")) {
                // As for the triggers, the shown target is taken under the old type first and
                // stored again under the new one.
                const int shown = orlu::groups::ShownTarget(o.Target1Type, o.Target1);
                o.Target1Type = uint8_t(*code);
                o.Target1 = orlu::groups::StoredTarget(*code, shown);
              }
            }),
      Order("choose an order's second target",
            [](Session& s, orlu::store::TGroupOrder& o) {
              if (const std::optional<int> code = s.ChooseAny("bax2"))
                o.Target2 = orlu::groups::StoredTarget(o.Target2Type, *code);
            }),
      Order("type a speed",
            [](Session& s, orlu::store::TGroupOrder& o) {
              const int v = s.Between(0, 10);
              s.TypeInto(s.Control<QAbstractSpinBox>("sspd"), v);
              o.Speed = uint8_t(v);
            }),
      Order("type a wait",
            [](Session& s, orlu::store::TGroupOrder& o) {
              // The whole range of a byte is typed. Typing 255 goes through 2 and 25, and only the
              // last value may remain in the record.
              const int v = s.Between(0, 255);
              s.TypeInto(s.Control<QAbstractSpinBox>("Swait"), v);
              o.Wait = uint8_t(v);
            }),
      Order("type a repeat",
            [](Session& s, orlu::store::TGroupOrder& o) {
              const int v = s.Between(0, 255);
              s.TypeInto(s.Control<QAbstractSpinBox>("srep"), v);
              o.Repeat = uint8_t(v);
            }),
      Choice("choose a primary goal amount", Goals, "BModP", &G::PrimaryAmount),
      Choice("choose a primary goal", Goals, "bconp", &G::PrimaryCondition),
      Choice("choose a secondary goal", Goals, "bcons", &G::SecondaryCondition),
      Choice("choose a bonus goal amount", Goals, "BModB", &G::BonusAmount),
      {"type a waypoint cell", Waypoints,
       [](Session& s, int k) {
         // The tab is already in front at this point, but an earlier step may have left the map in
         // use. The table is chosen here so that its cells take the edit.
         s.UseMap(false);
         const int slot = s.Pick(orlu::waypoints::kSlotCount);
         const int column = s.Pick(3);
         // Gives a value from -200.00 to 200.00 with two decimals, so -1234 becomes "-12.34".
         // QString::number writes a point in any locale, which is the separator given to the
         // parser below.
         const QString text = QString::number(s.Between(-20000, 20000) / 100.0, 'f', 2);
         s.TablePage().Cell(slot, column).setText(text);
         orlu::store::TWaypoint& w = s.Expected(k).Waypoints[size_t(slot)];
         int16_t& coordinate = column == 0 ? w.X : column == 1 ? w.Y : w.Z;
         // The expected coordinate comes from the text and not from the number drawn, so it takes
         // the same conversion to a stored integer as the text in the cell.
         coordinate = *orlu::waypoints::ParseCoordinate(text.toStdString(), '.');
       }},
      {"toggle a waypoint in the table", Waypoints,
       [](Session& s, int k) {
         s.UseMap(false);
         const int slot = s.Pick(orlu::waypoints::kSlotCount);
         // The slot number finds the check box through the slot table and the waypoint in the
         // record, so both must keep the same order.
         ClickBox(s.Control<QCheckBox>(orlu::waypoints::WaypointSlot[size_t(slot)].CheckBoxName));
         bool& enabled = s.Expected(k).Waypoints[size_t(slot)].Enabled;
         enabled = !enabled;
       }},
      {"toggle a waypoint on the map", Map,
       [](Session& s, int k) {
         s.UseMap(true);
         const int slot = s.Pick(orlu::waypoints::kSlotCount);
         // The menu's actions are taken by position, so they have to stand in slot order with
         // nothing in front of or between them.
         s.MapPage().findChild<QMenu*>(QStringLiteral("popway"))->actions()[slot]->trigger();
         bool& enabled = s.Expected(k).Waypoints[size_t(slot)].Enabled;
         enabled = !enabled;
       }},
      {"drag a marker", Map,
       [](Session& s, int k) {
         s.UseMap(true);
         orlu::waypoints::MapCanvas& canvas = s.MapPage().PMap();
         const QPoint by(s.Between(-25, 25), s.Between(-25, 25));
         // The marker moves at most 25 pixels either way. The margin of 30 keeps it clear of the
         // canvas edge, where the drop might be held back.
         const QRect inner = canvas.rect().adjusted(30, 30, -30, -30);
         for (int slot = 0; slot < orlu::waypoints::kSlotCount; ++slot) {
           const QRect marker(canvas.MarkerPosition(slot), canvas.Marker(slot).size());
           // Looks for the first shown marker that lies inside both before and after the move. If
           // there is none, nothing is dragged and the expected tables stay, so the edit passes as
           // one without a change.
           if (!canvas.MarkerShown(slot) || !inner.contains(marker) || !inner.contains(marker.translated(by))) continue;
           // Markers may lie on one another: whichever the press takes is the one that moves.
           std::array<QPoint, orlu::waypoints::kSlotCount> before;
           for (int m = 0; m < orlu::waypoints::kSlotCount; ++m) before[size_t(m)] = canvas.MarkerPosition(m);
           const QPoint grab = canvas.MarkerPosition(slot) + QPoint(1, 1);
           QTest::mousePress(&canvas, Qt::LeftButton, {}, grab);
           // The way is made in two moves, as with a real mouse. Only the place of the release may
           // count for the result.
           QTest::mouseMove(&canvas, grab + by / 2);
           QTest::mouseMove(&canvas, grab + by);
           QTest::mouseRelease(&canvas, Qt::LeftButton, {}, grab + by);
           for (int m = 0; m < orlu::waypoints::kSlotCount; ++m) {
             const QPoint corner = canvas.MarkerPosition(m);
             if (corner == before[size_t(m)]) continue;
             // The expected position is worked out from the corner pixel at which the marker came
             // to rest, with the view still as it was during the drag. A later zoom or pan would
             // give the same pixel another position.
             const auto dropped =
                 orlu::waypoints::MarkerToGroup(s.MapPage().View(), corner.x(), corner.y(), canvas.PlacedHeight());
             orlu::store::TWaypoint& w = s.Expected(k).Waypoints[size_t(m)];
             w.X = dropped->X;
             // X lies across the map, but which coordinate runs up it depends on the plane in
             // view, so the view decides where V is written. The coordinate that is not shown
             // keeps its value.
             orlu::waypoints::SetVerticalCoordinate(s.MapPage().View(), w, dropped->V);
           }
           return;
         }
       }},
  };
  return edits;
}

// ---------------------------------------------------------------------------------------------
// Group commands, with the core's own commands on the expected store.

void CoreInsert(MissionStore& store, int at) {
  // The record goes in at the current group, so that has to be set first. With at equal to the
  // group count the new record is added at the end.
  store.SetCurrentGroup(at);
  QVERIFY(store.InsertGroupRecord().ok());
  // The insertion itself leaves numbers held elsewhere in the mission as they were. Groups from at
  // onwards now stand one higher, so with an insertion at 2, what named group 3 must name group 4.
  orlu::store::RenumberGroupReferences(store.Tables(), at, orlu::store::RenumberDirection::Up);
}

void CoreDelete(MissionStore& store, int k) {
  store.SetCurrentGroup(k);
  store.DeleteGroupRecord();
  // The counterpart of the step up in CoreInsert. An insertion followed by a deletion at the same
  // place brings the references back, which the round trips below rely on.
  orlu::store::RenumberGroupReferences(store.Tables(), k, orlu::store::RenumberDirection::Down);
}

// Whether a briefing highlight names group `first` or a later one: an insertion there renumbers
// it, so the save made before the group is deleted again writes the briefing stream anew, and the
// stale bytes some missions keep after its end marker are then cleared.
bool HighlightsFrom(const MissionTables& t, int first) {
  for (int e = 0; e < t.EventCount; ++e) {
    const auto& event = t.BriefingEvents[size_t(e)];
    // Codes 9 to 16 are the highlights, and their first parameter is the group number. With first
    // at 2, a highlight of group 1 does not count, and one of group 2 does.
    if (event.Code >= 9 && event.Code <= 16 && event.Params[0] >= first) return true;
  }
  return false;
}

}  // namespace

class EditFaithfulnessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Sessions come and go with their windows while the tests run on. The application must not
    // take the closing of the last window as a request to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Waypoint cells are typed with a decimal point, and the expected values are parsed with one.
    // The fixed locale keeps the machine's settings from asking for a comma.
    QLocale::setDefault(QLocale::c());
    // A skip in initTestCase makes Qt Test leave out the test functions that follow, so they need
    // not check for an empty corpus themselves.
    if (CorpusNames().isEmpty()) QSKIP("no mission corpus beside the checkout: corpus cases skipped");
  }

  void lookingAroundAndSavingKeepsEveryByte_data() { AddCorpusRows(); }
  void lookingAroundAndSavingKeepsEveryByte() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    // Hashing the name gives each mission a walk of its own, so that together they cover more
    // orders of steps than a single seed would.
    Session s(source, 1234u + unsigned(qHash(name)));
    const std::vector<NamedStep>& steps = NavigationSteps();
    for (int i = 0; i < 40; ++i) {
      const NamedStep& step = steps[size_t(s.Pick(int(steps.size())))];
      s.step = QStringLiteral("step %1, %2").arg(i).arg(QLatin1String(step.name));
      step.run(s);
      // A failed check inside a step ends only that step. Going on would bury the first difference
      // under those that follow from it.
      if (QTest::currentTestFailed()) return;
      s.CheckNoPrompts();
    }
    s.step = QStringLiteral("the last save");
    // No step of this walk touches the expected tables, so the image is still that of the mission
    // as loaded. This save also covers whatever the last steps left in the controls.
    s.SaveAndCompare();
    QCOMPARE(FileBytes(s.file), QByteArray(ImageBytes(s.expected)));
  }

  void everyEditChangesOnlyItsOwnBytes_data() {
    AddCorpusRows();
    for (unsigned seed = 1; seed <= 2; ++seed)
      QTest::newRow(qPrintable(QStringLiteral("random groups %1").arg(seed))) << QString::number(seed);
    QTest::newRow("shorter than its counts") << QStringLiteral("short");
  }
  void everyEditChangesOnlyItsOwnBytes() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    bool isSeed = false;
    // One column serves three kinds of source: "1" and "2" read as seeds for random groups,
    // "short" asks for the cut file, and a corpus name is no number and stands for itself.
    const unsigned seed = name.toUInt(&isSeed);
    const bool cut = name == QStringLiteral("short");
    ORLU_CORPUS_MISSION(corpus, isSeed || cut ? QStringLiteral("B1M1FM.TIE") : name);
    const QString source = isSeed ? RandomGroupsMission(corpus, seed, folder.filePath(QStringLiteral("ANY.TIE")))
                           : cut  ? ShortMission(corpus, folder.filePath(QStringLiteral("SHORT.TIE")))
                                  : corpus;
    QVERIFY(!source.isEmpty());
    Session s(source, 99u + unsigned(qHash(name)));
    if (s.Groups() == 0) QSKIP("a mission without groups");
    const std::vector<Edit>& edits = Edits();
    const std::vector<NamedStep>& steps = NavigationSteps();
    QByteArray before = CoreResave(s.file);  // not the file as opened: a short one is completed
    for (int i = 0; i < int(edits.size()) + 6; ++i) {
      // Every edit once, then a seeded choice of them again, each among a few steps that change
      // nothing.
      const Edit& edit = i < int(edits.size()) ? edits[size_t(i)] : edits[size_t(s.Pick(int(edits.size())))];
      // Runs one step or none. The previous round ended with a save, so no edit is waiting and
      // steps that drop edits are allowed here.
      for (int n = s.Pick(2); n > 0; --n) {
        const NamedStep& step = steps[size_t(s.Pick(int(steps.size())))];
        s.step = QStringLiteral("before edit %1, %2").arg(i).arg(QLatin1String(step.name));
        step.run(s);
        if (QTest::currentTestFailed()) return;
      }
      const int k = s.Pick(s.Groups());
      // The steps before may have left any group and page in view, so the group is chosen first
      // and its tab afterwards. The check makes sure the click landed, or the edit would go to
      // another group than the expected one.
      s.ClickRow(k);
      QCOMPARE(s.Current(), k);
      s.ShowTab(edit.tab);
      s.step = QStringLiteral("edit %1, %2 of group %3").arg(i).arg(QLatin1String(edit.name)).arg(k);
      edit.run(s, k);
      if (QTest::currentTestFailed()) return;
      for (int n = s.Pick(2); n > 0; --n) {
        const NamedStep& step = steps[size_t(s.Pick(int(steps.size())))];
        // A step that would drop the edit or change the view is passed over and not replaced. The
        // edit is then saved directly.
        if (!step.keepsEdits) continue;
        s.step += QStringLiteral(", then %1").arg(QLatin1String(step.name));
        step.run(s);
        if (QTest::currentTestFailed()) return;
      }
      s.SaveAndCompare();
      if (QTest::currentTestFailed()) return;
      s.CheckNoPrompts();
      // Only the edited group's record may change.
      const QByteArray after = FileBytes(s.file);
      // The sizes have to match before the bytes are compared, since the loop uses one index for
      // both files.
      QCOMPARE(after.size(), before.size());
      const int start = orlu::store::layout::GroupStart(k);
      for (qsizetype b = 0; b < after.size(); ++b) {
        // The comparison with the core would pass if both sides changed the same wrong byte. This
        // one allows changes only from start up to, but not including, start + kSize.
        if (after[b] != before[b] && (b < start || b >= start + orlu::store::layout::group::kSize))
          QFAIL(qPrintable(s.step + QStringLiteral(": byte %1 outside the group's record changed").arg(b)));
      }
      before = after;
    }
  }

  // Group records of random bytes, every value the file can hold in every field the pages show:
  // looking at each group on every tab and saving gives the core's bytes back.
  void groupsOfAnyBytesSurviveTheirPages_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 6; ++seed) QTest::newRow(qPrintable(QString::number(seed))) << seed;
  }
  void groupsOfAnyBytesSurviveTheirPages() {
    QFETCH(unsigned, seed);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    QTemporaryDir folder;
    const QString file = RandomGroupsMission(source, seed, folder.filePath(QStringLiteral("ANY.TIE")));
    QVERIFY(!file.isEmpty());
    Session s(file, seed);
    for (int k = 0; k < s.Groups(); ++k) {
      s.ClickRow(k);
      for (int tab = 0; tab < 6; ++tab) s.ShowTab(tab);
      // The loop above ends on the map, so the assignment page is opened again to look at all
      // three orders of the group.
      s.ShowTab(Assignments);
      for (const char* order : {"sass2", "sass3", "sass1"}) s.Control<QToolButton>(order).click();
    }
    s.step = QStringLiteral("random groups, seed %1").arg(seed);
    s.SaveAndCompare();
    s.CheckNoPrompts();
  }

  // A group copied in one mission and pasted into another arrives whole, bytes the editor does
  // not interpret included, and changes nothing else.
  void aGroupPastedIntoAnotherMissionArrivesWhole() {
    ORLU_CORPUS_MISSION(from, "B2M1FW.TIE");
    ORLU_CORPUS_MISSION(into, "TRAIN.TIE");
    Session s(from, 11u);
    // A second core store holds the mission copied from, because s.expected is about to be loaded
    // with the mission pasted into.
    MissionStore source;
    QVERIFY(source.LoadMissionFile(from.toStdString()).ok());
    orlu::groups::GroupClipboard clipboard;
    s.ClickRow(3);
    s.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
    clipboard.Copy(source, 3);

    // From here on s.file names the second mission. The window, the expected store and the
    // comparison must all move to it before the paste.
    s.file = s.editor.Copy(into, QStringLiteral("INTO.TIE"));
    s.editor.Prompts().AnswerOpenFile(s.file);
    s.window->Actions().Open1->trigger();
    QVERIFY(s.expected.LoadMissionFile(s.file.toStdString()).ok());
    s.ClickRow(1);
    s.window->findChild<QAction*>(QStringLiteral("PasteGroup1"))->trigger();
    // The core's clipboard takes the same path as the window's commands: group 3 of the first
    // mission replaces group 1 of the second.
    QVERIFY(clipboard.PasteInto(s.expected, 1).ok());
    s.step = QStringLiteral("paste from another mission");
    s.SaveAndCompare();
    s.CheckNoPrompts();
  }

  // A new mission, given groups through the commands and saved, holds what the core's new mission
  // holds with the same groups.
  void aNewMissionWithAddedGroupsIsWhatTheCoreBuilds() {
    // A plain harness is used, as a Session needs a mission file to start from and this one begins
    // empty.
    EditorHarness editor;
    TXOrlu& window = editor.Started();
    MissionStore expected;
    for (int k = 0; k < 3; ++k) {
      window.Actions().AddGroup->trigger();
      // Setting the current group to the count places the new record after the last: at 0, then 1,
      // then 2. No later group moves, so no reference needs renumbering.
      expected.SetCurrentGroup(expected.Tables().GroupCount);
      QVERIFY(expected.InsertGroupRecord().ok());
      window.PageCommand(MainPage::Group, General);
      auto* name = window.findChild<QLineEdit*>(QStringLiteral("EName"));
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QStringLiteral("New %1").arg(k));
      expected.Tables().GroupTable[size_t(k)].Name = QStringLiteral("New %1").arg(k).toStdString();
    }
    const QString file = editor.Path(QStringLiteral("NEW.TIE"));
    // The new mission has no file yet, so saving asks for a name. The answer must be waiting
    // before SaveMission is called.
    editor.Prompts().AnswerSaveFile(file);
    QCOMPARE(window.SaveMission(), SaveOutcome::Saved);
    QVERIFY(expected.BuildImage().ok());
    QVERIFY2(FileBytes(file) == ImageBytes(expected), FirstDifference(FileBytes(file), ImageBytes(expected)));
    QVERIFY(editor.Prompts().Errors().isEmpty());
  }

  // A marker dragged away and dropped again where it lay has not moved: its position keeps the
  // stored value rather than taking the value of the pixel it sits on.
  void aMarkerDroppedWhereItLayKeepsItsPosition_data() {
    QTest::addColumn<int>("drags");
    QTest::addColumn<bool>("shortFile");
    QTest::newRow("away and back in one drag") << 1 << false;
    QTest::newRow("away, then back in a second drag") << 2 << false;
    QTest::newRow("in a file shorter than its counts") << 1 << true;
  }
  void aMarkerDroppedWhereItLayKeepsItsPosition() {
    QFETCH(int, drags);
    QFETCH(bool, shortFile);
    ORLU_CORPUS_MISSION(corpus, "B1M1FM.TIE");
    QTemporaryDir folder;
    const QString source = shortFile ? ShortMission(corpus, folder.filePath(QStringLiteral("SHORT.TIE"))) : corpus;
    Session s(source, 5u);
    const QByteArray original = CoreResave(s.file);
    s.UseMap(true);
    s.ShowTab(Map);
    orlu::waypoints::MapCanvas& canvas = s.MapPage().PMap();
    // The marker is dragged at most 22 pixels across and 13 up from where it lies, so a margin of
    // 40 keeps the whole way inside the canvas.
    const QRect inner = canvas.rect().adjusted(40, 40, -40, -40);
    int slot = 0;
    while (slot < orlu::waypoints::kSlotCount &&
           !(canvas.MarkerShown(slot) && inner.contains(canvas.MarkerPosition(slot))))
      ++slot;
    QVERIFY2(slot < orlu::waypoints::kSlotCount, "group 0 has no marker inside the start view");
    const QPoint start = canvas.MarkerPosition(slot);
    const QPoint grab = start + QPoint(1, 1);
    // The grab point is one pixel inside the marker's corner. After the move the marker is again
    // one pixel up and left of the pointer, so a second press at this same spot takes hold of it.
    const QPoint away = grab + QPoint(17, -13);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&canvas, away);
    if (drags == 2) {
      QTest::mouseRelease(&canvas, Qt::LeftButton, {}, away);
      QTest::mousePress(&canvas, Qt::LeftButton, {}, away);
      QTest::mouseMove(&canvas, away + QPoint(5, 5));
    }
    QTest::mouseMove(&canvas, grab);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, grab);
    // The marker must be back on its pixel, and the file must be unchanged as well. Several stored
    // values can share one pixel, so the first check alone would not show a rounded position.
    QCOMPARE(canvas.MarkerPosition(slot), start);
    QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
    QVERIFY2(FileBytes(s.file) == original, FirstDifference(FileBytes(s.file), original));
  }

  void groupCommandsAgreeWithTheCore_data() { AddCorpusRows(); }
  void groupCommandsAgreeWithTheCore() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    Session s(source, 7u + unsigned(qHash(name)));
    if (s.Groups() == 0) QSKIP("a mission without groups");
    // The reference is the core's image of the loaded mission and not the file's own bytes, since
    // a save is held to what the core writes.
    const QByteArray original = [&] {
      MissionStore core;
      (void)core.LoadMissionFile(s.file.toStdString());
      (void)core.BuildImage();
      return ImageBytes(core);
    }();
    orlu::groups::GroupClipboard clipboard;
    const auto& actions = s.window->Actions();

    bool roundTrips = true;  // every round so far gave the original bytes back
    // Eight rounds run each of the four command sequences twice, each time on a group picked anew.
    // Every sequence ends with as many groups as it began with.
    for (int round = 0; round < 8; ++round) {
      const int groups = s.Groups();
      const int k = s.Pick(groups);
      // Once false, this stays false, because a stream written anew does not get its old bytes
      // back. Only the first sequence inserts in front of existing groups, from k on; the others
      // can touch highlights from the group count on.
      roundTrips = roundTrips && !HighlightsFrom(s.expected.Tables(), round % 4 == 0 ? k : groups);
      switch (round % 4) {
        case 0:  // insert before k, then delete it again
          s.step = QStringLiteral("insert and delete at %1").arg(k);
          s.ClickRow(k);
          actions.InsertGroup->trigger();
          CoreInsert(s.expected, k);
          // The inserted group must be the current one, because the deletion below acts on it
          // without another click.
          QCOMPARE(s.Current(), k);
          // Saving between the two commands tests the insertion by itself. Otherwise a fault in it
          // could be cancelled out by the deletion.
          s.SaveAndCompare();
          actions.DeleteGroup->trigger();
          CoreDelete(s.expected, k);
          break;
        case 1:  // add, give it a name, delete it
          s.step = QStringLiteral("add, name and delete");
          s.ClickRow(k);
          actions.AddGroup->trigger();
          CoreInsert(s.expected, groups);
          s.ShowTab(General);
          s.TypeInto(s.Control<QLineEdit>("EName"), QStringLiteral("Added"));
          // The count before the addition is the index of the added group.
          s.Expected(groups).Name = "Added";
          s.SaveAndCompare();
          actions.DeleteGroup->trigger();
          CoreDelete(s.expected, groups);
          break;
        // The expected store is left alone, since a group pasted over itself must change nothing.
        case 2:  // copy k and paste it over itself
          s.step = QStringLiteral("copy and paste group %1 over itself").arg(k);
          s.ClickRow(k);
          s.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
          s.window->findChild<QAction*>(QStringLiteral("PasteGroup1"))->trigger();
          break;
        case 3: {  // copy k, add a group, paste it there, delete it
          s.step = QStringLiteral("copy group %1 into an added group and delete it").arg(k);
          s.ClickRow(k);
          s.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
          // The copy is taken from the expected store before the group is added, in step with the
          // window's own copy command.
          clipboard.Copy(s.expected, k);
          actions.AddGroup->trigger();
          CoreInsert(s.expected, groups);
          s.window->findChild<QAction*>(QStringLiteral("PasteGroup1"))->trigger();
          QVERIFY(clipboard.PasteInto(s.expected, groups).ok());
          s.SaveAndCompare();
          actions.DeleteGroup->trigger();
          CoreDelete(s.expected, groups);
          break;
        }
      }
      if (QTest::currentTestFailed()) return;
      s.SaveAndCompare();
      if (QTest::currentTestFailed()) return;
      s.CheckNoPrompts();
      QCOMPARE(s.Groups(), groups);
      // The comparison with the core holds in every round; this stricter one asks that the mission
      // came all the way back to its first bytes, as long as no highlight stood in the way.
      if (roundTrips) QVERIFY2(FileBytes(s.file) == original, qPrintable(s.step + ": not the original bytes"));
    }
  }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(EditFaithfulnessTest)
#include "edit_faithfulness_test.moc"
