// TXOrlu::InstallPages: the one place where the page subsystems are wired into the main window.
// Each main page gets its EditorPage here, built on the window's notebook pages and the shared
// EditorContext.
#include <memory>

#include "briefing/briefing_page.h"
#include "groups/group_editor.h"
#include "mission/mission_page.h"
#include "shell/main_window.h"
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
      [waypointTabs](int k) { return waypointTabs->StoreTable(k); },
      [waypointTabs](int k) { return waypointTabs->StoreMap(k); },
      [waypointTabs] { waypointTabs->WindowResized(); },
  });
  groups::GroupEditor& groupEditor = *groups;
  InstallPage(MainPage::Group, std::move(groups));

  // The Mission page builds its controls when it is first shown.
  mission::MissionPageParts missionParts{Notebook(MainPage::Mission), {}};
  for (int i = 0; i < mission::kMissionTabCount; ++i)
    missionParts.tabs[static_cast<size_t>(i)] = &NotebookPage(MainPage::Mission, i);
  InstallPage(MainPage::Mission, std::make_unique<mission::MissionPage>(
                                     m_context, missionParts, [&groupEditor] { groupEditor.FactionNamesChanged(); }));
  InstallPage(MainPage::Briefing, std::make_unique<briefing::BriefingPage>(m_context, Notebook(MainPage::Briefing)));
  // Check Mission needs its Errors Found dialog, which is not built yet: its menu item and toolbar
  // button stay visible but disabled rather than doing nothing when used.
  Actions().CheckMission1->setEnabled(false);
}

}  // namespace orlu::shell
