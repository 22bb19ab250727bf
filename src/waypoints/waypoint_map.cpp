// The waypoint map; see waypoint_map.h.
#include "waypoints/waypoint_map.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "shell/latin1.h"
#include "waypoints/map_markers.h"
#include "waypoints/waypoint_text.h"

namespace orlu::waypoints {

namespace {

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
    if (picture == BarPicture::ZoomIn) painter.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
  }
  return QIcon(pixmap);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MapCanvas (PMap)

MapCanvas::MapCanvas(const MapView& view, QWidget* parent) : QWidget(parent), m_view(view) {
  setObjectName("PMap");
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 64);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  QFont labelFont(QStringLiteral("Sans Serif"));
  labelFont.setPixelSize(13);
  labelFont.setBold(true);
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
  m_placedHeight = height();
  LayOutLabels();
}

void MapCanvas::PlaceMarkers(const store::TGroupRecord& group) {
  m_placedHeight = height();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
    const MarkerPlace place = GroupToMarker(m_view, {waypoint.X, VerticalCoordinate(m_view, waypoint)}, m_placedHeight);
    MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    marker.Dragged = false;
    marker.Written = false;
    MoveMarker(slot, place.Left, place.Top);
    marker.PlacedLeft = marker.Left;
    marker.PlacedTop = marker.Top;
    marker.PlacedX = waypoint.X;
    marker.PlacedV = VerticalCoordinate(m_view, waypoint);
    marker.Widget->setVisible(waypoint.Enabled);
  }
  m_grabbed = -1;
  m_dragging = false;
}

Result<void> MapCanvas::ReadMarkers(store::TGroupRecord& group) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    if (!marker.Dragged) continue;
    store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
    // The group may be read between two drags (each drag is an undo step): a marker back where
    // the load placed it has not moved, and gets back the position it had then rather than that
    // of its pixel.
    if (marker.Left == marker.PlacedLeft && marker.Top == marker.PlacedTop) {
      if (marker.Written) {
        waypoint.X = marker.PlacedX;
        SetVerticalCoordinate(m_view, waypoint, marker.PlacedV);
        marker.Written = false;
      }
      marker.Dragged = false;
      continue;
    }
    const Result<PlanePoint> point = MarkerToGroup(m_view, marker.Left, marker.Top, m_placedHeight);
    if (!point.ok()) return point.error();
    waypoint.X = point->X;
    SetVerticalCoordinate(m_view, waypoint, point->V);
    marker.Dragged = false;
    marker.Written = true;
  }
  return {};
}

void MapCanvas::ShowMarker(int slot, bool shown) { m_markers[static_cast<size_t>(slot)].Widget->setVisible(shown); }

QPoint MapCanvas::MarkerPosition(int slot) const {
  const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
  return {marker.Left, marker.Top};
}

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

int MapCanvas::MarkerAt(QPoint pixel) const {
  // Later markers lie above earlier ones.
  for (int slot = kSlotCount - 1; slot >= 0; --slot) {
    const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
    if (!marker.Widget->isVisibleTo(this)) continue;
    if (QRect(QPoint(marker.Left, marker.Top), marker.Widget->size()).contains(pixel)) return slot;
  }
  return -1;
}

void MapCanvas::LayOutLabels() {
  m_px->adjustSize();
  m_py->adjustSize();
  m_px->move(width() - m_px->width() - 4, (height() - m_px->height()) / 2);
  m_py->move((width() - m_py->width()) / 2, 2);
}

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  QFont labelFont(QStringLiteral("Small Fonts"));
  labelFont.setStyleHint(QFont::SansSerif);
  labelFont.setPointSize(7);
  painter.setFont(labelFont);
  const QFontMetrics metrics(labelFont);
  const int w = width();
  const int h = m_placedHeight;
  const auto lineColour = [](int value) { return value == 0 ? QColor(Qt::yellow) : QColor(Qt::blue); };
  for (const GridLine& line : VerticalGridLines(m_view, w)) {
    painter.setPen(lineColour(line.Value));
    painter.drawLine(line.Position, 0, line.Position, h);
    painter.setPen(Qt::blue);
    painter.drawText(line.Position + 2, metrics.ascent(), QString::number(line.Value));
  }
  for (const GridLine& line : HorizontalGridLines(m_view, h)) {
    painter.setPen(lineColour(line.Value));
    painter.drawLine(0, line.Position, w, line.Position);
    painter.setPen(Qt::blue);
    painter.drawText(w - 10, line.Position + 2 + metrics.ascent(), QString::number(line.Value));
  }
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
      marker.PlacedTop = Clamp16(marker.PlacedTop + shift);
    }
  }
  LayOutLabels();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
  const QPoint pixel = event->position().toPoint();
  if (const int slot = MarkerAt(pixel); slot >= 0) {
    s1MouseDown(slot, pixel);
  } else if (event->button() == Qt::RightButton) {
    emit menuRequested(event->globalPosition().toPoint());
  }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pixel = event->position().toPoint();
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
  if (rect().contains(pixel)) emit pointerAt(pixel);
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (m_grabbed < 0) return;
  const QPoint pixel = event->position().toPoint();
  if (m_dragging && rect().contains(pixel)) {
    PMapDragDrop(pixel);
  } else if (m_dragging) {
    // Not dropped on the map: the marker goes back, so no move reaches the group unmarked.
    MoveMarker(m_grabbed, m_beforeDrag.Left, m_beforeDrag.Top);
    m_markers[static_cast<size_t>(m_grabbed)].Dragged = m_beforeDrag.Dragged;
  }
  m_grabbed = -1;
  m_dragging = false;
}

void MapCanvas::s1MouseDown(int slot, QPoint pixel) {
  const MarkerState& marker = m_markers[static_cast<size_t>(slot)];
  m_grabbed = slot;
  m_beforeDrag = marker;
  m_dragging = false;
  m_pressPixel = pixel;
  m_grabOffset = pixel - QPoint(marker.Left, marker.Top);
}

void MapCanvas::PMapDragOver(QPoint pixel) {
  const QPoint corner = pixel - m_grabOffset;
  MarkerState& marker = m_markers[static_cast<size_t>(m_grabbed)];
  if (corner == QPoint(marker.Left, marker.Top)) return;
  MoveMarker(m_grabbed, corner.x(), corner.y());
  marker.Dragged = true;
}

void MapCanvas::PMapDragDrop(QPoint pixel) {
  PMapDragOver(pixel);
  emit markerDropped(m_grabbed);
}

// ---------------------------------------------------------------------------------------------
// WaypointMap

WaypointMap::WaypointMap(shell::ModifiedState& modified, WaypointMapHooks hooks, QWidget* parent)
    : QWidget(parent), m_modified(modified), m_hooks(std::move(hooks)) {
  m_canvas = new MapCanvas(m_view, this);
  m_popway = new QMenu(this);
  m_popway->setObjectName("popway");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    QAction* item = m_popway->addAction(QString::fromLatin1(WaypointSlot[static_cast<size_t>(slot)].MenuText));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, slot] { Briefing2Click(slot); });
    m_items[static_cast<size_t>(slot)] = item;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_canvas, 1);
  BuildControlBar();

  connect(m_canvas, &MapCanvas::pointerAt, this, &WaypointMap::ShowPointerAt);
  connect(m_canvas, &MapCanvas::markerDropped, this, [this] { m_modified.Edited(*m_canvas); });
  connect(m_canvas, &MapCanvas::menuRequested, this, [this](QPoint at) { m_popway->popup(at); });
}

QToolButton* WaypointMap::AddButton(QWidget* bar, const char* name, const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(hint);
  button->setAutoRaise(false);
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
  barLayout->addStretch(1);
}

void WaypointMap::LoadWaypointMap(const store::TGroupRecord& group) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const bool enabled = group.Waypoints[static_cast<size_t>(slot)].Enabled;
    m_items[static_cast<size_t>(slot)]->setChecked(enabled);
    m_baseEnabled[static_cast<size_t>(slot)] = enabled;
  }
  m_canvas->SetVerticalAxisLabel(m_view.ShowsXY ? QStringLiteral("Y") : QStringLiteral("Z"));
  m_canvas->PlaceMarkers(group);
}

Result<void> WaypointMap::StoreWaypointMap(store::TGroupRecord& group) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const bool checked = m_items[static_cast<size_t>(slot)]->isChecked();
    if (checked == m_baseEnabled[static_cast<size_t>(slot)]) continue;
    group.Waypoints[static_cast<size_t>(slot)].Enabled = checked;
    m_baseEnabled[static_cast<size_t>(slot)] = checked;
  }
  return m_canvas->ReadMarkers(group);
}

void WaypointMap::DrawMapGrid() { m_canvas->update(); }

bool WaypointMap::RunMapCommand(const std::function<Result<void>(MapView&)>& change, bool redraw) {
  store::TGroupRecord* group = m_hooks.CurrentGroup();
  if (group != nullptr) {
    if (const Result<void> stored = StoreWaypointMap(*group); !stored.ok()) {
      m_hooks.ShowError(shell::Latin1(stored.error().message));
      return false;
    }
  }
  if (const Result<void> changed = change(m_view); !changed.ok()) {
    m_hooks.ShowError(shell::Latin1(changed.error().message));
    return false;
  }
  if (redraw) DrawMapGrid();
  if (group != nullptr) LoadWaypointMap(*group);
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
  RunMapCommand(
      [](MapView& view) {
        CentreView(view);
        return Result<void>{};
      },
      true);
}
void WaypointMap::BziClick() {
  RunMapCommand(
      [](MapView& view) {
        ZoomIn(view);  // at the limit the view stays as it is
        return Result<void>{};
      },
      true);
}
void WaypointMap::BzoClick() {
  RunMapCommand(
      [](MapView& view) {
        ZoomOut(view);
        return Result<void>{};
      },
      true);
}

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

void WaypointMap::Briefing2Click(int slot) {
  QAction* item = m_items[static_cast<size_t>(slot)];
  store::TGroupRecord* group = m_hooks.CurrentGroup();
  if (group != nullptr) {
    if (const Result<void> stored = StoreWaypointMap(*group); !stored.ok()) {
      // The flags went in before the marker that failed, so the new one is in the group already.
      m_canvas->ShowMarker(slot, item->isChecked());
      m_modified.SetModified(true);
      m_hooks.ShowError(shell::Latin1(stored.error().message));
      return;
    }
  }
  DrawMapGrid();
  if (group != nullptr) {
    LoadWaypointMap(*group);
  } else {
    m_canvas->ShowMarker(slot, item->isChecked());
  }
  m_modified.SetModified(true);
}

void WaypointMap::ShowPointerAt(QPoint pixel) {
  const std::string text =
      PointerReadout(m_view, pixel.x(), pixel.y(), m_canvas->PlacedHeight(), LocaleDecimalSeparator());
  m_hooks.ShowPointer(shell::Latin1(text));
}

}  // namespace orlu::waypoints
