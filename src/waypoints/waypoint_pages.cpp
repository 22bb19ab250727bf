// The waypoint tabs of the Group page; see waypoint_pages.h.
#include "waypoints/waypoint_pages.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/editor_page.h"
#include "shell/latin1.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_table.h"

namespace orlu::waypoints {

WaypointPages::WaypointPages(shell::EditorContext& context, QWidget& tableTab, QWidget& mapTab, QLabel* clip,
                             std::function<bool()> controlsBound)
    : QObject(&tableTab),
      m_context(context),
      m_controlsBound(std::move(controlsBound)),
      m_tableTab(tableTab),
      m_mapTab(mapTab),
      m_clip(clip) {
  tableTab.installEventFilter(this);
  mapTab.installEventFilter(this);
}

bool WaypointPages::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (watched == &m_tableTab) (void)Table();
    if (watched == &m_mapTab) (void)Map();
  }
  return false;
}

WaypointTable& WaypointPages::Table() {
  if (!m_table) {
    m_table = new WaypointTable(m_context.modified, &m_tableTab);
    Install(m_tableTab, *m_table, 4);
  }
  return *m_table;
}

WaypointMap& WaypointPages::Map() {
  if (!m_map) {
    QPointer<QLabel> readout(m_clip);
    WaypointMapHooks hooks{
        [readout](const QString& text) {
          if (readout) readout->setText(text);
        },
        [&context = m_context](const QString& message) { context.prompts.ShowError(&context.window, message); },
        [this] { return CurrentGroup(); },
    };
    m_map = new WaypointMap(m_context.modified, std::move(hooks), &m_mapTab);
    Install(m_mapTab, *m_map, 0);  // the map fills its tab
  }
  return *m_map;
}

void WaypointPages::Install(QWidget& tab, QWidget& content, int margin) {
  tab.removeEventFilter(this);
  auto* layout = new QVBoxLayout(&tab);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(&content);
  if (tab.isVisible()) content.show();
  if (!m_controlsBound()) return;
  const int k = m_context.store.CurrentGroup();
  const shell::KeepModifiedFlag unchanged(m_context.modified);
  if (&content == m_table) {
    LoadTable(k);
  } else {
    LoadMap(k);
  }
}

store::TGroupRecord* WaypointPages::Group(int k) const {
  store::MissionTables& tables = m_context.store.Tables();
  if (k < 0 || k >= tables.GroupCount) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(k)];
}

store::TGroupRecord* WaypointPages::CurrentGroup() const { return Group(m_context.store.CurrentGroup()); }

void WaypointPages::LoadTable(int k) {
  if (!m_table) return;
  if (const store::TGroupRecord* group = Group(k)) m_table->LoadWaypointTable(*group);
}

void WaypointPages::LoadMap(int k) {
  if (!m_map) return;
  if (const store::TGroupRecord* group = Group(k)) m_map->LoadWaypointMap(*group);
}

Result<void> WaypointPages::StoreTable(int k) {
  store::TGroupRecord* group = m_table ? Group(k) : nullptr;
  return group != nullptr ? m_table->StoreWaypointTable(*group) : Result<void>{};
}

Result<void> WaypointPages::StoreMap(int k) {
  store::TGroupRecord* group = m_map ? Group(k) : nullptr;
  return group != nullptr ? m_map->StoreWaypointMap(*group) : Result<void>{};
}

void WaypointPages::WindowResized() {
  if (!m_map || !m_controlsBound()) return;
  store::TGroupRecord* group = CurrentGroup();
  if (group == nullptr) return;
  if (const Result<void> stored = m_map->StoreWaypointMap(*group); !stored.ok()) {
    m_context.prompts.ShowError(&m_context.window, shell::Latin1(stored.error().message));
  }
}

}  // namespace orlu::waypoints
