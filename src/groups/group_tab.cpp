// GroupTab.
#include "groups/group_tab.h"

#include "groups/change_tracker.h"
#include "store/mission_store.h"

namespace orlu::groups {

GroupTab::GroupTab(GroupContext& context, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_context(context) {
  setObjectName(objectName);
}

store::MissionTables& GroupTab::Tables() const { return m_context.store.Tables(); }

store::TGroupRecord* GroupTab::Group(int k) const {
  store::MissionTables& tables = Tables();
  if (k < 0 || k >= tables.GroupCount || k >= static_cast<int>(tables.GroupTable.size())) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(k)];
}

std::vector<QSignalBlocker> GroupTab::SilenceControls() const {
  std::vector<QSignalBlocker> blockers;
  blockers.reserve(m_controls.size());
  for (QObject* control : m_controls) blockers.emplace_back(control);
  return blockers;
}

void GroupTab::chg() { m_context.changes.chg(); }

}  // namespace orlu::groups
