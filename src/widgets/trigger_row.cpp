// TriggerRow.
#include "widgets/trigger_row.h"

#include <QHBoxLayout>

#include "store/mission_store.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/vocabulary.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"

namespace orlu::groups {
namespace {

// Shows a trigger or a bare target as a row of choice buttons and reads it back from their codes,
// so the buttons hold the row's state. A click tells the choice popup which button it serves and
// which list to offer; a button's CodeChosen is passed on as TriggerChosen. The amount and
// condition buttons are created only when their names are given, so those two pointers may be null
// and must be checked before use.
vocabulary::TVocabularyTable ConditionRows(ConditionTable table) {
  if (table == ConditionTable::Goal) return vocabulary::GoalConditionTable;
  return vocabulary::TriggerConditionTable;
}

}  // namespace

TriggerRow::TriggerRow(ChoicePopup& choices, const TriggerRowNames& names, ConditionTable conditions, QWidget* parent)
    : QWidget(parent), m_choices(choices), m_conditions(conditions) {
  setObjectName(names.row);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto add = [&](const QString& name, int stretch, void (TriggerRow::*click)()) {
    auto* button = new ChoiceButton(name, this);
    layout->addWidget(button, stretch);
    m_choices.Attach(*button, [this, click] { (this->*click)(); });
    // The signal carries no values: the owner calls ReadTrigger or ReadTarget to learn what the
    // row now holds.
    connect(button, &ChoiceButton::CodeChosen, this, [this] { emit TriggerChosen(); });
    return button;
  };
  // The order of these calls is the order on screen. With all four buttons the target gets 3 of
  // the 9 stretch parts.
  if (!names.amount.isEmpty()) m_amount = add(names.amount, 2, &TriggerRow::AmountClick);
  m_type = add(names.targetType, 2, &TriggerRow::TargetTypeClick);
  m_target = add(names.target, 3, &TriggerRow::TargetClick);
  if (!names.condition.isEmpty()) m_condition = add(names.condition, 2, &TriggerRow::ConditionClick);
}

void TriggerRow::ShowTarget(const TargetValues& target) {
  const store::MissionTables& tables = m_choices.Store().Tables();
  m_type->SetChoice(CodeCaption(vocabulary::TargetTypeTable, target.TargetType), target.TargetType);
  // The button holds the shown form of the target, not the stored one. ReadTarget converts it back
  // with StoredTarget, so the two conversions must stay inverse for a loaded target to be written
  // back unchanged.
  const int shown = ShownTarget(target.TargetType, target.Target);
  m_target->SetChoice(TargetCaption(m_choices.Vocabulary(), tables, target.TargetType, shown), shown);
}

TargetValues TriggerRow::ReadTarget() const {
  const int type = m_type->Code();
  return {static_cast<uint8_t>(type), StoredTarget(type, m_target->Code())};
}

void TriggerRow::ShowTrigger(const TriggerValues& trigger) {
  if (m_amount) m_amount->SetChoice(CodeCaption(vocabulary::TriggerAmountTable, trigger.Amount), trigger.Amount);
  ShowTarget({trigger.TargetType, trigger.Target});
  if (m_condition) {
    m_condition->SetChoice(CodeCaption(ConditionRows(m_conditions), trigger.Condition), trigger.Condition);
    // Set both ways, so a plain condition clears the bold left by the one before it.
    m_condition->SetBold(!IsPlainCondition(trigger.Condition));
  }
}

TriggerValues TriggerRow::ReadTrigger() const {
  const TargetValues target = ReadTarget();
  // A field whose button is absent is not filled from the row, so the caller must not take it for
  // a chosen value.
  TriggerValues trigger;
  trigger.TargetType = target.TargetType;
  trigger.Target = target.Target;
  if (m_amount) trigger.Amount = static_cast<uint8_t>(m_amount->Code());
  if (m_condition) trigger.Condition = static_cast<uint8_t>(m_condition->Code());
  return trigger;
}

void TriggerRow::AmountClick() {
  m_choices.SetButton(m_amount);
  m_choices.ShowTableChoice(vocabulary::TriggerAmountTable, static_cast<int>(vocabulary::TriggerAmountTable.size()));
}

void TriggerRow::TargetTypeClick() {
  m_choices.SetButton(m_type);
  // The target is named as companion because its code has a meaning only together with the type
  // being chosen here.
  m_choices.SetCompanion(m_target);
  m_choices.ShowTableChoiceWith(vocabulary::TargetTypeTable, static_cast<int>(vocabulary::TargetTypeTable.size()),
                                m_choices.SetDetAction());
}

void TriggerRow::TargetClick() {
  m_choices.SetButton(m_target);
  auto table = [this](vocabulary::TVocabularyTable rows) {
    m_choices.ShowTableChoice(rows, static_cast<int>(rows.size()));
  };
  // The type button's present code picks the list, so a changed type takes effect at the next
  // click. Types 3, 4 and 9 offer fixed tables, while type 5 asks the popup's vocabulary for its
  // rows.
  switch (m_type->Code()) {
    case 1:
      m_choices.ShowGroups();
      break;
    case kShipTypeTarget:
      m_choices.ShowCraftTypes();
      break;
    case 3:
      table(vocabulary::ShipClassTable);
      break;
    case 4:
      table(vocabulary::ObjectClassTable);
      break;
    case 5:
      table(m_choices.Vocabulary().IffTable());
      break;
    case 6:
      m_choices.ShowOrders();
      break;
    case 8:
      m_choices.ShowSupergroups();
      break;
    case 9:
      table(vocabulary::PilotSkillTable);
      break;
    default:  // "none", "Special" and unknown types: the target keeps its value
      break;
  }
}

void TriggerRow::ConditionClick() {
  m_choices.SetButton(m_condition);
  // ShowTrigger takes its caption from the same function, so the rows offered and the caption
  // shown agree for either condition table.
  const vocabulary::TVocabularyTable rows = ConditionRows(m_conditions);
  m_choices.ShowTableChoiceWith(rows, static_cast<int>(rows.size()), m_choices.SetCondAction());
}

}  // namespace orlu::groups
