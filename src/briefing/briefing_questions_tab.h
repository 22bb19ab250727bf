// BriefingQuestionsTab: the "Questions" tab of the Briefing page: the twenty question texts in the
// memo EA, chosen with the kind buttons Soff / Sord and Sbrf / Sdbr and the number SQ.
//
// The memo writes its text into the mission document as it is typed. A text past 4095 bytes is not
// written, and choosing another question is refused until it is shortened.
#pragma once

#include <QObject>
#include <QString>

#include "store/result.h"
#include "widgets/quiet_controls.h"

class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class QWidget;

namespace orlu::shell {
struct EditorContext;
}

namespace orlu::briefing {

class BriefingQuestionsTab : public QObject {
  Q_OBJECT

 public:
  BriefingQuestionsTab(shell::EditorContext& context, QWidget& tab);

  [[nodiscard]] int CurrentQuestion() const { return m_currentQuestion; }
  // 0 Officer Briefing, 1 Secret Order Briefing, 2 Officer Debriefing, 3 Secret Order Debriefing.
  [[nodiscard]] int Kind() const;
  [[nodiscard]] int Number() const;
  [[nodiscard]] bool Owns(const QObject* origin) const;

  // A new mission: the officer's briefing, number 0.
  void ShowNewMission();
  // Another mission: number 0 of the kind shown, its text not written back.
  void Load();
  // The texts again, keeping the kind and number where they still exist.
  void ShowPlace(int kind, int number);
  // Whether the memo's text can be written (the error says why not).
  [[nodiscard]] Result<void> CheckText() const;

 private:
  void SetKind(int kind);
  void ShowQuestion(int index);
  void ApplyQuestionLimit();
  [[nodiscard]] QString MemoText() const;
  void EAChange();
  void SQChange(int number);
  void SoffClick();
  void Refuse(const Error& error);

  shell::EditorContext& m_context;
  QWidget* m_tab;
  shell::QuietControls m_quiet;
  QPlainTextEdit* m_ea = nullptr;
  QToolButton* m_soff = nullptr;
  QToolButton* m_sord = nullptr;
  QToolButton* m_sbrf = nullptr;
  QToolButton* m_sdbr = nullptr;
  QSpinBox* m_sq = nullptr;
  int m_currentQuestion = 0;
  int m_shownKind = 0;
};

}  // namespace orlu::briefing
