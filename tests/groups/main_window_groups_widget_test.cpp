// The flight-group editor in the real main window: a mission opened, every group visited on every
// page and saved gives the core's own resave; edits on the four pages, group commands from the
// toolbar and the clipboard reach the saved file; the help topics of the pages.
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "groups/group_row_delegate.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "store/layout.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "support/group_harness.h"
#include "widgets/choice_button.h"

using orlu::groups::ChoiceButton;
using orlu::groups::test::GroupHarness;
using orlu::test::CoreResave;
using orlu::test::EditorHarness;
using orlu::test::FileBytes;
using orlu::test::OpenMenu;

namespace {

// Clicks a choice button and chooses the item with this caption from the popup that opens.
bool Choose(EditorHarness& editor, const char* button, const QString& caption) {
  // Returns false at three points: no button of that name, no popup, or no item with the caption.
  // GroupHarness::Item accepts a null menu, so the last two end in the same check.
  auto* b = editor.Find<ChoiceButton>(QString::fromLatin1(button));
  if (!b) return false;
  b->click();
  QMenu* menu = OpenMenu(editor.Window());
  QAction* item = GroupHarness::Item(menu, caption);
  // The popup is hidden before the result is looked at, so a caption that was not found does not
  // leave it open over the window for the next step.
  if (menu) menu->hide();
  if (!item) return false;
  item->trigger();
  return true;
}

// visualRect answers in viewport coordinates, so the click is sent to the viewport and not to the
// list widget around it.
void ClickRow(QListWidget& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
}

}  // namespace

// Each test starts an EditorHarness of its own, and the tests that save work on a copy of the
// mission. Expected values come from a separate load of a file, so what the window holds in memory
// is never its own proof.
class MainWindowGroupsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt by default ends the application when its last window closes. The tests open one main window
  // after another in the same process, so that is switched off before the first.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
  void everyMissionVisitedAndSavedIsTheCoreResave();
  void editsOnEveryPageReachTheSavedFile();
  void toolbarAndClipboardCommandsReachTheSavedFile();
  void theGroupListIsOwnerDrawn();
  void thePagesHaveTheirHelpTopics();
  void theEditorFontReachesEveryChoiceButton();
};

// One window takes every mission in turn, so anything left over from the mission before would show
// in the next comparison of bytes.
void MainWindowGroupsTest::everyMissionVisitedAndSavedIsTheCoreResave() {
  ORLU_REQUIRE_MISSIONS_QT();
  EditorHarness editor;
  orlu::shell::TXOrlu& window = editor.Started();
  QListWidget& list = window.GroupList();
  QTabWidget& notebook = window.Notebook(orlu::shell::MainPage::Group);
  for (const auto& file : orlu::test::MissionFiles("valid")) {
    const QString name = QString::fromStdString(file.filename().string());
    // The save below overwrites the copy. The source stays as it was and is loaded again by
    // CoreResave for the expected bytes.
    const QString copy = editor.Copy(QString::fromStdString(file.string()), name);
    QVERIFY2(window.OpenMission(copy), qPrintable(name));
    QCOMPARE(list.count(), editor.Store().Tables().GroupCount);
    // A mission without groups skips the loop and is still saved and compared.
    for (int i = 0; i < list.count(); ++i) {
      ClickRow(list, i);
      for (int tab = 0; tab < notebook.count(); ++tab) notebook.setCurrentIndex(tab);
      for (const char* order : {"sass2", "sass3", "sass1"})
        QTest::mouseClick(editor.Find<QToolButton>(QString::fromLatin1(order)), Qt::LeftButton);
      notebook.setCurrentIndex(0);
    }
    // Selecting groups, pages and orders is not an edit. The flag is tested before the save, so
    // the answer is about the visits alone.
    QVERIFY2(!window.ModifiedFlag(), qPrintable(name));
    QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);
    // The yardstick is the core's resave and not the source's own bytes, so the test does not
    // demand that loading and saving reproduce the source exactly.
    QVERIFY2(FileBytes(copy) == CoreResave(QString::fromStdString(file.string())), qPrintable(name));
  }
}

void MainWindowGroupsTest::editsOnEveryPageReachTheSavedFile() {
  ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
  EditorHarness editor;
  const QString copy = editor.Copy(source, "EDIT.TIE");
  orlu::shell::TXOrlu& window = editor.Started({copy});
  QListWidget& list = window.GroupList();
  // Row 1 and not row 0, so an edit that went to the first group regardless of the selection would
  // be noticed.
  ClickRow(list, 1);
  auto* name = editor.Find<QLineEdit>("EName");
  // The typed keys replace the selected text; without the selection they would be inserted into
  // the old name.
  name->selectAll();
  QTest::keyClicks(name, QStringLiteral("Edited"));
  QVERIFY(Choose(editor, "BType", QStringLiteral("TIE Defender")));
  QVERIFY(Choose(editor, "Biff", QStringLiteral("Rebel")));
  editor.Find<QSpinBox>("SMin")->setValue(3);
  // These two choices fill one trigger: "Ship Type" is read back below as TargetType 2, and
  // "X-Wing" as Target 0.
  QVERIFY(Choose(editor, "BDet1", QStringLiteral("Ship Type")));
  QVERIFY(Choose(editor, "BX1", QStringLiteral("X-Wing")));
  // The order is chosen before its speed is set: the 7 is expected in Orders[1], the second order,
  // so sspd has to be showing that one by then.
  QTest::mouseClick(editor.Find<QToolButton>("sass2"), Qt::LeftButton);
  editor.Find<QSpinBox>("sspd")->setValue(7);
  QVERIFY(Choose(editor, "bconp", QStringLiteral("Captured")));
  QVERIFY(window.ModifiedFlag());
  // The row is compared before the save, so its text must follow the edits themselves: the index
  // 1, a short form of the new craft type, then the new name.
  QCOMPARE(list.item(1)->text(), QStringLiteral(" 1 T/D Edited"));
  QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);

  // A second store reads the file back from disk, so the checks see what was written and not what
  // the window still holds.
  orlu::store::MissionStore reopened;
  QVERIFY(reopened.LoadMissionFile(copy.toStdString()).ok());
  const orlu::store::TGroupRecord& g = reopened.Tables().GroupTable[1];
  QCOMPARE(g.Name, std::string("Edited"));
  QCOMPARE(g.CraftType, 9);
  QCOMPARE(g.Iff, 0);
  QCOMPARE(g.ArrivalMinutes, 3);
  QCOMPARE(g.ArrivalTrigger1.TargetType, 2);
  QCOMPARE(g.ArrivalTrigger1.Target, 0);
  QCOMPARE(g.Orders[1].Speed, 7);
  QCOMPARE(g.PrimaryCondition, 4);
}

void MainWindowGroupsTest::toolbarAndClipboardCommandsReachTheSavedFile() {
  ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
  EditorHarness editor;
  const QString copy = editor.Copy(source, "COMMANDS.TIE");
  orlu::shell::TXOrlu& window = editor.Started({copy});
  // Loaded before the first command, because the save later overwrites this same file. It keeps
  // the untouched groups for the comparison at the end.
  orlu::store::MissionStore original;
  QVERIFY(original.LoadMissionFile(copy.toStdString()).ok());
  const int groups = original.Tables().GroupCount;
  QListWidget& list = window.GroupList();

  ClickRow(list, 0);
  window.Actions().InsertGroup->trigger();  // SBIns: a new group 0
  QCOMPARE(list.count(), groups + 1);
  window.Actions().AddGroup->trigger();  // SBAdd: a new last group
  QCOMPARE(list.count(), groups + 2);
  ClickRow(list, 2);  // the original group 1
  auto* lpop = editor.Find<QMenu>("LPop");
  QVERIFY(lpop);
  auto action = [&](const char* name) { return lpop->findChild<QAction*>(QString::fromLatin1(name)); };
  action("CopyGroup1")->trigger();
  QCOMPARE(editor.Find<QLabel>("PClip")->text(), "COMMANDS.TIE: " + list.item(2)->text().trimmed());
  // Row groups + 1 is the empty group just added at the end. Pasting a single group fills the
  // selected one and adds none: groups + 2 rows less the one deleted below leave groups + 1.
  ClickRow(list, groups + 1);
  action("PasteGroup1")->trigger();
  ClickRow(list, 0);
  window.Actions().DeleteGroup->trigger();  // SBDel: the inserted group goes again
  QCOMPARE(list.count(), groups + 1);
  QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);

  orlu::store::MissionStore reopened;
  QVERIFY(reopened.LoadMissionFile(copy.toStdString()).ok());
  QCOMPARE(reopened.Tables().GroupCount, groups + 1);
  // Inserting at 0 and deleting there again must cancel out. With 10 groups at the start, the
  // originals move to 1 to 10 and back to 0 to 9, and the pasted copy moves from 11 to 10, which
  // is index `groups`.
  for (int i = 0; i < groups; ++i)
    QCOMPARE(reopened.Tables().GroupTable[static_cast<size_t>(i)],
             original.Tables().GroupTable[static_cast<size_t>(i)]);
  QCOMPARE(reopened.Tables().GroupTable[static_cast<size_t>(groups)], original.Tables().GroupTable[1]);
  QCOMPARE(reopened.GroupRecordBytes(groups), original.GroupRecordBytes(1));
}

void MainWindowGroupsTest::theGroupListIsOwnerDrawn() {
  EditorHarness editor;
  orlu::shell::TXOrlu& window = editor.Started();
  QListWidget& list = window.GroupList();
  QVERIFY(qobject_cast<orlu::groups::GroupRowDelegate*>(list.itemDelegate()));
  // QFontInfo tells which font was really matched. On a machine without a fixed-pitch font the
  // match can be a proportional one, so the style hint of the request is accepted too.
  QVERIFY(QFontInfo(list.font()).fixedPitch() || list.font().styleHint() == QFont::TypeWriter);
  // The window starts without groups, and a row is needed before its height can be measured.
  window.Actions().AddGroup->trigger();
  QCOMPARE(list.count(), 1);
  QCOMPARE(list.visualItemRect(list.item(0)).height(), orlu::groups::kGroupRowHeight);
  QVERIFY(window.Notebook(orlu::shell::MainPage::Group).isVisible());
}

void MainWindowGroupsTest::thePagesHaveTheirHelpTopics() {
  EditorHarness editor;
  editor.Started();
  for (int context : {101, 102, 103, 105}) {
    const QUrl url = orlu::shell::HelpContextUrl(context);
    QCOMPARE(url.path(), QStringLiteral("/help/%1.html").arg(context));
    // The ":/" prefix names a Qt resource, so this proves that the page is built into the program,
    // for example ":/help/101.html" for context 101.
    QFile page(QStringLiteral(":/help/%1.html").arg(context));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<h1>"));
  }
}

// The condition buttons are bold or not by their condition; the editor font's family and size
// reach them as they reach every other button, at start-up and after a change of font.
void MainWindowGroupsTest::theEditorFontReachesEveryChoiceButton() {
  EditorHarness editor;
  // The settings have to be on disk before Started, or the window would come up without this font.
  editor.WriteSettings("[Options]\nFontName=DejaVu Sans\nFontSize=14\nFontBold=0\n");
  orlu::shell::TXOrlu& window = editor.Started();
  window.Actions().AddGroup->trigger();
  window.Actions().AddGroup->trigger();
  // Going to the other group and back fills the pages again, which may change the weight of the
  // condition buttons. Family and size must survive that.
  ClickRow(window.GroupList(), 1);
  ClickRow(window.GroupList(), 0);
  // A failing QVERIFY2 returns from the lambda only: the test is marked as failed, but the lines
  // after the call still run.
  const auto check = [&window](int size) {
    for (auto* button : window.findChildren<orlu::groups::ChoiceButton*>()) {
      QVERIFY2(button->font().pointSize() == size, qPrintable(button->objectName()));
      QVERIFY2(button->font().family() == window.font().family(), qPrintable(button->objectName()));
    }
  };
  check(14);
  // The loop in check passes when it finds no buttons, so the two condition buttons are asked for
  // by name.
  QVERIFY(window.findChild<orlu::groups::ChoiceButton*>("BCond1") != nullptr);
  QVERIFY(window.findChild<orlu::groups::ChoiceButton*>("bconp") != nullptr);
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPointSize(11);
  // Both answers are queued before Options1Click, since the dialog is modal and the test gets no
  // turn until it closes. The click on BFont uses the font answer, and OKBtn then accepts the
  // dialog.
  editor.Prompts().AnswerFont(chosen);
  editor.Prompts().AnswerModal([](QDialog& dialog) {
    dialog.findChild<QPushButton*>("BFont")->click();
    dialog.findChild<QPushButton*>("OKBtn")->click();
    return dialog.result();
  });
  window.Options1Click();
  check(11);
}

QTEST_MAIN(MainWindowGroupsTest)
#include "main_window_groups_widget_test.moc"
