// The main window: its controls, menus and toolbar; the page commands and XTabClick; the group
// list's width; Ctrl+X in text fields; context help; the Options dialog and the About box; the
// settings written at close.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "orlu_version.h"
#include "shell/about_box.h"
#include "shell/dialog_prompts.h"
#include "shell/help_window.h"
#include "shell/options_dialog.h"
#include "support/editor_harness.h"

using orlu::shell::MainPage;
using orlu::test::EditorHarness;
using Kind = orlu::test::ScriptedPrompts::Kind;

// Drives the main window the way a user would and checks what shows on the screen, in the settings
// and in the settings file. Qt Test runs the private slots in order; a slot ending in _data fills
// a table, and the slot of the same name then runs once per row and fetches its values. The class
// has no fields: apart from the font dialog test, every test builds its own EditorHarness, takes a
// window from Create() or Started() and finds controls by object name. Answers for dialogs are
// scripted through Prompts() and must be in place before the command that opens the dialog.
// Settings text must likewise be written before the window is made.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt asks the application to quit when the last window closes. Several tests close windows, and
  // that request must not cut short the event loops of the tests after them.
  void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }

  // One row per name, so that a missing control is reported under its own name and the others are
  // still tried. The names are looked up as widgets: menus such as File1 fit here, while actions
  // such as New1 have a table of their own below.
  void EveryNamedControlExists_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"PToolbar",  "SBNew",      "SBOpen",    "SBSave",      "SBAdd",       "SBIns",   "SBDel",
                             "SBCancel",  "SBCheck",    "SUseTable", "SUseMap",     "SBExit",      "XNote",   "Group",
                             "General",   "Briefing",   "GL",        "XTabGrp",     "XTabGen",     "XTabBrf", "XTab",
                             "PStat",     "StatusLine", "PClip",     "modif",       "File1",       "Page1",   "Other1",
                             "Help1",     "Options",    "Rg",        "SFont",       "BFont",       "CALoad",  "OKBtn",
                             "CancelBtn", "HelpBtn",    "AboutBox",  "ProgramIcon", "ProductName", "Version"})
      QTest::newRow(name) << QString(name);
  }

  void EveryNamedControlExists() {
    QFETCH(QString, name);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Create();
    // The dialogs are built on first use.
    (void)window.Options();
    (void)window.AboutBox();
    QVERIFY(editor.Find<QWidget>(name) != nullptr);
  }

  // An empty key sequence in a row is a demand too: that item must have no shortcut.
  void MenuItemsHaveTheirCaptionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("New") << "New1"
                         << "&New Mission" << QKeySequence("Ctrl+N");
    QTest::newRow("Open") << "Open1"
                          << "&Open Mission" << QKeySequence("F3");
    QTest::newRow("Save") << "Save1"
                          << "&Save Mission" << QKeySequence("F2");
    QTest::newRow("Save As") << "SaveAs1"
                             << "Save Mission &As" << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
    QTest::newRow("Exit") << "Exit1"
                          << "E&xit" << QKeySequence("Ctrl+X");
    QTest::newRow("Check Mission") << "CheckMission1"
                                   << "&Check Mission" << QKeySequence("F10");
    QTest::newRow("Options") << "Options1"
                             << "&Options" << QKeySequence("F9");
    QTest::newRow("Contents") << "Contents1"
                              << "&Contents" << QKeySequence();
    QTest::newRow("Tutorial") << "Tutorial1"
                              << "&Tutorial" << QKeySequence();
    QTest::newRow("About") << "About1"
                           << "About Orlu" << QKeySequence();
  }

  void MenuItemsHaveTheirCaptionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    EditorHarness editor;
    editor.Create();
    const auto* action = editor.Find<QAction>(name);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    // An action can exist with the right caption and shortcut and still be out of the user's
    // reach. Having an associated object shows that it was put into a menu, a toolbar or another
    // widget.
    QVERIFY(!action->associatedObjects().isEmpty());
  }

  // The menu item and the toolbar button are separate objects with separate names, so each is
  // asked for its own state.
  void CheckMissionIsEnabledInTheMenuAndTheToolbar() {
    EditorHarness editor;
    editor.Create();
    QVERIFY(editor.Find<QAction>("CheckMission1")->isEnabled());
    const auto* button = editor.Find<QWidget>("SBCheck");
    QVERIFY(button != nullptr);
    QVERIFY(button->isEnabled());
  }

  void TheMenuBarHoldsTheFiveMenus() {
    EditorHarness editor;
    editor.Create();
    QStringList titles;
    for (const QAction* menu : editor.Window().menuBar()->actions()) titles << menu->text();
    // The whole list is compared, so an extra, missing or moved menu fails as well as a wrong
    // caption.
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Page", "&Other", "&Help"}));
  }

  void ToolbarButtonsShowTheirHints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("SBNew") << "SBNew"
                           << "New Mission";
    QTest::newRow("SBOpen") << "SBOpen"
                            << "Open Mission";
    QTest::newRow("SBSave") << "SBSave"
                            << "Save Mission";
    QTest::newRow("SBAdd") << "SBAdd"
                           << "Add Group at the end";
    QTest::newRow("SBIns") << "SBIns"
                           << "Insert Group at current position";
    QTest::newRow("SBDel") << "SBDel"
                           << "Delete Group";
    QTest::newRow("SBCancel") << "SBCancel"
                              << "Discard Changes";
    QTest::newRow("SBCheck") << "SBCheck"
                             << "Check Mission";
    QTest::newRow("SUseTable") << "SUseTable"
                               << "Use Waypoints Table";
    QTest::newRow("SUseMap") << "SUseMap"
                             << "Use Waypoints Map";
    QTest::newRow("SBExit") << "SBExit"
                            << "Exit Orlu";
  }

  // The hint is read from the button's tooltip. The lookup asks for a QToolButton, so a control of
  // another kind under the same name does not satisfy it.
  void ToolbarButtonsShowTheirHints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    EditorHarness editor;
    editor.Create();
    const auto* button = editor.Find<QToolButton>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->icon().isNull());
  }

  // Follows a click on either button through to the checked state of both actions and to the
  // UseMap setting. The table goes first because a fresh window starts with the map chosen, so
  // both clicks change something.
  void TheWaypointButtonsAreOneGroup() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    editor.Find<QToolButton>("SUseTable")->click();
    QVERIFY(window.Actions().UseTable->isChecked() && !window.Actions().UseMap->isChecked());
    QVERIFY(!window.Settings().UseMap);
    editor.Find<QToolButton>("SUseMap")->click();
    QVERIFY(!window.Actions().UseTable->isChecked() && window.Actions().UseMap->isChecked());
    QVERIFY(window.Settings().UseMap);
  }

  // The tab numbers are the indexes of XTab, which are also those of the pages in XNote: 0 is
  // Group, 1 Mission, 2 Briefing.
  void TheGroupButtonsFollowTheTabSet_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Mission") << 1 << false;
    QTest::newRow("Briefing") << 2 << false;
    QTest::newRow("back to Group") << 0 << true;
  }

  void TheGroupButtonsFollowTheTabSet() {
    QFETCH(int, tab);
    QFETCH(bool, enabled);
    EditorHarness editor;
    editor.Started();
    auto* xtab = editor.Find<QTabBar>("XTab");
    // A tab bar reports only a change of its index, so the test first moves to some other tab. For
    // tab 0 it goes to 1 and then back to 0; without the detour the window would start on the
    // wanted tab and nothing would be exercised.
    xtab->setCurrentIndex(tab == 0 ? 1 : 0);
    xtab->setCurrentIndex(tab);
    QCOMPARE(editor.Find<QStackedWidget>("XNote")->currentIndex(), tab);
    for (const char* name : {"SBAdd", "SBIns", "SBDel"}) QCOMPARE(editor.Find<QToolButton>(name)->isEnabled(), enabled);
    // Discarding changes applies to the whole mission, so this button stays enabled on each of the
    // tabs tried, unlike the three group buttons.
    QVERIFY(editor.Find<QToolButton>("SBCancel")->isEnabled());
  }

  // Thirteen rows: six sub-pages of the group notebook, three of the mission notebook and four of
  // the briefing notebook. Ctrl with F1 to F12 covers twelve of them, and the last takes
  // Shift+F12. Ctrl+F8, for example, must lead to page 1 and there to index 1 of XTabGen.
  void PageCommandsShowTheirTab_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("notebook");
    QTest::addColumn<int>("subPage");
    const struct {
      const char* keys;
      int page;
      const char* notebook;
      int sub;
    } rows[] = {{"Ctrl+F1", 0, "XTabGrp", 0},  {"Ctrl+F2", 0, "XTabGrp", 1},  {"Ctrl+F3", 0, "XTabGrp", 2},
                {"Ctrl+F4", 0, "XTabGrp", 3},  {"Ctrl+F5", 0, "XTabGrp", 4},  {"Ctrl+F6", 0, "XTabGrp", 5},
                {"Ctrl+F7", 1, "XTabGen", 0},  {"Ctrl+F8", 1, "XTabGen", 1},  {"Ctrl+F9", 1, "XTabGen", 2},
                {"Ctrl+F10", 2, "XTabBrf", 0}, {"Ctrl+F11", 2, "XTabBrf", 1}, {"Ctrl+F12", 2, "XTabBrf", 2},
                {"Shift+F12", 2, "XTabBrf", 3}};
    for (const auto& row : rows)
      QTest::newRow(row.keys) << QKeySequence(row.keys) << row.page << QString(row.notebook) << row.sub;
  }

  // Sends the real keys rather than calling PageCommand, so the shortcut itself is tested along
  // with the three things that must agree afterwards: the tab bar, the page stack and the notebook
  // of that page.
  void PageCommandsShowTheirTab() {
    QFETCH(QKeySequence, keys);
    QFETCH(int, page);
    QFETCH(QString, notebook);
    QFETCH(int, subPage);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // Qt matches shortcuts against the active window, so keys sent before the window is active
    // could go unanswered.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    editor.Find<QListWidget>("GL")->setFocus();
    QTest::keySequence(&window, keys);
    QCOMPARE(editor.Find<QTabBar>("XTab")->currentIndex(), page);
    QCOMPARE(editor.Find<QStackedWidget>("XNote")->currentIndex(), page);
    QCOMPARE(editor.Find<QTabWidget>(notebook)->currentIndex(), subPage);
    // The group commands belong to page 0 alone. This shows that a page reached by key gets the
    // same treatment as one reached by clicking its tab.
    QCOMPARE(window.Actions().AddGroup->isEnabled(), page == 0);
  }

  // Uses the enabled state of AddGroup as a probe. The first command enters the Mission page and
  // disables the action; the test enables it by hand, and if it is still enabled after the second
  // command, the tab handler did not run again for a page already shown.
  void APageCommandForTheShownPageOnlyChangesTheSubPage() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.PageCommand(MainPage::Mission, 0);
    QVERIFY(!window.Actions().AddGroup->isEnabled());
    window.Actions().AddGroup->setEnabled(true);  // only XTabClick would change it back
    window.PageCommand(MainPage::Mission, 2);
    QCOMPARE(editor.Find<QTabWidget>("XTabGen")->currentIndex(), 2);
    QVERIFY(window.Actions().AddGroup->isEnabled());
  }

  // The expected width is the window's width less 470, with 250 as the limit: 600 gives 130, 719
  // gives 249 and 720 gives 250, while 1000 would give 530 and is held at 250. The rows 719 and
  // 720 sit on either side of the point where the limit takes over.
  void TheGroupListTakesItsWidth_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("listWidth");
    QTest::newRow("600") << 600 << 130;
    QTest::newRow("700") << 700 << 230;
    QTest::newRow("719") << 719 << 249;
    QTest::newRow("720") << 720 << 250;
    QTest::newRow("1000") << 1000 << 250;
  }

  void TheGroupListTakesItsWidth() {
    QFETCH(int, windowWidth);
    QFETCH(int, listWidth);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    auto* list = editor.Find<QListWidget>("GL");
    // Before any resize the list is as wide as this sample text in its own font plus 8 pixels. The
    // width is computed from the font in use, since the advance differs from one system to
    // another.
    QCOMPARE(list->width(), QFontMetrics(list->font()).horizontalAdvance("22 R&D FC To-phalion") + 8);
    window.resize(windowWidth, 480);
    // The new width is worked out in answer to the resize, so pending events are handled before
    // anything is measured.
    QCoreApplication::processEvents();
    // A minimum size or the window system could refuse the requested width. Checking it here keeps
    // such a refusal from looking like a wrong list width.
    QCOMPARE(window.width(), windowWidth);
    // Equal minimum and maximum widths pin the list, so the layout can neither stretch nor squeeze
    // it.
    QCOMPARE(list->maximumWidth(), listWidth);
    QCOMPARE(list->minimumWidth(), listWidth);
  }

  void TheGroupListKeepsItsPlaceWhileTheGroupNotebookIsHidden() {
    EditorHarness editor;
    editor.Started();  // a new mission: no groups, the notebook hidden
    QVERIFY(editor.Find<QTabWidget>("XTabGrp")->isHidden());
    auto* list = editor.Find<QListWidget>("GL");
    // A layout normally places its widgets on a later event. Activating it now makes the position
    // below current.
    list->parentWidget()->layout()->activate();
    // The list must start right at the left margin. Space shared out around it in place of the
    // hidden notebook would move it to the right.
    QCOMPARE(list->x(), list->parentWidget()->layout()->contentsMargins().left());
  }

  // Ctrl+X is the shortcut of Exit and also the usual key for cutting text. The focused text field
  // must get it first; with the focus on the group list, the same key closes the window.
  void CtrlXCutsInATextFieldAndExitsElsewhere() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    // The page is the parent of the field and deletes it along with itself. The layout made next
    // installs itself on the page through its constructor.
    auto* name = new QLineEdit("Alpha", &window.NotebookPage(MainPage::Group, 0));
    new QVBoxLayout(&window.NotebookPage(MainPage::Group, 0));
    window.NotebookPage(MainPage::Group, 0).layout()->addWidget(name);
    // A new mission has no groups and keeps this notebook hidden, and a field inside a hidden
    // notebook cannot take the focus.
    editor.Find<QTabWidget>("XTabGrp")->show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(name->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Alpha"));
    // The cut text alone would not prove that Exit stayed out of it; the window must still be
    // there.
    QVERIFY(window.isVisible());

    editor.Find<QListWidget>("GL")->setFocus();
    QTest::keyClick(editor.Find<QListWidget>("GL"), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
    // Text in the settings file shows that leaving by the shortcut goes through the same writing
    // of settings as closing the window.
    QVERIFY(!editor.SettingsText().isEmpty());
  }

  void HelpTopicsAndContextsResolve_data() {
    QTest::addColumn<QString>("topic");  // a name, or a context number
    QTest::addColumn<QString>("page");   // for names: the page it opens
    QTest::addColumn<QString>("anchor");
    QTest::newRow("XContents") << "XContents"
                               << "XContents.html"
                               << "";
    QTest::newRow("XTutorial") << "XTutorial"
                               << "XTutorial.html"
                               << "";
    QTest::newRow("XShell#options") << "XShell#options"
                                    << "XShell.html"
                                    << "options";
    QTest::newRow("XCheck#dialog") << "XCheck#dialog"
                                   << "XCheck.html"
                                   << "dialog";
    // These rows leave page and anchor empty, since the test works them out from the resources
    // present. The numbers in the 100s, 200s and 300s run over the sub-pages of XTabGrp, XTabGen
    // and XTabBrf, as the F1 test below shows with 106, 201 and 304.
    for (const int context : {2, 101, 102, 103, 104, 105, 106, 3, 201, 202, 203, 4, 301, 302, 303, 304}) {
      const QString number = QString::number(context);
      QTest::newRow(qPrintable("context " + number)) << number << ""
                                                     << "";
    }
  }

  // Every topic opens a page of the resources, at a section that page has; a context opens the
  // page its subsystem ships or else its section of the pages overview.
  void HelpTopicsAndContextsResolve() {
    QFETCH(QString, topic);
    QFETCH(QString, page);
    QFETCH(QString, anchor);
    EditorHarness editor;
    editor.Create();  // registers the help resources
    bool isNumber = false;
    // The topic column serves two kinds of rows. A name such as XContents does not convert, which
    // leaves isNumber false and selects the lookup by name.
    const int context = topic.toInt(&isNumber);
    const QUrl url = isNumber ? orlu::shell::HelpContextUrl(context) : orlu::shell::HelpTopicUrl(topic);
    if (isNumber) {
      // Context 101 is expected at 101.html with no anchor if that page is among the resources,
      // and otherwise at pages.html with the anchor context-101. A subsystem can thus add its page
      // without a change to the table.
      const bool own = QFile::exists(":/help/" + topic + ".html");
      page = own ? topic + ".html" : QString("pages.html");
      anchor = own ? QString() : "context-" + topic;
    }
    QCOMPARE(url.fileName(), page);
    QCOMPARE(url.fragment(), anchor);
    QFile file(":/help/" + page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    // The section is searched for as literal markup, so a help page must write its anchors in just
    // this form, with name as the first attribute and double quotes.
    if (!anchor.isEmpty()) QVERIFY(html.contains("<a name=\"" + anchor.toUtf8() + "\">"));
    for (const QByteArray& link : {QByteArray("XShell.html"), QByteArray("pages.html"), QByteArray("XTutorial.html")})
      if (html.contains("href=\"" + link)) QVERIFY(QFile::exists(":/help/" + link));
  }

  // Every link of every help page, the pages the subsystems ship included, opens a page of the
  // resources at a section that page has.
  void EveryHelpLinkLeadsToAPage() {
    EditorHarness editor;
    editor.Create();
    const QStringList pages = QDir(":/help").entryList({"*.html"}, QDir::Files);
    // Guards the loop below, which would pass without checking a thing if the resources were not
    // registered and the list were empty.
    QVERIFY(pages.contains("XContents.html") && pages.contains("101.html"));
    // Captures what stands between the double quotes. A link written with single quotes would not
    // be seen by this test.
    const QRegularExpression href("href=\"([^\"]*)\"");
    for (const QString& page : pages) {
      QFile file(":/help/" + page);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(file.readAll());
      for (auto match = href.globalMatch(html); match.hasNext();) {
        const QString link = match.next().captured(1);
        // Web addresses lie outside the resources and are not followed.
        if (link.startsWith("http")) continue;
        const qsizetype hash = link.indexOf('#');
        // Splits the link at the hash sign: pages.html#context-2 gives the target pages.html and
        // the section context-2. A link that begins with the hash sign leaves the target empty and
        // refers to the page it stands on.
        const QString target = hash < 0 ? link : link.left(hash);
        QFile linked(":/help/" + (target.isEmpty() ? page : target));
        QVERIFY2(linked.open(QIODevice::ReadOnly), qPrintable(page + " links to " + link));
        if (hash >= 0) {
          const QByteArray anchor = "<a name=\"" + link.mid(hash + 1).toUtf8() + "\">";
          QVERIFY2(linked.readAll().contains(anchor), qPrintable(page + " links to " + link));
        }
      }
    }
  }

  // An empty URL is how both lookups report a topic they do not know. The window is created first
  // so that the help resources are registered and cannot be the reason for the empty result.
  void UnknownHelpTopicsResolveToNothing() {
    EditorHarness editor;
    editor.Create();
    QVERIFY(orlu::shell::HelpTopicUrl("XNowhere").isEmpty());
    QVERIFY(orlu::shell::HelpContextUrl(999).isEmpty());
  }

  void HelpMenuOpensContentsAndTutorial() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.Actions().Contents1->trigger();
    QCOMPARE(window.Help().Source().fileName(), QString("XContents.html"));
    QVERIFY(window.Help().isVisible());
    // The source only tells which page was asked for. Text in the browser shows that the page was
    // loaded too.
    QVERIFY(!window.Help().findChild<QTextBrowser*>("HelpText")->toPlainText().isEmpty());
    // The help window is still open here, so the second command has to replace the page it shows.
    window.Actions().Tutorial1->trigger();
    QCOMPARE(window.Help().Source().fileName(), QString("XTutorial.html"));
  }

  void TheHelpWindowClosesFromTheKeyboardAndItsCloseButton_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Ctrl+W") << "Ctrl+W";
    // The value of this row is the object name of the button, which the test passes on to
    // findChild as it stands.
    QTest::newRow("Close button") << "HelpClose";
  }

  void TheHelpWindowClosesFromTheKeyboardAndItsCloseButton() {
    QFETCH(QString, how);
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    window.Actions().Contents1->trigger();
    orlu::shell::HelpWindow& help = window.Help();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* text = help.findChild<QTextBrowser*>("HelpText");
    // The text browser handles keys of its own. With the focus inside it, the test shows that
    // Escape and Ctrl+W still reach the help window.
    text->setFocus();
    if (how == "Escape") {
      QTest::keyClick(text, Qt::Key_Escape);
    } else if (how == "Ctrl+W") {
      QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    } else {
      auto* close = help.findChild<QPushButton*>(how);
      QVERIFY(close != nullptr);
      QTest::mouseClick(close, Qt::LeftButton);
    }
    QVERIFY(!help.isVisible());
    // Closing help must leave the main window open, also with Ctrl+W, which is sent to the help
    // window only.
    QVERIFY(window.isVisible());
  }

  void F1OpensTheTopicOfTheFocusedPage_data() {
    QTest::addColumn<QString>("focus");  // object name, or "tabs:NOTEBOOK:INDEX" for a notebook's tab row
    QTest::addColumn<int>("context");
    QTest::newRow("group list") << "GL" << 2;
    QTest::newRow("General tab page") << "XTabGrpGeneral" << 101;
    QTest::newRow("Map tab page") << "XTabGrpMap" << 106;
    QTest::newRow("Global Goals tab row") << "tabs:XTabGen:0" << 201;
    QTest::newRow("Questions tab row") << "tabs:XTabBrf:3" << 304;
  }

  // Puts the focus on one widget, presses F1 and compares the page shown with the one for the
  // expected context. A mission with groups is needed because the group notebook is hidden without
  // them, so the test is skipped where no mission corpus is at hand.
  void F1OpensTheTopicOfTheFocusedPage() {
    QFETCH(QString, focus);
    QFETCH(int, context);
    EditorHarness editor;
    const QString source = orlu::test::CorpusMission("B1M1FM.TIE");
    if (source.isEmpty()) QSKIP("no mission corpus");
    orlu::shell::TXOrlu& window = editor.Started({editor.Copy(source, "A.TIE")});  // notebooks shown
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* target = nullptr;
    if (focus.startsWith("tabs:")) {
      const QStringList parts = focus.split(':');
      auto* notebook = editor.Find<QTabWidget>(parts[1]);
      // For tabs:XTabBrf:3 the parts are the notebook and its index: the Briefing page is shown
      // with sub-page 3, and F1 on the tab row must then open context 304. The context thus
      // depends on the tab chosen, not just on the notebook.
      window.PageCommand(parts[1] == "XTabGen" ? MainPage::Mission : MainPage::Briefing, parts[2].toInt());
      target = notebook->tabBar();
    } else {
      target = editor.Find<QWidget>(focus);
      if (focus.startsWith("XTabGrp")) {
        auto* notebook = editor.Find<QTabWidget>("XTabGrp");
        // A page behind another tab is hidden and cannot hold the focus, so it is brought to the
        // front first.
        notebook->setCurrentWidget(target);
      }
    }
    target->setFocusPolicy(Qt::StrongFocus);
    target->setFocus();
    // The topic is chosen by the focused widget. If the focus did not arrive, the test stops here
    // instead of blaming the help lookup.
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_F1);
    QCOMPARE(window.Help().Source(), orlu::shell::HelpContextUrl(context));
  }

  // The settings are written before the window starts, since that is when they are read. UseMap=0
  // must appear as the table button being checked.
  void TheOptionsDialogShowsTheSettings() {
    EditorHarness editor;
    editor.WriteSettings("[Options]\nUseMap=0\nAutoload=1\nFontName=Arial\nFontSize=10\n");
    orlu::shell::TXOrlu& window = editor.Started();
    QString title, sample, sampleFamily;
    bool useTable = false, autoLoad = false;
    // The values are copied out and compared after the dialog is done: QCOMPARE leaves its
    // function with a plain return, which a lambda returning a result does not allow.
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      title = dialog.windowTitle();
      useTable = dialog.findChild<QRadioButton*>("RgUseTable")->isChecked();
      autoLoad = dialog.findChild<QCheckBox*>("CALoad")->isChecked();
      sample = dialog.findChild<QLabel*>("SFont")->text();
      // The label names the font and is also drawn in it, so its text and its own font are checked
      // separately.
      sampleFamily = dialog.findChild<QLabel*>("SFont")->font().family();
      dialog.reject();
      return dialog.result();
    });
    window.Options1Click();
    QCOMPARE(title, QString("Orlu Options"));
    QVERIFY(useTable);
    QVERIFY(autoLoad);
    QCOMPARE(sample, QString("Arial 10"));
    QCOMPARE(sampleFamily, QString("Arial"));
  }

  // The Options dialog's Help button opens help the user can read and move about in while the
  // dialog stays open.
  void HelpFromTheOptionsDialogWorksWhileItIsOpen() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QUrl shown, afterClick;
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      // Queued before exec() and run by the event loop that exec() starts, so the help button is
      // pressed while the dialog is really modal. The other Options tests work on the dialog's
      // controls without running that loop.
      QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QPushButton*>("HelpBtn")->click();
        orlu::shell::HelpWindow& help = window.Help();
        shown = help.Source();
        // If the help window does not appear, afterClick stays empty and the last comparison fails
        // instead of the test hanging.
        if (QTest::qWaitForWindowExposed(&help)) {
          // Through the window system, which holds back input from windows a dialog blocks.
          const auto* contents = help.findChild<QPushButton*>("HelpContents");
          QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, contents->mapTo(&help, contents->rect().center()));
          afterClick = help.Source();
        }
        // Ends the loop of exec(). Without it the call below would not return.
        dialog.reject();
      });
      return dialog.exec();
    });
    window.Options1Click();
    QCOMPARE(shown, orlu::shell::HelpTopicUrl("XShell#options"));
    QCOMPARE(afterClick, orlu::shell::HelpTopicUrl("XContents"));
  }

  // Sets each choice through the dialog's own controls and then looks for the result in the window
  // font, the settings and the toolbar action. The font answer is queued first because the click
  // on BFont uses it up.
  void OptionsOkTakesTheChoices() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QFont chosen("Courier New");
    chosen.setPointSize(12);
    chosen.setItalic(true);
    editor.Prompts().AnswerFont(chosen);
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      dialog.findChild<QRadioButton*>("RgUseTable")->setChecked(true);
      dialog.findChild<QCheckBox*>("CALoad")->setChecked(true);
      dialog.findChild<QPushButton*>("BFont")->click();
      dialog.findChild<QPushButton*>("OKBtn")->click();
      return dialog.result();
    });
    window.Options1Click();
    QCOMPARE(window.font().family(), QString("Courier New"));
    QCOMPARE(window.font().pointSize(), 12);
    QVERIFY(window.font().italic());
    QVERIFY(window.Settings().Autoload);
    QVERIFY(!window.Settings().UseMap);
    QVERIFY(window.Actions().UseTable->isChecked());
    // The same dialog object is used again, so its sample still shows what was accepted: family
    // and size, without a word on the italic style.
    QCOMPARE(window.Options().findChild<QLabel*>("SFont")->text(), QString("Courier New 12"));
  }

  // Each choice made in the dialog differs from the starting state: table against map, autoload
  // off against on, and another font at 20 points. A value that slipped through Cancel would
  // therefore show.
  void OptionsCancelChangesNothing() {
    EditorHarness editor;
    editor.WriteSettings("[Options]\nAutoload=1\n");
    orlu::shell::TXOrlu& window = editor.Started();
    const orlu::shell::EditorSettings before = window.Settings();
    const QFont fontBefore = window.font();
    QFont chosen("Courier New");
    chosen.setPointSize(20);
    editor.Prompts().AnswerFont(chosen);
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      dialog.findChild<QRadioButton*>("RgUseTable")->setChecked(true);
      dialog.findChild<QCheckBox*>("CALoad")->setChecked(false);
      dialog.findChild<QPushButton*>("BFont")->click();
      dialog.findChild<QPushButton*>("CancelBtn")->click();
      return dialog.result();
    });
    window.Options1Click();
    QVERIFY(window.Settings() == before);
    // The comparison above would also hold if the settings file had not been read. This line shows
    // that the starting state really came from it.
    QVERIFY(window.Settings().Autoload);
    QCOMPARE(window.font(), fontBefore);
    QVERIFY(window.Actions().UseMap->isChecked());
  }

  // The system's font dialog opens with the editor font as it is, bold included, so that choosing
  // only a size keeps the rest.
  void TheFontDialogOpensWithTheCurrentFontAndItsBold_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    // The system replaces a family it does not have, so the test compares only weight and size,
    // which must survive the replacement.
    QTest::newRow("the default, bold, not installed") << "MS Sans Serif" << true;
    QTest::newRow("installed, bold") << "DejaVu Sans" << true;
    QTest::newRow("installed, regular") << "DejaVu Sans" << false;
  }
  void TheFontDialogOpensWithTheCurrentFontAndItsBold() {
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFont current(family);
    current.setPointSize(9);
    current.setBold(bold);
    std::optional<QFont> shown;
    // GetFont blocks until its dialog closes, so the helper that notes the font and accepts the
    // dialog has to be queued beforehand. It runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&shown] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFontDialog*>(top); dialog && dialog->isVisible()) {
          shown = dialog->currentFont();
          dialog->accept();
        }
      }
    });
    // The real prompts, not the scripted ones: this test is about what is handed to Qt's font
    // dialog. It needs no main window and passes a null parent.
    orlu::shell::DialogPrompts prompts;
    const std::optional<QFont> chosen = prompts.GetFont(nullptr, current);
    QVERIFY(shown.has_value());
    QCOMPARE(shown->bold(), bold);
    QCOMPARE(shown->pointSize(), 9);
    QVERIFY(chosen.has_value());
    // Accepting without a change must return the bold state that went in, true or false.
    QCOMPARE(chosen->bold(), bold);
  }

  // An empty answer stands for a cancelled font dialog. OK is pressed afterwards, so the test also
  // covers the step in which the untouched sample is taken into the settings: they must still
  // equal a default font setting, shown as MS Sans Serif 8.
  void ACancelledFontDialogKeepsTheSample() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    editor.Prompts().AnswerFont(std::nullopt);
    editor.Prompts().AnswerModal([](QDialog& dialog) {
      dialog.findChild<QPushButton*>("BFont")->click();
      dialog.findChild<QPushButton*>("OKBtn")->click();
      return dialog.result();
    });
    window.Options1Click();
    QCOMPARE(window.Options().findChild<QLabel*>("SFont")->text(), QString("MS Sans Serif 8"));
    QVERIFY(window.Settings().EditorFont == orlu::shell::EditorFontSetting{});
  }

  void TheAboutBoxShowsTheProgram() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QStringList texts;
    bool picture = false;
    // The contents are read before the button is clicked, while the box is being shown, and are
    // compared after About1Click returns.
    editor.Prompts().AnswerModal([&](QDialog& dialog) {
      for (const char* name : {"ProductName", "Version", "Comments"}) texts << dialog.findChild<QLabel*>(name)->text();
      picture = !dialog.findChild<QLabel*>("ProgramIcon")->pixmap().isNull();
      dialog.findChild<QPushButton*>("OKButton")->click();
      return dialog.result();
    });
    window.About1Click();
    QCOMPARE(editor.Prompts().Log().back().text, QString("About Orlu"));
    QCOMPARE(texts.mid(0, 2), (QStringList{"Orlu", "Version " ORLU_VERSION}));
    // The comments are free to change, so they only have to be there. Using value() gives an empty
    // string instead of an invalid access if the list is too short.
    QVERIFY(!texts.value(2).isEmpty());
    QVERIFY(picture);
    QCOMPARE(window.AboutBox().result(), int{QDialog::Accepted});
  }

  // A key already in the file keeps its place and gets its new value: FontSize=0x0A is read as 10
  // and written back in decimal. Keys that were not there are added at the end of their section,
  // ahead of the blank line before [Mine]. Toolbar and the whole of [Mine] are unknown to the
  // editor and must come through unchanged. The ten keys are MissionDir and the nine in [Options]
  // other than Toolbar.
  void CloseWritesTheTenKeysAndKeepsTheRest() {
    EditorHarness editor;
    editor.WriteSettings(
        "[Directories]\nMissionDir=c:\\missions\\tie\n\n[Options]\nFontSize=0x0A\nToolbar=big\n\n[Mine]\nX=1\n");
    orlu::shell::TXOrlu& window = editor.Started();
    // Gives one setting a value other than its default, so that UseMap=0 in the expected text
    // proves the current state is written.
    editor.Find<QToolButton>("SUseTable")->click();
    QVERIFY(window.close());
    QCOMPARE(editor.SettingsText(), QByteArray("[Directories]\nMissionDir=c:\\missions\\tie\n\n"
                                               "[Options]\nFontSize=10\nToolbar=big\nUseMap=0\nFontName=MS Sans Serif\n"
                                               "FontBold=1\nFontItalic=0\nFontUnderline=0\nFontStrikeOut=0\n"
                                               "FontColor=0\nAutoload=0\n\n"
                                               "[Mine]\nX=1\n"));
  }

  // The one way a mission is marked changed: a step of the document, or text typed and pending.
  void AnEditOfTheDocumentMarksTheMissionChanged() {
    EditorHarness editor;
    orlu::shell::TXOrlu& window = editor.Started();
    QLineEdit field;
    // Only pending text is involved here, and the function that would apply it does nothing. The
    // mission must count as changed even so, and no longer once the pending text is discarded.
    // After that, a real change of the document has to set the mark again from a clean state.
    window.Document().Type(&field, {orlu::shell::DocumentChange::Kind::GoalSets}, QStringLiteral("Typed"),
                           [](orlu::store::MissionTables&) {});
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(editor.ModifText(), QString("Changed"));
    window.Document().DiscardPending();
    QVERIFY(!window.ModifiedFlag());
    editor.ChangeMission();
    QVERIFY(window.ModifiedFlag());
    QCOMPARE(editor.ModifText(), QString("Changed"));
  }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
