// BriefingQuestionsTab; see briefing_questions_tab.h.
#include "briefing/briefing_questions_tab.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "briefing/question_text.h"
#include "shell/editor_font.h"
#include "shell/editor_page.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "widgets/latin1.h"

namespace orlu::briefing {

using shell::Latin1;
using shell::ToLatin1;

// Edits one question text at a time. The kind buttons and the number select an index into the
// store's QuestionTexts, ShowQuestion fills the memo from it, and each change of the memo goes
// through EAChange into the mission document. Before the selection moves, SQChange and SoffClick
// run CheckText on the memo and put the old selection back if its text cannot be stored.
// m_currentQuestion and m_shownKind hold the last accepted selection, so they change only once
// that check has passed or when the tab is filled anew. Code that sets the controls silences them
// first, except where ApplyQuestionLimit relies on the number's signal.
BriefingQuestionsTab::BriefingQuestionsTab(shell::EditorContext& context, QWidget& tab)
    : m_context(context), m_tab(&tab) {
  auto* layout = new QHBoxLayout(&tab);
  m_ea = new QPlainTextEdit(&tab);
  m_ea->setObjectName(QStringLiteral("EA"));
  m_ea->setFont(shell::OwnFont(QStringLiteral("Courier"), 13, false, QFont::TypeWriter));
  m_ea->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_ea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(m_ea, 1);

  auto* side = new QVBoxLayout;
  auto button = [&](const char* name, const QString& caption, QButtonGroup& group) {
    auto* b = new QToolButton(&tab);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.addButton(b);
    side->addWidget(b);
    connect(b, &QToolButton::clicked, this, &BriefingQuestionsTab::SoffClick);
    return b;
  };
  // Each group is exclusive, so one button of each pair is down at a time and the two choices stay
  // independent. Kind can therefore read a single button per pair.
  auto* who = new QButtonGroup(&tab);
  auto* when = new QButtonGroup(&tab);
  m_soff = button("Soff", QStringLiteral("Officer"), *who);
  m_sord = button("Sord", QStringLiteral("Secret Order"), *who);
  side->addSpacing(8);
  m_sbrf = button("Sbrf", QStringLiteral("Briefing"), *when);
  m_sdbr = button("Sdbr", QStringLiteral("Debriefing"), *when);
  side->addSpacing(8);
  auto* pqno = new QLabel(QStringLiteral("Question"), &tab);
  pqno->setObjectName(QStringLiteral("PQNo"));
  side->addWidget(pqno);
  m_sq = new QSpinBox(&tab);
  m_sq->setObjectName(QStringLiteral("SQ"));
  m_sq->setRange(0, 4);
  pqno->setBuddy(m_sq);
  side->addWidget(m_sq);
  side->addStretch(1);
  layout->addLayout(side);

  m_soff->setChecked(true);
  m_sbrf->setChecked(true);
  // Connected after the ranges and first choices are set, so building the tab runs none of these
  // handlers.
  connect(m_sq, &QSpinBox::valueChanged, this, &BriefingQuestionsTab::SQChange);
  connect(m_ea, &QPlainTextEdit::textChanged, this, &BriefingQuestionsTab::EAChange);
  for (QObject* control : std::initializer_list<QObject*>{m_sq, m_ea, m_soff, m_sord, m_sbrf, m_sdbr})
    m_quiet.Add(*control);
}

// A null origin gives false. The memo, which EAChange hands to the document, lies inside the tab
// and so counts as owned.
bool BriefingQuestionsTab::Owns(const QObject* origin) const {
  if (origin == this) return true;
  const auto* widget = qobject_cast<const QWidget*>(origin);
  return widget && m_tab->isAncestorOf(widget);
}

// Bit 0 is the Secret Order button and bit 1 the Debriefing button: with both down the kind is 1 +
// 2 = 3. SetKind takes the same bits apart.
int BriefingQuestionsTab::Kind() const { return (m_sord->isChecked() ? 1 : 0) + (m_sdbr->isChecked() ? 2 : 0); }

int BriefingQuestionsTab::Number() const { return m_sq->value(); }

// Checks the wanted button instead of unchecking the other, because an exclusive group does not
// let its checked button be unchecked directly. Kind 2 checks Officer and Debriefing.
void BriefingQuestionsTab::SetKind(int kind) {
  const auto silenced = m_quiet.Silence();
  ((kind & 1) ? m_sord : m_soff)->setChecked(true);
  ((kind & 2) ? m_sdbr : m_sbrf)->setChecked(true);
}

QString BriefingQuestionsTab::MemoText() const {
  // The document's raw text keeps a non-breaking space (plain text would turn it into a space);
  // its paragraph and line separators are the text's line breaks.
  QString text = m_ea->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

void BriefingQuestionsTab::ShowQuestion(int index) {
  const auto& texts = m_context.store.Tables().QuestionTexts;
  // Without the blocker, filling the memo would run EAChange as if the user had typed the text.
  const QSignalBlocker quiet(m_ea);
  m_ea->setPlainText(Latin1(QuestionDisplayText(texts[static_cast<size_t>(index)])));
}

// Makes the same conversion as EAChange and drops the result, so it fails exactly when EAChange
// would leave the text unwritten.
Result<void> BriefingQuestionsTab::CheckText() const {
  if (auto stored = QuestionStoredText(ToLatin1(MemoText())); !stored) return stored.error();
  return {};
}

void BriefingQuestionsTab::Refuse(const Error& error) {
  m_context.prompts.ShowError(&m_context.window, shell::ErrorText(error));
}

void BriefingQuestionsTab::EAChange() {
  auto stored = QuestionStoredText(ToLatin1(MemoText()));
  // Past 4095 bytes nothing is written; choosing another question is refused until it is shortened.
  if (!stored) return;
  // The index is copied into the edit, which so stays tied to this question when the selection
  // moves on.
  const int index = m_currentQuestion;
  // Text equal to the stored one makes no edit, so typing a change that alters nothing leaves the
  // document alone.
  if (*stored == m_context.store.Tables().QuestionTexts[static_cast<size_t>(index)]) return;
  m_context.document.Type(m_ea, {shell::DocumentChange::Kind::Briefing}, shell::ModifiedState::StepNameOf(m_ea),
                          [index, text = std::move(*stored)](store::MissionTables& t) {
                            t.QuestionTexts[static_cast<size_t>(index)] = text;
                          });
}

void BriefingQuestionsTab::SQChange(int number) {
  // The number has already changed, but the memo still holds the text of m_currentQuestion, and
  // that is the text checked here.
  if (auto checked = CheckText(); !checked) {
    {
      // Putting the number back would otherwise call SQChange again, which would fail the same
      // check and show a second error.
      const QSignalBlocker quiet(m_sq);
      // The remainder is the number within its kind: of twenty texts in four kinds, index 7 is
      // number 2.
      m_sq->setValue(m_currentQuestion % kQuestionsPerKind);
    }
    Refuse(checked.error());
    return;
  }
  m_currentQuestion = SelectedQuestion(number, m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
}

void BriefingQuestionsTab::SoffClick() {
  // The buttons have already switched when the click arrives, so a refusal has to restore
  // m_shownKind.
  if (auto checked = CheckText(); !checked) {
    SetKind(m_shownKind);
    Refuse(checked.error());
    return;
  }
  m_shownKind = Kind();
  m_currentQuestion = SelectedQuestion(m_sq->value(), m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
  // Called with signals on. With number 4 and a new limit of 2, lowering the maximum changes the
  // number to 2, and SQChange then shows that question.
  ApplyQuestionLimit();
}

void BriefingQuestionsTab::ApplyQuestionLimit() {
  const int limit = QuestionLimit(m_context.store.Tables().QuestionTexts, Kind());
  m_sq->setEnabled(limit > 0);
  // A number above the new limit comes down to it, which shows that question.
  m_sq->setMaximum(limit);
}

void BriefingQuestionsTab::ShowNewMission() {
  // Comes before Load, which keeps whatever kind the buttons show.
  SetKind(0);
  Load();
}

void BriefingQuestionsTab::Load() {
  const auto silenced = m_quiet.Silence();
  // The memo's text belongs to the mission that was replaced: it is not written.
  m_sq->setMaximum(4);
  m_sq->setValue(0);
  m_shownKind = Kind();
  m_currentQuestion = SelectedQuestion(0, m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
  const int limit = QuestionLimit(m_context.store.Tables().QuestionTexts, Kind());
  m_sq->setMaximum(limit);
  m_sq->setEnabled(limit > 0);
}

void BriefingQuestionsTab::ShowPlace(int kind, int number) {
  // Only the two kind bits count, so 5 is taken as 1. The memo is refilled without CheckText, and
  // text too long to store is dropped.
  SetKind(kind & 3);
  const auto silenced = m_quiet.Silence();
  m_shownKind = Kind();
  ApplyQuestionLimit();
  // Needs the maximum that ApplyQuestionLimit has just set: number 4 with a limit of 2 becomes 2.
  // The signals are silenced, so the question is selected and shown by the lines below.
  m_sq->setValue(std::clamp(number, 0, m_sq->maximum()));
  m_currentQuestion = SelectedQuestion(m_sq->value(), m_sord->isChecked(), m_sdbr->isChecked());
  ShowQuestion(m_currentQuestion);
}

}  // namespace orlu::briefing
