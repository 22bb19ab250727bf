// GroupTab.
#include "groups/group_tab.h"

#include <QAbstractButton>

#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "widgets/choice_button.h"
#include "widgets/range_spin_box.h"

namespace orlu::groups {

// Carries the values a user sets on a group page into the mission's group records. The Bind
// functions connect a control's signal to Commit or Typed; both ask EditedGroups which groups are
// meant and hand the document a function that writes their records. Reads come straight from the
// store, while changes go through the document under a step name taken from the control.
GroupTab::GroupTab(GroupContext& context, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_context(context) {
  setObjectName(objectName);
}

const store::MissionTables& GroupTab::Tables() const { return m_context.store.Tables(); }

const store::TGroupRecord* GroupTab::Group(int k) const {
  const store::MissionTables& tables = Tables();
  // Checked against the table's real size as well as GroupCount, so a count larger than the table
  // cannot lead past its end.
  if (k < 0 || k >= tables.GroupCount || k >= static_cast<int>(tables.GroupTable.size())) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(k)];
}

// Never empty, so callers may use front(). With {2, 5, 9} selected and six groups, 9 is dropped
// and {2, 5} returned; with five groups just 2 is left, and the current group is returned instead,
// whichever it is.
std::vector<int> GroupTab::EditedGroups() const {
  if (EditsSelection() && m_context.selectedGroups) {
    std::vector<int> groups = m_context.selectedGroups();
    std::erase_if(groups, [this](int k) { return !Group(k); });
    if (groups.size() > 1) return groups;
  }
  return {m_context.store.CurrentGroup()};
}

void GroupTab::Commit(const QWidget& control, const std::function<void(store::TGroupRecord&)>& write) {
  const std::vector<int> groups = EditedGroups();
  if (groups.size() == 1) {
    m_context.document.EditGroup(groups.front(), shell::ModifiedState::StepNameOf(&control), write, this);
    return;
  }
  // Several groups, one step; index -1: every group's row and page may show it.
  m_context.document.Edit({shell::DocumentChange::Kind::Group, -1, this}, shell::ModifiedState::StepNameOf(&control),
                          [&](store::MissionTables& tables) {
                            for (const int k : groups) write(tables.GroupTable[static_cast<size_t>(k)]);
                          });
}

void GroupTab::Typed(const QWidget& field, const std::function<void(store::TGroupRecord&)>& write) {
  const std::vector<int> groups = EditedGroups();
  const int k = groups.front();
  // Needed for the single-group answer: CurrentGroup comes back from EditedGroups unchecked, while
  // several groups have already been filtered.
  if (!Group(k)) return;
  m_context.document.Type(&field, {shell::DocumentChange::Kind::Group, groups.size() == 1 ? k : -1, this},
                          shell::ModifiedState::StepNameOf(&field), [&](store::MissionTables& tables) {
                            for (const int g : groups) write(tables.GroupTable[static_cast<size_t>(g)]);
                          });
}

void GroupTab::BindChoice(ChoiceButton& button, uint8_t store::TGroupRecord::*field) {
  connect(&button, &ChoiceButton::CodeChosen, this, [this, &button, field](int code) {
    Commit(button, [field, code](store::TGroupRecord& g) { g.*field = static_cast<uint8_t>(code); });
  });
}

void GroupTab::BindSpin(RangeSpinBox& box, uint8_t store::TGroupRecord::*field) {
  connect(&box, &QSpinBox::valueChanged, this, [this, &box, field] {
    // The value is read once, when the signal arrives, so several groups all receive the same
    // number.
    Typed(box, [field, value = box.StoredValue()](store::TGroupRecord& g) { g.*field = static_cast<uint8_t>(value); });
  });
}

void GroupTab::BindCheck(QAbstractButton& button, bool store::TGroupRecord::*field) {
  connect(&button, &QAbstractButton::toggled, this,
          [this, &button, field](bool on) { Commit(button, [field, on](store::TGroupRecord& g) { g.*field = on; }); });
}

}  // namespace orlu::groups
