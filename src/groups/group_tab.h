// GroupContext, the state the flight-group editor shares, and GroupTab, what the group pages
// (General, Arrival, Assignments, Goals) have in common: a load step that fills the page from a
// group with the controls silenced, and the bindings that write each value the user sets into the
// current group through the mission document at once.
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

namespace orlu::shell {
class MissionDocument;
}

class QAbstractButton;

namespace orlu::groups {

class ChoiceButton;
class ChoicePopup;
class RangeSpinBox;

// Runs one of the editor's modal dialogs (the planet picker) to its end and returns its result.
using ModalRunner = std::function<int(QDialog&)>;

struct GroupContext {
  store::MissionStore& store;  // read only: every change goes through the document
  shell::MissionDocument& document;
  vocabulary::Vocabulary& vocabulary;
  ChoicePopup& choices;
  ModalRunner runModal;
  // The groups a General-page value is set on (the current group alone without it).
  std::function<std::vector<int>()> selectedGroups;
};

class GroupTab : public QWidget {
  Q_OBJECT

 public:
  GroupTab(GroupContext& context, const QString& objectName, QWidget* parent);

  // Group k to the controls, which are silenced meanwhile: showing is never an edit.
  virtual void Load(int k) = 0;

 protected:
  // Group k, or nullptr when the store holds no group k.
  [[nodiscard]] const store::TGroupRecord* Group(int k) const;
  [[nodiscard]] const store::MissionTables& Tables() const;

  // Whether a value the user sets goes into every selected group (the General page), not just the
  // current one.
  [[nodiscard]] virtual bool EditsSelection() const { return false; }
  // The groups a value set now goes into: the selected ones on such a page when there are several,
  // otherwise the current group.
  [[nodiscard]] std::vector<int> EditedGroups() const;

  // The user set the value of `control`: `write` puts it into the current group (or every selected
  // group, see EditsSelection), one undo step named after the control.
  void Commit(const QWidget& control, const std::function<void(store::TGroupRecord&)>& write);
  // Text typed into `field`: written into the current group as it is typed, one step until the
  // field is left.
  void Typed(const QWidget& field, const std::function<void(store::TGroupRecord&)>& write);
  // The usual bindings: a chosen code, a spin box's value (typed or stepped: one step while it has
  // the focus), a check box's or speed button's state (each toggle a step, however it is made).
  void BindChoice(ChoiceButton& button, uint8_t store::TGroupRecord::*field);
  void BindSpin(RangeSpinBox& box, uint8_t store::TGroupRecord::*field);
  void BindCheck(QAbstractButton& button, bool store::TGroupRecord::*field);
  // The page's own controls, whose change signals a load step silences.
  void AddControl(QObject& control) { m_quiet.Add(control); }
  [[nodiscard]] std::vector<QSignalBlocker> SilenceControls() const { return m_quiet.Silence(); }

  GroupContext& m_context;

 private:
  shell::QuietControls m_quiet;
};

}  // namespace orlu::groups
