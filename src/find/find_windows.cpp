// The Find and References windows.
#include "find/find_windows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "briefing/briefing_page.h"
#include "find/place_names.h"
#include "groups/group_editor.h"
#include "mission/mission_page.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitFindResources() { Q_INIT_RESOURCE(find); }

namespace orlu::find {
namespace {

// The store's searches and replacements take Latin-1 bytes, one for each character, so what is
// typed is converted before it gets there.
std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

// The type is tested first because the cast to QKeyEvent is valid only for key events. Key_Enter
// is the one on the keypad.
bool IsReturn(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QListWidget* NewList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFindD

TFindD::TFindD(shell::MissionDocument& document, std::function<void(const store::TextPlace&)> goTo,
               std::function<void()> showHelp, QWidget* parent)
    : QDialog(parent), m_document(document), m_goTo(std::move(goTo)) {
  setObjectName(QStringLiteral("TFindD"));
  setWindowTitle(tr("Find"));
  // The mission can be edited while this dialog is open, which is why it listens to the document's
  // changes below.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_find = new QLineEdit(this);
  m_find->setObjectName(QStringLiteral("FindText"));
  m_replace = new QLineEdit(this);
  m_replace->setObjectName(QStringLiteral("ReplaceText"));
  form->addRow(tr("&Find:"), m_find);
  form->addRow(tr("Replace &with:"), m_replace);
  layout->addLayout(form);
  m_case = new QCheckBox(tr("Match &case"), this);
  m_case->setObjectName(QStringLiteral("MatchCase"));
  layout->addWidget(m_case);
  m_list = NewList("FindList", this);
  layout->addWidget(m_list, 1);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("FindStatus"));
  m_status->setWordWrap(true);
  layout->addWidget(m_status);

  auto* buttons = new QDialogButtonBox(this);
  auto* replaceAll = buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole);
  replaceAll->setObjectName(QStringLiteral("ReplaceAllBtn"));
  // Push buttons in a dialog are auto-default unless told otherwise, so Return in a text field
  // could press Replace All. It is turned off for all three buttons.
  replaceAll->setAutoDefault(false);
  auto* help = buttons->addButton(QDialogButtonBox::Help);
  help->setAutoDefault(false);
  auto* close = buttons->addButton(QDialogButtonBox::Close);
  close->setAutoDefault(false);
  layout->addWidget(buttons);
  resize(420, 360);

  // Searching again at every keystroke and every change of case keeps m_places in step with the
  // fields, and ReplaceAllBtnClick relies on that when it tests whether there is anything to
  // replace.
  connect(m_find, &QLineEdit::textChanged, this, &TFindD::Refresh);
  connect(m_case, &QCheckBox::toggled, this, &TFindD::Refresh);
  connect(replaceAll, &QPushButton::clicked, this, &TFindD::ReplaceAllBtnClick);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(help, &QPushButton::clicked, this, [showHelp = std::move(showHelp)] {
    if (showHelp) showHelp();
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { GoToRow(m_list->row(item)); });
  m_list->installEventFilter(this);
  // A hidden dialog skips the search; Find1Click refreshes it before showing it again.
  connect(&m_document, &shell::MissionDocument::changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

// Rebuilds m_places and the list lines together, in the same order. GoToRow uses a row as an index
// into m_places, so neither may be changed without the other.
void TFindD::Refresh() {
  const store::MissionTables& tables = m_document.Tables();
  // The row number is kept, not the place, so after an edit the same row may stand for another
  // place. With row 4 current and only three places left, no row is restored.
  const int row = m_list->currentRow();
  m_places = store::FindTextPlaces(tables, Bytes(m_find->text()), m_case->isChecked());
  QStringList lines;
  lines.reserve(static_cast<int>(m_places.size()));
  for (const store::TextPlace& place : m_places) lines << TextPlaceName(tables, place);
  // Painting is held back while the list is emptied and filled, so the change appears in one go.
  m_list->setUpdatesEnabled(false);
  m_list->clear();
  m_list->addItems(lines);
  if (row >= 0 && row < m_list->count()) m_list->setCurrentRow(row);
  m_list->setUpdatesEnabled(true);
  // Removes the message of an earlier refusal, which no longer applies once the text, the case or
  // the mission has changed.
  m_status->clear();
}

// Works in two passes over the same inputs: the first on a copy to find texts that would grow too
// long, the second on the document. One place that does not fit stops the whole replacement.
void TFindD::ReplaceAllBtnClick() {
  const std::string needle = Bytes(m_find->text());
  // With no text to find or nothing listed, no undo step is made.
  if (needle.empty() || m_places.empty()) return;
  const std::string replacement = Bytes(m_replace->text());
  const bool matchCase = m_case->isChecked();
  // Tried on a copy first: a refusal changes nothing and makes no step.
  auto trial = std::make_unique<store::MissionTables>(m_document.Tables());
  const std::vector<store::TextPlace> tooLong = store::ReplaceInPlaces(*trial, needle, replacement, matchCase);
  if (!tooLong.empty()) {
    QStringList names;
    // The names are built from the document, not from the trial copy, so groups appear under the
    // names they still have.
    for (const store::TextPlace& place : tooLong) names << TextPlaceName(m_document.Tables(), place);
    m_status->setText(
        tr("Range check error: nothing replaced; the text would not fit %1.").arg(names.join(QStringLiteral(", "))));
    return;
  }
  // The result is ignored because the trial, given the same tables and texts, reported no place as
  // too long.
  m_document.Edit(
      {shell::DocumentChange::Kind::Mission, -1, this}, tr("Replace All"),
      [&](store::MissionTables& tables) { (void)store::ReplaceInPlaces(tables, needle, replacement, matchCase); });
  // Places that no longer match drop out of the list. Replacing "a" by "ab" keeps them listed,
  // since the new text still holds the old one, and a second click would replace again.
  Refresh();
}

bool TFindD::eventFilter(QObject* watched, QEvent* event) {
  // Return is consumed even when no row is current; GoToRow then gets -1 and does nothing.
  if (watched == m_list && IsReturn(event)) {
    GoToRow(m_list->currentRow());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Rejects -1, which stands for no current row, and any row past the last place, and does nothing
// when no callback was given.
void TFindD::GoToRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_places.size()) || !m_goTo) return;
  m_goTo(m_places[static_cast<size_t>(row)]);
}

// ---------------------------------------------------------------------------------------------
// TRefD

TRefD::TRefD(shell::MissionDocument& document, std::function<int()> currentGroup,
             std::function<void(const store::GroupReference&)> goTo, std::function<void()> showHelp, QWidget* parent)
    : QDialog(parent), m_document(document), m_currentGroup(std::move(currentGroup)), m_goTo(std::move(goTo)) {
  setObjectName(QStringLiteral("TRefD"));
  setWindowTitle(tr("References"));
  // The user goes on working in the main window while this one is open, so its content has to
  // follow both the mission and the current group.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_caption = new QLabel(this);
  m_caption->setObjectName(QStringLiteral("RefGroup"));
  layout->addWidget(m_caption);
  m_list = NewList("RefList", this);
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help | QDialogButtonBox::Close, this);
  layout->addWidget(buttons);
  resize(380, 300);
  // The Close button has the reject role in a QDialogButtonBox, so its click arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [showHelp = std::move(showHelp)] {
    if (showHelp) showHelp();
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { GoToRow(m_list->row(item)); });
  m_list->installEventFilter(this);
  connect(&m_document, &shell::MissionDocument::changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

// Asks for the current group anew each time instead of keeping it, so one window serves whichever
// group is current. The lines and m_references share one order, as GoToRow needs. Unlike in
// TFindD, the current row is not restored.
void TRefD::Refresh() {
  const store::MissionTables& tables = m_document.Tables();
  const int k = m_currentGroup ? m_currentGroup() : -1;
  // Valid groups run from 0 to GroupCount - 1. Anything else, including the -1 used when there is
  // no callback, gives the "No group is current." caption and an empty list.
  const bool group = k >= 0 && k < tables.GroupCount;
  m_references = group ? store::ReferencesToGroup(tables, k) : std::vector<store::GroupReference>{};
  m_caption->setText(group ? tr("Places that name %1:").arg(QString::fromLatin1(vocabulary::GroupLabel(tables, k)))
                           : tr("No group is current."));
  QStringList lines;
  for (const store::GroupReference& reference : m_references) lines << ReferenceName(tables, reference);
  m_list->clear();
  m_list->addItems(lines);
}

bool TRefD::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && IsReturn(event)) {
    GoToRow(m_list->currentRow());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TRefD::GoToRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_references.size()) || !m_goTo) return;
  m_goTo(m_references[static_cast<size_t>(row)]);
}

// ---------------------------------------------------------------------------------------------
// FindCommands

FindCommands::FindCommands(shell::TXOrlu& window, groups::GroupEditor& groups)
    : QObject(&window), m_window(window), m_groups(groups) {
  InitFindResources();
}

// The dialog is built once and kept while closed. m_find is a QPointer, so it turns null if the
// dialog is deleted and the next call builds a new one.
void FindCommands::Find1Click() {
  if (!m_find)
    m_find = new TFindD(
        m_window.Document(), [this](const store::TextPlace& place) { GoToText(place); },
        [this] { m_window.Help().ShowTopic(QLatin1String(kFindHelpTopic)); }, &m_window);
  // Needed before show(), because changes made while the dialog was hidden did not refresh it.
  // Raising and activating matter when it is already open behind another window.
  m_find->Refresh();
  m_find->show();
  m_find->raise();
  m_find->activateWindow();
}

void FindCommands::References1Click() {
  if (!m_references) {
    m_references = new TRefD(
        m_window.Document(), [this] { return m_window.Document().Store().CurrentGroup(); },
        [this](const store::GroupReference& reference) { GoToReference(reference); },
        [this] { m_window.Help().ShowTopic(QLatin1String(kReferencesHelpTopic)); }, &m_window);
    // The current group changes with the list's selection, once the group pages have followed it.
    QListWidget& list = m_window.GroupList();
    // The queued connection runs the refresh from the event loop, after the direct handlers of the
    // selection change have finished. The references window is the context object, so the
    // connection ends with it and the captured pointer is not used after that.
    connect(
        &list, &QListWidget::itemSelectionChanged, m_references.data(),
        [window = m_references.data()] {
          if (window->isVisible()) window->Refresh();
        },
        Qt::QueuedConnection);
  }
  m_references->Refresh();
  m_references->show();
  m_references->raise();
  m_references->activateWindow();
}

// Opens the Group page at the tab first, then makes k the chosen group.
void FindCommands::GoToGroup(int k, int tab) {
  m_window.PageCommand(shell::MainPage::Group, tab);
  m_groups.ChooseGroup(k);
}

// Reads the page's present place, lets the caller change the part it cares about and shows the
// result, so the other parts keep their values. To reach message 7 from {0, 2, 0}, the caller sets
// p[1] and the page shows {0, 7, 0}. A place without exactly three parts is left alone, though the
// tab has already been opened.
void FindCommands::GoToMission(int tab, const std::function<void(std::vector<int>&)>& adjust) {
  m_window.PageCommand(shell::MainPage::Mission, tab);
  shell::EditorPage* page = m_window.Page(shell::MainPage::Mission);
  if (!page) return;
  shell::PagePlace place = page->Place();
  if (place.size() != 3) return;
  adjust(place);
  page->ShowPlace(place);
}

// Looks the field up by object name, so renaming a field in its page must be matched here. A name
// that is not found leaves the focus where it was.
void FindCommands::FocusField(const QString& name) {
  if (auto* field = m_window.findChild<QLineEdit*>(name)) field->setFocus();
}

// Each case opens the page and tab first and moves the focus last, so that the field is already
// showing the wanted record.
void FindCommands::GoToText(const store::TextPlace& place) {
  using Kind = store::TextPlace::Kind;
  const int i = place.index;
  const int general = static_cast<int>(groups::GroupTabIndex::General);
  switch (place.kind) {
    case Kind::GroupName:
      GoToGroup(i, general);
      FocusField(QStringLiteral("EName"));
      return;
    case Kind::GroupCargo:
      GoToGroup(i, general);
      FocusField(QStringLiteral("ECargo"));
      return;
    case Kind::GroupSpecialCargo:
      GoToGroup(i, general);
      FocusField(QStringLiteral("ESpecial"));
      return;
    case Kind::MessageText:
      GoToMission(static_cast<int>(mission::MissionTab::InflightMessages), [i](std::vector<int>& p) { p[1] = i; });
      FocusField(QStringLiteral("EMsg"));
      return;
    case Kind::CompletionText:
      // Two texts are shown together, and a pair is named by its even index. Text 5 gives pair 4
      // and the field ECM2; text 4 gives the same pair and ECM1.
      GoToMission(static_cast<int>(mission::MissionTab::Completion), [i](std::vector<int>& p) { p[2] = i / 2 * 2; });
      FocusField(QLatin1String(i % 2 == 0 ? "ECM1" : "ECM2"));
      return;
    case Kind::FactionName: {
      static const char* const kFields[] = {"EBlue", "EPurple", "ERed"};
      // Nothing to adjust: the faction name fields do not depend on the place, and only the tab is
      // needed.
      GoToMission(static_cast<int>(mission::MissionTab::Completion), [](std::vector<int>&) {});
      FocusField(QLatin1String(kFields[i % 3]));
      return;
    }
    case Kind::BriefingTag:
    case Kind::BriefingString: {
      const bool tag = place.kind == Kind::BriefingTag;
      m_window.PageCommand(shell::MainPage::Briefing,
                           static_cast<int>(tag ? briefing::BriefingTab::Tags : briefing::BriefingTab::Messages));
      // The field names carry the row number counted from 0, so tag 3 is "MTag3" and string 12 is
      // "MMess12".
      FocusField(QStringLiteral("%1%2").arg(tag ? QStringLiteral("MTag") : QStringLiteral("MMess")).arg(i));
      return;
    }
    case Kind::QuestionText: {
      m_window.PageCommand(shell::MainPage::Briefing, static_cast<int>(briefing::BriefingTab::Questions));
      if (shell::EditorPage* page = m_window.Page(shell::MainPage::Briefing)) {
        shell::PagePlace p = page->Place();
        // Questions are numbered through in blocks of five, so question 13 becomes block 2, entry
        // 3. The first part of the place is kept.
        if (p.size() == 3) page->ShowPlace({p[0], i / 5, i % 5});
      }
      return;
    }
  }
}

// The meaning of owner depends on the kind: a group for arrivals, departures and orders, a
// message, a goal set, or a briefing event. The slot is not used, so the jump ends at the tab or
// record and not at the single trigger or target.
void FindCommands::GoToReference(const store::GroupReference& reference) {
  using Kind = store::GroupReference::Kind;
  const int owner = reference.owner;
  switch (reference.kind) {
    case Kind::ArrivalTrigger:
    case Kind::DepartureTrigger:
    case Kind::ArrivalMothership:
    case Kind::DepartureMothership:
      GoToGroup(owner, static_cast<int>(groups::GroupTabIndex::Arrival));
      return;
    case Kind::OrderTarget:
      GoToGroup(owner, static_cast<int>(groups::GroupTabIndex::Assignments));
      return;
    case Kind::MessageTrigger:
      GoToMission(static_cast<int>(mission::MissionTab::InflightMessages),
                  [owner](std::vector<int>& p) { p[1] = owner; });
      return;
    case Kind::GoalTrigger:
      GoToMission(static_cast<int>(mission::MissionTab::GlobalGoals), [owner](std::vector<int>& p) { p[0] = owner; });
      return;
    case Kind::Highlight:
      m_window.PageCommand(shell::MainPage::Briefing, static_cast<int>(briefing::BriefingTab::Commands));
      if (shell::EditorPage* page = m_window.Page(shell::MainPage::Briefing)) {
        shell::PagePlace p = page->Place();
        // The event is the first part of the Briefing page's place; the other two are passed back
        // unchanged.
        if (p.size() == 3) page->ShowPlace({owner, p[1], p[2]});
      }
      return;
  }
}

}  // namespace orlu::find
