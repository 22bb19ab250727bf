// RangeSpinBox.
#include "widgets/range_spin_box.h"

#include <QLineEdit>
#include <algorithm>

namespace orlu::groups {

// Keeps two ranges apart: the page's, in m_min and m_max, and Qt's own, which ApplyRange widens to
// reach a loaded value. The overrides check steps and typing against the page's range, since Qt's
// would also admit the values in between. With a page range of 0 to 10 and a stored 50, Qt allows
// 0 to 50, yet typing 30 is refused.
RangeSpinBox::RangeSpinBox(const QString& objectName, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), m_min(minimum), m_max(maximum) {
  setObjectName(objectName);
  setRange(minimum, maximum);
}

void RangeSpinBox::ApplyRange() {
  int lo = m_min;
  int hi = m_max;
  if (m_outside) {
    lo = std::min(lo, *m_outside);
    hi = std::max(hi, *m_outside);
  }
  setRange(lo, hi);
}

void RangeSpinBox::SetRangeMaximum(int maximum) {
  m_max = std::max(maximum, m_min);
  m_outside.reset();
  const int shown = std::clamp(value(), m_min, m_max);
  ApplyRange();
  setValue(shown);
}

void RangeSpinBox::ShowStored(int stored) {
  if (stored < m_min || stored > m_max) {
    m_outside = stored;
  } else {
    m_outside.reset();
  }
  // Widening comes first, because setValue clamps to the range in force.
  ApplyRange();
  setValue(stored);
}

void RangeSpinBox::stepBy(int steps) {
  const int from = value();
  // From 50 with a page range of 0 to 10, a step up clamps to 10 and is dropped below; a step down
  // also gives 10 and is taken.
  const int to = std::clamp(from + steps * singleStep(), m_min, m_max);
  // From a widened value, stepping leads back into the page's range, never further away.
  if ((steps > 0 && to < from) || (steps < 0 && to > from)) return;
  setValue(to);
  if (lineEdit()->hasFocus()) selectAll();
}

QAbstractSpinBox::StepEnabled RangeSpinBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < m_max) enabled |= StepUpEnabled;
  if (value() > m_min) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State RangeSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Acceptable) return state;
  bool number = false;
  const int typed = input.trimmed().toInt(&number);
  if (!number) return state;
  if ((typed >= m_min && typed <= m_max) || (m_outside && typed == *m_outside)) return QValidator::Acceptable;
  // Lets the loaded value be retyped digit by digit: for 250, "25" is unfinished, not wrong.
  if (m_outside && QString::number(*m_outside).startsWith(input.trimmed())) return QValidator::Intermediate;
  return QValidator::Invalid;
}

}  // namespace orlu::groups
