// MissionPage: the Mission main page, what belongs to the mission as a whole, on the three tabs of
// XTabGen: "Global Goals" (the three goal sets, two triggers each joined by AND or OR), "Inflight
// Messages" (up to 20 messages with two triggers each, edited through PopBrf) and "Completion and
// Faction" (the completion lines of the three outcomes and the three faction names).
//
// The page is a view of the mission document: it builds its controls the first time the window
// shows it, every value the user chooses or types goes into the document at once, and the page
// shows what the document says changed (DocumentChanged) while it is shown, and the mission as it
// stands whenever it is shown again. A text too long for its field is the one thing held on
// screen only: it is not stored, and the page refuses to leave it (another message, outcome, tab
// or main page) until it is mended or Escape brings the stored text back.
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
namespace orlu::store {
class MissionStore;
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
  // `factionNamesStored` runs when faction names typed here changed the IFF names, so that the
  // group pages, the group list and the popups show the new names.
  MissionPage(shell::EditorContext& context, const MissionPageParts& parts, std::function<void()> factionNamesStored);
  ~MissionPage() override;

  // The file commands' steps.
  void ShowNewMission() override;                  // the goal set shown, no message, the texts of a new mission
  void LoadPage() override;                        // LoadMissionPage
  void PageShown() override;                       // built the first time; shown again as the mission stands
  [[nodiscard]] Result<void> PageLeft() override;  // refused while a changed text is too long
  // The mission shown again at the goal set, message and outcome shown.
  void ReloadPage() override;
  void DocumentChanged(const shell::DocumentChange& change) override;
  [[nodiscard]] shell::PagePlace Place() const override;  // goal set, message, outcome
  void ShowPlace(const shell::PagePlace& place) override;
  // A goal set's or a message's problem: its tab, set or message shown.
  bool ShowProblemPlace(const checker::ProblemPlace& place, bool focusField) override;

  [[nodiscard]] bool Built() const { return m_built; }
  void Build();

  // Global goals.
  void LoadGlobalGoals();
  void gprimClick(int set);
  [[nodiscard]] int CurrentGoalSet() const { return m_goalSet; }

  // In-flight messages.
  void LoadMessageList();
  void LoadMessageTriggers(int i);
  void MLClick();
  void InsertMessage();
  void AddMessage();
  void DeleteMessage();
  void MoveMessage(int step);
  [[nodiscard]] int CurrentMessage() const { return m_messages.Current(); }

  // Completion texts and faction names.
  void LoadCompletionTexts();
  void LoadFactionNames();
  void SCPrimClick(int pair);
  [[nodiscard]] int CompletionPair() const { return m_pair; }

 private:
  // Insert and Add: a new message at `at`, or the store's refusal shown.
  void NewMessageAt(int at, const QString& step);
  // A list command runs on the document; the store's refusal is shown.
  [[nodiscard]] bool RunListCommand(const QString& step,
                                    const std::function<Result<void>(store::MissionStore&)>& command);
  void BuildGlobalGoals(QWidget& tab);
  void BuildMessages(QWidget& tab);
  // The trigger rows again from the mission, after the IFF names or the groups changed.
  void ShowTriggerRows();
  void BuildCompletion(QWidget& tab);
  void SetListCommands();
  // The whole page from the mission, keeping the goal set, outcome and, where it still is, the
  // message `message`.
  void ShowMission(int message);
  // The list rows again, and message `message` (clamped to the list) made current.
  void ShowMessageList(int message);
  void RebuildMessageList();
  void ShowMessageLine(int i);
  void SelectMessageLine(int line);
  void ShowMessage(int i);
  void XTabGenChange(int index);
  void Report(const Error& error);
  // The value each control commits, written into the document.
  void GoalTriggerChosen(int row);
  void GoalCombinationChosen(int id);
  void MessageTriggerChosen(int row);
  void EMsgChange();
  void CompletionTextChange(int line);
  void FactionNameChange(int i);
  // The text being typed into one of the page's fields, if any, is one step of its own.
  void EndTyping();
  // A changed text too long for its field on the tab `tab`: the refusal to leave it, else nothing.
  [[nodiscard]] Result<void> TabTextsFit(int tab) const;
  [[nodiscard]] bool IsOwnChange(const QObject* origin) const;

  shell::EditorContext& m_context;
  QTabWidget& m_notebook;
  std::array<QPointer<QWidget>, kMissionTabCount> m_tabs;
  std::function<void()> m_factionNamesStored;
  bool m_built = false;
  bool m_shown = false;  // the window shows the page
  bool m_stale = false;  // the mission changed while the page was not shown
  shell::QuietControls m_quiet;

  int m_goalSet = 0;  // CurrentGoalSet, kept across loads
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
