// GoalsPage.
#include "groups/goals_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "store/mission_store.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/vocabulary.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/label_panel.h"

namespace orlu::groups {
namespace {

struct GoalRow {
  const char* panel;
  const char* label;
  const char* text;
  const char* amount;
  const char* condition;
};
// The index ties three lists together: row i here, kFields[i] in the constructor and goals[i] in
// Load. Index 1, for example, is the panel PSecH, the buttons BModS and bcons, and the record's
// SecondaryAmount and SecondaryCondition. Reordering one list alone would show or store one goal
// under another's name.
constexpr std::array<GoalRow, 3> kRows = {{
    {"PPrimH", "PPrimL", "Primary", "BModP", "bconp"},
    {"PSecH", "PSecL", "Secondary", "BModS", "bcons"},
    {"PBonH", "PBonL", "Bonus", "BModB", "bconb"},
}};

}  // namespace

// Builds one framed row per entry of kRows. Each button gets two links: Attach names the handler
// that opens its choices, and BindChoice names the record field it stands for.
GoalsPage::GoalsPage(GroupContext& context, QWidget* parent) : GroupTab(context, QStringLiteral("Goals"), parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  for (size_t i = 0; i < kRows.size(); ++i) {
    const GoalRow& r = kRows[i];
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(r.panel));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(panel);
    // Stretch rather than the label's text decides the widths, so the three rows line up.
    row->addWidget(new LabelPanel(QString::fromLatin1(r.label), tr(r.text), panel), 1);
    auto* amount = new ChoiceButton(QString::fromLatin1(r.amount), panel);
    auto* condition = new ChoiceButton(QString::fromLatin1(r.condition), panel);
    m_context.choices.Attach(*amount, [this, amount] { BModPClick(*amount); });
    m_context.choices.Attach(*condition, [this, condition] { BConPClick(*condition); });
    AddControl(*amount);
    AddControl(*condition);
    // With the label's stretch of 1, spare width is shared 1:2:2, so each button gets about two
    // fifths of it.
    row->addWidget(amount, 2);
    row->addWidget(condition, 2);
    m_amounts[i] = amount;
    m_conditions[i] = condition;
    // Pointers to members let one loop bind all six buttons. In the last row, i = 2 picks
    // BonusAmount and BonusCondition.
    constexpr std::array<std::pair<uint8_t store::TGroupRecord::*, uint8_t store::TGroupRecord::*>, 3> kFields = {{
        {&store::TGroupRecord::PrimaryAmount, &store::TGroupRecord::PrimaryCondition},
        {&store::TGroupRecord::SecondaryAmount, &store::TGroupRecord::SecondaryCondition},
        {&store::TGroupRecord::BonusAmount, &store::TGroupRecord::BonusCondition},
    }};
    BindChoice(*amount, kFields[i].first);
    BindChoice(*condition, kFields[i].second);
    column->addWidget(panel);
  }
  column->addStretch(1);
}

// An index without a group leaves the buttons as they were.
void GoalsPage::Load(int k) {
  const store::TGroupRecord* group = Group(k);
  if (!group) return;
  // Held until the method returns, so that filling the buttons is not taken for the user's edit.
  const auto silenced = SilenceControls();
  const std::array<std::pair<uint8_t, uint8_t>, 3> goals = {{{group->PrimaryAmount, group->PrimaryCondition},
                                                             {group->SecondaryAmount, group->SecondaryCondition},
                                                             {group->BonusAmount, group->BonusCondition}}};
  for (size_t i = 0; i < goals.size(); ++i) {
    const auto [amount, condition] = goals[i];
    m_amounts[i]->SetChoice(CodeCaption(vocabulary::GoalAmountTable, amount), amount);
    m_conditions[i]->SetChoice(CodeCaption(vocabulary::GoalConditionTable, condition), condition);
    // Bold marks a condition that IsPlainCondition does not count as plain. It is set on every
    // load, so the last group's bold does not linger.
    m_conditions[i]->SetBold(!IsPlainCondition(condition));
  }
}

// The popup is shared by many buttons, so it is told which one it serves before it opens. The
// table's size is passed as the count, which offers every amount.
void GoalsPage::BModPClick(ChoiceButton& amount) {
  m_context.choices.SetButton(&amount);
  m_context.choices.ShowTableChoice(vocabulary::GoalAmountTable, static_cast<int>(vocabulary::GoalAmountTable.size()));
}

void GoalsPage::BConPClick(ChoiceButton& condition) {
  m_context.choices.SetButton(&condition);
  m_context.choices.ShowTableChoiceWith(vocabulary::GoalConditionTable,
                                        static_cast<int>(vocabulary::GoalConditionTable.size()),
                                        m_context.choices.SetCondAction());
}

}  // namespace orlu::groups
