// ArrivalPage: the second page of the group notebook ("Arrival"): when and how the current flight
// group arrives and departs: the time of arrival, two arrival triggers, the departure trigger, and
// hyperspace or hangar with the mothership for each direction.
#pragma once

#include "groups/group_tab.h"

class QToolButton;

namespace orlu::groups {

class ChoiceButton;
class RangeSpinBox;
class TriggerRow;

class ArrivalPage : public GroupTab {
  Q_OBJECT

 public:
  ArrivalPage(GroupContext& context, QWidget* parent = nullptr);

  void Load(int k) override;

  [[nodiscard]] TriggerRow& ArrivalTrigger1() const { return *m_arrival1; }
  [[nodiscard]] TriggerRow& ArrivalTrigger2() const { return *m_arrival2; }
  [[nodiscard]] TriggerRow& DepartureTrigger() const { return *m_departure; }

 private:
  RangeSpinBox* m_minutes = nullptr;              // SMin
  RangeSpinBox* m_seconds = nullptr;              // SSec
  TriggerRow* m_arrival1 = nullptr;               // PACH1
  TriggerRow* m_arrival2 = nullptr;               // PACH2
  TriggerRow* m_departure = nullptr;              // PDCH
  QToolButton* m_arriveHyper = nullptr;           // sahyper
  QToolButton* m_arriveHangar = nullptr;          // sahangar
  QToolButton* m_departHyper = nullptr;           // sdhyper
  QToolButton* m_departHangar = nullptr;          // sdhangar
  ChoiceButton* m_arrivalMothership = nullptr;    // BHarr
  ChoiceButton* m_departureMothership = nullptr;  // BHdep
};

}  // namespace orlu::groups
