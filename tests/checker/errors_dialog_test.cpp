// Check Mission in the whole editor: the "No common errors found" box, the Errors Found dialog with
// several lines, Correct once, twice and without a selection, edits on the pages that the check
// sees, corrections shown on the pages and reaching the saved file and the close question, the
// changed mark, going from a line to the place where its error is mended, and the help topic; the
// later kinds with their pictures and count, warnings alone, and what Correct says it changed.
#include "checker/errors_dialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "shell/help_window.h"
#include "shell/main_window.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"

using orlu::checker::TErrD;
using orlu::shell::Answer;
using orlu::store::MissionTables;
using orlu::test::EditorHarness;
using orlu::test::ScriptedPrompts;

namespace {

using Edit = std::function<void(MissionTables&)>;

// A mission of `groups` groups, each with its start position 1 at a point of its own and group 0
// the player's, changed by `edit` and written by the core; the editor opens it.
void OpenMission(EditorHarness& editor, int groups, const Edit& edit) {
  orlu::store::MissionStore store;
  store.NewMission();
  for (int i = 0; i < groups; ++i) {
    store.SetCurrentGroup(-1);
    QVERIFY(store.InsertGroupRecord().ok());
    store.Tables().GroupTable[i].Waypoints[0].X = static_cast<int16_t>(1000 * i);
  }
  store.Tables().GroupTable[0].PlayerCraft = 1;
  if (edit) edit(store.Tables());
  const QString path = editor.Path(QStringLiteral("CHECK%1.TIE").arg(groups));
  store.SetMissionFileName(path.toStdString());
  QVERIFY(store.SaveMissionFile().ok());
  QVERIFY(editor.Window().OpenMission(path));
}

// The mission of the dialog tests: group 2 a second player group and on group 1's start position
// 1, group 3 boarding with no repeat.
void ThreeErrors(MissionTables& t) {
  t.GroupTable[2].PlayerCraft = 2;
  t.GroupTable[2].Waypoints[0] = t.GroupTable[1].Waypoints[0];
  t.GroupTable[3].Orders[0].Order = 12;
  t.GroupTable[3].Orders[0].Repeat = 0;
}

const QStringList kThreeErrorLines = {
    "Error #0001 : Multiple personal in 2",
    "Error #0003 : Docking assignment with 0 repeat in 3 (0)",
    "Error #0004 : Same start point in 2 (0)",
};

QStringList Lines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

QList<int> SelectedLines(const QListWidget& list) {
  QList<int> rows;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) rows << i;
  return rows;
}

QListWidget& ErrL(QDialog& dialog) { return *dialog.findChild<QListWidget*>(QStringLiteral("ErrL")); }
QPushButton& Button(QDialog& dialog, const char* name) {
  return *dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

void CheckMission(EditorHarness& editor) { editor.Find<QAction>(QStringLiteral("CheckMission1"))->trigger(); }

bool HasFocus(QWidget& window, const QString& name) {
  const QWidget* focus = window.focusWidget();
  const QWidget* wanted = window.findChild<QWidget*>(name);
  return focus && wanted && (focus == wanted || wanted->isAncestorOf(focus));
}

}  // namespace

class ErrorsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  // Nothing found: the information box, not the dialog, which is not even built.
  void aMissionWithoutErrorsShowsOnlyTheBox() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 3, {});
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      if (box) {
        text = box->text();
        icon = box->icon();
      }
      return int(QMessageBox::Ok);
    });
    QTest::mouseClick(editor.Find<QWidget>("SBCheck"), Qt::LeftButton);
    const auto asked = editor.Prompts().Asked(ScriptedPrompts::Kind::Modal);
    QCOMPARE(asked.size(), size_t(1));
    QCOMPARE(asked.front().text, QStringLiteral("Check Mission"));
    QCOMPARE(text, QStringLiteral("No common errors found"));
    QCOMPARE(icon, QMessageBox::Information);
    QVERIFY(window.findChild<TErrD*>() == nullptr);
    QVERIFY(!window.ModifiedFlag());
  }

  // Several lines at once; Correct twice applies the same corrections twice and leaves the lines
  // and the selection; Correct without a selection changes nothing; only a correction that changes
  // a value marks the mission changed.
  void correctWorksOnEverySelectedLineEachTime() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 4, ThreeErrors);
    MissionTables& t = editor.Store().Tables();
    const int16_t x = t.GroupTable[2].Waypoints[0].X;
    bool played = false;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      if (dialog.windowTitle() != "Errors Found" || Lines(list) != kThreeErrorLines) return int(QDialog::Rejected);
      if (list.selectionMode() != QAbstractItemView::ExtendedSelection) return int(QDialog::Rejected);
      if (Button(dialog, "CorrectBtn").text() != "Correct" || Button(dialog, "CorrectBtn").icon().isNull())
        return int(QDialog::Rejected);

      Button(dialog, "CorrectBtn").click();  // nothing selected
      if (window.ModifiedFlag() || t.GroupTable[2].PlayerCraft != 2 || t.GroupTable[2].Waypoints[0].X != x)
        return int(QDialog::Rejected);

      list.item(0)->setSelected(true);
      list.item(2)->setSelected(true);
      Button(dialog, "CorrectBtn").click();
      if (!window.ModifiedFlag() || editor.ModifText() != "Changed") return int(QDialog::Rejected);
      const int steps = window.Document().History().count();
      window.Document().History().setClean();  // as if saved
      Button(dialog, "CorrectBtn").click();    // the player group is cleared already; the start moves on
      played = window.ModifiedFlag() && window.Document().History().count() == steps + 1 &&
               Lines(list) == kThreeErrorLines && SelectedLines(list) == QList<int>{0, 2};
      Button(dialog, "OKBtn").click();
      return dialog.result();
    });
    CheckMission(editor);
    QVERIFY(played);
    QVERIFY(editor.Prompts().AllAnswersUsed());
    QCOMPARE(t.GroupTable[2].PlayerCraft, uint8_t(0));
    QCOMPARE(t.GroupTable[2].Waypoints[0].X, int16_t(x + 158));
    QCOMPARE(t.GroupTable[2].Waypoints[0].Y, t.GroupTable[1].Waypoints[0].Y);
    QCOMPARE(t.GroupTable[3].Orders[0].Repeat, uint8_t(0));  // its line was not selected
    QVERIFY(window.ModifiedFlag());

    // The next check lists only what is left, in the same dialog.
    QStringList second;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      second = Lines(ErrL(dialog));
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    QCOMPARE(second, QStringList{kThreeErrorLines[1]});
    QCOMPARE(window.findChildren<TErrD*>().size(), 1);
  }

  // A correction that changes nothing leaves the mission unchanged: with no groups, "Personal not
  // set" has no group 0 to give the player, and going to it shows nothing.
  void aCorrectionThatChangesNothingMarksNothing() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QStringList lines;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      lines = Lines(list);
      list.item(0)->setSelected(true);
      Button(dialog, "CorrectBtn").click();
      list.setCurrentRow(0);
      QTest::keyClick(&list, Qt::Key_Return);
      return dialog.result();
    });
    CheckMission(editor);
    QCOMPARE(lines, QStringList{"Error #0002 : Personal not set"});
    QCOMPARE(editor.Store().Tables().GroupCount, int16_t(0));
    QVERIFY(!window.ModifiedFlag());
    QCOMPARE(editor.ModifText(), QString());
  }

  // What the pages show counts, stored or not: an emptied "Personal:" makes a missing player. A
  // waypoint cell that is no number is refused when its edit ends, so the check sees the stored
  // value.
  void theCheckSeesTheEditsOnThePages() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 2, {});
    editor.Find<QSpinBox>("Sper")->setValue(0);
    QStringList lines;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      lines = Lines(ErrL(dialog));
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    QCOMPARE(lines, QStringList{"Error #0002 : Personal not set"});

    window.PageCommand(orlu::shell::MainPage::Group, 3);
    QTableWidgetItem& cell = *editor.Find<QTableWidget>("grid1")->item(1, 2);
    const QString stored = cell.text();
    editor.Prompts().Clear();
    cell.setText(QStringLiteral("far"));
    QCOMPARE(editor.Prompts().Errors(), QStringList{"'far' is not a valid floating point value"});
    QCOMPARE(cell.text(), stored);
    editor.Prompts().Clear();
    lines.clear();
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      lines = Lines(ErrL(dialog));
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    QVERIFY(editor.Prompts().Errors().isEmpty());
    QCOMPARE(lines, QStringList{"Error #0002 : Personal not set"});
  }

  // The current group's pages show its corrections once the dialog closes, in the table and the map
  // alike; the corrections reach the saved file, and closing asks first.
  void correctionsOfTheCurrentGroupAreShownAndSaved() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 3, [](MissionTables& t) {
      t.GroupTable[0].PlayerCraft = 0;
      t.GroupTable[2].Waypoints[0] = t.GroupTable[0].Waypoints[0];
    });
    QTest::mouseClick(window.GroupList().viewport(), Qt::LeftButton, {},
                      window.GroupList().visualRect(window.GroupList().model()->index(2, 0)).center());
    QCOMPARE(editor.Store().CurrentGroup(), 2);
    editor.Find<QSpinBox>("Sper")->setValue(1);           // the user's edit makes group 2 the player's
    window.PageCommand(orlu::shell::MainPage::Group, 3);  // the waypoint table, built when first shown
    QTableWidget& grid1 = *editor.Find<QTableWidget>("grid1");
    const QString before = grid1.item(0, 0)->text();

    QStringList lines;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      lines = Lines(list);
      list.selectAll();
      Button(dialog, "CorrectBtn").click();
      return int(QDialog::Accepted);
    });
    CheckMission(editor);
    QCOMPARE(lines, QStringList{"Error #0004 : Same start point in 2 (0)"});
    QCOMPARE(editor.Store().Tables().GroupTable[2].Waypoints[0].X, int16_t(79));
    QCOMPARE(editor.Find<QSpinBox>("Sper")->value(), 1);
    QVERIFY(grid1.item(0, 0)->text() != before);
    QCOMPARE(grid1.item(0, 0)->text().trimmed().replace(',', '.'), QStringLiteral("0.50"));
    QCOMPARE(editor.ModifText(), QStringLiteral("Changed"));

    editor.Prompts().AnswerYesNoCancel(Answer::Cancel);
    QVERIFY(!window.close());
    QCOMPARE(editor.Prompts().Asked(ScriptedPrompts::Kind::YesNoCancel).size(), size_t(1));

    QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);
    orlu::store::MissionStore saved;
    QVERIFY(saved.LoadMissionFile(editor.Store().MissionFileName()).ok());
    QCOMPARE(saved.Tables().GroupTable[2].Waypoints[0].X, int16_t(79));
    QCOMPARE(saved.Tables().GroupTable[2].PlayerCraft, uint8_t(1));
    QCOMPARE(saved.Tables().GroupTable[2].Waypoints[0].Y, saved.Tables().GroupTable[0].Waypoints[0].Y);
  }

  // A double click or Return on a line closes the dialog and shows the group on the tab and at the
  // field where the error is mended; going there changes nothing.
  void aLineLeadsToWhereItsErrorIsMended_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("slot");  // the order down, or the grid row current
    // Lines: 0 "Multiple personal in 2", 1 "... repeat in 3 (2)", 2 "Same start point in 2 (1)".
    QTest::newRow("player group, double click") << 0 << true << 2 << 0 << "Sper" << -1;
    QTest::newRow("boarding order, Return") << 1 << false << 3 << 2 << "srep" << 2;
    QTest::newRow("start point, double click") << 2 << true << 2 << 3 << "grid1" << 1;
    QTest::newRow("start point, Return") << 2 << false << 2 << 3 << "grid1" << 1;
  }

  void aLineLeadsToWhereItsErrorIsMended() {
    QFETCH(int, line);
    QFETCH(bool, doubleClick);
    QFETCH(int, group);
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(int, slot);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 4, [](MissionTables& t) {
      t.GroupTable[2].PlayerCraft = 1;
      t.GroupTable[1].Waypoints[1] = {.X = 5, .Y = 6, .Z = 7, .Enabled = true};
      t.GroupTable[2].Waypoints[1] = t.GroupTable[1].Waypoints[1];
      t.GroupTable[3].Orders[2].Order = 31;
    });
    window.PageCommand(orlu::shell::MainPage::Mission, 1);
    bool closed = false;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) return int(QDialog::Rejected);
      QListWidget& list = ErrL(dialog);
      if (list.count() != 3) return int(QDialog::Rejected);
      if (doubleClick) {
        // A double click as the system delivers it: a click, then the second press as a double click.
        const QPoint at = list.visualItemRect(list.item(line)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
      } else {
        list.setCurrentRow(line);
        QTest::keyClick(&list, Qt::Key_Return);
      }
      closed = !dialog.isVisible();
      return dialog.result();
    });
    CheckMission(editor);
    QVERIFY(closed);
    QCOMPARE(editor.Find<QTabBar>("XTab")->currentIndex(), 0);
    QCOMPARE(window.Notebook(orlu::shell::MainPage::Group).currentIndex(), tab);
    QCOMPARE(editor.Store().CurrentGroup(), group);
    QCOMPARE(window.GroupList().selectedItems().size(), 1);
    QCOMPARE(window.GroupList().row(window.GroupList().selectedItems().front()), group);
    QVERIFY2(HasFocus(window, focus), qPrintable(window.focusWidget() ? window.focusWidget()->objectName() : "none"));
    if (focus == "srep") QVERIFY(editor.Find<QAbstractButton>(QStringLiteral("sass%1").arg(slot + 1))->isChecked());
    if (focus == "grid1") {
      QCOMPARE(editor.Find<QTableWidget>("grid1")->currentRow(), slot);
      QCOMPARE(editor.Find<QTableWidget>("grid1")->currentColumn(), 0);
    }
    QVERIFY(!window.ModifiedFlag());
  }

  // After the four common errors the later kinds follow, errors before warnings, each line with the
  // picture of its severity; the line above the list counts both.
  void theLaterKindsFollowWithTheirPicturesAndCount() {
    EditorHarness editor;
    editor.Started();
    OpenMission(editor, 4, [](MissionTables& t) {
      ThreeErrors(t);
      t.GroupTable[1].CraftCount = 0;
      t.GroupTable[3].Iff = 9;
    });
    QStringList lines;
    QString count;
    QList<bool> errorPictures;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      lines = Lines(list);
      count = dialog.findChild<QLabel*>(QStringLiteral("ErrCount"))->text();
      const QImage error = dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16).toImage();
      const QImage warning = dialog.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16).toImage();
      for (int i = 0; i < list.count(); ++i) {
        const QImage picture = list.item(i)->icon().pixmap(16).toImage();
        if (picture == error || picture == warning) errorPictures << (picture == error);
      }
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    const QStringList later = {"Error #0007 : IFF of 3 T/F New Group is code 9, which has no row",
                               "Warning #0012 : 1 T/F New Group has a count of 0 craft"};
    QCOMPARE(lines, kThreeErrorLines + later);
    QCOMPARE(errorPictures, (QList<bool>{true, true, true, true, false}));
    QCOMPARE(count, QStringLiteral("4 errors, 1 warning"));
  }

  // Warnings alone open the dialog, not the box; a double click on one shows its group on its tab.
  void warningsAloneShowTheDialog() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 3, [](MissionTables& t) { t.GroupTable[2].CraftCount = 0; });
    QStringList lines;
    QString count;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      lines = Lines(list);
      count = dialog.findChild<QLabel*>(QStringLiteral("ErrCount"))->text();
      list.setCurrentRow(0);
      QTest::keyClick(&list, Qt::Key_Return);
      return dialog.result();
    });
    CheckMission(editor);
    QCOMPARE(lines, QStringList{"Warning #0012 : 2 T/F New Group has a count of 0 craft"});
    QCOMPARE(count, QStringLiteral("0 errors, 1 warning"));
    QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("CheckMissionBox")) == nullptr);
    QCOMPARE(editor.Store().CurrentGroup(), 2);
    QCOMPARE(window.Notebook(orlu::shell::MainPage::Group).currentIndex(), 0);
  }

  // Each Correct says on the status line how many values it changed; a line without a correction
  // changes none.
  void correctSaysHowManyValuesItChanged() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 3, [](MissionTables& t) {
      t.GroupTable[0].ArrivalDifficulty = 1;
      t.GroupTable[2].Waypoints[0] = t.GroupTable[1].Waypoints[0];
      t.GroupTable[1].CraftCount = 0;
    });
    QStringList statuses;
    QStringList lines;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      QListWidget& list = ErrL(dialog);
      lines = Lines(list);
      auto* status = window.findChild<QLabel*>(QStringLiteral("StatusLine"));
      list.selectAll();
      Button(dialog, "CorrectBtn").click();
      statuses << status->text();
      Button(dialog, "CorrectBtn").click();  // the start point moves again; the difficulty is All already
      statuses << status->text();
      list.clearSelection();
      list.item(1)->setSelected(true);
      Button(dialog, "CorrectBtn").click();
      statuses << status->text();
      return int(QDialog::Accepted);
    });
    CheckMission(editor);
    QCOMPARE(lines, (QStringList{"Error #0004 : Same start point in 2 (0)",
                                 "Warning #0012 : 1 T/F New Group has a count of 0 craft",
                                 "Warning #0015 : 0 T/F New Group is the player's but no player group flies at "
                                 "Medium, Hard"}));
    QCOMPARE(statuses,
             (QStringList{"Correct changed 2 values", "Correct changed 1 value", "Correct changed 0 values"}));
    QCOMPARE(editor.Store().Tables().GroupTable[0].ArrivalDifficulty, uint8_t(0));
    QCOMPARE(editor.Store().Tables().GroupTable[1].CraftCount, uint8_t(0));
    QVERIFY(window.ModifiedFlag());
  }

  // The Help button opens the dialog's topic, which explains every error.
  void theHelpButtonOpensTheTopicOfTheErrors() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QUrl shown;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      Button(dialog, "HelpBtn").click();
      shown = window.Help().Source();
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    QCOMPARE(shown, orlu::shell::HelpTopicUrl(QLatin1String(orlu::checker::kCheckHelpTopic)));
    QFile page(QStringLiteral(":/help/XCheck.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    for (const char* anchor : {"dialog", "error1", "error2", "error3", "error4"})
      QVERIFY2(html.contains(QByteArray("<a name=\"") + anchor + "\">"), anchor);
    // Every later kind by its code, with its line's start.
    for (int code = 5; code <= orlu::checker::kLastProblemCode; ++code) {
      const QByteArray name = "error" + QByteArray::number(code);
      QVERIFY2(html.contains("<a name=\"" + name + "\">"), name.constData());
      const QByteArray line = QStringLiteral("#%1 :").arg(code, 4, 10, QLatin1Char('0')).toLatin1();
      QVERIFY2(html.contains(line), line.constData());
    }
    window.Help().close();
  }

  // The dialog is modal to the main window only: the help it opens (already shown before or not)
  // takes clicks while the dialog stays open, or its topic could not even be scrolled.
  void theHelpOpenedFromTheDialogTakesClicks_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("help not open yet") << false;
    QTest::newRow("help already open") << true;
  }

  void theHelpOpenedFromTheDialogTakesClicks() {
    QFETCH(bool, shownBefore);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    OpenMission(editor, 4, ThreeErrors);
    if (shownBefore) window.Actions().Contents1->trigger();
    bool closed = false;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      dialog.show();  // modal as exec() shows it, with the modality the dialog chose
      Button(dialog, "HelpBtn").click();
      orlu::shell::HelpWindow& help = window.Help();
      auto* close = help.findChild<QPushButton*>(QStringLiteral("HelpClose"));
      // Through the window, as the system delivers a click, so that a blocked window drops it.
      QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, close->mapTo(&help, close->rect().center()));
      closed = !help.isVisible();
      dialog.hide();
      return int(QDialog::Rejected);
    });
    CheckMission(editor);
    QVERIFY(closed);
  }
};

QTEST_MAIN(ErrorsDialogTest)
#include "errors_dialog_test.moc"
