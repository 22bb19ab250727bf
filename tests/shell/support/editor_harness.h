// EditorHarness: one editor as the program builds it (mission store, vocabulary, main window), with
// ScriptedPrompts for the user and a temporary folder for the settings file and mission copies, so
// a widget test never touches the user's own settings or the mission corpus.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "shell/main_window.h"
#include "store/mission_store.h"
#include "support/scripted_prompts.h"
#include "vocabulary/vocabulary.h"

namespace orlu::test {

// A mission of the real corpus (ORLU_MISSIONS_DIR/valid/NAME), or an empty text when it is absent.
[[nodiscard]] QString CorpusMission(const QString& name);

class EditorHarness {
 public:
  EditorHarness();
  ~EditorHarness();
  EditorHarness(const EditorHarness&) = delete;
  EditorHarness& operator=(const EditorHarness&) = delete;

  // Before Create: the settings file the window will read.
  void WriteSettings(const QByteArray& text) const;
  // Before Create: the folder of the recovery copies (the temporary folder's "recovery" unless set),
  // shared by harnesses that play editors running side by side.
  void SetRecoveryFolder(const QString& folder) { m_recoveryFolder = folder; }
  [[nodiscard]] QString RecoveryFolder() const;
  // Builds the main window (FormCreate) with these command-line arguments.
  shell::TXOrlu& Create(const QStringList& arguments = {});
  // Shows the window and runs its first activation (the start-up mission).
  void Start();
  // Create and Start.
  shell::TXOrlu& Started(const QStringList& arguments = {});
  // Runs the event loop until the started window has painted, and what waits for that paint
  // (recording the start-up mission in the settings file) is done.
  void Painted();

  [[nodiscard]] shell::TXOrlu& Window() const { return *m_window; }
  [[nodiscard]] ScriptedPrompts& Prompts() { return m_prompts; }
  [[nodiscard]] store::MissionStore& Store() { return m_store; }
  [[nodiscard]] vocabulary::Vocabulary& Vocabulary() { return m_vocabulary; }

  [[nodiscard]] QString SettingsPath() const;
  [[nodiscard]] QByteArray SettingsText() const;  // empty when the file does not exist
  // A path inside the temporary folder.
  [[nodiscard]] QString Path(const QString& name) const;
  // Copies a file into the temporary folder under `name` and returns the copy's path.
  [[nodiscard]] QString Copy(const QString& source, const QString& name) const;
  // A new, empty mission saved in the temporary folder under `name`; its path. Needs no corpus.
  [[nodiscard]] QString NewMissionFile(const QString& name) const;

  // Controls of the window by object name.
  template <class T>
  [[nodiscard]] T* Find(const QString& name) const {
    return m_window->findChild<T*>(name);
  }
  // A real edit of the mission, one step of its history: the first goal set's AND/OR flipped. The changed
  // state follows the history, so a mark set without a change does not outlast the next step.
  void ChangeMission() const;
  [[nodiscard]] QString StatusText() const;
  [[nodiscard]] QString ModifText() const;

 private:
  QTemporaryDir m_folder;
  store::MissionStore m_store;
  vocabulary::Vocabulary m_vocabulary;
  ScriptedPrompts m_prompts;
  QString m_recoveryFolder;
  std::unique_ptr<shell::TXOrlu> m_window;
};

}  // namespace orlu::test

// Binds `var` to the corpus mission `name`, or skips the test when the corpus is absent.
#define ORLU_CORPUS_MISSION(var, name)                                                       \
  const QString var = ::orlu::test::CorpusMission(name);                                     \
  do {                                                                                       \
    if (var.isEmpty()) QSKIP("no mission corpus beside the checkout: corpus cases skipped"); \
  } while (0)
