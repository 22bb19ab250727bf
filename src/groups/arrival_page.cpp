// ArrivalPage.
#include "groups/arrival_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "store/mission_store.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/label_panel.h"
#include "widgets/range_spin_box.h"
#include "widgets/trigger_row.h"

namespace orlu::groups {
namespace {

// Builds a notebook page from spin boxes, trigger rows and button pairs, and ties its controls to
// fields of the group record. The constructor does the wiring once; after that, data moves in two
// directions. Load copies one record into the controls while their signals are silenced. An edit
// goes back through the Bind helpers or through Commit, as a small function that changes whichever
// record it is handed.
constexpr int kMinuteRange = 59;
constexpr int kSecondRange = 59;
constexpr int kSecondStep = 5;

// The parent owns the panel, so no caller deletes it. The layouts are made with the panel as their
// parent and go with it.
QFrame* Panel(const QString& name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

// Checkable, because two of these act as a radio pair. The exclusive choice itself comes from the
// QButtonGroup in the constructor, not from here.
QToolButton* SpeedButton(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setCheckable(true);
  button->setAutoRaise(false);
  return button;
}

}  // namespace

// The panels stand in the column in the order in which they are made, since each helper appends
// its panel at once. Moving a call moves the panel on the page.
ArrivalPage::ArrivalPage(GroupContext& context, QWidget* parent)
    : GroupTab(context, QStringLiteral("Arrival"), parent) {
  ChoicePopup& choices = m_context.choices;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);

  // PTime: minutes and seconds.
  QFrame* time = Panel(QStringLiteral("PTime"), this);
  auto* timeRow = new QHBoxLayout(time);
  timeRow->addWidget(new QLabel(tr("Time of Arrival:"), time));
  m_minutes = new RangeSpinBox(QStringLiteral("SMin"), 0, kMinuteRange, time);
  m_minutes->setToolTip(tr("Minutes"));
  m_seconds = new RangeSpinBox(QStringLiteral("SSec"), 0, kSecondRange, time);
  m_seconds->setSingleStep(kSecondStep);
  m_seconds->setToolTip(tr("Seconds"));
  timeRow->addWidget(m_minutes);
  timeRow->addWidget(m_seconds);
  timeRow->addStretch(1);
  column->addWidget(time);

  // The trigger rows.
  auto rows = [&](const QString& name, const QString& title) {
    QFrame* panel = Panel(name, this);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(title, panel));
    column->addWidget(panel);
    // Both are handed back because a TriggerRow needs the panel as its parent and the layout to be
    // placed in.
    return std::pair{panel, layout};
  };
  auto [arrivals, arrivalRows] = rows(QStringLiteral("PACL"), tr("Arrival Conditions"));
  m_arrival1 = new TriggerRow(choices, {"PACH1", "BMod1", "BDet1", "BX1", "BCond1"}, ConditionTable::Trigger, arrivals);
  m_arrival2 = new TriggerRow(choices, {"PACH2", "BMod2", "BDet2", "BX2", "BCond2"}, ConditionTable::Trigger, arrivals);
  arrivalRows->addWidget(m_arrival1);
  arrivalRows->addWidget(m_arrival2);
  auto [departures, departureRows] = rows(QStringLiteral("PdCL"), tr("Departure Condition"));
  m_departure = new TriggerRow(choices, {"PDCH", "BDMod", "BDDet", "BDX", "BDC"}, ConditionTable::Trigger, departures);
  departureRows->addWidget(m_departure);

  // PAHH and PDHH: hyperspace or hangar, and the mothership.
  auto via = [&](const QString& panelName, const QString& labelName, const QString& title, const QString& hyperName,
                 const QString& hangarName, const QString& mothershipName, QToolButton*& hyper, QToolButton*& hangar,
                 ChoiceButton*& mothership) {
    QFrame* panel = Panel(panelName, this);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new LabelPanel(labelName, title, panel));
    // The three pointers are references to members, so this call fills in the page's own fields.
    // The Bind calls further down dereference them and have to come after both calls of via.
    hyper = SpeedButton(hyperName, tr("Hyperspace"), panel);
    hangar = SpeedButton(hangarName, tr("Hangar"), panel);
    auto* group = new QButtonGroup(panel);
    // With an exclusive group, checking one button releases the other, and clicking the pressed
    // one leaves it down. Load can therefore check one button of a pair and leave the other alone.
    group->setExclusive(true);
    group->addButton(hyper);
    group->addButton(hangar);
    mothership = new ChoiceButton(mothershipName, panel);
    ChoiceButton* button = mothership;
    // The handler runs long after via has returned, so it holds the button pointer by value and
    // reaches the popup through m_context, not through the local reference.
    choices.Attach(*button, [this, button] {  // BHarrClick, BHdepClick
      // The pages share one popup, so it is told which button it serves before its list is shown.
      m_context.choices.SetButton(button);
      m_context.choices.ShowGroups();
    });
    row->addWidget(hyper);
    row->addWidget(hangar);
    row->addWidget(mothership, 1);
    column->addWidget(panel);
    for (QToolButton* b : {hyper, hangar}) AddControl(*b);
    AddControl(*mothership);
  };
  via(QStringLiteral("PAHH"), QStringLiteral("PAHL"), tr("Arrives via"), QStringLiteral("sahyper"),
      QStringLiteral("sahangar"), QStringLiteral("BHarr"), m_arriveHyper, m_arriveHangar, m_arrivalMothership);
  via(QStringLiteral("PDHH"), QStringLiteral("PDHL"), tr("Departs via"), QStringLiteral("sdhyper"),
      QStringLiteral("sdhangar"), QStringLiteral("BHdep"), m_departHyper, m_departHangar, m_departureMothership);
  column->addStretch(1);

  for (RangeSpinBox* box : {m_minutes, m_seconds}) AddControl(*box);
  BindSpin(*m_minutes, &store::TGroupRecord::ArrivalMinutes);
  BindSpin(*m_seconds, &store::TGroupRecord::ArrivalSeconds);
  // The pair is exclusive: the hyperspace button's state is the choice, one step for either click.
  BindCheck(*m_arriveHyper, &store::TGroupRecord::ArriveByHyperspace);
  BindCheck(*m_departHyper, &store::TGroupRecord::DepartByHyperspace);
  BindChoice(*m_arrivalMothership, &store::TGroupRecord::ArrivalMothership);
  BindChoice(*m_departureMothership, &store::TGroupRecord::DepartureMothership);
  // The pointer to member lets one lambda serve all three triggers. The trigger is read from the
  // row when the signal arrives and is captured by value, so the change handed to Commit no longer
  // depends on what the row shows.
  const auto bindRow = [this](TriggerRow* row, store::TTrigger store::TGroupRecord::*field) {
    AddControl(*row);
    connect(row, &TriggerRow::TriggerChosen, this, [this, row, field] {
      Commit(*row, [field, trigger = row->ReadTrigger()](store::TGroupRecord& g) { g.*field = trigger; });
    });
  };
  bindRow(m_arrival1, &store::TGroupRecord::ArrivalTrigger1);
  bindRow(m_arrival2, &store::TGroupRecord::ArrivalTrigger2);
  bindRow(m_departure, &store::TGroupRecord::DepartureTrigger);
}

// Without a record for k the page keeps what it showed before.
void ArrivalPage::Load(int k) {
  const store::TGroupRecord* group = Group(k);
  if (!group) return;
  const store::TGroupRecord& g = *group;
  // Has to stay in scope until the end of the method: the calls below change bound controls, and
  // those changes must not come back as edits.
  const auto silenced = SilenceControls();

  m_arrival1->ShowTrigger(g.ArrivalTrigger1);
  m_arrival2->ShowTrigger(g.ArrivalTrigger2);
  m_minutes->ShowStored(g.ArrivalMinutes);
  m_seconds->ShowStored(g.ArrivalSeconds);
  (g.ArriveByHyperspace ? m_arriveHyper : m_arriveHangar)->setChecked(true);
  (g.DepartByHyperspace ? m_departHyper : m_departHangar)->setChecked(true);
  const store::MissionTables& tables = Tables();
  // The caption is built from the mission's tables, while the index is kept beside it as the code.
  // SetChoice does not emit CodeChosen, so showing a mothership is not taken for choosing one.
  m_arrivalMothership->SetChoice(GroupCaption(tables, g.ArrivalMothership), g.ArrivalMothership);
  m_departureMothership->SetChoice(GroupCaption(tables, g.DepartureMothership), g.DepartureMothership);
  m_departure->ShowTrigger(g.DepartureTrigger);
}

}  // namespace orlu::groups
