// TPlanet: the planet picker (window "Planet"), a modal window without caption or border that a
// planet group's status button opens instead of the status list. Eight picture buttons, one per
// planet type 0-7; pressing the button of type n closes the window with the result n + 1. Closing
// it any other way (Escape) gives the result 0: no planet chosen. The pictures are drawn here.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>

class QToolButton;

namespace orlu::groups {

class TPlanet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPlanetTypes = 8;

  explicit TPlanet(QWidget* parent = nullptr);

  // The button captioned with planet type n.
  [[nodiscard]] QToolButton* PlanetButton(int type) const;

  // A picture of planet type n.
  [[nodiscard]] static QPixmap PlanetPicture(int type, int size);

 private:
  std::array<QToolButton*, kPlanetTypes> m_buttons{};
};

}  // namespace orlu::groups
