// GeneralPage.
#include "groups/general_page.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "groups/planet_picker.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "vocabulary/group_rules.h"
#include "vocabulary/vocabulary.h"
#include "widgets/captions.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/label_panel.h"
#include "widgets/limited_edit.h"
#include "widgets/range_spin_box.h"

namespace orlu::groups {
namespace {

namespace V = vocabulary;

// Fills a page of controls from a group record and sends edits back as functions that change a
// record, for one group or for several at once. Load shows one group, then ShowMixedValues blanks
// the controls whose fields differ among the edited groups. The craft count limits two other spin
// boxes: ApplyCount hands them the limit and remembers it in m_countMaximum for the next change.
// The status button has two paths, a dialog for planets and a table popup for other craft types.
constexpr int kCountRange = 9;
// With a craft count of 0, "On:" and "Personal:" take any byte.
constexpr int kAnyByte = 255;

// A count of 3 gives 3, a count of 0 gives 255. The wide range lets Load show a nonzero stored
// value in a group whose count is 0.
int SpinMaximumFor(int count) { return count == 0 ? kAnyByte : count; }

// The limit is in bytes and is applied after the conversion, where one character is one byte:
// "Cargo" with a capacity of 4 becomes "Carg". The capacity must not be negative, since the cast
// would turn it into a huge limit.
std::string Cut(const QString& text, int capacity) {
  std::string bytes = shell::ToLatin1(text);
  if (bytes.size() > static_cast<size_t>(capacity)) bytes.resize(static_cast<size_t>(capacity));
  return bytes;
}

QFrame* Panel(const QString& name, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

}  // namespace

GeneralPage::GeneralPage(GroupContext& context, QWidget* parent)
    : GroupTab(context, QStringLiteral("General"), parent) {
  ChoicePopup& choices = m_context.choices;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  for (int i = 0; i < 3; ++i) {
    // Index 0 holds PGrpGen1, so names run one ahead of indexes.
    m_panels[static_cast<size_t>(i)] = Panel(QStringLiteral("PGrpGen%1").arg(i + 1), this);
    column->addWidget(m_panels[static_cast<size_t>(i)]);
  }
  column->addStretch(1);

  // Makes a button, attaches its click handler to the popup and registers it with the page, so
  // that no choice button misses one of these steps.
  auto choice = [&](const QString& name, QWidget* panel, std::function<void()> click) {
    auto* button = new ChoiceButton(name, panel);
    choices.Attach(*button, std::move(click));
    AddControl(*button);
    return button;
  };
  auto spin = [&](const QString& name, int max, QWidget* panel) {
    auto* box = new RangeSpinBox(name, 0, max, panel);
    AddControl(*box);
    return box;
  };
  auto edit = [&](const QString& name, QWidget* panel) {
    auto* box = new LimitedEdit(name, store::layout::kCargoCapacity, panel);
    AddControl(*box);
    return box;
  };
  auto label = [&](const QString& name, const QString& text, QWidget* panel) {
    return new LabelPanel(name, text, panel);
  };
  auto table = [this](ChoiceButton*& button, V::TVocabularyTable rows) {
    // The button is captured by reference because the member is still unset when table(m_beam,
    // ...) is evaluated: its value comes from the very choice() call that takes this handler. A
    // copy of the pointer would stay null. The argument must therefore be a member, never a local,
    // since the handler outlives the constructor.
    return [this, &button, rows] { ShowTable(*button, rows); };
  };

  // PGrpGen1: name, craft type, count, waves, personal, beam, IFF, warheads.
  QFrame* p1 = m_panels[0];
  auto* g1 = new QGridLayout(p1);
  m_name = new LimitedEdit(QStringLiteral("EName"), kTypedNameLength, p1);
  AddControl(*m_name);
  m_type = choice(QStringLiteral("BType"), p1, [this] {
    m_context.choices.SetButton(m_type);
    m_context.choices.ShowCraftTypes();
  });
  m_count = spin(QStringLiteral("SCnt"), kCountRange, p1);
  m_waves = spin(QStringLiteral("SWav"), kCountRange, p1);
  m_personal = spin(QStringLiteral("Sper"), kCountRange, p1);
  m_beam = choice(QStringLiteral("BBeam"), p1, table(m_beam, V::BeamTable));
  // The IFF table is fetched from the vocabulary at each click instead of being captured once like
  // the fixed tables, so the list follows what the vocabulary holds then.
  m_iff = choice(QStringLiteral("Biff"), p1, [this] { ShowTable(*m_iff, m_context.vocabulary.IffTable()); });
  m_warhead = choice(QStringLiteral("BMiss"), p1, table(m_warhead, V::WarheadTable));
  LabelPanel* pName = label(QStringLiteral("PName"), tr("Group Name:"), p1);
  LabelPanel* pCount = label(QStringLiteral("PCount"), tr("Count:"), p1);
  LabelPanel* pWave = label(QStringLiteral("PWave"), tr("Waves:"), p1);
  LabelPanel* pPer = label(QStringLiteral("PPer"), tr("Personal:"), p1);
  LabelPanel* pIff = label(QStringLiteral("Piff"), tr("IFF:"), p1);
  LabelPanel* pWar = label(QStringLiteral("PWar"), tr("Warheads:"), p1);
  g1->addWidget(pName, 0, 0);
  g1->addWidget(m_name, 0, 1, 1, 3);
  g1->addWidget(m_type, 0, 4, 1, 2);
  g1->addWidget(pCount, 1, 0);
  g1->addWidget(m_count, 1, 1);
  g1->addWidget(pWave, 1, 2);
  g1->addWidget(m_waves, 1, 3);
  g1->addWidget(pPer, 1, 4);
  g1->addWidget(m_personal, 1, 5);
  g1->addWidget(pIff, 2, 0);
  g1->addWidget(m_iff, 2, 1);
  g1->addWidget(pWar, 2, 2);
  g1->addWidget(m_warhead, 2, 3);
  g1->addWidget(m_beam, 2, 4, 1, 2);

  // PGrpGen2: cargo, special cargo, the craft carrying it, or a random one.
  QFrame* p2 = m_panels[1];
  auto* g2 = new QGridLayout(p2);
  m_cargo = edit(QStringLiteral("ECargo"), p2);
  m_special = edit(QStringLiteral("ESpecial"), p2);
  m_on = spin(QStringLiteral("Son"), kCountRange, p2);
  m_random = new QCheckBox(tr("Random"), p2);
  m_random->setObjectName(QStringLiteral("SRandom"));
  AddControl(*m_random);
  LabelPanel* pCargo = label(QStringLiteral("PCargo"), tr("Cargo:"), p2);
  LabelPanel* pSpec = label(QStringLiteral("PSpec"), tr("Special Cargo:"), p2);
  LabelPanel* pOn = label(QStringLiteral("Pon"), tr("On:"), p2);
  g2->addWidget(pCargo, 0, 0);
  g2->addWidget(m_cargo, 0, 1, 1, 3);
  g2->addWidget(pSpec, 1, 0);
  g2->addWidget(m_special, 1, 1);
  g2->addWidget(pOn, 1, 2);
  g2->addWidget(m_on, 1, 3);
  g2->addWidget(m_random, 1, 4);

  // PGrpGen3: status, pilot skill, markings, difficulty, supergroup, formation, orders.
  QFrame* p3 = m_panels[2];
  auto* g3 = new QGridLayout(p3);
  m_status = choice(QStringLiteral("BStat"), p3, [this] { BStatClick(); });
  m_pilot = choice(QStringLiteral("BPilot"), p3, table(m_pilot, V::PilotSkillTable));
  m_markings = choice(QStringLiteral("BMark"), p3, table(m_markings, V::MarkingTable));
  m_difficulty = choice(QStringLiteral("BSet"), p3, table(m_difficulty, V::DifficultyTable));
  m_supergroup = spin(QStringLiteral("SGrp"), kCountRange, p3);
  m_formation = choice(QStringLiteral("BForm"), p3, table(m_formation, V::FormationTable));
  m_orders = new QCheckBox(tr("Responds to orders"), p3);
  m_orders->setObjectName(QStringLiteral("COrder"));
  AddControl(*m_orders);
  g3->addWidget(label(QStringLiteral("PStatus"), tr("Status:"), p3), 0, 0);
  g3->addWidget(m_status, 0, 1);
  g3->addWidget(label(QStringLiteral("PAI"), tr("Pilot Skill:"), p3), 0, 2);
  g3->addWidget(m_pilot, 0, 3);
  g3->addWidget(label(QStringLiteral("PMark"), tr("Markings:"), p3), 1, 0);
  g3->addWidget(m_markings, 1, 1);
  g3->addWidget(label(QStringLiteral("PDiff"), tr("Difficulty Settings:"), p3), 1, 2);
  g3->addWidget(m_difficulty, 1, 3);
  LabelPanel* pGrp = label(QStringLiteral("PGrp"), tr("Supergroup:"), p3);
  g3->addWidget(pGrp, 2, 0);
  g3->addWidget(m_supergroup, 2, 1);
  g3->addWidget(label(QStringLiteral("PForm"), tr("Formation:"), p3), 2, 2);
  g3->addWidget(m_formation, 2, 3);
  g3->addWidget(m_orders, 3, 0, 1, 4);

  // The planet picker is built when a planet's status is first chosen (PlanetPicker).

  connect(m_name, &QLineEdit::textChanged, this, &GeneralPage::ENameChange);
  // The count has its own handler instead of BindSpin, because a new count can also change "On:"
  // and "Personal:".
  connect(m_count, &QSpinBox::valueChanged, this, &GeneralPage::SCntChange);
  connect(m_random, &QCheckBox::toggled, this, &GeneralPage::SRandomClick);
  BindSpin(*m_waves, &store::TGroupRecord::Waves);
  // This box and m_on are bound on their own, which is why SCntChange blocks their signals while
  // it adjusts them.
  BindSpin(*m_personal, &store::TGroupRecord::PlayerCraft);
  BindSpin(*m_on, &store::TGroupRecord::SpecialCraft);
  BindSpin(*m_supergroup, &store::TGroupRecord::Supergroup);
  const auto typedText = [this](LimitedEdit* box, std::string store::TGroupRecord::*field) {
    connect(box, &QLineEdit::textChanged, this, [this, box, field] {
      // The text is cut and captured when the signal arrives, so the function carries plain bytes
      // and does not read the edit box again.
      Typed(*box, [field, text = Cut(box->text(), store::layout::kCargoCapacity)](store::TGroupRecord& g) {
        g.*field = text;
      });
    });
  };
  typedText(m_cargo, &store::TGroupRecord::Cargo);
  typedText(m_special, &store::TGroupRecord::SpecialCargo);
  BindCheck(*m_orders, &store::TGroupRecord::RespondsToOrders);
  // A check box showing groups that differ goes from that state to checked without a toggle
  // (clicked or set by code): that sets the value; to unchecked it toggles as usual.
  for (QCheckBox* box : {m_orders, m_random}) {
    connect(box, &QCheckBox::stateChanged, this, [this, box](int state) {
      // Tristate is the mark of a box with mixed values. An ordinary box leaves here and is
      // handled by its toggled signal alone, so a click is not stored twice.
      if (!box->isTristate() || state == Qt::PartiallyChecked) return;
      // The mixed state ends with the first choice; from then on clicks alternate between checked
      // and unchecked.
      box->setTristate(false);
      if (state != Qt::Checked) return;
      // The random box goes through SRandomClick because "On:" has to be disabled as well.
      if (box == m_random)
        SRandomClick(true);
      else
        Commit(*m_orders, [](store::TGroupRecord& g) { g.RespondsToOrders = true; });
    });
  }
  BindChoice(*m_type, &store::TGroupRecord::CraftType);
  BindChoice(*m_beam, &store::TGroupRecord::Beam);
  BindChoice(*m_iff, &store::TGroupRecord::Iff);
  BindChoice(*m_warhead, &store::TGroupRecord::Warhead);
  BindChoice(*m_status, &store::TGroupRecord::Status);
  BindChoice(*m_pilot, &store::TGroupRecord::PilotSkill);
  BindChoice(*m_markings, &store::TGroupRecord::Markings);
  BindChoice(*m_difficulty, &store::TGroupRecord::ArrivalDifficulty);
  BindChoice(*m_formation, &store::TGroupRecord::Formation);

  // Label panels move the focus to their field (PNameClick, PCargoClick, PSpecialClick,
  // Panel11Click, Panel17Click, Panel20Click, Panel19Click, Panel10Click).
  for (auto [panel, box] : {std::pair{pName, m_name}, std::pair{pCargo, m_cargo}, std::pair{pSpec, m_special}}) {
    // Selecting the whole text lets the next key replace it.
    connect(panel, &LabelPanel::Clicked, box, [box] {
      box->setFocus(Qt::MouseFocusReason);
      box->selectAll();
    });
  }
  for (auto [panel, box] : {std::pair{pCount, m_count}, std::pair{pWave, m_waves}, std::pair{pGrp, m_supergroup}})
    connect(panel, &LabelPanel::Clicked, box, [box] { box->setFocus(Qt::MouseFocusReason); });
  // These two fields can be disabled, "Personal:" by the craft type and "On:" by the random box,
  // so the state is tested at each click.
  for (auto [panel, box] : {std::pair{pPer, m_personal}, std::pair{pOn, m_on}})
    connect(panel, &LabelPanel::Clicked, box, [this, box] { FocusIfEnabled(*box); });

  choices.SetGroupIdentityButtons(m_type, m_iff);
  choices.SetPersonalSpin(m_personal);
}

// Works for any vocabulary table: the button is named first, then all rows of the table are
// offered.
void GeneralPage::ShowTable(ChoiceButton& button, vocabulary::TVocabularyTable table) {
  m_context.choices.SetButton(&button);
  m_context.choices.ShowTableChoice(table, static_cast<int>(table.size()));
}

void GeneralPage::FocusPersonal() {
  m_personal->setFocus(Qt::OtherFocusReason);
  m_personal->selectAll();
}

void GeneralPage::FocusIfEnabled(QWidget& control) {
  if (control.isEnabled()) control.setFocus(Qt::MouseFocusReason);
}

// Shows group k, or leaves the page as it is when there is no such group. The steps depend on
// their order, above all the count before the two boxes it limits.
void GeneralPage::Load(int k) {
  const store::TGroupRecord* group = Group(k);
  if (!group) return;
  const store::TGroupRecord& g = *group;
  const auto silenced = SilenceControls();

  // Clears the mark that an earlier mixed selection may have left, so both boxes are plain
  // two-state boxes before their values are set.
  m_orders->setTristate(false);
  m_random->setTristate(false);
  m_name->SetStoredText(shell::Latin1(g.Name));
  m_type->SetChoice(CodeCaption(V::CraftTypeTable, g.CraftType), g.CraftType);
  // A group whose craft type is not a player craft cannot have "Personal:" edited, though its
  // stored value is still shown.
  m_personal->setEnabled(IsPlayerCraftType(g.CraftType));
  m_count->ShowStored(g.CraftCount);
  // The limits must be those of this group before its values are shown. ApplyCount may also alter
  // what the two boxes still hold from the previous group; the ShowStored calls for "Personal:"
  // and "On:" below replace that with the stored values.
  ApplyCount(g.CraftCount);
  m_waves->ShowStored(g.Waves);
  m_personal->ShowStored(g.PlayerCraft);
  m_beam->SetChoice(CodeCaption(V::BeamTable, g.Beam), g.Beam);
  m_iff->SetChoice(CodeCaption(m_context.vocabulary.IffTable(), g.Iff), g.Iff);
  m_warhead->SetChoice(CodeCaption(V::WarheadTable, g.Warhead), g.Warhead);
  m_cargo->SetStoredText(shell::Latin1(g.Cargo));
  m_special->SetStoredText(shell::Latin1(g.SpecialCargo));
  m_on->ShowStored(g.SpecialCraft);
  m_random->setChecked(g.RandomSpecial);
  m_on->setEnabled(!g.RandomSpecial);
  // The same status byte has two readings: a planet type when the craft type is a planet,
  // otherwise a row of the status table.
  const QString status = g.CraftType == kPlanetCraft ? shell::Latin1(PlanetStatusCaption(g.Status))
                                                     : CodeCaption(V::StatusTable, g.Status);
  m_status->SetChoice(status, g.Status);
  m_pilot->SetChoice(CodeCaption(V::PilotSkillTable, g.PilotSkill), g.PilotSkill);
  m_markings->SetChoice(CodeCaption(V::MarkingTable, g.Markings), g.Markings);
  m_difficulty->SetChoice(CodeCaption(V::DifficultyTable, g.ArrivalDifficulty), g.ArrivalDifficulty);
  m_supergroup->ShowStored(g.Supergroup);
  m_formation->SetChoice(CodeCaption(V::FormationTable, g.Formation), g.Formation);
  m_orders->setChecked(g.RespondsToOrders);
  // Comes last because it blanks controls that the lines above have just filled.
  ShowMixedValues();
}

// Does nothing for fewer than two groups, where no value can differ.
void GeneralPage::ShowMixedValues() {
  const std::vector<int> groups = EditedGroups();
  if (groups.size() < 2) return;
  // Compares the other groups with the first one, which is enough: if groups 2, 5 and 7 hold 1, 1
  // and 4, the last comparison finds the difference. The pointer to member lets it serve text,
  // numbers and flags alike.
  const auto differs = [&](auto field) {
    const auto& first = Tables().GroupTable[static_cast<size_t>(groups.front())].*field;
    return std::any_of(groups.begin() + 1, groups.end(),
                       [&](int k) { return !(Tables().GroupTable[static_cast<size_t>(k)].*field == first); });
  };
  // Blanking a control must not count as an edit, or the blank would be written to the groups.
  const auto silenced = SilenceControls();
  using R = store::TGroupRecord;
  for (auto [box, field] :
       {std::pair{m_name, &R::Name}, std::pair{m_cargo, &R::Cargo}, std::pair{m_special, &R::SpecialCargo}})
    if (differs(field)) box->SetStoredText(QString());
  // Only the caption is emptied. The code stays, so BStatClick can still tell from m_type whether
  // the group shown is a planet.
  for (auto [button, field] : {std::pair{m_type, &R::CraftType}, std::pair{m_beam, &R::Beam}, std::pair{m_iff, &R::Iff},
                               std::pair{m_warhead, &R::Warhead}, std::pair{m_status, &R::Status},
                               std::pair{m_pilot, &R::PilotSkill}, std::pair{m_markings, &R::Markings},
                               std::pair{m_difficulty, &R::ArrivalDifficulty}, std::pair{m_formation, &R::Formation}})
    if (differs(field)) button->SetChoice(QString(), button->Code());
  for (auto [spin, field] :
       {std::pair{m_count, &R::CraftCount}, std::pair{m_waves, &R::Waves}, std::pair{m_personal, &R::PlayerCraft},
        std::pair{m_on, &R::SpecialCraft}, std::pair{m_supergroup, &R::Supergroup}})
    if (differs(field))
      if (auto* text = spin->findChild<QLineEdit*>()) text->clear();  // the value stays the current group's
  for (auto [box, field] : {std::pair{m_orders, &R::RespondsToOrders}, std::pair{m_random, &R::RandomSpecial}}) {
    if (!differs(field)) continue;
    // The tristate flag is also what the stateChanged handler in the constructor tests to
    // recognize a mixed box.
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  }
}

void GeneralPage::ENameChange() {
  // The name is cut to the capacity of the stored field, which is a separate limit from the typing
  // length given to the edit box.
  Typed(*m_name, [name = Cut(m_name->text(), store::layout::kNameCapacity)](store::TGroupRecord& g) { g.Name = name; });
}

// Moves the limit of "On:" and "Personal:" to a new count. With a limit of 4, "On:" at 4 follows a
// new count of 6 up to 6, while "On:" at 2 stays 2; a new count of 1 brings either down to 1.
// "Personal:" is lowered in the same way but never raised.
void GeneralPage::ApplyCount(int count) {
  // Read first, because the lines below replace the old limit and a smaller range may itself pull
  // the value down.
  const bool onAtMaximum = m_on->value() == m_countMaximum;
  m_countMaximum = count;
  m_on->SetRangeMaximum(SpinMaximumFor(count));
  // Needed for a count of 0, where the range goes up to 255 and so does not lower the value by
  // itself.
  if (m_on->value() > count) m_on->setValue(count);
  if (onAtMaximum) m_on->setValue(count);
  m_personal->SetRangeMaximum(SpinMaximumFor(count));
  if (m_personal->value() > count) m_personal->setValue(count);
}

// With one group edited, a new count can change three fields of the record; with several, it
// changes only the count.
void GeneralPage::SCntChange() {
  if (EditedGroups().size() > 1) {
    // Set on several groups, the count alone: each group keeps its own "On:" and "Personal:".
    Typed(*m_count,
          [count = m_count->StoredValue()](store::TGroupRecord& g) { g.CraftCount = static_cast<uint8_t>(count); });
    return;
  }
  // The count bounds "On:" and "Personal:": what they show then is what the group holds.
  {
    // Both boxes are bound to fields of their own. Unblocked, ApplyCount's adjustments would be
    // sent as separate edits beside the one below.
    const QSignalBlocker quietOn(m_on);
    const QSignalBlocker quietPersonal(m_personal);
    ApplyCount(m_count->StoredValue());
  }
  // The values are read after ApplyCount, so the record receives the adjusted numbers, all three
  // in one edit.
  Typed(*m_count, [count = m_count->StoredValue(), on = m_on->StoredValue(),
                   personal = m_personal->StoredValue()](store::TGroupRecord& g) {
    g.CraftCount = static_cast<uint8_t>(count);
    g.SpecialCraft = static_cast<uint8_t>(on);
    g.PlayerCraft = static_cast<uint8_t>(personal);
  });
}

// Random turns "On:" off as a control, but the stored SpecialCraft number is left as it was.
void GeneralPage::SRandomClick(bool random) {
  m_on->setEnabled(!random);
  Commit(*m_random, [random](store::TGroupRecord& g) { g.RandomSpecial = random; });
}

// The first call makes the picker and later calls return the same one. The page is its parent and
// deletes it.
TPlanet& GeneralPage::PlanetPicker() {
  if (!m_planet) m_planet = new TPlanet(this);
  return *m_planet;
}

void GeneralPage::BStatClick() {
  // ShowTable names the button itself, so this call matters for the planet path, where PopupPoint
  // is asked for a position.
  m_context.choices.SetButton(m_status);
  // The test uses the code held by the type button, so it follows the craft type shown on the
  // page.
  if (m_type->Code() != kPlanetCraft) {
    ShowTable(*m_status, V::StatusTable);
    return;
  }
  TPlanet& planet = PlanetPicker();
  planet.move(m_context.choices.PopupPoint());
  // If runModal is set, it runs the dialog in place of exec, and its result is read in the same
  // way.
  const int result = m_context.runModal ? m_context.runModal(planet) : planet.exec();
  // Closed without a planet button: the status stays.
  if (result < 1 || result > TPlanet::kPlanetTypes) return;
  // Results start at 1 because 0 is what a rejected dialog returns. A result of 3 therefore means
  // status 2.
  const int type = result - 1;
  // Compared before SetChoice overwrites the old code.
  const bool changed = m_status->Code() != type;
  // SetChoice does not emit CodeChosen, so the binding made with BindChoice stays quiet and the
  // commit has to be made here.
  m_status->SetChoice(shell::Latin1(PlanetStatusCaption(static_cast<uint8_t>(type))), type);
  if (changed) Commit(*m_status, [type](store::TGroupRecord& g) { g.Status = static_cast<uint8_t>(type); });
}

}  // namespace orlu::groups
