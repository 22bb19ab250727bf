// GoalsPage: the fifth page of the group notebook ("Goals"): the current flight group's primary,
// secondary and bonus goal, each an amount and a condition.
#pragma once

#include <array>

#include "groups/group_tab.h"

namespace orlu::groups {

class ChoiceButton;

class GoalsPage : public GroupTab {
  Q_OBJECT

 public:
  GoalsPage(GroupContext& context, QWidget* parent = nullptr);

  void Load(int k) override;

 private:
  void BModPClick(ChoiceButton& amount);
  void BConPClick(ChoiceButton& condition);

  std::array<ChoiceButton*, 3> m_amounts{};     // BModP, BModS, BModB
  std::array<ChoiceButton*, 3> m_conditions{};  // bconp, bcons, bconb
};

}  // namespace orlu::groups
