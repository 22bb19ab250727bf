// ChangeTracker: what the flight-group editor needs of the mission's changed state (ModifiedFlag
// and SetModified), so that its widgets work with the main window's state or a test's.
#pragma once

namespace orlu::groups {

class ChangeTracker {
 public:
  virtual ~ChangeTracker() = default;
  [[nodiscard]] virtual bool ModifiedFlag() const = 0;
  virtual void SetModified(bool modified) = 0;
  // The shared change handler: an edit.
  void chg() { SetModified(true); }
};

// Remembers ModifiedFlag and restores it at the end of a load step.
class KeepChangeMark {
 public:
  explicit KeepChangeMark(ChangeTracker& changes) : m_changes(changes), m_saved(changes.ModifiedFlag()) {}
  ~KeepChangeMark() { m_changes.SetModified(m_saved); }
  KeepChangeMark(const KeepChangeMark&) = delete;
  KeepChangeMark& operator=(const KeepChangeMark&) = delete;

 private:
  ChangeTracker& m_changes;
  bool m_saved;
};

}  // namespace orlu::groups
