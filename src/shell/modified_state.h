// ModifiedState: the changed state of the mission (ModifiedFlag) and the pages' one door to the undo
// history. Editing handlers call SetModified(true), or connect their change signals to chg; every
// load step keeps the state with a KeepModifiedFlag, so that filling controls never counts as an
// edit.
//
// An edit reported here opens a pending step: the value lives in its control until the step is
// committed, which stores the pages and makes the mission as it then stands one undo step. The
// mission document (mission_document.h) commits it when the field is left, when another control
// is pressed or typed into, when a choice popup opens and before every command; a page only has to
// report its edits. Commands that change the store themselves (insert, add, delete, paste,
// corrections) hold a CommandStep around their work, which makes the command one named step.
//
// ModifiedFlag is set while a step is pending or the history is away from the state last opened
// or saved. Without a document attached (the page tests) nothing is committed and the pending step
// alone is the flag.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <span>

namespace orlu::shell {

// The dynamic property that names a control's undo steps ("Waves" gives "Undo Waves"). Without it
// the step is named after the control's label (a QLabel whose buddy it is), its caption (check
// boxes, speed buttons), its hint, or its object name, in that order.
inline constexpr const char* kStepNameProperty = "stepName";
// The dynamic property of a control whose press leaves the pending step open (Discard Changes,
// which drops it).
inline constexpr const char* kKeepsPendingEdit = "keepsPendingEdit";

// A table of step names by object name, for a page's controls whose own label or caption does not
// name their steps well.
struct StepName {
  const char* control;  // object name
  const char* name;     // "Waves"
};
// Gives every control under `root` named in `names` (and its children) its step name.
void NameSteps(QWidget& root, std::span<const StepName> names);

// An editable line edit, spin box or text editor: the controls whose keys and presses belong to the
// text being typed.
[[nodiscard]] bool IsTextField(const QObject* object);

class ModifiedState : public QObject {
  Q_OBJECT

 public:
  explicit ModifiedState(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] bool ModifiedFlag() const { return m_pending || m_historyChanged; }
  // true: an edit in a control; the first one opens a pending step named after the control with
  // the keyboard focus. false: the pending step is dropped (the file commands, Discard Changes).
  void SetModified(bool modified);
  // An edit of `control`, which names the pending step when it opens one (a choice button, whose
  // click does not take the focus).
  void Edited(QWidget& control);
  // The pending step ends here: the document commits it.
  void CommitEdit();
  // The document: text typed into `field` opened the pending step `name`.
  void OpenTypedStep(const QString& name, QWidget* field);

  // The pending step: open, named, and the control it was opened in (nullptr when it is not the
  // one text field being typed into).
  [[nodiscard]] bool PendingEdit() const { return m_pending; }
  [[nodiscard]] const QString& PendingName() const { return m_pendingName; }
  [[nodiscard]] QWidget* PendingControl() const { return m_pendingControl; }
  [[nodiscard]] bool InCommand() const { return m_commandDepth > 0; }

  // The document: whether the history is away from its clean state.
  void SetHistoryChanged(bool changed);
  // The document: the control the user's last press or key went to, which names an edit reported
  // without one (a speed button's click leaves the focus where it was).
  void SetInputTarget(QWidget* control) { m_inputTarget = control; }

  // The name of `control`'s steps (see kStepNameProperty).
  [[nodiscard]] static QString StepNameOf(const QWidget* control);

 public slots:
  // The shared change handler of edit boxes, spin edits, speed buttons and memos: marks the mission
  // changed. Connect any change signal to it; its arguments are ignored.
  void chg() { SetModified(true); }

 signals:
  void modifiedChanged(bool modified);
  // To the document: commit the pending step now.
  void commitRequested();
  // To the document: a command starts (commit what is pending first), and ended: the store holds
  // its result, which becomes the step `name` when it changed the mission.
  void commandStarted();
  void commandEnded(const QString& name);

 private:
  friend class CommandStep;
  void Report();
  void OpenStep(QWidget* control);

  bool m_pending = false;
  bool m_historyChanged = false;
  QString m_pendingName;
  QPointer<QWidget> m_pendingControl;
  QPointer<QWidget> m_inputTarget;
  int m_commandDepth = 0;
};

// Remembers whether a step was pending and restores that when it goes out of scope: a page's load
// step holds one while it fills its controls, whose change handlers call chg.
class KeepModifiedFlag {
 public:
  explicit KeepModifiedFlag(ModifiedState& state) : m_state(state), m_saved(state.PendingEdit()) {}
  ~KeepModifiedFlag() { m_state.SetModified(m_saved); }
  KeepModifiedFlag(const KeepModifiedFlag&) = delete;
  KeepModifiedFlag& operator=(const KeepModifiedFlag&) = delete;

 private:
  ModifiedState& m_state;
  bool m_saved;
};

// One command as one undo step, named as the Edit menu shows it ("Delete Group"). Construct it
// before the command changes anything (the edit pending in the controls is committed as a step of
// its own) and let it go when the command is done, whichever way it returns:
//
//   const shell::CommandStep step(context.modified, tr("Delete Group"));
//
// The command's own SetModified(true) calls make no pending step of their own. A command that
// changed nothing pushes nothing.
class CommandStep {
 public:
  CommandStep(ModifiedState& state, QString name);
  ~CommandStep();
  CommandStep(const CommandStep&) = delete;
  CommandStep& operator=(const CommandStep&) = delete;

 private:
  ModifiedState& m_state;
  QString m_name;
};

}  // namespace orlu::shell
