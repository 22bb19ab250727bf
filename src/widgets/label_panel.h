// LabelPanel: a raised panel carrying a field's label ("Count:"); clicking it moves the keyboard
// focus to its field.
#pragma once

#include <QLabel>

namespace orlu::groups {

class LabelPanel : public QLabel {
  Q_OBJECT

 public:
  LabelPanel(const QString& objectName, const QString& text, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace orlu::groups
