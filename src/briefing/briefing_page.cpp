// BriefingPage; see briefing_page.h.
#include "briefing/briefing_page.h"

#include <QTabWidget>

#include "briefing/briefing_commands_tab.h"
#include "briefing/briefing_preview_owner.h"
#include "briefing/briefing_questions_tab.h"
#include "briefing/briefing_texts_tabs.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "widgets/latin1.h"
#include "widgets/list_popup.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitBriefingResources() { Q_INIT_RESOURCE(briefing); }

namespace orlu::briefing {

namespace {

// The names of the steps made in the page's controls, where their own labels do not name them.
constexpr shell::StepName kStepNames[] = {
    {"SLength", "Briefing Length"}, {"ST", "Command Time"},  {"BCom", "Command"},    {"Stag", "Tag"},
    {"STX", "Tag Position"},        {"STY", "Tag Position"}, {"BCol", "Tag Colour"}, {"Smsg", "Briefing Text"},
    {"SX", "Map Position"},         {"SY", "Map Position"},  {"BPGrp", "Group"},     {"MTag", "Tag Text"},
    {"MMess", "Briefing Message"},  {"EA", "Question Text"},
};

}  // namespace

BriefingPage::BriefingPage(shell::EditorContext& context, QTabWidget& notebook, PreviewParts preview)
    : m_context(context),
      m_notebook(notebook),
      m_preview(std::make_unique<BriefingPreviewOwner>(context.settings, context.window, preview.open,
                                                       std::move(preview.showHelp),
                                                       [this] { return PreviewScript(); })) {
  InitBriefingResources();  // the help topics, reachable before the page is built
  shell::ListCommands commands{QStringLiteral("Command"),
                               [this] { InsertEvent(); },
                               [this] { AddEvent(); },
                               [this] { DeleteEvent(); },
                               [this] { MoveEvent(-1); },
                               [this] { MoveEvent(+1); },
                               [this] { return m_notebook.currentIndex() == static_cast<int>(BriefingTab::Commands); },
                               nullptr};
  m_context.listPopup.SetCommands(shell::MainPage::Briefing, std::move(commands));
  // A save may work the length out from the events: "Length:" shows what it wrote.
  connect(&m_context.document.Modified(), &shell::ModifiedState::modifiedChanged, this, [this] {
    if (m_built) m_commands->ShowLength();
  });
}

BriefingPage::~BriefingPage() {
  // The list commands and their tab check refer to this page.
  m_context.listPopup.SetCommands(shell::MainPage::Briefing, {});
}

void BriefingPage::Build() {
  if (m_built) return;
  m_built = true;
  QTabWidget& notebook = m_notebook;
  auto tab = [&notebook](BriefingTab t) -> QWidget& { return *notebook.widget(static_cast<int>(t)); };
  m_commands = std::make_unique<BriefingCommandsTab>(
      m_context, tab(BriefingTab::Commands), [this] { m_preview->Preview1Click(); },
      [this](int index) { m_preview->SeekToEvent(index); });
  m_tags = std::make_unique<BriefingTextsTab>(m_context, tab(BriefingTab::Tags), TextKind::Tags, m_refusing);
  m_messages =
      std::make_unique<BriefingTextsTab>(m_context, tab(BriefingTab::Messages), TextKind::Messages, m_refusing);
  m_questions = std::make_unique<BriefingQuestionsTab>(m_context, tab(BriefingTab::Questions));
  m_tab = notebook.currentIndex();
  connect(&notebook, &QTabWidget::currentChanged, this, &BriefingPage::XTabBrfChange);
  for (int i = 0; i < notebook.count(); ++i) shell::NameSteps(*notebook.widget(i), kStepNames);
}

int BriefingPage::CurrentEvent() const { return m_built ? m_commands->CurrentEvent() : -1; }

int BriefingPage::CurrentQuestion() const { return m_built ? m_questions->CurrentQuestion() : 0; }

// ---------------------------------------------------------------------------------------------
// The file commands' steps and the document

void BriefingPage::ShowNewMission() {
  if (!m_built) {
    m_preview->SourceChanged();
    return;
  }
  m_questions->ShowNewMission();
  LoadPage();
}

void BriefingPage::LoadPage() {
  m_preview->SourceChanged();  // another mission
  if (!m_built) return;
  m_tags->Load();
  m_messages->Load();
  m_questions->Load();
  m_commands->Load();
}

void BriefingPage::Reload() {
  m_tags->Load();
  m_messages->Load();
  m_questions->ShowPlace(m_questions->Kind(), m_questions->Number());
  m_commands->Reload();
}

bool BriefingPage::ShowProblemPlace(const checker::ProblemPlace& place, bool /*focusField*/) {
  if (place.Tab != checker::PlaceTab::BriefingEvent) return false;
  if (!m_built) {
    Build();
    LoadPage();
  }
  m_notebook.setCurrentIndex(static_cast<int>(BriefingTab::Commands));
  m_commands->ShowPlace(place.Event.value_or(0));
  return true;
}

void BriefingPage::PageShown() {
  if (!m_built) {
    Build();
    LoadPage();
  } else if (m_stale) {
    // Shown again: what changed the mission meanwhile is shown, keeping the event, the question and
    // the tab.
    Reload();
  }
  m_stale = false;
  m_shown = true;
  m_context.listPopup.Refresh();
}

Result<void> BriefingPage::PageLeft() {
  if (!m_built) return {};
  if (auto entered = m_commands->EnterFields(); !entered) return entered;
  if (BriefingTextsTab* rows = TooLongTab()) return rows->CheckRows();
  if (auto question = m_questions->CheckText(); !question) return question;
  m_shown = false;
  return {};
}

bool BriefingPage::Owns(const QObject* origin) const {
  if (!origin || !m_built) return false;
  return m_commands->Owns(origin) || m_tags->Owns(origin) || m_messages->Owns(origin) || m_questions->Owns(origin);
}

void BriefingPage::DocumentChanged(const shell::DocumentChange& change) {
  // The preview plays groups and names too: it follows every change.
  m_preview->SourceChanged();
  if (!m_built) return;
  // Not shown: it shows the mission anew when it is shown.
  if (!m_shown) {
    m_stale = true;
    return;
  }
  // An edit made here is shown already; the lines show the texts it may have changed.
  if (!Owns(change.origin) && change.Touches(shell::DocumentChange::Kind::Briefing)) {
    Reload();
    return;
  }
  m_commands->RefreshTexts();
}

shell::PagePlace BriefingPage::Place() const {
  if (!m_built) return {};
  return {m_commands->CurrentEvent(), m_questions->Kind(), m_questions->Number()};
}

void BriefingPage::ShowPlace(const shell::PagePlace& place) {
  if (!m_built || place.size() != 3) return;
  m_commands->ShowPlace(place[0]);
  m_questions->ShowPlace(place[1], place[2]);
}

BriefingScript BriefingPage::PreviewScript() const {
  const store::MissionStore& s = m_context.store;
  BriefingScript script = ScriptOf(s.Tables(), HeldRunningTime(s.Image(), s.Tables()));
  // What the rows show: the whole stored texts.
  script.Tags = TextsOf(s, TextKind::Tags);
  script.Strings = TextsOf(s, TextKind::Messages);
  return script;
}

// ---------------------------------------------------------------------------------------------
// The notebook and the list commands

BriefingTextsTab* BriefingPage::TooLongTab() const {
  for (BriefingTextsTab* tab : {m_tags.get(), m_messages.get()})
    if (tab->Rows().FirstTooLong() >= 0) return tab;
  return nullptr;
}

void BriefingPage::XTabBrfChange(int tab) {
  const int left = m_tab;
  m_tab = tab;
  m_context.listPopup.Refresh();
  if (m_refusing) return;
  if (BriefingTextsTab* rows = TooLongTab()) {
    // Back to the tab with the row that is too long.
    const Result<void> checked = rows->CheckRows();
    m_refusing = true;
    m_notebook.setCurrentIndex(left);
    m_tab = left;
    m_context.listPopup.Refresh();
    m_context.prompts.ShowError(&m_context.window, shell::ErrorText(checked.error()));
    m_refusing = false;
    rows->FocusTooLong();
  }
}

void BriefingPage::InsertEvent() {
  if (m_built) m_commands->InsertEvent();
}

void BriefingPage::AddEvent() {
  if (m_built) m_commands->AddEvent();
}

void BriefingPage::DeleteEvent() {
  if (m_built) m_commands->DeleteEvent();
}

void BriefingPage::MoveEvent(int step) {
  if (m_built) m_commands->MoveEvent(step);
}

}  // namespace orlu::briefing
