// The briefing preview: a window of its own (one per main window, not modal) that plays the
// briefing script on a black map, and the drawing of one frame of it.
//
// The window reads what it shows through its source, a callback returning the briefing as the
// editor holds it at that moment (BriefingScript). It asks its source again whenever it is told
// the source changed (SourceChanged) and when it is shown. The source must only read: the preview
// never writes into the mission and never marks it changed.
//
// How the Briefing page drives it, through its BriefingPreviewOwner (briefing_preview_owner.h):
//  - the source is BriefingPage::PreviewScript: the briefing as the mission document holds it;
//  - the page's button BPreview and the window's Preview1 command build the window on first use
//    and show it;
//  - every change of the document calls SourceChanged(), which shows it at once;
//  - a click on a line of LCom calls SeekToEvent(index), which moves the preview to the time at
//    which that event takes effect.
// Both do nothing while the preview has not been opened.
//
// While the window is on screen it also asks its source every kSourcePollMs, which shows a change
// made by a view that still writes into the tables later soon after the tables take it.
// Controls carry object names: PreviewMap, PreviewPlay, PreviewStart, PreviewPrevious,
// PreviewNext, PreviewSlider, PreviewTime, PreviewSpeed, PreviewHelp.
#pragma once

#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "briefing/briefing_preview_state.h"

class QLabel;
class QPainter;
class QPushButton;
class QSlider;
class QSpinBox;

namespace orlu::shell {
struct EditorSettings;
}

namespace orlu::briefing {

using PreviewSource = std::function<BriefingScript()>;

inline constexpr int kSourcePollMs = 250;
inline constexpr int kFrameMs = 40;

// Where one frame drew what, in the frame's pixels.
struct PreviewFrameGeometry {
  QRectF TitleBand;
  QRectF MapArea;
  QRectF MessageBand;
  PreviewView View;                                         // the map transform of the frame
  std::array<std::optional<QRectF>, kPreviewSlots> Tags{};  // each placed tag's text, by tag number - 1
  std::vector<QRectF> GroupMarkers;                         // by group index
};

// Draws the briefing at `state` into `frame`: title band, map with grid, group markers and tags,
// message band.
PreviewFrameGeometry RenderPreviewFrame(QPainter& painter, const QRect& frame, const BriefingScript& script,
                                        const PreviewState& state);

// PreviewMap: the widget that shows the frame.
class BriefingPreviewMap : public QWidget {
  Q_OBJECT

 public:
  explicit BriefingPreviewMap(QWidget* parent);
  void Show(const BriefingScript& script, const PreviewState& state);
  // The frame as it was last drawn; computed for the widget's size when it has not been drawn yet.
  [[nodiscard]] PreviewFrameGeometry Geometry() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const BriefingScript* m_script = nullptr;
  PreviewState m_state;
  mutable std::optional<PreviewFrameGeometry> m_geometry;
};

class BriefingPreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // `settings` holds PreviewSpeed, which the speed control reads and sets; `showHelp` opens the
  // preview's help topic.
  BriefingPreviewWindow(PreviewSource source, shell::EditorSettings& settings, std::function<void()> showHelp,
                        QWidget* parent);

  void SetSource(PreviewSource source);

  [[nodiscard]] int Time() const { return static_cast<int>(m_time); }
  [[nodiscard]] int Length() const { return m_length; }
  [[nodiscard]] bool Playing() const { return m_playing; }
  [[nodiscard]] const BriefingScript& Script() const { return m_script; }
  [[nodiscard]] const PreviewState& State() const { return m_state; }
  [[nodiscard]] BriefingPreviewMap& Map() const { return *m_map; }

  // Moves playback on by `seconds` of wall time at the current speed; stops at the end.
  void Advance(double seconds);

 public slots:
  void SourceChanged();
  void SeekToTime(int time);
  void SeekToEvent(int index);
  void Play();
  void Pause();
  void TogglePlay();
  void BackToStart();
  void PreviousEvent();
  void NextEvent();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SetTime(double time);
  void ShowState();
  void FrameTick();

  PreviewSource m_source;
  shell::EditorSettings& m_settings;
  BriefingScript m_script;
  PreviewState m_state;
  double m_time = 0;
  int m_length = 0;
  bool m_playing = false;
  bool m_loaded = false;  // the source has been read once

  BriefingPreviewMap* m_map = nullptr;
  QLabel* m_timeLabel = nullptr;
  QPushButton* m_start = nullptr;
  QPushButton* m_previous = nullptr;
  QPushButton* m_play = nullptr;
  QPushButton* m_next = nullptr;
  QSlider* m_slider = nullptr;
  QSpinBox* m_speed = nullptr;
  QTimer m_frameTimer;
  QTimer m_pollTimer;
  QElapsedTimer m_clock;
};

// Registers the preview's help page with the resources.
void RegisterPreviewResources();

}  // namespace orlu::briefing
