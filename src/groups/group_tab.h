// GroupContext, the state the flight-group editor shares, and GroupTab, what the group pages
// (General, Arrival, Assignments, Goals) have in common: a load step that fills the page from a
// group without marking the mission changed, and a store step that writes it back.
#pragma once

#include <QDialog>
#include <QSignalBlocker>
#include <QWidget>
#include <functional>
#include <vector>

#include "shell/modified_state.h"
#include "store/mission_types.h"
#include "widgets/quiet_controls.h"

namespace orlu::store {
class MissionStore;
}
namespace orlu::vocabulary {
class Vocabulary;
}

namespace orlu::groups {

class ChoicePopup;

// Runs one of the editor's modal dialogs (the planet picker) to its end and returns its result.
using ModalRunner = std::function<int(QDialog&)>;

struct GroupContext {
  store::MissionStore& store;
  vocabulary::Vocabulary& vocabulary;
  shell::ModifiedState& modified;
  ChoicePopup& choices;
  ModalRunner runModal;
  // The current group's list row and the group chooser are to be rebuilt when the group is next
  // stored: set by a name edit and a new craft type or IFF, cleared by the General load step.
  bool ListRefreshPending = false;
};

class GroupTab : public QWidget {
  Q_OBJECT

 public:
  GroupTab(GroupContext& context, const QString& objectName, QWidget* parent);

  // Group k to the controls; ModifiedFlag stays as it was.
  virtual void Load(int k) = 0;
  // The controls to group k; nothing when the store holds no group k (CurrentGroup -1).
  virtual void Store(int k) = 0;

 protected:
  // Group k, or nullptr when the store holds no group k.
  [[nodiscard]] store::TGroupRecord* Group(int k) const;
  [[nodiscard]] store::MissionTables& Tables() const;
  // The page's own controls, whose change signals a load step silences.
  void AddControl(QObject& control) { m_quiet.Add(control); }
  [[nodiscard]] std::vector<QSignalBlocker> SilenceControls() const { return m_quiet.Silence(); }
  void chg();

  GroupContext& m_context;

 private:
  shell::QuietControls m_quiet;
};

}  // namespace orlu::groups
