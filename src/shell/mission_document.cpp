// MissionDocument: the mission's operations, its steps and what they tell the views.
#include "shell/mission_document.h"

#include <QApplication>
#include <QUndoCommand>
#include <QWidget>
#include <algorithm>

#include "store/group_references.h"
#include "store/mission_delta.h"
#include "store/mission_store.h"

namespace orlu::shell {

// Keeps the store, the undo history and the views in step by comparing snapshots of the mission.
// Edits write into the store first; Push then compares it with m_current, the last recorded state,
// and puts the difference on the history. Typed text stays out of the history until EndTyping, so
// the operations that record or walk steps end typing first. StepTo runs the other way: it applies
// a delta to m_current and restores the store from that. While m_busy is raised, edits and
// commands that arrive are not run.
bool DocumentChange::Touches(Kind shown, int shownIndex) const {
  if (kind == Kind::Mission || kind == Kind::Structure) return true;
  if (kind != shown) return false;
  return index < 0 || shownIndex < 0 || index == shownIndex;
}

// One step: what it changed and where the user made it. Pushing it changes nothing: the store
// already holds the state after it.
class MissionDocument::Step : public QUndoCommand {
 public:
  Step(MissionDocument& document, const QString& name, store::MissionDelta delta, EditorPlace place)
      : QUndoCommand(name), m_document(document), m_delta(std::move(delta)), m_place(std::move(place)) {}

  void undo() override { m_document.StepTo(m_delta, false, m_place); }
  // QUndoStack::push calls redo() once itself; that call only sets m_pushed, and the calls after
  // it apply the delta.
  void redo() override {
    if (m_pushed) m_document.StepTo(m_delta, true, m_place);
    m_pushed = true;
  }

  [[nodiscard]] const store::MissionDelta& Delta() const { return m_delta; }
  void SetDelta(store::MissionDelta delta) { m_delta = std::move(delta); }

 private:
  MissionDocument& m_document;
  store::MissionDelta m_delta;
  EditorPlace m_place;
  bool m_pushed = false;
};

namespace {

// Holds a counter up while the document restores or commits.
class Busy {
 public:
  explicit Busy(int& counter) : m_counter(counter) { ++m_counter; }
  ~Busy() { --m_counter; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  int& m_counter;
};

}  // namespace

MissionDocument::MissionDocument(store::MissionStore& store)
    : m_store(store), m_current(std::make_unique<store::MissionSnapshot>(store.TakeSnapshot())) {
  // QUndoStack takes a limit only while it is empty, so this has to come before any push.
  m_history.setUndoLimit(kUndoLimit);
  connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { m_modified.SetHistoryChanged(!clean); });
  // Leaving the field typed into ends its step.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
    if (Quiet() || !m_modified.PendingEdit()) return;
    const QWidget* field = m_modified.PendingControl();
    // Focus on the field or on a widget inside it, such as the line edit of a spin box, keeps the
    // step open. A null `now`, when the application loses focus, ends it.
    if (!field || !(now == field || field->isAncestorOf(now))) EndTyping();
  });
}

MissionDocument::~MissionDocument() {
  // The history tells of its clean state as it goes; nobody listens any more.
  m_history.disconnect();
  m_modified.disconnect();
}

const store::MissionTables& MissionDocument::Tables() const { return m_store.Tables(); }

// --- Edits ---

void MissionDocument::Apply(DocumentChange change, const QString& step,
                            const std::function<void(store::MissionStore&)>& edit) {
  if (Quiet()) return;
  EndTyping();
  {
    const Busy busy(m_busy);
    // Taken before the edit runs, because the edit may move the current group and undo returns to
    // where the user started.
    const EditorPlace place = CurrentPlace();
    edit(m_store);
    Push(step, place);
  }
  // Sent after the guard is gone, so that a view may call an operation in answer. It is sent even
  // when the edit altered nothing and Push recorded no step.
  emit changed(change);
}

void MissionDocument::EditGroup(int k, const QString& step, const std::function<void(store::TGroupRecord&)>& edit,
                                const QObject* origin) {
  if (k < 0 || k >= m_store.Tables().GroupCount) return;
  Apply({DocumentChange::Kind::Group, k, origin}, step,
        [&](store::MissionStore& s) { edit(s.Tables().GroupTable[static_cast<size_t>(k)]); });
}

void MissionDocument::EditMessage(int j, const QString& step, const std::function<void(store::TMessageRecord&)>& edit,
                                  const QObject* origin) {
  if (j < 0 || j >= m_store.Tables().MessageCount) return;
  Apply({DocumentChange::Kind::Message, j, origin}, step,
        [&](store::MissionStore& s) { edit(s.Tables().MessageTable[static_cast<size_t>(j)]); });
}

void MissionDocument::Edit(DocumentChange change, const QString& step,
                           const std::function<void(store::MissionTables&)>& edit) {
  Apply(change, step, [&](store::MissionStore& s) { edit(s.Tables()); });
}

void MissionDocument::Type(const QObject* field, DocumentChange change, const QString& step,
                           const std::function<void(store::MissionTables&)>& edit) {
  if (Quiet()) return;
  if (m_typingField != field) EndTyping();
  // Only the first keystroke records the place. m_current stays at the state before it, so typing
  // "abc" yields one delta when EndTyping pushes.
  if (!m_modified.PendingEdit()) m_pendingPlace = CurrentPlace();
  edit(m_store.Tables());
  if (!m_modified.PendingEdit()) {
    m_typingField = field;
    m_modified.OpenTypedStep(step, qobject_cast<QWidget*>(const_cast<QObject*>(field)));
  }
  if (change.origin == nullptr) change.origin = field;
  emit changed(change);
}

void MissionDocument::EndTyping() {
  if (!m_modified.PendingEdit()) return;
  const QString name = m_modified.PendingName().isEmpty() ? tr("Edit") : m_modified.PendingName();
  const EditorPlace place = m_pendingPlace;
  m_modified.ClosePending();
  m_typingField = nullptr;
  Push(name, place);
}

void MissionDocument::DiscardPending() {
  m_modified.ClosePending();
  m_typingField = nullptr;
  // What the pending step wrote goes too, back to the state of the last step.
  if (m_store.TakeSnapshot().SameMission(*m_current)) return;
  const int group = m_store.CurrentGroup();
  {
    const Busy busy(m_busy);
    m_store.RestoreSnapshot(*m_current);
    // The user's group is kept where it still exists: with 3 groups left, 4 becomes 2; with none,
    // the range shrinks to -1.
    m_store.SetCurrentGroup(std::clamp(group, -1, m_store.Tables().GroupCount - 1));
  }
  emit changed({DocumentChange::Kind::Mission});
}

// --- Commands ---

Result<void> MissionDocument::InsertGroup(int k, int current, const QString& step) {
  // The store refuses a full table or a mission past its largest size, changing nothing.
  return Command({DocumentChange::Kind::Structure, k}, step, [k, current](store::MissionStore& s) -> Result<void> {
    const int count = s.Tables().GroupCount;
    const int at = std::clamp(k, 0, count);
    const int shown = s.CurrentGroup();
    // The current group tells the store where to insert, and -1 asks it to append: with 3 groups,
    // k = 1 inserts at 1 and k = 3 appends.
    s.SetCurrentGroup(at < count ? at : -1);
    if (Result<void> inserted = s.InsertGroupRecord(); !inserted) {
      // Put back, since a refused command has to leave the store unchanged and Command does no
      // restoring of its own.
      s.SetCurrentGroup(shown);
      return inserted;
    }
    // Appended too: the values that name no group move, so that they still name none and deleting
    // the group again gives them back.
    store::RenumberGroupReferences(s.Tables(), at, store::RenumberDirection::Up);
    // count is from before the insertion, so it is now the index of the last group: 3 groups
    // become 4, and current may be 0 to 3.
    s.SetCurrentGroup(std::clamp(current, 0, count));
    return {};
  });
}

void MissionDocument::DeleteGroup(int k, const QString& step) {
  if (k < 0 || k >= m_store.Tables().GroupCount) return;
  (void)Command({DocumentChange::Kind::Structure, k}, step, [k](store::MissionStore& s) -> Result<void> {
    s.SetCurrentGroup(k);
    s.DeleteGroupRecord();
    store::RenumberGroupReferences(s.Tables(), k, store::RenumberDirection::Down);
    const int count = s.Tables().GroupCount;
    // The group that moves into k becomes current; after deleting the last of 4, k = 3 gives 2,
    // and after deleting the only one, -1.
    s.SetCurrentGroup(std::min(k, count - 1));
    return {};
  });
}

Result<void> MissionDocument::Command(DocumentChange change, const QString& step,
                                      const std::function<Result<void>(store::MissionStore&)>& command) {
  if (Quiet()) return {};
  EndTyping();
  Result<void> result;
  {
    const Busy busy(m_busy);
    const EditorPlace place = CurrentPlace();
    result = command(m_store);
    // A failed command pushes and announces nothing, so whatever it had altered would slip unnamed
    // into the next step's delta.
    if (result) Push(step, place);
  }
  if (result) emit changed(change);
  return result;
}

void MissionDocument::SetCurrentGroup(int k) {
  m_store.SetCurrentGroup(k);
  m_current->currentGroup = k;
}

// --- File commands ---

Result<void> MissionDocument::Replace(const std::function<Result<void>(store::MissionStore&)>& load) {
  if (Result<void> loaded = load(m_store); !loaded) return loaded;
  m_modified.ClosePending();
  m_typingField = nullptr;
  *m_current = m_store.TakeSnapshot();
  m_history.clear();
  m_history.setClean();
  return {};
}

Result<void> MissionDocument::Save(const std::function<Result<void>(store::MissionStore&)>& save) {
  EndTyping();
  if (Result<void> saved = save(m_store); !saved) return saved;
  // Saving encoded the tables into the image. The steps on either side of this state are made to
  // lead to it as it now stands, so that undoing past the save gives back the image as it was
  // before, and redoing the image as saved.
  auto saved = std::make_unique<store::MissionSnapshot>(m_store.TakeSnapshot());
  const int index = m_history.index();
  // command(index - 1) is the last step done and command(index) the next to redo: with 5 steps and
  // index 3, the third and fourth are rebuilt. The casts hold only while the history contains
  // nothing but Steps.
  if (index > 0) {
    auto* before = static_cast<Step*>(const_cast<QUndoCommand*>(m_history.command(index - 1)));
    store::MissionSnapshot previous = m_current->Copy();
    // m_current still holds the state from before the save, and undoing on a copy of it gives the
    // step's starting state.
    before->Delta().Undo(previous);
    before->SetDelta(store::MissionDelta::Between(previous, *saved));
  }
  if (index < m_history.count()) {
    auto* after = static_cast<Step*>(const_cast<QUndoCommand*>(m_history.command(index)));
    store::MissionSnapshot next = m_current->Copy();
    after->Delta().Redo(next);
    after->SetDelta(store::MissionDelta::Between(*saved, next));
  }
  m_current = std::move(saved);
  m_history.setClean();
  return {};
}

// --- Steps ---

void MissionDocument::Push(const QString& name, const EditorPlace& place) {
  auto now = std::make_unique<store::MissionSnapshot>(m_store.TakeSnapshot());
  store::MissionDelta delta = store::MissionDelta::Between(*m_current, *now);
  // Advanced even when nothing differs, so that the next step starts from the store as it now is.
  m_current = std::move(now);
  if (delta.Empty()) return;
  m_history.push(new Step(*this, name, std::move(delta), place));
}

void MissionDocument::StepTo(const store::MissionDelta& delta, bool forward, const EditorPlace& place) {
  {
    const Busy busy(m_busy);
    if (forward)
      delta.Redo(*m_current);
    else
      delta.Undo(*m_current);
    const int groups = m_current->tables.GroupCount;
    // Where groups exist, one is current: with 5 groups, a recorded 7 becomes 4 and -1 becomes 0.
    m_current->currentGroup = groups == 0 ? -1 : std::clamp(place.group, 0, groups - 1);
    m_store.RestoreSnapshot(*m_current);
  }
  Announce(delta);
  emit placeRestored(place);
}

void MissionDocument::Announce(const store::MissionDelta& delta) {
  using Kind = DocumentChange::Kind;
  // Checked first, because a changed count or image can move records, and the index in a narrower
  // change would not cover that.
  if (delta.GroupCountChanged() || delta.MessageCountChanged() || delta.ImageChanged()) {
    emit changed({Kind::Structure});
    return;
  }
  int kinds = 0;
  const std::vector<int> groups = delta.Groups();
  const std::vector<int> messages = delta.Messages();
  kinds += groups.empty() ? 0 : 1;
  kinds += messages.empty() ? 0 : 1;
  kinds += delta.GoalSetsChanged() ? 1 : 0;
  kinds += delta.CompletionTextsChanged() ? 1 : 0;
  kinds += delta.FactionNamesChanged() ? 1 : 0;
  kinds += delta.BriefingChanged() ? 1 : 0;
  // A change names one kind and one index, so groups 2 and 5, or a group and the briefing, are
  // told as Mission. Group 2 alone is told as Group with index 2.
  if (kinds != 1 || groups.size() > 1 || messages.size() > 1) {
    emit changed({Kind::Mission});
    return;
  }
  if (!groups.empty()) emit changed({Kind::Group, groups.front()});
  if (!messages.empty()) emit changed({Kind::Message, messages.front()});
  if (delta.GoalSetsChanged()) emit changed({Kind::GoalSets});
  if (delta.CompletionTextsChanged()) emit changed({Kind::CompletionTexts});
  if (delta.FactionNamesChanged()) emit changed({Kind::FactionNames});
  if (delta.BriefingChanged()) emit changed({Kind::Briefing});
}

void MissionDocument::Undo() {
  EndTyping();
  if (m_history.canUndo()) m_history.undo();
}

void MissionDocument::Redo() {
  // If this pushes a step, the push discards the redoable ones and canRedo() is then false.
  EndTyping();
  if (m_history.canRedo()) m_history.redo();
}

EditorPlace MissionDocument::CurrentPlace() const {
  EditorPlace place = m_placeSource ? m_placeSource() : EditorPlace{};
  place.group = m_store.CurrentGroup();
  return place;
}

size_t MissionDocument::HistoryBytes() const {
  size_t bytes = 0;
  for (int i = 0; i < m_history.count(); ++i)
    bytes += static_cast<const Step*>(m_history.command(i))->Delta().Bytes() + sizeof(Step);
  return bytes;
}

}  // namespace orlu::shell
