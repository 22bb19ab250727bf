// MissionDocument: the undo history of whole-mission snapshots and the pending step.
#include "shell/mission_document.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoCommand>
#include <QWidget>
#include <algorithm>

#include "shell/main_window.h"
#include "shell/shortcuts.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"
#include "widgets/latin1.h"
#include "widgets/text_field_keys.h"

namespace orlu::shell {

// One step: the mission before and after it (shared with the neighbouring steps) and where the
// user made it. Pushing it changes nothing: the store already holds the state after it.
class MissionDocument::Step : public QUndoCommand {
 public:
  Step(MissionDocument& document, const QString& name, std::shared_ptr<const store::MissionSnapshot> before,
       std::shared_ptr<const store::MissionSnapshot> after, EditorPlace place)
      : QUndoCommand(name),
        m_document(document),
        m_before(std::move(before)),
        m_after(std::move(after)),
        m_place(std::move(place)) {}

  void undo() override { m_document.Show(m_before, m_place); }
  void redo() override {
    if (m_pushed) m_document.Show(m_after, m_place);
    m_pushed = true;
  }

 private:
  MissionDocument& m_document;
  std::shared_ptr<const store::MissionSnapshot> m_before;
  std::shared_ptr<const store::MissionSnapshot> m_after;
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

bool Inside(const QWidget* widget, const QWidget* field) {
  return field && widget && (widget == field || field->isAncestorOf(widget));
}

}  // namespace

MissionDocument::MissionDocument(store::MissionStore& store, TXOrlu& window)
    : m_store(store),
      m_window(window),
      m_current(std::make_shared<const store::MissionSnapshot>(store.TakeSnapshot())) {
  m_history.setUndoLimit(kUndoLimit);
  connect(&m_history, &QUndoStack::cleanChanged, this, [this](bool clean) { m_modified.SetHistoryChanged(!clean); });
  connect(&m_modified, &ModifiedState::commitRequested, this, [this] { (void)CommitPending(); });
  connect(&m_modified, &ModifiedState::commandStarted, this, &MissionDocument::CommandStarted);
  connect(&m_modified, &ModifiedState::commandEnded, this, &MissionDocument::CommandEnded);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
    if (Quiet() || !m_modified.PendingEdit() || m_modified.InCommand()) return;
    if (!Inside(now, m_modified.PendingControl())) (void)CommitPending();
  });
  qApp->installEventFilter(this);

  m_undo = m_history.createUndoAction(this, tr("&Undo"));
  m_undo->setObjectName(QStringLiteral("Undo1"));
  m_undo->setShortcut(ShortcutOf("Undo1"));
  m_undo->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowBack));
  m_redo = m_history.createRedoAction(this, tr("&Redo"));
  m_redo->setObjectName(QStringLiteral("Redo1"));
  m_redo->setShortcut(ShortcutOf("Redo1"));
  m_redo->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowForward));
  // The stack's own actions would step without storing the page shown first.
  for (QAction* action : {m_undo, m_redo}) disconnect(action, &QAction::triggered, &m_history, nullptr);
  connect(m_undo, &QAction::triggered, this, &MissionDocument::Undo);
  connect(m_redo, &QAction::triggered, this, &MissionDocument::Redo);
  // After the stack's own updates of the actions, which know nothing of the pending step.
  for (auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
    connect(&m_history, signal, this, &MissionDocument::ShowStepCommands);
  for (auto signal : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
    connect(&m_history, signal, this, &MissionDocument::ShowStepCommands);
  connect(&m_modified, &ModifiedState::modifiedChanged, this, &MissionDocument::ShowStepCommands);
  // In a text field the keys undo and redo its typing, as they do in any text field.
  new groups::TextFieldKeys({m_undo->shortcut(), m_redo->shortcut()}, this);
}

MissionDocument::~MissionDocument() { m_attached = false; }

QMenu* MissionDocument::AddEditMenu(QMenuBar& bar) {
  QMenu* edit = bar.addMenu(tr("&Edit"));
  edit->setObjectName(QStringLiteral("Edit1"));
  edit->addAction(m_undo);
  edit->addAction(m_redo);
  // The window's shortcuts reach the actions wherever the focus is in it.
  m_window.addAction(m_undo);
  m_window.addAction(m_redo);
  return edit;
}

void MissionDocument::AddToolbarButtons(QToolBar& toolbar) {
  toolbar.addAction(m_undo);
  toolbar.widgetForAction(m_undo)->setObjectName(QStringLiteral("SBUndo"));
  toolbar.addAction(m_redo);
  toolbar.widgetForAction(m_redo)->setObjectName(QStringLiteral("SBRedo"));
}

bool MissionDocument::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress) ||
      Quiet() || !watched->isWidgetType())
    return QObject::eventFilter(watched, event);
  // An event a control leaves goes on to its parents; it still belongs to the control that had it
  // first: the one with the focus for a key, the one under the pointer for a press.
  QWidget* target = static_cast<QWidget*>(watched);
  if (type == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
      return QObject::eventFilter(watched, event);
    if (QWidget* focus = QApplication::focusWidget(); focus && target->isAncestorOf(focus)) target = focus;
  } else if (QWidget* under = QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
             under && (under == target || target->isAncestorOf(under))) {
    target = under;
  }
  m_modified.SetInputTarget(target);
  // Another control is about to be edited: what is pending was the edit of the one before.
  if (m_modified.PendingEdit() && !m_modified.InCommand() && !Inside(target, m_modified.PendingControl()) &&
      !target->property(kKeepsPendingEdit).toBool())
    (void)CommitPending();
  return QObject::eventFilter(watched, event);
}

bool MissionDocument::CommitPending() {
  if (!m_modified.PendingEdit()) return true;
  if (Quiet() || m_modified.InCommand()) return false;
  const Busy busy(m_busy);
  if (const Result<void> stored = m_window.StorePages(); !stored) return false;
  CommitStoredPages();
  return true;
}

void MissionDocument::CommitStoredPages() {
  if (!m_modified.PendingEdit() || m_modified.InCommand()) return;
  const QString name = m_modified.PendingName().isEmpty() ? tr("Edit") : m_modified.PendingName();
  m_modified.SetModified(false);
  Push(name);
}

void MissionDocument::CommandStarted() {
  // What could not be stored stays pending through the command, so that it is not lost.
  m_pendingThroughCommand = !CommitPending();
}

void MissionDocument::CommandEnded(const QString& name) {
  if (Quiet()) return;
  // The command's own reports of its change are the step pushed here.
  if (!m_pendingThroughCommand) m_modified.SetModified(false);
  Push(name);
}

void MissionDocument::Push(const QString& name) {
  auto now = std::make_shared<const store::MissionSnapshot>(m_store.TakeSnapshot());
  if (now->SameMission(*m_current)) {
    m_current = std::move(now);
    return;
  }
  auto before = std::exchange(m_current, now);
  m_history.push(new Step(*this, name, std::move(before), std::move(now), CurrentPlace()));
}

void MissionDocument::ShowStepCommands() {
  // A pending edit is the step Undo takes back first (it is committed, then undone); a redo would
  // lose it, as any new step ends what could be redone.
  const bool pending = m_modified.PendingEdit() && !m_modified.InCommand();
  const auto caption = [](const QString& prefix, const QString& step) {
    return step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step;
  };
  const QString pendingName = m_modified.PendingName().isEmpty() ? tr("Edit") : m_modified.PendingName();
  m_undo->setEnabled(pending || m_history.canUndo());
  m_undo->setText(caption(tr("&Undo"), pending ? pendingName : m_history.undoText()));
  m_redo->setEnabled(!pending && m_history.canRedo());
  m_redo->setText(caption(tr("&Redo"), pending ? QString() : m_history.redoText()));
}

void MissionDocument::Undo() {
  if (!CommitPending()) {
    if (const Result<void> stored = m_window.StorePages(); !stored)
      m_window.Context().prompts.ShowError(&m_window, Latin1(stored.error().message));
    return;
  }
  if (m_history.canUndo()) m_history.undo();
}

void MissionDocument::Redo() {
  if (!CommitPending()) {
    if (const Result<void> stored = m_window.StorePages(); !stored)
      m_window.Context().prompts.ShowError(&m_window, Latin1(stored.error().message));
    return;
  }
  if (m_history.canRedo()) m_history.redo();
}

void MissionDocument::Show(const std::shared_ptr<const store::MissionSnapshot>& state, const EditorPlace& place) {
  const Busy busy(m_busy);
  Restore(state, place.group);
  ShowPlace(place);
}

void MissionDocument::Restore(const std::shared_ptr<const store::MissionSnapshot>& state, int group) {
  const std::array<std::string, 3> factions = m_store.Tables().FactionNames;
  m_store.RestoreSnapshot(*state);
  const int groups = m_store.Tables().GroupCount;
  m_store.SetCurrentGroup(groups == 0 ? -1 : std::clamp(group, 0, groups - 1));
  m_current = state;
  m_modified.SetModified(false);
  if (m_store.Tables().FactionNames != factions)
    m_window.Context().vocabulary.ApplyFactionNames(m_store.Tables().FactionNames);
  ReloadPages();
}

void MissionDocument::ReloadPages() {
  const KeepModifiedFlag keep(m_modified);
  for (int i = 0; i < kMainPageCount; ++i)
    if (EditorPage* page = m_window.Page(static_cast<MainPage>(i))) page->ReloadPage();
}

EditorPlace MissionDocument::CurrentPlace() const {
  EditorPlace place;
  place.page = m_window.CurrentMainPage();
  place.tab = m_window.Notebook(place.page).currentIndex();
  place.group = m_store.CurrentGroup();
  for (int i = 0; i < kMainPageCount; ++i)
    if (const EditorPage* page = m_window.Page(static_cast<MainPage>(i)))
      place.pages[static_cast<size_t>(i)] = page->Place();
  return place;
}

void MissionDocument::ShowPlace(const EditorPlace& place) {
  m_window.PageCommand(place.page, place.tab);
  for (int i = 0; i < kMainPageCount; ++i)
    if (EditorPage* page = m_window.Page(static_cast<MainPage>(i)))
      page->ShowPlace(place.pages[static_cast<size_t>(i)]);
}

void MissionDocument::MissionReplaced() {
  m_modified.SetModified(false);
  m_current = std::make_shared<const store::MissionSnapshot>(m_store.TakeSnapshot());
  m_history.clear();
  m_history.setClean();
}

void MissionDocument::MissionSaved() {
  // Saving wrote the tables into the image; the state stays the same mission.
  m_current = std::make_shared<const store::MissionSnapshot>(m_store.TakeSnapshot());
  m_history.setClean();
  m_modified.SetModified(false);
}

void MissionDocument::DiscardPending() {
  m_modified.SetModified(false);
  // A field may write into the tables as it is typed (a group's name, which its line in the list
  // follows): what it wrote goes too, back to the state of the last step.
  if (m_store.TakeSnapshot().SameMission(*m_current)) return;
  const Busy busy(m_busy);
  Restore(m_current, m_store.CurrentGroup());
}

}  // namespace orlu::shell
