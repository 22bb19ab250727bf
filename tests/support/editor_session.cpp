// Whole-editor test helpers.
#include "support/editor_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace orlu::test {

QStringList CorpusNames() {
  return QDir(QStringLiteral(ORLU_MISSIONS_DIR "/valid"))
      .entryList({QStringLiteral("*.tie"), QStringLiteral("*.TIE")}, QDir::Files, QDir::Name);
}

QMenu* OpenMenu(const QWidget& window) {
  QMenu* open = nullptr;
  // There is no early return: when several named menus are visible, such as a submenu over its
  // parent, the later one in findChildren order is kept.
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    if (menu->isVisible() && !menu->objectName().isEmpty()) open = menu;
  }
  return open;
}

std::vector<QAction*> PickableItems(const QMenu& menu) {
  std::vector<QAction*> items;
  for (QAction* action : menu.findChildren<QAction*>()) {
    if (!action->menu() && action->isVisible() && action->isEnabled() && action->data().isValid())
      items.push_back(action);
  }
  return items;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ImageBytes(const store::MissionStore& store) {
  // This form of the QByteArray constructor copies the bytes, so the result can outlive the store.
  return {reinterpret_cast<const char*>(store.Image().bytes().data()), store.ImageSize()};
}

QByteArray CoreResave(const QString& file) {
  store::MissionStore core;
  // A failed load or build gives empty bytes, which FirstDifference then reports as a size of 0.
  if (!core.LoadMissionFile(QFile::encodeName(file).toStdString()).ok() || !core.BuildImage().ok()) return {};
  return ImageBytes(core);
}

QByteArray FirstDifference(const QByteArray& saved, const QByteArray& expected) {
  const qsizetype n = std::min(saved.size(), expected.size());
  for (qsizetype i = 0; i < n; ++i) {
    if (saved[i] != expected[i]) {
      // The casts print a byte as a number from 0 to 255; a plain char would be inserted as a
      // character.
      return QStringLiteral("offset %1: saved %2, expected %3 (sizes %4, %5)")
          .arg(i)
          .arg(uint8_t(saved[i]))
          .arg(uint8_t(expected[i]))
          .arg(saved.size())
          .arg(expected.size())
          .toLatin1();
    }
  }
  // Reached when the shorter array is a prefix of the longer one, and also when both are equal.
  return QStringLiteral("sizes %1, %2").arg(saved.size()).arg(expected.size()).toLatin1();
}

EditorSession::EditorSession(const QString& source, QSize size) {
  // The copy has to exist before the window is started on it.
  file = editor.Copy(source, QStringLiteral("EDIT.TIE"));
  window = &editor.Started({file});
  window->resize(size);
  // Delivers the events queued by the resize before a test looks at the window.
  QCoreApplication::processEvents();
}

}  // namespace orlu::test
