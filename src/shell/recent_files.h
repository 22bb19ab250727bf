// RecentFiles: the File menu's list of the last missions opened or saved, most recent first, as
// "&1 B1M1FM.TIE" (actions Recent1...Recent8, the full path as hint and status tip), and "Clear
// Recent Files" (ClearRecent1). Kept in ORLU.INI under [Recent] (editor_settings.h). Choosing an
// entry only asks the window to open it; the window decides what opening means.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "shell/editor_settings.h"

class QAction;
class QMenu;

namespace orlu::shell {

class RecentFiles : public QObject {
  Q_OBJECT

 public:
  // Appends the entries and "Clear Recent Files" to the menu; entries past the list are hidden.
  RecentFiles(QMenu& menu, QObject* parent);

  [[nodiscard]] const QStringList& Files() const { return m_files; }
  void Read(const SettingsFile& file);
  void Write(SettingsFile& file) const;

  // Puts the file at the top, as it was opened; an entry of the same file (also one reached through
  // a link) gives way to it; the oldest falls off past 8.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);
  void Clear();

 signals:
  void openRequested(const QString& fileName);

 private:
  void SetFiles(QStringList files);
  void Refresh();

  QStringList m_files;  // full, clean paths, as opened: one per canonical file
  std::array<QAction*, kRecentFileCount> m_entries{};
  QAction* m_clear = nullptr;
};

}  // namespace orlu::shell
