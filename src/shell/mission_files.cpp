// Mission file dialogs (filters and options), and what the editor opens.
#include "shell/mission_files.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace orlu::shell {

// Supplies the filters and settings of the mission dialogs, and refuses paths that exist but are
// not regular files.
QStringList MissionFileFilters() {
  return {QStringLiteral("TIE Fighter Missions (*.tie)"), QStringLiteral("All files (*)")};
}

void ConfigureMissionFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QStringList& filters) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(mode);
  // A save may name a file that does not exist yet, so only opening demands an existing one.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
  dialog.setDefaultSuffix(QString());
}

Result<void> CheckRegularFile(const QString& fileName) {
  const std::string name = QFile::encodeName(fileName).toStdString();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  // A status that cannot be read passes like a missing path; only a path known to exist as
  // something else is refused.
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
  return Error{name + " is not a regular file"};
}

}  // namespace orlu::shell
