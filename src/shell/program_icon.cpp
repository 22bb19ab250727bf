// Drawing the program picture and the toolbar pictures.
#include "shell/program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace orlu::shell {
namespace {

using Drawing = std::function<void(QPainter&)>;

// Draws `drawing`, made for a square of `units`, into a transparent pixmap of `size` pixels.
QPixmap Render(int size, double units, const Drawing& drawing) {
  QPixmap pixmap(size, size);
  // A new QPixmap starts with undefined contents, so without this fill the area around the shapes
  // would show garbage.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Pen widths scale with the coordinates: at size 32 and 64 units the factor is 0.5, so x = 56
  // lands on pixel 28 and a 1.5 pen is 0.75 pixels wide.
  painter.scale(size / units, size / units);
  drawing(painter);
  return pixmap;
}

// An icon painted in a size only when that size is first asked for, and kept: a window or a
// toolbar shows one or two of the sizes an icon is made for, and painting the rest at start-up
// would only cost time and memory. Other modes (disabled) are derived as for any icon.
class PaintedIconEngine : public QIconEngine {
 public:
  PaintedIconEngine(double units, Drawing drawing, QList<QSize> sizes)
      : m_units(units), m_drawing(std::move(drawing)), m_sizes(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  // Sizes are cached by the shorter side, so a request for 24 x 16 paints and returns the 16 x 16
  // picture. An empty size gives a null pixmap before anything is painted or stored.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    // The exact size has to be added before the lookup below: QIcon would otherwise answer with a
    // neighbouring size, scaled down or left too small. Only the normal picture is stored; QIcon
    // derives the other modes from it.
    if (!m_painted.availableSizes().contains(QSize(side, side))) m_painted.addPixmap(Render(side, m_units, m_drawing));
    return m_painted.pixmap(QSize(side, side), mode, state);
  }

  // Must give the same square as pixmap(), so that callers lay out the icon in the size they will
  // receive.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return m_sizes; }
  // QIcon clones its engine when a shared icon is about to change. The copy takes the sizes
  // painted so far with it, so they are not painted again.
  QIconEngine* clone() const override { return new PaintedIconEngine(*this); }

 private:
  double m_units;
  Drawing m_drawing;
  QList<QSize> m_sizes;  // the sizes it is made for; a window hands the window manager these
  QIcon m_painted;       // the sizes painted so far
};

QList<QSize> Squares(std::initializer_list<int> sides) {
  QList<QSize> sizes;
  for (const int side : sides) sizes.append(QSize(side, side));
  return sizes;
}

// A tall hexagon centred on x, 10 units wide and reaching from y = 2 to y = 62. For x = 8 it spans
// 3 to 13, for x = 56 it spans 51 to 61.
QPolygonF Wing(double x) { return QPolygonF({{x, 2}, {x + 5, 10}, {x + 5, 54}, {x, 62}, {x - 5, 54}, {x - 5, 10}}); }

// Draws on a 64-unit square from back to front: pylons, wings, ball, window. Later shapes cover
// the ends of earlier ones, so the order matters.
void DrawTieFighter(QPainter& p) {
  const QColor wingFill(0x3c, 0x46, 0x52);
  const QColor dark(0x1b, 0x21, 0x29);
  const QColor spoke(0x7a, 0x87, 0x94);

  // Pylons from the wings to the cockpit.
  p.setPen(QPen(dark, 1.2));
  p.setBrush(QColor(0x8a, 0x95, 0xa1));
  // From 13 to 51, exactly the gap between the inner edges of the two wings; a change to Wing or
  // its centres has to be matched here.
  p.drawRect(QRectF(13, 29, 38, 6));

  for (const double x : {8.0, 56.0}) {
    const QPolygonF wing = Wing(x);
    p.setPen(QPen(dark, 1.5));
    p.setBrush(wingFill);
    p.drawPolygon(wing);
    p.setPen(QPen(spoke, 0.8));
    for (const QPointF& corner : wing) p.drawLine(QPointF(x, 32), corner);
    p.drawLine(QPointF(x, 10), QPointF(x, 54));
  }

  // The gradient's centre lies up and left of the ball's centre (32, 32), which makes the light
  // seem to come from there. Parts of the ball beyond radius 16 keep the last, darker colour.
  QRadialGradient shade(QPointF(28, 27), 16);
  shade.setColorAt(0, QColor(0xd4, 0xdb, 0xe2));
  shade.setColorAt(1, QColor(0x86, 0x92, 0x9e));
  p.setPen(QPen(dark, 1.5));
  p.setBrush(shade);
  p.drawEllipse(QPointF(32, 32), 12, 12);

  QPolygonF window;
  for (int i = 0; i < 8; ++i) {
    // Starting at an eighth of pi turns the octagon so that flat edges, not corners, face up, down
    // and sideways. The first corner is about (38.0, 34.5) and the last about (38.0, 29.5), which
    // makes the right edge vertical.
    const double angle = std::numbers::pi / 8 + i * std::numbers::pi / 4;
    window << QPointF(32 + 6.5 * std::cos(angle), 32 + 6.5 * std::sin(angle));
  }
  p.setPen(QPen(dark, 1));
  p.setBrush(QColor(0x1d, 0x27, 0x31));
  p.drawPolygon(window);
  p.setPen(QPen(QColor(0x8f, 0xa3, 0xb5), 0.8));
  for (const QPointF& corner : window) p.drawLine(QPointF(32, 32), corner);
}

// Toolbar pictures are drawn on a 16-unit square.
void DrawListLines(QPainter& p) {
  // The lines end at x = 9.5 and y = 10, which leaves room to the right and below for the mark
  // that Add, Insert and Delete put on top.
  p.setPen(QPen(QColor(0x30, 0x3a, 0x60), 1.5));
  for (const double y : {3.0, 6.5, 10.0}) p.drawLine(QPointF(1.5, y), QPointF(9.5, y));
}

void DrawPlus(QPainter& p, QPointF centre, const QColor& color) {
  // Flat caps end each arm exactly 3.5 units from the centre. Around (11.5, 12) the plus reaches
  // 15 across and 15.5 down, still inside the 16-unit square.
  p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(centre - QPointF(3.5, 0), centre + QPointF(3.5, 0));
  p.drawLine(centre - QPointF(0, 3.5), centre + QPointF(0, 3.5));
}

// Cases set the pen and brush they need, since the helpers and earlier shapes leave theirs on the
// painter. A ToolbarPicture value without a case here would give a fully transparent button.
void DrawPicture(QPainter& p, ToolbarPicture picture) {
  const QColor outline(0x30, 0x30, 0x30);
  const QColor green(0x1e, 0x90, 0x2e);
  const QColor red(0xc8, 0x1e, 0x1e);
  switch (picture) {
    case ToolbarPicture::New: {
      QPainterPath page;
      page.moveTo(3, 1);
      page.lineTo(10, 1);
      page.lineTo(13, 4);
      page.lineTo(13, 15);
      page.lineTo(3, 15);
      page.closeSubpath();
      p.setPen(QPen(outline, 1));
      p.setBrush(Qt::white);
      p.drawPath(page);
      // The fold joins the two ends of the cut corner, (10, 1) and (13, 4). A polyline is never
      // filled, so the white brush does not matter here.
      p.drawPolyline(QPolygonF({{10, 1}, {10, 4}, {13, 4}}));
      break;
    }
    case ToolbarPicture::Open: {
      p.setPen(QPen(outline, 1));
      p.setBrush(QColor(0xe8, 0xc0, 0x50));
      p.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {7.5, 5}, {14, 5}, {14, 14}, {1, 14}}));
      p.setBrush(QColor(0xf6, 0xd8, 0x7a));
      // The front flap is drawn over the back and shares its bottom edge from (1, 14) to (14, 14);
      // its top is shifted right so that the folder looks open.
      p.drawPolygon(QPolygonF({{3, 7.5}, {15.5, 7.5}, {14, 14}, {1, 14}}));
      break;
    }
    case ToolbarPicture::Save: {
      p.setPen(QPen(outline, 1));
      p.setBrush(QColor(0x3a, 0x5f, 0xb0));
      // Half-unit edges keep the outline sharp at 16 pixels: a 1-unit pen centred on 1.5 fills
      // exactly the pixel from 1 to 2.
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4, 1.5, 8, 5));
      p.setBrush(QColor(0xc8, 0xc8, 0xc8));
      p.drawRect(QRectF(4, 9.5, 8, 5));
      break;
    }
    case ToolbarPicture::Add:
      DrawListLines(p);
      DrawPlus(p, QPointF(11.5, 12), green);
      break;
    case ToolbarPicture::Insert:
      DrawListLines(p);
      p.setPen(QPen(green, 2));
      p.setBrush(green);
      p.drawLine(QPointF(15, 6.5), QPointF(11, 6.5));
      // The arrow head is filled without a pen, because the 2-unit outline would thicken it and
      // blunt its tip at (7, 6.5). Discard and Exit do the same.
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygonF({{10, 3.5}, {10, 9.5}, {7, 6.5}}));
      DrawPlus(p, QPointF(5.5, 13), green);
      break;
    case ToolbarPicture::Delete:
      DrawListLines(p);
      p.setPen(QPen(red, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8.5, 9), QPointF(14.5, 15));
      p.drawLine(QPointF(14.5, 9), QPointF(8.5, 15));
      break;
    case ToolbarPicture::Discard: {
      QPainterPath arrow;
      arrow.moveTo(4, 6);
      arrow.cubicTo(7, 2.5, 14, 3.5, 13.5, 9);
      arrow.cubicTo(13, 13.5, 8, 14.5, 5, 12.5);
      p.setPen(QPen(QColor(0xd0, 0x70, 0x10), 2, Qt::SolidLine, Qt::RoundCap));
      // drawPath fills even an open path when a brush is set, so the curved shaft needs none.
      p.setBrush(Qt::NoBrush);
      p.drawPath(arrow);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xd0, 0x70, 0x10));
      p.drawPolygon(QPolygonF({{1, 2.5}, {7.5, 4}, {2.5, 9}}));
      break;
    }
    case ToolbarPicture::Check:
      p.setPen(QPen(outline, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 1.5, 10, 13));
      p.setPen(QPen(green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // The tick runs past the page's right edge at 12.5 on purpose of shape: its last point is at
      // 14.5, still inside the square.
      p.drawPolyline(QPolygonF({{4.5, 8.5}, {7, 11.5}, {14.5, 3}}));
      break;
    case ToolbarPicture::UseTable:
      p.setPen(QPen(outline, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      p.setBrush(QColor(0xb8, 0xc8, 0xe8));
      p.drawRect(QRectF(1.5, 2.5, 13, 3));
      // The columns split the 13-unit width into parts of about 4.3; the rows below split what is
      // left under the 3-unit header, 5.5 to 13.5, into parts of about 2.7.
      for (const double x : {5.8, 10.2}) p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
      for (const double y : {8.2, 10.8}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
      break;
    case ToolbarPicture::UseMap:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x10, 0x18, 0x40));
      p.drawRect(QRectF(1, 1, 14, 14));
      p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xff, 0xe0, 0x40));
      for (const QPointF point : {QPointF(4, 4), QPointF(11.5, 5.5), QPointF(6, 12)}) p.drawEllipse(point, 1.6, 1.6);
      break;
    case ToolbarPicture::Exit:
      p.setPen(QPen(outline, 1));
      p.setBrush(QColor(0x9a, 0x6a, 0x3a));
      p.drawRect(QRectF(2.5, 1.5, 7, 13));
      p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
      // The shaft starts at x = 8, inside the door whose right edge is 9.5, so the arrow seems to
      // come out of it.
      p.drawLine(QPointF(8, 8), QPointF(14, 8));
      p.setPen(Qt::NoPen);
      p.setBrush(red);
      p.drawPolygon(QPolygonF({{15.5, 8}, {12, 4.5}, {12, 11.5}}));
      break;
  }
}

}  // namespace

// Renders anew on each call; only the icons keep what they have painted.
QPixmap ProgramPicture(int size) { return Render(size, 64, DrawTieFighter); }

QIcon ProgramIcon() {
  // Title bars, task lists and window switchers ask for these.
  return QIcon(new PaintedIconEngine(64, DrawTieFighter, Squares({16, 32, 48})));
}

QIcon ToolbarIcon(ToolbarPicture picture) {
  // The QIcon owns the engine. The lambda holds `picture` by value because it runs later, when a
  // size is first asked for, long after this call has returned. The listed sizes are what the
  // engine reports; other sizes are painted on request too.
  return QIcon(new PaintedIconEngine(
      16, [picture](QPainter& p) { DrawPicture(p, picture); }, Squares({16, 24, 32, 48})));
}

}  // namespace orlu::shell
