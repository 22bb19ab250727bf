// The Briefing page on every mission of the corpus: visiting every event, every tab and every
// question through the main window and saving without edits gives exactly the core's resave, and
// one edit of each kind gives exactly the core's bytes for the same change of its tables, undone the
// opened bytes and redone the edited ones again.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

#include "briefing/briefing_page.h"
#include "briefing/event_editing.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "support/editor_session.h"

using orlu::briefing::BriefingTab;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::store::MissionTables;
using orlu::test::CoreResave;
using orlu::test::CorpusNames;
using orlu::test::EditorSession;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;
using orlu::test::ImageBytes;

namespace {

// Works on a store of its own and reads the file as it is at the moment of the call, so callers
// ask for the expected bytes before the editor saves over that file. An empty array means that the
// load or the build failed.
QByteArray CoreBytesAfter(const QString& file, const std::function<void(MissionTables&)>& change) {
  orlu::store::MissionStore core;
  if (!core.LoadMissionFile(file.toStdString()).ok()) return {};
  change(core.Tables());
  if (!core.BuildImage().ok()) return {};
  return ImageBytes(core);
}

// Ends the whole test program when no such control exists, so callers can use the reference
// without a check. A QVERIFY here could not do that: it returns from the function it stands in.
template <class T>
T& Find(EditorSession& s, const char* name) {
  T* found = s.editor.Find<T>(QLatin1String(name));
  if (!found) qFatal("no control %s", name);
  return *found;
}

// The enum value is used as the tab index, so the order of MainPage must be the order of the tabs
// in XTab.
void ShowBriefing(EditorSession& s) { Find<QTabBar>(s, "XTab").setCurrentIndex(static_cast<int>(MainPage::Briefing)); }

void Tab(EditorSession& s, BriefingTab tab) { Find<QTabWidget>(s, "XTabBrf").setCurrentIndex(static_cast<int>(tab)); }

// One edit described twice: `edit` makes it through the controls, `change` makes it in the core's
// tables. Both must come to the same result from the same opened mission, or the byte comparison
// fails.
struct Case {
  const char* what;
  std::function<void(EditorSession&)> edit;
  std::function<void(MissionTables&)> change;
};

// One edit of each kind through the page, and the same change of the tables.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"time of the last event",
       [](EditorSession& s) {
         auto& list = Find<QListWidget>(s, "LCom");
         list.setCurrentRow(list.count() - 1);
         auto& st = Find<QSpinBox>(s, "ST");
         // setValue with the value already shown emits no signal and so makes no edit. A last
         // event at 5 therefore gets 6, and one at another time gets 5; the table change below
         // makes the same choice.
         st.setValue(st.value() == 5 ? 6 : 5);
       },
       [](MissionTables& t) {
         // The index is EventCount - 1, so this case needs a mission with at least one event.
         auto& e = t.BriefingEvents[static_cast<size_t>(t.EventCount - 1)];
         e.Time = e.Time == 5 ? 6 : 5;
       }},
      {"add", [](EditorSession& s) { Find<QAction>(s, "XAdd").trigger(); },
       [](MissionTables& t) {
         (void)orlu::briefing::InsertEvent(t, t.EventCount,
                                           t.EventCount ? t.BriefingEvents[size_t(t.EventCount - 1)].Time : 0);
       }},
      {"delete the first", [](EditorSession& s) { Find<QAction>(s, "XDelete").trigger(); },
       [](MissionTables& t) { orlu::briefing::DeleteEvent(t, 0); }},
      {"a message row",
       [](EditorSession& s) {
         Tab(s, BriefingTab::Messages);
         Find<QLineEdit>(s, "MMess31").setText(QStringLiteral("Edited"));
         // setText does not emit textEdited, which Qt keeps for the user's typing, so the signal
         // is raised by hand after the text is in place.
         Find<QLineEdit>(s, "MMess31").textEdited(QStringLiteral("Edited"));
       },
       [](MissionTables& t) { t.BriefingStrings[31] = "Edited"; }},
      {"a question",
       [](EditorSession& s) {
         Tab(s, BriefingTab::Questions);
         // The keys go in at the start of the text, where the cursor of an untouched edit stands.
         // The typed backslash and percent sign are stored as a bare "%", hence the "%" put in
         // front in the table change.
         QTest::keyClicks(&Find<QPlainTextEdit>(s, "EA"), QStringLiteral("\\%"));
       },
       [](MissionTables& t) { t.QuestionTexts[0] = "%" + t.QuestionTexts[0]; }},
  };
  return cases;
}

class BriefingCorpusTest : public QObject {
  Q_OBJECT

 private slots:
  void visitingTheWholeBriefingAndSavingGivesTheCoresResave_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
  }
  void visitingTheWholeBriefingAndSavingGivesTheCoresResave() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    EditorSession s(source, QSize(1000, 700));
    // Taken before SaveMission, which writes to the same file.
    const QByteArray expected = CoreResave(s.file);
    QVERIFY(!expected.isEmpty());
    ShowBriefing(s);
    auto& list = Find<QListWidget>(s, "LCom");
    QCOMPARE(list.count(), s.editor.Store().Tables().EventCount);
    // Moving to the next row leaves the event before it, so a field that wrote back a rounded or
    // corrected value would show up in the modified flag or in the saved bytes.
    for (int i = 0; i < list.count(); ++i) list.setCurrentRow(i);
    for (int tab = 0; tab < 4; ++tab) Tab(s, static_cast<BriefingTab>(tab));
    auto& sq = Find<QSpinBox>(s, "SQ");
    for (const char* who : {"Soff", "Sord"}) {
      for (const char* when : {"Sbrf", "Sdbr"}) {
        Find<QToolButton>(s, who).click();
        Find<QToolButton>(s, when).click();
        // The maximum depends on the kind of question shown, so it is read again on each turn and
        // not kept from the kind before.
        for (int n = 0; n <= sq.maximum(); ++n) sq.setValue(n);
      }
    }
    // The texts of this kind begin at 15, so number 1 is text 16. The check makes sure that the
    // corpus does put an escaped literal through the visit.
    if (name == QLatin1String("B10M6MW.TIE")) {  // a literal "%" in question 16
      Find<QToolButton>(s, "Sord").click();
      Find<QToolButton>(s, "Sdbr").click();
      sq.setValue(1);
      QVERIFY(Find<QPlainTextEdit>(s, "EA").toPlainText().contains(QLatin1String("\\%")));
    }
    Tab(s, BriefingTab::Commands);
    // Read before the save, because a save clears the flag.
    QVERIFY2(!s.window->ModifiedFlag(), qPrintable(name));
    QVERIFY2(s.editor.Prompts().Errors().isEmpty(), qPrintable(s.editor.Prompts().Errors().join('|')));
    QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
    const QByteArray saved = FileBytes(s.file);
    QVERIFY2(saved == expected, FirstDifference(saved, expected).constData());
  }

  void eachKindOfEditSavesTheCoresBytes_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"B13M8AW.TIE", "B1M1FM.TIE", "TC14_B1M2FM.TIE", "B10M6MW.TIE"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void eachKindOfEditSavesTheCoresBytes() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    for (const Case& c : Cases()) {
      // A new session for each case keeps the edits from adding up: each comparison is with the
      // opened mission plus one change.
      EditorSession s(source, QSize(1000, 700));
      const QByteArray expected = CoreBytesAfter(s.file, c.change);
      ShowBriefing(s);
      c.edit(s);
      QVERIFY2(s.window->ModifiedFlag(), c.what);
      QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
      const QByteArray saved = FileBytes(s.file);
      QVERIFY2(saved == expected, (QByteArray(c.what) + ": " + FirstDifference(saved, expected)).constData());
    }
  }

  void eachEditUndoneAndRedoneSavesItsBytes_data() { eachKindOfEditSavesTheCoresBytes_data(); }
  // Both expected results are taken before the first save. The undone state must equal the core's
  // resave of the opened mission and must also clear the modified flag.
  void eachEditUndoneAndRedoneSavesItsBytes() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    for (const Case& c : Cases()) {
      EditorSession s(source, QSize(1000, 700));
      const QByteArray opened = CoreResave(s.file);
      const QByteArray edited = CoreBytesAfter(s.file, c.change);
      ShowBriefing(s);
      c.edit(s);
      s.window->Document().Undo();
      QVERIFY2(!s.window->ModifiedFlag(), c.what);
      QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
      QByteArray saved = FileBytes(s.file);
      QVERIFY2(saved == opened, (QByteArray(c.what) + " undone: " + FirstDifference(saved, opened)).constData());
      // The save between undo and redo must not drop the step, or there would be nothing left to
      // redo.
      s.window->Document().Redo();
      QCOMPARE(s.window->SaveMission(), SaveOutcome::Saved);
      saved = FileBytes(s.file);
      QVERIFY2(saved == edited, (QByteArray(c.what) + " redone: " + FirstDifference(saved, edited)).constData());
    }
  }
};

}  // namespace

// Makes a QApplication, which the widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(BriefingCorpusTest)
#include "briefing_corpus_test.moc"
