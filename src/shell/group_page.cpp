// GroupPage: the group list and the frame of the group pages' load and store steps.
#include "shell/group_page.h"

#include <QListWidget>
#include <QTabWidget>

#include "shell/modified_state.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"
#include "widgets/latin1.h"

namespace orlu::shell {
namespace {

// GL's rows have a fixed height.
constexpr int kGroupRowHeight = 16;

}  // namespace

GroupPage::GroupPage(EditorContext& context, QListWidget& groupList, QTabWidget& groupNotebook)
    : m_context(context), m_groupList(groupList), m_groupNotebook(groupNotebook) {}

void GroupPage::ShowNewMission() {
  m_controlsUnbound = true;
  m_groupNotebook.hide();
  m_groupList.clear();
}

void GroupPage::ShowOpenedMission() {
  RefillGroupList();
  m_groupList.show();
  m_context.store.SetCurrentGroup(0);
  LoadGroupPages(0);
  m_controlsUnbound = false;
}

void GroupPage::LoadPage() { LoadGroupPages(m_context.store.CurrentGroup()); }

void GroupPage::LoadGroupPages(int k) {
  // Tables without a group end here and LoadGroup is not called, so an override of LoadGroup runs
  // with a non-zero GroupCount. The index k itself is not checked against GroupCount; the caller
  // passes one that fits.
  if (m_context.store.Tables().GroupCount == 0) {
    m_groupNotebook.hide();
    return;
  }
  LoadGroup(k);
}

void GroupPage::RefillGroupList() {
  m_groupList.clear();
  const store::MissionTables& tables = m_context.store.Tables();
  for (int i = 0; i < tables.GroupCount; ++i) {
    const std::string label = vocabulary::GroupLabel(tables, i);
    // Giving the item its list appends it and hands it over: there is no addItem here, and the
    // list's clear() deletes the rows. Rows are added in index order to an emptied list, so row i
    // stands for group i.
    auto* row = new QListWidgetItem(Latin1(label), &m_groupList);
    row->setSizeHint(QSize(0, kGroupRowHeight));
  }
  m_groupList.setCurrentRow(-1);
}

void GroupPage::LoadGroup(int /*k*/) {}

}  // namespace orlu::shell
