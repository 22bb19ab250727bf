// TXOrlu: the editor's one main window (XOrlu). Its menus, toolbar, the notebook XNote with the
// Group, Mission and Briefing pages, the tab set XTab and the status bar; the changed state; the
// page commands; start-up (FormCreate, FormActivate), resizing and closing; and the file commands
// New, Open, Save, Save As, the close question and Discard Changes.
//
// Pages plug in as EditorPage objects (editor_page.h), installed in InstallPages
// (install_pages.cpp). The file commands call them in this order:
//  - New: Group, Mission (then the IFF names of a new mission), Briefing: ShowNewMission.
//  - OpenMission, after a successful load: Group, Mission, Briefing: ShowOpenedMission; then, once
//    the window is updated, Group, Mission, Briefing: MissionOpened.
//  - SaveMission: the document writes the mission; no page has anything of its own to store.
//  - Discard Changes: LoadPage of the page XTab selects, after the document dropped the pending
//    edit.
//  - Undo and Redo (MissionDocument): ReloadPage and ShowPlace of every page.
// New and Open empty the undo history; Save marks its clean state.
//  - First activation: FirstActivation of every page, after the start-up mission is shown. Before
//    it, the recovery copies of editors that are gone are offered (RecoveryCopies); a recovered
//    mission takes the start-up mission's place.
//  - Every resize: WindowResized of every page, then the group list's width.
// Every control of the window carries its name as object name ("GL", "XTabGrp", "SBAdd").
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "shell/editor_page.h"
#include "shell/editor_settings.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/settings_file.h"

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolBar;

namespace orlu::groups {
class ChoicePopup;
}

namespace orlu::shell {

class HelpWindow;
class MissionFileWatch;
class RecentFiles;
class RecoveryCopies;
struct RecoveredMission;
class ListPopup;
class TAboutBox;
class TOptions;
class UserPrompts;

enum class SaveOutcome {
  Saved,
  Cancelled,  // the Save As dialog was cancelled, or overwriting an existing file was refused
  Failed,     // storing the pages or writing the file failed; the error has been shown
};

enum class OpenOutcome {
  Opened,
  Kept,    // the question about unsaved changes stopped it; the mission shown stays
  Failed,  // the load failed; the error has been shown
};

// What the program was started with.
struct StartOptions {
  std::filesystem::path settingsFile;    // ORLU.INI (DefaultSettingsPath() in the program)
  QStringList arguments;                 // positional arguments; the first names the start-up mission
  std::filesystem::path recoveryFolder;  // the recovery copies; empty: RecoveryCopies::DefaultFolder()
};

// $XDG_CONFIG_HOME/orlu/ORLU.INI, usually ~/.config/orlu/ORLU.INI.
[[nodiscard]] std::filesystem::path DefaultSettingsPath();

// The window's commands as actions. The subsystems that implement a command connect to its action's
// triggered signal (Add, Insert and Delete Group, Check Mission) or toggled signal (the waypoint
// buttons, which keep EditorSettings::UseMap up to date already).
struct ShellActions {
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Undo1 = nullptr;  // the Edit menu and SBUndo
  QAction* Redo1 = nullptr;  // the Edit menu and SBRedo
  QAction* Exit1 = nullptr;
  QAction* AddGroup = nullptr;        // SBAdd
  QAction* InsertGroup = nullptr;     // SBIns
  QAction* DeleteGroup = nullptr;     // SBDel
  QAction* DiscardChanges = nullptr;  // SBCancel
  QAction* CheckMission1 = nullptr;   // menu Other and SBCheck
  QAction* Options1 = nullptr;
  QAction* Preview1 = nullptr;  // Briefing Preview, menu Other
  QAction* UseTable = nullptr;  // SUseTable
  QAction* UseMap = nullptr;    // SUseMap
  QAction* Contents1 = nullptr;
  QAction* Tutorial1 = nullptr;
  QAction* About1 = nullptr;
};

class TXOrlu : public QMainWindow {
  Q_OBJECT

 public:
  // FormCreate: builds the window and reads the mission folder from the settings file. The
  // start-up mission is chosen at the first activation.
  TXOrlu(store::MissionStore& store, vocabulary::Vocabulary& vocabulary, UserPrompts& prompts, StartOptions start,
         QWidget* parent = nullptr);
  ~TXOrlu() override;

  // Shared state.
  [[nodiscard]] EditorContext& Context() { return m_context; }
  [[nodiscard]] ModifiedState& Modified() { return m_document->Modified(); }
  [[nodiscard]] bool ModifiedFlag() const { return m_document->Modified().ModifiedFlag(); }
  // The mission's changed state and undo history.
  [[nodiscard]] MissionDocument& Document() const { return *m_document; }
  [[nodiscard]] const EditorSettings& Settings() const { return m_settings; }
  // The folder the open and save dialogs show: MissionDir (DOpen's initial directory) when that
  // folder exists, otherwise the user's home folder.
  [[nodiscard]] QString DialogDirectory() const;
  [[nodiscard]] bool Activated() const { return m_activated; }

  // Page plumbing.
  [[nodiscard]] EditorPage* Page(MainPage page) const;
  void InstallPage(MainPage page, std::unique_ptr<EditorPage> editorPage);
  [[nodiscard]] QTabWidget& Notebook(MainPage page) const;  // XTabGrp, XTabGen, XTabBrf
  // A tab page of a notebook, empty until a page subsystem fills it; it carries the tab's help context.
  [[nodiscard]] QWidget& NotebookPage(MainPage page, int index) const;
  [[nodiscard]] QListWidget& GroupList() const;    // GL
  [[nodiscard]] MainPage CurrentMainPage() const;  // the tab XTab selects
  [[nodiscard]] const ShellActions& Actions() const { return m_actions; }
  [[nodiscard]] HelpWindow& Help();
  // The Options and About dialogs, built when first used.
  [[nodiscard]] TOptions& Options();
  [[nodiscard]] TAboutBox& AboutBox();

  // OpenMission: loads F and shows it on every page; the load's error when it failed (the error has
  // been shown and nothing else changed).
  Result<void> OpenMission(const QString& fileName);
  // Open with the file already chosen (a recent file, a dropped file): the question about unsaved
  // changes as Open asks it, then OpenMission.
  OpenOutcome OpenChosenMission(const QString& fileName);
  // SaveMission: stores the pages and writes the file; Save As for an untitled mission.
  SaveOutcome SaveMission();
  // Save As, with its outcome.
  SaveOutcome SaveMissionAs();

 public slots:
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void SBCancelClick();  // Discard Changes
  void Exit1Click();
  void Options1Click();
  void About1Click();
  void Contents1Click();
  void Tutorial1Click();
  // The tab set changed: XNote follows; Add, Insert and Delete Group work on the Group page only.
  void XTabClick(int index);
  // A Page menu command: the main page, then its notebook's sub-page.
  void PageCommand(orlu::shell::MainPage page, int subPage);
  // F1: the help topic of the page that has the keyboard focus.
  void ContextHelp();
  // The first activation's start-up steps; later calls do nothing.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;  // the settings write held back at start-up
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QMenu* createPopupMenu() override;  // no toolbar-hiding menu

 private:
  void BuildToolbar();
  void BuildMenus();
  void BuildPages();
  void BuildStatusBar();
  void InstallPages();  // install_pages.cpp
  // The document's place, steps, failures and changes reach the window and its pages.
  void ConnectDocument();
  // Another program changed the open file: reload it, when the user says so (after the question
  // about unsaved changes).
  void MissionChangedOnDisk(const QString& fileName);
  // Undo and Redo enabled and captioned for the pending step and the history.
  void ShowStepCommands();
  [[nodiscard]] EditorPlace CurrentPlace() const;
  void ShowPlace(const EditorPlace& place);

  bool FormCloseQuery();
  void FormClose();
  void FormResize();
  // "Do you want to save changes to ...?" while ModifiedFlag is set; false when the command that
  // asks must stop (Cancel, or Yes and the save did not happen).
  bool SaveChangesFirst();
  void ApplyEditorFont();
  void ShowWaypointMode();  // SUseMap or SUseTable down, as UseMap says
  void SetStatus(const QString& text);
  // New's work once nothing unsaved stands in its way: the store holds a new mission, every page
  // shows it, the Group page is shown.
  void ShowNewMission();
  // Every page shows the mission just put into the store, under `caption`; `fileName` (empty for
  // a new one) is watched and names the mission folder.
  void ShowLoadedMission(const QString& caption, const QString& fileName);
  // The window caption: `caption`, with "*" while the mission has unsaved changes.
  void SetCaption(const QString& caption);
  void ShowCaption();
  void ShowError(const Error& error);
  // Writes the mission as Default with the recent files. The start-up mission's write waits for
  // the window's next paint (or the close), so that the window is on screen first.
  void RecordDefaultMission(const QString& fileName);
  // Sets this program's keys in the settings file as it is on disk now and writes it back, so that
  // keys added by hand or by another running Orlu survive. A file that exists but cannot be read
  // is never written; that is said once.
  void UpdateSettingsFile(const std::function<void(SettingsFile&)>& setOwnKeys);
  [[nodiscard]] QString MissionFileNameText() const;
  // Recovery copies: the start-up offer (true after a Yes, the recovered mission shown), the
  // recovered mission shown, and Discard Changes of a mission that has no step left to drop.
  bool OfferRecoveryCopies(const QString& startFile);
  void OpenRecoveredMission(const RecoveredMission& recovered);
  bool DiscardToFile();

  store::MissionStore& m_store;
  vocabulary::Vocabulary& m_vocabulary;
  UserPrompts& m_prompts;
  std::unique_ptr<MissionDocument> m_document;  // before everything that uses its ModifiedState
  EditorSettings m_settings;
  std::unique_ptr<groups::ChoicePopup> m_choices;  // before the pages, which use it, and after them
  std::unique_ptr<ListPopup> m_listPopup;          // PopBrf, likewise
  EditorContext m_context;

  std::filesystem::path m_settingsPath;
  SettingsFile m_settingsFile;
  QString m_settingsReadError;     // shown at the first activation, when the window is on screen
  bool m_settingsWritable = true;  // false once the file could not be read at creation
  bool m_settingsProblemShown = false;
  QStringList m_arguments;
  QString m_recoveryFolder;
  QString m_caption;
  bool m_activated = false;
  bool m_activationQueued = false;
  bool m_startingUp = false;                // in the first activation
  std::optional<QString> m_pendingDefault;  // the start-up mission, recorded after the first paint
  bool m_pendingWriteQueued = false;

  ShellActions m_actions;
  std::array<std::unique_ptr<EditorPage>, kMainPageCount> m_pages;

  QToolBar* m_toolbar = nullptr;      // PToolbar
  QStackedWidget* m_xnote = nullptr;  // XNote
  QTabBar* m_xtab = nullptr;          // XTab
  QListWidget* m_gl = nullptr;        // GL
  std::array<QTabWidget*, kMainPageCount> m_notebooks{};
  QLabel* m_statusLine = nullptr;       // StatusLine
  QLabel* m_clip = nullptr;             // PClip
  QLabel* m_modif = nullptr;            // modif
  RecentFiles* m_recent = nullptr;      // in the File menu
  MissionFileWatch* m_watch = nullptr;  // the open file, changed by another program
  TOptions* m_options = nullptr;        // built on first use, like the next ones
  TAboutBox* m_about = nullptr;
  // Created at the first help request. A window of its own rather than the main window's child,
  // so that a dialog modal to the main window (Options) does not block the help it opens.
  std::unique_ptr<HelpWindow> m_help;
  std::unique_ptr<RecoveryCopies> m_recovery;  // goes first: it reads the document
};

}  // namespace orlu::shell
