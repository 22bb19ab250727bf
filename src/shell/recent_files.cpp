// RecentFiles: the list, its menu entries and its keys.
#include "shell/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace orlu::shell {
namespace {

// The path an entry shows: the file as it was opened, made absolute and clean.
QString CleanPath(const QString& fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

// The file an entry stands for: the canonical path (links resolved) while the file exists, so that
// the same mission reached through a link is one entry; else the clean path.
QString Identity(const QString& fileName) {
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  return canonical.isEmpty() ? CleanPath(fileName) : canonical;
}

void RemoveFile(QStringList& files, const QString& fileName) {
  const QString identity = Identity(fileName);
  files.removeIf([&](const QString& listed) { return Identity(listed) == identity; });
}

}  // namespace

RecentFiles::RecentFiles(QMenu& menu, QObject* parent) : QObject(parent) {
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* entry = menu.addAction(QString());
    entry->setParent(this);
    entry->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
    entry->setVisible(false);
    connect(entry, &QAction::triggered, this, [this, i] {
      // Copied: opening may change the list while the signal runs.
      if (i < m_files.size()) emit openRequested(QString(m_files[i]));
    });
    m_entries[i] = entry;
  }
  m_clear = menu.addAction(QStringLiteral("Clear &Recent Files"));
  m_clear->setParent(this);
  m_clear->setObjectName(QStringLiteral("ClearRecent1"));
  connect(m_clear, &QAction::triggered, this, &RecentFiles::Clear);
  // Only hints that differ from an entry's text are shown: here, the recent files' full paths.
  menu.setToolTipsVisible(true);
  Refresh();
}

void RecentFiles::Read(const SettingsFile& file) {
  // A file listed twice (edited by hand) keeps its higher place.
  QStringList files;
  QStringList identities;
  for (const std::string& name : ReadRecentFiles(file)) {
    const QString clean = CleanPath(QFile::decodeName(QByteArray::fromStdString(name)));
    const QString identity = Identity(clean);
    if (identities.contains(identity)) continue;
    identities << identity;
    files << clean;
  }
  SetFiles(files);
}

void RecentFiles::Write(SettingsFile& file) const {
  std::vector<std::string> names;
  for (const QString& name : m_files) names.push_back(QFile::encodeName(name).toStdString());
  WriteRecentFiles(file, names);
}

void RecentFiles::Add(const QString& fileName) {
  QStringList files = m_files;
  RemoveFile(files, fileName);
  files.prepend(CleanPath(fileName));
  SetFiles(files);
}

void RecentFiles::Remove(const QString& fileName) {
  QStringList files = m_files;
  RemoveFile(files, fileName);
  SetFiles(files);
}

void RecentFiles::Clear() { SetFiles({}); }

void RecentFiles::SetFiles(QStringList files) {
  while (files.size() > kRecentFileCount) files.removeLast();
  m_files = std::move(files);
  Refresh();
}

void RecentFiles::Refresh() {
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* entry = m_entries[i];
    const bool used = i < m_files.size();
    entry->setVisible(used);
    if (!used) continue;
    QString name = QFileInfo(m_files[i]).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));  // a name's own "&" is no mnemonic
    entry->setText(QStringLiteral("&%1 %2").arg(QString::number(i + 1), name));
    entry->setToolTip(m_files[i]);
    entry->setStatusTip(m_files[i]);
  }
  m_clear->setEnabled(!m_files.isEmpty());
}

}  // namespace orlu::shell
