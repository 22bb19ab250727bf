// GroupEditor: the Group main page: the flight-group list GL drawn in the IFF colours, the
// protocol that moves the group pages from one group to another (LoadGroupPages, StoreGroupPages,
// GLClick), the Insert, Add and Delete Group commands with the renumbering of group references, the
// group clipboard (Copy, Paste, Clear, shared with other windows and programs through the system
// clipboard) shown in PClip, and the popup LPop. It builds the General,
// Arrival, Assignments and Goals pages on the group notebook's tabs and keeps the window's group and
// supergroup choosers in step with the groups; the waypoint pages plug their steps in
// (SetWaypointSteps).
#pragma once

#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "groups/group_clipboard.h"
#include "groups/group_tab.h"
#include "shell/group_page.h"
#include "store/result.h"

class QAction;
class QListWidget;
class QTabWidget;

namespace orlu::shell {
class TXOrlu;
}

namespace orlu::groups {

class ArrivalPage;
class AssignmentsPage;
class GeneralPage;
class GoalsPage;

// The group notebook's pages, in tab order.
enum class GroupTabIndex { General = 0, Arrival = 1, Assignments = 2, Waypoints = 3, Goals = 4, Map = 5 };
inline constexpr int kGroupTabCount = 6;

// What the main window lends the editor.
struct GroupEditorParts {
  QWidget& window;                              // owns the popup menus; its shortcuts run the commands
  QListWidget& list;                            // GL
  QTabWidget& notebook;                         // XTabGrp
  std::array<QWidget*, kGroupTabCount> tabs{};  // the notebook's pages, which the editor fills
  QLabel* clip = nullptr;                       // PClip
};

// The parts of the main window.
[[nodiscard]] GroupEditorParts PartsOf(shell::TXOrlu& window);

// Names the undo steps of the group pages' controls below `root` ("Waves", "Arrival Condition").
void NameGroupSteps(QWidget& root);

// The waypoint pages' load and store steps (table and map), run in their places.
struct WaypointSteps {
  std::function<void(int)> loadTable;
  std::function<void(int)> loadMap;
  std::function<void()> windowResized;    // FormResize: the map's markers into the current group
  std::function<void(int)> showWaypoint;  // the table's row of a waypoint slot, chosen
};

class GroupEditor : public QObject, public shell::GroupPage {
  Q_OBJECT

 public:
  GroupEditor(shell::EditorContext& context, const GroupEditorParts& parts);
  ~GroupEditor() override;

  void SetWaypointSteps(WaypointSteps steps) { m_waypoints = std::move(steps); }
  // The toolbar's SBAdd, SBIns and SBDel run Add, Insert and Delete Group.
  void ConnectToolbar(QAction& add, QAction& insert, QAction& remove);

  // The file commands' steps.
  void ShowNewMission() override;     // no group on the pages; GL empty; the notebook hidden
  void ShowOpenedMission() override;  // GL refilled, CurrentGroup 0 with no row selected, group 0 shown
  void MissionOpened() override;      // the group and supergroup choosers rebuilt
  // Undo and redo: GL refilled with the current group's row selected, the group pages showing it
  // (or hidden without groups), the choosers rebuilt.
  void ReloadPage() override;
  // A group changed: its row, the choosers and the current group's pages follow; the groups'
  // structure or the whole mission changed: as ReloadPage.
  void DocumentChanged(const shell::DocumentChange& change) override;
  void WindowResized() override;  // the waypoint map's resize step
  // The group tabs' problems: the group chosen, its tab, order or waypoint shown.
  bool ShowProblemPlace(const checker::ProblemPlace& place, bool focusField) override;
  // The group commands and their keys act only while the Group page is shown.
  void PageShown() override;
  [[nodiscard]] Result<void> PageLeft() override;

  // Makes group k current as the user's click on its row in GL does (the map's click on a group).
  void ChooseGroup(int k);
  // The groups selected in GL, in index order; the current group alone when it is not among them.
  [[nodiscard]] std::vector<int> SelectedGroups() const;

  // The handlers.
  void GLClick();
  // A mouse click on a row: the General page's name takes the focus.
  void GLMouseClick();
  void InsertGroup2Click();
  void AddGroup1Click();
  void DeleteGroup2Click();
  void CopyGroup1Click();
  void PasteGroup1Click();
  void ClearClipboard1Click();
  // The IFF names changed (stored faction names): the pages, the list and the choosers show them.
  void FactionNamesChanged();

  [[nodiscard]] ChoicePopup& Choices() const { return m_choices; }
  [[nodiscard]] GroupContext& Groups() const { return *m_groups; }
  [[nodiscard]] QMenu& LPop() const { return *m_lpop; }
  [[nodiscard]] QAction& InsertGroupAction() const { return *m_insert; }
  [[nodiscard]] QAction& DeleteGroupAction() const { return *m_delete; }
  [[nodiscard]] QAction& AddGroupAction() const { return *m_add; }
  [[nodiscard]] QAction& CopyGroupAction() const { return *m_copy; }
  [[nodiscard]] QAction& CutGroupAction() const { return *m_cut; }
  [[nodiscard]] QAction& PasteGroupAction() const { return *m_paste; }
  [[nodiscard]] QAction& ClearClipboardAction() const { return *m_clear; }
  [[nodiscard]] const GroupClipboard& Clipboard() const { return m_clipboard; }

  [[nodiscard]] GeneralPage& General() const;
  [[nodiscard]] ArrivalPage& Arrival() const;
  [[nodiscard]] AssignmentsPage& Assignments() const;
  [[nodiscard]] GoalsPage& Goals() const;

 protected:
  // LoadGroupPages' steps: "Assignment 1" down, then General, Arrival, Assignments, the waypoint
  // table, Goals, the map.
  void LoadGroup(int k) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGroupMenu();
  // GLEmpty: the hint an empty list shows.
  void ShowEmptyHint();
  // Selects a row as the program does, without it counting as the user's click.
  void SelectRow(int row);
  [[nodiscard]] int SelectedRow() const;
  void RelabelRow(int k);
  void RefillList();
  // PClip: where the group Paste would take came from, or nothing.
  void ShowClipboardSource();
  // Copy and Paste need a group; Paste and Clear a filled clipboard, this window's or the system's.
  void UpdateCommands();
  void Report(const Error& error);
  // The status line says how many groups are selected, when several are.
  void ShowSelectionCount();
  // Delete Group on several groups: one step, asking first when other places name them.
  void DeleteGroups(const std::vector<int>& groups);
  // Copy Group and Paste Group of several groups: all of them, inserted before the current group.
  void CopyGroups(const std::vector<int>& groups);
  void PasteGroups(std::vector<store::GroupTransfer> groups);

  shell::EditorContext& m_shell;
  QWidget& m_window;
  QListWidget& m_list;
  QTabWidget& m_notebook;
  QPointer<QLabel> m_clip;
  QLabel* m_emptyHint = nullptr;  // GLEmpty, on GL's viewport

  ChoicePopup& m_choices;
  std::unique_ptr<GroupContext> m_groups;

  QPointer<GeneralPage> m_general;
  QPointer<ArrivalPage> m_arrival;
  QPointer<AssignmentsPage> m_assignments;
  QPointer<GoalsPage> m_goals;
  WaypointSteps m_waypoints;

  QPointer<QMenu> m_lpop;
  QAction* m_insert = nullptr;
  QAction* m_delete = nullptr;
  QAction* m_add = nullptr;
  QAction* m_copy = nullptr;
  QAction* m_cut = nullptr;
  QAction* m_paste = nullptr;
  QAction* m_clear = nullptr;

  QPointer<QAction> m_toolbarAdd;  // SBAdd, SBIns, SBDel
  QPointer<QAction> m_toolbarInsert;
  QPointer<QAction> m_toolbarDelete;
  bool m_shown = true;  // the Group page is the one shown

  GroupClipboard m_clipboard;
  bool m_clipboardFilled = false;
  std::vector<store::GroupTransfer> m_copiedGroups;  // several groups copied at once, in order
};

}  // namespace orlu::groups
