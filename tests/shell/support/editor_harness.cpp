// EditorHarness: building and starting an editor for a widget test.
#include "support/editor_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace orlu::test {

// Gives an empty string when the corpus does not hold the file, so a caller can tell a missing
// mission from a usable path.
QString CorpusMission(const QString& name) {
  const QString path = QStringLiteral(ORLU_MISSIONS_DIR "/valid/") + name;
  return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

EditorHarness::EditorHarness() = default;

EditorHarness::~EditorHarness() = default;

void EditorHarness::WriteSettings(const QByteArray& text) const {
  // QFile does not create folders, so the path is made first. Call this before Create, as the
  // window reads some settings while it is constructed.
  QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
  QFile file(SettingsPath());
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    qFatal("cannot write the test's settings file %s", qPrintable(SettingsPath()));
}

shell::TXOrlu& EditorHarness::Create(const QStringList& arguments) {
  // A second call builds the new window before the old one is destroyed, and references to the old
  // one are then invalid.
  m_window = std::make_unique<shell::TXOrlu>(
      m_store, m_vocabulary, m_prompts,
      shell::StartOptions{std::filesystem::path(QFile::encodeName(SettingsPath()).toStdString()), arguments,
                          std::filesystem::path(QFile::encodeName(RecoveryFolder()).toStdString())});
  return *m_window;
}

void EditorHarness::Start() {
  m_window->show();
  // Called directly, so the start-up steps do not wait for the window system to activate the
  // window. Create must have run before.
  m_window->FormActivate();
}

shell::TXOrlu& EditorHarness::Started(const QStringList& arguments) {
  Create(arguments);
  Start();
  return *m_window;
}

void EditorHarness::Painted() {
  if (!QTest::qWaitForWindowExposed(m_window.get())) qFatal("the window was not shown");
  // The paint, then the steps it queued.
  for (int round = 0; round < 2; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

QString EditorHarness::SettingsPath() const { return m_folder.filePath(QStringLiteral("config/orlu/ORLU.INI")); }

QByteArray EditorHarness::SettingsText() const {
  QFile file(SettingsPath());
  // A file not yet written reads as empty, which the tests use to show that nothing has been
  // saved.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString EditorHarness::RecoveryFolder() const {
  return m_recoveryFolder.isEmpty() ? m_folder.filePath(QStringLiteral("recovery")) : m_recoveryFolder;
}

QString EditorHarness::Path(const QString& name) const { return m_folder.filePath(name); }

QString EditorHarness::Copy(const QString& source, const QString& name) const {
  const QString target = Path(name);
  // QFile::copy refuses to overwrite, so an earlier copy of the same name goes first.
  QFile::remove(target);
  if (!QFile::copy(source, target)) qFatal("cannot copy %s", qPrintable(source));
  // The copy takes over the source's permissions; a read-only corpus file would otherwise give a
  // mission that cannot be saved.
  QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return target;
}

QString EditorHarness::NewMissionFile(const QString& name) const {
  const QString target = Path(name);
  // A separate store, so the editor's own mission stays untouched. The name is set first because
  // saving takes no path.
  store::MissionStore mission;
  mission.SetMissionFileName(QFile::encodeName(target).toStdString());
  if (const Result<void> saved = mission.SaveMissionFile(); !saved)
    qFatal("cannot save a new mission as %s: %s", qPrintable(target), saved.error().message.c_str());
  return target;
}

QString EditorHarness::StatusText() const { return Find<QLabel>(QStringLiteral("StatusLine"))->text(); }

void EditorHarness::ChangeMission() const {
  // Inverting the value makes every call a real change, whatever the mission held; a second call
  // puts the old value back.
  m_window->Document().Edit({shell::DocumentChange::Kind::GoalSets}, QStringLiteral("Change"),
                            [](store::MissionTables& tables) { tables.GlobalGoalAnd[0] = !tables.GlobalGoalAnd[0]; });
}

QString EditorHarness::ModifText() const { return Find<QLabel>(QStringLiteral("modif"))->text(); }

}  // namespace orlu::test
