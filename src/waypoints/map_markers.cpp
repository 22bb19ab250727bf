// Marker pictures and the marker widget; see map_markers.h.
#include "waypoints/map_markers.h"

#include <QFont>
#include <QPainter>

#include "waypoints/waypoint_slots.h"

namespace orlu::waypoints {

namespace {

// Builds each slot's marker picture in memory and shows it in a fixed-size widget. MarkerPicture
// asks LookOf for the slot's width, outline, colour and text, paints them on black and then sets
// the corner pixels. MapMarker calls it once, in its constructor, and paintEvent copies the kept
// image, so a repaint draws no text or shapes again.
enum class Outline { Circle, Ellipse, Frame };

struct MarkerLook {
  int width;
  Outline outline;
  QColor colour;
  QString text;
};

// Slots 0-3 give S1-S4 and slots 4-11 give 1-8: slot 4 becomes 4 - 3 = 1. Whatever is not matched
// above falls through to the BRF look.
[[nodiscard]] MarkerLook LookOf(int slot) {
  if (slot < 4) return {18, Outline::Ellipse, Qt::magenta, QStringLiteral("S%1").arg(slot + 1)};
  if (slot < 12) return {12, Outline::Circle, Qt::cyan, QString::number(slot - 3)};
  if (slot == 12) return {24, Outline::Frame, Qt::green, QStringLiteral("R/V")};
  if (slot == 13) return {32, Outline::Frame, Qt::blue, QStringLiteral("HYPER")};
  return {24, Outline::Frame, Qt::red, QStringLiteral("BRF")};
}

constexpr int kMarkerHeight = 12;

}  // namespace

QImage MarkerPicture(int slot) {
  const MarkerLook look = LookOf(slot);
  QImage picture(look.width, kMarkerHeight, QImage::Format_RGB32);
  picture.fill(Qt::black);
  {
    // The inner scope ends the painter before setPixel writes to the same image below.
    QPainter painter(&picture);
    painter.setPen(look.colour);
    // A one-pixel outline covers one pixel more than the rectangle's size, so 24 × 12 needs 23 ×
    // 11 to stay inside the picture.
    const QRect outline(0, 0, look.width - 1, kMarkerHeight - 1);
    if (look.outline == Outline::Frame) {
      painter.drawRect(outline);
    } else {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawEllipse(outline);
    }
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(look.outline == Outline::Frame ? 8 : 9);
    font.setBold(look.outline != Outline::Frame);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pure blue letters would vanish on black; the frame keeps the pure colour.
    if (look.colour == QColor(Qt::blue)) painter.setPen(QColor(110, 150, 255));
    painter.drawText(QRect(0, 0, look.width, kMarkerHeight), Qt::AlignCenter, look.text);
  }
  // The corner triangle: three, two and one pixels in the first three rows.
  const QRgb corner = slot == 14 ? qRgb(255, 255, 0) : qRgb(255, 0, 0);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3 - row; ++column) picture.setPixel(column, row, corner);
  }
  return picture;
}

MapMarker::MapMarker(int slot, QWidget* parent) : QWidget(parent), m_slot(slot), m_picture(MarkerPicture(slot)) {
  setObjectName(QString::fromLatin1(WaypointSlot[static_cast<size_t>(slot)].MarkerName));
  setFixedSize(m_picture.size());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The picture covers the whole widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapMarker::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
}

}  // namespace orlu::waypoints
