// MissionFileWatch.
#include "shell/mission_file_watch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace orlu::shell {

namespace {

// Bigger than any mission: a file past it is not one the editor wrote.
constexpr qint64 kReadLimit = 1 << 20;

}  // namespace

MissionFileWatch::MissionFileWatch(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MissionFileWatch::FileChanged);
}

QByteArray MissionFileWatch::Digest(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.read(kReadLimit), QCryptographicHash::Sha256);
}

void MissionFileWatch::Known(const QString& path) {
  if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
  m_path = path;
  m_known = path.isEmpty() ? QByteArray() : Digest(path);
  m_told = m_known;
  if (!m_known.isEmpty()) m_watcher.addPath(path);
}

bool MissionFileWatch::ChangedOnDisk() const {
  // A file that is gone holds nobody's work: a save puts the mission back.
  if (m_path.isEmpty()) return false;
  const QByteArray now = Digest(m_path);
  return !now.isEmpty() && now != m_known;
}

void MissionFileWatch::FileChanged() {
  if (m_path.isEmpty()) return;
  // A save by rename leaves the watcher on the old file: watch the one now at the path.
  m_watcher.removePath(m_path);
  if (QFileInfo(m_path).isFile()) m_watcher.addPath(m_path);
  const QByteArray now = Digest(m_path);
  if (now.isEmpty() || now == m_known || now == m_told) return;  // gone: nothing to reload
  m_told = now;
  emit changedOnDisk(m_path);
}

}  // namespace orlu::shell
