// MissionPage: the three tabs of the Mission page, their load and store steps and handlers.
#include "mission/mission_page.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "mission/field_edit.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"
#include "widgets/latin1.h"
#include "widgets/list_popup.h"
#include "widgets/trigger_row.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitMissionResources() { Q_INIT_RESOURCE(mission); }

namespace orlu::mission {
namespace {

constexpr int kMessageLineHeight = 16;

// The names of the steps made in the page's controls, where their own captions do not name them.
constexpr shell::StepName kStepNames[] = {
    {"PGoal1", "Global Goal"},    {"PGoal2", "Global Goal"},   {"SGAnd", "AND/OR"},
    {"SGor", "AND/OR"},           {"EMsg", "Message Text"},    {"PMEC1", "Message Trigger"},
    {"PMEC2", "Message Trigger"}, {"ECM1", "Completion Text"}, {"ECM2", "Completion Text"},
    {"EBlue", "Faction Name"},    {"EPurple", "Faction Name"}, {"ERed", "Faction Name"},
};

QToolButton* SpeedButton(const char* name, const QString& caption, QButtonGroup& group, int id, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  group.addButton(button, id);
  return button;
}

}  // namespace

MissionPage::MissionPage(shell::EditorContext& context, const MissionPageParts& parts,
                         std::function<void()> factionNamesStored)
    : m_context(context),
      m_notebook(parts.notebook),
      m_factionNamesStored(std::move(factionNamesStored)),
      m_messages(store::layout::kMaxMessages) {
  InitMissionResources();  // the help topics, reachable before the page is built
  for (int i = 0; i < kMissionTabCount; ++i) m_tabs[static_cast<size_t>(i)] = parts.tabs[static_cast<size_t>(i)];
  m_context.listPopup.SetCommands(shell::MainPage::Mission, {QStringLiteral("Message"), [this] { InsertMessage(); },
                                                             [this] { AddMessage(); }, [this] { DeleteMessage(); },
                                                             [this] { MoveMessage(-1); }, [this] { MoveMessage(+1); }});
}

MissionPage::~MissionPage() = default;

// --- Building ---

void MissionPage::Build() {
  if (m_built) return;
  m_built = true;
  BuildGlobalGoals(*m_tabs[0]);
  BuildMessages(*m_tabs[1]);
  BuildCompletion(*m_tabs[2]);
  for (QWidget* tab : m_tabs) shell::NameSteps(*tab, kStepNames);
  m_shownTab = m_notebook.currentIndex();
  connect(&m_notebook, &QTabWidget::currentChanged, this, &MissionPage::XTabGenChange);
  LoadPage();
}

void MissionPage::BuildGlobalGoals(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);
  m_goal1 = new groups::TriggerRow(m_context.choices, {"PGoal1", "BGMod1", "BGDet1", "BGX1", "BGCon1"},
                                   groups::ConditionTable::Goal, &tab);
  m_goal2 = new groups::TriggerRow(m_context.choices, {"PGoal2", "BGMod2", "BGDet2", "BGX2", "BGCon2"},
                                   groups::ConditionTable::Goal, &tab);
  m_combination = new QButtonGroup(&tab);
  auto* combination = new QHBoxLayout;
  combination->addWidget(SpeedButton("SGAnd", QStringLiteral("AND"), *m_combination, 1, &tab));
  combination->addWidget(SpeedButton("SGor", QStringLiteral("OR"), *m_combination, 0, &tab));
  m_combination->button(1)->setChecked(true);
  connect(m_combination, &QButtonGroup::idClicked, this, [this](int id) {
    // A click that changes the set's combination is an edit.
    if ((id == 1) != m_shownAnd) m_context.modified.Edited(*m_combination->button(id));
    m_shownAnd = id == 1;
  });

  m_goalSets = new QButtonGroup(&tab);
  auto* sets = new QHBoxLayout;
  sets->addWidget(SpeedButton("gprim", QStringLiteral("Primary"), *m_goalSets, 0, &tab));
  sets->addWidget(SpeedButton("gsec", QStringLiteral("Secondary"), *m_goalSets, 1, &tab));
  sets->addWidget(SpeedButton("gbon", QStringLiteral("Bonus"), *m_goalSets, 2, &tab));
  m_goalSets->button(m_goalSet)->setChecked(true);
  connect(m_goalSets, &QButtonGroup::idClicked, this, &MissionPage::gprimClick);

  layout->addWidget(m_goal1);
  layout->addLayout(combination);
  layout->addWidget(m_goal2);
  layout->addStretch(1);
  layout->addLayout(sets);
  m_quiet.Add(*m_combination);
  m_quiet.Add(*m_goalSets);
}

void MissionPage::BuildMessages(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);
  m_ml = new QListWidget(&tab);
  m_ml->setObjectName(QStringLiteral("ML"));
  m_ml->setUniformItemSizes(true);
  m_ml->setSelectionMode(QAbstractItemView::SingleSelection);
  m_emsg = new FieldEdit(QStringLiteral("EMsg"), kTypedMessageLimit, &tab);
  m_message1 = new groups::TriggerRow(m_context.choices, {"PMEC1", "BMMod1", "BMDet1", "BMX1", "BMCon1"},
                                      groups::ConditionTable::Trigger, &tab);
  m_message2 = new groups::TriggerRow(m_context.choices, {"PMEC2", "BMMod2", "BMDet2", "BMX2", "BMCon2"},
                                      groups::ConditionTable::Trigger, &tab);
  layout->addWidget(m_ml, 1);
  layout->addWidget(m_emsg);
  layout->addWidget(m_message1);
  layout->addWidget(m_message2);
  for (QWidget* control : std::initializer_list<QWidget*>{m_ml, m_emsg, m_message1, m_message2})
    m_context.listPopup.Attach(*control);
  connect(m_ml, &QListWidget::itemSelectionChanged, this, &MissionPage::MLClick);
  connect(m_emsg, &FieldEdit::Edited, &m_context.modified, &shell::ModifiedState::chg);
  m_quiet.Add(*m_ml);
  m_quiet.Add(*m_emsg);
}

void MissionPage::BuildCompletion(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);
  m_ecm1 = new FieldEdit(QStringLiteral("ECM1"), kTypedCompletionLimit, &tab);
  m_ecm2 = new FieldEdit(QStringLiteral("ECM2"), kTypedCompletionLimit, &tab);
  m_outcomes = new QButtonGroup(&tab);
  auto* outcomes = new QHBoxLayout;
  outcomes->addWidget(SpeedButton("SCPrim", QStringLiteral("Primary"), *m_outcomes, 0, &tab));
  outcomes->addWidget(SpeedButton("SCSec", QStringLiteral("Secondary"), *m_outcomes, 2, &tab));
  outcomes->addWidget(SpeedButton("SCBad", QStringLiteral("Failure"), *m_outcomes, 4, &tab));
  m_outcomes->button(0)->setChecked(true);
  connect(m_outcomes, &QButtonGroup::idClicked, this, &MissionPage::SCPrimClick);

  auto* factions = new QGroupBox(QStringLiteral("Faction Names"), &tab);
  factions->setObjectName(QStringLiteral("PFaction"));
  auto* grid = new QGridLayout(factions);
  const std::array<std::pair<const char*, const char*>, 3> names = {
      {{"EBlue", "Blue"}, {"EPurple", "Purple"}, {"ERed", "Imperial 2"}}};
  for (int i = 0; i < 3; ++i) {
    auto* edit = new FieldEdit(QString::fromLatin1(names[static_cast<size_t>(i)].first), kTypedFactionLimit, factions);
    grid->addWidget(new QLabel(QString::fromLatin1(names[static_cast<size_t>(i)].second), factions), i, 0);
    grid->addWidget(edit, i, 1);
    m_factions[static_cast<size_t>(i)] = edit;
  }
  layout->addWidget(m_ecm1);
  layout->addWidget(m_ecm2);
  layout->addLayout(outcomes);
  layout->addWidget(factions);
  layout->addStretch(1);
  for (FieldEdit* edit : {m_ecm1, m_ecm2, m_factions[0], m_factions[1], m_factions[2]}) {
    connect(edit, &FieldEdit::Edited, &m_context.modified, &shell::ModifiedState::chg);
    m_quiet.Add(*edit);
  }
  m_quiet.Add(*m_outcomes);
}

// --- The file commands' steps ---

void MissionPage::ShowNewMission() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  LoadGlobalGoals();
  LoadMessageList();
  LoadCompletionTexts();
  LoadFactionNames();
}

void MissionPage::LoadPage() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  m_pair = 0;
  m_outcomes->button(0)->setChecked(true);
  ShowTables(false);
}

void MissionPage::ShowTables(bool keepMessage) {
  const shell::KeepModifiedFlag keep(m_context.modified);
  LoadGlobalGoals();
  const int current = CurrentMessage();
  LoadMessageList();
  if (keepMessage && current >= 0 && current < m_messages.Count()) {
    m_messages.Select(current);
    SelectMessageLine(current);
    ShowMessage(current);
  }
  LoadCompletionTexts();
  LoadFactionNames();
}

void MissionPage::ReloadPage() {
  if (!m_built) return;
  // The goal set and the outcome stay; ShowPlace puts back the rest.
  ShowTables(true);
}

shell::PagePlace MissionPage::Place() const { return {m_goalSet, CurrentMessage(), m_pair}; }

void MissionPage::ShowPlace(const shell::PagePlace& place) {
  if (!m_built || place.size() != 3) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  // Only shown: the tables already hold what the controls showed before.
  m_goalSet = std::clamp(place[0], 0, store::layout::goalset::kSetCount - 1);
  m_goalSets->button(m_goalSet)->setChecked(true);
  LoadGlobalGoals();
  const int message = std::min(place[1], m_messages.Count() - 1);
  m_messages.Select(message);
  SelectMessageLine(CurrentMessage());
  ShowMessage(CurrentMessage());
  m_pair = place[2] == 2 || place[2] == 4 ? place[2] : 0;
  LoadCompletionTexts();
}

Result<void> MissionPage::StorePage() {
  if (!m_built || !m_shown) return {};
  StoreGlobalGoals();
  if (Result<void> stored = StoreMessageList(); !stored) return stored;
  if (Result<void> stored = StoreCompletionTexts(); !stored) return stored;
  return StoreFactionNames();
}

void MissionPage::PageShown() {
  m_shown = true;
  if (!m_built) {
    Build();
  } else {
    ShowTables(true);
  }
}

Result<void> MissionPage::PageLeft() {
  Result<void> stored = StorePage();
  if (stored) m_shown = false;
  return stored;
}

void MissionPage::XTabGenChange(int index) {
  const int left = m_shownTab;
  m_shownTab = index;
  if (left != static_cast<int>(MissionTab::Completion) || index == left) return;
  Result<void> stored = StoreCompletionTexts();
  if (stored) stored = StoreFactionNames();
  if (!stored) {
    const QSignalBlocker quiet(&m_notebook);
    m_notebook.setCurrentIndex(left);
    m_shownTab = left;
    Report(stored.error());
  }
}

void MissionPage::Report(const Error& error) {
  m_context.prompts.ShowError(&m_context.window, shell::Latin1(error.message));
}

// --- Global goals ---

void MissionPage::LoadGlobalGoals() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  const store::MissionTables& tables = m_context.store.Tables();
  const auto& set = tables.GlobalGoalTriggers[static_cast<size_t>(m_goalSet)];
  m_goal1->ShowTrigger(set[0]);
  m_goal2->ShowTrigger(set[1]);
  m_shownAnd = tables.GlobalGoalAnd[static_cast<size_t>(m_goalSet)];
  m_combination->button(m_shownAnd ? 1 : 0)->setChecked(true);
}

void MissionPage::StoreGlobalGoals() {
  if (!m_built) return;
  store::MissionTables& tables = m_context.store.Tables();
  auto& set = tables.GlobalGoalTriggers[static_cast<size_t>(m_goalSet)];
  set[0] = m_goal1->ReadTrigger();
  set[1] = m_goal2->ReadTrigger();
  tables.GlobalGoalAnd[static_cast<size_t>(m_goalSet)] = m_combination->checkedId() == 1;
}

void MissionPage::gprimClick(int set) {
  StoreGlobalGoals();
  m_goalSet = set;
  LoadGlobalGoals();
}

// --- In-flight messages ---

void MissionPage::LoadMessageTriggers(int i) {
  const store::TMessageRecord& message = i >= 0 && i < store::layout::kMaxMessages
                                             ? m_context.store.Tables().MessageTable[static_cast<size_t>(i)]
                                             : store::NewMessageRecord();
  m_message1->ShowTrigger(message.Triggers[0]);
  m_message2->ShowTrigger(message.Triggers[1]);
}

void MissionPage::StoreMessageTriggers(int i) {
  if (i < 0 || i >= m_context.store.Tables().MessageCount) return;
  store::TMessageRecord& message = m_context.store.Tables().MessageTable[static_cast<size_t>(i)];
  message.Triggers[0] = m_message1->ReadTrigger();
  message.Triggers[1] = m_message2->ReadTrigger();
}

void MissionPage::RebuildMessageList() {
  const QSignalBlocker quiet(m_ml);
  m_ml->clear();
  const store::MissionTables& tables = m_context.store.Tables();
  for (int i = 0; i < tables.MessageCount; ++i) {
    auto* line = new QListWidgetItem(shell::Latin1(tables.MessageTable[static_cast<size_t>(i)].Text), m_ml);
    line->setSizeHint(QSize(0, kMessageLineHeight));
  }
}

void MissionPage::SelectMessageLine(int line) {
  const QSignalBlocker quiet(m_ml);
  m_ml->setCurrentRow(line);
  if (line < 0) m_ml->clearSelection();
}

void MissionPage::ShowMessage(int i) {
  const auto silenced = m_quiet.Silence();
  const store::MissionTables& tables = m_context.store.Tables();
  m_emsg->ShowStored(i >= 0 && i < tables.MessageCount ? tables.MessageTable[static_cast<size_t>(i)].Text
                                                       : std::string());
  LoadMessageTriggers(i);
}

void MissionPage::LoadMessageList() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  m_messages.Reset(m_context.store.Tables().MessageCount);
  RebuildMessageList();
  SelectMessageLine(CurrentMessage());
  ShowMessage(CurrentMessage());
}

Result<void> MissionPage::StoreCurrentMessage() {
  const int current = CurrentMessage();
  if (current < 0 || current >= m_context.store.Tables().MessageCount) return {};
  store::TMessageRecord& message = m_context.store.Tables().MessageTable[static_cast<size_t>(current)];
  if (Result<void> stored = m_emsg->StoreInto(message.Text, QStringLiteral("The message text")); !stored) return stored;
  StoreMessageTriggers(current);
  if (QListWidgetItem* line = m_ml->item(current)) {
    const QSignalBlocker quiet(m_ml);
    line->setText(shell::Latin1(message.Text));
  }
  return {};
}

Result<void> MissionPage::StoreMessageList() {
  if (!m_built) return {};
  return StoreCurrentMessage();
}

void MissionPage::MLClick() {
  const QList<QListWidgetItem*> selected = m_ml->selectedItems();
  const int line = selected.isEmpty() ? -1 : m_ml->row(selected.front());
  if (line < 0) {
    SelectMessageLine(CurrentMessage());  // the current message stays selected
    return;
  }
  if (const Result<void> stored = StoreCurrentMessage(); !stored) {
    SelectMessageLine(CurrentMessage());  // the text to mend stays on screen
    Report(stored.error());
    return;
  }
  m_messages.Select(line);
  ShowMessage(line);
  m_emsg->setFocus(Qt::OtherFocusReason);
  m_emsg->selectAll();
  SelectMessageLine(line);
}

void MissionPage::InsertMessage() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Insert Message"));
  if (!m_messages.HasCurrent()) {
    AddMessage();
    return;
  }
  if (const Result<void> stored = StoreCurrentMessage(); !stored) {
    Report(stored.error());
    return;
  }
  NewMessageAt(CurrentMessage());
}

void MissionPage::AddMessage() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Add Message"));
  if (const Result<void> stored = StoreCurrentMessage(); !stored) {
    Report(stored.error());
    return;
  }
  NewMessageAt(m_context.store.Tables().MessageCount);
}

void MissionPage::NewMessageAt(int at) {
  if (const Result<void> inserted = m_context.store.InsertMessageRecord(at); !inserted) {
    Report(inserted.error());
    return;
  }
  m_messages.Inserted(at);
  RebuildMessageList();
  SelectMessageLine(at);
  ShowMessage(at);
  m_context.modified.SetModified(true);
}

void MissionPage::DeleteMessage() {
  if (!m_built) return;
  const shell::CommandStep step(m_context.modified, tr("Delete Message"));
  const std::optional<int> at = m_messages.DeleteAt();
  if (!at) return;
  // The text and triggers on screen belong to the deleted message and go with it.
  m_context.store.DeleteMessageRecord(*at);
  m_messages.Deleted(*at);
  RebuildMessageList();
  SelectMessageLine(CurrentMessage());
  ShowMessage(CurrentMessage());
  m_context.modified.SetModified(true);
}

void MissionPage::MoveMessage(int step) {
  if (!m_built) return;
  const shell::CommandStep command(m_context.modified, step < 0 ? tr("Move Message Up") : tr("Move Message Down"));
  const std::optional<int> to = m_messages.MoveTo(step);
  if (!to) return;
  if (const Result<void> stored = StoreCurrentMessage(); !stored) {
    Report(stored.error());
    return;
  }
  const int from = CurrentMessage();
  if (const Result<void> moved = m_context.store.MoveMessageRecord(from, *to); !moved) {
    Report(moved.error());
    return;
  }
  m_messages.Moved(*to);
  RebuildMessageList();
  SelectMessageLine(*to);
  ShowMessage(*to);
  m_context.modified.SetModified(true);
}

// --- Completion texts and faction names ---

void MissionPage::LoadCompletionTexts() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  const auto& texts = m_context.store.Tables().CompletionTexts;
  m_ecm1->ShowStored(texts[static_cast<size_t>(m_pair)]);
  m_ecm2->ShowStored(texts[static_cast<size_t>(m_pair + 1)]);
  m_outcomes->button(m_pair)->setChecked(true);
}

Result<void> MissionPage::StoreCompletionTexts() {
  if (!m_built) return {};
  auto& texts = m_context.store.Tables().CompletionTexts;
  if (Result<void> stored = m_ecm1->StoreInto(texts[static_cast<size_t>(m_pair)], QStringLiteral("The first line"));
      !stored)
    return stored;
  return m_ecm2->StoreInto(texts[static_cast<size_t>(m_pair + 1)], QStringLiteral("The second line"));
}

void MissionPage::LoadFactionNames() {
  if (!m_built) return;
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  const auto& names = m_context.store.Tables().FactionNames;
  for (size_t i = 0; i < m_factions.size(); ++i) m_factions[i]->ShowStored(names[i]);
}

Result<void> MissionPage::StoreFactionNames() {
  if (!m_built) return {};
  auto& names = m_context.store.Tables().FactionNames;
  const auto before = names;
  for (size_t i = 0; i < m_factions.size(); ++i) {
    if (Result<void> stored = m_factions[i]->StoreInto(names[i], QStringLiteral("The faction name")); !stored)
      return stored;
  }
  if (names != before) {
    m_context.vocabulary.ApplyFactionNames(names);
    ShowIffCaptions();
    if (m_factionNamesStored) m_factionNamesStored();
  }
  return {};
}

void MissionPage::ShowIffCaptions() {
  // The rows are shown again as they stand, values not yet stored included: only captions change.
  const shell::KeepModifiedFlag keep(m_context.modified);
  const auto silenced = m_quiet.Silence();
  for (groups::TriggerRow* row : {m_goal1, m_goal2, m_message1, m_message2}) row->ShowTrigger(row->ReadTrigger());
}

void MissionPage::SCPrimClick(int pair) {
  const shell::KeepModifiedFlag keep(m_context.modified);
  if (const Result<void> stored = StoreCompletionTexts(); !stored) {
    const QSignalBlocker quiet(m_outcomes);
    m_outcomes->button(m_pair)->setChecked(true);
    Report(stored.error());
    return;
  }
  m_pair = pair;
  LoadCompletionTexts();
}

}  // namespace orlu::mission
