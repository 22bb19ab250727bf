// RecoveryCopies: while the mission has unsaved changes, a copy of it (the bytes Save would write,
// its path and the time) is kept in a folder of the user's data folder, so that the changes
// survive an editor that dies. Each running editor owns its copy through a lock file the system
// frees with the process; Save, Discard Changes, New, Open and a normal exit remove it (anything
// that leaves the mission unchanged). At start-up the copies of editors that are gone are offered
// back one at a time, newest first.
//
// A committed step is copied within half a second, text still being typed once it has been still
// for two seconds. The copy is built and written on a thread of its own: the window's thread only
// takes the mission's snapshot.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "store/recovery_copy.h"

class QWidget;

namespace orlu::shell {

class MissionDocument;
class UserPrompts;
struct EditorSettings;

// A mission recovered at start-up: the bytes and the path it was opened from (empty when it was
// never saved).
struct RecoveredMission {
  std::vector<uint8_t> mission;
  QString fileName;
};

class RecoveryCopies : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStepDelayMs = 500;
  static constexpr int kTypingDelayMs = 2000;

  // `folder` holds the copies (DefaultFolder() in the program); it is made at the first copy.
  RecoveryCopies(MissionDocument& document, const EditorSettings& settings, QString folder, QObject* parent = nullptr);
  // A normal exit: the copy goes.
  ~RecoveryCopies() override;
  RecoveryCopies(const RecoveryCopies&) = delete;
  RecoveryCopies& operator=(const RecoveryCopies&) = delete;

  // The "recovery" folder in the user's data folder (QStandardPaths::AppLocalDataLocation).
  [[nodiscard]] static QString DefaultFolder();
  [[nodiscard]] const QString& Folder() const { return m_folder; }
  // This editor's copy (it may not exist).
  [[nodiscard]] QString CopyPath() const;

  // "Keep recovery copies" changed: off removes the copy, on copies an unsaved mission.
  void SettingsChanged();

  // The start-up offer: each copy whose editor is gone, newest first, Yes, No or Cancel. The
  // recovered mission after a Yes (the other copies stay for the next start); nothing otherwise.
  // A copy that cannot be read is reported and set aside under a name of its own.
  [[nodiscard]] std::optional<RecoveredMission> OfferCopies(QWidget* parent, UserPrompts& prompts);

  // Takes the copy now, on the calling thread's time only for the snapshot (the benchmark).
  void CopyNow();
  // Waits until every copy asked for is written or removed (the tests).
  void Flush();

 private:
  struct Worker;

  void MissionChanged();
  bool Enabled() const;
  bool Own();
  void Remove();

  MissionDocument& m_document;
  const EditorSettings& m_settings;
  QString m_folder;
  QString m_id;  // this editor's name for its files
  std::unique_ptr<QLockFile> m_lock;
  // The locks of copies taken over at start-up (a recovered mission's), held until exit.
  std::vector<std::unique_ptr<QLockFile>> m_adoptedLocks;
  std::string m_adopting;                      // the copy Yes recovered, until the mission is in
  std::string m_supersedes;                    // the recovered copy, removed once this editor's own is written
  std::optional<store::FileStamp> m_original;  // the original file when this run of changes began
  QTimer m_stepTimer;
  QTimer m_typingTimer;
  bool m_copied = false;  // a copy may exist
  std::unique_ptr<Worker> m_worker;
};

}  // namespace orlu::shell
