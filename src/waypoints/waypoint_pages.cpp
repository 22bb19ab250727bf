// The waypoint tabs of the Group page; see waypoint_pages.h.
#include "waypoints/waypoint_pages.h"

#include <QEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/editor_page.h"
#include "shell/mission_document.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_table.h"

namespace orlu::waypoints {

namespace {

// The layout belongs to the tab and keeps the content at the tab's full size, less the margin on
// all four sides.
void Fill(QWidget& tab, QWidget& content, int margin) {
  auto* layout = new QVBoxLayout(&tab);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(&content);
  // A widget created under a parent that is already visible starts hidden. That is the case when
  // Build runs from a tab's Show event.
  if (tab.isVisible()) content.show();
}

}  // namespace

// Being a child of tableTab, this object is deleted with it. The context and mapTab are held by
// reference, so both must stay alive while it is in use.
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
  // Another tab or main page shown: the coordinates of a map no longer seen would mislead.
  if (event->type() == QEvent::Hide && watched == &m_mapTab) ClearPointer();
  // The filter only watches: false lets the tab handle the event as usual.
  return false;
}

WaypointTable& WaypointPages::Table() {
  Build();
  return *m_table;
}

void WaypointPages::ShowWaypoint(int slot) {
  QTableWidget& grid = Table().Grid1();
  grid.setCurrentCell(std::clamp(slot, 0, std::max(0, grid.rowCount() - 1)), 0);
  grid.setFocus(Qt::OtherFocusReason);
}

WaypointMap& WaypointPages::Map() {
  Build();
  return *m_map;
}

void WaypointPages::ShowPointer(const QString& text) {
  if (!m_clip) return;
  // Saves the panel's text unless it is our own last readout. Over "A", readout "1" saves "A";
  // readout "2" then finds "1" and keeps "A". Had something written "B" in between, "B" would be
  // saved.
  if (m_pointerShown.isEmpty() || m_clip->text() != m_pointerShown) m_clipUnderPointer = m_clip->text();
  m_clip->setText(text);
  m_pointerShown = text;
}

void WaypointPages::ClearPointer() {
  if (m_pointerShown.isEmpty()) return;
  // Unless something else wrote the panel since.
  if (m_clip && m_clip->text() == m_pointerShown) m_clip->setText(m_clipUnderPointer);
  m_pointerShown.clear();
  m_clipUnderPointer.clear();
}

// The table and the map are built together: both show the same group.
void WaypointPages::Build() {
  // m_table stands for both views, so later shows and calls stop here.
  if (m_table) return;
  shell::MissionDocument& document = m_context.document;
  const auto showError = [&context = m_context](const QString& message) {
    context.prompts.ShowError(&context.window, message);
  };
  m_table = new WaypointTable(document, showError, &m_tableTab);
  Fill(m_tableTab, *m_table, 4);

  WaypointMapHooks hooks{
      [this](const QString& text) { ShowPointer(text); },
      showError,
      [this] { return CurrentGroup(); },
      [this](int group) {
        // Looked up at the click, so a chooser set after the build still counts. With none set,
        // the click changes nothing.
        if (m_chooseGroup) m_chooseGroup(group);
      },
  };
  m_map = new WaypointMap(document, std::move(hooks), &m_mapTab);
  Fill(m_mapTab, *m_map, 0);  // the map fills its tab

  // Both views show the document, so each shows what the other wrote.
  connect(&document, &shell::MissionDocument::changed, this, [this](const shell::DocumentChange& change) {
    // Both views exist before the connection is made, so neither pointer needs a null test.
    m_table->DocumentChanged(change);
    m_map->DocumentChanged(change);
  });

  // Load steps run before now were dropped, so the views are filled here; -1 leaves the table
  // blank and its boxes unchecked.
  const int k = CurrentGroup();
  m_table->LoadWaypointTable(k);
  m_map->LoadWaypointMap(k);
}

int WaypointPages::CurrentGroup() const {
  if (!m_controlsBound()) return -1;
  const int k = m_context.store.CurrentGroup();
  // With a GroupCount of 3, indexes 0 to 2 pass and 3 gives -1.
  return k >= 0 && k < m_context.store.Tables().GroupCount ? k : -1;
}

void WaypointPages::LoadTable(int k) {
  if (m_table) m_table->LoadWaypointTable(k);
}

void WaypointPages::LoadMap(int k) {
  if (m_map) m_map->LoadWaypointMap(k);
}

}  // namespace orlu::waypoints
