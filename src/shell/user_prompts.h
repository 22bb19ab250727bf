// UserPrompts: everything the editor asks the user goes through this one interface, so that the
// widget tests answer the questions and the program shows real dialogs (dialog_prompts.h).
// Message boxes, the open and save dialogs, the font dialog, and the editor's own modal dialogs
// (Options, About, Errors Found, the planet picker).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace orlu::shell {

enum class Answer { Yes, No, Cancel };

// What an open or save dialog shows.
struct FileDialogRequest {
  QString title;
  QString directory;    // the folder it opens in; it exists
  QStringList filters;  // "TIE Fighter Missions (*.tie)" style, the first one selected
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // A confirmation with the buttons Yes, No and Cancel; closing the box counts as Cancel.
  [[nodiscard]] virtual Answer AskYesNoCancel(QWidget* parent, const QString& question) = 0;
  // A confirmation with the buttons Yes and No; true for Yes.
  [[nodiscard]] virtual bool AskYesNo(QWidget* parent, const QString& question) = 0;
  // The one general error box: a short text and OK.
  virtual void ShowError(QWidget* parent, const QString& message) = 0;

  // The chosen file's full path, or nothing when the dialog was cancelled. Neither dialog asks
  // about overwriting or adds an extension: the file commands do what they must themselves.
  [[nodiscard]] virtual std::optional<QString> GetOpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  [[nodiscard]] virtual std::optional<QString> GetSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  // The standard font dialog; nothing when cancelled.
  [[nodiscard]] virtual std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) = 0;

  // Runs one of the editor's modal dialogs to its end; the dialog's result (QDialog::Accepted or
  // QDialog::Rejected).
  virtual int RunModal(QDialog& dialog) = 0;
};

}  // namespace orlu::shell
