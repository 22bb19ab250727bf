// AssignmentsPage.
#include "groups/assignments_page.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/label_panel.h"
#include "widgets/range_spin_box.h"
#include "widgets/trigger_row.h"

namespace orlu::groups {
namespace {

// Shows one of a group's three orders at a time and writes edits back into that same order. The
// shared state is m_currentOrder: Load reads the order at that index, and the edit functions use
// it to find the order they change. A click on an assignment button reaches SAss3Click, which sets
// the index and then loads the page again. Code that changes the index without loading leaves the
// controls showing another order than the one edits go to.
constexpr int kSpeedRange = 10;
// "Wait:" and "Repeat:" are bytes.
constexpr int kByteRange = 255;

}  // namespace

AssignmentsPage::AssignmentsPage(GroupContext& context, QWidget* parent)
    : GroupTab(context, QStringLiteral("Assignments"), parent) {
  ChoicePopup& choices = m_context.choices;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);

  auto* pass = new QFrame(this);
  pass->setObjectName(QStringLiteral("PAss"));
  pass->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout(pass);
  m_order = new ChoiceButton(QStringLiteral("Bass"), pass);
  choices.Attach(*m_order, [this] {  // BAssClick
    m_context.choices.SetButton(m_order);
    m_context.choices.ShowOrders();
  });
  AddControl(*m_order);
  // The second and fifth names are empty here, and the row is used through ShowTarget and
  // ReadTarget, so just a target type and a target pass between it and the record.
  m_target1 = new TriggerRow(choices, {"PAT1", "", "BAdet1", "bax1", ""}, ConditionTable::Trigger, pass);
  m_target2 = new TriggerRow(choices, {"PAT2", "", "badet2", "bax2", ""}, ConditionTable::Trigger, pass);
  grid->addWidget(m_order, 0, 0, 1, 4);
  grid->addWidget(m_target1, 1, 0, 1, 4);
  grid->addWidget(m_target2, 2, 0, 1, 4);

  m_speed = new RangeSpinBox(QStringLiteral("sspd"), 0, kSpeedRange, pass);
  m_wait = new RangeSpinBox(QStringLiteral("Swait"), 0, kByteRange, pass);
  m_repeat = new RangeSpinBox(QStringLiteral("srep"), 0, kByteRange, pass);
  // Grid rows 0 to 2 are taken by the order button and the two targets.
  int row = 3;
  for (auto [name, text, box] : {std::tuple{"pspd", tr("Speed:"), m_speed}, std::tuple{"pwai", tr("Wait:"), m_wait},
                                 std::tuple{"prep", tr("Repeat:"), m_repeat}}) {
    auto* label = new LabelPanel(QString::fromLatin1(name), text, pass);  // Panel32Click, Panel33Click, Panel34Click
    connect(label, &LabelPanel::Clicked, box, [box] { box->setFocus(Qt::MouseFocusReason); });
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    AddControl(*box);
    ++row;
  }
  // Column 3 takes the spare width, so the labels and spin boxes in columns 0 and 1 stay narrow.
  grid->setColumnStretch(3, 1);
  column->addWidget(pass);
  column->addStretch(1);

  auto* select = new QFrame(this);
  select->setObjectName(QStringLiteral("PAssSel"));
  select->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* buttons = new QHBoxLayout(select);
  m_orders = new QButtonGroup(select);
  m_orders->setExclusive(true);
  for (int o = 0; o < 3; ++o) {
    auto* button = new QToolButton(select);
    button->setObjectName(QStringLiteral("sass%1").arg(o + 1));
    button->setText(tr("Assignment %1").arg(o + 1));
    button->setCheckable(true);
    // The button id is the index into Orders, while the name and the text count from 1: sass1,
    // "Assignment 1", has id 0.
    m_orders->addButton(button, o);
    buttons->addWidget(button);
  }
  m_orders->button(0)->setChecked(true);
  column->addWidget(select);
  // idClicked answers to a click, by the user or through click(), but not to setChecked. ShowOrder
  // and ShowFirstOrder each rely on that difference.
  connect(m_orders, &QButtonGroup::idClicked, this, &AssignmentsPage::SAss3Click);

  // Each value goes into the order shown.
  const auto spin = [this](RangeSpinBox* box, uint8_t store::TGroupOrder::*field) {
    // The value is fixed when the signal arrives, but m_currentOrder is read when the function
    // runs. The function must therefore run while the same order is still shown.
    connect(box, &QSpinBox::valueChanged, this, [this, box, field] {
      Typed(*box, [this, field, value = box->StoredValue()](store::TGroupRecord& g) {
        g.Orders[static_cast<size_t>(m_currentOrder)].*field = static_cast<uint8_t>(value);
      });
    });
  };
  spin(m_speed, &store::TGroupOrder::Speed);
  spin(m_wait, &store::TGroupOrder::Wait);
  spin(m_repeat, &store::TGroupOrder::Repeat);
  connect(m_order, &ChoiceButton::CodeChosen, this, [this](int code) {
    // The repeat value on show at the moment of the choice is stored together with the order code,
    // so both change in one commit.
    Commit(*m_order, [this, code, repeat = m_repeat->StoredValue()](store::TGroupRecord& g) {
      store::TGroupOrder& o = g.Orders[static_cast<size_t>(m_currentOrder)];
      o.Order = static_cast<uint8_t>(code);
      o.Repeat = static_cast<uint8_t>(repeat);
    });
  });
  for (auto [row, first] : {std::pair{m_target1, true}, std::pair{m_target2, false}}) {
    AddControl(*row);
    connect(row, &TriggerRow::TriggerChosen, this, [this, row, first] {
      // Type and target are written together, because a target number has a meaning only along
      // with its type.
      Commit(*row, [this, first, target = row->ReadTarget()](store::TGroupRecord& g) {
        store::TGroupOrder& o = g.Orders[static_cast<size_t>(m_currentOrder)];
        (first ? o.Target1Type : o.Target2Type) = target.TargetType;
        (first ? o.Target1 : o.Target2) = target.Target;
      });
    });
  }

  // Comes last because it needs both controls to exist.
  choices.SetOrderRepeat(m_order, m_repeat);
}

// Out-of-range orders go to the nearest one: -1 shows order 0 and 7 shows order 2. It uses click()
// so that SAss3Click runs and the page is loaded.
void AssignmentsPage::ShowOrder(int order) {
  if (QAbstractButton* button = m_orders->button(std::clamp(order, 0, 2))) button->click();
}

// The text is selected so that typing replaces the old value.
void AssignmentsPage::FocusRepeat() {
  m_repeat->setFocus(Qt::OtherFocusReason);
  m_repeat->selectAll();
}

// Resets the index and the pressed button but loads nothing; a call of Load has to follow before
// the controls show the first order.
void AssignmentsPage::ShowFirstOrder() {
  m_currentOrder = 0;
  const QSignalBlocker quiet(m_orders);
  m_orders->button(0)->setChecked(true);
}

// k picks the group only; which of its orders is shown depends on m_currentOrder, which must be 0
// to 2 here.
void AssignmentsPage::Load(int k) {
  const store::TGroupRecord* group = Group(k);
  if (!group) return;
  const store::TGroupOrder& o = group->Orders[static_cast<size_t>(m_currentOrder)];
  const auto silenced = SilenceControls();

  m_order->SetChoice(CodeCaption(vocabulary::OrderTable, o.Order), o.Order);
  m_target1->ShowTarget({o.Target1Type, o.Target1});
  m_target2->ShowTarget({o.Target2Type, o.Target2});
  m_speed->ShowStored(o.Speed);
  m_wait->ShowStored(o.Wait);
  m_repeat->ShowStored(o.Repeat);
}

void AssignmentsPage::SAss3Click(int order) {
  const int current = m_context.store.CurrentGroup();
  // Set before Load, which reads it. Clicking the button that is already down also gets here and
  // loads the same order again.
  m_currentOrder = order;
  Load(current);
}

}  // namespace orlu::groups
