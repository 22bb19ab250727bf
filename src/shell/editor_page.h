// The two things every editor page plugs into the main window: the shared editor state it works on
// (EditorContext) and the steps the file commands call on it (EditorPage).
//
// How a page plugs in:
//  1. Build its controls on the notebook pages the window provides (TXOrlu::NotebookPage), with the
//     object names the window's controls carry (main_window.h), in a class deriving from EditorPage.
//  2. Install it in TXOrlu::InstallPages (install_pages.cpp), the one place pages are wired in.
//  3. Report edits through context.modified (SetModified(true), or connect change signals to chg);
//     hold a KeepModifiedFlag and the blockers of a QuietControls (quiet_controls.h) while a load
//     step fills the controls.
//  4. Choice buttons open their popups through context.choices (groups/choice_popup.h): the one
//     choice popup of the window with the built-in menus and the group and supergroup choosers,
//     which GroupEditor rebuilds whenever the groups they list change.
//  5. Texts cross between the mission and the controls through Latin1 and ToLatin1 (latin1.h).
//  6. A list editor (messages, briefing commands) takes its Insert, Add, Delete and Move commands
//     from context.listPopup (PopBrf, list_popup.h) and their positions from a ListCursor
//     (list_cursor.h).
//  7. Undo and redo (mission_document.h) need no more than steps 3, 8 and 9:
//     - every edit of a control goes through context.modified (SetModified(true), chg, or
//       Edited(control) where the control does not take the focus); the step is named after the
//       control (kStepNameProperty in modified_state.h, else its buddy label, caption, hint);
//     - a command that changes the tables itself (insert, add, delete, paste of a message or event)
//       holds a shell::CommandStep named as the Edit menu shows it ("Delete Message") from before
//       it changes anything until it is done;
//     - StorePage may run at any moment between edits (the document stores the pages when it
//       commits a step), so it must only write the controls into the tables.
//  8. ReloadPage: after an undo or redo the store holds another mission; show it all again
//     (lists refilled, choosers rebuilt), keeping the page's own place where it still exists.
//  9. Place and ShowPlace: the page's own position beyond its tab (the message, event, goal set,
//     completion outcome or question shown), recorded with every step and shown again when the
//     step is undone or redone.
// The window then calls the steps in the order the file commands need (see TXOrlu in main_window.h).
#pragma once

#include <vector>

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

class ListPopup;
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
  ListPopup& listPopup;                // PopBrf, the list commands of the page shown
};

// The main pages, in the order of the tab set XTab and the notebook XNote.
enum class MainPage { Group = 0, Mission = 1, Briefing = 2 };
inline constexpr int kMainPageCount = 3;

// One main page's part in the file commands. A page keeps the values the user chose in its
// controls until StorePage writes them into the decoded tables.
// A page's own position (indexes such as the message and the goal set shown); its meaning is the
// page's own.
using PagePlace = std::vector<int>;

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

  // Undo and redo: the store holds another whole mission (its current group included); show it as
  // it stands. By default the same as LoadPage. Must leave ModifiedFlag as it was.
  virtual void ReloadPage() { LoadPage(); }
  // Where the user is on the page, and showing that place again after ReloadPage (a place that no
  // longer exists is shown as near as it can be).
  [[nodiscard]] virtual PagePlace Place() const { return {}; }
  virtual void ShowPlace(const PagePlace& /*place*/) {}

  // OpenMission's last step, once every page shows the mission (the group choosers are rebuilt here).
  virtual void MissionOpened() {}
  // The window's first activation, after the start-up mission is shown (the waypoint grids and the
  // map are laid out here).
  virtual void FirstActivation() {}
  // The window changed its size, before the group list takes its new width (the map stores its
  // markers here while the controls hold a group).
  virtual void WindowResized() {}

  // The window shows this main page now (the first time: a page may build its controls here, so
  // that start-up does not grow with the pages).
  virtual void PageShown() {}
  // The window is about to show another main page: the page's controls go into the decoded
  // tables, so that a group command there (which renumbers references) finds them current. A
  // failure keeps the page shown; the error is shown by the window.
  [[nodiscard]] virtual Result<void> PageLeft() { return {}; }
};

}  // namespace orlu::shell
