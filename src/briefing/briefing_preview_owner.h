// BriefingPreviewOwner: the one briefing preview of a main window, owned by the Briefing page. It
// builds the preview window on first use, opens it from the window's Other > Briefing Preview
// command (Preview1) and the page's BPreview button, tells it of every change of the mission, moves
// it to the time of the event chosen in the command list, and closes it with the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "briefing/briefing_preview_window.h"

class QAction;
class QWidget;

namespace orlu::shell {
struct EditorSettings;
}

namespace orlu::briefing {

class BriefingPreviewOwner : public QObject {
  Q_OBJECT

 public:
  // `window` is the main window, the preview's parent; `open` its Preview1 command; `showHelp`
  // opens the preview's help topic; `source` gives the briefing to play.
  BriefingPreviewOwner(shell::EditorSettings& settings, QWidget& window, QAction* open, std::function<void()> showHelp,
                       PreviewSource source);
  ~BriefingPreviewOwner() override;

  // The preview window, built now if it was not yet.
  [[nodiscard]] BriefingPreviewWindow& Window();
  [[nodiscard]] bool Built() const { return m_preview != nullptr; }
  // Shows the preview (Preview1Click).
  void Preview1Click();
  void SetSource(PreviewSource source);
  // Both do nothing until the preview has been built.
  void SourceChanged();
  void SeekToEvent(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  shell::EditorSettings& m_settings;
  QWidget& m_window;
  std::function<void()> m_showHelp;
  PreviewSource m_source;
  QPointer<BriefingPreviewWindow> m_preview;  // a window of its own, the main window's child
};

}  // namespace orlu::briefing
