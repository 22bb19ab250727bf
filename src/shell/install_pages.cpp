// TXOrlu::InstallPages: the one place where the page subsystems are wired into the main window.
// Each main page gets its EditorPage here, built on the window's notebook pages and the shared
// EditorContext.
#include <memory>

#include "groups/group_editor.h"
#include "shell/main_window.h"

namespace orlu::shell {

void TXOrlu::InstallPages() {
  auto groups = std::make_unique<groups::GroupEditor>(m_context, groups::PartsOf(*this));
  groups->ConnectToolbar(*Actions().AddGroup, *Actions().InsertGroup, *Actions().DeleteGroup);
  InstallPage(MainPage::Group, std::move(groups));
}

}  // namespace orlu::shell
