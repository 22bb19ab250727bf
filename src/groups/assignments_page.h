// AssignmentsPage: the third page of the group notebook ("Assignments"): the three orders of the
// current flight group, one at a time (CurrentOrder, chosen with sass1-sass3): the order, its two
// targets, speed, wait and repeat.
#pragma once

#include "groups/group_tab.h"

class QButtonGroup;

namespace orlu::groups {

class ChoiceButton;
class RangeSpinBox;
class TriggerRow;

class AssignmentsPage : public GroupTab {
  Q_OBJECT

 public:
  AssignmentsPage(GroupContext& context, QWidget* parent = nullptr);

  // Load and store the order shown (CurrentOrder).
  void Load(int k) override;

  [[nodiscard]] int CurrentOrder() const { return m_currentOrder; }
  // Every group is shown from "Assignment 1" on: CurrentOrder := 0, sass1 down.
  void ShowFirstOrder();
  // Order `order` (0-2) shown, as its button shows it; "Repeat:" with the focus (a docking order
  // without repeat).
  void ShowOrder(int order);
  void FocusRepeat();

 private:
  void SAss3Click(int order);

  ChoiceButton* m_order = nullptr;   // Bass
  TriggerRow* m_target1 = nullptr;   // BAdet1, bax1
  TriggerRow* m_target2 = nullptr;   // badet2, bax2
  RangeSpinBox* m_speed = nullptr;   // sspd
  RangeSpinBox* m_wait = nullptr;    // Swait
  RangeSpinBox* m_repeat = nullptr;  // srep
  QButtonGroup* m_orders = nullptr;  // sass1, sass2, sass3
  int m_currentOrder = 0;
};

}  // namespace orlu::groups
