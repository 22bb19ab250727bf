// MissionDocument: the mission the window shows and what belongs to it beside the store: the
// changed state (ModifiedState) and the undo history, a QUndoStack of whole-mission snapshots
// bounded to kUndoLimit steps. The main window keeps the menus, toolbar and pages and talks to it:
// New and Open empty the history, Save marks its clean state, Discard Changes drops the pending
// edit, and Undo and Redo restore a snapshot and reload every page (ReloadPages).
//
// What one step is. An edit reported through ModifiedState opens a pending step; the document
// commits it (stores every page, snapshots the mission, pushes the snapshot when it differs from
// the last one) at the first of:
//  - the keyboard focus leaving the control (one text field's edit from focus-in to focus-out, one
//    spin or typed value);
//  - a mouse press or key press anywhere but in the text field being typed into (one choice from a
//    popup, one check-box or speed-button click, one waypoint cell, one marker drag);
//  - a choice popup opening (ModifiedState::CommitEdit), a command (CommandStep), Save, Undo or
//    Redo.
// A command holding a CommandStep (Insert, Add, Delete, Paste Group; check corrections; a page's
// message and event commands) is one step named after it. "Changed" is shown while a step is
// pending or the history is away from its clean state, which is the state last opened or saved.
//
// Hooking up a page: nothing beyond what editor_page.h lists (report edits through
// context.modified, CommandStep around commands, ReloadPage, Place and ShowPlace).
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <memory>

#include "shell/editor_page.h"
#include "shell/modified_state.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace orlu::store {
class MissionStore;
struct MissionSnapshot;
}  // namespace orlu::store

namespace orlu::shell {

class TXOrlu;

// Where the user was when a step was made: the main page and its tab, the current group and each
// page's own place.
struct EditorPlace {
  MainPage page = MainPage::Group;
  int tab = 0;
  int group = -1;
  std::array<PagePlace, kMainPageCount> pages{};
};

class MissionDocument : public QObject {
  Q_OBJECT

 public:
  // The history keeps this many steps; the oldest go first.
  static constexpr int kUndoLimit = 500;

  // The window's pages, place and file commands serve the document; it does not use them before
  // the window is built.
  MissionDocument(store::MissionStore& store, TXOrlu& window);
  ~MissionDocument() override;

  [[nodiscard]] ModifiedState& Modified() { return m_modified; }
  [[nodiscard]] const ModifiedState& Modified() const { return m_modified; }
  [[nodiscard]] QUndoStack& History() { return m_history; }
  [[nodiscard]] store::MissionStore& Store() { return m_store; }

  // The Edit menu ("&Edit", Edit1) with Undo1 and Redo1, whose captions name the step, and their
  // toolbar buttons SBUndo and SBRedo.
  [[nodiscard]] QAction* UndoAction() const { return m_undo; }
  [[nodiscard]] QAction* RedoAction() const { return m_redo; }
  QMenu* AddEditMenu(QMenuBar& bar);
  void AddToolbarButtons(QToolBar& toolbar);

  // New and Open: the store holds a mission just shown; the history is emptied and this mission
  // is its clean state.
  void MissionReplaced();
  // Save, once the file is written (the pending step was committed before the write, which changes
  // the image): this state is the clean one.
  void MissionSaved();
  // Discard Changes: the pending edit is dropped, what it wrote into the tables too (the page
  // shown reloads itself); the history stays.
  void DiscardPending();

  // The pending step as a step of its own; false when the pages could not be stored (the step
  // stays pending; the command that needs the tables reports the failure).
  bool CommitPending();
  // As CommitPending, with the pages just stored (SaveMission).
  void CommitStoredPages();
  // Store the pages (a failure is shown and nothing happens), then step back or forward.
  void Undo();
  void Redo();
  // Every page shows the store again, each at its own place.
  void ReloadPages();

  // Before the window's pages go: nothing is committed from then on.
  void Detach() { m_attached = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Step;
  friend class Step;

  void CommandStarted();
  void CommandEnded(const QString& name);
  // Undo and Redo enabled and captioned for the pending step and the history.
  void ShowStepCommands();
  // The store as a step named `name` when it differs from the last state.
  void Push(const QString& name);
  void Show(const std::shared_ptr<const store::MissionSnapshot>& state, const EditorPlace& place);
  // The store holds `state` again with `group` (or the nearest) current, and every page shows it.
  void Restore(const std::shared_ptr<const store::MissionSnapshot>& state, int group);
  [[nodiscard]] EditorPlace CurrentPlace() const;
  void ShowPlace(const EditorPlace& place);
  [[nodiscard]] bool Quiet() const { return !m_attached || m_busy > 0; }

  store::MissionStore& m_store;
  TXOrlu& m_window;
  ModifiedState m_modified;
  QUndoStack m_history;
  // The mission as the last step (or the load) left it, the state the next step starts from.
  std::shared_ptr<const store::MissionSnapshot> m_current;
  QAction* m_undo = nullptr;
  QAction* m_redo = nullptr;
  bool m_attached = true;
  int m_busy = 0;                        // committing or restoring: focus changes and presses are the document's own
  bool m_pendingThroughCommand = false;  // an edit that could not be stored when the command began
};

}  // namespace orlu::shell
