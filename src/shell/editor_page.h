// The two things every editor page plugs into the main window: the shared editor state it works on
// (EditorContext) and the steps the file commands call on it (EditorPage).
//
// How a page plugs in:
//  1. Build its controls on the notebook pages the window provides (TXOrlu::NotebookPage), with the
//     object names of the window's design, in a class deriving from EditorPage.
//  2. Install it in TXOrlu::InstallPages (install_pages.cpp), the one place pages are wired in.
//  3. Report edits through context.modified (SetModified(true), or connect change signals to chg);
//     hold a KeepModifiedFlag and the blockers of a QuietControls (quiet_controls.h) while a load
//     step fills the controls.
//  4. Choice buttons open their popups through context.choices (groups/choice_popup.h): the one
//     choice popup of the window with the designed menus and the group and supergroup choosers,
//     which GroupEditor rebuilds whenever the groups they list change.
//  5. Texts cross between the mission and the controls through Latin1 and ToLatin1 (latin1.h).
// The window then calls the steps in the order the file commands need (see TXOrlu in main_window.h).
#pragma once

#include "store/result.h"

class QWidget;

namespace orlu::store {
class MissionStore;
}
namespace orlu::vocabulary {
class Vocabulary;
}
namespace orlu::groups {
class ChoicePopup;
}

namespace orlu::shell {

class ModifiedState;
class UserPrompts;
struct EditorSettings;

// The shared editor state, created once by the main window and passed to every page by reference.
struct EditorContext {
  store::MissionStore& store;          // the one mission; pages work on store.Tables()
  vocabulary::Vocabulary& vocabulary;  // the IFF names follow the mission's faction names
  EditorSettings& settings;            // UseMap, Autoload, EditorFont, the mission folder
  ModifiedState& modified;             // ModifiedFlag, SetModified, chg
  UserPrompts& prompts;                // every question, message and dialog
  QWidget& window;                     // the parent of those prompts
  groups::ChoicePopup& choices;        // the choice popup and the group and supergroup choosers
};

// The main pages, in the order of the tab set XTab and the notebook XNote.
enum class MainPage { Group = 0, Mission = 1, Briefing = 2 };
inline constexpr int kMainPageCount = 3;

// One main page's part in the file commands. A page keeps the values the user chose in its
// controls until StorePage writes them into the decoded tables.
class EditorPage {
 public:
  virtual ~EditorPage() = default;

  // New: the store now holds the contents of a new mission; show them.
  virtual void ShowNewMission() = 0;
  // OpenMission: a mission has just been loaded; show it. By default the same as LoadPage.
  virtual void ShowOpenedMission() { LoadPage(); }
  // Decoded tables to controls: Discard Changes, and ShowOpenedMission by default. Must leave
  // ModifiedFlag as it was (hold a KeepModifiedFlag while filling controls).
  virtual void LoadPage() = 0;
  // Controls to decoded tables: SaveMission and anything else that needs the tables current
  // (Check Mission). A failure stops the save before the file is touched.
  [[nodiscard]] virtual Result<void> StorePage() = 0;

  // OpenMission's last step, once every page shows the mission (the group choosers are rebuilt here).
  virtual void MissionOpened() {}
  // The window's first activation, after the start-up mission is shown (the waypoint grids and the
  // map are laid out here).
  virtual void FirstActivation() {}
  // The window changed its size, before the group list takes its new width (the map stores its
  // markers here while the controls hold a group).
  virtual void WindowResized() {}
};

}  // namespace orlu::shell
