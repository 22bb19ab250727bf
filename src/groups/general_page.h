// GeneralPage: the first page of the group notebook ("General"): the identity and loadout of the
// current flight group, on three panels PGrpGen1-3, and the planet picker its status button opens
// for a planet.
#pragma once

#include <array>

#include "groups/group_tab.h"
#include "vocabulary/vocabulary.h"

class QCheckBox;
class QFrame;

namespace orlu::groups {

class ChoiceButton;
class LabelPanel;
class LimitedEdit;
class RangeSpinBox;
class TPlanet;

class GeneralPage : public GroupTab {
  Q_OBJECT

 public:
  static constexpr int kTypedNameLength = 12;

  GeneralPage(GroupContext& context, QWidget* parent = nullptr);

  void Load(int k) override;
  // A value set here goes into every selected group.
  [[nodiscard]] bool EditsSelection() const override { return true; }

  // The three panels, which carry the group popup menu.
  [[nodiscard]] std::array<QFrame*, 3> Panels() const { return m_panels; }
  [[nodiscard]] LimitedEdit& NameEdit() const { return *m_name; }
  // "Personal:" with the keyboard focus, its value selected (the check's missing player).
  void FocusPersonal();
  // Built on first use.
  [[nodiscard]] TPlanet& PlanetPicker();

 private:
  // With several groups selected: a text field or choice whose value differs among them shows
  // nothing, a check box its third state.
  void ShowMixedValues();
  void ENameChange();
  void SCntChange();
  void SRandomClick(bool random);
  void BStatClick();
  // SCntChange's steps for the maxima of "On:" and "Personal:", which follow the count.
  void ApplyCount(int count);
  void ShowTable(ChoiceButton& button, vocabulary::TVocabularyTable table);
  void FocusIfEnabled(QWidget& control);

  std::array<QFrame*, 3> m_panels{};
  LimitedEdit* m_name = nullptr;         // EName
  ChoiceButton* m_type = nullptr;        // BType
  RangeSpinBox* m_count = nullptr;       // SCnt
  RangeSpinBox* m_waves = nullptr;       // SWav
  RangeSpinBox* m_personal = nullptr;    // Sper
  ChoiceButton* m_iff = nullptr;         // Biff
  ChoiceButton* m_warhead = nullptr;     // BMiss
  ChoiceButton* m_beam = nullptr;        // BBeam
  LimitedEdit* m_cargo = nullptr;        // ECargo
  LimitedEdit* m_special = nullptr;      // ESpecial
  RangeSpinBox* m_on = nullptr;          // Son
  QCheckBox* m_random = nullptr;         // SRandom
  ChoiceButton* m_status = nullptr;      // BStat
  ChoiceButton* m_markings = nullptr;    // BMark
  ChoiceButton* m_pilot = nullptr;       // BPilot
  ChoiceButton* m_difficulty = nullptr;  // BSet
  RangeSpinBox* m_supergroup = nullptr;  // SGrp
  ChoiceButton* m_formation = nullptr;   // BForm
  QCheckBox* m_orders = nullptr;         // COrder
  TPlanet* m_planet = nullptr;
  int m_countMaximum = 9;  // the count "On:" and "Personal:" last followed
};

}  // namespace orlu::groups
