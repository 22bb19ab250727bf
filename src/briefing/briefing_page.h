// BriefingPage: the Briefing main page. Its notebook XTabBrf holds "Commands" (the command list
// LCom, the briefing's length and the editor PPP of the selected event), "Tags" and "Messages"
// (the 32 text slots of each as numbered rows, MTag and MMess) and "Questions" (the twenty question
// texts in EA, chosen with the kind buttons and the number SQ); each tab is a class of its own
// (briefing_commands_tab.h, briefing_texts_tabs.h, briefing_questions_tab.h).
//
// The page is a view of the mission document: every control writes what the user changes into it
// at once, and the page shows what others change (an undo, a correction, a renamed group) as it
// happens while it is shown, or when it is shown next.
//
// The page owns the briefing preview (briefing_preview_owner.h), which plays the briefing as the
// document holds it and follows every change; a line chosen in LCom moves it to its event's time.
#pragma once

#include <QAction>
#include <QObject>
#include <functional>
#include <memory>

#include "briefing/briefing_preview_state.h"
#include "shell/editor_page.h"

class QTabWidget;

namespace orlu::briefing {

class BriefingCommandsTab;
class BriefingTextsTab;
class BriefingQuestionsTab;
class BriefingPreviewOwner;

// The notebook's tabs, in order.
enum class BriefingTab { Commands = 0, Tags = 1, Messages = 2, Questions = 3 };

// What the page needs of the main window for the preview: its Other > Briefing Preview command and
// the preview's help topic.
struct PreviewParts {
  QAction* open = nullptr;
  std::function<void()> showHelp;
};

class BriefingPage : public QObject, public shell::EditorPage {
  Q_OBJECT

 public:
  // The controls are built on the notebook's four tab pages the first time the page is shown.
  BriefingPage(shell::EditorContext& context, QTabWidget& notebook, PreviewParts preview = {});
  ~BriefingPage() override;

  void ShowNewMission() override;  // the question kind back to the officer's briefing
  void LoadPage() override;        // LoadBriefingPage
  // Nothing to store: the controls write into the document as the user changes them.
  void PageShown() override;
  // Refused while a field holds what cannot be written (a text too long, a coordinate that is no
  // number).
  [[nodiscard]] Result<void> PageLeft() override;
  void DocumentChanged(const shell::DocumentChange& change) override;
  // Undo and redo: the place is the command, question kind and number.
  [[nodiscard]] shell::PagePlace Place() const override;
  void ShowPlace(const shell::PagePlace& place) override;
  // A briefing event's problem: the Commands tab with the event chosen.
  bool ShowProblemPlace(const checker::ProblemPlace& place, bool focusField) override;

  [[nodiscard]] bool Built() const { return m_built; }
  void Build();

  [[nodiscard]] int CurrentEvent() const;
  [[nodiscard]] int CurrentQuestion() const;

  // The briefing as the document holds it, for the preview.
  [[nodiscard]] BriefingScript PreviewScript() const;
  [[nodiscard]] BriefingPreviewOwner& Preview() const { return *m_preview; }

  // The list commands (PopBrf).
  void InsertEvent();
  void AddEvent();
  void DeleteEvent();
  void MoveEvent(int step);

 private:
  void XTabBrfChange(int tab);
  // Whether a change came from the page's own controls.
  [[nodiscard]] bool Owns(const QObject* origin) const;
  // Everything shown again, keeping the event, the question and the tab.
  void Reload();
  [[nodiscard]] BriefingTextsTab* TooLongTab() const;

  shell::EditorContext& m_context;
  QTabWidget& m_notebook;  // XTabBrf
  std::unique_ptr<BriefingPreviewOwner> m_preview;
  bool m_built = false;
  bool m_shown = false;  // the window shows the page
  bool m_stale = false;  // the mission changed while the page was not shown
  bool m_refusing = false;
  int m_tab = 0;
  std::unique_ptr<BriefingCommandsTab> m_commands;
  std::unique_ptr<BriefingTextsTab> m_tags;
  std::unique_ptr<BriefingTextsTab> m_messages;
  std::unique_ptr<BriefingQuestionsTab> m_questions;
};

}  // namespace orlu::briefing
