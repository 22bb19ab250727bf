// Helpers of the whole-editor widget tests: the popup open now, a file's bytes and the core's own
// bytes to compare them with, and EditorSession, the main window started on a copy of a mission.
#pragma once

#include <QByteArray>
#include <QMenu>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "shell/main_window.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"

namespace orlu::test {

// The names of the valid real missions beside the checkout, sorted; empty when they are absent.
[[nodiscard]] QStringList CorpusNames();
// The popup menu open now (the last one shown), or nullptr.
[[nodiscard]] QMenu* OpenMenu(const QWidget& window);
// The items of a popup a user can pick: shown, enabled, holding a code, no submenu.
[[nodiscard]] std::vector<QAction*> PickableItems(const QMenu& menu);
// The file's bytes; empty when it cannot be read.
[[nodiscard]] QByteArray FileBytes(const QString& path);
// The first ImageSize bytes of the store's image.
[[nodiscard]] QByteArray ImageBytes(const store::MissionStore& store);
// The file's bytes as the core itself writes them back after loading it; empty when it cannot.
[[nodiscard]] QByteArray CoreResave(const QString& file);
// Where two byte strings first differ, for a failure message.
[[nodiscard]] QByteArray FirstDifference(const QByteArray& saved, const QByteArray& expected);

// The editor started on a copy of `source` ("EDIT.TIE" in the harness's folder) at this size.
struct EditorSession {
  EditorHarness editor;
  QString file;  // the copy the editor opened and saves to
  shell::TXOrlu* window = nullptr;

  EditorSession(const QString& source, QSize size);
};

}  // namespace orlu::test
