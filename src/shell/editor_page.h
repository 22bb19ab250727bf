// The two things every editor page plugs into the main window: the shared editor state it works on
// (EditorContext) and the steps the file commands call on it (EditorPage).
//
// How a page plugs in:
//  1. Build its controls on the notebook pages the window provides (TXOrlu::NotebookPage), with the
//     object names the window's controls carry (main_window.h), in a class deriving from EditorPage.
//  2. Install it in TXOrlu::InstallPages (install_pages.cpp), the one place pages are wired in.
//  3. Show the mission from context.store.Tables() with the controls' signals silenced
//     (QuietControls, quiet_controls.h): showing is never an edit.
//  4. Write every value the user sets into the mission at once, through context.document's
//     operations (mission_document.h): EditGroup, EditMessage, Edit, Type for typed text, Command
//     for insertions, deletions and moves. Each is one undo step, named after the control
//     (ModifiedState::StepNameOf) or the command ("Delete Message"). Never write controls back.
//  5. Follow the document: DocumentChanged says what changed; show it (a page not shown may wait
//     until PageShown). Undo and redo arrive as changes without an origin, then ShowPlace.
//  6. Choice buttons open their popups through context.choices (widgets/choice_popup.h); texts
//     cross between the mission and the controls through Latin1 and ToLatin1 (latin1.h); a list
//     editor takes its Insert, Add, Delete and Move commands from context.listPopup (PopBrf,
//     list_popup.h), which acts only while the page says its list is shown.
//  7. Place and ShowPlace: the page's own position beyond its tab (the message, event, goal set,
//     completion outcome or question shown), recorded with every step and shown again when the
//     step is undone or redone.
// The window then calls the steps in the order the file commands need (see TXOrlu in main_window.h).
#pragma once

#include <vector>

#include "checker/check_problems.h"
#include "shell/document_change.h"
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
class MissionDocument;
class ModifiedState;
class UserPrompts;
struct EditorSettings;

// The shared editor state, created once by the main window and passed to every page by reference.
struct EditorContext {
  store::MissionStore& store;          // the one mission; pages read store.Tables()
  MissionDocument& document;           // every change of the mission goes through it
  vocabulary::Vocabulary& vocabulary;  // the IFF names follow the mission's faction names
  EditorSettings& settings;            // UseMap, Autoload, EditorFont, the mission folder
  UserPrompts& prompts;                // every question, message and dialog
  QWidget& window;                     // the parent of those prompts
  groups::ChoicePopup& choices;        // the choice popup and the group and supergroup choosers
  ListPopup& listPopup;                // PopBrf, the list commands of the page shown
};

// The main pages, in the order of the tab set XTab and the notebook XNote.
enum class MainPage { Group = 0, Mission = 1, Briefing = 2 };
inline constexpr int kMainPageCount = 3;

// One main page's part in the file commands.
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
  // Decoded tables to controls: Discard Changes, and ShowOpenedMission by default. Writes nothing.
  virtual void LoadPage() = 0;

  // Undo and redo: the store holds another whole mission (its current group included); show it as
  // it stands. By default the same as LoadPage.
  virtual void ReloadPage() { LoadPage(); }
  // The document changed: show what changed. By default a change made elsewhere than in a view
  // (an undo, a redo, a correction) reloads the page.
  virtual void DocumentChanged(const DocumentChange& change) {
    if (change.origin == nullptr) ReloadPage();
  }
  // Where the user is on the page, and showing that place again after ReloadPage (a place that no
  // longer exists is shown as near as it can be).
  [[nodiscard]] virtual PagePlace Place() const { return {}; }
  virtual void ShowPlace(const PagePlace& /*place*/) {}

  // The check's Errors Found dialog goes to a problem: when its place is on this page, the page
  // shows its tab and record (and, with `focusField`, puts the keyboard focus on the field the
  // problem names, never into a text being typed) and returns true; otherwise false.
  virtual bool ShowProblemPlace(const checker::ProblemPlace& /*place*/, bool /*focusField*/) { return false; }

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
  // The window is about to show another main page. A page holding a value it cannot take (a
  // text too long for its field) refuses, and stays shown; the window shows the error.
  [[nodiscard]] virtual Result<void> PageLeft() { return {}; }
};

}  // namespace orlu::shell
