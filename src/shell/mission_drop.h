// MissionDrop: lets a window take mission files dropped on it from a file manager. A drag that
// carries a local file named *.tie (any letter case) is accepted; on the drop the first such file
// is handed on, with the number of the other dropped files, which are not opened. The hand-over
// runs from the event loop after the drop has finished, so that the questions opening may ask do
// not run inside the drag and drop of the file manager.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace orlu::shell {

struct DroppedMission {
  QString fileName;  // full path of the first mission file dropped
  int others = 0;    // the other files dropped with it
};

// What a drop of this data would open; nothing when it carries no local mission file.
[[nodiscard]] std::optional<DroppedMission> MissionFromDrop(const QMimeData& data);

class MissionDrop : public QObject {
  Q_OBJECT

 public:
  using OpenDropped = std::function<void(const DroppedMission&)>;
  // Accepts drops on `window` (and on its children that take none themselves).
  MissionDrop(QWidget& window, OpenDropped open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OpenDropped m_open;
};

}  // namespace orlu::shell
