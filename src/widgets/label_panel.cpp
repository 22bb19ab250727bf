// LabelPanel.
#include "widgets/label_panel.h"

#include <QMouseEvent>

namespace orlu::groups {

// Adds a click signal to a framed label by watching for the mouse release.
LabelPanel::LabelPanel(const QString& objectName, const QString& text, QWidget* parent) : QLabel(text, parent) {
  setObjectName(objectName);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setMargin(2);
}

void LabelPanel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release outside the panel emits nothing, so dragging off it cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace orlu::groups
