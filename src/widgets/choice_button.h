// ChoiceButton: a push button that shows a coded value's text as its caption and holds the code
// beside it. Page load steps set both; store steps read the code only. A click opens the button's
// popup (ChoicePopup::Attach); the popup opens at one of the button's corners.
//
// The button's size does not follow its caption, so a long caption neither widens the window nor
// pushes the buttons of its row out of line with the row below: a caption that does not fit is
// shown cut short with "...", and then the full caption is the button's hint.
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

  // The caption as the button shows it now, cut short when it does not fit.
  [[nodiscard]] QString ShownCaption() const;
  // What the button's hint shows: the full caption when it is cut short, else its own hint.
  [[nodiscard]] QString Hint() const;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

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
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int m_code = 0;
  Corner m_corner = Corner::LowerLeft;
  bool m_mouseDown = false;
  // A button of this size for a caption of this many typical characters.
  [[nodiscard]] QSize SizeFor(int characters) const;
};

}  // namespace orlu::groups
