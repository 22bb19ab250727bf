// GroupHarness.
#include "support/group_harness.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include "store/layout.h"
#include "support/editor_session.h"

namespace orlu::groups::test {

// Builds from the inside out: the widgets first, then the popups, the context that refers to them,
// and last the editor, which is given both the context and the parts.
GroupHarness::GroupHarness() {
  // The system clipboard outlives a test; a group an earlier test copied would be pasted here.
  QApplication::clipboard()->clear();
  window.setObjectName(QStringLiteral("XOrlu"));
  window.resize(900, 600);
  auto* layout = new QHBoxLayout(&window);
  list = new QListWidget(&window);
  list->setObjectName(QStringLiteral("GL"));
  notebook = new QTabWidget(&window);
  notebook->setObjectName(QStringLiteral("XTabGrp"));
  clip = new QLabel(&window);
  clip->setObjectName(QStringLiteral("PClip"));
  layout->addWidget(list);
  auto* right = new QVBoxLayout;
  right->addWidget(notebook, 1);
  right->addWidget(clip);
  layout->addLayout(right, 1);

  // The tab pages are still empty here. The loop below fills them in before the editor receives
  // the struct.
  GroupEditorParts parts{window, *list, *notebook, {}, clip};
  const char* tabs[kGroupTabCount] = {"General", "Arrival", "Assignments", "Waypoints", "Goals", "Map"};
  for (int i = 0; i < kGroupTabCount; ++i) {
    auto* page = new QWidget;
    notebook->addTab(page, QString::fromLatin1(tabs[i]));
    parts.tabs[static_cast<size_t>(i)] = page;
  }
  // Both popups must exist before the context, which is given references to them.
  popup = std::make_unique<ChoicePopup>(window, store, vocabulary);
  listPopup = std::make_unique<shell::ListPopup>(window);
  context = std::make_unique<shell::EditorContext>(
      shell::EditorContext{store, document, vocabulary, settings, prompts, window, *popup, *listPopup});
  editor = std::make_unique<GroupEditor>(*context, parts);
  // As the main window does: the editor follows the document.
  QObject::connect(&document, &shell::MissionDocument::changed, editor.get(),
                   [this](const shell::DocumentChange& change) { editor->DocumentChanged(change); });
  // Plain pointers for the tests to use; they own nothing. `groups` points to what the editor
  // hands out and must not be used once the editor is gone.
  choices = popup.get();
  groups = &editor->Groups();
  // The layout has to be settled before a test asks for row rectangles, because the simulated
  // clicks are aimed at them.
  window.show();
  QApplication::processEvents();
}

// As in the main window, the editor goes before the window's widgets.
GroupHarness::~GroupHarness() { editor.reset(); }

bool GroupHarness::Open(const std::filesystem::path& file) {
  // When loading fails nothing is shown, and the caller gets false.
  if (!store.LoadMissionFile(file.string()).ok()) return false;
  ShowStore();
  return true;
}

void GroupHarness::OpenGroups(int count) {
  store.NewMission();
  for (int i = 0; i < count; ++i) {
    // The insertion works at the current group, so the index is moved along first. The new record
    // is then at i, where the next line names it.
    store.SetCurrentGroup(i);
    if (!store.InsertGroupRecord().ok()) return;
    Group(i).Name = "G" + std::to_string(i);
  }
  (void)store.BuildImage();
  ShowStore();
}

void GroupHarness::ShowStore() {
  // What the test wrote into the store is the mission as opened.
  (void)document.Replace([](store::MissionStore&) -> Result<void> { return {}; });
  // The vocabulary takes over this mission's faction names before the editor shows anything, so
  // names of a mission opened earlier are not shown.
  vocabulary.ApplyFactionNames(store.Tables().FactionNames);
  editor->ShowOpenedMission();
  editor->MissionOpened();
}

QMenu* GroupHarness::OpenMenu() const { return orlu::test::OpenMenu(window); }

QAction* GroupHarness::Item(QMenu* menu, const QString& caption) {
  // Null is allowed, so callers can pass on the result of OpenMenu without testing it.
  if (!menu) return nullptr;
  // findChildren searches all levels, which reaches the items in submenus and columns. An action
  // that opens a submenu is passed over below, even if its caption matches.
  for (QAction* action : menu->findChildren<QAction*>()) {
    if (action->text() == caption && !action->menu() && action->isVisible()) return action;
  }
  return nullptr;
}

QStringList GroupHarness::Captions(QMenu* menu) {
  QStringList captions;
  if (!menu) return captions;
  for (QAction* action : menu->actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    if (action->menu()) {
      // A submenu gives its items in its own place and not its title. A menu with items A and B
      // and a submenu of C and D between them gives A, C, D, B.
      captions += Captions(action->menu());
    } else if (!action->text().isEmpty()) {
      captions << action->text();
    }
  }
  // A column menu keeps its items as children behind one widget action.
  if (captions.isEmpty()) {
    for (QAction* action : menu->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!action->text().isEmpty()) captions << action->text();
    }
  }
  return captions;
}

bool GroupHarness::Choose(const char* button, const QString& caption) {
  ChoiceButton* b = Button(button);
  if (!b) return false;
  b->click();
  QMenu* menu = OpenMenu();
  QAction* item = Item(menu, caption);
  if (!item) {
    if (menu) menu->hide();
    return false;
  }
  // Triggered while the popup is still open and hidden afterwards. The path without an item hides
  // it too, so no call leaves a popup for the next OpenMenu to find.
  item->trigger();
  if (menu) menu->hide();
  return true;
}

void GroupHarness::ClickRow(int row) {
  const QRect rect = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void GroupHarness::Store(int k) {
  // Every value set is in the group already; only a field still being typed into has a step open.
  QCOMPARE(store.CurrentGroup(), k);
  // Not reached when k is not the current group: the QCOMPARE above records the failure and
  // returns from this helper, though not from the test that called it.
  document.EndTyping();
}

// Loads into a store of its own, away from any editor, so the result depends on the file alone. A
// failed load or build gives an empty vector.
std::vector<uint8_t> GroupHarness::CoreResave(const std::filesystem::path& file) {
  store::MissionStore core;
  if (!core.LoadMissionFile(file.string()).ok() || !core.BuildImage().ok()) return {};
  const auto& image = core.Image().bytes();
  return {image.begin(), image.begin() + core.ImageSize()};
}

// Takes the store as it is now, with edits not yet saved, and writes no file. That lets a test
// compare the bytes before and after a command.
std::vector<uint8_t> GroupHarness::SavedBytes() {
  if (!store.BuildImage().ok()) return {};
  const auto& image = store.Image().bytes();
  return {image.begin(), image.begin() + store.ImageSize()};
}

}  // namespace orlu::groups::test
