// TPlanet and its eight planet pictures.
#include "groups/planet_picker.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolButton>
#include <array>
#include <cmath>

namespace orlu::groups {
namespace {

// Shows eight planet pictures as buttons and ends the dialog with a result that tells which one
// was clicked. The pictures are painted in code, not loaded: the constructor asks PlanetPicture
// for each type's icon, which shades a sphere, lets DrawSurface mark it inside the disc's outline
// and adds a ring or moon around it. The planet type, 0 to 7, indexes the placements, the looks
// and the buttons alike, so their orders must agree.
constexpr int kClientWidth = 241;
constexpr int kClientHeight = 128;
constexpr int kButtonWidth = 61;
// Two rows of 65 share a height of 128: the second starts at 63, overlaps the first by two pixels
// and ends at the bottom edge.
constexpr int kButtonHeight = 65;
constexpr int kPictureSize = 40;

// The button names, by planet type, laid out in two rows of four.
struct Placement {
  const char* name;
  int row;
  int column;
};
// The position in this table is the planet type; the number in the name is not. Type 2 is BitBtn5,
// in the third column of the upper row.
constexpr std::array<Placement, TPlanet::kPlanetTypes> kPlacements = {{
    {"BitBtn1", 0, 0},
    {"BitBtn2", 0, 1},
    {"BitBtn5", 0, 2},
    {"BitBtn7", 0, 3},
    {"BitBtn3", 1, 0},
    {"BitBtn4", 1, 1},
    {"BitBtn6", 1, 2},
    {"BitBtn8", 1, 3},
}};

// Each planet: a lit sphere in its colours, and what marks its surface.
struct Look {
  QColor light;
  QColor dark;
  enum class Surface { Craters, Continents, Bands, Ring, Ice, Lava, Dunes, Moon } surface;
};
const std::array<Look, TPlanet::kPlanetTypes> kLooks = {{
    {QColor(200, 200, 195), QColor(70, 70, 75), Look::Surface::Craters},      // barren moon
    {QColor(110, 170, 255), QColor(10, 40, 120), Look::Surface::Continents},  // ocean world
    {QColor(250, 200, 130), QColor(140, 70, 20), Look::Surface::Bands},       // gas giant
    {QColor(245, 230, 140), QColor(150, 120, 40), Look::Surface::Ring},       // ringed giant
    {QColor(245, 250, 255), QColor(120, 160, 200), Look::Surface::Ice},       // ice world
    {QColor(255, 120, 60), QColor(90, 10, 0), Look::Surface::Lava},           // volcanic world
    {QColor(240, 210, 150), QColor(150, 100, 50), Look::Surface::Dunes},      // desert world
    {QColor(210, 150, 255), QColor(60, 20, 110), Look::Surface::Moon},        // violet giant with a moon
}};

// Every position and size is a fraction of the disc's radius, so the marks scale with the picture.
// Some shapes reach past the disc, and the caller's clip path cuts them off at its edge.
void DrawSurface(QPainter& p, const Look& look, const QRectF& disc) {
  const double r = disc.width() / 2;
  const QPointF c = disc.center();
  p.setPen(Qt::NoPen);
  switch (look.surface) {
    case Look::Surface::Craters:
      p.setBrush(QColor(110, 110, 110, 170));
      p.drawEllipse(QPointF(c.x() - r * 0.35, c.y() - r * 0.2), r * 0.22, r * 0.18);
      p.drawEllipse(QPointF(c.x() + r * 0.3, c.y() + r * 0.35), r * 0.16, r * 0.13);
      p.drawEllipse(QPointF(c.x() + r * 0.1, c.y() - r * 0.5), r * 0.1, r * 0.08);
      break;
    case Look::Surface::Continents: {
      p.setBrush(QColor(60, 150, 60, 220));
      QPainterPath land;
      land.addEllipse(QPointF(c.x() - r * 0.3, c.y() - r * 0.1), r * 0.35, r * 0.45);
      land.addEllipse(QPointF(c.x() + r * 0.35, c.y() + r * 0.3), r * 0.25, r * 0.2);
      p.drawPath(land);
      p.setBrush(QColor(255, 255, 255, 200));
      p.drawEllipse(QPointF(c.x(), c.y() - r * 0.85), r * 0.4, r * 0.12);
      break;
    }
    case Look::Surface::Bands:
      // Five stripes, 0.32 r apart and 0.16 r thick, reach from -0.72 r to 0.72 r. Comparing the
      // remainder with 0 also works for negative i: -1 % 2 is -1, so odd stripes are pale on both
      // sides of the middle.
      for (int i = -2; i <= 2; ++i) {
        p.setBrush(i % 2 == 0 ? QColor(170, 90, 40, 150) : QColor(255, 235, 190, 120));
        p.drawRect(QRectF(disc.left(), c.y() + i * r * 0.32 - r * 0.08, disc.width(), r * 0.16));
      }
      p.setBrush(QColor(200, 60, 30, 200));
      p.drawEllipse(QPointF(c.x() + r * 0.3, c.y() + r * 0.3), r * 0.18, r * 0.1);
      break;
    case Look::Surface::Ice:
      p.setBrush(QColor(150, 200, 230, 160));
      p.drawRect(QRectF(disc.left(), c.y() - r * 0.1, disc.width(), r * 0.08));
      p.drawRect(QRectF(disc.left(), c.y() + r * 0.3, disc.width(), r * 0.05));
      break;
    case Look::Surface::Lava:
      // The pen never gets thinner than one pixel, which keeps the cracks visible in small
      // pictures. At size 40 r is 16.8 and the width about 1.18.
      p.setPen(QPen(QColor(255, 230, 80), std::max(1.0, r * 0.07)));
      p.drawLine(QPointF(c.x() - r * 0.6, c.y() - r * 0.2), QPointF(c.x(), c.y() + r * 0.1));
      p.drawLine(QPointF(c.x(), c.y() + r * 0.1), QPointF(c.x() + r * 0.5, c.y() - r * 0.4));
      p.drawLine(QPointF(c.x(), c.y() + r * 0.1), QPointF(c.x() + r * 0.1, c.y() + r * 0.7));
      break;
    case Look::Surface::Dunes:
      p.setPen(QPen(QColor(170, 120, 60, 200), std::max(1.0, r * 0.06)));
      p.setBrush(Qt::NoBrush);
      for (int i = -1; i <= 2; ++i) {
        const double y = c.y() + i * r * 0.35;
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock:
        // this runs from 20 to 160 degrees, the upper curve of a flat ellipse.
        p.drawArc(QRectF(c.x() - r * 0.9, y - r * 0.2, r * 1.8, r * 0.4), 20 * 16, 140 * 16);
      }
      break;
    case Look::Surface::Ring:
    case Look::Surface::Moon:
      break;  // drawn around the disc
  }
}

}  // namespace

// Paints from back to front: far ring half, sphere, surface marks, near ring half or moon.
// Changing that order would put the ring wholly before or behind the planet.
QPixmap TPlanet::PlanetPicture(int type, int size) {
  QPixmap picture(size, size);
  // A new pixmap's pixels are undefined until filled; transparent lets the button show around the
  // disc.
  picture.fill(Qt::transparent);
  // A type out of range draws the nearest one: -1 gives type 0, and 9 gives type 7.
  const Look& look = kLooks[static_cast<size_t>(std::clamp(type, 0, kPlanetTypes - 1))];
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);

  const bool ringed = look.surface == Look::Surface::Ring;
  // A ringed planet is drawn smaller to leave room for its ring. At size 40 its margin is 8.8 and
  // its disc 22.4 wide, inside a ring 36.8 wide; the others get 3.2 and 33.6.
  const double margin = size * (ringed ? 0.22 : 0.08);
  const QRectF disc(margin, margin, size - 2 * margin, size - 2 * margin);
  const QPen ringPen(QColor(220, 200, 150), std::max(1.0, size * 0.05));
  const QRectF ring(size * 0.04, size * 0.38, size * 0.92, size * 0.24);
  if (ringed) {  // the far half of the ring, behind the planet
    p.setPen(ringPen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 0, 180 * 16);
  }

  // The light's centre lies up and left of the disc's. At size 40 without a ring, the gradient's
  // radius is 26.9 and the lower right rim about 28.7 away, so that rim has the full dark colour.
  QRadialGradient shade(disc.center() - QPointF(disc.width() * 0.25, disc.height() * 0.25), disc.width() * 0.8);
  shade.setColorAt(0, look.light);
  shade.setColorAt(1, look.dark);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawEllipse(disc);

  // The clip must end with the surface: the ring and the moon lie partly outside the disc and
  // would be cut off.
  p.save();
  QPainterPath clip;
  clip.addEllipse(disc);
  p.setClipPath(clip);
  DrawSurface(p, look, disc);
  p.restore();

  if (ringed) {  // the near half, in front
    p.setPen(ringPen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 180 * 16, 180 * 16);
  }
  if (look.surface == Look::Surface::Moon) {
    // The highlight sits lower left of the moon's own centre, on the side facing the planet.
    QRadialGradient moon(QPointF(size * 0.82, size * 0.18), size * 0.1);
    moon.setColorAt(0, QColor(240, 240, 240));
    moon.setColorAt(1, QColor(120, 120, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(moon);
    p.drawEllipse(QPointF(size * 0.86, size * 0.14), size * 0.1, size * 0.1);
  }
  return picture;
}

TPlanet::TPlanet(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Planet"));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kClientWidth, kClientHeight);
  QFont system(QStringLiteral("System"));
  setFont(system);
  for (int type = 0; type < kPlanetTypes; ++type) {
    const Placement& place = kPlacements[static_cast<size_t>(type)];
    // The dialog owns the button as its Qt parent; m_buttons just finds it again by type.
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(place.name));
    button->setText(QString::number(type));
    button->setIcon(PlanetPicture(type, kPictureSize));
    button->setIconSize(QSize(kPictureSize, kPictureSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Four buttons of 61 pixels share the 241-pixel row, each overlapping its neighbour by one.
    button->setGeometry(place.column * (kButtonWidth - 1), place.row * (kClientHeight - kButtonHeight), kButtonWidth,
                        kButtonHeight);
    // The result is the type plus one, 1 to 8, because QDialog returns 0 when rejected; type 0
    // would otherwise look like a cancelled dialog.
    connect(button, &QToolButton::clicked, this, [this, type] { done(type + 1); });
    m_buttons[static_cast<size_t>(type)] = button;
  }
}

// Takes the type, not the dialog's result: result 3 belongs to button 2.
QToolButton* TPlanet::PlanetButton(int type) const {
  if (type < 0 || type >= kPlanetTypes) return nullptr;
  return m_buttons[static_cast<size_t>(type)];
}

}  // namespace orlu::groups
