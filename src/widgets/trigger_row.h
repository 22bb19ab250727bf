// TriggerRow: one trigger edited as a row of four choice buttons (amount, target type, target,
// condition), or an order target edited with the middle two. The target button shows a "Ship Type"
// target as its craft code (stored plus one) and what it opens depends on the target type.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "store/mission_types.h"

namespace orlu::groups {

class ChoiceButton;
class ChoicePopup;

// The four bytes of a trigger, as stored: the core's one trigger type.
using TriggerValues = store::TTrigger;

// An order target, as stored.
struct TargetValues {
  uint8_t TargetType = 0;
  uint8_t Target = 0;
  bool operator==(const TargetValues&) const = default;
};

// Which conditions the condition button offers.
enum class ConditionTable { Trigger, Goal };

// The object names of the row and its buttons; an order target row has no amount and no condition.
struct TriggerRowNames {
  QString row;
  QString amount;
  QString targetType;
  QString target;
  QString condition;
};

class TriggerRow : public QWidget {
  Q_OBJECT

 public:
  TriggerRow(ChoicePopup& choices, const TriggerRowNames& names, ConditionTable conditions, QWidget* parent = nullptr);

  // ShowTrigger: fills the buttons from stored values, the condition in bold unless it is
  // "Nothing" or "Indifferent".
  void ShowTrigger(const TriggerValues& trigger);
  // ReadTrigger: the values to store.
  [[nodiscard]] TriggerValues ReadTrigger() const;
  // The target-type and target buttons alone (order targets).
  void ShowTarget(const TargetValues& target);
  [[nodiscard]] TargetValues ReadTarget() const;

  [[nodiscard]] ChoiceButton* AmountButton() const { return m_amount; }  // nullptr for an order target
  [[nodiscard]] ChoiceButton& TargetTypeButton() const { return *m_type; }
  [[nodiscard]] ChoiceButton& TargetButton() const { return *m_target; }
  [[nodiscard]] ChoiceButton* ConditionButton() const { return m_condition; }  // nullptr for an order target

 signals:
  // The user chose a value for one of the buttons (showing a trigger does not tell).
  void TriggerChosen();

 private:
  void AmountClick();
  void TargetTypeClick();
  void TargetClick();
  void ConditionClick();

  ChoicePopup& m_choices;
  ConditionTable m_conditions;
  ChoiceButton* m_amount = nullptr;
  ChoiceButton* m_type = nullptr;
  ChoiceButton* m_target = nullptr;
  ChoiceButton* m_condition = nullptr;
};

}  // namespace orlu::groups
