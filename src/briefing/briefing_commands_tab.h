// BriefingCommandsTab: the "Commands" tab of the Briefing page: the command list LCom, the
// briefing's length SLength and the editor PPP of the selected event (its time ST, its command BCom
// and the one parameter row the command shows).
//
// Every field writes its value into the mission document as soon as the user changes it: the
// choices and steppers as steps of their own, the time, the length and the coordinates as they are
// typed (one step until the field is left). A field that holds
// no value the event can take (a coordinate that is no number, or past 16 bits) writes nothing; the
// event stays selected until it is mended. Only what the user changed is written, so that showing an
// event never alters a stored value.
#pragma once

#include <QLabel>
#include <QObject>
#include <QSpinBox>
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "briefing/briefing_texts_tabs.h"
#include "briefing/event_editing.h"
#include "store/layout.h"
#include "store/result.h"
#include "widgets/list_cursor.h"
#include "widgets/quiet_controls.h"

class QLineEdit;
class QListWidget;

namespace orlu::shell {
struct EditorContext;
}
namespace orlu::groups {
class ChoiceButton;
}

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

// ST: takes any time of five digits as typed, so that a time past 32767 is refused with a message
// when it is entered instead of losing its last digit; its arrows stay within 0-32767.
class TimeSpin : public QSpinBox {
  Q_OBJECT

 public:
  explicit TimeSpin(QWidget* parent = nullptr);

 protected:
  [[nodiscard]] StepEnabled stepEnabled() const override;
};

class BriefingCommandsTab : public QObject {
  Q_OBJECT

 public:
  // Builds the controls on `tab`. `openPreview` shows the preview (BPreview); `seekPreview` moves it
  // to an event's time when a line is chosen.
  BriefingCommandsTab(shell::EditorContext& context, QWidget& tab, std::function<void()> openPreview,
                      std::function<void(int index)> seekPreview);

  [[nodiscard]] int CurrentEvent() const { return m_cursor.Current(); }
  // Whether a change came from this tab's controls (it shows it already).
  [[nodiscard]] bool Owns(const QObject* origin) const;

  // The mission afresh: event 0 selected (none without events).
  void Load();
  // The events again, keeping the selected one where it still exists.
  void Reload();
  // The texts, group names and IFF names the lines and captions show: they follow, the fields
  // stay as they are.
  void RefreshTexts();
  void ShowPlace(int event);
  // The length as stored: the one set, else what the last save wrote.
  void ShowLength();

  // A time typed but not yet entered is entered; then whether the fields hold values the event can
  // take (the error says which does not).
  [[nodiscard]] Result<void> EnterFields();

  // The list commands (PopBrf).
  void InsertEvent();
  void AddEvent();
  void DeleteEvent();
  void MoveEvent(int step);

 private:
  void Build(QWidget& tab);
  // The sources of the lines: the texts as stored now.
  [[nodiscard]] EventSources Sources();
  [[nodiscard]] std::span<const TBriefingEvent> Events() const;
  void RebuildList();
  void SelectLine(int line);
  void ShowCurrentAfterListChange();
  void ShowEvent(int index);
  void ShowParameters(const TBriefingEvent& event, uint16_t code);
  void EnableEditor(bool enabled);
  [[nodiscard]] ParameterFields FieldsShown() const;
  // The event shown with the fields as they are now taken into it.
  [[nodiscard]] Result<TBriefingEvent> EventHeld() const;
  // One of the parameter fields changed: its value goes into the event, typed (a coordinate) or as
  // a step of its own.
  void ParameterChanged(QWidget& control, bool typed);
  void NewEventAt(std::optional<int> at, uint16_t time, const QString& step);
  void Refuse(const QString& message);
  void Refuse(const Error& error);

  // Handlers.
  void LComClick(int line);
  void STChange(int value);
  void STTyped(const QString& text);
  // The time of the selected event, as typed into ST.
  void WriteTime(uint16_t time);
  void SetCom(int code, const QString& caption);
  void StepText(StepButtons& buttons, bool tag, int delta);

  shell::EditorContext& m_context;
  QWidget* m_tab = nullptr;
  std::function<void()> m_openPreview;
  std::function<void(int)> m_seekPreview;
  shell::QuietControls m_quiet;
  shell::ListCursor m_cursor{store::layout::briefing::kMaxEvents};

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
  TextSlots m_tags{};
  TextSlots m_messages{};
  TBriefingEvent m_shownEvent{};  // the event as the fields were filled from it
  ParameterFields m_shown;        // what the fields showed for it, under its command
  int m_shownTime = 0;            // the last time ST took
};

}  // namespace orlu::briefing
