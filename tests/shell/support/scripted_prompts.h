// ScriptedPrompts: the UserPrompts of widget tests. A test queues the answers the user would give;
// every prompt is logged, and a prompt with no answer queued is logged as unscripted and answered
// the safe way (Cancel, No, no file, no font, dialog rejected).
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/user_prompts.h"

namespace orlu::store {
class MissionStore;
}

namespace orlu::test {

class ScriptedPrompts final : public shell::UserPrompts {
 public:
  enum class Kind { YesNoCancel, YesNo, Error, OpenFile, SaveFile, Font, Modal };
  struct Prompt {
    Kind kind;
    QString text;                      // the question or error; the dialog title otherwise
    shell::FileDialogRequest request;  // file dialogs only
  };

  void AnswerYesNoCancel(shell::Answer answer) { m_yesNoCancel.push_back(answer); }
  void AnswerYesNo(bool yes) { m_yesNo.push_back(yes); }
  void AnswerOpenFile(std::optional<QString> file) { m_openFiles.push_back(std::move(file)); }
  void AnswerSaveFile(std::optional<QString> file) { m_saveFiles.push_back(std::move(file)); }
  void AnswerFont(std::optional<QFont> font) { m_fonts.push_back(std::move(font)); }
  // Delete Group asks first when other places name the current group of `store`: answers Yes then.
  void AgreeToDeleteCurrentGroup(const store::MissionStore& store);
  // The next modal dialog is handed to `handler`, which plays the user and returns the result.
  void AnswerModal(std::function<int(QDialog&)> handler) { m_modals.push_back(std::move(handler)); }

  [[nodiscard]] const std::vector<Prompt>& Log() const { return m_log; }
  [[nodiscard]] std::vector<Prompt> Asked(Kind kind) const;
  [[nodiscard]] QStringList Errors() const;
  [[nodiscard]] const QStringList& Unscripted() const { return m_unscripted; }
  // Whether every queued answer was used.
  [[nodiscard]] bool AllAnswersUsed() const;
  void Clear();

  [[nodiscard]] shell::Answer AskYesNoCancel(QWidget* parent, const QString& question) override;
  [[nodiscard]] bool AskYesNo(QWidget* parent, const QString& question) override;
  void ShowError(QWidget* parent, const QString& message) override;
  [[nodiscard]] std::optional<QString> GetOpenFileName(QWidget* parent,
                                                       const shell::FileDialogRequest& request) override;
  [[nodiscard]] std::optional<QString> GetSaveFileName(QWidget* parent,
                                                       const shell::FileDialogRequest& request) override;
  [[nodiscard]] std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) override;
  int RunModal(QDialog& dialog) override;

 private:
  template <class T>
  T Next(std::deque<T>& queue, T fallback, const QString& what);

  std::deque<shell::Answer> m_yesNoCancel;
  std::deque<bool> m_yesNo;
  std::deque<std::optional<QString>> m_openFiles;
  std::deque<std::optional<QString>> m_saveFiles;
  std::deque<std::optional<QFont>> m_fonts;
  std::deque<std::function<int(QDialog&)>> m_modals;
  std::vector<Prompt> m_log;
  QStringList m_unscripted;
};

}  // namespace orlu::test
