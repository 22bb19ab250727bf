// MissionDrop: choosing the dropped mission and the drag events.
#include "shell/mission_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace orlu::shell {

// Turns file drops on a window into one deferred call of the open callback. Hovering and dropping
// run the same scan, so a drag is accepted exactly when its drop would yield a mission. With
// a.txt, b.TIE and c.tie dropped, b.TIE is returned and others is 3 - 1 = 2.
std::optional<DroppedMission> MissionFromDrop(const QMimeData& data) {
  if (!data.hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data.urls();
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString file = url.toLocalFile();
    if (QFileInfo(file).suffix().compare(QLatin1String("tie"), Qt::CaseInsensitive) != 0) continue;
    return DroppedMission{QFileInfo(file).absoluteFilePath(), static_cast<int>(urls.size()) - 1};
  }
  return std::nullopt;
}

// The window becomes the QObject parent, so it owns this object and deletes it with itself.
MissionDrop::MissionDrop(QWidget& window, OpenDropped open) : QObject(&window), m_open(std::move(open)) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool MissionDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Enter and move events both derive from QDropEvent, so one cast serves both.
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData() != nullptr && MissionFromDrop(*drag->mimeData())) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<DroppedMission> mission =
          drop->mimeData() != nullptr ? MissionFromDrop(*drop->mimeData()) : std::nullopt;
      if (!mission) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      // The lambda carries its own copy of the mission, because the event's data need not outlive
      // the handler.
      QMetaObject::invokeMethod(
          this, [this, dropped = *mission] { m_open(dropped); }, Qt::QueuedConnection);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace orlu::shell
