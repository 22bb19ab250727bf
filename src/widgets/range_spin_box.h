// RangeSpinBox: a spin edit with the range the page sets for it, which also shows a stored value
// outside that range. A loaded value outside the range widens the range to hold it, so that loading
// and storing a group changes no stored value; what the user steps or types follows the page's
// range (retyping the loaded value excepted).
#pragma once

#include <QSpinBox>
#include <optional>

namespace orlu::groups {

class RangeSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  RangeSpinBox(const QString& objectName, int minimum, int maximum, QWidget* parent = nullptr);

  [[nodiscard]] int RangeMinimum() const { return m_min; }
  [[nodiscard]] int RangeMaximum() const { return m_max; }
  // A new maximum of the page's range; a value above it comes down to it, and the widening ends.
  void SetRangeMaximum(int maximum);
  [[nodiscard]] bool AtRangeMaximum() const { return value() == m_max; }

  // Shows a stored value, widening the range to hold it when it lies outside.
  void ShowStored(int stored);
  // What the store step writes: the value shown. A text emptied or not yet a number leaves the
  // value it had, which the box shows again when the focus leaves it; storing it changes nothing.
  [[nodiscard]] int StoredValue() const { return value(); }

  void stepBy(int steps) override;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;

 private:
  void ApplyRange();

  int m_min;
  int m_max;
  std::optional<int> m_outside;  // the loaded value the range was widened for
};

}  // namespace orlu::groups
