// The briefing preview window and the drawing of its frames.
#include "briefing/briefing_preview_window.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shell/editor_settings.h"
#include "vocabulary/group_rules.h"
#include "widgets/latin1.h"

// Resources of a static library must be registered by name, from outside any namespace.
static void InitPreviewResources() { Q_INIT_RESOURCE(briefing_preview); }

namespace orlu::briefing {

namespace {

using shell::Latin1;

const QColor kBackground(0, 0, 0);
const QColor kGrid(40, 40, 56);
const QColor kAxis(90, 90, 120);
const QColor kBandLine(70, 70, 70);
const QColor kPlainText(255, 255, 255);
// Bracketed words of titles and messages.
const QColor kHighlightedText(255, 255, 0);

// The line counts set the height of the bands, not a limit on the text: further lines are laid out
// and then cut off by the band's clip.
constexpr int kTitleLines = 2;
constexpr int kMessageLines = 4;
constexpr int kBandMargin = 4;
// Marker sizes are in pixels and do not change with the map's zoom.
constexpr double kMarkerSize = 4;
constexpr double kHighlightSize = 9;

// The font is built at the first call and then shared. As a namespace constant it would be built
// before main, when there is no application object yet, which Qt requires for fonts. The pixel
// size ties the band heights to pixels rather than to the screen's point size.
const QFont& TitleFont() {
  static const QFont font = [] {
    QFont f(QStringLiteral("Helvetica"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
  }();
  return font;
}

const QFont& MessageFont() {
  static const QFont font = [] {
    QFont f(QStringLiteral("Helvetica"));
    f.setPixelSize(13);
    return f;
  }();
  return font;
}

const QFont& MapFont() {
  static const QFont font = [] {
    QFont f(QStringLiteral("Helvetica"));
    f.setPixelSize(11);
    return f;
  }();
  return font;
}

// A tag's colour is a 16-bit word, so the range is tested before the cast; a bare cast would turn
// 300 into 44, another valid byte.
QColor IffColour(int iff) {
  // A colour word outside the byte range of IFF codes is drawn as an unknown IFF.
  const groups::Rgb rgb = groups::IffTextColour(iff >= 0 && iff <= 255 ? static_cast<uint8_t>(iff) : uint8_t{255});
  return {rgb.r, rgb.g, rgb.b};
}

// A briefing string in its band, wrapped at word boundaries, bracketed runs in the second colour.
void DrawMarkedText(QPainter& painter, const QRectF& band, std::string_view text, const QFont& font,
                    Qt::Alignment alignment) {
  // The brackets are gone from `plain`, so each range is measured in the joined text: "a[b]c"
  // gives "abc" with ranges starting at 0, 1 and 2, each of length 1.
  QString plain;
  QList<QTextLayout::FormatRange> formats;
  for (const TextRun& run : SplitHighlights(text)) {
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(plain.size());
    const QString piece = Latin1(run.Text);
    range.length = static_cast<int>(piece.size());
    range.format.setForeground(run.Highlighted ? kHighlightedText : kPlainText);
    plain += piece;
    formats.append(range);
  }
  // Covers an index that names no text as well as a text made of brackets alone.
  if (plain.isEmpty()) return;
  QTextLayout layout(plain, font);
  QTextOption option(alignment);
  // A single word wider than the band is broken inside the word instead of running out of it.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.setFormats(formats);
  layout.beginLayout();
  // Leaves the margin free on both sides; the lower limit keeps the line width positive in a very
  // narrow frame.
  const double width = std::max(1.0, band.width() - 2 * kBandMargin);
  double y = 0;
  // createLine returns an invalid line once the text is used up. A line's width must be set before
  // its height is read, since the width decides which characters it holds.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  // The clip cuts off lines that do not fit. Restoring the painter afterwards keeps this clip from
  // hiding the other band, which is drawn with the same painter.
  painter.save();
  painter.setClipRect(band);
  layout.draw(&painter, band.topLeft() + QPointF(kBandMargin, kBandMargin));
  painter.restore();
}

// Line positions are whole pixels, and adding 0.5 puts the line through the middle of its pixel.
// The unit 0 gets the axis colour in both directions.
void DrawGrid(QPainter& painter, const PreviewView& view, const QRectF& area) {
  for (const waypoints::GridLine& line : PreviewVerticalLines(view)) {
    painter.setPen(line.Value == 0 ? kAxis : kGrid);
    painter.drawLine(QPointF(line.Position + 0.5, area.top()), QPointF(line.Position + 0.5, area.bottom()));
  }
  for (const waypoints::GridLine& line : PreviewHorizontalLines(view)) {
    painter.setPen(line.Value == 0 ? kAxis : kGrid);
    painter.drawLine(QPointF(area.left(), line.Position + 0.5), QPointF(area.right(), line.Position + 0.5));
  }
}

}  // namespace

void RegisterPreviewResources() {
  // The initialiser of a local static runs once, so opening further windows does not register the
  // resources again.
  static const bool registered = [] {
    InitPreviewResources();
    return true;
  }();
  (void)registered;
}

// Divides the frame into title band, map and message band, draws them and returns where everything
// went. Painting and Geometry both go through here, so the reported rectangles come from the same
// calculation as the picture.
PreviewFrameGeometry RenderPreviewFrame(QPainter& painter, const QRect& frame, const BriefingScript& script,
                                        const PreviewState& state) {
  PreviewFrameGeometry g;
  const QRectF area(frame);
  // The bands get the height of their lines plus margins, but at most a quarter and a third of the
  // frame. In a frame 240 pixels high that is 60 and 80 at most, so at least 100 are left for the
  // map.
  const double titleHeight =
      std::min(area.height() / 4, QFontMetricsF(TitleFont()).lineSpacing() * kTitleLines + 2 * kBandMargin);
  const double messageHeight =
      std::min(area.height() / 3, QFontMetricsF(MessageFont()).lineSpacing() * kMessageLines + 2 * kBandMargin);
  g.TitleBand = QRectF(area.left(), area.top(), area.width(), titleHeight);
  g.MessageBand = QRectF(area.left(), area.bottom() + 1 - messageHeight, area.width(), messageHeight);
  g.MapArea = QRectF(area.left(), g.TitleBand.bottom(), area.width(), g.MessageBand.top() - g.TitleBand.bottom());
  // The view is built from the map area, not from the whole frame, so the state's centre point
  // stands midway between the two bands.
  g.View = ViewAt(state, g.MapArea.left(), g.MapArea.top(), g.MapArea.width(), g.MapArea.height());

  painter.save();
  painter.fillRect(frame, kBackground);

  // This inner save limits the clip to the map, so that grid lines, labels and tags near the edge
  // cannot run into the bands.
  painter.save();
  painter.setClipRect(g.MapArea);
  DrawGrid(painter, g.View, g.MapArea);

  painter.setFont(MapFont());
  const QFontMetricsF mapMetrics(MapFont());
  // Turns the slots into a lookup by group index. A group named by two slots is marked once, and
  // -1 or an index past the array is ignored.
  std::array<bool, 256> highlighted{};
  for (const int group : state.Highlights)
    if (group >= 0 && group < static_cast<int>(highlighted.size())) highlighted[static_cast<size_t>(group)] = true;
  g.GroupMarkers.reserve(script.Groups.size());
  // A marker is recorded for each group, also for one outside the map area, so GroupMarkers[i]
  // belongs to script.Groups[i].
  for (size_t i = 0; i < script.Groups.size(); ++i) {
    const PreviewGroup& group = script.Groups[i];
    const PixelPoint p = MapToPixel(g.View, group.X, group.Y);
    const QColor colour = IffColour(group.Iff);
    // The size test comes first because the script may hold more groups than the lookup has
    // entries.
    const bool big = i < highlighted.size() && highlighted[i];
    const double size = big ? kHighlightSize : kMarkerSize;
    // Centred on the group's point: a highlighted marker of 9 pixels reaches 4.5 to each side.
    const QRectF marker(p.X - size / 2, p.Y - size / 2, size, size);
    g.GroupMarkers.push_back(marker);
    // A highlighted group is a hollow square with its label beside it, any other a small filled
    // one without a label.
    if (big) {
      painter.setPen(colour);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(marker);
      // drawText takes the baseline when given a point, so half the ascent below the group's point
      // sets the label about level with the marker.
      painter.drawText(QPointF(marker.right() + 3, p.Y + mapMetrics.ascent() / 2), Latin1(group.Label));
    } else {
      painter.fillRect(marker, colour);
    }
  }

  // Tags are drawn after the groups and so lie over them. Only a filled slot gets a rectangle in
  // g.Tags; a text index that names no entry gives one of zero width.
  for (size_t slot = 0; slot < state.Tags.size(); ++slot) {
    const std::optional<PlacedTag>& tag = state.Tags[slot];
    if (!tag) continue;
    const QString text = Latin1(TextAt(script.Tags, tag->TextIndex));
    const PixelPoint p = MapToPixel(g.View, tag->X, tag->Y);
    // The tag's position is its text's top-left corner.
    const QRectF rect(QPointF(p.X, p.Y), QSizeF(mapMetrics.horizontalAdvance(text), mapMetrics.height()));
    g.Tags[slot] = rect;
    painter.setPen(IffColour(tag->Iff));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  // Ends the map's clip; the band lines and texts below lie outside it and would otherwise not
  // appear.
  painter.restore();

  painter.setPen(kBandLine);
  painter.drawLine(g.TitleBand.bottomLeft(), g.TitleBand.bottomRight());
  painter.drawLine(g.MessageBand.topLeft(), g.MessageBand.topRight());
  DrawMarkedText(painter, g.TitleBand, TextAt(script.Strings, state.TitleIndex), TitleFont(), Qt::AlignHCenter);
  DrawMarkedText(painter, g.MessageBand, TextAt(script.Strings, state.MessageIndex), MessageFont(), Qt::AlignLeft);
  painter.restore();
  return g;
}

// --- PreviewMap ---

BriefingPreviewMap::BriefingPreviewMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewMap"));
  setMinimumSize(320, 240);
  // Tells Qt not to erase the widget before painting, which relies on each paint filling the whole
  // rectangle, as RenderPreviewFrame does first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps a pointer to the script but a copy of the state, so the script must stay alive and in
// place until another is shown; the window passes its own member. The old geometry is dropped at
// once because the repaint asked for by update comes later.
void BriefingPreviewMap::Show(const BriefingScript& script, const PreviewState& state) {
  m_script = &script;
  m_state = state;
  m_geometry.reset();
  update();
}

// Gives the geometry for the state last shown even when no paint has followed yet. It is found
// only by drawing, so the frame is drawn into a scratch image and the result is kept for later
// calls.
PreviewFrameGeometry BriefingPreviewMap::Geometry() const {
  if (!m_geometry) {
    // At least one pixel each way, since a painter cannot draw on an image without a size.
    QImage scratch(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    QPainter painter(&scratch);
    const BriefingScript empty;
    m_geometry = RenderPreviewFrame(painter, rect(), m_script ? *m_script : empty, m_state);
  }
  return *m_geometry;
}

void BriefingPreviewMap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const BriefingScript empty;
  // Keeping the geometry of the painted frame saves Geometry from drawing it a second time.
  m_geometry = RenderPreviewFrame(painter, rect(), m_script ? *m_script : empty, m_state);
}

// --- The window ---

BriefingPreviewWindow::BriefingPreviewWindow(PreviewSource source, shell::EditorSettings& settings,
                                             std::function<void()> showHelp, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)), m_settings(settings) {
  RegisterPreviewResources();
  setObjectName(QStringLiteral("BriefingPreview"));
  setWindowTitle(QStringLiteral("Briefing Preview"));
  resize(660, 540);

  m_map = new BriefingPreviewMap(this);
  m_timeLabel = new QLabel(this);
  m_timeLabel->setObjectName(QStringLiteral("PreviewTime"));
  const auto button = [this](const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
  };
  m_start = button("PreviewStart", QStringLiteral("|<"), QStringLiteral("Back to the start"));
  m_previous = button("PreviewPrevious", QStringLiteral("<"), QStringLiteral("Previous event"));
  m_play = button("PreviewPlay", QStringLiteral("Play"), QStringLiteral("Play or pause"));
  m_next = button("PreviewNext", QStringLiteral(">"), QStringLiteral("Next event"));
  QPushButton* help = button("PreviewHelp", QStringLiteral("Help"), QStringLiteral("About the preview"));
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("PreviewSlider"));
  m_speed = new QSpinBox(this);
  m_speed->setObjectName(QStringLiteral("PreviewSpeed"));
  m_speed->setRange(shell::kMinPreviewSpeed, shell::kMaxPreviewSpeed);
  m_speed->setSuffix(QStringLiteral(" per second"));
  m_speed->setToolTip(QStringLiteral("Briefing time units played per second"));
  // The stored speed may lie outside the limits. It is set before valueChanged is connected below,
  // so opening the window does not write the clamped value back to the settings.
  m_speed->setValue(std::clamp(m_settings.PreviewSpeed, shell::kMinPreviewSpeed, shell::kMaxPreviewSpeed));
  auto* speedLabel = new QLabel(QStringLiteral("Speed:"), this);
  speedLabel->setBuddy(m_speed);

  auto* controls = new QHBoxLayout;
  controls->addWidget(m_start);
  controls->addWidget(m_previous);
  controls->addWidget(m_play);
  controls->addWidget(m_next);
  controls->addWidget(m_slider, 1);
  controls->addWidget(m_timeLabel);
  auto* options = new QHBoxLayout;
  options->addWidget(speedLabel);
  options->addWidget(m_speed);
  options->addStretch(1);
  options->addWidget(help);
  // Closed as the help window is: its button, Escape and Ctrl+W.
  QPushButton* close = button("PreviewClose", QStringLiteral("Close"), QStringLiteral("Close the preview"));
  options->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_map, 1);
  layout->addLayout(controls);
  layout->addLayout(options);

  connect(m_start, &QPushButton::clicked, this, &BriefingPreviewWindow::BackToStart);
  connect(m_previous, &QPushButton::clicked, this, &BriefingPreviewWindow::PreviousEvent);
  connect(m_play, &QPushButton::clicked, this, &BriefingPreviewWindow::TogglePlay);
  connect(m_next, &QPushButton::clicked, this, &BriefingPreviewWindow::NextEvent);
  // Seeks when the user moves the slider. A value equal to the current time is ignored, which
  // keeps the fraction of a unit that playback has built up in m_time.
  connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
    if (value != Time()) SeekToTime(value);
  });
  connect(m_speed, &QSpinBox::valueChanged, this, [this](int value) { m_settings.PreviewSpeed = value; });
  // The callback may be empty, and calling an empty std::function would throw.
  connect(help, &QPushButton::clicked, this, [showHelp] {
    if (showHelp) showHelp();
  });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setObjectName(QStringLiteral("PreviewHelpKey"));
  // F1 goes through the button's click, so key and button share one handler.
  connect(f1, &QShortcut::activated, help, &QPushButton::click);

  // The timers are only set up here: Play starts the frame timer, and showEvent starts the one
  // that polls the source.
  m_frameTimer.setInterval(kFrameMs);
  connect(&m_frameTimer, &QTimer::timeout, this, &BriefingPreviewWindow::FrameTick);
  m_pollTimer.setInterval(kSourcePollMs);
  connect(&m_pollTimer, &QTimer::timeout, this, &BriefingPreviewWindow::SourceChanged);

  // Has to come last, since it leads through SetTime to ShowState, which uses the map, the slider,
  // the time label and the step buttons.
  SourceChanged();
}

void BriefingPreviewWindow::SetSource(PreviewSource source) {
  m_source = std::move(source);
  SourceChanged();
}

// Runs on each poll, so an unchanged script returns early without a redraw. m_loaded lets the
// first load through even when the script equals the empty one.
void BriefingPreviewWindow::SourceChanged() {
  BriefingScript script = m_source ? m_source() : BriefingScript{};
  if (m_loaded && script == m_script) return;
  m_loaded = true;
  m_script = std::move(script);
  m_length = PreviewLength(m_script.Events, m_script.RunningTime);
  {
    // Narrowing the range can move the slider and emit valueChanged, which would start a seek in
    // the middle of this update.
    const QSignalBlocker block(m_slider);
    m_slider->setRange(0, m_length);
  }
  // Keeps the position where the new length allows it: at time 80, a script now 50 long moves to
  // 50. Playback is not stopped here; the next Advance does that at the end.
  SetTime(std::min<double>(m_time, m_length));
}

void BriefingPreviewWindow::SeekToTime(int time) { SetTime(std::clamp(time, 0, m_length)); }

void BriefingPreviewWindow::SeekToEvent(int index) {
  // A wrong index is ignored here, because EventTime would answer 0 for it and the preview would
  // jump to the start.
  if (index < 0 || index >= static_cast<int>(m_script.Events.size())) return;
  SeekToTime(EventTime(m_script.Events, index));
}

void BriefingPreviewWindow::Play() {
  if (m_playing) return;
  if (Time() >= m_length) SetTime(0);  // playing again from the end starts over
  m_playing = true;
  m_play->setText(QStringLiteral("Pause"));
  // The clock starts anew with each Play, so the time spent paused is not counted in the first
  // frame.
  m_clock.start();
  m_frameTimer.start();
}

// Does no harm when nothing is playing; hideEvent calls it without asking.
void BriefingPreviewWindow::Pause() {
  m_playing = false;
  m_play->setText(QStringLiteral("Play"));
  m_frameTimer.stop();
}

void BriefingPreviewWindow::TogglePlay() { m_playing ? Pause() : Play(); }

void BriefingPreviewWindow::BackToStart() { SetTime(0); }

void BriefingPreviewWindow::PreviousEvent() { SetTime(PreviousEventTime(m_script.Events, Time())); }

void BriefingPreviewWindow::NextEvent() {
  // Does nothing when no later event is left.
  if (const std::optional<int> next = NextEventTime(m_script.Events, Time())) SetTime(std::min(*next, m_length));
}

void BriefingPreviewWindow::Advance(double seconds) {
  if (!m_playing) return;
  // Adds to the fractional m_time rather than to the whole unit shown. At 10 units per second, a
  // frame of 0.04 seconds adds 0.4; three of them make 1.2, where whole units would stay at 0.
  const double time = m_time + seconds * m_speed->value();
  if (time >= m_length) {
    // Stops exactly on the length, so events due at the very end are applied before playback
    // pauses.
    SetTime(m_length);
    Pause();
  } else {
    SetTime(time);
  }
}

void BriefingPreviewWindow::FrameTick() {
  // restart returns the milliseconds since the last call, so the speed follows real time, and a
  // late frame advances further instead of slowing playback.
  const double seconds = static_cast<double>(m_clock.restart()) / 1000.0;
  Advance(seconds);
}

void BriefingPreviewWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The source is not polled while the window is hidden, so the script is fetched at once instead
  // of after the first interval.
  SourceChanged();
  m_pollTimer.start();
}

void BriefingPreviewWindow::hideEvent(QHideEvent* event) {
  Pause();
  m_pollTimer.stop();
  QWidget::hideEvent(event);
}

// Seeking, stepping and playback all change the time through here, which keeps m_time, m_state and
// the controls in step. Only the lower limit is enforced; callers keep the time within m_length.
void BriefingPreviewWindow::SetTime(double time) {
  m_time = std::max(0.0, time);
  m_state = StateAt(m_script.Events, Time());
  ShowState();
}

void BriefingPreviewWindow::ShowState() {
  m_map->Show(m_script, m_state);
  {
    // The slider only follows the time here, so its signal is held back to keep it from asking for
    // a seek.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(Time());
  }
  // Length shows the script's running time, not m_length. With a running time of 100 and an event
  // at 120, the slider goes on to 120 while the label still says 100.
  m_timeLabel->setText(QStringLiteral("Time: %1  Length: %2").arg(Time()).arg(m_script.RunningTime));
  m_previous->setEnabled(Time() > 0);
  m_next->setEnabled(NextEventTime(m_script.Events, Time()).has_value());
}

}  // namespace orlu::briefing
