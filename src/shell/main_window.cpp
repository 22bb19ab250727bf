// TXOrlu: building the main window, start-up, the page commands, closing and the file commands.
#include "shell/main_window.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/about_box.h"
#include "shell/editor_font.h"
#include "shell/help_window.h"
#include "shell/mission_drop.h"
#include "shell/mission_file_watch.h"
#include "shell/mission_files.h"
#include "shell/options_dialog.h"
#include "shell/program_icon.h"
#include "shell/recent_files.h"
#include "shell/recovery.h"
#include "shell/shortcuts.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"
#include "widgets/choice_popup.h"
#include "widgets/latin1.h"
#include "widgets/list_popup.h"
#include "widgets/text_field_keys.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitShellResources() { Q_INIT_RESOURCE(shell); }

namespace orlu::shell {
namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kStatusLineWidth = 348;
constexpr int kModifWidth = 115;
// FormResize: the group list is this wide from this window width on, and narrower by the window's
// loss of width below it.
constexpr int kWideWindow = 720;
constexpr int kWideGroupList = 250;
// 720 - 470 = 250, so both width rules meet at kWideWindow without a jump. A window 640 wide gives
// the list 170, and from 470 down the width is 0.
constexpr int kGroupListAllowance = 470;
// The group list's width at the first activation: this line in its font, plus a margin.
constexpr const char* kWidestGroupLabel = "22 R&D FC To-phalion";
constexpr int kGroupListMargin = 8;

constexpr const char* kChangedText = "Changed";

struct TabEntry {
  const char* caption;
  const char* objectName;
  int helpContext;
};

// One notebook and the XNote page around it. The position of an entry in `tabs` is the tab's
// index, which kPageCommands and PageCommand use to name it, so moving a tab means changing the
// sub-page numbers too.
struct NotebookEntry {
  const char* name;
  const char* pageName;  // the XNote page holding the notebook
  int helpContext;
  std::vector<TabEntry> tabs;
};

// Entry i belongs to the MainPage with value i: BuildPages stores its notebook in m_notebooks[i],
// and Notebook() looks it up there by the enum's value. The table is a function's static because
// its vectors are filled at run time, at the first call.
const std::array<NotebookEntry, kMainPageCount>& Notebooks() {
  static const std::array<NotebookEntry, kMainPageCount> notebooks = {{
      {"XTabGrp",
       "Group",
       2,
       {{"General", "XTabGrpGeneral", 101},
        {"Arrival", "XTabGrpArrival", 102},
        {"Assignments", "XTabGrpAssignments", 103},
        {"Waypoints", "XTabGrpWaypoints", 104},
        {"Goals", "XTabGrpGoals", 105},
        {"Map", "XTabGrpMap", 106}}},
      {"XTabGen",
       "General",
       3,
       {{"Global Goals", "XTabGenGlobalGoals", 201},
        {"Inflight Messages", "XTabGenInflightMessages", 202},
        {"Completion and Faction", "XTabGenCompletion", 203}}},
      {"XTabBrf",
       "Briefing",
       4,
       {{"Commands", "XTabBrfCommands", 301},
        {"Tags", "XTabBrfTags", 302},
        {"Messages", "XTabBrfMessages", 303},
        {"Questions", "XTabBrfQuestions", 304}}},
  }};
  return notebooks;
}

// `subPage` is a tab index in the notebook of `page`. {Group, 3}, for example, opens the fourth
// tab of XTabGrp, Waypoints. The object name does double duty: ShortcutOf takes it to find the
// key, and the action carries it for findChild.
struct PageCommandEntry {
  MainPage page;
  int subPage;
  const char* caption;
  const char* objectName;  // its key is the shortcut table's
};

constexpr std::array<PageCommandEntry, 13> kPageCommands = {{
    {MainPage::Group, 0, "General", "General1"},
    {MainPage::Group, 1, "Arrival", "Arrival1"},
    {MainPage::Group, 2, "Assignments", "Assignments1"},
    {MainPage::Group, 3, "Waypoints", "Waypoints1"},
    {MainPage::Group, 4, "Goals", "Goals1"},
    {MainPage::Group, 5, "Map", "Map1"},
    {MainPage::Mission, 0, "Global Goals", "GlobalGoals1"},
    {MainPage::Mission, 1, "Inflight Messages", "InflightMessages1"},
    {MainPage::Mission, 2, "Completion Messages", "CompletionMessages1"},
    {MainPage::Briefing, 0, "Commands", "Commands1"},
    {MainPage::Briefing, 1, "Tags", "Tags1"},
    {MainPage::Briefing, 2, "Messages", "Messages1"},
    {MainPage::Briefing, 3, "Questions", "Questions1"},
}};

// Used twice, in MainPage order: as the submenus of the Page menu and as the captions of XTab. The
// index of an XTab tab is cast straight to MainPage, so the order here must follow the enum.
constexpr std::array<const char*, kMainPageCount> kMainPageMenus = {"Group", "Mission", "Briefing"};

// The store and the settings hold file names as encoded bytes, the window as QString. Crossing
// over through this pair keeps one encoding for both directions, which matters where names are
// compared, as in MissionChangedOnDisk.
QString FromFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }
std::string ToFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Whether a text field has typing of its own to undo (or redo).
bool FieldCanStep(const QObject* field, bool undo) {
  // A spin box keeps its typing in a child line edit, so that child is asked instead. Without one
  // the pointer becomes null, the casts below give null as well, and the answer is false.
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field)) field = spin->findChild<QLineEdit*>();
  if (const auto* line = qobject_cast<const QLineEdit*>(field))
    return undo ? line->isUndoAvailable() : line->isRedoAvailable();
  // Stays null for a widget that is none of these text fields; the result is then false, which
  // leaves the key to the mission's own steps.
  const QTextDocument* text = nullptr;
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) text = plain->document();
  if (const auto* rich = qobject_cast<const QTextEdit*>(field)) text = rich->document();
  return text && (undo ? text->isUndoAvailable() : text->isRedoAvailable());
}

// The owner deletes the action. The object name is more than a label: InstallPages finds Find1 and
// References1 by it. Without a hint Qt derives the tool tip from the text.
QAction* MakeAction(QObject* owner, const char* name, const QString& text, const QString& hint = {}) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QLatin1String(name));
  if (!hint.isEmpty()) action->setToolTip(hint);
  return action;
}

}  // namespace

// Builds the path without creating the folder or the file. With a configuration folder of
// /home/u/.config the result is /home/u/.config/orlu/ORLU.INI.
std::filesystem::path DefaultSettingsPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(ToFileName(folder)) / "orlu" / "ORLU.INI";
}

// Members are initialised in the order the class declares them, not in the order of this list.
// m_context is built from *m_document, *m_choices and *m_listPopup, so those three must be
// declared before it; otherwise it would dereference pointers that are not set yet.
TXOrlu::TXOrlu(store::MissionStore& store, vocabulary::Vocabulary& vocabulary, UserPrompts& prompts, StartOptions start,
               QWidget* parent)
    : QMainWindow(parent),
      m_store(store),
      m_vocabulary(vocabulary),
      m_prompts(prompts),
      m_document(std::make_unique<MissionDocument>(store)),
      m_choices(std::make_unique<groups::ChoicePopup>(*this, store, vocabulary)),
      m_listPopup(std::make_unique<ListPopup>(*this)),
      m_context{store, *m_document, vocabulary, m_settings, prompts, *this, *m_choices, *m_listPopup},
      m_settingsPath(std::move(start.settingsFile)),
      m_arguments(std::move(start.arguments)),
      m_recoveryFolder(FromFileName(start.recoveryFolder.string())) {
  InitShellResources();
  setObjectName(QStringLiteral("XOrlu"));
  SetCaption(QLatin1String(kApplicationTitle));
  // The program's icon where main has set it, so that its sizes are painted once.
  const QIcon programIcon = QGuiApplication::windowIcon();
  setWindowIcon(programIcon.isNull() ? ProgramIcon() : programIcon);

  // FormCreate: the settings file, then the controls' start state.
  if (Result<SettingsFile> read = SettingsFile::Read(m_settingsPath)) {
    m_settingsFile = std::move(*read);
  } else {
    // Writing it would replace keys this program could not see: it stays as it is.
    m_settingsReadError = ErrorText(read.error()) + QStringLiteral(". Settings are not saved.");
    // With this false UpdateSettingsFile returns at once, for start-up, opening and closing alike.
    // The message waits in m_settingsReadError until FormActivate can show it over a visible
    // window.
    m_settingsWritable = false;
  }
  // The order matters. BuildToolbar creates the actions BuildMenus puts in the menus, BuildMenus
  // creates m_recent, which is read below, and BuildPages creates the notebooks and XTab that the
  // start state is set on.
  BuildToolbar();
  BuildMenus();
  BuildPages();
  BuildStatusBar();

  // Just the mission folder and the recent files are taken from the settings file now. The other
  // start-up settings follow in FormActivate, through ReadActivationSettings.
  m_settings.MissionDir = ReadMissionDir(m_settingsFile);
  m_recent->Read(m_settingsFile);
  for (QTabWidget* notebook : m_notebooks) notebook->setCurrentIndex(0);
  m_xnote->setCurrentIndex(0);
  m_xtab->hide();
  SetStatus(QStringLiteral("No file loaded"));

  connect(&Modified(), &ModifiedState::modifiedChanged, this, [this](bool modified) {
    m_modif->setText(modified ? QLatin1String(kChangedText) : QString());
    ShowCaption();
  });

  resize(kWindowWidth, kWindowHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The rectangle starts at the origin with the window's size and is then centred in the usable
    // part of the screen. On a usable area of 1920 by 1080 a 640 by 480 window lands at (640,
    // 300).
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  // Needs the notebooks, the actions and the Find1 and References1 menu entries, so it follows the
  // Build steps. ConnectDocument comes next: from then on document changes are passed to the pages
  // installed here.
  InstallPages();
  ConnectDocument();
  m_watch = new MissionFileWatch(this);
  // Queued: the question waits until the command that is running (a save, a dialog) is done.
  connect(m_watch, &MissionFileWatch::changedOnDisk, this, &TXOrlu::MissionChangedOnDisk, Qt::QueuedConnection);
  // An empty folder in the start options selects the default one. The copies are offered later, by
  // FormActivate, once the settings have been read and the window is shown.
  m_recovery = std::make_unique<RecoveryCopies>(
      *m_document, m_settings, m_recoveryFolder.isEmpty() ? RecoveryCopies::DefaultFolder() : m_recoveryFolder);

  new MissionDrop(*this, [this](const DroppedMission& dropped) {
    // A drop of one file keeps the status line OpenMission wrote, and so does a cancelled or
    // failed one. With two others the line becomes "Loaded <name>. The 2 other dropped files were
    // not opened."
    if (OpenChosenMission(dropped.fileName) != OpenOutcome::Opened || dropped.others == 0) return;
    const QString name = QFileInfo(dropped.fileName).fileName();
    SetStatus(
        dropped.others == 1
            ? QStringLiteral("Loaded %1. The other dropped file was not opened.").arg(name)
            : QStringLiteral("Loaded %1. The %2 other dropped files were not opened.").arg(name).arg(dropped.others));
  });

  // Options and About are built when first opened (Options(), AboutBox()).
}

// The members are destroyed after this body and before the QObject base cuts its connections.
// Without these calls, a signal sent while the pages or the document go would run a slot or lambda
// of a window that is already partly gone; the place source captures `this` in the same way.
TXOrlu::~TXOrlu() {
  // The pages go before the document; nothing they do while going is an edit.
  m_document->disconnect(this);
  Modified().disconnect(this);
  m_document->History().disconnect(this);
  m_document->SetPlaceSource(nullptr);
}

// Wires the document to the window: changes go out to the pages, undo and redo bring back the
// place they belong to, and the two step commands follow the history. It runs once, from the
// constructor, after InstallPages.
void TXOrlu::ConnectDocument() {
  MissionDocument& document = *m_document;
  document.SetPlaceSource([this] { return CurrentPlace(); });
  connect(&document, &MissionDocument::changed, this, [this](const DocumentChange& change) {
    // The vocabulary takes the new names before the loop below tells the pages, so a page that
    // reads names while handling the change finds the current ones. A change that carries an
    // origin does not renew them here.
    if (change.Touches(DocumentChange::Kind::FactionNames) && change.origin == nullptr)
      m_vocabulary.ApplyFactionNames(m_store.Tables().FactionNames);
    for (const auto& page : m_pages)
      if (page) page->DocumentChanged(change);
  });
  connect(&document, &MissionDocument::placeRestored, this, &TXOrlu::ShowPlace);
  QUndoStack& history = document.History();
  // Two loops, because the list needs one type of member pointer: these signals carry a bool, the
  // text signals a QString. ShowStepCommands takes no argument, so Qt drops the value, and the
  // method reads the whole state afresh.
  for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
    connect(&history, signal, this, &TXOrlu::ShowStepCommands);
  for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
    connect(&history, signal, this, &TXOrlu::ShowStepCommands);
  // ShowStepCommands also looks at the pending edit, which the undo stack's signals do not report.
  // This connection refreshes the commands when the modified state turns.
  connect(&Modified(), &ModifiedState::modifiedChanged, this, &TXOrlu::ShowStepCommands);
  connect(m_actions.Undo1, &QAction::triggered, &document, &MissionDocument::Undo);
  connect(m_actions.Redo1, &QAction::triggered, &document, &MissionDocument::Redo);
  // In a text field the keys undo and redo its typing, as they do in any text field, while it has
  // typing of its own to take back; then they undo and redo the mission's steps.
  const QKeySequence undoKey = m_actions.Undo1->shortcut();
  // Two keys are handed over, so a key that is not undoKey is the redo key. Both are copied from
  // the actions now: BuildToolbar must have set them, and a shortcut changed afterwards would not
  // be followed.
  new groups::TextFieldKeys(
      {undoKey, m_actions.Redo1->shortcut()},
      [undoKey](const QObject* field, const QKeySequence& key) { return FieldCanStep(field, key == undoKey); }, this);
  ShowStepCommands();
}

// m_caption keeps the text without the mark. ShowCaption can then add or drop the "*" whenever the
// modified state changes, without having to take an old one off first.
void TXOrlu::SetCaption(const QString& caption) {
  m_caption = caption;
  ShowCaption();
}

void TXOrlu::ShowCaption() {
  // An unsaved mission is marked in the caption, as desktop editors do.
  setWindowTitle(ModifiedFlag() ? m_caption + QLatin1Char('*') : m_caption);
}

// Works out text and state of both commands from the document alone, so it may be called at any
// time after BuildToolbar. With a pending edit of no name the menu reads "&Undo Edit" and a plain,
// disabled "&Redo"; with nothing pending and an undo text of "Move" it reads "&Undo Move".
void TXOrlu::ShowStepCommands() {
  // A pending edit is the step Undo takes back first (it is committed, then undone); a redo would
  // lose it, as any new step ends what could be redone.
  const ModifiedState& modified = m_document->Modified();
  const QUndoStack& history = m_document->History();
  const bool pending = modified.PendingEdit();
  const auto caption = [](const QString& prefix, const QString& step) {
    return step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step;
  };
  const QString pendingName = modified.PendingName().isEmpty() ? tr("Edit") : modified.PendingName();
  m_actions.Undo1->setEnabled(pending || history.canUndo());
  m_actions.Undo1->setText(caption(tr("&Undo"), pending ? pendingName : history.undoText()));
  m_actions.Redo1->setEnabled(!pending && history.canRedo());
  m_actions.Redo1->setText(caption(tr("&Redo"), pending ? QString() : history.redoText()));
}

// The document calls this through its place source to learn where the user is. Each installed page
// adds its own place, also those not on screen; the slot of a page that is not installed keeps its
// default value.
EditorPlace TXOrlu::CurrentPlace() const {
  EditorPlace place;
  place.page = CurrentMainPage();
  place.tab = Notebook(place.page).currentIndex();
  place.group = m_store.CurrentGroup();
  for (int i = 0; i < kMainPageCount; ++i)
    if (const EditorPage* page = Page(static_cast<MainPage>(i))) place.pages[static_cast<size_t>(i)] = page->Place();
  return place;
}

void TXOrlu::ShowPlace(const EditorPlace& place) {
  // The main page is switched first, so the PageLeft and PageShown calls of XTabClick are over
  // before the pages are moved to their recorded places. A place set earlier could be disturbed by
  // them.
  PageCommand(place.page, place.tab);
  for (int i = 0; i < kMainPageCount; ++i)
    if (EditorPage* page = Page(static_cast<MainPage>(i))) page->ShowPlace(place.pages[static_cast<size_t>(i)]);
}

// Creates the shared actions as well as the toolbar, including those that appear in menus alone,
// such as SaveAs1 and Options1. Not all are connected here: Undo1 and Redo1 get their slots in
// ConnectDocument, CheckMission1 in InstallPages, and the group actions are handed to the group
// editor there.
void TXOrlu::BuildToolbar() {
  m_toolbar = new QToolBar(QStringLiteral("Toolbar"), this);
  m_toolbar->setObjectName(QStringLiteral("PToolbar"));
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);
  m_toolbar->setIconSize(QSize(16, 16));
  addToolBar(Qt::TopToolBarArea, m_toolbar);

  ShellActions& a = m_actions;
  a.New1 = MakeAction(this, "New1", QStringLiteral("&New Mission"), QStringLiteral("New Mission"));
  a.New1->setShortcuts(ShortcutsOf("New1"));
  a.Open1 = MakeAction(this, "Open1", QStringLiteral("&Open Mission"), QStringLiteral("Open Mission"));
  a.Open1->setShortcuts(ShortcutsOf("Open1"));
  a.Save1 = MakeAction(this, "Save1", QStringLiteral("&Save Mission"), QStringLiteral("Save Mission"));
  a.Save1->setShortcuts(ShortcutsOf("Save1"));
  a.SaveAs1 = MakeAction(this, "SaveAs1", QStringLiteral("Save Mission &As"));
  a.SaveAs1->setShortcuts(ShortcutsOf("SaveAs1"));
  a.Undo1 = MakeAction(this, "Undo1", tr("&Undo"));
  a.Undo1->setShortcut(ShortcutOf("Undo1"));
  a.Undo1->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowBack));
  a.Redo1 = MakeAction(this, "Redo1", tr("&Redo"));
  a.Redo1->setShortcut(ShortcutOf("Redo1"));
  a.Redo1->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowForward));
  a.Exit1 = MakeAction(this, "Exit1", QStringLiteral("E&xit"), QStringLiteral("Exit Orlu"));
  // Ctrl+X: a text field with the focus takes it as Cut before the shortcut sees it.
  a.Exit1->setShortcuts(ShortcutsOf("Exit1"));
  a.AddGroup = MakeAction(this, "AddGroup", QStringLiteral("Add Group"), QStringLiteral("Add Group at the end"));
  a.InsertGroup = MakeAction(this, "InsertGroup", QStringLiteral("Insert Group"),
                             QStringLiteral("Insert Group at current position"));
  a.DeleteGroup = MakeAction(this, "DeleteGroup", QStringLiteral("Delete Group"), QStringLiteral("Delete Group"));
  a.DiscardChanges =
      MakeAction(this, "DiscardChanges", QStringLiteral("Discard Changes"), QStringLiteral("Discard Changes"));
  a.CheckMission1 =
      MakeAction(this, "CheckMission1", QStringLiteral("&Check Mission"), QStringLiteral("Check Mission"));
  a.CheckMission1->setShortcut(ShortcutOf("CheckMission1"));
  a.Options1 = MakeAction(this, "Options1", QStringLiteral("&Options"));
  a.Options1->setShortcut(ShortcutOf("Options1"));
  a.Preview1 = MakeAction(this, "Preview1", QStringLiteral("Briefing &Preview"));
  a.Preview1->setShortcut(ShortcutOf("Preview1"));
  a.UseTable =
      MakeAction(this, "UseTable", QStringLiteral("Use Waypoints Table"), QStringLiteral("Use Waypoints Table"));
  a.UseMap = MakeAction(this, "UseMap", QStringLiteral("Use Waypoints Map"), QStringLiteral("Use Waypoints Map"));
  a.Contents1 = MakeAction(this, "Contents1", QStringLiteral("&Contents"));
  a.Tutorial1 = MakeAction(this, "Tutorial1", QStringLiteral("&Tutorial"));
  a.About1 = MakeAction(this, "About1", QStringLiteral("About Orlu"));

  a.UseTable->setCheckable(true);
  a.UseMap->setCheckable(true);
  auto* waypointMode = new QActionGroup(this);
  waypointMode->setExclusive(true);
  waypointMode->addAction(a.UseTable);
  waypointMode->addAction(a.UseMap);
  // Checked before the toggled signal is connected at the end of this method, so this starting
  // state does not write to m_settings. ShowWaypointMode sets the button from the settings later.
  a.UseMap->setChecked(true);

  // The toolbar makes a button for an action when the action is added, so widgetForAction gives
  // nothing to name before addAction. The name goes on the button; the action keeps its own.
  const auto addButton = [this](QAction* action, const char* name, ToolbarPicture picture) {
    action->setIcon(ToolbarIcon(picture));
    m_toolbar->addAction(action);
    m_toolbar->widgetForAction(action)->setObjectName(QLatin1String(name));
  };
  addButton(a.New1, "SBNew", ToolbarPicture::New);
  addButton(a.Open1, "SBOpen", ToolbarPicture::Open);
  addButton(a.Save1, "SBSave", ToolbarPicture::Save);
  m_toolbar->addSeparator();
  m_toolbar->addAction(a.Undo1);
  m_toolbar->widgetForAction(a.Undo1)->setObjectName(QStringLiteral("SBUndo"));
  m_toolbar->addAction(a.Redo1);
  m_toolbar->widgetForAction(a.Redo1)->setObjectName(QStringLiteral("SBRedo"));
  m_toolbar->addSeparator();
  addButton(a.AddGroup, "SBAdd", ToolbarPicture::Add);
  addButton(a.InsertGroup, "SBIns", ToolbarPicture::Insert);
  addButton(a.DeleteGroup, "SBDel", ToolbarPicture::Delete);
  m_toolbar->addSeparator();
  addButton(a.DiscardChanges, "SBCancel", ToolbarPicture::Discard);
  m_toolbar->addSeparator();
  addButton(a.CheckMission1, "SBCheck", ToolbarPicture::Check);
  m_toolbar->addSeparator();
  addButton(a.UseTable, "SUseTable", ToolbarPicture::UseTable);
  addButton(a.UseMap, "SUseMap", ToolbarPicture::UseMap);
  // An empty widget that takes up all spare width and so pushes the Exit button to the far end of
  // the toolbar.
  auto* gap = new QWidget(m_toolbar);
  gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_toolbar->addWidget(gap);
  addButton(a.Exit1, "SBExit", ToolbarPicture::Exit);

  connect(a.New1, &QAction::triggered, this, &TXOrlu::New1Click);
  connect(a.Open1, &QAction::triggered, this, &TXOrlu::Open1Click);
  connect(a.Save1, &QAction::triggered, this, &TXOrlu::Save1Click);
  connect(a.SaveAs1, &QAction::triggered, this, &TXOrlu::SaveAs1Click);
  connect(a.Exit1, &QAction::triggered, this, &TXOrlu::Exit1Click);
  connect(a.DiscardChanges, &QAction::triggered, this, &TXOrlu::SBCancelClick);
  connect(a.Options1, &QAction::triggered, this, &TXOrlu::Options1Click);
  connect(a.Contents1, &QAction::triggered, this, &TXOrlu::Contents1Click);
  connect(a.Tutorial1, &QAction::triggered, this, &TXOrlu::Tutorial1Click);
  connect(a.About1, &QAction::triggered, this, &TXOrlu::About1Click);
  // One connection covers both buttons. They are in an exclusive group, so choosing UseTable
  // unchecks UseMap, and that sends toggled(false) here.
  connect(a.UseMap, &QAction::toggled, this, [this](bool on) { m_settings.UseMap = on; });
}

// Runs after BuildToolbar, whose actions it places, and before m_recent and the Find1 and
// References1 actions are used. Actions made here for the page commands, Find and References have
// no toolbar button.
void TXOrlu::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // The menu bar keeps the system's font; EditorFont is for the window's controls.
  QFont systemFont = QApplication::font();
  // With each property marked as set explicitly, the menu bar takes nothing from its parent. The
  // application's font comes without such marks, so the setFont of ApplyEditorFont would otherwise
  // reach the menus.
  systemFont.setResolveMask(QFont::AllPropertiesResolved);
  bar->setFont(systemFont);

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  file->addAction(m_actions.New1);
  file->addAction(m_actions.Open1);
  file->addAction(m_actions.Save1);
  file->addAction(m_actions.SaveAs1);
  file->addSeparator();
  m_recent = new RecentFiles(*file, this);
  connect(m_recent, &RecentFiles::openRequested, this, [this](const QString& fileName) {
    // Just a file that could not be opened leaves the list. When the user cancels the question
    // about unsaved changes the outcome is Kept, and the entry stays for another try.
    if (OpenChosenMission(fileName) == OpenOutcome::Failed) m_recent->Remove(fileName);
  });
  file->addSeparator();
  file->addAction(m_actions.Exit1);
  QMenu* edit = bar->addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addAction(m_actions.Undo1);
  edit->addAction(m_actions.Redo1);

  QMenu* page = bar->addMenu(QStringLiteral("&Page"));
  page->setObjectName(QStringLiteral("Page1"));
  // Indexed by MainPage, which lets the loop below drop each page command into its submenu by the
  // enum's value. The object names add a "1" to the caption: Group1, Mission1, Briefing1.
  std::array<QMenu*, kMainPageCount> pageMenus{};
  for (int i = 0; i < kMainPageCount; ++i) {
    pageMenus[i] = page->addMenu(QLatin1String(kMainPageMenus[i]));
    pageMenus[i]->setObjectName(QLatin1String(kMainPageMenus[i]) + QStringLiteral("1"));
  }
  for (const PageCommandEntry& command : kPageCommands) {
    QAction* action = MakeAction(this, command.objectName, QLatin1String(command.caption));
    action->setShortcut(ShortcutOf(command.objectName));
    pageMenus[static_cast<int>(command.page)]->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, target = command.page, sub = command.subPage] { PageCommand(target, sub); });
  }

  QMenu* other = bar->addMenu(QStringLiteral("&Other"));
  other->setObjectName(QStringLiteral("Other1"));
  other->addAction(m_actions.CheckMission1);
  other->addAction(m_actions.Options1);
  other->addAction(m_actions.Preview1);
  // Find and References: InstallPages connects them.
  for (const char* name : {"Find1", "References1"}) {
    // The comparison goes through string_view to compare characters; two const char pointers would
    // compare addresses.
    QAction* action = MakeAction(this, name, name == std::string_view("Find1") ? tr("&Find...") : tr("&References"));
    action->setShortcut(ShortcutOf(name));
    other->addAction(action);
  }

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  help->addAction(m_actions.Contents1);
  help->addAction(m_actions.Tutorial1);
  help->addAction(m_actions.About1);

  auto* f1 = new QShortcut(ShortcutOf("ContextHelpKey"), this);
  f1->setObjectName(QStringLiteral("ContextHelpKey"));
  connect(f1, &QShortcut::activated, this, &TXOrlu::ContextHelp);
}

// Builds XNote with a page for each MainPage and a notebook on every page, then XTab below it. The
// tab pages stay empty here; InstallPages hands them to the subsystems that fill them. XNote and
// XTab share one index, and XTabClick keeps the two in step.
void TXOrlu::BuildPages() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Client"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_xnote = new QStackedWidget(central);
  m_xnote->setObjectName(QStringLiteral("XNote"));
  layout->addWidget(m_xnote, 1);

  const QFont tabFont = NotebookTabFont();
  for (int i = 0; i < kMainPageCount; ++i) {
    const NotebookEntry& notebookEntry = Notebooks()[i];
    auto* page = new QWidget(m_xnote);
    page->setObjectName(QLatin1String(notebookEntry.pageName));
    // The number is set on the page as well as on the notebook and its tabs. ContextHelp falls
    // back to the XNote page when the focus leads to no context, and the page must answer for
    // itself then.
    page->setProperty(kHelpContextProperty, notebookEntry.helpContext);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);

    auto* notebook = new QTabWidget(page);
    notebook->setObjectName(QLatin1String(notebookEntry.name));
    notebook->setProperty(kHelpContextProperty, notebookEntry.helpContext);
    notebook->tabBar()->setFont(tabFont);
    for (const TabEntry& tab : notebookEntry.tabs) {
      auto* tabPage = new QWidget(notebook);
      tabPage->setObjectName(QLatin1String(tab.objectName));
      tabPage->setProperty(kHelpContextProperty, tab.helpContext);
      notebook->addTab(tabPage, QLatin1String(tab.caption));
    }
    m_notebooks[i] = notebook;

    if (static_cast<MainPage>(i) == MainPage::Group) {
      m_gl = new QListWidget(page);
      m_gl->setObjectName(QStringLiteral("GL"));
      m_gl->setFont(GroupListFont());
      m_gl->setUniformItemSizes(true);
      // Colours set on the list itself win over those it would inherit. The white text on dark
      // blue therefore survives the palette ApplyEditorFont gives the window; the roles not set
      // here still follow it.
      QPalette colours = m_gl->palette();
      colours.setColor(QPalette::Base, QColor(0, 0, 0x80));
      colours.setColor(QPalette::Text, Qt::white);
      m_gl->setPalette(colours);
      // Left-aligned, so that the list keeps its place while the group notebook is hidden.
      pageLayout->addWidget(m_gl, 0, Qt::AlignLeft);
    }
    pageLayout->addWidget(notebook, 1);
    m_xnote->addWidget(page);
  }

  m_xtab = new QTabBar(central);
  m_xtab->setObjectName(QStringLiteral("XTab"));
  m_xtab->setShape(QTabBar::RoundedSouth);
  m_xtab->setFont(PageTabFont());
  m_xtab->setDrawBase(false);
  m_xtab->setExpanding(false);
  for (const char* caption : kMainPageMenus) m_xtab->addTab(QLatin1String(caption));
  layout->addWidget(m_xtab);
  // Connected after the tabs are added: the first tab added to an empty bar becomes current and
  // sends currentChanged, which would run XTabClick while the window is still being built.
  connect(m_xtab, &QTabBar::currentChanged, this, &TXOrlu::XTabClick);

  setCentralWidget(central);
}

// StatusLine and modif have fixed widths and PClip takes what is left: in a window 640 wide at
// most 640 - 348 - 115 = 177 pixels. modif is added as a permanent widget, which keeps it at the
// right end.
void TXOrlu::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("PStat"));
  const auto panel = [bar](const char* name) {
    auto* label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
  };
  m_statusLine = panel("StatusLine");
  m_statusLine->setFixedWidth(kStatusLineWidth);
  m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_clip = panel("PClip");
  m_modif = panel("modif");
  m_modif->setFixedWidth(kModifWidth);
  bar->addWidget(m_statusLine);
  bar->addWidget(m_clip, 1);
  bar->addPermanentWidget(m_modif);
  setStatusBar(bar);
}

// QMainWindow asks for this menu on a right click on its toolbar or menu bar. Null means no menu,
// so the toolbar cannot be hidden from there.
QMenu* TXOrlu::createPopupMenu() { return nullptr; }

// The remembered folder may have been deleted or unmounted since it was stored, so it is checked
// at each request. The home folder stands in for it, and m_settings keeps its value.
QString TXOrlu::DialogDirectory() const {
  const QString folder = FromFileName(m_settings.MissionDir);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QDir::homePath();
}

// Null until InstallPage has filled the slot, which is why callers test the result. The window
// owns the page, and the pointer lasts until the slot is replaced or the window goes.
EditorPage* TXOrlu::Page(MainPage page) const { return m_pages[static_cast<int>(page)].get(); }

void TXOrlu::InstallPage(MainPage page, std::unique_ptr<EditorPage> editorPage) {
  m_pages[static_cast<int>(page)] = std::move(editorPage);
}

QTabWidget& TXOrlu::Notebook(MainPage page) const { return *m_notebooks[static_cast<int>(page)]; }

QWidget& TXOrlu::NotebookPage(MainPage page, int index) const { return *Notebook(page).widget(index); }

QListWidget& TXOrlu::GroupList() const { return *m_gl; }

// A tab bar with no current tab reports -1; that counts as the first page, so the result can index
// the page arrays.
MainPage TXOrlu::CurrentMainPage() const { return static_cast<MainPage>(std::max(0, m_xtab->currentIndex())); }

// Built at the first request and then reused. It has no parent, so it is a window of its own that
// does not close with this one; FormClose closes it.
HelpWindow& TXOrlu::Help() {
  if (!m_help) {
    m_help = std::make_unique<HelpWindow>();
    m_help->setWindowIcon(windowIcon());
  }
  return *m_help;
}

// --- Start-up, resizing, closing ---

void TXOrlu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The start-up steps run from the event loop once the window is on screen, so that a question or
  // an error they show has a window to belong to.
  if (!m_activated && !m_activationQueued) {
    // A window can be shown again before the queued call has run. This flag stops a second call
    // from being queued, and m_activated does the same once the first has run.
    m_activationQueued = true;
    QMetaObject::invokeMethod(this, &TXOrlu::FormActivate, Qt::QueuedConnection);
  }
}

void TXOrlu::FormActivate() {
  if (m_activated) return;
  m_activated = true;
  // While this is set, RecordDefaultMission keeps the mission's name in m_pendingDefault instead
  // of writing the settings file, and ShowNewMission leaves the status line alone.
  m_startingUp = true;

  m_xnote->setCurrentIndex(m_xtab->currentIndex());
  if (!m_settingsReadError.isEmpty()) {
    m_prompts.ShowError(this, m_settingsReadError);
    m_settingsProblemShown = true;
  }
  // Comes before everything that reads m_settings: the waypoint mode, the font, Autoload and the
  // offer of recovery copies.
  ReadActivationSettings(m_settingsFile, m_settings);
  ShowWaypointMode();
  ApplyEditorFont();

  // The start-up mission: the first argument when there is one (a missing file gives a new mission
  // even with Autoload on); otherwise the last mission when Autoload is set and it still exists.
  QString startFile;
  if (!m_arguments.isEmpty()) {
    // A relative argument is resolved against the working directory here, so the caption, the
    // recent files and the settings all receive a full path.
    startFile = QFileInfo(m_arguments.first()).absoluteFilePath();
  } else if (m_settings.Autoload) {
    startFile = FromFileName(ReadDefaultMission(m_settingsFile));
  }
  // A start-up file that cannot be read leaves no mission to keep, so the editor starts a new one,
  // and the status line says why the file did not load rather than that it is loading.
  if (OfferRecoveryCopies(startFile)) {
    // The recovered mission is the one the editor holds.
  } else if (startFile.isEmpty() || !QFileInfo::exists(startFile)) {
    New1Click();
  } else if (const Result<void> opened = OpenMission(startFile); !opened) {
    New1Click();
    SetStatus(ErrorText(opened.error()));
  }

  // Measured with the list's own font, so the sample label fits whatever the font's size. The next
  // resizeEvent replaces this width with the one FormResize computes.
  m_gl->setFixedWidth(QFontMetrics(m_gl->font()).horizontalAdvance(QLatin1String(kWidestGroupLabel)) +
                      kGroupListMargin);
  for (const auto& page : m_pages)
    if (page) page->FirstActivation();
  m_startingUp = false;
  update();  // a paint to write the start-up mission's settings after
}

void TXOrlu::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // Nothing to record, start-up still running, or a write already queued: each ends the matter
  // here. The last test matters because several paints can come before the event loop reaches the
  // queued call.
  if (!m_pendingDefault || m_startingUp || m_pendingWriteQueued) return;
  // After the paint, so that the frame reaches the screen before the file is written.
  m_pendingWriteQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_pendingWriteQueued = false;
        if (m_pendingDefault) RecordDefaultMission(*m_pendingDefault);
      },
      Qt::QueuedConnection);
}

void TXOrlu::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TXOrlu::FormResize() {
  for (const auto& page : m_pages)
    if (page) page->WindowResized();
  // Above the threshold the list has a fixed width; below it the list gives up one pixel for each
  // pixel the window loses. The max keeps a very narrow window from asking for a negative width.
  m_gl->setFixedWidth(width() >= kWideWindow ? kWideGroupList : std::max(0, width() - kGroupListAllowance));
}

void TXOrlu::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool TXOrlu::FormCloseQuery() {
  // The user asked for the work to be saved: a cancelled or failed save keeps the window open.
  return SaveChangesFirst();
}

void TXOrlu::FormClose() {
  // All closing settings go through one call, so the file is read and written once. std::exchange
  // empties m_pendingDefault as it takes the name, so a write still queued by paintEvent finds
  // nothing to do.
  UpdateSettingsFile([this](SettingsFile& file) {
    // Closed before the first paint: the start-up mission is still to be recorded.
    if (m_pendingDefault) WriteDefaultMission(file, ToFileName(*std::exchange(m_pendingDefault, std::nullopt)));
    WriteCloseSettings(file, m_settings);
    m_recent->Write(file);
    WritePreviewSpeed(file, m_settings);
  });
  if (m_help) m_help->close();
}

// Goes through close() and so through closeEvent, which asks about unsaved changes and writes the
// settings just as the window's own close button does.
void TXOrlu::Exit1Click() { close(); }

// --- Pages, help, dialogs ---

void TXOrlu::XTabClick(int index) {
  // XTab has already moved when this runs, but XNote still shows the old page; that is how the
  // page being left is known. The two are equal when a caller has set XNote beforehand, and then
  // neither PageLeft nor PageShown is called.
  const int left = m_xnote->currentIndex();
  if (left != index) {
    if (EditorPage* page = Page(static_cast<MainPage>(left))) {
      if (const Result<void> stored = page->PageLeft(); !stored) {
        // The page keeps what the user must mend on screen.
        const QSignalBlocker quiet(m_xtab);
        // The tab goes back to the page that refused to be left. The blocker keeps this from
        // sending currentChanged, which would run XTabClick again in the middle of this call.
        m_xtab->setCurrentIndex(left);
        ShowError(stored.error());
        return;
      }
    }
  }
  m_xnote->setCurrentIndex(index);
  m_listPopup->ShowPage(static_cast<MainPage>(index));
  if (EditorPage* page = Page(static_cast<MainPage>(index)); page && left != index) page->PageShown();
}

void TXOrlu::PageCommand(MainPage page, int subPage) {
  m_xtab->setCurrentIndex(static_cast<int>(page));  // XTabClick runs only when the page changes
  Notebook(page).setCurrentIndex(subPage);
}

void TXOrlu::ContextHelp() {
  // 0 means the focus leads to no help context, for example when it lies outside the pages. The
  // page on screen then decides, with the number BuildPages gave it: 2, 3 or 4.
  const int context = HelpContextOf(QApplication::focusWidget());
  if (context != 0) {
    Help().ShowContext(context);
  } else {
    Help().ShowContext(HelpContextOf(m_xnote->currentWidget()));
  }
}

void TXOrlu::Contents1Click() { Help().ShowTopic(QLatin1String(kContentsTopic)); }

void TXOrlu::Tutorial1Click() { Help().ShowTopic(QLatin1String(kTutorialTopic)); }

// Made at the first call, as a child of the window, and kept for later ones. Since the dialog is
// reused, Options1Click runs its FormActivate before each showing.
TOptions& TXOrlu::Options() {
  if (!m_options)
    m_options = new TOptions(
        m_settings, m_prompts, [this] { Help().ShowTopic(QStringLiteral("XShell#options")); }, this);
  return *m_options;
}

TAboutBox& TXOrlu::AboutBox() {
  if (!m_about) m_about = new TAboutBox(this);
  return *m_about;
}

void TXOrlu::About1Click() { m_prompts.RunModal(AboutBox()); }

void TXOrlu::Options1Click() {
  TOptions& options = Options();
  options.FormActivate();
  const int result = m_prompts.RunModal(options);
  // The font here and the waypoint mode below are applied after either answer, so the window
  // follows m_settings whatever the dialog did to them. Autoload and the recovery copies are taken
  // over on Accepted alone, and SettingsChanged runs once both are stored.
  ApplyEditorFont();
  if (result == QDialog::Accepted) {
    m_settings.Autoload = options.AutoLoadChecked();
    m_settings.KeepRecoveryCopies = options.KeepCopiesChecked();
    m_recovery->SettingsChanged();
  }
  ShowWaypointMode();
}

void TXOrlu::ApplyEditorFont() {
  // Reaches the child widgets that have no font of their own. The group list, the tab rows and the
  // menu bar were given theirs in the Build steps and keep them.
  setFont(ToQFont(m_settings.EditorFont));
  setPalette(TextPalette(m_settings.EditorFont.Color));
}

void TXOrlu::ShowWaypointMode() {
  const bool useMap = m_settings.UseMap;
  (useMap ? m_actions.UseMap : m_actions.UseTable)->setChecked(true);
}

void TXOrlu::SetStatus(const QString& text) { m_statusLine->setText(text); }

void TXOrlu::ShowError(const Error& error) { m_prompts.ShowError(this, ErrorText(error)); }

QString TXOrlu::MissionFileNameText() const { return FromFileName(m_store.MissionFileName()); }

void TXOrlu::RecordDefaultMission(const QString& fileName) {
  // During start-up the name waits in m_pendingDefault; the first paint after start-up writes it,
  // or FormClose does if the window closes earlier. A second call before then replaces the name.
  if (m_startingUp) {
    m_pendingDefault = fileName;
    return;
  }
  m_pendingDefault.reset();
  UpdateSettingsFile([this, &fileName](SettingsFile& file) {
    WriteDefaultMission(file, ToFileName(fileName));
    m_recent->Write(file);
  });
}

// Reads the file afresh, lets the caller set its keys, and writes the result. Keys written by
// another program or a second editor since the last read are kept that way; writing the old
// m_settingsFile would undo them. Callers must set their keys on the file passed in.
void TXOrlu::UpdateSettingsFile(const std::function<void(SettingsFile&)>& setOwnKeys) {
  if (!m_settingsWritable) return;
  Result<SettingsFile> current = SettingsFile::Read(m_settingsPath);
  if (!current) {
    if (!m_settingsProblemShown)
      m_prompts.ShowError(this, ErrorText(current.error()) + QStringLiteral(". Settings are not saved."));
    // A file that cannot be read is reported once per run, and later calls return quietly. A
    // failed write, in contrast, is reported each time.
    m_settingsProblemShown = true;
    return;
  }
  setOwnKeys(*current);
  if (const Result<void> written = current->Write(m_settingsPath); !written) ShowError(written.error());
  m_settingsFile = std::move(*current);
}

// --- File commands ---

bool TXOrlu::SaveChangesFirst() {
  // True tells the caller that it may replace or close the mission. Answering No gives true while
  // the changes are still there, so the caller has to go on and drop them; Yes gives true just
  // when the save succeeded.
  if (!ModifiedFlag()) return true;
  switch (
      m_prompts.AskYesNoCancel(this, QStringLiteral("Do you want to save changes to %1?").arg(MissionFileNameText()))) {
    case Answer::Yes:
      return SaveMission() == SaveOutcome::Saved;
    case Answer::No:
      return true;
    case Answer::Cancel:
      return false;
  }
  return false;
}

void TXOrlu::New1Click() {
  if (!SaveChangesFirst()) return;
  ShowNewMission();
}

void TXOrlu::ShowNewMission() {
  SetCaption(QLatin1String(kNewMissionCaption));
  (void)m_document->Replace([](store::MissionStore& store) -> Result<void> {
    store.NewMission();  // MissionFileName becomes "[untitled]"
    return {};
  });
  // The Group and Mission pages are reset before SetNewMissionNames and the Briefing page after
  // it. The store already holds the new mission by then, since Replace ran first.
  if (EditorPage* page = Page(MainPage::Group)) page->ShowNewMission();
  if (EditorPage* page = Page(MainPage::Mission)) page->ShowNewMission();
  m_vocabulary.SetNewMissionNames();
  if (EditorPage* page = Page(MainPage::Briefing)) page->ShowNewMission();
  // An empty name stands for no file: a new mission has nothing on disk that another program could
  // change.
  m_watch->Known({});
  // The tab set first: the page left and the Group page hear of it.
  m_xtab->setCurrentIndex(0);
  m_xnote->setCurrentIndex(0);
  // What the last command said no longer holds (at start-up the window says no file is loaded).
  if (!m_startingUp && m_activated) SetStatus(QStringLiteral("New mission."));
}

void TXOrlu::ShowLoadedMission(const QString& caption, const QString& fileName) {
  // The names are in place before any page shows the mission, so a page that fills its controls
  // from the vocabulary gets those of this mission and not of the last one.
  m_vocabulary.ApplyFactionNames(m_store.Tables().FactionNames);
  SetCaption(caption);
  for (const auto& page : m_pages)
    if (page) page->ShowOpenedMission();
  m_watch->Known(fileName);
  m_xtab->show();
  m_xnote->show();
  for (QTabWidget* notebook : m_notebooks) notebook->show();
  // A recovered mission without a file arrives with an empty name. The folder for the file dialogs
  // then stays as it was.
  if (!fileName.isEmpty()) m_settings.MissionDir = ToFileName(QFileInfo(fileName).absolutePath());
  // A second round, because MissionOpened may count on each page having loaded the mission and on
  // the notebooks being shown again. In one loop the first page would be told before the others
  // were ready.
  for (const auto& page : m_pages)
    if (page) page->MissionOpened();
}

void TXOrlu::Open1Click() {
  SetStatus(QStringLiteral("Loading Mission"));
  if (!SaveChangesFirst()) return;
  const std::optional<QString> chosen = m_prompts.GetOpenFileName(
      this, FileDialogRequest{QLatin1String(kOpenDialogTitle), DialogDirectory(), MissionFileFilters()});
  if (!chosen) {
    SetStatus(QStringLiteral("Load Cancelled."));
    return;
  }
  (void)OpenMission(*chosen);  // a failure has been shown
}

// Loads the file without asking about unsaved changes; Open1Click and OpenChosenMission ask first.
// The error has been shown when a failure is returned, so callers use the result to decide what
// comes next and do not show it again.
Result<void> TXOrlu::OpenMission(const QString& fileName) {
  SetStatus(QStringLiteral("Loading Mission %1...").arg(fileName));
  // A failure is shown and the status line says what failed; the mission shown stays.
  const auto failed = [&](const Error& error) {
    ShowError(error);
    SetStatus(QStringLiteral("Loading Mission %1 failed.").arg(fileName));
  };
  // Comes before Replace, so a file refused here does not touch the document at all.
  if (Result<void> regular = CheckRegularFile(fileName); !regular) {
    failed(regular.error());
    return regular;
  }
  const std::string path = ToFileName(fileName);
  if (Result<void> loaded =
          m_document->Replace([&path](store::MissionStore& store) { return store.LoadMissionFile(path); });
      !loaded) {
    failed(loaded.error());
    return loaded;
  }
  ShowLoadedMission(QLatin1String(kMissionCaptionPrefix) + QFileInfo(fileName).fileName(), fileName);
  SetStatus(QStringLiteral("Loaded %1.").arg(fileName));
  // Added before the default mission is recorded, because RecordDefaultMission writes the recent
  // files in the same pass. The other way round, the file would hold the list without this
  // mission.
  m_recent->Add(fileName);
  RecordDefaultMission(fileName);
  return {};
}

void TXOrlu::MissionChangedOnDisk(const QString& fileName) {
  // The signal is queued, so another mission may have been opened or the name changed by the time
  // it arrives. A notice about a file that is no longer this mission's is dropped.
  if (fileName != MissionFileNameText()) return;
  if (!m_prompts.AskYesNo(this, QStringLiteral("%1 has been changed by another program. Reload it?").arg(fileName)))
    return;
  if (OpenChosenMission(fileName) == OpenOutcome::Failed) m_watch->Known({});
}

// For the callers that already have a file name: a drop, the recent files and the reload question.
// Three outcomes are needed because Kept, where the user cancelled, must not be treated as a bad
// file.
OpenOutcome TXOrlu::OpenChosenMission(const QString& fileName) {
  SetStatus(QStringLiteral("Loading Mission"));
  if (!SaveChangesFirst()) {
    SetStatus(QStringLiteral("Load Cancelled."));
    return OpenOutcome::Kept;
  }
  return OpenMission(fileName) ? OpenOutcome::Opened : OpenOutcome::Failed;
}

void TXOrlu::Save1Click() { SaveMission(); }

SaveOutcome TXOrlu::SaveMission() {
  // An untitled mission needs a name first. SaveMissionAs sets the chosen one and calls this
  // method again, which then gets past this line.
  if (m_store.MissionFileName() == store::kUntitled) return SaveMissionAs();
  const QString name = MissionFileNameText();
  // Another program's work in the file is not replaced without a word.
  if (m_watch->Path() == name && m_watch->ChangedOnDisk() &&
      !m_prompts.AskYesNo(this, QStringLiteral("%1 has been changed by another program since it was opened or saved. "
                                               "Save over it?")
                                    .arg(name))) {
    SetStatus(QStringLiteral("Save Cancelled"));
    return SaveOutcome::Cancelled;
  }
  SetStatus(QStringLiteral("Saving Mission %1...").arg(name));
  if (const Result<void> saved = m_document->Save([](store::MissionStore& store) { return store.SaveMissionFile(); });
      !saved) {
    ShowError(saved.error());
    SetStatus(QStringLiteral("Saving Mission %1 failed.").arg(name));
    return SaveOutcome::Failed;
  }
  SetStatus(QStringLiteral("Saved %1.").arg(name));
  // Tells the watch about the file as it now stands, so that this save is not later taken for
  // another program's change.
  m_watch->Known(name);
  m_recent->Add(name);
  return SaveOutcome::Saved;
}

void TXOrlu::SaveAs1Click() { SaveMissionAs(); }

// Asks for a name, gives it to the store for the time of the save, and leaves the writing to
// SaveMission. The caption, the default mission and the dialog folder change after success; the
// recent files are updated by SaveMission itself.
SaveOutcome TXOrlu::SaveMissionAs() {
  SetStatus(QStringLiteral("Saving Mission"));
  const std::optional<QString> chosen = m_prompts.GetSaveFileName(
      this, FileDialogRequest{QLatin1String(kSaveDialogTitle), DialogDirectory(), MissionFileFilters()});
  if (!chosen) {
    SetStatus(QStringLiteral("Save Cancelled"));
    return SaveOutcome::Cancelled;
  }
  const QString& name = *chosen;
  if (QFileInfo::exists(name) &&
      !m_prompts.AskYesNo(this, QStringLiteral("Do you want to overwrite existing file %1?").arg(name))) {
    return SaveOutcome::Cancelled;
  }
  // The mission takes the new name only once it has been saved under it, so that a failed save
  // leaves name and caption in step.
  const std::string previous = m_store.MissionFileName();
  m_store.SetMissionFileName(ToFileName(name));
  const SaveOutcome outcome = SaveMission();
  if (outcome != SaveOutcome::Saved) {
    // Cancelled and failed saves both come here. An untitled mission becomes untitled again, so
    // the next Save asks for a name once more.
    m_store.SetMissionFileName(previous);
    return outcome;
  }
  SetCaption(QLatin1String(kMissionCaptionPrefix) + name);
  RecordDefaultMission(name);
  m_settings.MissionDir = ToFileName(QFileInfo(name).absolutePath());
  return SaveOutcome::Saved;
}

// First tries the case of a recovered mission, where everything goes back to the file. Otherwise
// it drops just the pending edit and reloads the page on screen; steps already in the history stay
// and are taken back with Undo.
void TXOrlu::SBCancelClick() {
  if (DiscardToFile()) return;
  m_document->DiscardPending();
  if (EditorPage* page = Page(static_cast<MainPage>(m_xtab->currentIndex()))) page->LoadPage();
}

// --- Recovery copies ---

bool TXOrlu::OfferRecoveryCopies(const QString& startFile) {
  const std::optional<RecoveredMission> recovered = m_recovery->OfferCopies(this, m_prompts);
  // False lets FormActivate go on to the start-up file or a new mission; true ends its choice.
  if (!recovered) return false;
  OpenRecoveredMission(*recovered);
  if (!startFile.isEmpty())
    SetStatus(QStringLiteral("Recovered %1; %2 was not opened.")
                  .arg(recovered->fileName.isEmpty() ? QLatin1String(store::kUntitled) : recovered->fileName,
                       QFileInfo(startFile).fileName()));
  return true;
}

void TXOrlu::OpenRecoveredMission(const RecoveredMission& recovered) {
  const bool untitled = recovered.fileName.isEmpty();
  // The store is given the untitled name where the copy had none, and SaveMission then leads to
  // the Save As dialog instead of writing to an empty path.
  const std::string name = untitled ? std::string(store::kUntitled) : ToFileName(recovered.fileName);
  if (const Result<void> loaded = m_document->Replace(
          [&](store::MissionStore& store) { return store.LoadMissionBytes(recovered.mission, name); });
      !loaded) {
    ShowError(loaded.error());
    // Called directly and not through New1Click, so no question about saving comes up after a copy
    // that could not be loaded.
    ShowNewMission();
    return;
  }
  // Not the file on disk: Save writes it, after the usual questions.
  m_document->MarkUnsaved();
  ShowLoadedMission(untitled ? QLatin1String(kNewMissionCaption)
                             : QLatin1String(kMissionCaptionPrefix) + QFileInfo(recovered.fileName).fileName(),
                    recovered.fileName);
  SetStatus(QStringLiteral("Recovered %1.").arg(untitled ? QLatin1String(store::kUntitled) : recovered.fileName));
}

// True means the whole mission has been dealt with and SBCancelClick is done; false leaves the
// ordinary discard to it. A recovered mission that had no file has nothing to go back to, so it
// gives way to a new one. Neither way asks about saving, since discarding is what the user chose.
bool TXOrlu::DiscardToFile() {
  // Changed, yet nothing pending and no step to undo: a recovered mission, whose clean state is
  // the file on disk.
  if (!ModifiedFlag() || m_document->Modified().PendingEdit() || m_document->History().canUndo()) return false;
  if (m_store.MissionFileName() == store::kUntitled) {
    ShowNewMission();
    return true;
  }
  (void)OpenMission(MissionFileNameText());  // a failure has been shown
  return true;
}

}  // namespace orlu::shell
