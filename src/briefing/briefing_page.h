// BriefingPage: the Briefing main page. Its notebook XTabBrf holds "Commands" (the command list
// LCom, the briefing's length and the editor PPP of the selected event), "Tags" and "Messages"
// (the 32 text slots of each as numbered rows, MTag and MMess) and "Questions" (the twenty question
// texts in EA, chosen with the kind buttons and the number SQ).
//
// The editor fields keep the user's edits until the event is taken back: when another line is
// chosen, before Insert, Add and Move, and before a save. Only what the user changed is written,
// so that showing an event, a text row or a question never alters a stored value.
//
// The briefing preview follows the page: PreviewScript is the briefing as the page holds it (the
// tables with the shown event's fields and the rows' texts taken into a copy), every edit sends a
// notice through the PreviewLink, and a line chosen in LCom moves the preview to its event's time.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "briefing/briefing_preview_state.h"
#include "briefing/event_editing.h"
#include "shell/editor_page.h"
#include "store/layout.h"
#include "widgets/list_cursor.h"
#include "widgets/quiet_controls.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace orlu::groups {
class ChoiceButton;
class LimitedEdit;
}  // namespace orlu::groups

namespace orlu::briefing {

// A lowered panel that shows a text and holds an index beside it (PPTag, PText).
class ValuePanel : public QLabel {
  Q_OBJECT

 public:
  explicit ValuePanel(const QString& objectName, QWidget* parent = nullptr);
  [[nodiscard]] int Value() const { return m_value; }
  void SetValue(const QString& text, int value);

 private:
  int m_value = 0;
};

// An up/down spin button (Stag, Smsg): two arrow buttons, named after it with "Up" and "Down".
class StepButtons : public QWidget {
  Q_OBJECT

 public:
  explicit StepButtons(const QString& objectName, QWidget* parent = nullptr);

 signals:
  void Stepped(int delta);  // -1 down, +1 up
};

// The 32 numbered rows of the tag or message texts; row i edits slot i.
class TextRows : public QWidget {
  Q_OBJECT

 public:
  // Rows named objectName followed by the slot number ("MTag0" ... "MTag31").
  TextRows(const QString& objectName, int typedLimit, QWidget* parent = nullptr);

  [[nodiscard]] int TypedLimit() const { return m_limit; }
  [[nodiscard]] groups::LimitedEdit& Row(int slot) const { return *m_rows[static_cast<size_t>(slot)]; }
  // Shows the stored texts; they are what each row is compared with.
  void Show(const std::array<std::string, store::layout::kTagCount>& stored);
  // The rows as bytes.
  [[nodiscard]] std::array<std::string, store::layout::kTagCount> Texts() const;
  // The first changed row longer than the typed limit, or -1.
  [[nodiscard]] int FirstTooLong() const;
  [[nodiscard]] bool Changed(int slot) const;
  // The rows are now what is stored.
  void Taken();

 signals:
  void Edited();
  // A changed row that is still too long was left.
  void TooLongLeft(int slot);
  // Esc put a row's stored text back.
  void Restored();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int m_limit;
  std::array<groups::LimitedEdit*, store::layout::kTagCount> m_rows{};
  std::array<std::string, store::layout::kTagCount> m_stored{};
};

// The notebook's tabs, in order.
enum class BriefingTab { Commands = 0, Tags = 1, Messages = 2, Questions = 3 };

// How the page reaches the main window's briefing preview: open it (BPreview), tell it the page's
// briefing changed, move it to the time of an event. The last two do nothing while it is not open.
struct PreviewLink {
  std::function<void()> open;
  std::function<void()> changed;
  std::function<void(int index)> seekToEvent;
};

class BriefingPage : public QObject, public shell::EditorPage {
  Q_OBJECT

 public:
  // The controls are built on the notebook's four tab pages the first time the page is shown;
  // until then the steps have nothing to do, since the decoded tables are all there is.
  BriefingPage(shell::EditorContext& context, QTabWidget& notebook, PreviewLink preview = {});
  ~BriefingPage() override;

  void ShowNewMission() override;                   // the question kind back to the officer's briefing
  void LoadPage() override;                         // LoadBriefingPage
  [[nodiscard]] Result<void> StorePage() override;  // StoreBriefingPage
  void PageShown() override;
  [[nodiscard]] Result<void> PageLeft() override;  // StoreBriefingPage
  // Undo and redo: ReloadPage is LoadPage; the place is the command, question kind and number.
  [[nodiscard]] shell::PagePlace Place() const override;
  void ShowPlace(const shell::PagePlace& place) override;

  [[nodiscard]] bool Built() const { return m_built; }
  void Build();

  [[nodiscard]] int CurrentEvent() const { return m_cursor.Current(); }
  [[nodiscard]] int CurrentQuestion() const { return m_currentQuestion; }

  // The briefing as the page holds it now, for the preview: the tables' script, the rows' texts,
  // and the shown event with what its fields hold (while they hold no valid event, as stored).
  // Only reads: nothing is taken into the tables.
  [[nodiscard]] BriefingScript PreviewScript() const;

  // The list commands (PopBrf).
  void InsertEvent();
  void AddEvent();
  void DeleteEvent();
  void MoveEvent(int step);

 private:
  // Insert and Add: a new event at `at` (none when the list cannot take one) with the given time.
  void NewEventAt(std::optional<int> at, uint16_t time);
  void BuildCommands(QWidget& tab);
  void BuildQuestions(QWidget& tab);

  // The texts the events name, as the rows hold them.
  [[nodiscard]] EventSources Sources() const;
  [[nodiscard]] char Separator() const;
  [[nodiscard]] std::span<const TBriefingEvent> Events() const;

  // Commands.
  void RebuildList();
  void RefreshListLines();
  void SelectLine(int line);
  void ShowEvent(int index);
  void ShowParameters(const TBriefingEvent& event, uint16_t code);
  [[nodiscard]] ParameterFields FieldsShown() const;
  // Event `index` with the editor's fields and `time` taken into a copy of it.
  [[nodiscard]] Result<TBriefingEvent> EventHeld(int index, int time) const;
  // The time ST holds, also while it is being typed.
  [[nodiscard]] int TimeHeld() const;
  [[nodiscard]] Result<void> TakeBackEvent(int index);
  void PreviewChanged() const;
  void LComClick(int line);
  void SetCom(int code, const QString& caption);
  void StepText(QWidget& buttons, bool tag, int delta);
  void STChange(int value);
  void ShowLength();
  void EnableEditor(bool enabled);
  void Refuse(const QString& message);
  void Refuse(const Error& error);
  // The edit that a list command starts with; false when taking the event back failed.
  bool TakeBackCurrent();
  void ShowCurrentAfterListChange();

  // Tags and messages.
  void LoadTexts();
  [[nodiscard]] Result<void> TakeTexts();
  void XTabBrfChange(int tab);
  void RefuseTooLong(TextRows& rows, int slot);

  // Questions.
  [[nodiscard]] int Kind() const;
  void SetKind(int kind);
  void ShowQuestion(int index);
  [[nodiscard]] Result<void> StoreQuestion(int index);
  void SQChange(int number);
  void SoffClick();
  void ApplyQuestionLimit();
  void LoadQuestion();
  [[nodiscard]] QString MemoText() const;

  shell::EditorContext& m_context;
  QTabWidget& m_notebook;  // XTabBrf
  PreviewLink m_preview;
  bool m_built = false;
  shell::QuietControls m_quiet;
  shell::ListCursor m_cursor{store::layout::briefing::kMaxEvents};

  // Commands.
  QListWidget* m_lcom = nullptr;
  QSpinBox* m_length = nullptr;  // SLength
  QWidget* m_ppp = nullptr;
  QSpinBox* m_st = nullptr;
  groups::ChoiceButton* m_bcom = nullptr;
  QWidget* m_ptag = nullptr;
  ValuePanel* m_pptag = nullptr;
  QLineEdit* m_stx = nullptr;
  QLineEdit* m_sty = nullptr;
  groups::ChoiceButton* m_bcol = nullptr;
  QWidget* m_pmsg = nullptr;
  QLabel* m_ppro = nullptr;
  ValuePanel* m_ptext = nullptr;
  QWidget* m_pxy = nullptr;
  QLineEdit* m_sx = nullptr;
  QLineEdit* m_sy = nullptr;
  QWidget* m_pgroup = nullptr;
  groups::ChoiceButton* m_bpgrp = nullptr;
  ParameterFields m_shown;  // what the fields showed for the event, under BCom's code
  int m_shownTime = 0;      // the last accepted value of ST

  // Tags and messages.
  TextRows* m_mtag = nullptr;
  TextRows* m_mmess = nullptr;
  std::array<std::string, store::layout::kTagCount> m_tags{};
  std::array<std::string, store::layout::kStringCount> m_messages{};
  int m_tab = 0;
  bool m_refusing = false;

  // Questions.
  QPlainTextEdit* m_ea = nullptr;
  QToolButton* m_soff = nullptr;
  QToolButton* m_sord = nullptr;
  QToolButton* m_sbrf = nullptr;
  QToolButton* m_sdbr = nullptr;
  QSpinBox* m_sq = nullptr;
  int m_currentQuestion = 0;
  int m_shownKind = 0;
  QString m_questionShown;  // the memo's text as shown, to tell an edit from a look
};

}  // namespace orlu::briefing
