// WaypointMap: the "Map" tab of the Group page. The image PMap (MapCanvas) shows the unit grid,
// the axis labels PX and PY and the fifteen markers of the current group, and, dimmer, the enabled
// positions of every other group; the popup popway switches positions on and off; the bar PMapCtrl
// below pans, zooms, recentres, switches between the X-Y and the X-Z plane and shows or hides the
// other groups (SBAllGroups). The wheel zooms about the pointer and dragging the bare map pans it;
// both are map commands like the buttons.
//
// The map shows the mission document: a drop writes the position the marker now stands for into
// the group at once, a popway item its flag; everything else the map does (pan, zoom, the plane,
// a resize) changes only the view. A marker's pixel is only the rounded form of its position, so
// nothing is ever converted back from a pixel but a drop, and clamping at the edge of the 16-bit
// pixel range never reaches the mission.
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

#include "shell/document_change.h"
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

namespace orlu::shell {
class MissionDocument;
}

namespace orlu::waypoints {

class MapMarker;

// The mission's groups as the map shows them: the tables and the index of the group on the pages.
struct MissionGroups {
  const store::MissionTables* Tables = nullptr;
  int Current = -1;
};

// What the map needs from the editor.
struct WaypointMapHooks {
  std::function<void(const QString&)> ShowPointer;  // the readout, in the status panel PClip
  std::function<void(const QString&)> ShowError;    // the general error box
  std::function<int()> CurrentGroup;                // the group on the pages, or -1
  std::function<void(int)> ChooseGroup;             // makes a group current as a click in GL does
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
  // says) and shows exactly those whose slot is enabled. `remember`: a load or a new view, whose
  // places and positions a marker dropped back there gets again; otherwise the group changed and
  // the markers follow it.
  void PlaceMarkers(const store::TGroupRecord& group, bool remember);
  void HideMarkers();

  // The map height the markers are placed against. It follows the map's size: on a resize every
  // marker keeps its distance from the bottom edge, so it still stands for the same position.
  [[nodiscard]] int PlacedHeight() const { return m_placedHeight; }
  [[nodiscard]] QPoint MarkerPosition(int slot) const;
  [[nodiscard]] bool MarkerShown(int slot) const;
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
  // The other groups' names beside their start markers, in drawing order. A label that would cover
  // one placed before it is left out (Shown false): its marker shows it as a tooltip.
  struct OtherLabel {
    int Group = -1;
    QRect Marker;
    QRect Box;
    QString Text;
    bool Shown = true;
  };
  [[nodiscard]] std::vector<OtherLabel> OtherGroupLabels() const;
  // The positions fitting shows: the enabled ones of the group shown, and of every other group
  // while they are shown.
  [[nodiscard]] std::vector<PlanePoint> FitPoints() const;
  // The menu that offers the markers lying under a click, when there are several (popstack).
  [[nodiscard]] QMenu& StackMenu() const { return *m_stackMenu; }
  // Puts a marker of the current group on top of the others, so a press there drags it.
  void RaiseMarker(int slot);

 signals:
  // The pointer is over map pixel `pixel` (the bare map, a marker, or dragging).
  void pointerAt(QPoint pixel);
  // A drag ended with a drop on the map: the position the slot is to take.
  void markerDropped(int slot, orlu::waypoints::PlanePoint position);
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
  // The key F: every position into view.
  void fitRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;  // tooltips of the labels left out

 private:
  struct MarkerState {
    MapMarker* Widget = nullptr;
    int16_t Left = 0;
    int16_t Top = 0;
    // Where the group's stored position puts the marker: a marker dropped back there has not moved.
    int16_t PlacedLeft = 0;
    int16_t PlacedTop = 0;
    // Where the load put the marker and the position it had then: a marker dropped back there
    // gets that position again, however it was moved since.
    int16_t LoadedLeft = 0;
    int16_t LoadedTop = 0;
    int16_t LoadedX = 0;
    int16_t LoadedV = 0;
    // The position the marker stands for now.
    PlanePoint Position;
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
  // PMapDragDrop: the last move; the position the marker now stands for is reported, or the drop
  // is refused when that position lies outside the stored range.
  void PMapDragDrop(QPoint pixel);
  void LayOutLabels();
  // The places of the other groups' start markers and labels, before overlaps are left out.
  void ForEachOtherStart(const std::function<void(int group, int slot, QPoint corner)>& visit) const;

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
  WaypointMap(shell::MissionDocument& document, WaypointMapHooks hooks, QWidget* parent = nullptr);

  // Shows group k of the document (no marker when k names no group): the popway check marks, the
  // axis labels and the markers. Writes nothing.
  void LoadWaypointMap(int k);
  [[nodiscard]] int Group() const { return m_group; }
  // The document changed: the markers follow a change of the group shown, the map of all groups
  // any group's; a map not shown does so when it is shown next.
  void DocumentChanged(const shell::DocumentChange& change);
  // The table column of the map's vertical axis: 1 (Y) in the X-Y view, 2 (Z) in the X-Z view.
  [[nodiscard]] int VerticalColumn() const { return m_view.ShowsXY ? 1 : 2; }
  // Repaints the background and the grid for the current view.
  void DrawMapGrid();

  [[nodiscard]] const MapView& View() const { return m_view; }
  [[nodiscard]] MapCanvas& PMap() const { return *m_canvas; }
  [[nodiscard]] QMenu& popway() const { return *m_popway; }
  [[nodiscard]] QAction& PopwayItem(int slot) const { return *m_items[static_cast<size_t>(slot)]; }

 public slots:
  // The map commands: each changes the view, repaints the grid and places the markers again. None
  // changes the mission.
  void BLfClick();
  void BrtClick();
  void BUpClick();
  void BdnClick();
  // Display point (0, 0) in the middle of the map at the normal zoom.
  void BCnClick();
  // Every enabled position of the group shown (and of the other groups while they are shown) in
  // view.
  void BFitClick();
  void BziClick();
  void BzoClick();
  // XY or XZ pressed: the same without repainting the grid.
  void XYClick();
  // The zoom buttons zoom about the map's centre; the wheel about the pointer.
  void ZoomAt(QPoint pixel, int steps);
  void PanBy(QPoint delta);
  // A popway item switched: its slot's flag into the group.
  void Briefing2Click(int slot, bool checked);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Applies the change to the view (which may refuse, shown), repaints and places the markers.
  bool RunMapCommand(const std::function<Result<void>(MapView&)>& change, bool redraw);
  void ShowPointerAt(QPoint pixel);
  void BuildControlBar();
  QToolButton* AddButton(QWidget* bar, const char* name, const QString& hint);
  // The group shown, when it is still one of the document's.
  [[nodiscard]] const store::TGroupRecord* ShownGroup() const;
  // The markers and check marks for the group as the document holds it now.
  void ShowGroup(bool remember);
  void MarkerDropped(int slot, PlanePoint position);

  shell::MissionDocument& m_document;
  WaypointMapHooks m_hooks;
  MapView m_view;
  int m_group = -1;
  bool m_stale = false;  // the document changed while the map was not shown
  MapCanvas* m_canvas = nullptr;
  QMenu* m_popway = nullptr;
  std::array<QAction*, kSlotCount> m_items{};
  QToolButton* m_xy = nullptr;
  QToolButton* m_xz = nullptr;
  QButtonGroup* m_plane = nullptr;
  QToolButton* m_allGroups = nullptr;  // SBAllGroups
};

}  // namespace orlu::waypoints
