// ChoiceButton: a push button that shows a coded value's text as its caption and holds the code
// beside it. Page load steps set both; store steps read the code only. A click opens the button's
// popup (ChoicePopup::Attach); the popup opens at one of the button's corners.
#pragma once

#include <QPushButton>

namespace orlu::groups {

class ChoiceButton : public QPushButton {
  Q_OBJECT

 public:
  // Where the button's popup opens: below it (every choice button but one), or at its upper-right
  // corner (the briefing command button).
  enum class Corner { LowerLeft, UpperRight };

  explicit ChoiceButton(const QString& objectName, QWidget* parent = nullptr);

  [[nodiscard]] int Code() const { return m_code; }
  // The code of an item chosen from the button's popup; tells CodeChosen.
  void SetCode(int code);
  [[nodiscard]] QString Caption() const { return text(); }
  void SetChoice(const QString& caption, int code);
  [[nodiscard]] bool Bold() const { return font().bold(); }
  void SetBold(bool bold);

  void SetCorner(Corner corner) { m_corner = corner; }
  // The corner in screen coordinates.
  [[nodiscard]] QPoint PopupCorner() const;

 signals:
  // A mouse button went down on the button (Setpxy).
  void MousePressed(orlu::groups::ChoiceButton* button);
  // The button was clicked: with the mouse, or from the keyboard or by code.
  void Activated(orlu::groups::ChoiceButton* button, bool byMouse);
  // An item of the popup set the code (SetChoice, the load steps' way, does not tell).
  void CodeChosen(int code);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int m_code = 0;
  Corner m_corner = Corner::LowerLeft;
  bool m_mouseDown = false;
};

}  // namespace orlu::groups
