// ChoiceButton.
#include "groups/choice_button.h"

#include <QMouseEvent>

namespace orlu::groups {

// A button that holds a code beside its caption and reports clicks together with whether the mouse
// caused them. The press handler sets m_mouseDown, the click signal passes it on, and the release
// handler clears it afterwards.
ChoiceButton::ChoiceButton(const QString& objectName, QWidget* parent) : QPushButton(parent) {
  setObjectName(objectName);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { emit Activated(this, m_mouseDown); });
}

void ChoiceButton::SetChoice(const QString& caption, int code) {
  setText(caption);
  m_code = code;
}

// Changes the code and tells listeners, but leaves the caption as it was.
void ChoiceButton::SetCode(int code) {
  m_code = code;
  emit CodeChosen(code);
}

void ChoiceButton::SetBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
}

// For a button 80 wide and 24 high the local point is (0, 24) or (80, 0).
QPoint ChoiceButton::PopupCorner() const {
  return mapToGlobal(m_corner == Corner::LowerLeft ? QPoint(0, height()) : QPoint(width(), 0));
}

void ChoiceButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_mouseDown = true;
    emit MousePressed(this);
  }
  QPushButton::mousePressEvent(event);
}

void ChoiceButton::mouseReleaseEvent(QMouseEvent* event) {
  QPushButton::mouseReleaseEvent(event);  // a click is reported from in here, still "by mouse"
  if (event->button() == Qt::LeftButton) m_mouseDown = false;
}

}  // namespace orlu::groups
