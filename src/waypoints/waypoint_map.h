// WaypointMap: the "Map" tab of the Group page. The image PMap (MapCanvas) shows the unit grid,
// the axis labels PX and PY and the fifteen markers of the current group; the popup popway switches
// positions on and off; the bar PMapCtrl below pans, zooms, recentres and switches between the X-Y
// and the X-Z plane.
//
// A marker that was not dragged since it was placed keeps its stored coordinates when the map is
// stored (its pixel is only the rounded form of the position), and a popway item still in its loaded
// state keeps the stored flag. A dragged marker is converted from its pixel; clamping at the edge
// of the 16-bit pixel range therefore never reaches the group.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>

#include "shell/modified_state.h"
#include "store/mission_types.h"
#include "store/result.h"
#include "waypoints/map_view.h"
#include "waypoints/waypoint_slots.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;

namespace orlu::waypoints {

class MapMarker;

// What the map needs from the editor.
struct WaypointMapHooks {
  std::function<void(const QString&)> ShowPointer;     // the readout, in the status panel PClip
  std::function<void(const QString&)> ShowError;       // the general error box
  std::function<store::TGroupRecord*()> CurrentGroup;  // the group on the pages, or nullptr
};

// PMap: paints the grid for the current view and holds the markers. It hit-tests them itself, so
// pressing, dragging and the readout behave the same over a marker and over the bare map.
class MapCanvas : public QWidget {
  Q_OBJECT

 public:
  MapCanvas(const MapView& view, QWidget* parent);

  // Places every marker for the group by the group -> marker transform (V is Y or Z as the view
  // says) and shows exactly those whose slot is enabled. Forgets which markers were dragged.
  void PlaceMarkers(const store::TGroupRecord& group);
  // Writes the dragged markers' positions into the group, slot by slot; "Range check error" stops
  // at a marker whose position converts outside the 16-bit range (earlier slots keep their values).
  [[nodiscard]] Result<void> ReadMarkers(store::TGroupRecord& group);
  void ShowMarker(int slot, bool shown);

  // The map height the markers are placed against. It follows the map's size: on a resize every
  // marker keeps its distance from the bottom edge, so it still stands for the same position.
  [[nodiscard]] int PlacedHeight() const { return m_placedHeight; }
  [[nodiscard]] QPoint MarkerPosition(int slot) const;
  [[nodiscard]] bool MarkerShown(int slot) const;
  [[nodiscard]] bool MarkerDragged(int slot) const { return m_markers[static_cast<size_t>(slot)].Dragged; }
  [[nodiscard]] MapMarker& Marker(int slot) const { return *m_markers[static_cast<size_t>(slot)].Widget; }
  void SetVerticalAxisLabel(const QString& text);

 signals:
  // The pointer is over map pixel `pixel` (the bare map, a marker, or dragging).
  void pointerAt(QPoint pixel);
  // A drag ended with a drop on the map.
  void markerDropped(int slot);
  // The right button went down on the map background.
  void menuRequested(QPoint globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct MarkerState {
    MapMarker* Widget = nullptr;
    int16_t Left = 0;
    int16_t Top = 0;
    // Where the group's position put the marker at the last load, and that position: a marker
    // dropped back there has not moved.
    int16_t PlacedLeft = 0;
    int16_t PlacedTop = 0;
    int16_t PlacedX = 0;
    int16_t PlacedV = 0;
    bool Dragged = false;  // moved since the group was last read
    bool Written = false;  // a position of its pixel went into the group since the load
  };

  // The topmost shown marker under a map pixel, or -1.
  [[nodiscard]] int MarkerAt(QPoint pixel) const;
  void MoveMarker(int slot, int left, int top);
  // s1MouseDown: grab the marker; the drag begins once the pointer moves.
  void s1MouseDown(int slot, QPoint pixel);
  // PMapDragOver: the dragged marker's corner follows the pointer less GrabOffset.
  void PMapDragOver(QPoint pixel);
  // PMapDragDrop: the last move, and the mission changed.
  void PMapDragDrop(QPoint pixel);
  void LayOutLabels();

  const MapView& m_view;
  std::array<MarkerState, kSlotCount> m_markers{};
  QLabel* m_px = nullptr;  // PX
  QLabel* m_py = nullptr;  // PY
  int m_placedHeight = 0;
  int m_grabbed = -1;        // the marker under the pressed button, or -1
  MarkerState m_beforeDrag;  // the grabbed marker as it was, for a drag that is not dropped on the map
  bool m_dragging = false;
  QPoint m_pressPixel;
  QPoint m_grabOffset;  // GrabOffset: where inside the marker the button went down
};

class WaypointMap : public QWidget {
  Q_OBJECT

 public:
  WaypointMap(shell::ModifiedState& modified, WaypointMapHooks hooks, QWidget* parent = nullptr);

  // The popway check marks, the axis labels and the markers for the group. Counts as no edit.
  void LoadWaypointMap(const store::TGroupRecord& group);
  // The flags changed in popway, then the dragged markers' positions, into the group (the other of
  // Y and Z is not touched). "Range check error" as MapCanvas::ReadMarkers says.
  [[nodiscard]] Result<void> StoreWaypointMap(store::TGroupRecord& group);
  // Repaints the background and the grid for the current view.
  void DrawMapGrid();

  [[nodiscard]] const MapView& View() const { return m_view; }
  [[nodiscard]] MapCanvas& PMap() const { return *m_canvas; }
  [[nodiscard]] QMenu& popway() const { return *m_popway; }
  [[nodiscard]] QAction& PopwayItem(int slot) const { return *m_items[static_cast<size_t>(slot)]; }

 public slots:
  // The map commands: each stores the map into the current group in the old view, changes the
  // view, repaints the grid and places the markers again.
  void BLfClick();
  void BrtClick();
  void BUpClick();
  void BdnClick();
  void BCnClick();
  void BziClick();
  void BzoClick();
  // XY or XZ pressed: the same without repainting the grid.
  void XYClick();
  // A popway item, whose check mark the menu has just toggled.
  void Briefing2Click(int slot);

 private:
  // Stores the map, applies the change (which may refuse), repaints and reloads. False when it
  // stopped at an error, which has been shown.
  bool RunMapCommand(const std::function<Result<void>(MapView&)>& change, bool redraw);
  void ShowPointerAt(QPoint pixel);
  void BuildControlBar();
  QToolButton* AddButton(QWidget* bar, const char* name, const QString& hint);

  shell::ModifiedState& m_modified;
  WaypointMapHooks m_hooks;
  MapView m_view;
  MapCanvas* m_canvas = nullptr;
  QMenu* m_popway = nullptr;
  std::array<QAction*, kSlotCount> m_items{};
  std::array<bool, kSlotCount> m_baseEnabled{};  // the check marks as loaded or last stored
  QToolButton* m_xy = nullptr;
  QToolButton* m_xz = nullptr;
  QButtonGroup* m_plane = nullptr;
};

}  // namespace orlu::waypoints
