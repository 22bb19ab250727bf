// The Briefing page in the real main window, on small missions built by the core: the command list
// and its editor, the tag and message rows, the questions, and what each edit saves.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <functional>
#include <vector>

#include "briefing/briefing_page.h"
#include "briefing/briefing_preview_owner.h"
#include "briefing/briefing_preview_window.h"
#include "briefing/event_editing.h"
#include "briefing/question_text.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/group_references.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "widgets/choice_button.h"
#include "widgets/latin1.h"
#include "widgets/limited_edit.h"

using orlu::briefing::BriefingPage;
using orlu::briefing::BriefingPreviewWindow;
using orlu::groups::ChoiceButton;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::store::MissionStore;
using orlu::store::MissionTables;
using orlu::store::TBriefingEvent;
using orlu::test::EditorHarness;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;

namespace {

using Edit = std::function<void(MissionTables&)>;

// A new mission with `setup` applied to its tables, written by the core.
QString WriteMission(const EditorHarness& editor, const QString& name, const Edit& setup) {
  // The setup works on the tables of a new store, which already hold default question texts; a
  // setup that needs empty ones has to clear them.
  MissionStore core;
  setup(core.Tables());
  const QString path = editor.Path(name);
  // SaveMissionFile takes no path, so the name has to be set first.
  core.SetMissionFileName(path.toStdString());
  if (!core.SaveMissionFile().ok()) return {};
  return path;
}

// The bytes the core writes for `file` after `change` of its tables.
QByteArray CoreBytesAfter(const QString& file, const Edit& change) {
  // Reads the file from disk at the time of the call. Called before a save it starts from the
  // opened mission, after one from the saved mission.
  MissionStore core;
  if (!core.LoadMissionFile(file.toStdString()).ok()) return {};
  change(core.Tables());
  if (!core.BuildImage().ok()) return {};
  return ImageBytes(core);
}

// Tags 0 and 2 with a gap, messages 0 and 3, three events, two groups, questions 5 and 8.
void Fixture(MissionTables& t) {
  // Slot 1 stays empty on purpose. Events name texts by slot, so code that closed up the gaps
  // would make event 1 name the wrong tag.
  t.BriefingTags[0] = "North";
  t.BriefingTags[2] = "Convoy";
  t.BriefingStrings[0] = "Welcome";
  t.BriefingStrings[3] = "After a gap";
  t.GroupCount = 2;
  t.GroupTable[0].Name = "Alpha";
  t.GroupTable[1].Name = "Beta";
  // Names text 3, the one after the gap, and not the second filled text.
  t.BriefingEvents[0] = {.Time = 0, .Code = 5, .Params = {3, 0, 0, 0}};
  // Tag text 2 at X 239 and Y -80. The page shows 239 / 159.16 = 1.50 and -80 / 159.16 = -0.50,
  // and colour 1 as "Imperial".
  t.BriefingEvents[1] = {.Time = 120, .Code = 18, .Params = {2, 239, -80, 1}};
  t.BriefingEvents[2] = {.Time = 200, .Code = 4, .Params = {7, 0, 0, 0}};  // an empty slot
  t.EventCount = 3;
  // Removes the default texts of a new mission, so that 5 and 8 are the only questions in use.
  t.QuestionTexts.fill({});
  // The bytes 2 and 1 around "Why?" are shown by the page as "[" and "]".
  t.QuestionTexts[5] = "\x02Why?\x01 Because.";
  t.QuestionTexts[8] = "50% hull";
}

// The fixture with a "Scroll To" (1, 0) at 250 after it.
void ScrollFixture(MissionTables& t) {
  Fixture(t);
  // A shown coordinate of 1 is stored as 1 * 159.16 cut to 159.
  t.BriefingEvents[3] = {.Time = 250, .Code = 6, .Params = {159, 0, 0, 0}};
  t.EventCount = 4;
}

// A running editor with one small mission open on the Briefing page, and the steps a user takes
// there. The constructor writes the file, patches it if asked, starts the editor on it and shows
// the page. Controls are looked up by object name on each call.
class Page {
 public:
  // `patch` changes the written bytes before the editor opens them, for what the core does not write.
  explicit Page(const Edit& setup = Fixture, const std::function<void(QByteArray&)>& patch = nullptr) {
    m_file = WriteMission(m_editor, QStringLiteral("FIX.TIE"), setup);
    // Runs between the core's save and the editor's start. Opening with WriteOnly empties the
    // file, and the QFile closes at the end of this block, so the new bytes are on disk before the
    // editor reads them.
    if (patch) {
      QByteArray bytes = FileBytes(m_file);
      patch(bytes);
      QFile out(m_file);
      if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot patch %s", qPrintable(m_file));
    }
    m_window = &m_editor.Started({m_file});
    Show();
  }
  [[nodiscard]] const QString& File() const { return m_file; }
  [[nodiscard]] EditorHarness& Editor() { return m_editor; }
  [[nodiscard]] orlu::shell::TXOrlu& Window() { return *m_window; }
  // An unchecked cast: it relies on the page kept under MainPage::Briefing being a BriefingPage.
  [[nodiscard]] BriefingPage& Briefing() { return *static_cast<BriefingPage*>(m_window->Page(MainPage::Briefing)); }
  template <class T>
  [[nodiscard]] T& Find(const QString& name) {
    T* found = m_editor.Find<T>(name);
    // Stops the program instead of failing one test, because a function that returns a reference
    // has nothing to return here.
    if (!found) qFatal("no control %s", qPrintable(name));
    return *found;
  }
  void Show() { Find<QTabBar>(QStringLiteral("XTab")).setCurrentIndex(static_cast<int>(MainPage::Briefing)); }
  void Tab(orlu::briefing::BriefingTab tab) {
    Find<QTabWidget>(QStringLiteral("XTabBrf")).setCurrentIndex(static_cast<int>(tab));
  }
  // Triggers the action itself, past the keyboard, so the focus plays no part. The shortcuts have
  // tests of their own.
  void Run(const char* action) { Find<QAction>(QLatin1String(action)).trigger(); }
  // Goes the way of the user: a click opens the menu, and the item carrying the code is triggered.
  // A QVERIFY that fails here returns from this helper only; the test is marked as failed but its
  // body runs on.
  void Choose(ChoiceButton& button, int code) {
    button.click();
    QMenu* menu = orlu::test::OpenMenu(*m_window);
    QVERIFY(menu);
    QAction* item = Item(*menu, code);
    QVERIFY(item);
    item->trigger();
    // Triggering an action from code does not close its menu, so it is hidden by hand; otherwise
    // it would still be open when the next button is clicked.
    menu->hide();
  }
  // The visible item carrying `code`, in the menu or its submenus.
  static QAction* Item(QMenu& menu, int code) {
    // Depth first. An action that opens a submenu is searched and not compared itself, so its own
    // data cannot be taken for a code.
    for (QAction* item : menu.actions()) {
      if (!item->isVisible()) continue;
      if (item->menu()) {
        if (QAction* inner = Item(*item->menu(), code)) return inner;
      } else if (item->data().toInt() == code) {
        return item;
      }
    }
    return nullptr;
  }
  // Needs 0 <= i < count, as item(i) is null outside the list.
  [[nodiscard]] QString Line(int i) { return Find<QListWidget>(QStringLiteral("LCom")).item(i)->text(); }
  // A mouse click on line i of LCom.
  void ClickLine(int i) {
    auto& list = Find<QListWidget>(QStringLiteral("LCom"));
    // Sent to the viewport, which receives a list's mouse events and whose coordinates
    // visualItemRect uses.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(i)).center());
  }
  // The click comes first because it makes the window: before the first opening the main window
  // has no preview child.
  BriefingPreviewWindow& OpenPreview() {
    Find<QPushButton>(QStringLiteral("BPreview")).click();
    return Briefing().Preview().Window();
  }
  // Replaces the text of an edit box by typing `text` into it.
  static void Retype(QLineEdit& edit, const QString& text) {
    // With everything selected the first key replaces the old text. Typing emits textEdited for
    // each key, which setText would not do, so the page sees the field as the user's edit.
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }
  [[nodiscard]] bool Changed() const { return m_window->ModifiedFlag(); }
  // SaveMission must report Saved for a mission without edits too, as several tests save one to
  // compare its bytes.
  void Save() { QCOMPARE(m_window->SaveMission(), SaveOutcome::Saved); }
  [[nodiscard]] QByteArray Saved() const { return FileBytes(m_file); }

 private:
  EditorHarness m_editor;
  QString m_file;
  // Taken from the reference that Started returns, and not deleted here.
  orlu::shell::TXOrlu* m_window = nullptr;
};

// A macro and not a function, so that a failure names the line of the test and returns from the
// test itself. Both arguments can be evaluated twice, so they must have no side effects.
#define COMPARE_BYTES(saved, expected) QVERIFY2((saved) == (expected), FirstDifference((saved), (expected)).constData())

// Each test builds a Page of its own, and those that go through a table of cases build one for
// each case, so no edit reaches another test.
class BriefingPageTest : public QObject {
  Q_OBJECT

 private slots:
  void aLoadedMissionShowsItsScriptAndSlotsInPlace() {
    Page p;
    auto& list = p.Find<QListWidget>(QStringLiteral("LCom"));
    QCOMPARE(list.count(), 3);
    // The time is padded to four places, and the text is found by its slot number: event 0 names
    // message 3.
    QCOMPARE(p.Line(0), QStringLiteral("   0 Msg:\"After a gap\""));
    // Text 7 is an empty slot, so the line shows a fixed phrase instead of an empty title.
    QCOMPARE(p.Line(2), QStringLiteral(" 200 Title:\"Index out of range\""));
    QCOMPARE(p.Briefing().CurrentEvent(), 0);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PText")).text(), QStringLiteral("After a gap"));
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("MTag2")).text(), QStringLiteral("Convoy"));
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("MTag1")).text(), QString());
    QCOMPARE(p.Find<QLineEdit>(QStringLiteral("MMess3")).text(), QStringLiteral("After a gap"));
    QVERIFY(!p.Changed());
    // Visiting every event and tab and saving gives the mission back.
    for (int i = 0; i < 3; ++i) list.setCurrentRow(i);
    for (int tab = 0; tab < 4; ++tab) p.Tab(static_cast<orlu::briefing::BriefingTab>(tab));
    QVERIFY(!p.Changed());
    // The bytes the core wrote before the editor touched the file. The save below must give them
    // back unchanged.
    const QByteArray before = FileBytes(p.File());
    p.Save();
    COMPARE_BYTES(p.Saved(), before);
  }

  void anIndexNamingNoTextIsShownAndKept() {
    Page p;
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PText")).text(), QStringLiteral("Index out of range"));
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PPro")).text(), QStringLiteral("Title:"));
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(0);
    // Leaving the event must not pull the number back into range: the tables still hold 7.
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[2].Params[0], 7);
    // Stepping down from past the texts goes to the last one.
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    // From 7 the step goes to 3 and not to 6, since no text above 3 is in use.
    p.Find<QToolButton>(QStringLiteral("SmsgDown")).click();
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PText")).text(), QStringLiteral("After a gap"));
    QVERIFY(p.Changed());
    p.Save();
    COMPARE_BYTES(p.Saved(), CoreBytesAfter(p.File(), [](MissionTables& t) { t.BriefingEvents[2].Params[0] = 3; }));
  }

  void eachEventEditSavesTheCoresBytes() {
    struct Case {
      const char* name;
      std::function<void(Page&)> edit;
      Edit change;
    };
    // Event 0 is current when a mission opens, so the cases that edit the tag choose row 1 first,
    // and the others change event 0 or the mission.
    const Case cases[] = {
        {"time", [](Page& p) { p.Find<QSpinBox>(QStringLiteral("ST")).setValue(30); },
         [](MissionTables& t) { t.BriefingEvents[0].Time = 30; }},
        {"tag coordinates and colour",
         [](Page& p) {
           p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
           // The 9 is typed after the shown "-0.50" and makes "-0.509". That is -0.509 * 159.16 =
           // -81.01, cut towards zero to -81, where the stored value was -80.
           QTest::keyClicks(&p.Find<QLineEdit>(QStringLiteral("STY")), QStringLiteral("9"));
           p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCol")), 3);
         },
         [](MissionTables& t) {
           t.BriefingEvents[1].Params[2] = static_cast<int16_t>(-0.509 * 159.16);
           t.BriefingEvents[1].Params[3] = 3;
         }},
        {"tag stepper",
         [](Page& p) {
           p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
           // From tag 2 the step goes to 1 although that slot is empty: steps within the used
           // range count slots and not filled texts.
           p.Find<QToolButton>(QStringLiteral("StagDown")).click();
         },
         [](MissionTables& t) { t.BriefingEvents[1].Params[0] = 1; }},
        {"command to a highlight and its group",
         [](Page& p) {
           // The event keeps its first value when the command changes, so the 3 that named a
           // message stays until the group choice puts 1 in its place.
           p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 9);
           p.Choose(p.Find<ChoiceButton>(QStringLiteral("BPGrp")), 1);
         },
         [](MissionTables& t) {
           t.BriefingEvents[0].Code = 9;
           t.BriefingEvents[0].Params[0] = 1;
         }},
        {"command to scroll, coordinates typed",
         [](Page& p) {
           p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 6);
           // Only X is given. It is stored as 1 * 159.16 cut to 159, and the other values stay 0.
           p.Find<QLineEdit>(QStringLiteral("SX")).setText(QStringLiteral("1"));
         },
         [](MissionTables& t) {
           t.BriefingEvents[0].Code = 6;
           t.BriefingEvents[0].Params[0] = 159;
         }},
        {"length", [](Page& p) { p.Find<QSpinBox>(QStringLiteral("SLength")).setValue(777); },
         [](MissionTables& t) {
           // A length chosen by the user takes both fields: the value and the mark that it was
           // set. The bytes match only with the two together.
           t.RunningTime = 777;
           t.RunningTimeSet = true;
         }},
        {"insert", [](Page& p) { p.Run("XInsert"); },
         [](MissionTables& t) { (void)orlu::briefing::InsertEvent(t, 0, 0); }},
        {"add", [](Page& p) { p.Run("XAdd"); }, [](MissionTables& t) { (void)orlu::briefing::InsertEvent(t, 3, 200); }},
        {"delete", [](Page& p) { p.Run("XDelete"); }, [](MissionTables& t) { orlu::briefing::DeleteEvent(t, 0); }},
        {"move down", [](Page& p) { p.Run("XMoveDown"); },
         [](MissionTables& t) { (void)orlu::briefing::MoveEvent(t, 0, +1); }},
    };
    for (const Case& c : cases) {
      Page p;
      // Worked out while the file is still as opened; p.Save() below writes over it.
      const QByteArray expected = CoreBytesAfter(p.File(), c.change);
      c.edit(p);
      QVERIFY2(p.Changed(), c.name);
      p.Save();
      QVERIFY2(p.Saved() == expected, (QByteArray(c.name) + ": " + FirstDifference(p.Saved(), expected)).constData());
    }
  }

  void insertAtTheSecondEventTakesTheTimeBeforeIt() {
    Page p;
    // Row 2 is the event at 200. The new event takes its place and the time 120 of the event
    // before it, and the old one moves on to index 3.
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    p.Run("XInsert");
    const MissionTables& t = p.Editor().Store().Tables();
    QCOMPARE(t.EventCount, 4);
    QCOMPARE(p.Briefing().CurrentEvent(), 2);
    // Only the time is given, so the other fields have their defaults, and such an event shows as
    // "No command".
    QCOMPARE(t.BriefingEvents[2], (TBriefingEvent{.Time = 120}));
    QCOMPARE(t.BriefingEvents[3].Code, uint16_t{4});
    QCOMPARE(p.Find<ChoiceButton>(QStringLiteral("BCom")).text(), QStringLiteral("No command"));
  }

  void deletingTheLastEventLeavesNoneSelectedAndTheEditorDisabled() {
    Page p;
    // Event 0 is current and stays the one deleted as the rest move up. With the list empty the
    // current event is -1, and the editor has nothing to write to.
    for (int i = 0; i < 3; ++i) p.Run("XDelete");
    QCOMPARE(p.Briefing().CurrentEvent(), -1);
    QCOMPARE(p.Find<QListWidget>(QStringLiteral("LCom")).count(), 0);
    QVERIFY(!p.Find<ChoiceButton>(QStringLiteral("BCom")).isEnabled());
    QVERIFY(!p.Find<QSpinBox>(QStringLiteral("ST")).isEnabled());
    p.Run("XInsert");  // Insert without an event adds event 0 at time 0
    QCOMPARE(p.Briefing().CurrentEvent(), 0);
    QVERIFY(p.Find<ChoiceButton>(QStringLiteral("BCom")).isEnabled());
    // Equal to a default event in all its fields, so nothing of the deleted events is left in the
    // slot.
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[0], TBriefingEvent{});
  }

  void aNewMissionSelectsNoEvent() {
    Page p;
    p.Window().New1Click();  // unchanged: no question
    QCOMPARE(p.Briefing().CurrentEvent(), -1);
    QVERIFY(!p.Find<ChoiceButton>(QStringLiteral("BCom")).isEnabled());
    // A new mission is not empty of questions: the memo shows default text 0, turned into display
    // form.
    QCOMPARE(p.Find<QPlainTextEdit>(QStringLiteral("EA")).toPlainText(),
             orlu::shell::Latin1(orlu::briefing::QuestionDisplayText(orlu::store::DefaultQuestionTexts()[0])));
  }

  void theStreamAreaRefusesInsertAddAndLongerCommands() {
    Page p([](MissionTables& t) {
      // An event of code 18 takes 12 bytes: time, code and four values of two bytes each. 66 of
      // them make 792, and the last event with the end marker fills the area to 800.
      for (int i = 0; i < 66; ++i) t.BriefingEvents[static_cast<size_t>(i)] = {.Time = 1, .Code = 18};
      t.BriefingEvents[66] = {.Time = 2, .Code = 3};
      t.EventCount = 67;  // 800 bytes with the end marker
    });
    // A copy of the whole array, so that a refused insert that had already shifted events would be
    // noticed.
    const auto before = p.Editor().Store().Tables().BriefingEvents;
    p.Run("XAdd");
    p.Run("XInsert");
    QCOMPARE(p.Editor().Prompts().Errors().size(), 2);
    QVERIFY(p.Editor().Prompts().Errors().at(0).contains(QStringLiteral("800 bytes")));
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(66);
    // Code 6 needs more bytes than code 3 and there are none left. The command is refused and the
    // button goes back to 3.
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 6);
    QCOMPARE(p.Editor().Prompts().Errors().size(), 3);
    QCOMPARE(p.Find<ChoiceButton>(QStringLiteral("BCom")).Code(), 3);
    QVERIFY(!p.Changed());
    QVERIFY(p.Editor().Store().Tables().BriefingEvents == before);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 67);
  }

  void time9999AndBadFieldsAreRefused() {
    Page p;
    auto& st = p.Find<QSpinBox>(QStringLiteral("ST"));
    // The spin box itself accepts 9999; it is the page that refuses it with a message and puts the
    // old time back.
    st.setValue(9999);
    QCOMPARE(st.value(), 0);
    QCOMPARE(p.Editor().Prompts().Errors().size(), 1);
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
    p.Find<QLineEdit>(QStringLiteral("STX")).setText(QStringLiteral("abc"));
    // Choosing another row is what makes the page check the field. As "abc" is no number, the
    // selection returns to event 1.
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    QCOMPARE(p.Editor().Prompts().Errors().last(), QStringLiteral("'abc' is not a valid floating point value"));
    QCOMPARE(p.Briefing().CurrentEvent(), 1);  // the event stays selected
    // 300 * 159.16 is 47748, past what 16 bits with a sign can hold. No row is chosen after it, so
    // the value just stays in the field.
    p.Find<QLineEdit>(QStringLiteral("STX")).setText(QStringLiteral("300"));
    // What no field could take was never written: a save writes the mission as it was.
    QVERIFY(!p.Changed());
    // Still the value of the fixture: neither "abc" nor 300 reached the tables.
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[1].Params[1], 239);
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables&) {});
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void rowsKeepTheirSlotsAndRefreshTheList() {
    Page p;
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row0 = p.Find<QLineEdit>(QStringLiteral("MTag0"));
    row0.selectAll();
    QTest::keyClick(&row0, Qt::Key_Delete);  // clearing a row empties its slot only
    auto& row2 = p.Find<QLineEdit>(QStringLiteral("MTag2"));
    row2.setFocus();
    // Moves the caret to the end without selecting, so the "s" is added to "Convoy" and does not
    // replace it.
    row2.end(false);
    QTest::keyClicks(&row2, QStringLiteral("s"));
    QVERIFY(p.Changed());
    p.Tab(orlu::briefing::BriefingTab::Commands);
    // The event still names slot 2 after slot 0 was emptied, and its line takes the new text.
    QCOMPARE(p.Line(1), QStringLiteral(" 120 Tag 1 \"Convoys\" at X: 1.50 Y:-0.50 (Imperial)"));
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables& t) {
      t.BriefingTags[0].clear();
      t.BriefingTags[2] = "Convoys";
    });
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void aChangedRowThatIsTooLongIsRefusedAndEscapeRestoresIt() {
    const std::string longTag(40, 'L');
    Page p([&](MissionTables& t) {
      Fixture(t);
      // Exactly 32 characters, the most that can be typed into a tag row.
      t.BriefingTags[1] = std::string(32, 'L');
    });
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row = p.Find<orlu::groups::LimitedEdit>(QStringLiteral("MTag1"));
    row.setFocus();
    QTest::keyClicks(&row, QStringLiteral("x"));  // the typed limit stops it
    QCOMPARE(row.text().size(), 32);
    // SetStoredText is not held to the typed limit, which is how the row comes to hold 40
    // characters.
    row.SetStoredText(QString::fromStdString(longTag));  // as if stored longer and then changed
    p.Tab(orlu::briefing::BriefingTab::Commands);
    // Index 1 is the Tags tab: the changed row is too long, so leaving the tab was refused.
    QCOMPARE(p.Find<QTabWidget>(QStringLiteral("XTabBrf")).currentIndex(), 1);
    QVERIFY(!p.Editor().Prompts().Errors().isEmpty());
    // Escape puts back the 32 characters of the mission, and with nothing wrong in the row the tab
    // can then be left.
    QTest::keyClick(&row, Qt::Key_Escape);
    QCOMPARE(row.text(), QString(32, QLatin1Char('L')));
    p.Tab(orlu::briefing::BriefingTab::Commands);
    QCOMPARE(p.Find<QTabWidget>(QStringLiteral("XTabBrf")).currentIndex(), 0);
  }

  void questionsShowCodesAndLiteralsAndSaveOnlyWhatChanged() {
    Page p;
    p.Tab(orlu::briefing::BriefingTab::Questions);
    auto& ea = p.Find<QPlainTextEdit>(QStringLiteral("EA"));
    auto& sq = p.Find<QSpinBox>(QStringLiteral("SQ"));
    p.Find<QToolButton>(QStringLiteral("Sord")).click();  // secret order briefing: texts 5 and 8
    QCOMPARE(p.Briefing().CurrentQuestion(), 5);
    QCOMPARE(ea.toPlainText(), QStringLiteral("[Why?] Because."));
    QVERIFY(sq.isEnabled());
    // Texts 5 and 8 are numbers 0 and 3 of this kind. The empty 6 and 7 between them must not end
    // the range, and number 4 can still be chosen.
    QCOMPARE(sq.maximum(), 4);  // a text after a gap can be reached
    sq.setValue(3);
    // A literal "%" is shown with a backslash before it, while the stored text has none. Showing
    // it must not count as a change.
    QCOMPARE(ea.toPlainText(), QStringLiteral("50\\% hull"));
    QVERIFY(!p.Changed());
    p.Find<QToolButton>(QStringLiteral("Sdbr")).click();  // secret order debriefing: nothing
    QCOMPARE(sq.maximum(), 0);
    QVERIFY(!sq.isEnabled());
    // The texts of this kind begin at 15. With none in use, number 0 is the only one and the
    // number box is disabled, but the memo still takes text.
    QCOMPARE(p.Briefing().CurrentQuestion(), 15);
    QTest::keyClicks(&ea, QStringLiteral("[Ask] 100\\% #1"));
    QVERIFY(p.Changed());
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables& t) {
      // The literal is cut in pieces because a hex escape takes in all the hex digits that follow:
      // "\x02A" would be one character, 2A, and "\x041" would swallow the 1. Brackets become the
      // bytes 2 and 1, "#" becomes 4, and the escaped "%" is stored bare.
      t.QuestionTexts[15] =
          "\x02"
          "Ask\x01 100% \x04"
          "1";
    });
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void aQuestionPast4095BytesIsRefused() {
    Page p;
    p.Tab(orlu::briefing::BriefingTab::Questions);
    // One character more than the 4095 bytes a question can have.
    p.Find<QPlainTextEdit>(QStringLiteral("EA")).setPlainText(QString(4096, QLatin1Char('a')));
    p.Find<QToolButton>(QStringLiteral("Sord")).click();
    QCOMPARE(p.Editor().Prompts().Errors().size(), 1);
    // The page goes back to the kind it was showing, so that the text that was refused can be
    // corrected.
    QVERIFY(p.Find<QToolButton>(QStringLiteral("Soff")).isChecked());
    QCOMPARE(p.Briefing().CurrentQuestion(), 0);
    // The text that does not fit was never written.
    QVERIFY(!p.Changed());
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables&) {});
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void everyTabHasItsOwnHelpTopic() {
    Page p;
    for (int context = 301; context <= 304; ++context) {
      // Two things have to agree for each context: the address ends in its number, and a page of
      // that number with a heading is built into the program's resources.
      const QUrl url = orlu::shell::HelpContextUrl(context);
      QVERIFY2(url.toString().endsWith(QStringLiteral("%1.html").arg(context)), qPrintable(url.toString()));
      QFile topic(QStringLiteral(":/help/%1.html").arg(context));
      QVERIFY(topic.open(QIODevice::ReadOnly));
      QVERIFY(topic.readAll().contains("<h1>"));
    }
  }

  void thePreviewButtonBesideTheListOpensTheOnePreview() {
    Page p;
    auto& button = p.Find<QPushButton>(QStringLiteral("BPreview"));
    QCOMPARE(button.text(), QStringLiteral("Preview"));
    QVERIFY(!button.toolTip().isEmpty());
    // The window is made at the first opening and not together with the page.
    QVERIFY(p.Window().findChild<BriefingPreviewWindow*>() == nullptr);
    button.click();
    auto* preview = p.Window().findChild<BriefingPreviewWindow*>();
    QVERIFY(preview != nullptr);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->Script().Events.size(), size_t{3});
    // Closing only hides the window; the pointer is used again below, so it must not be deleted on
    // close.
    preview->close();
    p.Find<QAction>(QStringLiteral("Preview1")).trigger();  // the menu's preview is the same window
    QCOMPARE(p.Window().findChildren<BriefingPreviewWindow*>().size(), qsizetype{1});
    QVERIFY(preview->isVisible());
  }

  void aClickInTheCommandListMovesThePreviewToThatEventsTime() {
    Page p([](MissionTables& t) {
      ScrollFixture(t);
      // Events run in list order. One with an earlier time than the event before it waits for that
      // one, so this runs at 200 and not at 150.
      t.BriefingEvents[3].Time = 150;  // below the event before it: it runs at 200
    });
    BriefingPreviewWindow& preview = p.OpenPreview();
    p.ClickLine(1);
    QCOMPARE(p.Briefing().CurrentEvent(), 1);
    QCOMPARE(preview.Time(), 120);
    // Events 0 and 1 have both run at 120.
    QCOMPARE(preview.State().EventsApplied, 2);
    p.ClickLine(3);
    QCOMPARE(preview.Time(), 200);
    QCOMPARE(preview.State().EventsApplied, 4);
    preview.SeekToTime(0);
    // The current row does not change here, so no row signal comes. The preview has to follow the
    // click itself back to 200.
    p.ClickLine(3);  // the line already shown
    QCOMPARE(preview.Time(), 200);
    QVERIFY(!p.Changed());
  }

  void eachEditIsWrittenAndShownInThePreviewAtOnce() {
    using orlu::briefing::BriefingTab;
    // `line` is chosen before the edit, and `shows` looks for its effect in the preview. `before`
    // is null for cases that need no preparation.
    struct Case {
      const char* name;
      int line;  // the command shown while editing
      std::function<void(Page&)> edit;
      std::function<bool(const BriefingPreviewWindow&)> shows;
      // Made and saved before the edit: a choice is an undo step of its own, stored when the next
      // popup opens.
      std::function<void(Page&)> before = nullptr;
    };
    const Case cases[] = {
        {"tag row", 1,
         [](Page& p) {
           // The row keeps the focus and nothing is saved, so the preview has to follow the single
           // key typed.
           p.Tab(BriefingTab::Tags);
           auto& row = p.Find<QLineEdit>(QStringLiteral("MTag2"));
           row.setFocus();
           row.end(false);
           QTest::keyClicks(&row, QStringLiteral("s"));
         },
         [](const BriefingPreviewWindow& v) { return v.Script().Tags[2] == "Convoys"; }},
        {"message row", 0,
         [](Page& p) {
           p.Tab(BriefingTab::Messages);
           auto& row = p.Find<QLineEdit>(QStringLiteral("MMess3"));
           row.setFocus();
           row.end(false);
           QTest::keyClicks(&row, QStringLiteral("!"));
         },
         [](const BriefingPreviewWindow& v) { return v.Script().Strings[3] == "After a gap!"; }},
        {"X of a scroll in PXY", 3, [](Page& p) { Page::Retype(p.Find<QLineEdit>(QStringLiteral("SX")), "2"); },
         [](const BriefingPreviewWindow& v) { return v.State().CentreX == 318; }},
        {"Y of a tag", 1, [](Page& p) { Page::Retype(p.Find<QLineEdit>(QStringLiteral("STY")), "1"); },
         [](const BriefingPreviewWindow& v) { return v.State().Tags[0] && v.State().Tags[0]->Y == 159; }},
        {"time typed in ST", 3,
         [](Page& p) {
           // The line edit inside the spin box is used, because typing there and pressing Return
           // is how a user gives a time; setValue would skip both.
           auto& typed = *p.Find<QSpinBox>(QStringLiteral("ST")).findChild<QLineEdit*>();
           Page::Retype(typed, "260");
           QTest::keyClick(&typed, Qt::Key_Return);
         },
         [](const BriefingPreviewWindow& v) { return v.Script().Events[3].Time == 260; }},
        {"group of a highlight", 0, [](Page& p) { p.Choose(p.Find<ChoiceButton>(QStringLiteral("BPGrp")), 1); },
         [](const BriefingPreviewWindow& v) { return v.State().Highlights[0] == 1; },
         [](Page& p) {
           // The group button belongs to a highlight, so the command becomes code 9 first. The
           // save clears the modified mark, so that what is checked later comes from the group
           // choice alone.
           p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 9);
           p.Save();
         }},
    };
    for (const Case& c : cases) {
      Page p(ScrollFixture);
      BriefingPreviewWindow& preview = p.OpenPreview();
      // Moves the current event and the preview together. The check after it shows that looking
      // alone marks nothing.
      p.ClickLine(c.line);
      QVERIFY2(!p.Changed(), c.name);
      if (c.before) c.before(p);
      QVERIFY2(!p.Changed(), c.name);
      // A copy and not a reference, since the edit changes the store's tables in place.
      const MissionTables before = p.Editor().Store().Tables();
      c.edit(p);
      QVERIFY2(c.shows(preview), c.name);
      // The mission holds the edit: the preview shows the document.
      const MissionTables edited = p.Editor().Store().Tables();
      // An edit here lands in one of three places: an event, a tag text or a message text.
      QVERIFY2(edited.BriefingEvents != before.BriefingEvents || edited.BriefingTags != before.BriefingTags ||
                   edited.BriefingStrings != before.BriefingStrings,
               c.name);
      // The mark is the edit's own; following it changes nothing and makes no step.
      QVERIFY2(p.Changed(), c.name);
      // Counted after the edit. Telling the preview to read its source again and stepping it on
      // must leave both the number of undo steps and the tables as they are.
      const int steps = p.Window().Document().History().count();
      preview.SourceChanged();
      preview.NextEvent();
      QVERIFY2(p.Editor().Store().Tables() == edited, c.name);
      QVERIFY2(p.Window().Document().History().count() == steps, c.name);
    }
  }

  void escapeInARowTakesThePreviewBackToTheStoredText() {
    Page p;
    BriefingPreviewWindow& preview = p.OpenPreview();
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row = p.Find<QLineEdit>(QStringLiteral("MTag0"));
    Page::Retype(row, QStringLiteral("South"));
    // The typed text is in the preview before the row is left, so Escape has to undo something
    // already shown.
    QCOMPARE(preview.Script().Tags[0], std::string("South"));
    QTest::keyClick(&row, Qt::Key_Escape);
    QCOMPARE(preview.Script().Tags[0], std::string("North"));
  }

  void previewingAloneSavesTheCoresResave() {
    Page p(ScrollFixture);
    BriefingPreviewWindow& preview = p.OpenPreview();
    // Out of order on purpose, so that the preview goes backwards as well as forwards.
    for (const int line : {3, 1, 0, 2}) p.ClickLine(line);
    preview.BackToStart();
    preview.NextEvent();
    // 125 lies between the events at 120 and 200, so the slider stops at a time where no event
    // starts.
    preview.findChild<QSlider*>(QStringLiteral("PreviewSlider"))->setValue(125);
    preview.Play();
    // Far more than the script lasts: the time must stop at the length.
    preview.Advance(1e6);
    QCOMPARE(preview.Time(), preview.Length());
    QVERIFY(!p.Changed());
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables&) {});
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void aStoredTagLongerThanTheTypedLimitIsShownWholeAndKeptUntilChanged() {
    const std::string longTag = std::string(20, 'A') + std::string(20, 'B');
    Page p(
        [&](MissionTables& t) {
          Fixture(t);
          // 32 characters that the core writes whole, used as a mark to find the place in the file
          // where the longer tag goes.
          t.BriefingTags[1] = std::string(32, 'Q');
          // Event 1 now names this tag, so the long text shows in the list and in the event editor
          // as well.
          t.BriefingEvents[1].Params[0] = 1;
        },
        [&](QByteArray& bytes) {
          // A stored tag is its length in two bytes, low byte first, and then its characters. The
          // size 2 is given because the zero byte would otherwise end the string.
          const QByteArray stored = QByteArray("\x20\x00", 2) + QByteArray(32, 'Q');
          const qsizetype at = bytes.indexOf(stored);
          if (at < 0) qFatal("no stored tag");
          // The length goes from 32 (20 hex) to 40 (28 hex) together with the characters, and the
          // file grows by 8 bytes.
          bytes.replace(at, stored.size(), QByteArray("\x28\x00", 2) + QByteArray::fromStdString(longTag));
        });
    // Read after the patch, so it holds the 40 characters.
    const QByteArray before = FileBytes(p.File());
    QCOMPARE(p.Line(1),
             QStringLiteral(" 120 Tag 1 \"%1\" at X: 1.50 Y:-0.50 (Imperial)").arg(QString::fromStdString(longTag)));
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PPTag")).text(), QString::fromStdString(longTag));
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row = p.Find<QLineEdit>(QStringLiteral("MTag1"));
    QCOMPARE(row.text(), QString::fromStdString(longTag));
    for (int tab = 0; tab < 4; ++tab) p.Tab(static_cast<orlu::briefing::BriefingTab>(tab));
    QVERIFY(!p.Changed());
    p.Save();
    COMPARE_BYTES(p.Saved(), before);
    p.Tab(orlu::briefing::BriefingTab::Tags);
    row.setFocus();
    row.end(false);
    QTest::keyClick(&row, Qt::Key_Backspace);
    // One character fewer than 40 is still more than the 32 that can be typed, so the row now
    // counts as changed and too long.
    QCOMPARE(row.text().size(), 39);
    // A changed text longer than can be typed is not written.
    QVERIFY(!p.Changed());
    // The store still has all 40 characters; the 39 in the row were not written.
    QCOMPARE(p.Editor().Store().WholeBriefingTag(1), longTag);
    // Leaving the changed row (focus needs the window active): one message, the row keeps the focus.
    p.Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.Window()));
    row.setFocus();
    // Tries to leave by focus. The count of one shows that putting the focus back does not raise
    // the message again.
    p.Find<QLineEdit>(QStringLiteral("MTag2")).setFocus();
    QCOMPARE(p.Editor().Prompts().Errors().size(), 1);
    QVERIFY(row.hasFocus());
    // Leaving its tab: one message again, and the tab stays.
    p.Tab(orlu::briefing::BriefingTab::Commands);
    QCOMPARE(p.Editor().Prompts().Errors().size(), 2);
    QCOMPARE(p.Find<QTabWidget>(QStringLiteral("XTabBrf")).currentIndex(), 1);
    // Leaving the page is refused too.
    p.Find<QTabBar>(QStringLiteral("XTab")).setCurrentIndex(static_cast<int>(MainPage::Group));
    QCOMPARE(p.Editor().Prompts().Errors().size(), 3);
    QCOMPARE(p.Window().CurrentMainPage(), MainPage::Briefing);
    // The row still holds the refused text. A save goes through all the same and writes the stored
    // 40 characters.
    p.Save();
    COMPARE_BYTES(p.Saved(), before);
    QTest::keyClick(&row, Qt::Key_Escape);
    QCOMPARE(row.text(), QString::fromStdString(longTag));
    p.Tab(orlu::briefing::BriefingTab::Commands);
    QCOMPARE(p.Find<QTabWidget>(QStringLiteral("XTabBrf")).currentIndex(), 0);
    p.Save();
    COMPARE_BYTES(p.Saved(), before);
  }

  void questionLiteralsAndBackslashesComeBackByteForByte() {
    // Holds the characters that mean something in the display form (percent, backslash, brackets,
    // "#"), a carriage return, a no-break space, and a backslash at the very end with nothing
    // after it.
    const std::string stored = "50% hull C:\\TIE [x] a\rb \xA0 end #1 \\";
    Page p([&](MissionTables& t) {
      Fixture(t);
      t.QuestionTexts[0] = stored;
    });
    const QByteArray before = FileBytes(p.File());
    p.Tab(orlu::briefing::BriefingTab::Questions);
    auto& ea = p.Find<QPlainTextEdit>(QStringLiteral("EA"));
    // toRawText is needed because toPlainText turns a no-break space into a plain one. Literal
    // signs are shown with a backslash, a backslash doubled and the carriage return as "\r".
    QCOMPARE(ea.document()->toRawText(), orlu::shell::Latin1("50\\% hull C:\\\\TIE \\[x\\] a\\rb \xA0 end \\#1 \\\\"));
    // Going to another kind and back makes the page leave the question and show it anew, which
    // must not count as an edit.
    p.Find<QToolButton>(QStringLiteral("Sord")).click();
    p.Find<QToolButton>(QStringLiteral("Soff")).click();
    QVERIFY(!p.Changed());
    p.Save();
    COMPARE_BYTES(p.Saved(), before);
    // An edit elsewhere in it keeps every literal.
    ea.setFocus();
    ea.moveCursor(QTextCursor::End);
    // Typed brackets become the bytes 2 and 1. A single backslash before "T" or at the end escapes
    // nothing and is stored as a backslash.
    QTest::keyClicks(&ea, QStringLiteral(" [y] C:\\TIE \\"));
    QVERIFY(p.Changed());
    const QByteArray expected =
        CoreBytesAfter(p.File(), [&](MissionTables& t) { t.QuestionTexts[0] = stored + " \x02y\x01 C:\\TIE \\"; });
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void theQuestionLimitIsThatOfTheKindShown() {
    Page p([](MissionTables& t) {
      // With texts 5 and 8 of the fixture, three of the four kinds now have texts: briefing 5 to
      // 9, and the two debriefings from 10 and from 15.
      Fixture(t);
      t.QuestionTexts[10] = "zero";
      t.QuestionTexts[13] = "three";
      t.QuestionTexts[19] = "four";
    });
    p.Tab(orlu::briefing::BriefingTab::Questions);
    auto& sq = p.Find<QSpinBox>(QStringLiteral("SQ"));
    p.Find<QToolButton>(QStringLiteral("Sdbr")).click();
    QCOMPARE(sq.maximum(), 4);
    sq.setValue(3);
    // Number 3 of the texts that begin at 10 is text 13.
    QCOMPARE(p.Find<QPlainTextEdit>(QStringLiteral("EA")).toPlainText(), QStringLiteral("three"));
    p.Find<QToolButton>(QStringLiteral("Sord")).click();
    QCOMPARE(sq.maximum(), 4);
    sq.setValue(4);
    // Number 4 of the texts that begin at 15 is text 19, the last of that kind.
    QCOMPARE(p.Find<QPlainTextEdit>(QStringLiteral("EA")).toPlainText(), QStringLiteral("four"));
    p.Find<QToolButton>(QStringLiteral("Sbrf")).click();  // 5 and 8
    QCOMPARE(sq.maximum(), 4);
    // The number box stays at 4 when the kind changes, so the question is 5 + 4 = 9, an empty text
    // that can still be reached.
    QCOMPARE(p.Briefing().CurrentQuestion(), 9);
    QVERIFY(!p.Changed());
  }

  void anIndexNamingNoTextIsKeptThroughCommandChanges() {
    Page p;
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    // The 7 goes through four command changes, and each command looks it up in its own table:
    // messages, tags, groups, messages again. None of them has an entry 7, and none may change the
    // number.
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 5);
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PText")).text(), QStringLiteral("Index out of range"));
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 18);
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PPTag")).text(), QStringLiteral("Index out of range"));
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 9);
    QCOMPARE(p.Find<ChoiceButton>(QStringLiteral("BPGrp")).text(), QStringLiteral("Index out of range"));
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 5);
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(0);
    QCOMPARE(p.Line(2), QStringLiteral(" 200 Msg:\"Index out of range\""));
    // Only the code differs from the fixture; the 7 is still there and so is not part of the
    // change.
    const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables& t) { t.BriefingEvents[2].Code = 5; });
    p.Save();
    COMPARE_BYTES(p.Saved(), expected);
  }

  void typed9999AndCoordinatesPastSixteenBitsAreRefused() {
    Page p;
    auto& st = p.Find<QSpinBox>(QStringLiteral("ST"));
    Page::Retype(*st.findChild<QLineEdit*>(), QStringLiteral("9999"));
    QTest::keyClick(st.findChild<QLineEdit*>(), Qt::Key_Return);
    QCOMPARE(p.Editor().Prompts().Errors().size(), 1);
    QCOMPARE(st.value(), 0);
    // The same entry left without Return: choosing another row checks it too, which gives the
    // second message. The event keeps its time 0, while the move to event 1 goes through.
    Page::Retype(*st.findChild<QLineEdit*>(), QStringLiteral("9999"));
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
    QCOMPARE(p.Editor().Prompts().Errors().size(), 2);
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[0].Time, 0);
    const QString shownX = p.Find<QLineEdit>(QStringLiteral("STX")).text();
    // 206 * 159.16 is about 32787, just past 32767, and -206 is just below -32768. 205 would still
    // fit, with 32627.
    for (const char* bad : {"206", "-206"}) {
      Page::Retype(p.Find<QLineEdit>(QStringLiteral("STX")), QLatin1String(bad));
      p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
      QCOMPARE(p.Briefing().CurrentEvent(), 1);
      QCOMPARE(p.Editor().Prompts().Errors().last(), QStringLiteral("Range check error"));
    }
    // The shown text is 1.50, and working it out again would give 1.50 * 159.16 = 238 and not the
    // stored 239. Text equal to what was shown must therefore leave the value alone, which the
    // last check proves.
    Page::Retype(p.Find<QLineEdit>(QStringLiteral("STX")), shownX);  // back as shown: nothing to write
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(0);
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BCom")), 7);
    // A zoom is stored as typed, without the factor 159.16, so it takes 40000 itself to pass
    // 32767.
    Page::Retype(p.Find<QLineEdit>(QStringLiteral("SX")), QStringLiteral("40000"));  // a zoom
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    QCOMPARE(p.Briefing().CurrentEvent(), 0);
    QCOMPARE(p.Editor().Prompts().Errors().last(), QStringLiteral("Range check error"));
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[1].Params[1], 239);
  }

  void addAfterNewEnablesTheEditor() {
    Page p;
    // Opened before the new mission is made, so the preview also has to move over to the new
    // script.
    BriefingPreviewWindow& preview = p.OpenPreview();
    p.Window().New1Click();
    p.Show();
    p.Run("XAdd");
    QCOMPARE(p.Briefing().CurrentEvent(), 0);
    QVERIFY(p.Find<ChoiceButton>(QStringLiteral("BCom")).isEnabled());
    QVERIFY(p.Find<QSpinBox>(QStringLiteral("ST")).isEnabled());
    QVERIFY(p.Changed());
    QCOMPARE(preview.Script().Events.size(), size_t{1});
    p.Run("XAdd");
    QCOMPARE(p.Briefing().CurrentEvent(), 1);
    // Removes event 1, the current one after the second add, so one event is left.
    p.Run("XDelete");
    QCOMPARE(preview.Script().Events.size(), size_t{1});
  }

  void listShortcutsInATextFieldKeepTheirTextMeaning() {
    Page p;
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row = p.Find<QLineEdit>(QStringLiteral("MTag0"));
    row.setFocus();
    // Ctrl+A adds an event when the list has the focus. In a text field it has to select the text.
    QTest::keyClick(&row, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(row.selectedText(), QStringLiteral("North"));
    // The field takes Ctrl+D as a key of its own: no command is deleted.
    QTest::keyClick(&row, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 3);
    p.Tab(orlu::briefing::BriefingTab::Questions);
    auto& ea = p.Find<QPlainTextEdit>(QStringLiteral("EA"));
    ea.setFocus();
    // Question 0 is empty in the fixture, so these keys are its whole text and the selection can
    // be compared with them.
    QTest::keyClicks(&ea, QStringLiteral("Why?"));
    QTest::keyClick(&ea, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(ea.textCursor().selectedText(), QStringLiteral("Why?"));
    QTest::keyClick(&ea, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 3);
  }

  void thePreviewFollowsDeleteCommandAndATypedTagRow() {
    Page p;
    BriefingPreviewWindow& preview = p.OpenPreview();
    p.Run("XDelete");
    QCOMPARE(preview.Script().Events.size(), size_t{2});
    p.Tab(orlu::briefing::BriefingTab::Tags);
    auto& row = p.Find<QLineEdit>(QStringLiteral("MTag2"));
    // Typing over the whole row replaces "Convoy" with one letter, and the row is not left before
    // the preview is checked.
    Page::Retype(row, QStringLiteral("Z"));
    QCOMPARE(preview.Script().Tags[2], std::string("Z"));
  }

  void aSteppedTextNumberShowsInItsLineAtOnce() {
    struct Case {
      const char* name;
      int line;
      const char* stepper;
      QString shown;  // the line after one step, before another line is chosen
    };
    // The title goes from 7 to the last text, 3. The message goes from 3 to 2 and the tag from 2
    // to 1, both empty slots, so their lines show the phrase for a number without a text.
    const Case cases[] = {
        {"title", 2, "SmsgDown", QStringLiteral(" 200 Title:\"After a gap\"")},
        {"message", 0, "SmsgDown", QStringLiteral("   0 Msg:\"Index out of range\"")},
        {"tag", 1, "StagDown", QStringLiteral(" 120 Tag 1 \"Index out of range\" at X: 1.50 Y:-0.50 (Imperial)")},
    };
    for (const Case& c : cases) {
      Page p;
      p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(c.line);
      p.Find<QToolButton>(QLatin1String(c.stepper)).click();
      QVERIFY2(p.Line(c.line) == c.shown, qPrintable(QStringLiteral("%1: %2").arg(c.name, p.Line(c.line))));
      // The line was written anew without moving the selection.
      QCOMPARE(p.Briefing().CurrentEvent(), c.line);
    }
  }

  void theLengthShowsWhatASaveWorkedOut() {
    Page p;
    auto& length = p.Find<QSpinBox>(QStringLiteral("SLength"));
    const int opened = length.value();
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);
    p.Find<QSpinBox>(QStringLiteral("ST")).setValue(900);
    // A later last event alone does not move the shown length; only the save does.
    QCOMPARE(length.value(), opened);  // worked out by the save, not before
    p.Save();
    const MissionStore& store = p.Editor().Store();
    // Read from the image the save has just built, so the box is compared with what was really
    // stored: 1000 for a last event at 900.
    QCOMPARE(orlu::briefing::StoredRunningTime(store.Image(), store.Tables()), 1000);
    QCOMPARE(length.value(), 1000);
    // Putting the new length in the box comes from the page and not from the user, so it must not
    // mark the mission as changed.
    QVERIFY(!p.Changed());
  }

  void aTimePast32767IsRefusedAndChangesNothing() {
    // 32768 is the first value past the limit and 40000 one well past it. 9999 fits the number
    // range but is refused as well, with a message of its own.
    for (const char* typed : {"40000", "32768", "9999"}) {
      Page p;
      const QByteArray expected = CoreBytesAfter(p.File(), [](MissionTables&) {});
      auto& field = *p.Find<QSpinBox>(QStringLiteral("ST")).findChild<QLineEdit*>();
      Page::Retype(field, QLatin1String(typed));
      // The field must not cut off or reject digits while they are typed, or a smaller time than
      // the one meant could be accepted on Return.
      QCOMPARE(field.text(), QLatin1String(typed));  // every digit is taken as typed
      QTest::keyClick(&field, Qt::Key_Return);
      QCOMPARE(p.Editor().Prompts().Errors().size(), 1);
      if (QByteArray(typed) != "9999")
        QCOMPARE(p.Editor().Prompts().Errors().last(), QStringLiteral("Range check error"));
      QCOMPARE(p.Find<QSpinBox>(QStringLiteral("ST")).value(), 0);
      // The field in the tables is unsigned and could hold 40000, so it is the page's check that
      // keeps it out.
      QCOMPARE(p.Editor().Store().Tables().BriefingEvents[0].Time, uint16_t{0});
      QCOMPARE(p.Line(0), QStringLiteral("   0 Msg:\"After a gap\""));
      QVERIFY2(!p.Changed(), typed);
      p.Save();
      COMPARE_BYTES(p.Saved(), expected);
    }
  }

  void theListKeysActOnlyOnTheCommandsTab_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");  // the control with the focus; empty: the tab's notebook
    // The five shortcuts of the command list: insert, add, delete, move up and move down. Each is
    // tried in the six places below, which makes 30 rows.
    const std::pair<const char*, Qt::Key> keys[] = {{"Ctrl+I", Qt::Key_I},
                                                    {"Ctrl+A", Qt::Key_A},
                                                    {"Ctrl+D", Qt::Key_D},
                                                    {"Ctrl+Up", Qt::Key_Up},
                                                    {"Ctrl+Down", Qt::Key_Down}};
    const std::tuple<const char*, orlu::briefing::BriefingTab, const char*> places[] = {
        {"tags, row", orlu::briefing::BriefingTab::Tags, "MTag0"},
        {"tags, notebook", orlu::briefing::BriefingTab::Tags, ""},
        {"messages, row", orlu::briefing::BriefingTab::Messages, "MMess3"},
        {"questions, memo", orlu::briefing::BriefingTab::Questions, "EA"},
        {"questions, number", orlu::briefing::BriefingTab::Questions, "SQ"},
        {"questions, notebook", orlu::briefing::BriefingTab::Questions, ""},
    };
    for (const auto& [keyName, key] : keys)
      for (const auto& [placeName, tab, focus] : places)
        QTest::newRow(qPrintable(QStringLiteral("%1 on %2").arg(QLatin1String(keyName), QLatin1String(placeName))))
            << int(key) << int(tab) << QString::fromLatin1(focus);
  }
  void theListKeysActOnlyOnTheCommandsTab() {
    QFETCH(int, key);
    QFETCH(int, tab);
    QFETCH(QString, focus);
    Page p;
    const QByteArray opened = CoreBytesAfter(p.File(), [](MissionTables&) {});
    // The middle one of three events, so a key that got through would have an effect, whether it
    // moves up, moves down, inserts or deletes.
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
    p.Tab(static_cast<orlu::briefing::BriefingTab>(tab));
    // The cast gives both sides of the choice the same pointer type.
    QWidget* target = focus.isEmpty() ? static_cast<QWidget*>(&p.Find<QTabWidget>(QStringLiteral("XTabBrf")))
                                      : &p.Find<QWidget>(focus);
    // Null for the memo, the number box and the notebook, which skip the steps for rows.
    auto* line = qobject_cast<QLineEdit*>(target);
    if (line) line->setCursorPosition(0);
    target->setFocus(Qt::OtherFocusReason);
    // Window shortcuts are matched only in the active window. Without this the test would pass
    // just because no shortcut could run.
    QApplication::setActiveWindow(&p.Window());
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 3);
    QCOMPARE(p.Briefing().CurrentEvent(), 1);
    // In a row the key keeps the row's meaning: Ctrl+A selects its text.
    if (line && key == Qt::Key_A) QCOMPARE(line->selectedText(), line->text());
    QVERIFY(!p.Changed());
    p.Save();
    COMPARE_BYTES(p.Saved(), opened);
  }

  void theListKeysActOnTheCommandsTab() {
    Page p;
    auto& list = p.Find<QListWidget>(QStringLiteral("LCom"));
    list.setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(&p.Window());
    QTest::keyClick(&list, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 2);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 3);
    QCOMPARE(p.Briefing().CurrentEvent(), 2);
    QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(p.Briefing().CurrentEvent(), 1);
    QTest::keyClick(&list, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(p.Editor().Store().Tables().EventCount, 4);
  }

  void anEditHereThenAGroupDeletedSavesBoth() {
    Page p([](MissionTables& t) {
      Fixture(t);
      t.GroupCount = 3;
      t.GroupTable[2].Name = "Gamma";
      t.BriefingEvents[0] = {.Time = 0, .Code = 9, .Params = {0, 0, 0, 0}};  // Highlight 1 Group Alpha
    });
    // The highlight now names group 2, so it has to follow when a group before it goes.
    p.Choose(p.Find<ChoiceButton>(QStringLiteral("BPGrp")), 2);
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(1);
    p.Tab(orlu::briefing::BriefingTab::Tags);
    Page::Retype(p.Find<QLineEdit>(QStringLiteral("MTag0")), QStringLiteral("East"));
    // The group page deletes group 0: the highlight of Gamma follows it to index 1.
    p.Window().PageCommand(MainPage::Group, 0);
    p.Window().GroupList().setCurrentRow(0);
    // The answer is set before the action runs, as the question comes up inside the trigger below.
    p.Editor().Prompts().AgreeToDeleteCurrentGroup(p.Editor().Store());
    p.Window().Actions().DeleteGroup->trigger();
    QCOMPARE(p.Editor().Store().Tables().GroupCount, 2);
    p.Show();
    p.Tab(orlu::briefing::BriefingTab::Commands);
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(0);
    // The line is found by the new index 1 and still ends in the same group's name.
    QVERIFY2(p.Line(0).endsWith(QStringLiteral("Gamma")), qPrintable(p.Line(0)));
    QCOMPARE(p.Find<ChoiceButton>(QStringLiteral("BPGrp")).Code(), 1);
    // The same work done in the core in the same order: the page's edits, the group's removal,
    // then the renumbering, which takes the highlight from 2 to 1. The file is loaded before
    // p.Save(), so it is still the opened one.
    MissionStore core;
    QVERIFY(core.LoadMissionFile(p.File().toStdString()).ok());
    core.Tables().BriefingEvents[0].Params[0] = 2;
    core.Tables().BriefingTags[0] = "East";
    core.SetCurrentGroup(0);
    core.DeleteGroupRecord();
    orlu::store::RenumberGroupReferences(core.Tables(), 0, orlu::store::RenumberDirection::Down);
    QVERIFY(core.BuildImage().ok());
    p.Save();
    COMPARE_BYTES(p.Saved(), ImageBytes(core));
  }

  void twoStepsMadeByCodeAreTwoUndoSteps() {
    Page p;
    p.Find<QListWidget>(QStringLiteral("LCom")).setCurrentRow(2);  // a title at text 7
    const int steps = p.Window().Document().History().count();
    auto& down = p.Find<QToolButton>(QStringLiteral("SmsgDown"));
    // Two clicks take the title from 7 to 3 and from 3 to 2. They must not be joined into one
    // step, so the first undo stops at 3.
    down.click();
    down.click();
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[2].Params[0], int16_t{2});
    QCOMPARE(p.Window().Document().History().count(), steps + 2);
    p.Window().Document().Undo();
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[2].Params[0], int16_t{3});
    QCOMPARE(p.Find<QLabel>(QStringLiteral("PText")).text(), QStringLiteral("After a gap"));
    // Undo has to refresh the label and the line in the list as well as the tables.
    QCOMPARE(p.Line(2), QStringLiteral(" 200 Title:\"After a gap\""));
    p.Window().Document().Undo();
    QCOMPARE(p.Editor().Store().Tables().BriefingEvents[2].Params[0], int16_t{7});
    QCOMPARE(p.Briefing().CurrentEvent(), 2);
    // With both steps undone the mission is as opened, so the mark is gone without a save.
    QVERIFY(!p.Changed());
  }

  // The group commands renumber the highlights in the tables, and the page shows them.
  void highlightsFollowTheirGroupsThroughInsertAndDelete() {
    Page p([](MissionTables& t) {
      Fixture(t);
      t.GroupCount = 3;
      t.GroupTable[2].Name = "Gamma";
      // Codes 9 and 16 are the first and the eighth highlight. One names the last group and one
      // the first, so a change in between must move one and leave the other.
      t.BriefingEvents[0] = {.Time = 0, .Code = 9, .Params = {2, 0, 0, 0}};    // Highlight 1: Gamma
      t.BriefingEvents[1] = {.Time = 10, .Code = 16, .Params = {0, 0, 0, 0}};  // Highlight 8: Alpha
      t.EventCount = 2;
    });
    QCOMPARE(p.Briefing().CurrentEvent(), 0);
    // Loads the file from disk again, so the numbers are those that were saved and not those in
    // the editor's memory. An empty vector means that the load failed.
    auto savedEvents = [&] {
      MissionStore core;
      if (!core.LoadMissionFile(p.File().toStdString()).ok()) return std::vector<int>{};
      const auto& e = core.Tables().BriefingEvents;
      return std::vector<int>{e[0].Params[0], e[1].Params[0]};
    };
    p.Window().PageCommand(MainPage::Group, 0);
    p.Window().GroupList().setCurrentRow(1);
    // The new group goes in at index 1: Gamma moves from 2 to 3, and Alpha, before it, stays 0.
    p.Window().Actions().InsertGroup->trigger();
    p.Save();
    QCOMPARE(savedEvents(), (std::vector<int>{3, 0}));
    p.Window().GroupList().setCurrentRow(3);
    // Lets the change of row take effect. The check after it makes sure that Gamma is the current
    // group before it is deleted.
    QCoreApplication::processEvents();
    QCOMPARE(p.Editor().Store().CurrentGroup(), 3);
    p.Editor().Prompts().AgreeToDeleteCurrentGroup(p.Editor().Store());
    p.Window().Actions().DeleteGroup->trigger();
    p.Save();
    // A highlight whose group is deleted gets 255, which names no group, and does not pass to a
    // neighbour.
    QCOMPARE(savedEvents(), (std::vector<int>{255, 0}));
    p.Show();
    // Shown again, the page shows the tables: the line and the group button of the event.
    QVERIFY2(p.Line(0).endsWith(QStringLiteral("Group Index out of range")), qPrintable(p.Line(0)));
    QCOMPARE(p.Find<ChoiceButton>(QStringLiteral("BPGrp")).Code(), 255);
    QVERIFY(p.Line(1).endsWith(QStringLiteral("Alpha")));
    // Showing the page with a 255 in it and saving once more must not change the number.
    p.Save();
    QCOMPARE(savedEvents(), (std::vector<int>{255, 0}));
  }

  void closingAfterAnEditAsks() {
    Page p;
    p.Run("XAdd");
    // Given before close(), which puts the question while it runs. Cancel has to keep the window
    // open, so close() returns false.
    p.Editor().Prompts().AnswerYesNoCancel(orlu::shell::Answer::Cancel);
    QVERIFY(!p.Window().close());
    QCOMPARE(p.Editor().Prompts().Asked(orlu::test::ScriptedPrompts::Kind::YesNoCancel).size(), size_t{1});
  }
};

}  // namespace

// Supplies the QApplication for the widgets, and the moc include after it is needed for the
// Q_OBJECT class defined above.
QTEST_MAIN(BriefingPageTest)
#include "briefing_page_widget_test.moc"
