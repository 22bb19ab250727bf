// TXOrlu::InstallPages: the one place where the page subsystems are wired into the main window.
// Each main page gets its EditorPage here, built on the window's notebook pages and the shared
// EditorContext.
#include <memory>

#include "shell/group_page.h"
#include "shell/main_window.h"

namespace orlu::shell {

void TXOrlu::InstallPages() {
  InstallPage(MainPage::Group, std::make_unique<GroupPage>(m_context, GroupList(), Notebook(MainPage::Group)));
}

}  // namespace orlu::shell
