// One editor across several missions of the corpus: a mission opened after another one (after
// every page of the first was shown, a failed open, New, the briefing preview or the map of all
// groups) saves exactly the bytes the core writes for it untouched, and so does a mission saved
// under a new name and opened again, or a file shorter than its counts. An edit typed but not left
// does not reach the next mission, and a save with it still in its field saves it.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "briefing/briefing_preview_window.h"
#include "shell/main_window.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"

using orlu::shell::Answer;
using orlu::shell::MainPage;
using orlu::shell::SaveOutcome;
using orlu::test::CoreResave;
using orlu::test::CorpusNames;
using orlu::test::FileBytes;
using orlu::test::FirstDifference;

namespace {

// What happens between the first mission and the open of the second.
enum class Between { Nothing, FailedOpen, NewMission, PreviewShown, AllGroupsShown };

// Adds to the shared editor session the moves a user makes between missions. Qt events are
// processed after each command, so work that was only posted is done before the next step or
// check.
struct Session : orlu::test::EditorSession {
  explicit Session(const QString& source) : EditorSession(source, QSize(900, 700)) {}

  // Every tab of every main page, shown as the user shows it.
  void VisitEveryPage() const {
    for (int page = 0; page < orlu::shell::kMainPageCount; ++page) {
      // The tab count is asked of the notebook itself, so a tab added to a page is visited without
      // a change here.
      const int tabs = window->Notebook(MainPage(page)).count();
      for (int tab = 0; tab < tabs; ++tab) {
        window->PageCommand(MainPage(page), tab);
        QCoreApplication::processEvents();
      }
    }
    // Ends on the first group tab, so that whatever follows starts from the same place.
    window->PageCommand(MainPage::Group, 0);
    QCoreApplication::processEvents();
  }
  // Shows the tab holding the control `name` and gives it the focus; false when there is none.
  bool FocusControl(const QString& name) const {
    // The caller gives only a name, so the pages are shown one after another until the control
    // turns up. A control that is disabled counts as not found.
    for (int page = 0; page < orlu::shell::kMainPageCount; ++page) {
      window->PageCommand(MainPage(page), 0);
      QCoreApplication::processEvents();
      QTabWidget& notebook = window->Notebook(MainPage(page));
      for (int tab = 0; tab < notebook.count(); ++tab) {
        window->PageCommand(MainPage(page), tab);
        QCoreApplication::processEvents();
        // Looked up after the tab is shown, so one created by showing it is found too. The search
        // covers the whole window, hence the ancestor test: without it a control on a hidden tab
        // would match, and a hidden widget cannot take the focus.
        QWidget* control = window->findChild<QWidget*>(name);
        if (control && notebook.widget(tab)->isAncestorOf(control) && control->isEnabled()) {
          control->setFocus();
          QCoreApplication::processEvents();
          return true;
        }
      }
    }
    return false;
  }
  void ShowAllGroups() const {
    window->PageCommand(MainPage::Group, 5);
    QCoreApplication::processEvents();
    if (auto* button = window->findChild<QToolButton*>(QStringLiteral("SBAllGroups"))) {
      // Clicked only when it is off: the button toggles, and one session may come here more than
      // once, where a second click would switch the view off again.
      if (!button->isChecked()) button->click();
    }
    QCoreApplication::processEvents();
  }
  void ShowPreview() const {
    window->PageCommand(MainPage::Briefing, 0);
    window->Actions().Preview1->trigger();
    QCoreApplication::processEvents();
  }
  void Open(const QString& name) {
    // Both answers are queued before the action runs, because the questions are asked inside the
    // trigger. No gives up the edits of the mission now open; it is queued only when there are
    // such edits.
    if (window->ModifiedFlag()) editor.Prompts().AnswerYesNoCancel(Answer::No);
    editor.Prompts().AnswerOpenFile(name);
    window->Actions().Open1->trigger();
    QCoreApplication::processEvents();
  }
  // Saves and compares the file with the core's resave of `original`.
  void SaveAndCompare(const QString& saved, const QByteArray& expected) {
    // The save overwrites `saved`, so the caller must have worked out `expected` before this call.
    QCOMPARE(window->SaveMission(), SaveOutcome::Saved);
    const QByteArray bytes = FileBytes(saved);
    QVERIFY2(bytes == expected, FirstDifference(bytes, expected).constData());
    QVERIFY2(editor.Prompts().Errors().isEmpty(), qPrintable(editor.Prompts().Errors().join("; ")));
  }
};

}  // namespace

class MissionSwitchTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Each row closes its editor window; with Qt's default the last one closed would ask the
    // application to quit while rows are still to run.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Numbers are then shown and read the same way on every machine, whatever its regional
    // settings.
    QLocale::setDefault(QLocale::c());
    // A skip in initTestCase skips all the test functions of the class.
    if (CorpusNames().isEmpty()) QSKIP("no mission corpus beside the checkout: corpus cases skipped");
  }

  void aMissionOpenedAfterAnotherSavesItsOwnBytes_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("between");
    const QStringList names = CorpusNames();
    const std::pair<const char*, Between> kinds[] = {{"after looking around", Between::Nothing},
                                                     {"after a failed open", Between::FailedOpen},
                                                     {"after New", Between::NewMission},
                                                     {"with the preview shown", Between::PreviewShown},
                                                     {"with all groups on the map", Between::AllGroupsShown}};
    for (int i = 0; i < names.size(); ++i) {
      const QString& first = names[i];
      // Each mission is paired with the one after it and the last with the first: three names give
      // 0-1, 1-2 and 2-0. So each is opened once as the first and once as the second for every
      // kind, and a single mission is paired with itself.
      const QString& second = names[(i + 1) % names.size()];
      for (const auto& [label, kind] : kinds)
        QTest::newRow(qPrintable(second + " after " + first + " " + label)) << first << second << int(kind);
    }
  }
  void aMissionOpenedAfterAnotherSavesItsOwnBytes() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, between);
    ORLU_CORPUS_MISSION(a, first);
    ORLU_CORPUS_MISSION(b, second);
    Session s(a);
    // Fills the pages with the first mission's data, so that anything left behind has a chance to
    // show up in the second.
    s.VisitEveryPage();
    switch (Between(between)) {
      case Between::Nothing:
        break;
      case Between::FailedOpen:
        s.Open(QStringLiteral(ORLU_MISSIONS_DIR "/invalid/scrambled-1.tie"));
        QCOMPARE(s.editor.Prompts().Errors().size(), 1);
        // The expected error is removed, since the later checks want an empty list and would
        // otherwise fail on this one.
        s.editor.Prompts().Clear();
        s.VisitEveryPage();
        break;
      case Between::NewMission:
        s.window->Actions().New1->trigger();
        s.VisitEveryPage();
        break;
      case Between::PreviewShown:
        s.ShowPreview();
        break;
      case Between::AllGroupsShown:
        s.ShowAllGroups();
        break;
    }
    // The test saves over this copy, not over the corpus mission.
    const QString copy = s.editor.Copy(b, QStringLiteral("SECOND.TIE"));
    const QByteArray expected = CoreResave(copy);
    QVERIFY(!expected.isEmpty());
    s.Open(copy);
    QVERIFY2(s.editor.Prompts().Errors().isEmpty(), qPrintable(s.editor.Prompts().Errors().join("; ")));
    // Shows that the open took effect; otherwise the save below would be about another mission.
    QCOMPARE(s.editor.Store().MissionFileName(), copy.toStdString());
    QVERIFY(!s.window->ModifiedFlag());
    // Saved once before any page of the second mission is shown, which catches data left from the
    // first, and again below after the pages were shown, which catches changes made by merely
    // showing them.
    s.SaveAndCompare(copy, expected);
    s.VisitEveryPage();
    if (Between(between) == Between::PreviewShown) s.ShowPreview();
    if (Between(between) == Between::AllGroupsShown) s.ShowAllGroups();
    QVERIFY(!s.window->ModifiedFlag());
    s.SaveAndCompare(copy, expected);
  }

  void anEditLeftInAControlDoesNotReachTheNextMission_data() {
    QTest::addColumn<QString>("control");
    // Each row's name is also the control's name. The list mixes text fields and number fields,
    // which the test tells apart by a cast.
    for (const char* name : {"EName", "ECargo", "ERed", "ECM1", "EMsg", "MTag0", "MMess0", "EA", "SLength", "ST"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void anEditLeftInAControlDoesNotReachTheNextMission() {
    QFETCH(QString, control);
    const QStringList names = CorpusNames();
    ORLU_CORPUS_MISSION(a, QStringLiteral("B1M1FM.TIE"));
    ORLU_CORPUS_MISSION(b, QStringLiteral("B13M8AW.TIE"));
    Session s(a);
    s.VisitEveryPage();
    QVERIFY2(s.FocusControl(control), qPrintable(control));
    // The widget with the focus is asked for, not the named control, because Qt may pass the focus
    // on to a proxy.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Typed but not left: the edit is pending in the control.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
      // With the old value selected the digits replace it: a field showing 5 becomes 42, not 425.
      spin->selectAll();
      QTest::keyClicks(spin, QStringLiteral("42"));
    } else {
      QTest::keyClicks(focused, QStringLiteral("Zq"));
    }
    // The flag has to be set while the edit is still pending, since Open relies on it to queue the
    // No answer.
    QVERIFY(s.window->ModifiedFlag());
    const QString copy = s.editor.Copy(b, QStringLiteral("SECOND.TIE"));
    const QByteArray expected = CoreResave(copy);
    s.Open(copy);
    QVERIFY2(s.editor.Prompts().Errors().isEmpty(), qPrintable(s.editor.Prompts().Errors().join("; ")));
    QVERIFY(!s.window->ModifiedFlag());
    // Moving through the pages gives a late edit its chance to land in the new mission; the flag
    // and the bytes are checked after it.
    s.VisitEveryPage();
    QVERIFY(!s.window->ModifiedFlag());
    s.SaveAndCompare(copy, expected);
  }

  void aLengthTypedAndSavedAtOnceIsSaved() {
    ORLU_CORPUS_MISSION(a, QStringLiteral("B1M1FM.TIE"));
    Session s(a);
    QVERIFY(s.FocusControl(QStringLiteral("SLength")));
    auto* length = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget());
    QVERIFY(length);
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("4321"));
    QVERIFY(s.window->ModifiedFlag());
    // Saved from the keyboard (Save Mission's key), the focus still in the field.
    QTest::keyClick(length, Qt::Key_F2);
    QVERIFY(!s.window->ModifiedFlag());
    // Read back through a store of its own, so the check rests on the file and not on what the
    // editor holds in memory.
    orlu::store::MissionStore saved;
    QVERIFY(saved.LoadMissionFile(s.file.toStdString()).ok());
    QCOMPARE(int(saved.Tables().RunningTime), 4321);
  }

  void aMissionSavedUnderANewNameOpensAndSavesItsBytes_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
  }
  void aMissionSavedUnderANewNameOpensAndSavesItsBytes() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    Session s(source);
    // Taken before the editor saves anything, from the file this session opened.
    const QByteArray expected = CoreResave(s.file);
    s.VisitEveryPage();
    const QString renamed = s.editor.Path(QStringLiteral("RENAMED.TIE"));
    s.editor.Prompts().AnswerSaveFile(renamed);
    QCOMPARE(s.window->SaveMissionAs(), SaveOutcome::Saved);
    QCOMPARE(FileBytes(renamed), expected);
    s.Open(renamed);
    s.VisitEveryPage();
    s.SaveAndCompare(renamed, expected);
  }

  void aMissionShorterThanItsCountsSavesTheCoresBytes_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : CorpusNames()) QTest::newRow(qPrintable(name)) << name;
  }
  void aMissionShorterThanItsCountsSavesTheCoresBytes() {
    QFETCH(QString, name);
    ORLU_CORPUS_MISSION(source, name);
    Session s(source);
    s.VisitEveryPage();
    // Cut at several places: each one that still loads must come back as the core writes it.
    const QByteArray whole = FileBytes(source);
    int loaded = 0;
    // Each number is how many bytes are taken off the end: a file of 1000 bytes becomes 999, 998,
    // 933, 800 and 400 bytes long. A cut that would leave nothing is passed over.
    for (const int cut : {1, 2, 67, 200, 600}) {
      if (cut >= whole.size()) continue;
      const QString shortFile = s.editor.Path(QStringLiteral("SHORT%1.TIE").arg(cut));
      QFile out(shortFile);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(whole.left(whole.size() - cut));
      // Closing flushes the bytes to disk, which must happen before the core reads the file on the
      // next line.
      out.close();
      const QByteArray expected = CoreResave(shortFile);
      if (expected.isEmpty()) continue;  // cut into what the reader needs: it refuses the file
      ++loaded;
      s.Open(shortFile);
      QVERIFY2(s.editor.Prompts().Errors().isEmpty(), qPrintable(s.editor.Prompts().Errors().join("; ")));
      s.VisitEveryPage();
      s.ShowPreview();
      s.ShowAllGroups();
      QVERIFY(!s.window->ModifiedFlag());
      s.SaveAndCompare(shortFile, expected);
    }
    // If the core refused every cut, the loop would have compared nothing; this makes such a run
    // fail.
    QVERIFY(loaded > 0);
  }
};

// Supplies main with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(MissionSwitchTest)
#include "mission_switch_test.moc"
