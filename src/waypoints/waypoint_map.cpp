// The waypoint map; see waypoint_map.h.
#include "waypoints/waypoint_map.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/naming.h"
#include "waypoints/coordinates.h"
#include "waypoints/map_markers.h"
#include "widgets/latin1.h"
#include "widgets/waypoint_text.h"

namespace orlu::waypoints {

namespace {

// Shows one group's positions as draggable markers over a grid and writes moves and menu ticks
// back to the mission document. MapCanvas keeps the marker pixels, paints, and turns mouse, wheel
// and the F key into signals; WaypointMap answers them by changing the view or editing the group.
// After an edit, ShowGroup reads the document again, so the markers end up where the document puts
// them. A successful view command also ends in ShowGroup, because every marker pixel depends on
// the origin, the zoom and the plane shown.
[[nodiscard]] int16_t Clamp16(int value) {
  return static_cast<int16_t>(
      std::clamp<int>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// The bar's pictures, drawn in code: a cross for the centre, a magnifier for the zooms.
enum class BarPicture { Centre, ZoomIn, ZoomOut };

[[nodiscard]] QIcon BarIcon(BarPicture picture) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 1.5));
  if (picture == BarPicture::Centre) {
    painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    painter.drawLine(QPointF(8, 1), QPointF(8, 15));
    painter.drawLine(QPointF(1, 8), QPointF(15, 8));
  } else {
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    painter.setPen(QPen(QColor(0, 0, 128), 2.5));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    // Both zoom pictures share the horizontal stroke; this upright one makes the minus a plus.
    if (picture == BarPicture::ZoomIn) painter.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
  }
  return QIcon(pixmap);
}

// The other groups' marks: a small square at each start position (its corner the position, as for
// the markers), a dot at every other position, the path through the start and the waypoints.
constexpr int kOtherStartSize = 7;
constexpr int kOtherDotSize = 3;
constexpr int kWheelNotch = 120;  // QWheelEvent's unit of one notch

// A group's IFF colour as the group list shows it, dimmed so that the current group stands out.
[[nodiscard]] QColor DimIffColour(uint8_t iff, double factor) {
  // The three channels are scaled alike, which keeps the hue. Marks and names use 0.6 and the
  // flight path 0.35, so the path recedes behind its own marks.
  const groups::Rgb rgb = groups::IffTextColour(iff);
  return QColor(static_cast<int>(rgb.r * factor), static_cast<int>(rgb.g * factor), static_cast<int>(rgb.b * factor));
}

[[nodiscard]] QString TrimmedGroupLabel(const store::MissionTables& tables, int group) {
  return shell::Latin1(vocabulary::GroupLabel(tables, group)).trimmed();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MapCanvas (PMap)

MapCanvas::MapCanvas(const MapView& view, QWidget* parent) : QWidget(parent), m_view(view) {
  setObjectName("PMap");
  setProperty(shell::kStepNameProperty, QStringLiteral("Move Waypoint"));
  // Without tracking, Qt reports moves only while a button is held, and the pointer readout would
  // stand still.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);  // the key F fits the view
  // Qt then skips erasing the background, so paintEvent has to cover the whole widget itself; it
  // does so with its first fill.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 64);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  QFont labelFont(QStringLiteral("Sans Serif"));
  labelFont.setPixelSize(13);
  labelFont.setBold(true);
  // The labels let mouse events through, so a press or drag that starts on one reaches the canvas.
  for (QLabel** label : {&m_px, &m_py}) {
    *label = new QLabel(this);
    QPalette palette = (*label)->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    (*label)->setPalette(palette);
    (*label)->setFont(labelFont);
    (*label)->setAutoFillBackground(false);
    (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  m_px->setObjectName("PX");
  m_px->setText("X");
  m_py->setObjectName("PY");
  m_py->setText("Y");

  for (int slot = 0; slot < kSlotCount; ++slot) {
    MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    marker.Widget = new MapMarker(slot, this);
    marker.Widget->hide();
  }
  std::iota(m_stack.begin(), m_stack.end(), 0);  // later slots lie above earlier ones
  m_stackMenu = new QMenu(this);
  m_stackMenu->setObjectName("popstack");
  m_placedHeight = height();
  LayOutLabels();
}

// Each marker keeps three places: where it stands now, where its group's position put it, and
// where the last remembered load put it together with the exact coordinates of that moment.
// PMapDragDrop compares them to decide whether a drop needs converting from pixels. With remember
// false the loaded place survives, so a marker can still be dragged back to its old coordinates
// after an edit.
void MapCanvas::PlaceMarkers(const store::TGroupRecord& group, bool remember) {
  // The height the vertical pixels are computed with; resizeEvent measures its shift against it.
  m_placedHeight = height();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
    const PlanePoint position{waypoint.X, VerticalCoordinate(m_view, waypoint)};
    const MarkerPlace place = GroupToMarker(m_view, position, m_placedHeight);
    MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    marker.Position = position;
    MoveMarker(slot, place.Left, place.Top);
    marker.PlacedLeft = marker.Left;
    marker.PlacedTop = marker.Top;
    if (remember) {
      marker.LoadedLeft = marker.Left;
      marker.LoadedTop = marker.Top;
      marker.LoadedX = position.X;
      marker.LoadedV = position.V;
    }
    marker.Widget->setVisible(waypoint.Enabled);
  }
  // A placement ends any drag under way, since the grab offset and the saved start belong to the
  // old pixels. Later mouse moves then no longer pull the marker.
  m_grabbed = -1;
  m_dragging = false;
  update();  // the other groups are drawn around the group shown now
}

void MapCanvas::HideMarkers() {
  for (MarkerState& marker : m_markers) marker.Widget->hide();
  m_grabbed = -1;
  m_dragging = false;
  update();
}

QPoint MapCanvas::MarkerPosition(int slot) const {
  const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
  return {marker.Left, marker.Top};
}

// Asks relative to the canvas, so an enabled marker counts as shown even while the map itself is
// hidden.
bool MapCanvas::MarkerShown(int slot) const { return m_markers[static_cast<size_t>(slot)].Widget->isVisibleTo(this); }

void MapCanvas::SetVerticalAxisLabel(const QString& text) {
  m_py->setText(text);
  LayOutLabels();
}

void MapCanvas::MoveMarker(int slot, int left, int top) {
  MarkerState& marker = m_markers[static_cast<size_t>(slot)];
  marker.Left = Clamp16(left);
  marker.Top = Clamp16(top);
  marker.Widget->move(marker.Left, marker.Top);
}

// Searches from the end of m_stack, which is its top, so the marker seen uppermost wins where
// several overlap. Hidden markers are passed over, and -1 means that no marker of the current
// group is there.
int MapCanvas::MarkerAt(QPoint pixel) const {
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const int slot = *it;
    const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    if (!marker.Widget->isVisibleTo(this)) continue;
    if (QRect(QPoint(marker.Left, marker.Top), marker.Widget->size()).contains(pixel)) return slot;
  }
  return -1;
}

// Keeps m_stack and the widgets' stacking the same, so that the hit test agrees with what is seen.
// The rotation moves one slot to the end and leaves the others in order: 0 1 2 3 becomes 0 2 3 1
// for slot 1. The slot must be in the stack, or at + 1 would run past its end.
void MapCanvas::RaiseMarker(int slot) {
  const auto at = std::find(m_stack.begin(), m_stack.end(), slot);
  std::rotate(at, at + 1, m_stack.end());
  m_markers[static_cast<size_t>(slot)].Widget->raise();
}

void MapCanvas::ShowAllGroups(bool shown) {
  m_showAll = shown;
  update();
}

// Visits the enabled start positions, slots 0 to 3, of the groups other than the current one, as
// long as their square touches the map. Groups come in ascending order with all slots of one group
// in a row, and OtherGroupLabels relies on that order.
void MapCanvas::ForEachOtherStart(const std::function<void(int, int, QPoint)>& visit) const {
  if (!m_showAll || !m_groups) return;
  const MissionGroups groups = m_groups();
  if (groups.Tables == nullptr) return;
  // The smaller of the two, so a GroupCount beyond the table's size cannot index past its end.
  const int count = std::min<int>(groups.Tables->GroupCount, static_cast<int>(groups.Tables->GroupTable.size()));
  const QRect map = rect();
  for (int g = 0; g < count; ++g) {
    if (g == groups.Current) continue;
    const store::TGroupRecord& group = groups.Tables->GroupTable[static_cast<size_t>(g)];
    for (int slot = 0; slot < 4; ++slot) {
      const store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
      if (!waypoint.Enabled) continue;
      const MarkerPlace place =
          GroupToMarker(m_view, {waypoint.X, VerticalCoordinate(m_view, waypoint)}, m_placedHeight);
      const QRect box(place.Left, place.Top, kOtherStartSize, kOtherStartSize);
      // A clamped place is the edge of the 16-bit range and not where the group lies, so it is not
      // offered as a mark.
      if (!place.Clamped && map.intersects(box)) visit(g, slot, QPoint(place.Left, place.Top));
    }
  }
}

std::vector<OtherMarker> MapCanvas::OtherStartMarkers() const {
  std::vector<OtherMarker> markers;
  ForEachOtherStart([&markers](int g, int slot, QPoint corner) {
    markers.push_back({g, slot, QRect(corner, QSize(kOtherStartSize, kOtherStartSize))});
  });
  return markers;
}

// Names are placed first come, first served in group order. One that would cover a name already
// shown stays in the result with Shown false: PaintOtherGroups skips it, while the tooltip uses it
// to name the crowded mark.
std::vector<MapCanvas::OtherLabel> MapCanvas::OtherGroupLabels() const {
  std::vector<OtherLabel> labels;
  if (!m_showAll || !m_groups) return labels;
  const MissionGroups groups = m_groups();
  if (groups.Tables == nullptr) return labels;
  const QFontMetrics metrics(GridLabelFont());
  int labelled = -1;
  QString text;
  ForEachOtherStart([&](int g, int /*slot*/, QPoint corner) {
    // One group's start positions arrive one after another, so its text is built once for up to
    // four labels.
    if (g != labelled) {
      text = TrimmedGroupLabel(*groups.Tables, g);
      labelled = g;
    }
    const QRect box(corner.x() + kOtherStartSize + 2, corner.y() - 1, metrics.horizontalAdvance(text),
                    metrics.height());
    OtherLabel label{g, QRect(corner, QSize(kOtherStartSize, kOtherStartSize)), box, text, true};
    for (const OtherLabel& placed : labels) {
      // Only shown names take up room. If the second covers the first and is left out, a third
      // that touches only the second is still shown.
      if (placed.Shown && placed.Box.intersects(box)) {
        label.Shown = false;
        break;
      }
    }
    labels.push_back(std::move(label));
  });
  return labels;
}

// Collects stored positions rather than pixels, so a marker that is off the map or clamped still
// counts at its true place. Other groups add their enabled positions from all slots, but only
// while they are displayed, so fitting covers what the map can show.
std::vector<PlanePoint> MapCanvas::FitPoints() const {
  std::vector<PlanePoint> points;
  for (const MarkerState& marker : m_markers) {
    if (marker.Widget->isVisibleTo(this)) points.push_back(marker.Position);
  }
  if (!m_showAll || !m_groups) return points;
  const MissionGroups groups = m_groups();
  if (groups.Tables == nullptr) return points;
  const int count = std::min<int>(groups.Tables->GroupCount, static_cast<int>(groups.Tables->GroupTable.size()));
  for (int g = 0; g < count; ++g) {
    if (g == groups.Current) continue;
    for (const store::TWaypoint& waypoint : groups.Tables->GroupTable[static_cast<size_t>(g)].Waypoints) {
      if (waypoint.Enabled) points.push_back({waypoint.X, VerticalCoordinate(m_view, waypoint)});
    }
  }
  return points;
}

void MapCanvas::PaintOtherGroups(QPainter& painter) const {
  if (!m_showAll || !m_groups) return;
  const MissionGroups groups = m_groups();
  if (groups.Tables == nullptr) return;
  const store::MissionTables& tables = *groups.Tables;
  const int count = std::min<int>(tables.GroupCount, static_cast<int>(tables.GroupTable.size()));
  // Positions far outside the map are left out before anything is drawn; the path is clipped.
  const QRect near = rect().adjusted(-kOtherStartSize, -kOtherStartSize, 0, 0);
  const QFontMetrics metrics(GridLabelFont());
  painter.setFont(GridLabelFont());
  for (int g = 0; g < count; ++g) {
    if (g == groups.Current) continue;
    const store::TGroupRecord& group = tables.GroupTable[static_cast<size_t>(g)];
    const QColor colour = DimIffColour(group.Iff, 0.6);
    std::array<QPoint, kSlotCount> points;
    // A disabled or clamped slot leaves its point at (0, 0), which is a valid pixel, so this flag
    // has to be tested before the point is used.
    std::array<bool, kSlotCount> shown{};
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
      if (!waypoint.Enabled) continue;
      const MarkerPlace place =
          GroupToMarker(m_view, {waypoint.X, VerticalCoordinate(m_view, waypoint)}, m_placedHeight);
      if (place.Clamped) continue;
      points[static_cast<size_t>(slot)] = QPoint(place.Left, place.Top);
      shown[static_cast<size_t>(slot)] = true;
    }
    // The way it flies: from its first start position through its waypoints 1-8.
    QPolygon path;
    for (int slot = 0; slot < 4; ++slot) {
      if (shown[static_cast<size_t>(slot)]) {
        path << points[static_cast<size_t>(slot)];
        break;
      }
    }
    for (int slot = 4; slot < 12; ++slot) {
      if (shown[static_cast<size_t>(slot)]) path << points[static_cast<size_t>(slot)];
    }
    // Slots that are not shown are bridged: with slot 5 off, slots 4 and 6 are joined directly.
    // Without a shown start position the path begins at the first shown waypoint, and a single
    // point gives no line.
    if (path.size() > 1) {
      painter.setPen(DimIffColour(group.Iff, 0.35));
      painter.drawPolyline(path);
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const QPoint at = points[static_cast<size_t>(slot)];
      if (!shown[static_cast<size_t>(slot)] || !near.contains(at)) continue;
      if (slot >= 4) {
        painter.fillRect(at.x(), at.y(), kOtherDotSize, kOtherDotSize, colour);
        continue;
      }
      painter.setPen(colour);
      // drawRect with a one-pixel pen covers one pixel more than the size it is given, so 6 makes
      // a square 7 pixels wide, matching the box that is hit-tested.
      painter.drawRect(at.x(), at.y(), kOtherStartSize - 1, kOtherStartSize - 1);
    }
  }
  // The names last, each clear of the others: one that would cover another is left out.
  for (const OtherLabel& label : OtherGroupLabels()) {
    if (!label.Shown) continue;
    painter.setPen(DimIffColour(tables.GroupTable[static_cast<size_t>(label.Group)].Iff, 0.6));
    // drawText takes the baseline, hence the ascent added to the top of the box.
    painter.drawText(label.Box.left(), label.Box.top() + metrics.ascent(), label.Text);
  }
}

void MapCanvas::LayOutLabels() {
  m_px->adjustSize();
  m_py->adjustSize();
  // Clear of the grid numbers along the top and the right edge.
  const QFontMetrics numbers(GridLabelFont());
  m_px->move(width() - numbers.horizontalAdvance(QStringLiteral("-000")) - m_px->width() - 4,
             (height() - m_px->height()) / 2);
  m_py->move((width() - m_py->width()) / 2, numbers.height() + 1);
}

QFont MapCanvas::GridLabelFont() {
  QFont font(QStringLiteral("Small Fonts"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(7);
  return font;
}

std::vector<MapCanvas::GridLabel> MapCanvas::GridLabels() const {
  const QFontMetrics metrics(GridLabelFont());
  const int w = width();
  const int h = m_placedHeight;
  std::vector<GridLabel> labels;
  // Two pixels wider than the text, so that paintEvent can start the number one pixel in and still
  // have black on either side.
  const auto box = [&metrics](int left, int top, const QString& text) {
    return QRect(left, top, metrics.horizontalAdvance(text) + 2, metrics.height());
  };
  for (const GridLine& line : VerticalGridLines(m_view, w)) {
    const QString text = QString::number(line.Value);
    labels.push_back({box(line.Position + 1, 0, text), text});
  }
  for (const GridLine& line : HorizontalGridLines(m_view, h)) {
    const QString text = QString::number(line.Value);
    // Right-aligned at the edge so that negative and longer numbers fit.
    const int width = metrics.horizontalAdvance(text) + 2;
    labels.push_back({box(w - width - 1, line.Position + 1, text), text});
  }
  // A number cut off by the map's edge would read as another one.
  const QRect map(0, 0, w, h);
  std::erase_if(labels, [&map](const GridLabel& label) { return !map.contains(label.Box); });
  return labels;
}

// Paints from back to front: the grid lines, the numbers on black patches that interrupt the
// lines, then the other groups. The current group's markers are child widgets, which Qt paints
// after their parent, so they lie above all of this.
void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const int w = width();
  // The height of the last placement, so that the grid lines are computed with the same height as
  // the markers.
  const int h = m_placedHeight;
  const auto lineColour = [](int value) { return value == 0 ? QColor(Qt::yellow) : QColor(Qt::blue); };
  for (const GridLine& line : VerticalGridLines(m_view, w)) {
    painter.setPen(lineColour(line.Value));
    painter.drawLine(line.Position, 0, line.Position, h);
  }
  for (const GridLine& line : HorizontalGridLines(m_view, h)) {
    painter.setPen(lineColour(line.Value));
    painter.drawLine(0, line.Position, w, line.Position);
  }
  // The numbers on black, in a light blue that reads on it, each clear of the lines that cross its
  // place.
  painter.setFont(GridLabelFont());
  painter.setPen(kGridLabelColour);
  for (const GridLabel& label : GridLabels()) {
    painter.fillRect(label.Box, Qt::black);
    painter.drawText(label.Box.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label.Text);
  }
  PaintOtherGroups(painter);
}

void MapCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keep every marker at its distance from the bottom edge, where the vertical origin is.
  const int shift = height() - m_placedHeight;
  m_placedHeight = height();
  if (shift != 0) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      MarkerState& marker = m_markers[static_cast<size_t>(slot)];
      MoveMarker(slot, marker.Left, marker.Top + shift);
      // The remembered places shift along with the marker. When the height grows from 400 to 450
      // all the tops move down by 50; otherwise a marker dragged back after the resize would no
      // longer match them and would take the rougher position of its pixel.
      marker.PlacedTop = Clamp16(marker.PlacedTop + shift);
      marker.LoadedTop = Clamp16(marker.LoadedTop + shift);
    }
  }
  LayOutLabels();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint pixel = event->position().toPoint();
  // A marker is grabbed whichever button is pressed, so the menu opens only away from the current
  // group's markers.
  if (const int slot = MarkerAt(pixel); slot >= 0) {
    s1MouseDown(slot, pixel);
  } else if (event->button() == Qt::RightButton) {
    emit menuRequested(event->globalPosition().toPoint());
  } else if (event->button() == Qt::LeftButton) {
    // The bare map, or another group's marker, which only a click chooses: a drag pans.
    m_panPressed = true;
    m_panning = false;
    m_pressPixel = pixel;
    m_panFrom = pixel;
  }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pixel = event->position().toPoint();
  // Until the pointer is Qt's drag distance away from the press, the marker stays put and the
  // release still counts as a click.
  if (m_grabbed >= 0 && !m_dragging && (pixel - m_pressPixel).manhattanLength() >= QApplication::startDragDistance()) {
    m_dragging = true;
  }
  if (m_dragging) {
    // Only the map accepts the dragged marker; outside it the marker waits where it was.
    if (rect().contains(pixel)) {
      PMapDragOver(pixel);
      emit pointerAt(pixel);
    }
    return;
  }
  if (m_panPressed) {
    if (!m_panning && (pixel - m_pressPixel).manhattanLength() >= QApplication::startDragDistance()) m_panning = true;
    if (m_panning && pixel != m_panFrom) {
      const QPoint delta = pixel - m_panFrom;
      // Each signal carries only the step since the last one, because the view has already moved
      // by the earlier steps. The first step starts at the press point, so the distance spent
      // reaching the drag threshold is not lost.
      m_panFrom = pixel;
      emit panned(delta);
    }
  }
  if (rect().contains(pixel)) emit pointerAt(pixel);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (m_panPressed) {
    const bool panned = m_panning;
    m_panPressed = false;
    m_panning = false;
    // The press point is used, so a slight movement before the release cannot change what was
    // clicked.
    if (!panned) ClickAt(m_pressPixel, global);
    return;
  }
  if (m_grabbed < 0) return;
  const QPoint pixel = event->position().toPoint();
  // Read before the drop: a completed drop can lead back through ShowGroup to PlaceMarkers, which
  // clears m_dragging, and the release would then pass for a click.
  const bool clicked = !m_dragging;
  if (m_dragging && rect().contains(pixel)) {
    PMapDragDrop(pixel);
  } else if (m_dragging) {
    // Not dropped on the map: the marker goes back, so no move reaches the group unmarked.
    MoveMarker(m_grabbed, m_beforeDrag.Left, m_beforeDrag.Top);
  }
  m_grabbed = -1;
  m_dragging = false;
  if (clicked && event->button() == Qt::LeftButton) ClickAt(m_pressPixel, global);
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
  // Finer wheels report parts of a notch, so the remainder is carried over: three turns of 50 make
  // 150, which is one step with 30 left. Division truncates toward zero, so turning the other way
  // works alike.
  m_wheelRest += event->angleDelta().y();
  const int steps = m_wheelRest / kWheelNotch;
  m_wheelRest -= steps * kWheelNotch;
  if (steps != 0) emit wheelTurned(event->position().toPoint(), steps);
  event->accept();
}

// Gathers everything under the pixel from the top down: the current group's markers first, then
// the other groups' marks with the last painted one first. A single mark of another group chooses
// that group at once, and a single marker of the current group needs no action. Two or more open a
// menu, where an entry of the current group raises its marker and any other entry chooses its
// group.
void MapCanvas::ClickAt(QPoint pixel, QPoint globalPosition) {
  struct Choice {
    int Group;  // -1: a marker of the current group
    int Slot;
  };
  std::vector<Choice> under;
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const MarkerState& marker = m_markers[static_cast<size_t>(*it)];
    if (marker.Widget->isVisibleTo(this) &&
        QRect(QPoint(marker.Left, marker.Top), marker.Widget->size()).contains(pixel))
      under.push_back({-1, *it});
  }
  const std::vector<OtherMarker> others = OtherStartMarkers();
  for (auto it = others.rbegin(); it != others.rend(); ++it) {
    if (it->Box.contains(pixel)) under.push_back({it->Group, it->Slot});
  }
  if (under.empty()) return;
  if (under.size() == 1) {
    if (under.front().Group >= 0) emit groupChosen(under.front().Group);
    return;
  }
  m_stackMenu->clear();
  const MissionGroups groups = m_groups ? m_groups() : MissionGroups{};
  for (const Choice& choice : under) {
    const QString slot = QString::fromLatin1(WaypointSlot[static_cast<size_t>(choice.Slot)].MenuText);
    if (choice.Group < 0) {
      // The choice is captured by value, since popup returns at once and the list is gone by the
      // time an entry is picked.
      connect(m_stackMenu->addAction(slot), &QAction::triggered, this, [this, choice] { RaiseMarker(choice.Slot); });
    } else {
      // Tables cannot be null here: a choice with a group number comes from OtherStartMarkers,
      // which yields nothing without tables.
      const QString text = TrimmedGroupLabel(*groups.Tables, choice.Group) + QStringLiteral(": ") + slot;
      connect(m_stackMenu->addAction(text), &QAction::triggered, this,
              [this, choice] { emit groupChosen(choice.Group); });
    }
  }
  m_stackMenu->popup(globalPosition);
}

void MapCanvas::s1MouseDown(int slot, QPoint pixel) {
  const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
  m_grabbed = slot;
  // A copy of the whole state, so that a drop that is refused or falls outside the map can put the
  // marker back.
  m_beforeDrag = marker;
  m_dragging = false;
  m_pressPixel = pixel;
  // Keeps the pointer on the spot where it took hold: pressed 5 pixels inside the marker, it stays
  // 5 pixels inside, and the corner does not jump to the pointer.
  m_grabOffset = pixel - QPoint(marker.Left, marker.Top);
}

void MapCanvas::PMapDragOver(QPoint pixel) {
  const QPoint corner = pixel - m_grabOffset;
  MarkerState& marker = m_markers[static_cast<size_t>(m_grabbed)];
  if (corner == QPoint(marker.Left, marker.Top)) return;
  MoveMarker(m_grabbed, corner.x(), corner.y());
}

// The cases run from no change to a real conversion, because reading a position from its pixel
// loses precision. In the default view X 100 stands at pixel 233, and pixel 233 reads back as 103.
// Both comparisons with remembered places therefore come before MarkerToGroup, and only a truly
// new place takes the coordinates of its pixel.
void MapCanvas::PMapDragDrop(QPoint pixel) {
  PMapDragOver(pixel);
  MarkerState& marker = m_markers[static_cast<size_t>(m_grabbed)];
  if (QPoint(marker.Left, marker.Top) == QPoint(m_beforeDrag.Left, m_beforeDrag.Top)) return;  // not moved
  if (marker.Left == marker.PlacedLeft && marker.Top == marker.PlacedTop) {
    // Back where its position puts it: it keeps that position exactly.
    return;
  }
  if (marker.Left == marker.LoadedLeft && marker.Top == marker.LoadedTop) {
    // Back where the load put it: it gets back the position it had then rather than that of its
    // pixel.
    emit markerDropped(m_grabbed, PlanePoint{marker.LoadedX, marker.LoadedV});
    return;
  }
  const Result<PlanePoint> point = MarkerToGroup(m_view, marker.Left, marker.Top, m_placedHeight);
  if (!point.ok()) {
    // The pixel stands for a coordinate beyond 16 bits, so nothing is sent for the group and the
    // marker returns to where the drag began.
    MoveMarker(m_grabbed, m_beforeDrag.Left, m_beforeDrag.Top);
    emit dropRefused(m_grabbed);
    return;
  }
  emit markerDropped(m_grabbed, *point);
}

void MapCanvas::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is ignored, but F with Shift, Ctrl or another modifier goes on to the base
  // class.
  if (event->key() == Qt::Key_F && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    emit fitRequested();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool MapCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const QPoint pixel = static_cast<QHelpEvent*>(event)->pos();
    // Only names that were left out for lack of room get a tip, over either their mark or the
    // place the name would have taken.
    for (const OtherLabel& label : OtherGroupLabels()) {
      if (!label.Shown && (label.Marker.contains(pixel) || label.Box.contains(pixel))) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), label.Text, this, label.Marker);
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------
// WaypointMap

WaypointMap::WaypointMap(shell::MissionDocument& document, WaypointMapHooks hooks, QWidget* parent)
    : QWidget(parent), m_document(document), m_hooks(std::move(hooks)) {
  m_canvas = new MapCanvas(m_view, this);
  m_popway = new QMenu(this);
  m_popway->setObjectName("popway");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    QAction* item = m_popway->addAction(QString::fromLatin1(WaypointSlot[static_cast<size_t>(slot)].MenuText));
    item->setCheckable(true);
    // toggled, not triggered: an item checked by a tool other than the menu is an edit as well; the
    // load silences the items.
    connect(item, &QAction::toggled, this, [this, slot](bool checked) { Briefing2Click(slot, checked); });
    m_items[static_cast<size_t>(slot)] = item;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_canvas, 1);
  // Needs both the layout and the canvas: the bar is added below the canvas, and the All Groups
  // button is connected to it.
  BuildControlBar();

  connect(m_canvas, &MapCanvas::pointerAt, this, &WaypointMap::ShowPointerAt);
  connect(m_canvas, &MapCanvas::markerDropped, this, &WaypointMap::MarkerDropped);
  connect(m_canvas, &MapCanvas::dropRefused, this, [this] {
    if (m_hooks.ShowPointer) m_hooks.ShowPointer(shell::Latin1(WaypointRangeMessage(LocaleDecimalSeparator())));
  });
  connect(m_canvas, &MapCanvas::menuRequested, this, [this](QPoint at) { m_popway->popup(at); });
  // The canvas calls this whenever it paints or hit-tests, so it works from the document's present
  // tables. An index of -1 matches no group, and every group then counts as another one.
  m_canvas->SetGroupSource([this] {
    return MissionGroups{&m_document.Tables(), ShownGroup() != nullptr ? m_group : -1};
  });
  connect(m_canvas, &MapCanvas::panned, this, &WaypointMap::PanBy);
  connect(m_canvas, &MapCanvas::wheelTurned, this, &WaypointMap::ZoomAt);
  connect(m_canvas, &MapCanvas::fitRequested, this, &WaypointMap::BFitClick);
  connect(m_canvas, &MapCanvas::groupChosen, this, [this](int group) {
    if (m_hooks.ChooseGroup) m_hooks.ChooseGroup(group);
  });
}

QToolButton* WaypointMap::AddButton(QWidget* bar, const char* name, const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setAutoRaise(false);
  // A click on the bar leaves the keyboard focus where it was, so F keeps working on the canvas.
  button->setFocusPolicy(Qt::NoFocus);
  bar->layout()->addWidget(button);
  return button;
}

void WaypointMap::BuildControlBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("PMapCtrl");
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(2, 2, 2, 2);
  barLayout->setSpacing(2);
  layout()->addWidget(bar);

  m_xy = AddButton(bar, "XY", tr("Show X against Y, seen from above"));
  m_xy->setText("X-Y");
  m_xz = AddButton(bar, "XZ", tr("Show X against Z, seen from the side"));
  m_xz->setText("X-Z");
  m_plane = new QButtonGroup(this);
  m_plane->setExclusive(true);
  for (QToolButton* button : {m_xy, m_xz}) {
    button->setCheckable(true);
    m_plane->addButton(button);
  }
  m_xy->setChecked(true);
  // buttonClicked comes from clicks and not from setChecked, so checking a button in code does not
  // run XYClick.
  connect(m_plane, &QButtonGroup::buttonClicked, this, &WaypointMap::XYClick);
  barLayout->addSpacing(8);

  struct Command {
    const char* name;
    QString hint;
    void (WaypointMap::*handler)();
  };
  const Command commands[] = {
      {"BLf", tr("Pan Left"), &WaypointMap::BLfClick},
      {"BUp", tr("Pan Up"), &WaypointMap::BUpClick},
      {"BCn", QStringLiteral("Center map on origin and reset zoom to normal"), &WaypointMap::BCnClick},
      {"BFit", tr("Fit every position into view (F)"), &WaypointMap::BFitClick},
      {"Bdn", tr("Pan Down"), &WaypointMap::BdnClick},
      {"Brt", tr("Pan Right"), &WaypointMap::BrtClick},
      {"Bzi", QStringLiteral("Zoom In"), &WaypointMap::BziClick},
      {"Bzo", QStringLiteral("Zoom Out"), &WaypointMap::BzoClick},
  };
  for (const Command& command : commands) {
    QToolButton* button = AddButton(bar, command.name, command.hint);
    connect(button, &QToolButton::clicked, this, command.handler);
  }
  bar->findChild<QToolButton*>("BLf")->setArrowType(Qt::LeftArrow);
  bar->findChild<QToolButton*>("BUp")->setArrowType(Qt::UpArrow);
  bar->findChild<QToolButton*>("Bdn")->setArrowType(Qt::DownArrow);
  bar->findChild<QToolButton*>("Brt")->setArrowType(Qt::RightArrow);
  bar->findChild<QToolButton*>("BCn")->setIcon(BarIcon(BarPicture::Centre));
  bar->findChild<QToolButton*>("Bzi")->setIcon(BarIcon(BarPicture::ZoomIn));
  bar->findChild<QToolButton*>("Bzo")->setIcon(BarIcon(BarPicture::ZoomOut));
  bar->findChild<QToolButton*>("BFit")->setText(tr("Fit"));
  barLayout->addSpacing(8);
  m_allGroups = AddButton(bar, "SBAllGroups", tr("Show the positions of every other group"));
  m_allGroups->setText(tr("All Groups"));
  m_allGroups->setCheckable(true);
  // Set before the connection is made, so this does not call ShowAllGroups; the canvas starts from
  // its own initial value.
  m_allGroups->setChecked(true);
  connect(m_allGroups, &QToolButton::toggled, m_canvas, &MapCanvas::ShowAllGroups);
  barLayout->addStretch(1);
}

// Null when m_group is outside 0 to GroupCount - 1. The edit handlers use it as their test that
// there is a group to change.
const store::TGroupRecord* WaypointMap::ShownGroup() const {
  const store::MissionTables& tables = m_document.Tables();
  if (m_group < 0 || m_group >= tables.GroupCount) return nullptr;
  return &tables.GroupTable[static_cast<size_t>(m_group)];
}

void WaypointMap::LoadWaypointMap(int k) {
  m_group = k;
  ShowGroup(true);
}

// Brings the menu ticks, the axis label and the markers in line with the document. Callers pass
// true after a load or a view change, which makes the present places the ones to return to, and
// false after an edit, which keeps the earlier ones. Without a valid group the markers are hidden
// and the ticks stay as they were.
void WaypointMap::ShowGroup(bool remember) {
  m_stale = false;
  m_canvas->SetVerticalAxisLabel(m_view.ShowsXY ? QStringLiteral("Y") : QStringLiteral("Z"));
  const store::TGroupRecord* group = ShownGroup();
  if (group == nullptr) {
    m_canvas->HideMarkers();
    return;
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    QAction* item = m_items[static_cast<size_t>(slot)];
    const QSignalBlocker quiet(item);
    item->setChecked(group->Waypoints[static_cast<size_t>(slot)].Enabled);
  }
  m_canvas->PlaceMarkers(*group, remember);
}

void WaypointMap::DocumentChanged(const shell::DocumentChange& change) {
  using Kind = shell::DocumentChange::Kind;
  if (change.origin == this) return;  // the map shows its own edits already
  const bool structure = change.kind == Kind::Structure || change.kind == Kind::Mission;
  const bool shown = change.Touches(Kind::Group, m_group);
  // Only the map of all groups shows another group's change.
  const bool other = change.kind == Kind::Group && !shown && m_canvas->ShowsAllGroups();
  if (!structure && !shown && !other) return;
  // A hidden map only notes that it is out of date; showEvent catches up once, however many
  // changes came in between.
  if (!isVisible()) {
    m_stale = true;
    return;
  }
  // After a structural change the old index may name another group or none, so the current one is
  // asked for again.
  if (structure && m_hooks.CurrentGroup) m_group = m_hooks.CurrentGroup();
  if (structure || shown) {
    ShowGroup(structure);
  } else {
    // The other groups are read from the document at each paint, so a repaint is enough and the
    // markers need no new placement.
    m_canvas->update();
  }
}

void WaypointMap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_stale) return;
  if (m_hooks.CurrentGroup) m_group = m_hooks.CurrentGroup();
  ShowGroup(false);
}

void WaypointMap::MarkerDropped(int slot, PlanePoint position) {
  const int k = m_group;
  if (ShownGroup() != nullptr) {
    const bool showsXY = m_view.ShowsXY;
    // Passing this as the origin makes DocumentChanged ignore the edit, so the ShowGroup call at
    // the end has to do the refresh. Only X and the vertical coordinate on display are written; in
    // the X-Y plane Z keeps its value, and the other way round.
    m_document.EditGroup(
        k, shell::ModifiedState::StepNameOf(m_canvas),
        [&](store::TGroupRecord& group) {
          store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
          waypoint.X = position.X;
          (showsXY ? waypoint.Y : waypoint.Z) = position.V;
        },
        this);
  }
  // The marker stands where the document now puts it (a refused edit leaves it where it was).
  ShowGroup(false);
}

// Runs for any change of a tick except those ShowGroup makes with signals blocked. The closing
// ShowGroup sets the tick from the document again, so it cannot differ from what was stored.
void WaypointMap::Briefing2Click(int slot, bool checked) {
  if (ShownGroup() != nullptr) {
    m_document.EditGroup(
        m_group, m_items[static_cast<size_t>(slot)]->text(),
        [&](store::TGroupRecord& group) { group.Waypoints[static_cast<size_t>(slot)].Enabled = checked; }, this);
  }
  // The marker keeps its position; only whether it is shown follows.
  ShowGroup(false);
}

void WaypointMap::DrawMapGrid() { m_canvas->update(); }

// The shared path of the view commands. A change that reports an error must leave the view as it
// was, because the markers are then not placed again. After a success the load places are taken
// anew, since pixels remembered under the old origin or zoom would be compared with the wrong
// positions; a marker moved earlier thus has its present position as the one to return to.
bool WaypointMap::RunMapCommand(const std::function<Result<void>(MapView&)>& change, bool redraw) {
  if (const Result<void> changed = change(m_view); !changed.ok()) {
    if (m_hooks.ShowError) m_hooks.ShowError(shell::ErrorText(changed.error()));
    return false;
  }
  if (redraw) DrawMapGrid();
  ShowGroup(true);
  return true;
}

void WaypointMap::BLfClick() {
  RunMapCommand([](MapView& view) { return PanView(view, -1, 0); }, true);
}
void WaypointMap::BrtClick() {
  RunMapCommand([](MapView& view) { return PanView(view, 1, 0); }, true);
}
void WaypointMap::BUpClick() {
  RunMapCommand([](MapView& view) { return PanView(view, 0, 1); }, true);
}
void WaypointMap::BdnClick() {
  RunMapCommand([](MapView& view) { return PanView(view, 0, -1); }, true);
}
void WaypointMap::BCnClick() {
  const int width = m_canvas->width();
  const int height = m_canvas->PlacedHeight();
  RunMapCommand(
      [width, height](MapView& view) {
        CentreView(view, width, height);
        return Result<void>{};
      },
      true);
}
void WaypointMap::BFitClick() {
  const std::vector<PlanePoint> points = m_canvas->FitPoints();
  const int width = m_canvas->width();
  const int height = m_canvas->PlacedHeight();
  // Room for the widest marker right of its corner and one row below, clear of the grid numbers.
  const QFontMetrics numbers(MapCanvas::GridLabelFont());
  // 32 by 12 is the size of the hyperspace marker, the widest one; it hangs right of and below its
  // position, so these amounts go to the right and the bottom.
  const FitMargins margins{4, numbers.height() + 2, 32 + numbers.horizontalAdvance(QStringLiteral("-000")) + 4, 12 + 4};
  RunMapCommand(
      [&](MapView& view) {
        (void)FitView(view, points, width, height, margins);
        // Success is reported even when FitView found no points or no valid origin: the view is
        // then unchanged, and no error box appears.
        return Result<void>{};
      },
      true);
}
// The buttons have no pointer position to zoom about, so they hold the middle of the map in place.
void WaypointMap::BziClick() { ZoomAt(QPoint(m_canvas->width() / 2, m_canvas->PlacedHeight() / 2), 1); }
void WaypointMap::BzoClick() { ZoomAt(QPoint(m_canvas->width() / 2, m_canvas->PlacedHeight() / 2), -1); }

void WaypointMap::ZoomAt(QPoint pixel, int steps) {
  const int height = m_canvas->PlacedHeight();
  RunMapCommand(
      [pixel, steps, height](MapView& view) {
        // At a limit the view stays as it is.
        for (int i = 0; i < std::abs(steps); ++i) {
          const bool zoomed = steps > 0 ? ZoomInAbout(view, pixel.x(), pixel.y(), height)
                                        : ZoomOutAbout(view, pixel.x(), pixel.y(), height);
          // The steps already made are kept: a turn of three notches at 320 pixels per unit
          // reaches 640 and stops there.
          if (!zoomed) break;
        }
        return Result<void>{};
      },
      true);
}

void WaypointMap::PanBy(QPoint delta) {
  RunMapCommand(
      [delta](MapView& view) {
        // At the edge of the range the map stops under the pointer; a box at every move would be noise.
        (void)PanByPixels(view, delta.x(), delta.y());
        return Result<void>{};
      },
      true);
}

// Only the plane changes. The origin and the zoom stay, so the same OriginY now counts in Z
// instead of Y, and the markers move to the height of their other coordinate.
void WaypointMap::XYClick() {
  const bool showsXY = m_xy->isChecked();
  const bool done = RunMapCommand(
      [showsXY](MapView& view) {
        view.ShowsXY = showsXY;
        return Result<void>{};
      },
      false);
  if (!done) (m_view.ShowsXY ? m_xy : m_xz)->setChecked(true);
}

void WaypointMap::ShowPointerAt(QPoint pixel) {
  const std::string text =
      PointerReadout(m_view, pixel.x(), pixel.y(), m_canvas->PlacedHeight(), LocaleDecimalSeparator());
  m_hooks.ShowPointer(shell::Latin1(text));
}

}  // namespace orlu::waypoints
