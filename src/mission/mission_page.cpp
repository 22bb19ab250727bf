// MissionPage: the three tabs of the Mission page, how they show the mission and write into it.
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
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "vocabulary/vocabulary.h"
#include "widgets/choice_button.h"
#include "widgets/latin1.h"
#include "widgets/list_popup.h"
#include "widgets/trigger_row.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitMissionResources() { Q_INIT_RESOURCE(mission); }

namespace orlu::mission {
namespace {

// Goes into the size hint in RebuildMessageList, paired with a width of 0, so a long message text
// does not widen the list.
constexpr int kMessageLineHeight = 16;

// The names of the steps made in the page's controls, where their own captions do not name them.
constexpr shell::StepName kStepNames[] = {
    {"PGoal1", "Global Goal"},    {"PGoal2", "Global Goal"},   {"SGAnd", "AND/OR"},
    {"SGor", "AND/OR"},           {"EMsg", "Message Text"},    {"PMEC1", "Message Trigger"},
    {"PMEC2", "Message Trigger"}, {"ECM1", "Completion Text"}, {"ECM2", "Completion Text"},
    {"EBlue", "Faction Name"},    {"EPurple", "Faction Name"}, {"ERed", "Faction Name"},
};

using Kind = shell::DocumentChange::Kind;

// The id given to the group is the value the handlers work with, not just a label: 1 and 0 stand
// for AND and OR, 0 to 2 are goal set indices, and 0, 2 and 4 are completion text indices. A
// QButtonGroup is exclusive by default, so pressing one button releases the others. The parent
// widget owns the button; the group merely refers to it.
QToolButton* SpeedButton(const char* name, const QString& caption, QButtonGroup& group, int id, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  group.addButton(button, id);
  return button;
}

// Calls `chosen` whenever one of the row's buttons takes a code from its popup.
template <class Chosen>
void OnChoice(groups::TriggerRow& row, QObject& receiver, Chosen chosen) {
  // The amount and condition buttons come as pointers and may be null, in which case they are
  // skipped; the two target buttons are references and exist in any row.
  for (groups::ChoiceButton* button :
       {row.AmountButton(), &row.TargetTypeButton(), &row.TargetButton(), row.ConditionButton()})
    if (button) QObject::connect(button, &groups::ChoiceButton::CodeChosen, &receiver, chosen);
}

}  // namespace

// Takes the tabs but creates no controls in them: Build does that the first time the page is shown
// or a problem on it is opened. Until then m_built is false, and the methods that touch controls
// return early or are reached only through controls that do not exist yet.
MissionPage::MissionPage(shell::EditorContext& context, const MissionPageParts& parts,
                         std::function<void()> factionNamesStored)
    : m_context(context),
      m_notebook(parts.notebook),
      m_factionNamesStored(std::move(factionNamesStored)),
      m_messages(store::layout::kMaxMessages) {
  InitMissionResources();  // the help topics, reachable before the page is built
  // The order of the parts matters: Build fills tab 0 with the global goals, 1 with the messages
  // and 2 with the completion texts, and the notebook's index is compared with MissionTab values
  // elsewhere.
  for (int i = 0; i < kMissionTabCount; ++i) m_tabs[static_cast<size_t>(i)] = parts.tabs[static_cast<size_t>(i)];
  SetListCommands();
}

MissionPage::~MissionPage() {
  // The list commands and their tab check refer to this page.
  m_context.listPopup.SetCommands(shell::MainPage::Mission, {});
}

// Called twice, from the constructor and again from Build. The commands capture this page, so the
// destructor has to replace them with an empty set before the page is gone.
void MissionPage::SetListCommands() {
  shell::ListCommands commands;
  commands.noun = QStringLiteral("Message");
  commands.insert = [this] { InsertMessage(); };
  commands.add = [this] { AddMessage(); };
  commands.remove = [this] { DeleteMessage(); };
  commands.moveUp = [this] { MoveMessage(-1); };
  commands.moveDown = [this] { MoveMessage(+1); };
  // The keys act on the messages only where the list is seen.
  commands.shown = [this] {
    return m_built && m_notebook.currentIndex() == static_cast<int>(MissionTab::InflightMessages);
  };
  // The message box exists only once BuildMessages has run, so the call from the constructor
  // cannot hand it over; the second call, at the end of Build, does.
  commands.listField = m_emsg;
  m_context.listPopup.SetCommands(shell::MainPage::Mission, std::move(commands));
}

// --- Building ---

void MissionPage::Build() {
  if (m_built) return;
  // Set before anything is loaded, because LoadPage and the loading methods it reaches return at
  // once while this is false; set after them, the first showing would leave the controls empty.
  m_built = true;
  BuildGlobalGoals(*m_tabs[0]);
  BuildMessages(*m_tabs[1]);
  BuildCompletion(*m_tabs[2]);
  for (QWidget* tab : m_tabs) shell::NameSteps(*tab, kStepNames);
  // Recorded before the signal is connected, since XTabGenChange takes m_shownTab as the tab being
  // left and checks that tab's texts.
  m_shownTab = m_notebook.currentIndex();
  connect(&m_notebook, &QTabWidget::currentChanged, this, &MissionPage::XTabGenChange);
  SetListCommands();
  LoadPage();
}

void MissionPage::BuildGlobalGoals(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);
  m_goal1 = new groups::TriggerRow(m_context.choices, {"PGoal1", "BGMod1", "BGDet1", "BGX1", "BGCon1"},
                                   groups::ConditionTable::Goal, &tab);
  m_goal2 = new groups::TriggerRow(m_context.choices, {"PGoal2", "BGMod2", "BGDet2", "BGX2", "BGCon2"},
                                   groups::ConditionTable::Goal, &tab);
  OnChoice(*m_goal1, *this, [this] { GoalTriggerChosen(0); });
  OnChoice(*m_goal2, *this, [this] { GoalTriggerChosen(1); });
  m_combination = new QButtonGroup(&tab);
  auto* combination = new QHBoxLayout;
  combination->addWidget(SpeedButton("SGAnd", QStringLiteral("AND"), *m_combination, 1, &tab));
  combination->addWidget(SpeedButton("SGor", QStringLiteral("OR"), *m_combination, 0, &tab));
  // Done before the connection below, so that the starting state does not arrive in
  // GoalCombinationChosen as an edit of the mission.
  m_combination->button(1)->setChecked(true);
  // Toggled, not clicked: a button put down by code (as accessibility tools do) is an edit too.
  connect(m_combination, &QButtonGroup::idToggled, this, [this](int id, bool down) {
    // A switch toggles two buttons, the one released and the one pressed; acting on the pressed
    // one alone handles the switch once.
    if (down) GoalCombinationChosen(id);
  });

  m_goalSets = new QButtonGroup(&tab);
  auto* sets = new QHBoxLayout;
  sets->addWidget(SpeedButton("gprim", QStringLiteral("Primary"), *m_goalSets, 0, &tab));
  sets->addWidget(SpeedButton("gsec", QStringLiteral("Secondary"), *m_goalSets, 1, &tab));
  sets->addWidget(SpeedButton("gbon", QStringLiteral("Bonus"), *m_goalSets, 2, &tab));
  m_goalSets->button(m_goalSet)->setChecked(true);
  connect(m_goalSets, &QButtonGroup::idToggled, this, [this](int id, bool down) {
    if (down) gprimClick(id);
  });

  layout->addWidget(m_goal1);
  layout->addLayout(combination);
  layout->addWidget(m_goal2);
  layout->addStretch(1);
  layout->addLayout(sets);
  // The groups and fields added to m_quiet are those held silent while the loading methods set
  // them from the tables. Without this, showing a mission would call the handlers as if the user
  // had made the choices. A new control whose signal leads to an edit belongs here too.
  m_quiet.Add(*m_combination);
  m_quiet.Add(*m_goalSets);
}

// One text box and two trigger rows serve all messages: they show the message selected in the
// list, and ShowMessage refills them whenever that changes.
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
  OnChoice(*m_message1, *this, [this] { MessageTriggerChosen(0); });
  OnChoice(*m_message2, *this, [this] { MessageTriggerChosen(1); });
  layout->addWidget(m_ml, 1);
  layout->addWidget(m_emsg);
  layout->addWidget(m_message1);
  layout->addWidget(m_message2);
  // The list popup is attached to the box and the trigger rows as well as to the list, so the
  // message commands can be reached from any of these four controls.
  for (QWidget* control : std::initializer_list<QWidget*>{m_ml, m_emsg, m_message1, m_message2})
    m_context.listPopup.Attach(*control);
  connect(m_ml, &QListWidget::itemSelectionChanged, this, &MissionPage::MLClick);
  connect(m_emsg, &FieldEdit::Edited, this, &MissionPage::EMsgChange);
  m_quiet.Add(*m_ml);
  m_quiet.Add(*m_emsg);
}

void MissionPage::BuildCompletion(QWidget& tab) {
  auto* layout = new QVBoxLayout(&tab);
  m_ecm1 = new FieldEdit(QStringLiteral("ECM1"), kTypedCompletionLimit, &tab);
  m_ecm2 = new FieldEdit(QStringLiteral("ECM2"), kTypedCompletionLimit, &tab);
  m_outcomes = new QButtonGroup(&tab);
  auto* outcomes = new QHBoxLayout;
  // The ids 0, 2 and 4 are the index of the outcome's first line in CompletionTexts, with its
  // second line right after it. Secondary has id 2, so its lines are entries 2 and 3. The id
  // becomes m_pair unchanged.
  outcomes->addWidget(SpeedButton("SCPrim", QStringLiteral("Primary"), *m_outcomes, 0, &tab));
  outcomes->addWidget(SpeedButton("SCSec", QStringLiteral("Secondary"), *m_outcomes, 2, &tab));
  outcomes->addWidget(SpeedButton("SCBad", QStringLiteral("Failure"), *m_outcomes, 4, &tab));
  m_outcomes->button(0)->setChecked(true);
  connect(m_outcomes, &QButtonGroup::idToggled, this, [this](int id, bool down) {
    if (down) SCPrimClick(id);
  });

  auto* factions = new QGroupBox(QStringLiteral("Faction Names"), &tab);
  factions->setObjectName(QStringLiteral("PFaction"));
  auto* grid = new QGridLayout(factions);
  const std::array<std::pair<const char*, const char*>, 3> names = {
      {{"EBlue", "Blue"}, {"EPurple", "Purple"}, {"ERed", "Imperial 2"}}};
  // The position in this list is also the index into FactionNames, used both by LoadFactionNames
  // and by FactionNameChange, so the order of the names must not change on its own.
  for (int i = 0; i < 3; ++i) {
    auto* edit = new FieldEdit(QString::fromLatin1(names[static_cast<size_t>(i)].first), kTypedFactionLimit, factions);
    grid->addWidget(new QLabel(QString::fromLatin1(names[static_cast<size_t>(i)].second), factions), i, 0);
    grid->addWidget(edit, i, 1);
    m_factions[static_cast<size_t>(i)] = edit;
    connect(edit, &FieldEdit::Edited, this, [this, i] { FactionNameChange(i); });
  }
  layout->addWidget(m_ecm1);
  layout->addWidget(m_ecm2);
  layout->addLayout(outcomes);
  layout->addWidget(factions);
  layout->addStretch(1);
  connect(m_ecm1, &FieldEdit::Edited, this, [this] { CompletionTextChange(0); });
  connect(m_ecm2, &FieldEdit::Edited, this, [this] { CompletionTextChange(1); });
  for (FieldEdit* edit : {m_ecm1, m_ecm2, m_factions[0], m_factions[1], m_factions[2]}) m_quiet.Add(*edit);
  m_quiet.Add(*m_outcomes);
}

// --- The file commands' steps and the document ---

void MissionPage::ShowNewMission() {
  // Unlike LoadPage, this keeps the completion outcome chosen on the page; both start at the first
  // message and keep the goal set.
  if (!m_built) return;
  ShowMission(0);
}

void MissionPage::LoadPage() {
  if (!m_built) return;
  m_pair = 0;
  ShowMission(0);
}

void MissionPage::ReloadPage() {
  if (!m_built) return;
  ShowMission(CurrentMessage());
}

// Refills all three tabs from the document's tables. The message index need not be valid:
// ShowMessageList brings it into the range of the list, so callers may pass an index from before
// the mission changed.
void MissionPage::ShowMission(int message) {
  LoadGlobalGoals();
  ShowMessageList(message);
  LoadCompletionTexts();
  LoadFactionNames();
}

// Edits made through buttons and list commands carry the page itself as their origin, while typed
// ones carry the field, so both count as own. The same test tells EndTyping whether the field
// being typed in belongs here. A null origin is nobody's, so such a change is shown like a foreign
// one.
bool MissionPage::IsOwnChange(const QObject* origin) const {
  if (origin == nullptr) return false;
  if (origin == this || origin == m_emsg || origin == m_ecm1 || origin == m_ecm2) return true;
  return std::find(m_factions.begin(), m_factions.end(), origin) != m_factions.end();
}

void MissionPage::DocumentChanged(const shell::DocumentChange& change) {
  // The page shows its own edits already; hidden, it shows the mission when it is shown again.
  if (!m_built || IsOwnChange(change.origin)) return;
  if (!m_shown) {
    m_stale = true;
    return;
  }
  switch (change.kind) {
    case Kind::Mission:
    case Kind::Structure:
      ShowMission(CurrentMessage());
      break;
    case Kind::GoalSets:
      LoadGlobalGoals();
      break;
    case Kind::Message:
      // A negative index stands for the message list as a whole. Otherwise one line is refreshed,
      // and the box and trigger rows follow only if that message is the current one.
      if (change.index < 0) {
        ShowMessageList(CurrentMessage());
      } else {
        ShowMessageLine(change.index);
        if (change.index == CurrentMessage()) ShowMessage(CurrentMessage());
      }
      break;
    case Kind::CompletionTexts:
      LoadCompletionTexts();
      break;
    case Kind::FactionNames:
      LoadFactionNames();
      ShowTriggerRows();  // the IFF names followed
      break;
    case Kind::Group:
      ShowTriggerRows();  // a group's label may name a target
      break;
    case Kind::Briefing:
      break;
  }
}

// The order of these three values is what ShowPlace reads back: goal set, message, completion
// pair.
shell::PagePlace MissionPage::Place() const { return {m_goalSet, CurrentMessage(), m_pair}; }

void MissionPage::ShowPlace(const shell::PagePlace& place) {
  if (!m_built || place.size() != 3) return;
  // A place may come from an earlier state of the mission, so its values are not taken as they
  // are: the goal set is clamped here, and the message later in ShowMessageList.
  m_goalSet = std::clamp(place[0], 0, store::layout::goalset::kSetCount - 1);
  // Only 0, 2 and 4 are the start of a pair and have a button in m_outcomes. Any other value, such
  // as 3, falls back to 0; otherwise LoadCompletionTexts would look for a button that does not
  // exist.
  m_pair = place[2] == 2 || place[2] == 4 ? place[2] : 0;
  // Shown or not, the page shows the mission at the place, so that it is there when shown.
  ShowMission(place[1]);
}

bool MissionPage::ShowProblemPlace(const checker::ProblemPlace& place, bool /*focusField*/) {
  using checker::PlaceTab;
  if (place.Tab != PlaceTab::GoalSet && place.Tab != PlaceTab::Message) return false;
  // Needed first, as ShowPlace does nothing on a page that is not built, and a problem can be
  // opened before the user has ever visited the page.
  Build();
  const bool goals = place.Tab == PlaceTab::GoalSet;
  m_notebook.setCurrentIndex(static_cast<int>(goals ? MissionTab::GlobalGoals : MissionTab::InflightMessages));
  // What the problem does not concern keeps its present value: a goal problem leaves the current
  // message, a message problem the goal set. A problem without a number leads to the first entry.
  ShowPlace(
      {goals ? place.GoalSet.value_or(0) : m_goalSet, goals ? CurrentMessage() : place.Message.value_or(0), m_pair});
  return true;
}

void MissionPage::PageShown() {
  m_shown = true;
  // No check of m_stale is needed on this path: DocumentChanged ignores changes until the page is
  // built, and Build loads the tables as they are now. A page built by ShowProblemPlace while
  // hidden does go on to that check.
  if (!m_built) {
    Build();
    return;
  }
  // Shown again, the page shows what changed the mission meanwhile.
  if (m_stale) ShowMission(CurrentMessage());
  m_stale = false;
}

// Gives the first text on the tab that is too long, or success. The global goals have no text
// boxes, so that tab passes, as does any index that is not a tab.
Result<void> MissionPage::TabTextsFit(int tab) const {
  if (!m_built) return {};
  if (tab == static_cast<int>(MissionTab::InflightMessages))
    return m_emsg->CheckFits(QStringLiteral("The message text"));
  if (tab != static_cast<int>(MissionTab::Completion)) return {};
  if (Result<void> fits = m_ecm1->CheckFits(QStringLiteral("The first line")); !fits) return fits;
  if (Result<void> fits = m_ecm2->CheckFits(QStringLiteral("The second line")); !fits) return fits;
  for (const FieldEdit* name : m_factions)
    if (Result<void> fits = name->CheckFits(QStringLiteral("The faction name")); !fits) return fits;
  return {};
}

Result<void> MissionPage::PageLeft() {
  if (!m_built || !m_shown) return {};
  // A text that does not fit stays on screen to be mended; nothing else is held here.
  for (int tab = 0; tab < kMissionTabCount; ++tab)
    if (Result<void> fits = TabTextsFit(tab); !fits) return fits;
  // Reached only when all texts fit. On a refusal the page still counts as shown, so
  // DocumentChanged goes on updating it at once instead of marking it stale.
  m_shown = false;
  return {};
}

// The notebook has already switched when this runs, so a refusal means switching back. m_shownTab
// still holds the tab left, and it changes only once the switch is accepted.
void MissionPage::XTabGenChange(int index) {
  const int left = m_shownTab;
  if (index != left) {
    if (const Result<void> fits = TabTextsFit(left); !fits) {
      {
        // Blocks the notebook's own signal while it goes back, so this method is not entered again
        // for the return. The block ends before the refresh and the message, which then find the
        // old tab in front.
        const QSignalBlocker quiet(&m_notebook);
        m_notebook.setCurrentIndex(left);
      }
      m_context.listPopup.Refresh();
      Report(fits.error());
      return;
    }
  }
  m_shownTab = index;
  // The list keys follow the tab shown.
  m_context.listPopup.Refresh();
}

void MissionPage::Report(const Error& error) {
  m_context.prompts.ShowError(&m_context.window, shell::ErrorText(error));
}

// Leaves a typing step alone when it belongs to a field outside this page, or when there is none.
void MissionPage::EndTyping() {
  if (IsOwnChange(m_context.document.TypingField())) m_context.document.EndTyping();
}

// --- Global goals ---

void MissionPage::LoadGlobalGoals() {
  if (!m_built) return;
  // Must stay a named variable: it keeps the controls silent until the method returns, and the
  // checks below would otherwise be taken for the user's choices.
  const auto silenced = m_quiet.Silence();
  const store::MissionTables& tables = m_context.document.Tables();
  const auto& set = tables.GlobalGoalTriggers[static_cast<size_t>(m_goalSet)];
  m_goalSets->button(m_goalSet)->setChecked(true);
  m_goal1->ShowTrigger(set[0]);
  m_goal2->ShowTrigger(set[1]);
  m_combination->button(tables.GlobalGoalAnd[static_cast<size_t>(m_goalSet)] ? 1 : 0)->setChecked(true);
}

// Changes what is shown, not the mission. The set is stored first, because LoadGlobalGoals reads
// m_goalSet to pick the triggers.
void MissionPage::gprimClick(int set) {
  m_goalSet = set;
  LoadGlobalGoals();
}

// Writes the whole trigger as the row shows it, whichever of its buttons was used. The document
// change carries this page as origin, so DocumentChanged does not redraw the row that made it.
void MissionPage::GoalTriggerChosen(int row) {
  const groups::TriggerRow* shown = row == 0 ? m_goal1 : m_goal2;
  const store::TTrigger trigger = shown->ReadTrigger();
  const auto set = static_cast<size_t>(m_goalSet);
  m_context.document.Edit(
      {Kind::GoalSets, -1, this}, shell::ModifiedState::StepNameOf(shown),
      [&](store::MissionTables& t) { t.GlobalGoalTriggers[set][static_cast<size_t>(row)] = trigger; });
}

void MissionPage::GoalCombinationChosen(int id) {
  const bool toAnd = id == 1;
  const auto set = static_cast<size_t>(m_goalSet);
  // Pressing the button that matches the mission already makes no step.
  if (m_context.document.Tables().GlobalGoalAnd[set] == toAnd) return;
  m_context.document.Edit({Kind::GoalSets, -1, this}, shell::ModifiedState::StepNameOf(m_combination->button(id)),
                          [&](store::MissionTables& t) { t.GlobalGoalAnd[set] = toAnd; });
}

// --- In-flight messages ---

void MissionPage::LoadMessageTriggers(int i) {
  const store::MissionTables& tables = m_context.document.Tables();
  // An index outside the list, as when there is no message, shows the triggers of a fresh record,
  // so the rows do not keep those of a message that is gone.
  const store::TMessageRecord& message =
      i >= 0 && i < tables.MessageCount ? tables.MessageTable[static_cast<size_t>(i)] : store::NewMessageRecord();
  m_message1->ShowTrigger(message.Triggers[0]);
  m_message2->ShowTrigger(message.Triggers[1]);
}

void MissionPage::RebuildMessageList() {
  // Clearing the list drops its selection, which would otherwise run MLClick in the middle of the
  // rebuild. The selection is not put back here: callers follow with SelectMessageLine.
  const QSignalBlocker quiet(m_ml);
  m_ml->clear();
  const store::MissionTables& tables = m_context.document.Tables();
  for (int i = 0; i < tables.MessageCount; ++i) {
    // Passing the list to the item's constructor appends the item and gives the list ownership of
    // it.
    auto* line = new QListWidgetItem(shell::Latin1(tables.MessageTable[static_cast<size_t>(i)].Text), m_ml);
    line->setSizeHint(QSize(0, kMessageLineHeight));
  }
}

void MissionPage::ShowMessageLine(int i) {
  const store::MissionTables& tables = m_context.document.Tables();
  if (i < 0 || i >= tables.MessageCount) return;
  if (QListWidgetItem* line = m_ml->item(i)) {
    const QSignalBlocker quiet(m_ml);
    line->setText(shell::Latin1(tables.MessageTable[static_cast<size_t>(i)].Text));
  }
}

void MissionPage::SelectMessageLine(int line) {
  const QSignalBlocker quiet(m_ml);
  m_ml->setCurrentRow(line);
  // A negative line means no message is current, and then the selection is cleared along with the
  // current row.
  if (line < 0) m_ml->clearSelection();
}

// ShowStored overwrites whatever the box holds, including a text too long to have been stored.
// That is why MLClick, NewMessageAt and MoveMessage check the text before they come here.
void MissionPage::ShowMessage(int i) {
  const auto silenced = m_quiet.Silence();
  const store::MissionTables& tables = m_context.document.Tables();
  const bool exists = i >= 0 && i < tables.MessageCount;
  m_emsg->ShowStored(exists ? tables.MessageTable[static_cast<size_t>(i)].Text : std::string());
  LoadMessageTriggers(i);
  // Without a message there is nothing to edit.
  for (QWidget* control : std::initializer_list<QWidget*>{m_emsg, m_message1, m_message2}) control->setEnabled(exists);
}

void MissionPage::ShowMessageList(int message) {
  const int count = m_context.document.Tables().MessageCount;
  m_messages.Reset(count);
  // An index past the end goes to the last message: asked for 5 in a list of 3, it selects 2. An
  // empty list selects nothing. m_messages is settled before the lines below, which go by
  // CurrentMessage.
  if (count > 0) m_messages.Select(std::clamp(message, 0, count - 1));
  RebuildMessageList();
  SelectMessageLine(CurrentMessage());
  ShowMessage(CurrentMessage());
}

void MissionPage::LoadMessageList() {
  if (!m_built) return;
  ShowMessageList(0);
}

void MissionPage::MLClick() {
  const QList<QListWidgetItem*> selected = m_ml->selectedItems();
  const int line = selected.isEmpty() ? -1 : m_ml->row(selected.front());
  if (line < 0) {
    SelectMessageLine(CurrentMessage());  // the current message stays selected
    return;
  }
  // Choosing the current message again skips the reload and just moves the focus to the text.
  if (line != CurrentMessage()) {
    if (const Result<void> fits = m_emsg->CheckFits(QStringLiteral("The message text")); !fits) {
      SelectMessageLine(CurrentMessage());  // the text to mend stays on screen
      Report(fits.error());
      return;
    }
    // The same box serves every message, so without this, typing in the next message could run on
    // in the step of the one before. It has to come before the box is refilled.
    EndTyping();  // the text typed is a step of its own message
    m_messages.Select(line);
    ShowMessage(line);
  }
  m_emsg->setFocus(Qt::OtherFocusReason);
  m_emsg->selectAll();
  SelectMessageLine(line);
}

void MissionPage::MessageTriggerChosen(int row) {
  const int j = CurrentMessage();
  const groups::TriggerRow* shown = row == 0 ? m_message1 : m_message2;
  const store::TTrigger trigger = shown->ReadTrigger();
  m_context.document.EditMessage(
      j, shell::ModifiedState::StepNameOf(shown),
      [&](store::TMessageRecord& m) { m.Triggers[static_cast<size_t>(row)] = trigger; }, this);
}

void MissionPage::EMsgChange() {
  const int j = CurrentMessage();
  // A text too long for the field is not stored; it stays on screen, marked, to be mended.
  if (j < 0 || j >= m_context.document.Tables().MessageCount || !m_emsg->Changed() || m_emsg->TooLong()) return;
  // StoreInto has nothing to refuse here, as a text too long was turned away above, so its result
  // is dropped and its name left empty. It also takes the new text as the box's stored one, so a
  // later Escape returns to the last text that fitted.
  m_context.document.Type(m_emsg, {Kind::Message, j}, shell::ModifiedState::StepNameOf(m_emsg),
                          [&](store::MissionTables& t) {
                            (void)m_emsg->StoreInto(t.MessageTable[static_cast<size_t>(j)].Text, QString());
                          });
  ShowMessageLine(j);
}

// The change carries this page as origin, so DocumentChanged skips it and the caller must redraw
// the list itself. On failure the error has been reported, and callers stop before touching
// m_messages or the list, which keeps both in line with the store.
bool MissionPage::RunListCommand(const QString& step,
                                 const std::function<Result<void>(store::MissionStore&)>& command) {
  if (const Result<void> done = m_context.document.Command({Kind::Structure, -1, this}, step, command); !done) {
    Report(done.error());
    return false;
  }
  return true;
}

void MissionPage::InsertMessage() {
  if (!m_built) return;
  // Without a current message the new one goes at the end.
  NewMessageAt(m_messages.HasCurrent() ? CurrentMessage() : m_messages.Count(), tr("Insert Message"));
}

void MissionPage::AddMessage() {
  if (!m_built) return;
  NewMessageAt(m_messages.Count(), tr("Add Message"));
}

// The text is checked before the store changes, because showing the new message replaces the box's
// content. An index equal to the count appends, which is what AddMessage passes.
void MissionPage::NewMessageAt(int at, const QString& step) {
  if (const Result<void> fits = m_emsg->CheckFits(QStringLiteral("The message text")); !fits) {
    Report(fits.error());
    return;
  }
  if (!RunListCommand(step, [at](store::MissionStore& s) { return s.InsertMessageRecord(at); })) return;
  // m_messages follows only after the store has accepted the record. The list is then rebuilt from
  // the tables, and the new message is selected and shown.
  m_messages.Inserted(at);
  RebuildMessageList();
  SelectMessageLine(at);
  ShowMessage(at);
}

void MissionPage::DeleteMessage() {
  if (!m_built) return;
  const std::optional<int> at = m_messages.DeleteAt();
  if (!at) return;
  // The text and triggers on screen belong to the deleted message and go with it.
  const int p = *at;
  if (!RunListCommand(tr("Delete Message"), [p](store::MissionStore& s) -> Result<void> {
        s.DeleteMessageRecord(p);
        return {};
      }))
    return;
  // Settles which message is current after the deletion, so the lines below ask CurrentMessage
  // again instead of using p, which may now lie past the end.
  m_messages.Deleted(p);
  RebuildMessageList();
  SelectMessageLine(CurrentMessage());
  ShowMessage(CurrentMessage());
}

void MissionPage::MoveMessage(int step) {
  if (!m_built) return;
  const std::optional<int> to = m_messages.MoveTo(step);
  if (!to) return;
  if (const Result<void> fits = m_emsg->CheckFits(QStringLiteral("The message text")); !fits) {
    Report(fits.error());
    return;
  }
  // Read before Moved changes the current message; the command needs both the old and the new
  // index.
  const int from = CurrentMessage();
  const int target = *to;
  if (!RunListCommand(step < 0 ? tr("Move Message Up") : tr("Move Message Down"),
                      [from, target](store::MissionStore& s) { return s.MoveMessageRecord(from, target); }))
    return;
  m_messages.Moved(target);
  RebuildMessageList();
  SelectMessageLine(target);
  ShowMessage(target);
}

// --- Completion texts and faction names ---

void MissionPage::LoadCompletionTexts() {
  if (!m_built) return;
  const auto silenced = m_quiet.Silence();
  const auto& texts = m_context.document.Tables().CompletionTexts;
  m_ecm1->ShowStored(texts[static_cast<size_t>(m_pair)]);
  m_ecm2->ShowStored(texts[static_cast<size_t>(m_pair + 1)]);
  m_outcomes->button(m_pair)->setChecked(true);
}

void MissionPage::LoadFactionNames() {
  if (!m_built) return;
  const auto silenced = m_quiet.Silence();
  const auto& names = m_context.document.Tables().FactionNames;
  for (size_t i = 0; i < m_factions.size(); ++i) m_factions[i]->ShowStored(names[i]);
}

void MissionPage::CompletionTextChange(int line) {
  FieldEdit* edit = line == 0 ? m_ecm1 : m_ecm2;
  if (!edit->Changed() || edit->TooLong()) return;
  // The outcome and the line together give the entry: for Secondary, m_pair is 2, so its second
  // line (1) is entry 3.
  const auto entry = static_cast<size_t>(m_pair + line);
  m_context.document.Type(edit, {Kind::CompletionTexts}, shell::ModifiedState::StepNameOf(edit),
                          [&](store::MissionTables& t) { (void)edit->StoreInto(t.CompletionTexts[entry], QString()); });
}

void MissionPage::FactionNameChange(int i) {
  FieldEdit* edit = m_factions[static_cast<size_t>(i)];
  if (!edit->Changed() || edit->TooLong()) return;
  m_context.document.Type(
      edit, {Kind::FactionNames}, shell::ModifiedState::StepNameOf(edit),
      [&](store::MissionTables& t) { (void)edit->StoreInto(t.FactionNames[static_cast<size_t>(i)], QString()); });
  // The IFF names follow the mission's names at once, here and on the group pages.
  m_context.vocabulary.ApplyFactionNames(m_context.document.Tables().FactionNames);
  // The names must be applied to the vocabulary first, since the rows are redrawn to show them.
  // The page does this itself because DocumentChanged skips changes that come from its own fields.
  ShowTriggerRows();
  if (m_factionNamesStored) m_factionNamesStored();
}

// Redraws the four trigger rows and leaves the text boxes alone, so a name being typed keeps its
// text and cursor.
void MissionPage::ShowTriggerRows() {
  if (!m_built) return;
  const store::MissionTables& tables = m_context.document.Tables();
  const auto& set = tables.GlobalGoalTriggers[static_cast<size_t>(m_goalSet)];
  m_goal1->ShowTrigger(set[0]);
  m_goal2->ShowTrigger(set[1]);
  LoadMessageTriggers(CurrentMessage());
}

// The button is already down when this runs. If a line is too long, the old outcome's button is
// pressed again with the group's signals blocked, and m_pair stays, so the buttons and the lines
// shown still agree.
void MissionPage::SCPrimClick(int pair) {
  if (pair == m_pair) return;
  Result<void> fits = m_ecm1->CheckFits(QStringLiteral("The first line"));
  if (fits) fits = m_ecm2->CheckFits(QStringLiteral("The second line"));
  if (!fits) {
    const QSignalBlocker quiet(m_outcomes);
    m_outcomes->button(m_pair)->setChecked(true);
    Report(fits.error());
    return;
  }
  // The two boxes are shared by the three outcomes, so the step has to end while m_pair still
  // names the outcome it was typed for. Only then does m_pair change, and LoadCompletionTexts
  // reads the new pair from it.
  EndTyping();  // the lines typed are a step of their own outcome
  m_pair = pair;
  LoadCompletionTexts();
}

}  // namespace orlu::mission
