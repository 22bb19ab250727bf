// RecoveryCopies: the copy kept while the mission is unsaved, its worker thread, and the start-up
// offer of the copies editors that are gone left behind.
#include "shell/recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoStack>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "shell/editor_settings.h"
#include "shell/mission_document.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"

namespace orlu::shell {

namespace {

constexpr const char* kCopySuffix = ".orlu-copy";
constexpr const char* kLockSuffix = ".lock";
constexpr const char* kDamagedSuffix = ".damaged";

std::string ToFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// A lock that counts as stale only when its process is gone, however old it is.
std::unique_ptr<QLockFile> MakeLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  return lock;
}

// Editors of one process (the tests') made in the same millisecond still name their files apart.
int NextEditorNumber() {
  static std::atomic<int> number{0};
  return ++number;
}

}  // namespace

// Builds and writes the copies in order, one at a time; a removal asked for after a write wins
// over it, a write asked for after a removal is made after it. Only the newest write waiting is
// kept.
struct RecoveryCopies::Worker {
  struct Job {
    std::unique_ptr<store::MissionSnapshot> snapshot;
    store::RecoveryCopy copy;  // everything but the mission's bytes
    std::string path;
    std::string supersedes;
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::optional<Job> job;
  std::vector<std::string> removals;  // copies to remove, before any job
  bool busy = false;
  bool stop = false;
  std::thread thread{[this] { Run(); }};

  ~Worker() {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }

  void Post(Job next) {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      job = std::move(next);
    }
    wake.notify_all();
  }

  void PostRemoval(std::vector<std::string> paths) {
    {
      const std::lock_guard<std::mutex> hold(mutex);
      job.reset();
      removals.insert(removals.end(), paths.begin(), paths.end());
    }
    wake.notify_all();
  }

  void Flush() {
    std::unique_lock<std::mutex> hold(mutex);
    idle.wait(hold, [this] { return !busy && !job && removals.empty(); });
  }

  void Run() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      wake.wait(hold, [this] { return stop || job || !removals.empty(); });
      if (!removals.empty()) {
        const std::vector<std::string> paths = std::exchange(removals, {});
        busy = true;
        hold.unlock();
        for (const std::string& path : paths) (void)std::remove(path.c_str());
        hold.lock();
      } else if (job) {
        Job next = std::move(*job);
        job.reset();
        busy = true;
        hold.unlock();
        Write(next);
        hold.lock();
      } else if (stop) {
        break;
      }
      busy = false;
      idle.notify_all();
    }
  }

  static void Write(Job& job) {
    Result<std::vector<uint8_t>> bytes = store::MissionBytesAsSaved(*job.snapshot);
    // A mission Save would refuse (a text too long) keeps the copy it had.
    if (!bytes) return;
    job.copy.mission = std::move(*bytes);
    if (!store::WriteRecoveryCopy(job.path, job.copy)) return;
    // Every write names the recovered copy until the changes end, since a newer write may take the
    // place of this one; removing it again does no harm.
    if (!job.supersedes.empty()) (void)std::remove(job.supersedes.c_str());
  }
};

RecoveryCopies::RecoveryCopies(MissionDocument& document, const EditorSettings& settings, QString folder,
                               QObject* parent)
    : QObject(parent),
      m_document(document),
      m_settings(settings),
      m_folder(std::move(folder)),
      m_id(QStringLiteral("%1-%2-%3")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch())
               .arg(NextEditorNumber())) {
  m_stepTimer.setSingleShot(true);
  m_typingTimer.setSingleShot(true);
  connect(&m_stepTimer, &QTimer::timeout, this, &RecoveryCopies::CopyNow);
  connect(&m_typingTimer, &QTimer::timeout, this, &RecoveryCopies::CopyNow);
  connect(&m_document, &MissionDocument::changed, this, &RecoveryCopies::MissionChanged);
  connect(&m_document.History(), &QUndoStack::indexChanged, this, &RecoveryCopies::MissionChanged);
  connect(&m_document.Modified(), &ModifiedState::modifiedChanged, this, &RecoveryCopies::MissionChanged);
}

RecoveryCopies::~RecoveryCopies() {
  m_stepTimer.stop();
  m_typingTimer.stop();
  Remove();
  if (m_worker) {
    m_worker->Flush();
    m_worker.reset();
  }
}

QString RecoveryCopies::DefaultFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
      .filePath(QStringLiteral("recovery"));
}

QString RecoveryCopies::CopyPath() const { return QDir(m_folder).filePath(m_id + QLatin1String(kCopySuffix)); }

bool RecoveryCopies::Enabled() const { return m_settings.KeepRecoveryCopies; }

void RecoveryCopies::SettingsChanged() {
  if (!Enabled()) {
    m_stepTimer.stop();
    m_typingTimer.stop();
    Remove();
    return;
  }
  MissionChanged();
}

void RecoveryCopies::MissionChanged() {
  if (!m_document.ModifiedFlag()) {
    m_stepTimer.stop();
    m_typingTimer.stop();
    if (m_copied) m_original.reset();  // a run of changes ended; a recovered mission's stamp stays
    Remove();
    return;
  }
  // The recovered mission is in: its copy goes once this editor's own is written, or with the changes.
  if (!m_adopting.empty()) m_supersedes = std::exchange(m_adopting, {});
  if (!Enabled()) return;
  if (m_document.TypingField() != nullptr) {
    m_typingTimer.start(kTypingDelayMs);  // again at every key: the text must be still
  } else if (!m_stepTimer.isActive()) {
    m_stepTimer.start(kStepDelayMs);  // not again: each step is copied within the delay
  }
}

bool RecoveryCopies::Own() {
  if (m_lock) return m_lock->isLocked();
  if (!QDir().mkpath(m_folder)) return false;
  m_lock = MakeLock(QDir(m_folder).filePath(m_id + QLatin1String(kLockSuffix)));
  return m_lock->tryLock(0);
}

void RecoveryCopies::CopyNow() {
  m_stepTimer.stop();
  m_typingTimer.stop();
  if (!m_document.ModifiedFlag() || !Enabled() || !Own()) return;
  const store::MissionStore& mission = m_document.Store();
  store::RecoveryCopy copy;
  if (mission.MissionFileName() != store::kUntitled) copy.originalPath = mission.MissionFileName();
  if (!m_original) m_original = store::StampOf(copy.originalPath);
  copy.original = *m_original;
  copy.takenAt = QDateTime::currentSecsSinceEpoch();
  if (!m_worker) m_worker = std::make_unique<Worker>();
  m_worker->Post(Worker::Job{std::make_unique<store::MissionSnapshot>(mission.TakeSnapshot()), std::move(copy),
                             ToFileName(CopyPath()), m_supersedes});
  m_copied = true;
}

void RecoveryCopies::Flush() {
  if (m_worker) m_worker->Flush();
}

void RecoveryCopies::Remove() {
  std::vector<std::string> paths;
  if (m_copied) paths.push_back(ToFileName(CopyPath()));
  // A recovered copy not yet replaced by this editor's own goes with the changes too.
  if (!m_supersedes.empty()) paths.push_back(std::exchange(m_supersedes, {}));
  m_copied = false;
  if (paths.empty()) return;
  if (!m_worker) m_worker = std::make_unique<Worker>();
  m_worker->PostRemoval(std::move(paths));
}

std::optional<RecoveredMission> RecoveryCopies::OfferCopies(QWidget* parent, UserPrompts& prompts) {
  const QDir folder(m_folder);
  if (!folder.exists()) return std::nullopt;  // the usual start: nothing to look at
  const QStringList names =
      folder.entryList({QLatin1String("*") + QLatin1String(kCopySuffix)}, QDir::Files, QDir::Name);
  // The locks of editors that died with no copy left: freed, so that they do not pile up.
  for (const QString& name : folder.entryList({QLatin1String("*") + QLatin1String(kLockSuffix)}, QDir::Files)) {
    const QString id = name.chopped(static_cast<int>(qstrlen(kLockSuffix)));
    if (id == m_id || names.contains(id + QLatin1String(kCopySuffix))) continue;
    if (std::unique_ptr<QLockFile> lock = MakeLock(folder.filePath(name)); lock->tryLock(0)) lock->unlock();
  }
  if (names.isEmpty()) return std::nullopt;

  struct Orphan {
    QString path;
    std::unique_ptr<QLockFile> lock;
    store::RecoveryCopy copy;
  };
  std::vector<Orphan> orphans;
  for (const QString& name : names) {
    const QString id = name.chopped(static_cast<int>(qstrlen(kCopySuffix)));
    if (id == m_id) continue;
    // The copy's editor still runs while its lock is held.
    std::unique_ptr<QLockFile> lock = MakeLock(folder.filePath(id + QLatin1String(kLockSuffix)));
    if (!lock->tryLock(0)) continue;
    const QString path = folder.filePath(name);
    Result<store::RecoveryCopy> read = store::ReadRecoveryCopy(ToFileName(path));
    if (!read) {
      const QString aside = folder.filePath(id + QLatin1String(kDamagedSuffix));
      const bool kept = QFile::rename(path, aside);
      prompts.ShowError(parent, QStringLiteral("A recovery copy could not be read (%1). It is kept as %2.")
                                    .arg(QString::fromStdString(read.error().Text()), kept ? aside : path));
      continue;
    }
    orphans.push_back(Orphan{path, std::move(lock), std::move(*read)});
  }
  std::stable_sort(orphans.begin(), orphans.end(),
                   [](const Orphan& a, const Orphan& b) { return a.copy.takenAt > b.copy.takenAt; });

  for (Orphan& orphan : orphans) {
    const store::RecoveryCopy& copy = orphan.copy;
    const QString fileName = FromFileName(copy.originalPath);
    const QString shown = fileName.isEmpty() ? QLatin1String(store::kUntitled) : QFileInfo(fileName).fileName();
    const QDateTime taken = QDateTime::fromSecsSinceEpoch(copy.takenAt);
    const QString when = taken.date() == QDate::currentDate() ? taken.toString(QStringLiteral("HH:mm"))
                                                              : taken.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString question = QStringLiteral("Orlu closed without saving %1 (changed %2).").arg(shown, when);
    if (!fileName.isEmpty() && store::StampOf(copy.originalPath) != copy.original)
      question += QStringLiteral(" %1 has changed on disk since.").arg(shown);
    question += QStringLiteral(" Recover the unsaved changes?");
    switch (prompts.AskYesNoCancel(parent, question)) {
      case Answer::Yes: {
        // Removed once this editor's own copy of the mission is written; the lock stays held.
        m_adopting = ToFileName(orphan.path);
        m_original = copy.original;
        m_adoptedLocks.push_back(std::move(orphan.lock));
        return RecoveredMission{copy.mission, fileName};  // the other locks go with `orphans`
      }
      case Answer::No:
        QFile::remove(orphan.path);
        break;
      case Answer::Cancel:
        break;  // kept for the next start
    }
  }
  return std::nullopt;
}

}  // namespace orlu::shell
