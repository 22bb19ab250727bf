// GroupHarness: the flight-group editor on a window of its own, given the parts the main window
// lends it (GL, XTabGrp and its tabs, PClip) and the editor context (a mission store, a vocabulary,
// the changed state, settings and scripted prompts), for the widget tests. Helpers open missions,
// find controls by object name and choose items of the popups the way a user does.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "groups/group_editor.h"
#include "groups/group_tab.h"
#include "shell/editor_page.h"
#include "shell/editor_settings.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "store/mission_store.h"
#include "support/scripted_prompts.h"
#include "support/test_missions.h"
#include "vocabulary/vocabulary.h"
#include "widgets/choice_button.h"
#include "widgets/choice_popup.h"
#include "widgets/list_popup.h"

namespace orlu::groups::test {

class GroupHarness {
 public:
  GroupHarness();
  ~GroupHarness();

  // Loads a mission file and shows it as OpenMission does; the change mark is cleared.
  bool Open(const std::filesystem::path& file);
  // A new mission with `count` groups named "G0", "G1", ..., shown as a loaded one.
  void OpenGroups(int count);
  // Shows the store's current tables again, as a load would.
  void ShowStore();

  template <class T>
  T* Find(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  [[nodiscard]] ChoiceButton* Button(const char* name) const { return Find<ChoiceButton>(name); }
  [[nodiscard]] store::TGroupRecord& Group(int k) { return store.Tables().GroupTable.at(static_cast<size_t>(k)); }

  // The popup menu open now (the last one opened), or nullptr.
  [[nodiscard]] QMenu* OpenMenu() const;
  // The item of `menu` (or of its submenus and columns) with this caption.
  [[nodiscard]] static QAction* Item(QMenu* menu, const QString& caption);
  // The captions of a menu's visible items in order, submenus flattened, separators left out.
  [[nodiscard]] static QStringList Captions(QMenu* menu);
  // Clicks the button from the keyboard's path and chooses the item with this caption in the
  // popup that opens; false when no popup or no such item.
  bool Choose(const char* button, const QString& caption);
  // Selects a list row as the user's click does.
  void ClickRow(int row);
  // Ends the step being typed in group k, the current group.
  void Store(int k);

  // The file's bytes as the core itself writes them back after loading.
  [[nodiscard]] static std::vector<uint8_t> CoreResave(const std::filesystem::path& file);
  // Builds the image and returns ImageSize bytes of it.
  [[nodiscard]] std::vector<uint8_t> SavedBytes();

  store::MissionStore store;
  shell::MissionDocument document{store};
  vocabulary::Vocabulary vocabulary;
  shell::ModifiedState& changes = document.Modified();
  shell::EditorSettings settings;
  orlu::test::ScriptedPrompts prompts;

  QWidget window;
  QListWidget* list = nullptr;
  QTabWidget* notebook = nullptr;
  QLabel* clip = nullptr;
  std::unique_ptr<ChoicePopup> popup;  // the window's choice popup, which the context lends
  std::unique_ptr<shell::ListPopup> listPopup;
  std::unique_ptr<shell::EditorContext> context;
  std::unique_ptr<GroupEditor> editor;
  ChoicePopup* choices = nullptr;
  GroupContext* groups = nullptr;
};

}  // namespace orlu::groups::test

// Skips the current Qt test, saying why, when the real mission corpus is absent.
#define ORLU_REQUIRE_MISSIONS_QT()                                                                                     \
  do {                                                                                                                 \
    if (::orlu::test::MissionsDir().empty()) QSKIP("no ../shared/missions beside the checkout: corpus cases skipped"); \
  } while (0)
