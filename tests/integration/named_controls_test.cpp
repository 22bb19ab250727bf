// Tests and tools find the editor's controls by their names: every control, menu, menu item
// and action of the main window, the group, Mission and Briefing pages and the Errors Found dialog
// carries its name as its object name once every page, tab, menu and dialog has been built.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

#include "checker/errors_dialog.h"
#include "shell/about_box.h"
#include "shell/main_window.h"
#include "shell/options_dialog.h"
#include "support/editor_harness.h"

using orlu::shell::MainPage;
using orlu::test::EditorHarness;

namespace {

// Names found anywhere in the main window (its dialogs are its children).
constexpr const char* kWindowNames[] = {
    // The frame: toolbar, notebook and its pages, tab set, status panels, group list.
    "XOrlu", "PToolbar", "SBNew", "SBOpen", "SBSave", "SBAdd", "SBIns", "SBDel", "SBCancel", "SBCheck", "SUseTable",
    "SUseMap", "SBExit", "XNote", "Group", "General", "Briefing", "XTab", "XTabGrp", "XTabGen", "XTabBrf", "PStat",
    "StatusLine", "PClip", "modif", "GL",
    // Menus and their items.
    "File1", "New1", "Open1", "Save1", "SaveAs1", "Exit1", "Page1", "Group1", "General1", "Arrival1", "Assignments1",
    "Waypoints1", "Goals1", "Map1", "Mission1", "GlobalGoals1", "InflightMessages1", "CompletionMessages1", "Briefing1",
    "Commands1", "Tags1", "Messages1", "Questions1", "Other1", "CheckMission1", "Options1", "Help1", "Contents1",
    "Tutorial1", "About1",
    // The popup menus of the window, and the items of the list popup.
    "LPop", "poptype", "Popass", "popgrp", "PopBrf", "popsg", "popway", "XInsert", "XAdd", "XDelete",
    // The About box.
    "AboutBox", "ProgramIcon", "ProductName", "Version",
    // Group pages: general, arrival and departure, assignments, waypoints, goals, map.
    "PName", "EName", "PCount", "SCnt", "PWave", "SWav", "PPer", "Sper", "Piff", "Biff", "PWar", "BMiss", "BType",
    "BBeam", "PCargo", "ECargo", "PSpec", "ESpecial", "Pon", "Son", "SRandom", "PStatus", "BStat", "PMark", "BMark",
    "PAI", "BPilot", "PDiff", "BSet", "PGrp", "SGrp", "PForm", "BForm", "COrder", "PACL", "BMod1", "BDet1", "BX1",
    "BCond1", "BMod2", "BDet2", "BX2", "BCond2", "PdCL", "BDMod", "BDDet", "BDX", "BDC", "PTime", "SMin", "SSec",
    "PAHL", "sahyper", "sahangar", "BHarr", "PDHL", "sdhyper", "sdhangar", "BHdep", "Bass", "BAdet1", "bax1", "badet2",
    "bax2", "pspd", "sspd", "pwai", "Swait", "prep", "srep", "sass1", "sass2", "sass3", "grid1", "grid2", "PButt",
    "BModP", "bconp", "BModS", "bcons", "BModB", "bconb", "PMap", "PX", "PY", "s1", "s2", "s3", "s4", "w1", "w2", "w3",
    "w4", "w5", "w6", "w7", "w8", "rv", "hy", "br", "PMapCtrl", "XY", "XZ", "BLf", "BUp", "BCn", "Bdn", "Brt", "Bzi",
    "Bzo",
    // Mission page: global goals.
    "BGMod1", "BGDet1", "BGX1", "BGCon1", "SGAnd", "SGor", "BGMod2", "BGDet2", "BGX2", "BGCon2", "gprim", "gsec",
    "gbon",
    // Mission page: in-flight messages.
    "ML", "EMsg", "PMEC1", "BMMod1", "BMDet1", "BMX1", "BMCon1", "PMEC2", "BMMod2", "BMDet2", "BMX2", "BMCon2",
    // Mission page: completion messages and faction names.
    "ECM1", "ECM2", "SCPrim", "SCSec", "SCBad", "EBlue", "EPurple", "ERed",
    // Briefing page: commands, tags, messages.
    "LCom", "PPP", "ST", "BCom", "PTag", "PPTag", "Stag", "STX", "STY", "BCol", "PMsg", "PPro", "PText", "Smsg", "PXY",
    "SX", "SY", "PGroup", "BPGrp", "MTag", "MMess",
    // Briefing page: questions.
    "EA", "Soff", "Sord", "Sbrf", "Sdbr", "PQNo", "SQ",
    // The dialogs themselves.
    "Options", "ErrD"};

// Names found inside the Errors Found dialog (the Options dialog has an OKBtn and a HelpBtn too).
constexpr const char* kErrorsDialogNames[] = {"ErrL", "OKBtn", "CorrectBtn", "HelpBtn"};

// Names with no object of their own, each with the reason.
struct Unbuilt {
  const char* name;
  const char* reason;
};
constexpr Unbuilt kUnbuilt[] = {
    {"DOpen", "the open dialog is asked through the user prompts each time, titled \"Open Mission\""},
    {"DSave", "the save dialog is asked through the user prompts each time, titled \"Save Mission As\""},
};

}  // namespace

class NamedControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // One editor for every row: every page and tab shown once and every dialog opened once, so that
  // all that is built on first use is there.
  void initTestCase() {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_editor = std::make_unique<EditorHarness>();
    orlu::shell::TXOrlu& window = m_editor->Started();
    // A group, so that the group notebook is shown and its tabs build what they build when shown.
    window.Actions().AddGroup->trigger();
    const struct {
      MainPage page;
      int tabs;
    } pages[] = {{MainPage::Group, 6}, {MainPage::Mission, 3}, {MainPage::Briefing, 4}};
    for (const auto& p : pages)
      for (int tab = 0; tab < p.tabs; ++tab) window.PageCommand(p.page, tab);
    // The craft-type and order menus are built when first opened.
    const struct {
      const char* button;
      int tab;
    } opens[] = {{"BType", 0}, {"Bass", 2}};
    for (const auto& o : opens) {
      window.PageCommand(MainPage::Group, o.tab);
      QTest::mouseClick(m_editor->Find<QWidget>(QString::fromLatin1(o.button)), Qt::LeftButton);
      if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    }
    (void)window.Options();
    (void)window.AboutBox();
    // A new mission has no player group, so the check finds an error and opens the dialog.
    m_editor->Prompts().AnswerModal([](QDialog&) { return int(QDialog::Rejected); });
    m_editor->Find<QAction>(QStringLiteral("CheckMission1"))->trigger();
    QVERIFY(m_editor->Prompts().AllAnswersUsed());
    QVERIFY(window.findChild<orlu::checker::TErrD*>() != nullptr);
  }

  void cleanupTestCase() { m_editor.reset(); }

  void everyControlNameIsAnObject_data() {
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("name");
    for (const char* name : kWindowNames) QTest::newRow(name) << QString() << QString::fromLatin1(name);
    for (const char* name : kErrorsDialogNames)
      QTest::newRow(qPrintable(QStringLiteral("ErrD/") + QLatin1String(name)))
          << QStringLiteral("ErrD") << QString::fromLatin1(name);
  }

  void everyControlNameIsAnObject() {
    QFETCH(QString, scope);
    QFETCH(QString, name);
    const QObject* root = &m_editor->Window();
    if (!scope.isEmpty()) root = root->findChild<QObject*>(scope);
    QVERIFY(root != nullptr);
    // The window's own name is the root's, which findChild does not look at.
    if (root->objectName() == name) return;
    QVERIFY2(root->findChild<QObject*>(name) != nullptr, qPrintable(name + QStringLiteral(" not found")));
  }

  // The names without an object are none that exists after all (then they belong in the table).
  void theUnbuiltNamesHaveNoObject_data() {
    QTest::addColumn<QString>("name");
    for (const Unbuilt& u : kUnbuilt) QTest::newRow(u.name) << QString::fromLatin1(u.name);
  }

  void theUnbuiltNamesHaveNoObject() {
    QFETCH(QString, name);
    QVERIFY(m_editor->Window().findChild<QObject*>(name) == nullptr);
  }

 private:
  std::unique_ptr<EditorHarness> m_editor;
};

QTEST_MAIN(NamedControlsTest)
#include "named_controls_test.moc"
