// Undo and redo over the whole editor: a seeded walk of edits through the controls on every
// mission of the corpus, undone to the opened bytes and redone to the walk's end; one edit, its
// undo and its redo for each kind of edit; typing and Ctrl+Z in a field; the bound of the history;
// and the changed state following the history.
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "briefing/event_editing.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::store::MissionStore;
using orlu::test::CoreResave;
using orlu::test::CorpusNames;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;
using orlu::test::OpenMenu;

namespace {

// The values are the tab indexes of the Group page: ShowTab passes them to PageCommand and the
// tests compare them with the notebook's currentIndex(), so their order has to follow the order of
// the tabs.
enum Tab { General = 0, Arrival = 1, Assignments = 2, Waypoints = 3, Goals = 4 };
enum MissionTab { GlobalGoals = 0, Messages = 1, Completion = 2 };
enum BriefingTab { Commands = 0, Tags = 1, BriefingTexts = 2, Questions = 3 };

struct Session : orlu::test::EditorSession {
  std::mt19937 random;

  // The window is active, so that the keyboard focus is where the user's would be.
  Session(const QString& source, unsigned seed) : EditorSession(source, QSize(800, 600)), random(seed) {
    window->activateWindow();
    // A window that does not become active only gives a warning. The test then goes on, and a
    // later failure about focus or typing may have its cause here.
    if (!QTest::qWaitForWindowActive(window)) qWarning("the editor's window did not become active");
  }

  // Gives 0 to n - 1, so Pick(3) is 0, 1 or 2. With n of 0 or less it returns 0 without drawing,
  // since a distribution whose upper bound lies below its lower one is not allowed; a caller with
  // an empty list must check for that itself.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random); }
  [[nodiscard]] int Groups() const { return window->Context().store.Tables().GroupCount; }
  [[nodiscard]] QUndoStack& History() const { return window->Document().History(); }
  [[nodiscard]] QAction& Undo() const { return *window->Actions().Undo1; }
  [[nodiscard]] QAction& Redo() const { return *window->Actions().Redo1; }

  template <class T>
  T& Control(const char* name) const {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return *control;
  }
  void ShowTab(int tab) const {
    window->PageCommand(MainPage::Group, tab);
    QCoreApplication::processEvents();
  }
  void ClickRow(int row) const { ClickLine(window->GroupList(), row); }
  static void ClickLine(QListWidget& list, int row) {
    list.scrollToItem(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
  }
  // A random line of a list of the page shown, when it has one.
  bool ClickAnyLine(const char* name) {
    QListWidget& list = Control<QListWidget>(name);
    if (list.count() == 0) return false;
    ClickLine(list, Pick(list.count()));
    return true;
  }
  [[nodiscard]] const orlu::store::MissionTables& Tables() const { return window->Context().store.Tables(); }
  // A list command of PopBrf, for the page shown. On the Mission page it is run from the list's
  // own menu, whose right click gives the list the focus (in the message text Ctrl+A and Ctrl+D
  // are the text's).
  void ListCommand(const char* name) const {
    if (window->CurrentMainPage() == MainPage::Mission) Control<QListWidget>("ML").setFocus(Qt::MouseFocusReason);
    Control<QAction>(name).trigger();
  }
  // Clicks a choice button and picks one of its popup's items at random.
  void ChooseAny(const char* button) {
    Control<ChoiceButton>(button).click();
    QMenu* menu = OpenMenu(*window);
    if (!menu) return;
    std::vector<QAction*> items;
    for (QAction* action : menu->findChildren<QAction*>()) {
      if (!action->menu() && action->isVisible() && action->isEnabled() && action->data().isValid())
        items.push_back(action);
    }
    if (!items.empty()) items[size_t(Pick(int(items.size())))]->trigger();
    menu->hide();
  }
  void TypeInto(QWidget& field, const QString& text) const {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
  }
  // What the mission would be saved as now, without saving it (a save moves the clean state).
  [[nodiscard]] QByteArray BytesNow() const {
    MissionStore probe;
    probe.RestoreSnapshot(window->Context().store.TakeSnapshot());
    if (!probe.BuildImage().ok()) return {};
    return ImageBytes(probe);
  }
  [[nodiscard]] QByteArray Save() const {
    if (window->SaveMission() != SaveOutcome::Saved) return {};
    return FileBytes(file);
  }
};

// One kind of edit through the controls: on the current group, or on the Mission or Briefing page.
struct Edit {
  const char* name;
  // An index into the tabs of the page named below, so the same number means another tab on
  // another page: 1 is Arrival, Messages or Tags.
  int tab;
  // Expects its page and tab to be shown already, which RunEdit takes care of. It may do nothing
  // when the mission has no line or no room for the edit.
  std::function<void(Session&)> run;
  // Stands last and has a default, so that the entries for the group page can leave it out.
  MainPage page = MainPage::Group;
};

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"type a name", General,
       [](Session& s) { s.TypeInto(s.Control<QLineEdit>("EName"), QStringLiteral("N%1").arg(s.Pick(999))); }},
      {"type a cargo", General,
       [](Session& s) { s.TypeInto(s.Control<QLineEdit>("ECargo"), QStringLiteral("C%1").arg(s.Pick(999))); }},
      {"type waves", General,
       [](Session& s) { s.TypeInto(s.Control<QAbstractSpinBox>("SWav"), QString::number(s.Pick(10))); }},
      {"type a count", General,
       [](Session& s) { s.TypeInto(s.Control<QAbstractSpinBox>("SCnt"), QString::number(s.Pick(10))); }},
      {"choose a craft type", General, [](Session& s) { s.ChooseAny("BType"); }},
      {"choose an IFF", General, [](Session& s) { s.ChooseAny("Biff"); }},
      {"choose a formation", General, [](Session& s) { s.ChooseAny("BForm"); }},
      {"toggle responds to orders", General,
       [](Session& s) { QTest::mouseClick(&s.Control<QCheckBox>("COrder"), Qt::LeftButton, {}, QPoint(8, 8)); }},
      {"type arrival minutes", Arrival,
       [](Session& s) { s.TypeInto(s.Control<QAbstractSpinBox>("SMin"), QString::number(s.Pick(31))); }},
      {"choose an arrival condition", Arrival, [](Session& s) { s.ChooseAny("BCond1"); }},
      {"choose a departure target type", Arrival, [](Session& s) { s.ChooseAny("BDDet"); }},
      {"arrive from a hangar", Arrival,
       [](Session& s) { QTest::mouseClick(&s.Control<QToolButton>("sahangar"), Qt::LeftButton); }},
      {"depart by hyperspace", Arrival,
       [](Session& s) { QTest::mouseClick(&s.Control<QToolButton>("sdhyper"), Qt::LeftButton); }},
      {"choose an order", Assignments, [](Session& s) { s.ChooseAny("Bass"); }},
      {"type a speed", Assignments,
       [](Session& s) { s.TypeInto(s.Control<QAbstractSpinBox>("sspd"), QString::number(s.Pick(11))); }},
      {"choose a primary goal", Goals, [](Session& s) { s.ChooseAny("bconp"); }},
      {"toggle a waypoint", Waypoints,
       [](Session& s) {
         static const char* const boxes[] = {"Start1", "Start2", "Way1", "Way2"};
         if (auto* box = s.window->findChild<QCheckBox*>(QString::fromLatin1(boxes[s.Pick(4)])))
           QTest::mouseClick(
               box, Qt::LeftButton, {},
               QPoint(box->layoutDirection() == Qt::RightToLeft ? box->width() - 8 : 8, box->height() / 2));
       }},
      {"insert a group", General,
       [](Session& s) {
         if (s.Groups() < orlu::store::layout::kMaxGroups) s.window->Actions().InsertGroup->trigger();
       }},
      {"add a group", General,
       [](Session& s) {
         if (s.Groups() < orlu::store::layout::kMaxGroups) s.window->Actions().AddGroup->trigger();
       }},
      {"delete a group", General,
       [](Session& s) {
         if (s.Groups() > 1) {
           s.editor.Prompts().AgreeToDeleteCurrentGroup(s.editor.Store());
           s.window->Actions().DeleteGroup->trigger();
         }
       }},
      {"copy and paste a group", General,
       [](Session& s) {
         s.window->findChild<QAction*>(QStringLiteral("CopyGroup1"))->trigger();
         s.ClickRow(s.Pick(s.Groups()));
         s.window->findChild<QAction*>(QStringLiteral("PasteGroup1"))->trigger();
       }},
      // The Mission page.
      {"choose a goal trigger", GlobalGoals,
       [](Session& s) {
         static const char* const sets[] = {"gprim", "gsec", "gbon"};
         QTest::mouseClick(&s.Control<QToolButton>(sets[s.Pick(3)]), Qt::LeftButton);
         s.ChooseAny(s.Pick(2) == 0 ? "BGCon1" : "BGCon2");
       },
       MainPage::Mission},
      {"click AND or OR", GlobalGoals,
       [](Session& s) {
         QTest::mouseClick(&s.Control<QToolButton>(s.Control<QToolButton>("SGAnd").isChecked() ? "SGor" : "SGAnd"),
                           Qt::LeftButton);
       },
       MainPage::Mission},
      {"type a message", Messages,
       [](Session& s) {
         if (s.ClickAnyLine("ML")) s.TypeInto(s.Control<QLineEdit>("EMsg"), QStringLiteral("M%1").arg(s.Pick(999)));
       },
       MainPage::Mission},
      {"choose a message trigger", Messages,
       [](Session& s) {
         if (s.ClickAnyLine("ML")) s.ChooseAny("BMCon1");
       },
       MainPage::Mission},
      {"insert a message", Messages,
       [](Session& s) {
         if (!s.window->Context().store.CheckMessageInsertion().ok()) return;
         s.ClickAnyLine("ML");
         s.ListCommand("XInsert");
       },
       MainPage::Mission},
      {"delete a message", Messages,
       [](Session& s) {
         if (s.ClickAnyLine("ML")) s.ListCommand("XDelete");
       },
       MainPage::Mission},
      {"type a completion text", Completion,
       [](Session& s) {
         static const char* const outcomes[] = {"SCPrim", "SCSec", "SCBad"};
         QTest::mouseClick(&s.Control<QToolButton>(outcomes[s.Pick(3)]), Qt::LeftButton);
         s.TypeInto(s.Control<QLineEdit>(s.Pick(2) == 0 ? "ECM1" : "ECM2"), QStringLiteral("C%1").arg(s.Pick(999)));
       },
       MainPage::Mission},
      // The Briefing page.
      {"type a command time", Commands,
       [](Session& s) {
         if (s.ClickAnyLine("LCom")) s.TypeInto(s.Control<QAbstractSpinBox>("ST"), QString::number(10 * s.Pick(100)));
       },
       MainPage::Briefing},
      {"insert a command", Commands,
       [](Session& s) {
         const auto& t = s.Tables();
         if (!orlu::briefing::RoomForNewEvent({t.BriefingEvents.data(), size_t(t.EventCount)})) return;
         s.ClickAnyLine("LCom");
         s.ListCommand("XInsert");
       },
       MainPage::Briefing},
      {"delete a command", Commands,
       [](Session& s) {
         if (s.ClickAnyLine("LCom")) s.ListCommand("XDelete");
       },
       MainPage::Briefing},
      {"type a tag row", Tags,
       [](Session& s) {
         const QString row = QStringLiteral("MTag%1").arg(s.Pick(orlu::store::layout::kTagCount));
         s.TypeInto(s.Control<QLineEdit>(qPrintable(row)), QStringLiteral("T%1").arg(s.Pick(999)));
       },
       MainPage::Briefing},
      {"type a question", Questions,
       [](Session& s) {
         static const char* const kinds[] = {"Soff", "Sord"};
         QTest::mouseClick(&s.Control<QToolButton>(kinds[s.Pick(2)]), Qt::LeftButton);
         s.TypeInto(s.Control<QPlainTextEdit>("EA"), QStringLiteral("Q%1").arg(s.Pick(999)));
       },
       MainPage::Briefing},
  };
  return edits;
}

void RunEdit(Session& s, const Edit& edit) {
  if (edit.page == MainPage::Group) {
    // The group is picked and clicked before the tab is shown, so that the edit works on that
    // group. The Mission and Briefing edits pick their own line inside run instead.
    if (s.Groups() > 0) s.ClickRow(s.Pick(s.Groups()));
    s.ShowTab(edit.tab);
  } else {
    s.window->PageCommand(edit.page, edit.tab);
    QCoreApplication::processEvents();
  }
  edit.run(s);
}

// Leaves the field being edited, as a click elsewhere does.
// The focus goes to the tab set, as a click on it with the keyboard focus in a field ends typing there.
void LeaveTheField(Session& s) {
  QWidget& tabs = s.Control<QWidget>("XTab");
  tabs.setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(1, 1));
}

}  // namespace

class UndoRedoTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The tests close one editor window and open another in the same process; without this,
    // closing the last window would ask the application to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The numbers to type are written with QString::number, which uses the C locale. The same
    // default for the widgets keeps the language of the machine out of the results.
    QLocale::setDefault(QLocale::c());
  }

  void undoingAWalkGivesTheOpenedBytesAndRedoingItTheWalksEnd_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
  }
  void undoingAWalkGivesTheOpenedBytesAndRedoingItTheWalksEnd() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    Session s(source, 31u + unsigned(qHash(name)));
    if (s.Groups() == 0) QSKIP("a mission without groups");
    const QByteArray opened = CoreResave(s.file);
    const std::vector<Edit>& edits = Edits();
    for (int i = 0; i < 200; ++i) {
      const Edit& edit = i < int(edits.size()) ? edits[size_t(i)] : edits[size_t(s.Pick(int(edits.size())))];
      RunEdit(s, edit);
      QVERIFY2(s.editor.Prompts().Errors().isEmpty(), qPrintable(QString::fromLatin1(edit.name)));
      // Saves along the way: undoing past them gives back what was there before.
      if (i % 37 == 36) QVERIFY(!s.Save().isEmpty());
    }
    LeaveTheField(s);
    const QByteArray end = s.BytesNow();
    QVERIFY(!end.isEmpty());
    QVERIFY(s.History().count() > 0);

    int steps = 0;
    while (s.History().canUndo()) {
      s.Undo().trigger();
      ++steps;
    }
    // Saved along the way, the opened state is a change from the file as last saved.
    QVERIFY(s.window->ModifiedFlag());
    QCOMPARE(s.editor.ModifText(), QStringLiteral("Changed"));
    const QByteArray undone = s.Save();
    QVERIFY2(undone == opened, FirstDifference(undone, opened));

    for (int i = 0; i < steps; ++i) s.Redo().trigger();
    QVERIFY(s.window->ModifiedFlag());
    const QByteArray redone = s.Save();
    QVERIFY2(redone == end, FirstDifference(redone, end));
  }

  void eachKindOfEditIsUndoneAndRedone_data() {
    QTest::addColumn<int>("kind");
    for (int i = 0; i < int(Edits().size()); ++i) QTest::newRow(Edits()[size_t(i)].name) << i;
  }
  void eachKindOfEditIsUndoneAndRedone() {
    QFETCH(int, kind);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    // A seed for each kind: kind 0 runs with 5, kind 4 with 9.
    Session s(source, 5u + unsigned(kind));
    const QByteArray opened = CoreResave(s.file);
    const Edit& edit = Edits()[size_t(kind)];
    QByteArray edited;
    // A random choice may pick the value shown: try until the edit changes the mission.
    for (int attempt = 0; attempt < 8 && s.History().count() == 0; ++attempt) {
      RunEdit(s, edit);
      // Typing becomes a step only when the field is left, so without this the loop would still
      // see an empty history and type again.
      LeaveTheField(s);
    }
    // Exactly one step, also for edits that need several clicks, such as choosing a goal set and
    // then its trigger. The check fails as well when eight attempts changed nothing.
    QCOMPARE(s.History().count(), 1);
    QVERIFY2(s.Undo().text().startsWith(QStringLiteral("&Undo ")), qPrintable(s.Undo().text()));
    edited = s.Save();
    QVERIFY(edited != opened);

    s.Undo().trigger();
    QVERIFY(s.window->ModifiedFlag());  // saved after the edit: the state before it is a change
    const QByteArray undone = s.Save();
    QVERIFY2(undone == opened, FirstDifference(undone, opened));
    s.Redo().trigger();
    const QByteArray redone = s.Save();
    QVERIFY2(redone == edited, FirstDifference(redone, edited));
  }

  // The steps name the control edited or the command run, and after an undo the user is back
  // where the step was made.
  void stepsAreNamedAndShownWhereTheyWereMade() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source, 1u);
    s.ClickRow(2);
    s.ShowTab(General);
    s.TypeInto(s.Control<QAbstractSpinBox>("SWav"), QStringLiteral("7"));
    LeaveTheField(s);
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Waves"));
    // A speed button's click leaves the focus in the field; the button names the step.
    s.ShowTab(Arrival);
    QTest::mouseClick(&s.Control<QToolButton>(s.Control<QToolButton>("sahyper").isChecked() ? "sahangar" : "sahyper"),
                      Qt::LeftButton);
    LeaveTheField(s);
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Hyperspace"));
    s.Undo().trigger();
    s.editor.Prompts().AgreeToDeleteCurrentGroup(s.editor.Store());
    s.window->Actions().DeleteGroup->trigger();
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Delete Group"));
    s.ClickRow(0);
    s.ShowTab(Goals);
    s.Undo().trigger();
    QCOMPARE(s.Redo().text(), QStringLiteral("&Redo Delete Group"));
    QCOMPARE(s.window->Context().store.CurrentGroup(), 2);
    s.Undo().trigger();
    QCOMPARE(s.window->Notebook(MainPage::Group).currentIndex(), int(General));
    QCOMPARE(s.window->GroupList().currentRow(), 2);
    QCOMPARE(s.Control<QAbstractSpinBox>("SWav").text(),
             QString::number(s.window->Context().store.Tables().GroupTable[2].Waves));
    QVERIFY(!s.window->ModifiedFlag());
  }

  // On the Mission and Briefing pages too: the step names the field or the list command, and an
  // undo from another page shows the page, tab, message, command and question of the step.
  void missionAndBriefingStepsAreNamedAndShownWhereTheyWereMade() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source, 4u);
    s.window->PageCommand(MainPage::Mission, Messages);
    Session::ClickLine(s.Control<QListWidget>("ML"), 3);
    s.TypeInto(s.Control<QLineEdit>("EMsg"), QStringLiteral("Typed"));
    LeaveTheField(s);
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Message Text"));
    s.window->PageCommand(MainPage::Mission, Messages);
    Session::ClickLine(s.Control<QListWidget>("ML"), 5);
    s.ListCommand("XDelete");
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Delete Message"));
    const int messages = s.Tables().MessageCount;

    s.window->PageCommand(MainPage::Briefing, Questions);
    QTest::mouseClick(&s.Control<QToolButton>("Sord"), Qt::LeftButton);
    s.TypeInto(s.Control<QPlainTextEdit>("EA"), QStringLiteral("Asked"));
    s.window->PageCommand(MainPage::Briefing, Commands);
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Question Text"));
    Session::ClickLine(s.Control<QListWidget>("LCom"), 2);
    s.ListCommand("XInsert");
    QCOMPARE(s.Undo().text(), QStringLiteral("&Undo Insert Command"));

    s.window->PageCommand(MainPage::Group, General);
    s.Undo().trigger();  // Insert Command
    QCOMPARE(s.window->CurrentMainPage(), MainPage::Briefing);
    QCOMPARE(s.Control<QListWidget>("LCom").currentRow(), 2);
    s.Undo().trigger();  // the question typed
    QCOMPARE(s.Control<QToolButton>("Sord").isChecked(), true);
    QVERIFY(s.Control<QPlainTextEdit>("EA").toPlainText() != QStringLiteral("Asked"));
    s.window->PageCommand(MainPage::Group, General);
    s.Undo().trigger();  // Delete Message
    QCOMPARE(s.window->CurrentMainPage(), MainPage::Mission);
    QCOMPARE(s.window->Notebook(MainPage::Mission).currentIndex(), int(Messages));
    QCOMPARE(s.Tables().MessageCount, messages + 1);
    QCOMPARE(s.Control<QListWidget>("ML").currentRow(), 5);  // the deleted message, back in its place
    s.Undo().trigger();                                      // the message typed
    QCOMPARE(s.Control<QListWidget>("ML").currentRow(), 3);
    QVERIFY(s.Control<QLineEdit>("EMsg").text() != QStringLiteral("Typed"));
    QVERIFY(!s.window->ModifiedFlag());
    s.Redo().trigger();
    QCOMPARE(s.Control<QLineEdit>("EMsg").text(), QStringLiteral("Typed"));
  }

  // Ctrl+Z in a text field undoes its typing, not a step of the mission; elsewhere it undoes the
  // last step, and what was typed is stored first.
  void ctrlZInATextFieldUndoesItsTyping() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source, 2u);
    s.ClickRow(1);
    s.ShowTab(General);
    auto& random = s.Control<QCheckBox>("SRandom");
    QTest::mouseClick(&random, Qt::LeftButton, {}, QPoint(8, 8));
    // Read after the click: this is the state that both the field's own undo and the window's undo
    // of the typing must leave alone.
    const bool randomNow = random.isChecked();
    auto& name = s.Control<QLineEdit>("EName");
    const QString before = name.text();
    s.TypeInto(name, QStringLiteral("Typed"));
    QCOMPARE(name.text(), QStringLiteral("Typed"));
    // The typed text is still in the focused field and does not count as a step yet.
    QCOMPARE(s.History().count(), 1);  // the check box click
    QTest::keyClick(&name, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(name.text() != QStringLiteral("Typed"));
    QCOMPARE(random.isChecked(), randomNow);
    QCOMPARE(s.History().count(), 1);
    QTest::keyClick(&name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(name.text(), QStringLiteral("Typed"));

    // From the list, Ctrl+Z is the window's Undo: the typing becomes a step and is undone.
    s.window->GroupList().setFocus();
    QTest::keyClick(&s.window->GroupList(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.History().count(), 2);
    // Two steps with the index at 1: the typing was added as the second step and undone at once,
    // and the check box click is still in force.
    QCOMPARE(s.History().index(), 1);
    QCOMPARE(name.text(), before);
    QCOMPARE(random.isChecked(), randomNow);
  }

  // Typing a value and typing it back is no change; New and Open empty the history.
  void theChangedStateFollowsTheHistory() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source, 3u);
    s.ClickRow(0);
    s.ShowTab(General);
    auto& cargo = s.Control<QLineEdit>("ECargo");
    const QString before = cargo.text();
    s.TypeInto(cargo, QStringLiteral("Other"));
    // The mark appears while the text is still being typed, before the field is left and before
    // there is a step.
    QCOMPARE(s.editor.ModifText(), QStringLiteral("Changed"));
    s.TypeInto(cargo, before);
    LeaveTheField(s);
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.History().count(), 0);
    s.window->Actions().AddGroup->trigger();
    QVERIFY(s.window->ModifiedFlag());
    // The answer is prepared before the command, because New asks about the unsaved group while it
    // runs.
    s.editor.Prompts().AnswerYesNoCancel(orlu::shell::Answer::No);
    s.window->New1Click();
    QCOMPARE(s.History().count(), 0);
    QVERIFY(!s.Undo().isEnabled());
    QVERIFY(!s.window->ModifiedFlag());
  }

  void theHistoryKeepsItsBoundedNumberOfSteps() {
    orlu::test::EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.Actions().AddGroup->trigger();
    QUndoStack& history = window.Document().History();
    QCOMPARE(history.undoLimit(), orlu::shell::MissionDocument::kUndoLimit);
    for (int i = 0; i < orlu::shell::MissionDocument::kUndoLimit + 5; ++i) editor.ChangeMission();
    QCOMPARE(history.count(), orlu::shell::MissionDocument::kUndoLimit);
    while (history.canUndo()) window.Actions().Undo1->trigger();
    // The oldest steps are gone: the state at the bottom is not the state opened.
    QVERIFY(window.ModifiedFlag());
  }
};

QTEST_MAIN(UndoRedoTest)
#include "undo_redo_test.moc"
