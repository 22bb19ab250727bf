// GroupEditor: the group list, the group commands and the clipboard.
#include "groups/group_editor.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>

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

const QString kGroupMimeType = QStringLiteral("application/x-orlu-group");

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
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasFormat(kGroupMimeType)) return std::nullopt;
  const QByteArray payload = data->data(kGroupMimeType);
  return store::DecodeGroupTransfer(
      std::span(reinterpret_cast<const uint8_t*>(payload.constData()), static_cast<size_t>(payload.size())));
}

}  // namespace

void NameGroupSteps(QWidget& root) { shell::NameSteps(root, kStepNames); }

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

GroupEditor::GroupEditor(shell::EditorContext& context, const GroupEditorParts& parts)
    : shell::GroupPage(context, parts.list, parts.notebook),
      m_shell(context),
      m_window(parts.window),
      m_list(parts.list),
      m_notebook(parts.notebook),
      m_clip(parts.clip),
      m_choices(context.choices) {
  InitGroupResources();
  m_groups = std::make_unique<GroupContext>(
      GroupContext{context.store, context.vocabulary, context.modified, m_choices,
                   [&prompts = context.prompts](QDialog& dialog) { return prompts.RunModal(dialog); }});
  auto tab = [&](GroupTabIndex i) { return parts.tabs[static_cast<size_t>(i)]; };
  m_general = Fill<GeneralPage>(tab(GroupTabIndex::General), *m_groups);
  m_arrival = Fill<ArrivalPage>(tab(GroupTabIndex::Arrival), *m_groups);
  m_assignments = Fill<AssignmentsPage>(tab(GroupTabIndex::Assignments), *m_groups);
  m_goals = Fill<GoalsPage>(tab(GroupTabIndex::Goals), *m_groups);

  m_list.setItemDelegate(new GroupRowDelegate(context.store, &m_list));
  m_list.setUniformItemSizes(true);
  m_list.setSelectionMode(QAbstractItemView::SingleSelection);
  connect(&m_list, &QListWidget::itemSelectionChanged, this, &GroupEditor::GLClick);

  BuildGroupMenu();
  m_list.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&m_list, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_lpop->popup(m_list.viewport()->mapToGlobal(at)); });
  for (QWidget* panel : m_general->Panels()) {
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint& at) { m_lpop->popup(panel->mapToGlobal(at)); });
  }

  // A group copied in another window or program may arrive at any time.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    ShowClipboardSource();
    UpdateCommands();
  });
  connect(&m_choices, &ChoicePopup::GroupIdentityChosen, this, &GroupEditor::GroupIdentityChosen);
  connect(m_general, &GeneralPage::GroupNameEdited, this, [this](int k) {
    RelabelRow(k);
    SelectRow(k);
  });
  UpdateCommands();
}

GroupEditor::~GroupEditor() {
  // The pages and menus refer to the group context this object owns.
  for (QWidget* page : std::initializer_list<QWidget*>{m_general, m_arrival, m_assignments, m_goals}) delete page;
  delete m_lpop;
}

GeneralPage& GroupEditor::General() const { return *m_general; }
ArrivalPage& GroupEditor::Arrival() const { return *m_arrival; }
AssignmentsPage& GroupEditor::Assignments() const { return *m_assignments; }
GoalsPage& GroupEditor::Goals() const { return *m_goals; }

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
  for (QAction* action : m_lpop->actions()) {
    if (!action->shortcut().isEmpty()) keys << action->shortcut();
  }
  new TextFieldKeys(keys, this);
}

void GroupEditor::SelectRow(int row) {
  const QSignalBlocker quiet(&m_list);
  m_list.setCurrentRow(row);
  if (row < 0) m_list.clearSelection();
}

int GroupEditor::SelectedRow() const {
  const QList<QListWidgetItem*> selected = m_list.selectedItems();
  return selected.isEmpty() ? -1 : m_list.row(selected.front());
}

void GroupEditor::RelabelRow(int k) {
  QListWidgetItem* row = m_list.item(k);
  if (!row) return;
  row->setText(shell::Latin1(vocabulary::GroupLabel(m_shell.store.Tables(), k)));
  // The row's colour comes from the group's IFF, which a new IFF changes without changing the text
  // (and an unchanged text repaints nothing).
  m_list.update(m_list.model()->index(k, 0));
}

void GroupEditor::RefillList() {
  const QSignalBlocker quiet(&m_list);
  RefillGroupList();
}

void GroupEditor::LoadGroup(int k) {
  m_assignments->ShowFirstOrder();
  m_general->Load(k);
  m_arrival->Load(k);
  m_assignments->Load(k);
  if (m_waypoints.loadTable) m_waypoints.loadTable(k);
  m_goals->Load(k);
  if (m_waypoints.loadMap) m_waypoints.loadMap(k);
}

Result<void> GroupEditor::StoreGroup(int k) {
  // What the choosers list of this group, to rebuild them only when the store changes it.
  const store::MissionTables& tables = m_shell.store.Tables();
  const store::TGroupRecord& record = tables.GroupTable[static_cast<size_t>(k)];
  const std::string labelBefore = vocabulary::GroupLabel(tables, k);
  const uint8_t iffBefore = record.Iff;
  const uint8_t supergroupBefore = record.Supergroup;
  m_general->Store(k);
  m_arrival->Store(k);
  m_assignments->Store(k);
  // Each waypoint view stores only what the user edited in it, so both are stored and no edit made
  // in the view UseMap does not choose is dropped. The views show each other's edits as they are
  // made, so where both changed one waypoint they hold the last edit and the order is immaterial.
  const bool useMap = m_shell.settings.UseMap;
  const auto& other = useMap ? m_waypoints.storeTable : m_waypoints.storeMap;
  const auto& chosen = useMap ? m_waypoints.storeMap : m_waypoints.storeTable;
  Result<void> waypoints;
  if (other) waypoints = other(k);
  if (waypoints.ok() && chosen) waypoints = chosen(k);
  if (waypoints.ok()) m_goals->Store(k);  // a failed waypoint store stops before the goals
  if (m_groups->ListRefreshPending || record.Iff != iffBefore || vocabulary::GroupLabel(tables, k) != labelBefore) {
    const int selected = SelectedRow();
    RelabelRow(k);
    m_choices.RebuildGroupPopup();
    SelectRow(selected);
  }
  if (record.Supergroup != supergroupBefore) m_choices.RebuildSupergroupPopup();
  return waypoints;
}

bool GroupEditor::StoreCurrentGroup() {
  if (auto stored = StoreGroupPages(m_shell.store.CurrentGroup()); !stored) {
    Report(stored.error());
    return false;
  }
  return true;
}

void GroupEditor::GLClick() {
  // An edit of the group shown is a step made on that group.
  m_shell.modified.CommitEdit();
  store::MissionStore& store = m_shell.store;
  const int current = store.CurrentGroup();
  if (current >= 0 && current < m_list.count() && !StoreCurrentGroup()) {
    SelectRow(current);  // the group change stops: the faulty value stays on screen
    return;
  }
  const int row = SelectedRow();
  if (row < 0 && current >= 0 && current < m_list.count()) {
    // A click below the rows clears the list's selection: the current group stays selected, so
    // that the next Insert Group inserts before it.
    SelectRow(current);
    return;
  }
  if (row >= 0) store.SetCurrentGroup(row);
  LoadGroupPages(store.CurrentGroup());
  if (store.CurrentGroup() >= 0 && m_notebook.currentIndex() == static_cast<int>(GroupTabIndex::General))
    m_general->NameEdit().setFocus(Qt::OtherFocusReason);
}

void GroupEditor::ChooseGroup(int k) {
  if (k < 0 || k >= m_list.count()) return;
  m_list.setCurrentRow(k);  // the selection change runs GLClick
}

bool GroupEditor::RefuseInsertion() {
  // The store's one rule: 51 groups, or a mission that would pass its largest size.
  const Result<void> room = m_shell.store.CheckGroupInsertion();
  if (room.ok()) return false;
  Report(room.error());
  return true;
}

void GroupEditor::Report(const Error& error) {
  m_shell.prompts.ShowError(&m_shell.window, shell::Latin1(error.message));
}

void GroupEditor::InsertGroup2Click() {
  const shell::CommandStep step(m_shell.modified, tr("Insert Group"));
  if (RefuseInsertion()) return;
  store::MissionStore& store = m_shell.store;
  if (!ControlsUnbound() && store.CurrentGroup() >= 0 && !StoreCurrentGroup()) return;
  const int k = SelectedRow();
  const int shown = store.CurrentGroup();
  store.SetCurrentGroup(k);
  const int at = k >= 0 ? k : store.Tables().GroupCount;
  if (auto inserted = store.InsertGroupRecord(); !inserted) {
    store.SetCurrentGroup(shown);
    Report(inserted.error());
    return;
  }
  m_choices.RebuildGroupPopup();
  // Appended, it moves only the values that name no group, so that they still name none.
  store::RenumberGroupReferences(store.Tables(), at, store::RenumberDirection::Up);
  RefillList();
  if (store.CurrentGroup() == -1) store.SetCurrentGroup(0);
  SelectRow(store.CurrentGroup());
  LoadGroupPages(store.CurrentGroup());
  // The pages now show the current group, so the next Insert or Add stores them first; left
  // unbound, edits made to the inserted group would be dropped by that command.
  SetControlsUnbound(false);
  if (store.Tables().GroupCount == 1) m_notebook.show();
  UpdateCommands();
  m_shell.modified.SetModified(true);
}

void GroupEditor::AddGroup1Click() {
  const shell::CommandStep step(m_shell.modified, tr("Add Group"));
  if (RefuseInsertion()) return;
  store::MissionStore& store = m_shell.store;
  if (!ControlsUnbound() && store.CurrentGroup() >= 0 && !StoreCurrentGroup()) return;
  const int shown = store.CurrentGroup();
  store.SetCurrentGroup(store.Tables().GroupCount);
  if (auto added = store.InsertGroupRecord(); !added) {
    store.SetCurrentGroup(shown);
    Report(added.error());
    return;
  }
  // As Insert at the end: a value that named no group still names none, and deleting the group
  // again gives it back.
  store::RenumberGroupReferences(store.Tables(), store.CurrentGroup(), store::RenumberDirection::Up);
  m_choices.RebuildGroupPopup();
  RefillList();
  SetControlsUnbound(false);
  SelectRow(store.CurrentGroup());
  LoadGroupPages(store.CurrentGroup());
  if (m_notebook.isHidden()) m_notebook.show();
  UpdateCommands();
  m_shell.modified.SetModified(true);
}

void GroupEditor::DeleteGroup2Click() {
  const shell::CommandStep step(m_shell.modified, tr("Delete Group"));
  store::MissionStore& store = m_shell.store;
  const int k = store.CurrentGroup();
  const int before = store.Tables().GroupCount;
  store.DeleteGroupRecord();  // the controls are not stored first
  const bool removed = store.Tables().GroupCount < before;
  m_choices.RebuildGroupPopup();
  if (removed) store::RenumberGroupReferences(store.Tables(), k, store::RenumberDirection::Down);
  RefillList();
  const int count = store.Tables().GroupCount;
  if (store.CurrentGroup() < count) {
    SelectRow(store.CurrentGroup());
  } else {
    SelectRow(count - 1);
    store.SetCurrentGroup(count - 1);
  }
  LoadGroupPages(store.CurrentGroup());
  if (count == 0) {
    m_notebook.hide();
    SetControlsUnbound(true);
  }
  UpdateCommands();
  if (removed) m_shell.modified.SetModified(true);
}

void GroupEditor::CopyGroup1Click() {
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

void GroupEditor::PasteGroup1Click() {
  const shell::CommandStep step(m_shell.modified, tr("Paste Group"));
  store::MissionStore& store = m_shell.store;
  const int k = store.CurrentGroup();
  if (k < 0 || k >= store.Tables().GroupCount) return;
  GroupClipboard system;
  const GroupClipboard* source = m_clipboardFilled ? &m_clipboard : nullptr;
  if (const std::optional<store::GroupTransfer> transfer = SystemClipboardGroup()) {
    system.Take(*transfer);
    source = &system;
  }
  if (source == nullptr) return;
  if (auto pasted = source->PasteInto(store, k); !pasted) {
    Report(pasted.error());
    return;
  }
  RelabelRow(k);
  // The pasted group may be listed under another IFF and name another supergroup.
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  SelectRow(k);
  LoadGroupPages(k);
  m_shell.modified.SetModified(true);
}

void GroupEditor::ClearClipboard1Click() {
  m_clipboard.Clear();
  m_clipboardFilled = false;
  // The group leaves the system clipboard too, or Paste would still find it there.
  QClipboard& system = *QGuiApplication::clipboard();
  if (const QMimeData* data = system.mimeData(); data != nullptr && data->hasFormat(kGroupMimeType)) system.clear();
  ShowClipboardSource();
  UpdateCommands();
}

void GroupEditor::ShowClipboardSource() {
  if (!m_clip) return;
  const auto show = [this](const GroupClipboard& group) {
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

void GroupEditor::FactionNamesChanged() {
  const int k = m_shell.store.CurrentGroup();
  const int selected = SelectedRow();
  // The captions are shown anew from the group, which first takes what its pages hold; a store
  // that fails leaves the faulty value on screen to be mended.
  if (!ControlsUnbound() && k >= 0 && k < m_shell.store.Tables().GroupCount && StoreCurrentGroup()) LoadGroupPages(k);
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  for (int i = 0; i < m_list.count(); ++i) RelabelRow(i);
  SelectRow(selected);
}

void GroupEditor::GroupIdentityChosen() {
  const int selected = SelectedRow();
  m_choices.RebuildGroupPopup();
  m_groups->ListRefreshPending = true;
  (void)StoreCurrentGroup();  // a failure was shown; the choice itself stays on its button
  SelectRow(selected);
}

void GroupEditor::UpdateCommands() {
  const bool groups = m_shell.store.Tables().GroupCount > 0;
  const bool filled = m_clipboardFilled || SystemClipboardGroup().has_value();
  m_copy->setEnabled(groups);
  m_paste->setEnabled(groups && filled);
  m_clear->setEnabled(filled);
}

void GroupEditor::ShowNewMission() {
  const QSignalBlocker quiet(&m_list);
  GroupPage::ShowNewMission();
  UpdateCommands();
}

void GroupEditor::ShowOpenedMission() {
  {
    // Refilling the list is not the user's click.
    const QSignalBlocker quiet(&m_list);
    GroupPage::ShowOpenedMission();
  }
  if (m_shell.store.Tables().GroupCount > 0) m_notebook.show();
  UpdateCommands();
}

void GroupEditor::ReloadPage() {
  store::MissionStore& store = m_shell.store;
  const int count = store.Tables().GroupCount;
  RefillList();
  m_choices.RebuildGroupPopup();
  m_choices.RebuildSupergroupPopup();
  SetControlsUnbound(count == 0);
  if (count == 0) {
    m_notebook.hide();
  } else {
    SelectRow(store.CurrentGroup());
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

void GroupEditor::ConnectToolbar(QAction& add, QAction& insert, QAction& remove) {
  connect(&add, &QAction::triggered, this, &GroupEditor::AddGroup1Click);
  connect(&insert, &QAction::triggered, this, &GroupEditor::InsertGroup2Click);
  connect(&remove, &QAction::triggered, this, &GroupEditor::DeleteGroup2Click);
}

}  // namespace orlu::groups
