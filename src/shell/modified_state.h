// ModifiedState: the changed state of the mission (ModifiedFlag), shown as "Changed" and in the
// caption. The mission document owns it: the flag is set while the history is away from the state
// last opened or saved, and while a typed step is pending (text typed into one field, written into
// the mission as it is typed, which becomes a step when the field is left). Nothing else sets it.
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

  // The pending typed step: open, named, and the field it is typed in.
  [[nodiscard]] bool PendingEdit() const { return m_pending; }
  [[nodiscard]] const QString& PendingName() const { return m_pendingName; }
  [[nodiscard]] QWidget* PendingControl() const { return m_pendingControl; }

  // The document: text typed into `field` opened the pending step `name`; the step was made or
  // dropped; the history is away from its clean state or back at it.
  void OpenTypedStep(const QString& name, QWidget* field);
  void ClosePending();
  void SetHistoryChanged(bool changed);

  // The name of `control`'s steps (see kStepNameProperty).
  [[nodiscard]] static QString StepNameOf(const QWidget* control);

 signals:
  void modifiedChanged(bool modified);

 private:
  void Report();

  bool m_pending = false;
  bool m_historyChanged = false;
  QString m_pendingName;
  QPointer<QWidget> m_pendingControl;
};

}  // namespace orlu::shell
