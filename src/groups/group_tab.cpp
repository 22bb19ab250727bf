// GroupTab.
#include "groups/group_tab.h"

#include "store/mission_store.h"

namespace orlu::groups {

// Gives the group pages checked access to the store's group records and passes their changes on to
// the shared modified state.
GroupTab::GroupTab(GroupContext& context, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_context(context) {
  setObjectName(objectName);
}

store::MissionTables& GroupTab::Tables() const { return m_context.store.Tables(); }

store::TGroupRecord* GroupTab::Group(int k) const {
  store::MissionTables& tables = Tables();
  // The index must lie below both the count and the table's size.
  if (k < 0 || k >= tables.GroupCount || k >= static_cast<int>(tables.GroupTable.size())) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(k)];
}

void GroupTab::chg() { m_context.modified.chg(); }

}  // namespace orlu::groups
