// DialogPrompts: the UserPrompts of the running program, showing Qt's standard message boxes, file
// dialogs and font dialog.
#pragma once

#include "shell/user_prompts.h"

namespace orlu::shell {

class DialogPrompts final : public UserPrompts {
 public:
  [[nodiscard]] Answer AskYesNoCancel(QWidget* parent, const QString& question) override;
  [[nodiscard]] bool AskYesNo(QWidget* parent, const QString& question) override;
  void ShowError(QWidget* parent, const QString& message) override;
  [[nodiscard]] std::optional<QString> GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  [[nodiscard]] std::optional<QString> GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  [[nodiscard]] std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) override;
  int RunModal(QDialog& dialog) override;
};

}  // namespace orlu::shell
