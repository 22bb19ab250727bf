// MissionDocument: the one mission the editor holds and everything that belongs to it beside the
// store: its changed state (ModifiedState) and its undo history. The pages are its views: they read
// the mission from it and write every value the user commits into it through its operations; none
// writes back over it. After every change the document says what changed (DocumentChange) and the
// views show it; a page not shown updates when it is shown.
//
// One operation is one undo step, named as the Edit menu shows it ("Undo Waves", "Undo Delete
// Group"). Text typed into one field stays one step until the field is left (EndTyping), but every
// keystroke is written into the mission at once, so nothing else ever sees a stale value. A step
// keeps only what it changed (store::MissionDelta): the records, texts and counts that differ and,
// for an insertion, deletion or move, the image bytes it moved.
//
// The document knows no window, menu or page: the window lends it where the user is
// (SetPlaceSource) and shows the place of a step undone or redone (placeRestored).
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <array>
#include <functional>
#include <memory>

#include "shell/document_change.h"
#include "shell/editor_page.h"
#include "shell/modified_state.h"
#include "store/result.h"

namespace orlu::store {
class MissionStore;
class MissionDelta;
struct MissionSnapshot;
struct MissionTables;
struct TGroupRecord;
struct TMessageRecord;
}  // namespace orlu::store

namespace orlu::shell {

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

  explicit MissionDocument(store::MissionStore& store);
  ~MissionDocument() override;

  // The mission, to read. Changes go through the operations below.
  [[nodiscard]] const store::MissionStore& Store() const { return m_store; }
  [[nodiscard]] const store::MissionTables& Tables() const;

  [[nodiscard]] ModifiedState& Modified() { return m_modified; }
  [[nodiscard]] const ModifiedState& Modified() const { return m_modified; }
  [[nodiscard]] bool ModifiedFlag() const { return m_modified.ModifiedFlag(); }
  [[nodiscard]] QUndoStack& History() { return m_history; }
  [[nodiscard]] const QUndoStack& History() const { return m_history; }

  // Where the user is now; recorded with every step and shown again when it is undone or redone.
  void SetPlaceSource(std::function<EditorPlace()> source) { m_placeSource = std::move(source); }

  // --- Edits: each is one step named `step`, made in view `origin`. ---
  // The fields of group k, of in-flight message j.
  void EditGroup(int k, const QString& step, const std::function<void(store::TGroupRecord&)>& edit,
                 const QObject* origin = nullptr);
  void EditMessage(int j, const QString& step, const std::function<void(store::TMessageRecord&)>& edit,
                   const QObject* origin = nullptr);
  // Any part of the tables: the goal sets, the completion texts, the faction names, the briefing
  // (events, length, tags, strings, questions), a correction of several records.
  void Edit(DocumentChange change, const QString& step, const std::function<void(store::MissionTables&)>& edit);
  // Text typed into `field` (the view's origin): every edit of the same field is written at once and
  // they all make one pending step until EndTyping (the field is left, another edit or command
  // begins, Save, Undo). Undo takes the pending step back first.
  void Type(const QObject* field, DocumentChange change, const QString& step,
            const std::function<void(store::MissionTables&)>& edit);
  void EndTyping();
  [[nodiscard]] const QObject* TypingField() const { return m_typingField; }
  // Discard Changes: the pending step is dropped, what it wrote too; the history stays.
  void DiscardPending();

  // --- Commands that change the store's structure: one step each when they change the mission. A
  // refused command changes nothing and returns the store's reason. ---
  // A new group at k (0..GroupCount; the others from k on move down, references renumbered);
  // `current` is the group current afterwards.
  [[nodiscard]] Result<void> InsertGroup(int k, int current, const QString& step);
  // Group k removed, references to it and past it renumbered.
  void DeleteGroup(int k, const QString& step);
  // Anything else that changes the store itself (a paste, message insertion, deletion and move, a
  // check correction): `command` works on the store; a failure must leave it unchanged.
  Result<void> Command(DocumentChange change, const QString& step,
                       const std::function<Result<void>(store::MissionStore&)>& command);

  // The group shown on the group pages (not a step: where the user is).
  void SetCurrentGroup(int k);

  // --- The file commands. ---
  // New or Open put another mission into the store (`load` does it; a failure changes nothing):
  // the history is emptied and the mission is its clean state. The window has the pages show it.
  Result<void> Replace(const std::function<Result<void>(store::MissionStore&)>& load);
  // The mission just put in differs from its file (a recovered one): changed, with nothing to undo.
  void MarkUnsaved() { m_history.resetClean(); }
  // Save: `save` writes the store (and may encode the tables into its image); on success this state
  // is the clean one. Typing ends first.
  Result<void> Save(const std::function<Result<void>(store::MissionStore&)>& save);

  void Undo();
  void Redo();

  // The memory the history's steps hold.
  [[nodiscard]] size_t HistoryBytes() const;

 signals:
  // After every change of the mission.
  void changed(const orlu::shell::DocumentChange& change);
  // After an undo or redo: the place the step was made.
  void placeRestored(const orlu::shell::EditorPlace& place);

 private:
  class Step;
  friend class Step;

  // The store as it stands now is the state after a step named `name`, made at `place`.
  void Push(const QString& name, const EditorPlace& place);
  // An edit of the tables made now: typing ends, `edit` runs and is pushed as `step`, and the views
  // hear of it.
  void Apply(DocumentChange change, const QString& step, const std::function<void(store::MissionStore&)>& edit);
  // The document is restoring or pushing: focus changes and signals on the way are its own.
  [[nodiscard]] bool Quiet() const { return m_busy > 0; }
  void StepTo(const store::MissionDelta& delta, bool forward, const EditorPlace& place);
  [[nodiscard]] EditorPlace CurrentPlace() const;
  // The changes a delta makes, for the views.
  void Announce(const store::MissionDelta& delta);

  store::MissionStore& m_store;
  ModifiedState m_modified;
  QUndoStack m_history;
  // The mission as the last step (or the load) left it, the state the next step starts from.
  std::unique_ptr<store::MissionSnapshot> m_current;
  std::function<EditorPlace()> m_placeSource;

  const QObject* m_typingField = nullptr;
  EditorPlace m_pendingPlace;  // where the typing began
  int m_busy = 0;
};

}  // namespace orlu::shell
