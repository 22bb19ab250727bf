// MissionPage: the Mission main page, what belongs to the mission as a whole, on the three tabs of
// XTabGen: "Global Goals" (the three goal sets, two triggers each joined by AND or OR), "Inflight
// Messages" (up to 20 messages with two triggers each, edited through PopBrf) and "Completion and
// Faction" (the completion lines of the three outcomes and the three faction names).
//
// The page builds its controls the first time the window shows it; until then its load and store
// steps have nothing to do, since the decoded tables are all there is. While the page is shown its
// controls hold the user's values; they reach the tables on a change of goal set, message or
// outcome, on leaving the page or its "Completion and Faction" tab, and on saving. Once the page
// is left the tables hold everything and the store step does nothing: a group command on the
// group pages renumbers the triggers there, under controls that still show the old targets.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

#include "shell/editor_page.h"
#include "store/layout.h"
#include "store/result.h"
#include "widgets/list_cursor.h"
#include "widgets/quiet_controls.h"

class QButtonGroup;
class QListWidget;
class QTabWidget;
class QToolButton;

namespace orlu::groups {
class TriggerRow;
}

namespace orlu::mission {

class FieldEdit;

// XTabGen's tabs, in order.
enum class MissionTab { GlobalGoals = 0, InflightMessages = 1, Completion = 2 };
inline constexpr int kMissionTabCount = 3;

// What may be typed into each box: the core's limits, which leave room for the zero byte.
inline constexpr int kTypedMessageLimit = store::layout::kMessageTextLimit;
inline constexpr int kTypedCompletionLimit = store::layout::kCompletionTextLimit;
inline constexpr int kTypedFactionLimit = store::layout::kFactionNameLimit;

// What the main window lends the page.
struct MissionPageParts {
  QTabWidget& notebook;                           // XTabGen
  std::array<QWidget*, kMissionTabCount> tabs{};  // its pages, which the page fills
};

class MissionPage : public QObject, public shell::EditorPage {
  Q_OBJECT

 public:
  // `factionNamesStored` runs when stored faction names changed the IFF names, so that the group
  // pages, the group list and the popups show the new names.
  MissionPage(shell::EditorContext& context, const MissionPageParts& parts, std::function<void()> factionNamesStored);
  ~MissionPage() override;

  // The file commands' steps.
  void ShowNewMission() override;                   // the goal set shown, no message, the texts of a new mission
  void LoadPage() override;                         // LoadMissionPage
  [[nodiscard]] Result<void> StorePage() override;  // StoreMissionPage
  void PageShown() override;                        // built the first time; shown again as the tables hold it
  [[nodiscard]] Result<void> PageLeft() override;   // StoreMissionPage
  // Undo and redo: the tables shown again at the goal set, message and outcome of the step.
  void ReloadPage() override;
  [[nodiscard]] shell::PagePlace Place() const override;  // goal set, message, outcome
  void ShowPlace(const shell::PagePlace& place) override;

  [[nodiscard]] bool Built() const { return m_built; }
  void Build();

  // Global goals.
  void LoadGlobalGoals();
  void StoreGlobalGoals();
  void gprimClick(int set);
  [[nodiscard]] int CurrentGoalSet() const { return m_goalSet; }

  // In-flight messages.
  void LoadMessageList();
  [[nodiscard]] Result<void> StoreMessageList();
  void LoadMessageTriggers(int i);
  void StoreMessageTriggers(int i);
  void MLClick();
  void InsertMessage();
  void AddMessage();
  void DeleteMessage();
  void MoveMessage(int step);
  [[nodiscard]] int CurrentMessage() const { return m_messages.Current(); }

  // Completion texts and faction names.
  void LoadCompletionTexts();
  [[nodiscard]] Result<void> StoreCompletionTexts();
  void LoadFactionNames();
  [[nodiscard]] Result<void> StoreFactionNames();
  void SCPrimClick(int pair);
  [[nodiscard]] int CompletionPair() const { return m_pair; }

 private:
  // Insert and Add: a new message at `at`, or the store's refusal shown.
  void NewMessageAt(int at);
  void BuildGlobalGoals(QWidget& tab);
  void BuildMessages(QWidget& tab);
  // The trigger rows' target captions again, after the IFF names changed.
  void ShowIffCaptions();
  void BuildCompletion(QWidget& tab);
  // LoadMissionPage's steps without resetting the outcome shown, and with the current message kept.
  void ShowTables(bool keepMessage);
  // The current message's text and triggers into the tables; a too long text is refused.
  [[nodiscard]] Result<void> StoreCurrentMessage();
  void RebuildMessageList();
  void SelectMessageLine(int line);
  void ShowMessage(int i);
  void XTabGenChange(int index);
  void Report(const Error& error);

  shell::EditorContext& m_context;
  QTabWidget& m_notebook;
  std::array<QPointer<QWidget>, kMissionTabCount> m_tabs;
  std::function<void()> m_factionNamesStored;
  bool m_built = false;
  bool m_shown = false;  // the window shows the page: its controls hold the user's values
  shell::QuietControls m_quiet;

  int m_goalSet = 0;  // CurrentGoalSet, kept across loads
  bool m_shownAnd = true;
  groups::TriggerRow* m_goal1 = nullptr;
  groups::TriggerRow* m_goal2 = nullptr;
  QButtonGroup* m_combination = nullptr;  // SGAnd (1), SGor (0)
  QButtonGroup* m_goalSets = nullptr;     // gprim, gsec, gbon

  shell::ListCursor m_messages;  // CurrentMessage and MessageCount
  QListWidget* m_ml = nullptr;
  FieldEdit* m_emsg = nullptr;
  groups::TriggerRow* m_message1 = nullptr;
  groups::TriggerRow* m_message2 = nullptr;

  int m_pair = 0;  // CompletionPair
  FieldEdit* m_ecm1 = nullptr;
  FieldEdit* m_ecm2 = nullptr;
  QButtonGroup* m_outcomes = nullptr;  // SCPrim (0), SCSec (2), SCBad (4)
  std::array<FieldEdit*, 3> m_factions{};
  int m_shownTab = 0;
};

}  // namespace orlu::mission
