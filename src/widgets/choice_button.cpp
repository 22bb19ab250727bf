// ChoiceButton.
#include "widgets/choice_button.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

namespace orlu::groups {
namespace {

// The captions the buttons are sized for, in typical characters: most captions fit, and the
// longest ones are cut short rather than widening their page.
constexpr int kCaptionCharacters = 11;
constexpr int kMinimumCaptionCharacters = 4;

}  // namespace

ChoiceButton::ChoiceButton(const QString& objectName, QWidget* parent) : QPushButton(parent) {
  setObjectName(objectName);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { emit Activated(this, m_mouseDown); });
}

void ChoiceButton::SetChoice(const QString& caption, int code) {
  setText(caption);
  m_code = code;
}

void ChoiceButton::SetCode(int code) {
  m_code = code;
  emit CodeChosen(code);
}

void ChoiceButton::SetBold(bool bold) {
  // Only the weight is the button's own: family and size keep following the editor font.
  QFont weight;
  weight.setBold(bold);
  weight.setResolveMask(QFont::WeightResolved);
  setFont(weight);
}

QPoint ChoiceButton::PopupCorner() const {
  return mapToGlobal(m_corner == Corner::LowerLeft ? QPoint(0, height()) : QPoint(width(), 0));
}

QSize ChoiceButton::SizeFor(int characters) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = QString(characters, QLatin1Char('x'));
  const QSize text(fontMetrics().horizontalAdvance(option.text), fontMetrics().height());
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
}

QSize ChoiceButton::sizeHint() const { return {SizeFor(kCaptionCharacters).width(), QPushButton::sizeHint().height()}; }

QSize ChoiceButton::minimumSizeHint() const {
  return {SizeFor(kMinimumCaptionCharacters).width(), QPushButton::sizeHint().height()};
}

QString ChoiceButton::ShownCaption() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(contents.width() - 4, 0));
}

QString ChoiceButton::Hint() const { return ShownCaption() != text() ? text() : toolTip(); }

void ChoiceButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = ShownCaption();
  painter.drawControl(QStyle::CE_PushButton, option);
}

bool ChoiceButton::event(QEvent* event) {
  // A caption cut short is shown whole as the button's hint.
  if (event->type() == QEvent::ToolTip) {
    if (const QString hint = Hint(); !hint.isEmpty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QPushButton::event(event);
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
