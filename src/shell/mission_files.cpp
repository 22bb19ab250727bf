// Mission file dialogs: filters and options.
#include "shell/mission_files.h"

namespace orlu::shell {

// Supplies the mission name filters and sets up a file dialog that the caller owns.
QStringList MissionFileFilters() {
  return {QStringLiteral("TIE Fighter Missions (*.tie)"), QStringLiteral("All files (*)")};
}

void ConfigureMissionFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QStringList& filters) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(mode);
  // Saving must allow a name that does not exist yet; opening must not.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // The check is needed because first() requires a non-empty list.
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  dialog.setDefaultSuffix(QString());
}

}  // namespace orlu::shell
