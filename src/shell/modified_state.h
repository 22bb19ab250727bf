// ModifiedState: the changed state of the mission (ModifiedFlag), set through SetModified. Editing
// handlers call SetModified(true), or connect their change signals to chg; every load step keeps the
// flag with a KeepModifiedFlag, so that filling controls never counts as an edit.
#pragma once

#include <QObject>

namespace orlu::shell {

class ModifiedState : public QObject {
  Q_OBJECT

 public:
  explicit ModifiedState(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] bool ModifiedFlag() const { return m_modified; }
  // Sets the flag; the window shows it as "Changed" in its status bar.
  void SetModified(bool modified);

 public slots:
  // The shared change handler of edit boxes, spin edits, speed buttons and memos: marks the mission
  // changed. Connect any change signal to it; its arguments are ignored.
  void chg() { SetModified(true); }

 signals:
  void modifiedChanged(bool modified);

 private:
  bool m_modified = false;
};

// Remembers ModifiedFlag and restores it when it goes out of scope: a page's load step holds one
// while it fills its controls, whose change handlers call chg.
class KeepModifiedFlag {
 public:
  explicit KeepModifiedFlag(ModifiedState& state) : m_state(state), m_saved(state.ModifiedFlag()) {}
  ~KeepModifiedFlag() { m_state.SetModified(m_saved); }
  KeepModifiedFlag(const KeepModifiedFlag&) = delete;
  KeepModifiedFlag& operator=(const KeepModifiedFlag&) = delete;

 private:
  ModifiedState& m_state;
  bool m_saved;
};

}  // namespace orlu::shell
