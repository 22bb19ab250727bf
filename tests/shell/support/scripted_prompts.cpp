// ScriptedPrompts: queued answers and the log.
#include "support/scripted_prompts.h"

#include "store/group_references.h"
#include "store/mission_store.h"

namespace orlu::test {

// Takes the oldest queued answer, or records `what` as unscripted and returns the fallback when
// the queue is empty. The overrides below log the prompt before calling this, so an unscripted
// prompt stands in both lists. T is deduced from the queue and the fallback together, so both must
// have exactly the same type.
template <class T>
T ScriptedPrompts::Next(std::deque<T>& queue, T fallback, const QString& what) {
  if (queue.empty()) {
    m_unscripted << what;
    return fallback;
  }
  const T answer = queue.front();
  queue.pop_front();
  return answer;
}

std::vector<ScriptedPrompts::Prompt> ScriptedPrompts::Asked(Kind kind) const {
  std::vector<Prompt> asked;
  for (const Prompt& prompt : m_log)
    if (prompt.kind == kind) asked.push_back(prompt);
  return asked;
}

QStringList ScriptedPrompts::Errors() const {
  QStringList errors;
  for (const Prompt& prompt : Asked(Kind::Error)) errors << prompt.text;
  return errors;
}

// Queues Yes only when the question will come up. A Yes left over would answer some later question
// and make AllAnswersUsed false.
void ScriptedPrompts::AgreeToDeleteCurrentGroup(const store::MissionStore& store) {
  const int k = store.CurrentGroup();
  if (k >= 0 && k < store.Tables().GroupCount && !store::ReferencesToGroup(store.Tables(), k).empty())
    AnswerYesNo(true);
}

bool ScriptedPrompts::AllAnswersUsed() const {
  return m_yesNoCancel.empty() && m_yesNo.empty() && m_openFiles.empty() && m_saveFiles.empty() && m_fonts.empty() &&
         m_modals.empty();
}

// Forgets what was asked but keeps the queued answers, so a test can clear the log between steps.
void ScriptedPrompts::Clear() {
  m_log.clear();
  m_unscripted.clear();
}

shell::Answer ScriptedPrompts::AskYesNoCancel(QWidget*, const QString& question) {
  m_log.push_back({Kind::YesNoCancel, question, {}});
  return Next(m_yesNoCancel, shell::Answer::Cancel, question);
}

bool ScriptedPrompts::AskYesNo(QWidget*, const QString& question) {
  m_log.push_back({Kind::YesNo, question, {}});
  return Next(m_yesNo, false, question);
}

void ScriptedPrompts::ShowError(QWidget*, const QString& message) { m_log.push_back({Kind::Error, message, {}}); }

// A queued nullopt is a scripted cancel. It returns the same value as an empty queue but is not
// listed as unscripted.
std::optional<QString> ScriptedPrompts::GetOpenFileName(QWidget*, const shell::FileDialogRequest& request) {
  m_log.push_back({Kind::OpenFile, request.title, request});
  return Next(m_openFiles, std::optional<QString>(), request.title);
}

std::optional<QString> ScriptedPrompts::GetSaveFileName(QWidget*, const shell::FileDialogRequest& request) {
  m_log.push_back({Kind::SaveFile, request.title, request});
  return Next(m_saveFiles, std::optional<QString>(), request.title);
}

std::optional<QFont> ScriptedPrompts::GetFont(QWidget*, const QFont&) {
  m_log.push_back({Kind::Font, QStringLiteral("font"), {}});
  return Next(m_fonts, std::optional<QFont>(), QStringLiteral("font dialog"));
}

int ScriptedPrompts::RunModal(QDialog& dialog) {
  m_log.push_back({Kind::Modal, dialog.windowTitle(), {}});
  // The handler leaves the queue before it runs, so it may queue answers itself or meet a nested
  // dialog.
  const std::function<int(QDialog&)> handler = Next(m_modals, std::function<int(QDialog&)>(), dialog.windowTitle());
  // Calling an empty std::function would throw, so the fallback ends here as a rejected dialog.
  if (!handler) return QDialog::Rejected;
  return handler(dialog);
}

}  // namespace orlu::test
