// DialogPrompts: Qt's standard dialogs.
#include "shell/dialog_prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

#include "shell/mission_files.h"

namespace orlu::shell {
namespace {

// Message boxes of confirmations carry this caption; errors carry the application title.
constexpr const char* kConfirmCaption = "Confirm";

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.directory);
  ConfigureMissionFileDialog(dialog, mode, request.filters);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace

Answer DialogPrompts::AskYesNoCancel(QWidget* parent, const QString& question) {
  const auto button = QMessageBox::question(parent, kConfirmCaption, question,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (button == QMessageBox::Yes) return Answer::Yes;
  if (button == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

bool DialogPrompts::AskYesNo(QWidget* parent, const QString& question) {
  return QMessageBox::question(parent, kConfirmCaption, question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

void DialogPrompts::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, kApplicationTitle, message);
}

std::optional<QString> DialogPrompts::GetOpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::GetSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<QFont> DialogPrompts::GetFont(QWidget* parent, const QFont& initial) {
  // The dialog lists installed families only: given one that is not (the default "MS Sans Serif"
  // on most systems) it shows another family in its regular style, and choosing just a size would
  // turn bold off. Open it at the family and style the font is really drawn with.
  const QFontInfo drawn(initial);
  QFont shown = initial;
  shown.setFamily(drawn.family());
  shown.setStyleName(drawn.styleName());
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, shown, parent);
  if (!ok) return std::nullopt;
  return font;
}

int DialogPrompts::RunModal(QDialog& dialog) { return dialog.exec(); }

}  // namespace orlu::shell
