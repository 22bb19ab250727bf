// MissionFileWatch: notices when another program (orlu-mission apply, a second editor, git)
// changes the mission file the editor has open. It remembers the file's bytes as the editor last
// read or wrote them, so that the editor's own saves are not taken for someone else's; it watches
// the file again after it is replaced by a rename, which is how both programs save.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace orlu::shell {

class MissionFileWatch : public QObject {
  Q_OBJECT

 public:
  explicit MissionFileWatch(QObject* parent = nullptr);

  // The editor has just read or written `path`: its bytes now are the known ones. An empty path
  // (a new mission) watches nothing.
  void Known(const QString& path);
  // Whether the file on disk differs from the bytes last known (it was changed or replaced by
  // another program; a file that is gone is not).
  [[nodiscard]] bool ChangedOnDisk() const;
  [[nodiscard]] const QString& Path() const { return m_path; }

 signals:
  // Another program changed the file; told once for each change.
  void changedOnDisk(const QString& path);

 private:
  void FileChanged();
  [[nodiscard]] static QByteArray Digest(const QString& path);

  QFileSystemWatcher m_watcher;
  QString m_path;
  QByteArray m_known;  // a digest of the bytes last read or written; empty: no file
  QByteArray m_told;   // the digest last reported as a change
};

}  // namespace orlu::shell
