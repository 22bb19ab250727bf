// TXOrlu::InstallPages: the one place where the page subsystems are wired into the main window.
// Each main page gets its EditorPage here, built on the window's notebook pages and the shared
// EditorContext.
#include <QAction>
#include <memory>

#include "briefing/briefing_page.h"
#include "checker/errors_dialog.h"
#include "find/find_windows.h"
#include "groups/group_editor.h"
#include "mission/mission_page.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "store/mission_store.h"
#include "waypoints/waypoint_pages.h"

namespace orlu::shell {

void TXOrlu::InstallPages() {
  auto groups = std::make_unique<groups::GroupEditor>(m_context, groups::PartsOf(*this));
  groups->ConnectToolbar(*Actions().AddGroup, *Actions().InsertGroup, *Actions().DeleteGroup);
  // The Waypoints and Map tabs; their parent tab owns them.
  auto* waypointTabs = new waypoints::WaypointPages(
      m_context, NotebookPage(MainPage::Group, static_cast<int>(groups::GroupTabIndex::Waypoints)),
      NotebookPage(MainPage::Group, static_cast<int>(groups::GroupTabIndex::Map)), m_clip,
      [editor = groups.get()] { return !editor->ControlsUnbound(); });
  groups->SetWaypointSteps({
      [waypointTabs](int k) { waypointTabs->LoadTable(k); },
      [waypointTabs](int k) { waypointTabs->LoadMap(k); },
      {},  // a resize changes only the map's view
      [waypointTabs](int slot) { waypointTabs->ShowWaypoint(slot); },
  });
  waypointTabs->SetGroupChooser([editor = groups.get()](int k) { editor->ChooseGroup(k); });
  groups::GroupEditor& groupEditor = *groups;
  InstallPage(MainPage::Group, std::move(groups));
  groups::NameGroupSteps(Notebook(MainPage::Group));
  // The Mission page builds its controls when it is first shown.
  mission::MissionPageParts missionParts{Notebook(MainPage::Mission), {}};
  for (int i = 0; i < mission::kMissionTabCount; ++i)
    missionParts.tabs[static_cast<size_t>(i)] = &NotebookPage(MainPage::Mission, i);
  InstallPage(MainPage::Mission, std::make_unique<mission::MissionPage>(
                                     m_context, missionParts, [&groupEditor] { groupEditor.FactionNamesChanged(); }));
  auto briefingPage = std::make_unique<briefing::BriefingPage>(
      m_context, Notebook(MainPage::Briefing),
      briefing::PreviewParts{Actions().Preview1, [this] { Help().ShowTopic(QStringLiteral("XPreview")); }});
  InstallPage(MainPage::Briefing, std::move(briefingPage));

  // Check Mission (menu, F10, SBCheck); the window owns the command, which builds its dialog at
  // the first check.
  auto* check = new checker::CheckMission(*this);
  connect(Actions().CheckMission1, &QAction::triggered, check, &checker::CheckMission::CheckMission1Click);

  // Find (Ctrl+F) and References (Ctrl+R) of the Other menu; their windows are built on first use.
  auto* find = new find::FindCommands(*this, groupEditor);
  find->setObjectName(QStringLiteral("FindCommands"));
  if (auto* action = findChild<QAction*>(QStringLiteral("Find1")))
    connect(action, &QAction::triggered, find, &find::FindCommands::Find1Click);
  if (auto* action = findChild<QAction*>(QStringLiteral("References1")))
    connect(action, &QAction::triggered, find, &find::FindCommands::References1Click);
}

}  // namespace orlu::shell
