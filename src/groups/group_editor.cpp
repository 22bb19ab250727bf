// GroupEditor: the group list, the group commands and the clipboard.
#include "groups/group_editor.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "find/place_names.h"
#include "groups/arrival_page.h"
#include "groups/assignments_page.h"
#include "groups/general_page.h"
#include "groups/goals_page.h"
#include "groups/group_row_delegate.h"
#include "json/mission_json.h"
#include "shell/editor_settings.h"
#include "shell/main_window.h"
#include "shell/modified_state.h"
#include "shell/shortcuts.h"
#include "shell/user_prompts.h"
#include "store/group_references.h"
#include "store/group_transfer.h"
#include "store/layout.h"
#include "store/mission_store.h"
#include "vocabulary/naming.h"
#include "widgets/captions.h"
#include "widgets/choice_popup.h"
#include "widgets/limited_edit.h"
#include "widgets/text_field_keys.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitGroupResources() { Q_INIT_RESOURCE(groups); }

namespace orlu::groups {
namespace {

// Copying one group and copying several both write under this type. The two readers below tell the
// cases apart by decoding the payload.
const QString kGroupMimeType = QStringLiteral("application/x-orlu-group");

// Puts a page in an empty notebook tab, filling it to the edges. The tab becomes the page's
// parent, but ~GroupEditor deletes the page earlier than that.
template <class Page>
Page* Fill(QWidget* tab, GroupContext& context) {
  auto* page = new Page(context, tab);
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  return page;
}

// The names of the steps made in the group pages' controls, where the control's own label or
// caption does not name it well.
constexpr shell::StepName kStepNames[] = {
    {"EName", "Group Name"},
    {"BType", "Craft Type"},
    {"SCnt", "Count"},
    {"SWav", "Waves"},
    {"Sper", "Personal"},
    {"BBeam", "Beam"},
    {"Biff", "IFF"},
    {"BMiss", "Warheads"},
    {"ECargo", "Cargo"},
    {"ESpecial", "Special Cargo"},
    {"Son", "Special Craft"},
    {"SRandom", "Random"},
    {"BStat", "Status"},
    {"BPilot", "Pilot Skill"},
    {"BMark", "Markings"},
    {"BSet", "Difficulty Settings"},
    {"SGrp", "Supergroup"},
    {"BForm", "Formation"},
    {"COrder", "Responds to Orders"},
    {"PACL", "Arrival Condition"},
    {"PdCL", "Departure Condition"},
    {"PTime", "Time of Arrival"},
    {"SMin", "Time of Arrival"},
    {"SSec", "Time of Arrival"},
    {"Bass", "Order"},
    {"BAdet1", "Order Target"},
    {"bax1", "Order Target"},
    {"badet2", "Order Target"},
    {"bax2", "Order Target"},
    {"sspd", "Speed"},
    {"Swait", "Wait"},
    {"srep", "Repeat"},
    {"BModP", "Primary Goal"},
    {"bconp", "Primary Goal"},
    {"BModS", "Secondary Goal"},
    {"bcons", "Secondary Goal"},
    {"BModB", "Bonus Goal"},
    {"bconb", "Bonus Goal"},
};

// The group on the system clipboard, when it holds exactly one of this program's groups.
std::optional<store::GroupTransfer> SystemClipboardGroup() {
  // There may be no clipboard data, or data of another type; both count as no group. The decoder
  // reads through a span into payload, so payload has to stay alive during the call.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(kGroupMimeType)) return std::nullopt;
  const QByteArray payload = data->data(kGroupMimeType);
  return store::DecodeGroupTransfer(
      std::span(reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<size_t>(payload.size())));
}

// The groups on the system clipboard, one or several of this program's.
std::vector<store::GroupTransfer> SystemClipboardGroups() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(kGroupMimeType)) return {};
  const QByteArray payload = data->data(kGroupMimeType);
  return store::DecodeGroupTransfers(
      std::span(reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<size_t>(payload.size())));
}

}  // namespace

void NameGroupSteps(QWidget& root) { shell::NameSteps(root, kStepNames); }

// Collects the widgets the editor works on from the window. The PClip label is looked up by name
// and is null when the window has none, which ShowClipboardSource allows for.
GroupEditorParts PartsOf(shell::TXOrlu& window) {
  GroupEditorParts parts{window,
                         window.GroupList(),
                         window.Notebook(shell::MainPage::Group),
                         {},
                         window.findChild<QLabel*>(QStringLiteral("PClip"))};
  for (int i = 0; i < kGroupTabCount; ++i)
    parts.tabs[static_cast<size_t>(i)] = &window.NotebookPage(shell::MainPage::Group, i);
  return parts;
}

// The order matters here: the context exists before the pages that refer to it, and the menu is
// built before the first UpdateCommands, which uses its actions without a null test.
GroupEditor::GroupEditor(shell::EditorContext& context, const GroupEditorParts& parts)
    : shell::GroupPage(context, parts.list, parts.notebook),
      m_shell(context),
      m_window(parts.window),
      m_list(parts.list),
      m_notebook(parts.notebook),
      m_clip(parts.clip),
      m_choices(context.choices) {
  InitGroupResources();
  // The last member, selectedGroups, starts empty and is set further down. The context is on the
  // heap, so its address stays the same for the pages. The dialog callback captures the prompts
  // object itself, not the constructor's parameter.
  m_groups = std::make_unique<GroupContext>(
      GroupContext{context.store,
                   context.document,
                   context.vocabulary,
                   m_choices,
                   [&prompts = context.prompts](QDialog& dialog) { return prompts.RunModal(dialog); },
                   {}});
  auto tab = [&](GroupTabIndex i) { return parts.tabs[static_cast<size_t>(i)]; };
  m_general = Fill<GeneralPage>(tab(GroupTabIndex::General), *m_groups);
  m_arrival = Fill<ArrivalPage>(tab(GroupTabIndex::Arrival), *m_groups);
  m_assignments = Fill<AssignmentsPage>(tab(GroupTabIndex::Assignments), *m_groups);
  m_goals = Fill<GoalsPage>(tab(GroupTabIndex::Goals), *m_groups);

  m_list.setItemDelegate(new GroupRowDelegate(context.store, &m_list));
  m_list.setUniformItemSizes(true);
  // Several groups at once: Shift and Ctrl with the mouse, Shift with the arrow keys.
  m_list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  // GLClick is connected before ShowSelectionCount, and slots run in the order of connection. The
  // new current group has thus been handed to the document by the time the selection is counted.
  connect(&m_list, &QListWidget::itemSelectionChanged, this, &GroupEditor::GLClick);
  connect(&m_list, &QListWidget::itemClicked, this, &GroupEditor::GLMouseClick);
  // An empty list says what to do.
  m_emptyHint = new QLabel(
      tr("No flight groups: Insert Group (Ctrl+Ins) adds one; File > Open (F3) or a dropped file opens a mission."),
      m_list.viewport());
  m_emptyHint->setObjectName(QStringLiteral("GLEmpty"));
  m_emptyHint->setWordWrap(true);
  m_emptyHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_emptyHint->setMargin(4);
  // The hint lies on the viewport outside any layout, so eventFilter has to fit it again whenever
  // the viewport changes size.
  m_list.viewport()->installEventFilter(this);
  connect(&m_list, &QListWidget::itemSelectionChanged, this, &GroupEditor::ShowSelectionCount);
  // The current row can move while the selection stays the same, so both signals are followed.
  connect(&m_list, &QListWidget::currentRowChanged, this, &GroupEditor::ShowSelectionCount);
  m_groups->selectedGroups = [this] { return SelectedGroups(); };

  BuildGroupMenu();
  m_list.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&m_list, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_lpop->popup(m_list.viewport()->mapToGlobal(at)); });
  for (QWidget* panel : m_general->Panels()) {
    // The same menu serves the list and the three General panels. The position arrives in the
    // coordinates of the widget clicked, so each connection maps it with that widget.
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint& at) { m_lpop->popup(panel->mapToGlobal(at)); });
  }

  // A group copied in another window or program, before this one started or at any time.
  ShowClipboardSource();
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    ShowClipboardSource();
    UpdateCommands();
  });
  UpdateCommands();
}

// The pages are children of the notebook's tabs and the menu is a child of the window, so they
// would otherwise outlive m_groups. A deleted widget leaves its parent, so it is not deleted a
// second time.
GroupEditor::~GroupEditor() {
  // The pages and menus refer to the group context this object owns.
  for (QWidget* page : std::initializer_list<QWidget*>{m_general, m_arrival, m_assignments, m_goals}) delete page;
  delete m_lpop;
}

GeneralPage& GroupEditor::General() const { return *m_general; }
ArrivalPage& GroupEditor::Arrival() const { return *m_arrival; }
AssignmentsPage& GroupEditor::Assignments() const { return *m_assignments; }
GoalsPage& GroupEditor::Goals() const { return *m_goals; }

// Builds the popup menu and makes its shortcuts work while it is closed. ConnectToolbar links the
// toolbar's buttons to the same handlers.
void GroupEditor::BuildGroupMenu() {
  m_lpop = new QMenu(&m_window);
  m_lpop->setObjectName(QStringLiteral("LPop"));
  auto item = [this](const char* name, const QString& text, const QKeySequence& keys, void (GroupEditor::*handler)()) {
    QAction* action = m_lpop->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // Active wherever the window has the focus, except that a text field with the focus keeps its
    // own editing meaning of these keys (TextFieldKeys). Cut Group, which never runs, leaves Ctrl+X
    // to the window's Exit.
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget in the window, so each action
    // with a handler is added to the window as well as to the menu. Cut Group passes a null
    // handler and stays in the menu only.
    if (handler) {
      connect(action, &QAction::triggered, this, handler);
      m_window.addAction(action);
    }
    return action;
  };
  m_insert =
      item("InsertGroup2", tr("Insert Group"), shell::ShortcutOf("InsertGroup2"), &GroupEditor::InsertGroup2Click);
  m_delete =
      item("DeleteGroup2", tr("Delete Group"), shell::ShortcutOf("DeleteGroup2"), &GroupEditor::DeleteGroup2Click);
  m_add = item("AddGroup1", tr("&Add Group"), shell::ShortcutOf("AddGroup1"), &GroupEditor::AddGroup1Click);
  m_lpop->addSeparator();
  m_copy = item("CopyGroup1", tr("Copy Group"), shell::ShortcutOf("CopyGroup1"), &GroupEditor::CopyGroup1Click);
  m_cut = item("CutGroup1", tr("Cut Group"), shell::ShortcutOf("CutGroup1"), nullptr);
  m_cut->setEnabled(false);
  m_paste = item("PasteGroup1", tr("Paste Group"), shell::ShortcutOf("PasteGroup1"), &GroupEditor::PasteGroup1Click);
  m_clear = item("ClearClipboard1", tr("Clear Clipboard"), shell::ShortcutOf("ClearClipboard1"),
                 &GroupEditor::ClearClipboard1Click);
  QList<QKeySequence> keys;
  // The separator is in actions() too; it has no shortcut and is skipped.
  for (QAction* action : m_lpop->actions()) {
    if (!action->shortcut().isEmpty()) keys << action->shortcut();
  }
  new TextFieldKeys(keys, this);
}

// Moves the selection without running GLClick, because the list's signals are blocked. A caller
// that wants the pages to follow must load them itself, as ReloadPage does. A row of -1 leaves
// nothing selected.
void GroupEditor::SelectRow(int row) {
  const QSignalBlocker quiet(&m_list);
  m_list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);  // that row alone
  if (row < 0) m_list.clearSelection();
}

// The current item can be unselected, for instance after a Ctrl+click that takes it out of the
// selection; then the first item the list reports is used. The result is -1 when nothing is
// selected.
int GroupEditor::SelectedRow() const {
  // The current group is the selected row with the focus.
  if (QListWidgetItem* current = m_list.currentItem(); current && current->isSelected()) return m_list.row(current);
  const QList<QListWidgetItem*> selected = m_list.selectedItems();
  return selected.isEmpty() ? -1 : m_list.row(selected.front());
}

// An index without a row is ignored, so callers need not check it against the list.
void GroupEditor::RelabelRow(int k) {
  QListWidgetItem* row = m_list.item(k);
  if (!row) return;
  row->setText(shell::Latin1(vocabulary::GroupLabel(m_shell.store.Tables(), k)));
  // The row's colour comes from the group's IFF, which a new IFF changes without changing the text
  // (and an unchanged text repaints nothing).
  m_list.update(m_list.model()->index(k, 0));
}

// Refilling changes the selection. With the signals blocked, GLClick does not load pages or change
// the current group halfway through.
void GroupEditor::RefillList() {
  const QSignalBlocker quiet(&m_list);
  RefillGroupList();
  ShowEmptyHint();
}

void GroupEditor::ShowEmptyHint() {
  m_emptyHint->setGeometry(m_list.viewport()->rect());
  m_emptyHint->setVisible(m_list.count() == 0);
}

// The widget already has its new size when the resize event arrives, so rect() is up to date. The
// event is passed on, and the viewport still handles it.
bool GroupEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list.viewport() && event->type() == QEvent::Resize) ShowEmptyHint();
  return QObject::eventFilter(watched, event);
}

// The Assignments page goes back to its first order before it loads, so a new group does not open
// at the order last viewed. The waypoint callbacks are optional and are tested before each call.
void GroupEditor::LoadGroup(int k) {
  m_assignments->ShowFirstOrder();
  m_general->Load(k);
  m_arrival->Load(k);
  m_assignments->Load(k);
  if (m_waypoints.loadTable) m_waypoints.loadTable(k);
  m_goals->Load(k);
  if (m_waypoints.loadMap) m_waypoints.loadMap(k);
}

// Runs on a change of selection by the user or by ChooseGroup. It ends the typing step, makes the
// selected row the current group and loads the pages for it.
void GroupEditor::GLClick() {
  const int current = m_shell.store.CurrentGroup();
  const int row = SelectedRow();
  if (row < 0 && current >= 0 && current < m_list.count()) {
    // A click below the rows clears the list's selection: the current group stays selected, so
    // that the next Insert Group inserts before it.
    SelectRow(current);
    // The group shown has not changed, so its pages are not loaded again and a typing step in
    // progress is not ended.
    return;
  }
  // An edit of the group shown is a step made on that group.
  m_shell.document.EndTyping();
  // With no row selected and no valid current group to fall back on, the store's current group is
  // left alone.
  if (row >= 0) m_shell.document.SetCurrentGroup(row);
  LoadGroupPages(m_shell.store.CurrentGroup());
}

void GroupEditor::GLMouseClick() {
  // After a click the name is ready to be typed; the arrow keys keep the focus in the list.
  if (m_shell.store.CurrentGroup() >= 0 && m_notebook.currentIndex() == static_cast<int>(GroupTabIndex::General))
    m_general->NameEdit().setFocus(Qt::MouseFocusReason);
}

// Unlike SelectRow, this leaves the signals on. If k is already the only selected row, nothing
// changes and the pages are not loaded again. An index outside the list is ignored.
void GroupEditor::ChooseGroup(int k) {
  if (k < 0 || k >= m_list.count()) return;
  m_list.setCurrentRow(k, QItemSelectionModel::ClearAndSelect);  // the selection change runs GLClick
}

void GroupEditor::Report(const Error& error) { m_shell.prompts.ShowError(&m_shell.window, shell::ErrorText(error)); }

void GroupEditor::InsertGroup2Click() {
  const int k = SelectedRow();
  // Without a selected row the group is appended and the first group is shown.
  const int at = k >= 0 ? k : m_shell.store.Tables().GroupCount;
  // The first argument is where the group goes, the second which group is shown afterwards. With
  // row 2 selected the call is (2, 2); with no row selected and five groups it is (5, 0).
  if (const Result<void> inserted = m_shell.document.InsertGroup(at, k >= 0 ? k : 0, tr("Insert Group")); !inserted)
    Report(inserted.error());
}

// Appends whatever is selected and shows the new group: with five groups, the new one gets index
// 5, and both arguments are 5.
void GroupEditor::AddGroup1Click() {
  const int end = m_shell.store.Tables().GroupCount;
  if (const Result<void> added = m_shell.document.InsertGroup(end, end, tr("Add Group")); !added) Report(added.error());
}

// The groups an edit or command applies to, in ascending order, which DeleteGroups depends on. If
// rows 5, 2 and 3 are selected and 3 is current, the result is 2, 3, 5. If 7 is current, it is 7
// alone. It is empty when there is no valid current group.
std::vector<int> GroupEditor::SelectedGroups() const {
  const int current = m_shell.store.CurrentGroup();
  const int count = m_shell.store.Tables().GroupCount;
  std::vector<int> groups;
  for (const QListWidgetItem* item : m_list.selectedItems())
    if (const int k = m_list.row(item); k >= 0 && k < count) groups.push_back(k);
  // The list does not promise its selected items in row order.
  std::sort(groups.begin(), groups.end());
  if (std::find(groups.begin(), groups.end(), current) == groups.end()) {
    // The selection is only the current group's when the current group is not in it.
    groups.clear();
    if (current >= 0 && current < count) groups.push_back(current);
  }
  return groups;
}

// The status line carries other messages as well. When a single group is left, the text is cleared
// only if it ends like the count written here.
void GroupEditor::ShowSelectionCount() {
  auto* status = m_window.findChild<QLabel*>(QStringLiteral("StatusLine"));
  if (!status) return;
  const size_t selected = SelectedGroups().size();
  if (selected > 1)
    status->setText(tr("%1 groups selected").arg(selected));
  else if (status->text().endsWith(QStringLiteral(" groups selected")))
    status->clear();
}

// Deletes several groups as one step, after at most one question. The list must not be empty and
// must be ascending, as SelectedGroups returns it, because front() is taken for the lowest index.
void GroupEditor::DeleteGroups(const std::vector<int>& groups) {
  const store::MissionTables& tables = m_shell.store.Tables();
  // The places outside the deleted groups that name one of them.
  std::vector<store::GroupReference> named;
  const auto deleted = [&](int k) { return std::find(groups.begin(), groups.end(), k) != groups.end(); };
  for (const int k : groups)
    for (const store::GroupReference& reference : store::ReferencesToGroup(tables, k)) {
      // Kinds up to DepartureMothership belong to a group, whose index is the owner. Such a
      // reference goes away with its owner when that is deleted too, so it is not worth a
      // question. This comparison depends on the order of the Kind values; a new kind has to be
      // placed on the right side of the limit.
      const bool groupPlace = reference.kind <= store::GroupReference::Kind::DepartureMothership;
      if (!groupPlace || !deleted(reference.owner)) named.push_back(reference);
    }
  if (!named.empty()) {
    const QString question = find::GroupsDeletionQuestion(tables, static_cast<int>(groups.size()), named);
    if (!m_shell.prompts.AskYesNo(&m_shell.window, question)) return;
  }
  // From the highest index down, each deletion renumbering the references as one deletion does.
  const int lowest = groups.front();
  (void)m_shell.document.Command({shell::DocumentChange::Kind::Structure, lowest}, tr("Delete Group"),
                                 [groups](store::MissionStore& s) -> Result<void> {
                                   // Going down keeps the remaining indices valid. For groups 2
                                   // and 5, group 5 goes first and 2 is still 2; the other way
                                   // round, the old group 5 would have become 4. The references
                                   // are renumbered after each deletion, while k still matches the
                                   // numbering.
                                   for (auto k = groups.rbegin(); k != groups.rend(); ++k) {
                                     s.SetCurrentGroup(*k);
                                     s.DeleteGroupRecord();
                                     store::RenumberGroupReferences(s.Tables(), *k, store::RenumberDirection::Down);
                                   }
                                   // Shows the group that moved into the lowest gap, or the last
                                   // one left. Deleting 6 and 7 of eight groups leaves six, and
                                   // min(6, 5) gives 5. When every group is deleted the result is
                                   // -1, no current group.
                                   s.SetCurrentGroup(std::min(groups.front(), s.Tables().GroupCount - 1));
                                   return {};
                                 });
}

// Several selected groups go to DeleteGroups; a single one is handled here, with a question of its
// own when something refers to it.
void GroupEditor::DeleteGroup2Click() {
  if (const std::vector<int> groups = SelectedGroups(); groups.size() > 1) {
    DeleteGroups(groups);
    return;
  }
  const int k = m_shell.store.CurrentGroup();
  // A group other places name is deleted only when the user says so: they will name no group.
  if (k >= 0 && k < m_shell.store.Tables().GroupCount) {
    const auto references = store::ReferencesToGroup(m_shell.store.Tables(), k);
    if (!references.empty() &&
        !m_shell.prompts.AskYesNo(&m_shell.window, find::DeletionQuestion(m_shell.store.Tables(), k, references)))
      return;
  }
  m_shell.document.DeleteGroup(k, tr("Delete Group"));
}

// Copies several groups into m_copiedGroups and onto the system clipboard, as group bytes and as a
// JSON array. The list must not be empty, since front() is read.
void GroupEditor::CopyGroups(const std::vector<int>& groups) {
  const store::MissionStore& store = m_shell.store;
  m_copiedGroups.clear();
  json::Json dump = json::Json::array();
  for (const int k : groups) {
    GroupClipboard group;
    group.Copy(store, k);
    m_copiedGroups.push_back(group.Transfer());
    dump.push_back(json::GroupToJson(group.Record()));
  }
  // The first group also goes into the single clipboard. ShowClipboardSource finds no single group
  // in a payload of several, and then names this one as the source.
  m_clipboard.Copy(store, groups.front());
  m_clipboardFilled = true;
  const std::vector<uint8_t> payload = store::EncodeGroupTransfers(m_copiedGroups);
  auto* data = new QMimeData;
  data->setData(kGroupMimeType,
                QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size())));
  data->setText(QString::fromStdString(dump.dump(2)));
  // The clipboard takes ownership of data. Its dataChanged signal runs ShowClipboardSource and
  // UpdateCommands, so the members they read are set before this call.
  QGuiApplication::clipboard()->setMimeData(data);
  ShowClipboardSource();
  UpdateCommands();
}

// Inserts the groups at the current index as one step and shows the first of them. With k = 4 and
// three groups, they become 4, 5 and 6, and the old group 4 becomes 7. The list is taken by value,
// so m_copiedGroups remains for another paste.
void GroupEditor::PasteGroups(std::vector<store::GroupTransfer> groups) {
  const int k = m_shell.store.CurrentGroup();
  const Result<void> pasted =
      m_shell.document.Command({shell::DocumentChange::Kind::Structure, k}, tr("Paste Group"),
                               [k, groups = std::move(groups)](store::MissionStore& mission) -> Result<void> {
                                 const int shown = mission.CurrentGroup();
                                 if (Result<void> inserted = store::InsertGroupRecords(mission, k, groups); !inserted) {
                                   // If the insertion fails, the group that was current before
                                   // becomes current again, and the error goes back to be
                                   // reported.
                                   mission.SetCurrentGroup(shown);
                                   return inserted;
                                 }
                                 mission.SetCurrentGroup(k);
                                 return {};
                               });
  if (!pasted) Report(pasted.error());
}

void GroupEditor::CopyGroup1Click() {
  if (const std::vector<int> groups = SelectedGroups(); groups.size() > 1) {
    CopyGroups(groups);
    return;
  }
  // A single copy replaces an earlier copy of several; otherwise Paste could still insert the old
  // ones when the system clipboard holds no group.
  m_copiedGroups.clear();
  const store::MissionStore& store = m_shell.store;
  const int k = store.CurrentGroup();
  if (k < 0 || k >= store.Tables().GroupCount) return;
  m_clipboard.Copy(store, k);
  m_clipboardFilled = true;
  // The same group for other windows and programs: the record bytes for a paste, the dump's JSON
  // for a text editor.
  const std::vector<uint8_t> payload = store::EncodeGroupTransfer(m_clipboard.Transfer());
  auto* data = new QMimeData;
  data->setData(kGroupMimeType,
                QByteArray(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size())));
  data->setText(QString::fromStdString(json::GroupToJson(m_clipboard.Record()).dump(2)));
  QGuiApplication::clipboard()->setMimeData(data);
  ShowClipboardSource();
  UpdateCommands();
}

// Looks for its source in a fixed order: several groups on the system clipboard, then several
// copied here if the system clipboard has no single group, then that single group, then the one
// copied here. So a copy made here can still be pasted after other content, such as plain text,
// has replaced it on the system clipboard.
void GroupEditor::PasteGroup1Click() {
  const store::MissionStore& store = m_shell.store;
  const int k = store.CurrentGroup();
  if (k < 0 || k >= store.Tables().GroupCount) return;
  // Several copied groups are inserted before the current group.
  if (std::vector<store::GroupTransfer> several = SystemClipboardGroups(); several.size() > 1) {
    PasteGroups(std::move(several));
    return;
  }
  if (m_copiedGroups.size() > 1 && !SystemClipboardGroup()) {
    PasteGroups(m_copiedGroups);
    return;
  }
  // Declared outside the if below, because source may point to it until the paste has been carried
  // out.
  GroupClipboard system;
  const GroupClipboard* source = m_clipboardFilled ? &m_clipboard : nullptr;
  if (const std::optional<store::GroupTransfer> transfer = SystemClipboardGroup()) {
    system.Take(*transfer);
    source = &system;
  }
  if (source == nullptr) return;
  // A single group is written over the current one, where several are inserted. The number of
  // groups stays the same, so the change is of kind Group, not Structure.
  const Result<void> pasted =
      m_shell.document.Command({shell::DocumentChange::Kind::Group, k}, tr("Paste Group"),
                               [source, k](store::MissionStore& mission) { return source->PasteInto(mission, k); });
  if (!pasted) Report(pasted.error());
}

void GroupEditor::ClearClipboard1Click() {
  m_clipboard.Clear();
  m_clipboardFilled = false;
  m_copiedGroups.clear();
  // The group leaves the system clipboard too, or Paste would still find it there.
  QClipboard& system = *QGuiApplication::clipboard();
  // Only a clipboard that holds this program's groups is emptied; text or pictures from elsewhere
  // stay. The members are reset first, because clearing sends dataChanged and its handler reads
  // them.
  if (const QMimeData* data = system.mimeData(); data != nullptr && data->hasFormat(kGroupMimeType)) system.clear();
  ShowClipboardSource();
  UpdateCommands();
}

// A single group on the system clipboard comes before the one copied here, the same preference
// Paste has. With neither, the label is blank.
void GroupEditor::ShowClipboardSource() {
  if (!m_clip) return;
  const auto show = [this](const GroupClipboard& group) {
    // The two parts have different encodings, the file name that of the file system and the label
    // Latin-1, so each is decoded before they are joined.
    m_clip->setText(QFile::decodeName(QByteArray::fromStdString(group.SourceFileName())) + QStringLiteral(": ") +
                    shell::Latin1(group.SourceLabel()));
  };
  if (const std::optional<store::GroupTransfer> transfer = SystemClipboardGroup()) {
    GroupClipboard system;
    system.Take(*transfer);
    show(system);
  } else if (m_clipboardFilled) {
    show(m_clipboard);
  } else {
    m_clip->clear();
  }
}

// Updates the places where these names can show: the pages, the two choosers and each row's label.
// The pages are left out while the controls are unbound, as when there are no groups.
void GroupEditor::FactionNamesChanged() {
  const int selected = SelectedRow();
  if (!ControlsUnbound()) LoadGroupPages(m_shell.store.CurrentGroup());
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  for (int i = 0; i < m_list.count(); ++i) RelabelRow(i);
  SelectRow(selected);
}

// Brings the list and pages in line with a change to the document. Structure and Mission rebuild
// the whole page; Group updates only rows, choosers and pages; the kinds not listed need nothing
// here.
void GroupEditor::DocumentChanged(const shell::DocumentChange& change) {
  using Kind = shell::DocumentChange::Kind;
  switch (change.kind) {
    case Kind::Structure:
    case Kind::Mission:
      ReloadPage();
      return;
    case Kind::FactionNames:
      FactionNamesChanged();
      return;
    case Kind::Group:
      break;
    default:
      return;
  }
  // A group's label, IFF or supergroup may have changed: its row and the choosers follow; the
  // current group's other pages show it (their captions may name the group changed).
  const int selected = SelectedRow();
  if (change.index < 0) {
    // A value set on several selected groups: every row may show it, and the selection stays.
    for (int k = 0; k < m_list.count(); ++k) RelabelRow(k);
  } else {
    RelabelRow(change.index);
  }
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  // SelectRow would cut a selection of several down to one row, and the user's next edit would
  // then reach only that group.
  if (m_list.selectedItems().size() <= 1) SelectRow(selected);
  const int current = m_shell.store.CurrentGroup();
  if (ControlsUnbound() || current < 0 || current >= m_shell.store.Tables().GroupCount) return;
  // The page where the edit was made is skipped, so a control in use is not filled again under the
  // user.
  for (GroupTab* tab : std::initializer_list<GroupTab*>{m_general, m_arrival, m_assignments, m_goals})
    if (tab != change.origin) tab->Load(current);
}

void GroupEditor::UpdateCommands() {
  // The group commands act on the list seen: only while the Group page is shown.
  const bool groups = m_shell.store.Tables().GroupCount > 0;
  // A group copied by another program counts as well, which is why the handler of dataChanged
  // calls this method too.
  const bool filled = m_clipboardFilled || !SystemClipboardGroups().empty();
  // The toolbar's actions are null until ConnectToolbar has run, hence the test in the loop.
  for (QAction* action : {m_insert, m_add, m_toolbarAdd.data(), m_toolbarInsert.data()})
    if (action) action->setEnabled(m_shown);
  for (QAction* action : {m_delete, m_toolbarDelete.data()})
    if (action) action->setEnabled(m_shown);
  m_copy->setEnabled(m_shown && groups);
  m_paste->setEnabled(m_shown && groups && filled);
  // Clearing the clipboard does not touch the list, so it does not depend on the page being shown.
  m_clear->setEnabled(filled);
}

// Returns false only when the place belongs to none of these five tabs. A place on one of them
// without a valid group returns true but moves nothing.
bool GroupEditor::ShowProblemPlace(const checker::ProblemPlace& place, bool focusField) {
  using checker::PlaceTab;
  static constexpr std::array<std::pair<PlaceTab, GroupTabIndex>, 5> kTabs = {{
      {PlaceTab::General, GroupTabIndex::General},
      {PlaceTab::Arrival, GroupTabIndex::Arrival},
      {PlaceTab::Assignments, GroupTabIndex::Assignments},
      {PlaceTab::Waypoints, GroupTabIndex::Waypoints},
      {PlaceTab::Goals, GroupTabIndex::Goals},
  }};
  const auto tab = std::find_if(kTabs.begin(), kTabs.end(), [&](const auto& t) { return t.first == place.Tab; });
  if (tab == kTabs.end()) return false;
  if (!place.Group || *place.Group < 0 || *place.Group >= m_shell.store.Tables().GroupCount) return true;
  ChooseGroup(*place.Group);
  m_notebook.setCurrentIndex(static_cast<int>(tab->second));
  switch (place.Tab) {
    case PlaceTab::General:
      if (focusField) m_general->FocusPersonal();
      break;
    case PlaceTab::Assignments:
      // Must follow ChooseGroup, since LoadGroup sets the Assignments page back to its first
      // order. A place that names no order shows order 0.
      m_assignments->ShowOrder(place.Order.value_or(0));
      if (focusField) m_assignments->FocusRepeat();
      break;
    case PlaceTab::Waypoints:
      if (m_waypoints.showWaypoint) m_waypoints.showWaypoint(place.Waypoint.value_or(0));
      break;
    default:
      break;
  }
  return true;
}

void GroupEditor::PageShown() {
  m_shown = true;
  UpdateCommands();
}

Result<void> GroupEditor::PageLeft() {
  m_shown = false;
  UpdateCommands();
  return {};
}

// The list's signals are blocked while the base class does its part, so changes to the rows do not
// run GLClick.
void GroupEditor::ShowNewMission() {
  const QSignalBlocker quiet(&m_list);
  GroupPage::ShowNewMission();
  ShowEmptyHint();
  UpdateCommands();
}

void GroupEditor::ShowOpenedMission() {
  {
    // Refilling the list is not the user's click.
    const QSignalBlocker quiet(&m_list);
    GroupPage::ShowOpenedMission();
  }
  ShowEmptyHint();
  // Shown only when there is a group to edit; MissionOpened hides the notebook in the opposite
  // case.
  if (m_shell.store.Tables().GroupCount > 0) m_notebook.show();
  UpdateCommands();
}

// Rebuilds everything from the store after groups were added, removed or renumbered. The list and
// choosers come first, as the old rows and indices may no longer fit.
void GroupEditor::ReloadPage() {
  store::MissionStore& store = m_shell.store;
  const int count = store.Tables().GroupCount;
  RefillList();
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  // Set before any page is loaded. With no groups the controls stand for no record, and
  // DocumentChanged and FactionNamesChanged then skip loading the pages.
  SetControlsUnbound(count == 0);
  if (count == 0) {
    m_notebook.hide();
  } else {
    SelectRow(store.CurrentGroup());
    // SelectRow blocks the signals, so GLClick does not run and the pages have to be loaded here.
    LoadGroupPages(store.CurrentGroup());
    m_notebook.show();
  }
  UpdateCommands();
}

void GroupEditor::MissionOpened() {
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  // The window shows every notebook after a load; the group notebook only holds groups.
  if (m_shell.store.Tables().GroupCount == 0) m_notebook.hide();
}

void GroupEditor::WindowResized() {
  if (m_waypoints.windowResized) m_waypoints.windowResized();
}

// Keeps the window's actions so that UpdateCommands can switch them together with the menu's, and
// calls it at once to give them their state.
void GroupEditor::ConnectToolbar(QAction& add, QAction& insert, QAction& remove) {
  m_toolbarAdd = &add;
  m_toolbarInsert = &insert;
  m_toolbarDelete = &remove;
  UpdateCommands();
  connect(&add, &QAction::triggered, this, &GroupEditor::AddGroup1Click);
  connect(&insert, &QAction::triggered, this, &GroupEditor::InsertGroup2Click);
  connect(&remove, &QAction::triggered, this, &GroupEditor::DeleteGroup2Click);
}

}  // namespace orlu::groups
