// The pictures of the fifteen waypoint markers, drawn in code, and the small widget that shows one
// on the map. A marker's top-left pixel is the position it stands for; a small triangle marks it.
#pragma once

#include <QImage>
#include <QWidget>

namespace orlu::waypoints {

// The picture of a slot's marker, on black: waypoints 12 × 12 (the digit in a cyan circle), start
// positions 18 × 12 ("S1"-"S4" in a magenta ellipse), hyperspace 32 × 12 ("HYPER", blue frame),
// rendezvous 24 × 12 ("R/V", green frame), briefing 24 × 12 ("BRF", red frame).
[[nodiscard]] QImage MarkerPicture(int slot);

// A marker lying on the map. It takes no mouse events of its own: the map hit-tests its markers, so
// a press, a drag and the pointer readout work the same over a marker as over the bare map.
class MapMarker : public QWidget {
 public:
  MapMarker(int slot, QWidget* parent);

  [[nodiscard]] int Slot() const { return m_slot; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_slot;
  QImage m_picture;
};

}  // namespace orlu::waypoints
