// WaypointMap: the "Map" tab of the Group page. The image PMap (MapCanvas) shows the unit grid,
// the axis labels PX and PY and the fifteen markers of the current group, and, dimmer, the enabled
// positions of every other group; the popup popway switches positions on and off; the bar PMapCtrl
// below pans, zooms, recentres, switches between the X-Y and the X-Z plane and shows or hides the
// other groups (SBAllGroups). The wheel zooms about the pointer and dragging the bare map pans it;
// both are map commands like the buttons.
//
// A marker keeps its stored coordinates when the map is stored (its pixel is only the rounded form
// of the position) unless it holds a pending position: one it was dropped at, converted from its
// pixel when it is dropped, or one typed into the table and mirrored here. A popway item that agrees
// with the stored flag keeps the stored byte. Clamping at the edge of the 16-bit pixel range
// therefore never reaches the group.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "shell/modified_state.h"
#include "store/mission_types.h"
#include "store/result.h"
#include "waypoints/map_view.h"
#include "waypoints/waypoint_slots.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QPainter;
class QToolButton;

namespace orlu::waypoints {

class MapMarker;

// The mission's groups as the map shows them: the tables and the index of the group on the pages.
struct MissionGroups {
  const store::MissionTables* Tables = nullptr;
  int Current = -1;
};

// What the map needs from the editor.
struct WaypointMapHooks {
  std::function<void(const QString&)> ShowPointer;     // the readout, in the status panel PClip
  std::function<void(const QString&)> ShowError;       // the general error box
  std::function<store::TGroupRecord*()> CurrentGroup;  // the group on the pages, or nullptr
  std::function<MissionGroups()> Groups;               // every group, for the map of all groups
  std::function<void(int)> ChooseGroup;                // makes a group current as a click in GL does
};

// A start position of another group on the map: the group, the slot (0-3) and where it is drawn,
// its corner being the position.
struct OtherMarker {
  int Group = -1;
  int Slot = 0;
  QRect Box;
};

// PMap: paints the grid for the current view and holds the markers. It hit-tests them itself, so
// pressing, dragging and the readout behave the same over a marker and over the bare map.
class MapCanvas : public QWidget {
  Q_OBJECT

 public:
  MapCanvas(const MapView& view, QWidget* parent);

  // Places every marker for the group by the group -> marker transform (V is Y or Z as the view
  // says) and shows exactly those whose slot is enabled. Forgets every pending position.
  void PlaceMarkers(const store::TGroupRecord& group);
  // Writes the pending positions into the group and forgets them. A drop is checked against the
  // stored range when it happens, so nothing here can fail.
  void ReadMarkers(store::TGroupRecord& group);
  void ShowMarker(int slot, bool shown);
  // Sets or (nullopt) forgets one pending coordinate of a slot, X or the vertical one, and moves
  // the marker to the position it now stands for; `group` gives the coordinates not pending.
  void SetPendingCoordinate(int slot, bool vertical, std::optional<int16_t> value, const store::TGroupRecord& group);
  // The position a slot's marker stands for: its pending coordinates, else the group's.
  [[nodiscard]] PlanePoint MarkerCoordinates(int slot, const store::TGroupRecord& group) const;

  // The map height the markers are placed against. It follows the map's size: on a resize every
  // marker keeps its distance from the bottom edge, so it still stands for the same position.
  [[nodiscard]] int PlacedHeight() const { return m_placedHeight; }
  [[nodiscard]] QPoint MarkerPosition(int slot) const;
  [[nodiscard]] bool MarkerShown(int slot) const;
  [[nodiscard]] bool MarkerPending(int slot) const {
    const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    return marker.PendingX.has_value() || marker.PendingV.has_value();
  }
  [[nodiscard]] MapMarker& Marker(int slot) const { return *m_markers[static_cast<size_t>(slot)].Widget; }
  void SetVerticalAxisLabel(const QString& text);

  // The grid's numbers that fit inside the map: where each is written (on black, clear of the grid
  // lines) and its text.
  struct GridLabel {
    QRect Box;
    QString Text;
  };
  [[nodiscard]] std::vector<GridLabel> GridLabels() const;
  [[nodiscard]] static QFont GridLabelFont();
  static constexpr QColor kGridLabelColour{128, 160, 255};

  // The other groups: where they come from, and whether they are drawn.
  void SetGroupSource(std::function<MissionGroups()> source) { m_groups = std::move(source); }
  void ShowAllGroups(bool shown);
  [[nodiscard]] bool ShowsAllGroups() const { return m_showAll; }
  // The start markers of the other groups that lie on the map, drawn last on top.
  [[nodiscard]] std::vector<OtherMarker> OtherStartMarkers() const;
  // The menu that offers the markers lying under a click, when there are several (popstack).
  [[nodiscard]] QMenu& StackMenu() const { return *m_stackMenu; }
  // Puts a marker of the current group on top of the others, so a press there drags it.
  void RaiseMarker(int slot);

 signals:
  // The pointer is over map pixel `pixel` (the bare map, a marker, or dragging).
  void pointerAt(QPoint pixel);
  // A drag ended with a drop on the map and the marker stands for its new position.
  void markerDropped(int slot);
  // A drop where the position cannot be stored: the marker went back where it was.
  void dropRefused(int slot);
  // The right button went down on the map background.
  void menuRequested(QPoint globalPosition);
  // The bare map was dragged by `delta` pixels: the view is to follow.
  void panned(QPoint delta);
  // The wheel turned by `steps` notches over `pixel` (positive: away from the user, zoom in).
  void wheelTurned(QPoint pixel, int steps);
  // A click chose another group's start marker.
  void groupChosen(int group);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct MarkerState {
    MapMarker* Widget = nullptr;
    int16_t Left = 0;
    int16_t Top = 0;
    // Where the group's stored position puts the marker: a marker dropped back there has not moved.
    int16_t PlacedLeft = 0;
    int16_t PlacedTop = 0;
    // Where the load put the marker and the position it had then: a marker dropped back there
    // gets that position again, however often the group was stored since.
    int16_t LoadedLeft = 0;
    int16_t LoadedTop = 0;
    int16_t LoadedX = 0;
    int16_t LoadedV = 0;
    // The coordinates the next store writes (X and the vertical one); unset ones keep the group's.
    std::optional<int16_t> PendingX;
    std::optional<int16_t> PendingV;
  };

  // The topmost shown marker under a map pixel, or -1.
  [[nodiscard]] int MarkerAt(QPoint pixel) const;
  // A click that did not move: one other group's marker under it is chosen; several markers are
  // offered in StackMenu.
  void ClickAt(QPoint pixel, QPoint globalPosition);
  void PaintOtherGroups(QPainter& painter) const;
  void MoveMarker(int slot, int left, int top);
  // s1MouseDown: grab the marker; the drag begins once the pointer moves.
  void s1MouseDown(int slot, QPoint pixel);
  // PMapDragOver: the dragged marker's corner follows the pointer less GrabOffset.
  void PMapDragOver(QPoint pixel);
  // PMapDragDrop: the last move; the position the marker now stands for becomes pending, or the
  // drop is refused when that position lies outside the stored range.
  void PMapDragDrop(QPoint pixel);
  // The marker's corner for the position it stands for, in the current view and height.
  void PlaceAtCoordinates(int slot, PlanePoint point);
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
  QPoint m_grabOffset;                    // GrabOffset: where inside the marker the button went down
  std::array<int, kSlotCount> m_stack{};  // the markers' slots, bottom to top
  bool m_panPressed = false;              // the left button went down on the bare map
  bool m_panning = false;                 // ... and the pointer has moved far enough to pan
  QPoint m_panFrom;
  int m_wheelRest = 0;  // wheel turn not yet a whole notch (fine-grained wheels and touchpads)
  std::function<MissionGroups()> m_groups;
  bool m_showAll = true;
  QMenu* m_stackMenu = nullptr;
};

class WaypointMap : public QWidget {
  Q_OBJECT

 public:
  WaypointMap(shell::ModifiedState& modified, WaypointMapHooks hooks, QWidget* parent = nullptr);

  // The popway check marks, the axis labels and the markers for the group. Counts as no edit.
  void LoadWaypointMap(const store::TGroupRecord& group);
  // The popway flags that differ from the group's, then the pending positions, into the group (the
  // other of Y and Z is not touched). Never fails: drops are checked when they happen; the result
  // keeps this step's shape alike with the table's.
  [[nodiscard]] Result<void> StoreWaypointMap(store::TGroupRecord& group);
  // The table's edits shown here (the map and the table show the same positions at every moment):
  // a coordinate typed into column `column` (0 X, 1 Y, 2 Z; the column the view does not show is
  // ignored), nullopt when the table keeps the stored value; a flag ticked in the table.
  void MirrorCoordinate(int slot, int column, std::optional<int16_t> value);
  void MirrorEnabled(int slot, bool enabled);
  // The table column of the map's vertical axis: 1 (Y) in the X-Y view, 2 (Z) in the X-Z view.
  [[nodiscard]] int VerticalColumn() const { return m_view.ShowsXY ? 1 : 2; }
  // Repaints the background and the grid for the current view.
  void DrawMapGrid();

  [[nodiscard]] const MapView& View() const { return m_view; }
  [[nodiscard]] MapCanvas& PMap() const { return *m_canvas; }
  [[nodiscard]] QMenu& popway() const { return *m_popway; }
  [[nodiscard]] QAction& PopwayItem(int slot) const { return *m_items[static_cast<size_t>(slot)]; }

 signals:
  // The user moved a marker (the position it stands for: PMap().MarkerCoordinates) or switched a
  // position on or off in popway; the table follows.
  void markerMoved(int slot);
  void enabledEdited(int slot);
  // The markers were placed for the group again (a load or a map command): pending table edits
  // are to be shown on them again.
  void markersPlaced();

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
  // The zoom buttons zoom about the map's centre; the wheel about the pointer.
  void ZoomAt(QPoint pixel, int steps);
  void PanBy(QPoint delta);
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
  QToolButton* m_xy = nullptr;
  QToolButton* m_xz = nullptr;
  QButtonGroup* m_plane = nullptr;
  QToolButton* m_allGroups = nullptr;  // SBAllGroups
};

}  // namespace orlu::waypoints
