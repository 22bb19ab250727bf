// BriefingPreviewOwner; see briefing_preview_owner.h.
#include "briefing/briefing_preview_owner.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace orlu::briefing {

BriefingPreviewOwner::BriefingPreviewOwner(shell::EditorSettings& settings, QWidget& window, QAction* open,
                                           std::function<void()> showHelp, PreviewSource source)
    : m_settings(settings), m_window(window), m_showHelp(std::move(showHelp)), m_source(std::move(source)) {
  RegisterPreviewResources();  // its help page is part of the help from the start
  if (open) connect(open, &QAction::triggered, this, &BriefingPreviewOwner::Preview1Click);
  // Closing the editor closes the preview with it, so that no window is left over.
  m_window.installEventFilter(this);
}

BriefingPreviewOwner::~BriefingPreviewOwner() {
  m_window.removeEventFilter(this);
  // Its source reads the page, which goes with this owner.
  delete m_preview;
}

BriefingPreviewWindow& BriefingPreviewOwner::Window() {
  if (!m_preview) {
    m_preview = new BriefingPreviewWindow(m_source, m_settings, m_showHelp, &m_window);
    m_preview->setWindowIcon(m_window.windowIcon());
  }
  return *m_preview;
}

void BriefingPreviewOwner::Preview1Click() {
  BriefingPreviewWindow& preview = Window();
  preview.show();
  preview.raise();
  preview.activateWindow();
}

void BriefingPreviewOwner::SetSource(PreviewSource source) {
  m_source = std::move(source);
  if (m_preview) m_preview->SetSource(m_source);
}

void BriefingPreviewOwner::SourceChanged() {
  if (m_preview) m_preview->SourceChanged();
}

void BriefingPreviewOwner::SeekToEvent(int index) {
  if (m_preview) m_preview->SeekToEvent(index);
}

bool BriefingPreviewOwner::eventFilter(QObject* watched, QEvent* event) {
  // The window hidden by a close (not minimised by the window system).
  if (watched == &m_window && event->type() == QEvent::Hide && !event->spontaneous() && m_preview) m_preview->close();
  return QObject::eventFilter(watched, event);
}

}  // namespace orlu::briefing
