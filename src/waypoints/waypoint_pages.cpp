// The waypoint tabs of the Group page; see waypoint_pages.h.
#include "waypoints/waypoint_pages.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "shell/editor_page.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_table.h"
#include "widgets/latin1.h"

namespace orlu::waypoints {

namespace {

void Fill(QWidget& tab, QWidget& content, int margin) {
  auto* layout = new QVBoxLayout(&tab);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(&content);
  if (tab.isVisible()) content.show();
}

}  // namespace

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
  if (event->type() == QEvent::Show && (watched == &m_tableTab || watched == &m_mapTab)) Build();
  return false;
}

WaypointTable& WaypointPages::Table() {
  Build();
  return *m_table;
}

WaypointMap& WaypointPages::Map() {
  Build();
  return *m_map;
}

// The table and the map are built together: each shows the other's edits at once, so neither can
// exist alone.
void WaypointPages::Build() {
  if (m_table) return;
  m_tableTab.removeEventFilter(this);
  m_mapTab.removeEventFilter(this);
  shell::ModifiedState& modified = m_context.modified;
  m_table = new WaypointTable(modified, &m_tableTab);
  Fill(m_tableTab, *m_table, 4);

  QPointer<QLabel> readout(m_clip);
  WaypointMapHooks hooks{
      [readout](const QString& text) {
        if (readout) readout->setText(text);
      },
      [&context = m_context](const QString& message) { context.prompts.ShowError(&context.window, message); },
      [this] { return CurrentGroup(); },
      [&context = m_context] {
        return MissionGroups{&context.store.Tables(), context.store.CurrentGroup()};
      },
      [this](int group) {
        if (m_chooseGroup) m_chooseGroup(group);
      },
  };
  m_map = new WaypointMap(modified, std::move(hooks), &m_mapTab);
  Fill(m_mapTab, *m_map, 0);  // the map fills its tab

  // Both views show the group's positions as they are now: an edit in one is shown in the other
  // at once, with the value the other view will store for it.
  connect(m_table, &WaypointTable::coordinateEdited, this, &WaypointPages::ShowCellOnMap);
  connect(m_table, &WaypointTable::enabledEdited, this,
          [this](int slot) { m_map->MirrorEnabled(slot, m_table->CheckBox(slot).isChecked()); });
  connect(m_map, &WaypointMap::markerMoved, this, [this](int slot) {
    const store::TGroupRecord* group = CurrentGroup();
    if (group == nullptr) return;
    const PlanePoint point = m_map->PMap().MarkerCoordinates(slot, *group);
    m_table->MirrorCoordinate(slot, 0, point.X);
    m_table->MirrorCoordinate(slot, m_map->VerticalColumn(), point.V);
  });
  connect(m_map, &WaypointMap::enabledEdited, this,
          [this](int slot) { m_table->MirrorEnabled(slot, m_map->PopwayItem(slot).isChecked()); });
  // Placed again from the group (a load or a map command), the markers take up the table's
  // pending coordinates once more, the column the view did not show before among them. The flags
  // need nothing: the popway items and the boxes always agree, and a map command stores them.
  connect(m_map, &WaypointMap::markersPlaced, this, [this] {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      ShowCellOnMap(slot, 0);
      ShowCellOnMap(slot, m_map->VerticalColumn());
    }
  });

  // Built while the group pages hold a group, the views show it as the other pages do.
  if (!m_controlsBound()) return;
  const int k = m_context.store.CurrentGroup();
  const shell::KeepModifiedFlag unchanged(m_context.modified);
  LoadTable(k);
  LoadMap(k);
}

void WaypointPages::ShowCellOnMap(int slot, int column) {
  const store::TGroupRecord* group = CurrentGroup();
  if (group == nullptr) return;
  // A text that is no position yet (being typed, or faulty) leaves the marker where it is; the
  // store reports it.
  if (const Result<std::optional<int16_t>> value = m_table->CellCoordinate(slot, column); value.ok())
    m_map->MirrorCoordinate(slot, column, *value);
}

store::TGroupRecord* WaypointPages::Group(int k) const {
  store::MissionTables& tables = m_context.store.Tables();
  if (k < 0 || k >= tables.GroupCount) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(k)];
}

store::TGroupRecord* WaypointPages::CurrentGroup() const { return Group(m_context.store.CurrentGroup()); }

// Until the views are built they hold nothing to load or store: the group's waypoints stay as
// they are in the tables.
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
