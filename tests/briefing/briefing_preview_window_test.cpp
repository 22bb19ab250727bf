// The briefing preview window: tags and groups drawn where the map transform puts them, the window
// following its source, and its controls moving the time as the event table says.
#include "briefing/briefing_preview_window.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "shell/editor_settings.h"
#include "waypoints/coordinates.h"

using orlu::briefing::BriefingPreviewWindow;
using orlu::briefing::BriefingScript;
using orlu::briefing::MapToPixel;
using orlu::briefing::PixelPoint;
using orlu::briefing::PreviewFrameGeometry;
using orlu::store::TBriefingEvent;

namespace {

// Parameters left out are zero, so a call spells out just the leading values an event uses.
TBriefingEvent Ev(uint16_t time, uint16_t code, int16_t p1 = 0, int16_t p2 = 0, int16_t p3 = 0, int16_t p4 = 0) {
  return {.Time = time, .Code = code, .Params = {p1, p2, p3, p4}};
}

// Stored units per map unit: dividing a stored coordinate by it and multiplying by the zoom gives
// pixels.
constexpr double kScale = orlu::waypoints::CoordinateScale;

// A short briefing: a title, a zoom, tag "Convoy" at display (1.5, -0.5) and a highlighted group at
// 50, a message at 120, everything cleared at 300; 400 long.
BriefingScript SmallScript() {
  // The order of the events matters, because tests address them by index: Events[2] is the tag at
  // 50 and event 4 is the message at 120. Times must stay ascending, and events that share a time
  // form one step for the step buttons.
  BriefingScript script;
  script.Events = {Ev(0, 4, 0),  Ev(0, 7, 32, 32), Ev(50, 18, 2, 239, -80, 1),
                   Ev(50, 9, 1), Ev(120, 5, 1),    Ev(120, 6, 0, 0),
                   Ev(300, 3),   Ev(300, 17)};
  script.Strings[0] = "Operation [Strike]";
  script.Strings[1] = "Protect the [convoy] at all costs";
  script.Tags[2] = "Convoy";
  script.Groups = {{0, 0, 0, " 0 T/F Alpha"}, {318, 159, 1, " 1 CRV Kaida"}};
  script.RunningTime = 400;
  return script;
}

// Fixture built afresh for each case. The member order is a rule: the window's source callback
// reads script through this, and the window writes its speed into settings, so both must be
// constructed before the window and destroyed after it. The callback returns a copy, so an edit to
// script counts once SourceChanged has been called.
struct Preview {
  BriefingScript script = SmallScript();
  int reads = 0;
  orlu::shell::EditorSettings settings;
  BriefingPreviewWindow window{[this] {
                                 ++reads;
                                 return script;
                               },
                               settings, nullptr, nullptr};

  // Showing the window gives its widgets their laid-out sizes before a test reads geometry from
  // the map.
  Preview() {
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  // Searches all descendants by object name and type, and yields null if either does not match.
  // Asking for QWidget therefore accepts a control of whatever class.
  template <class T>
  T* Find(const char* name) const {
    return window.findChild<T*>(QLatin1String(name));
  }
};

}  // namespace

class BriefingPreviewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryControlCarriesItsName() {
    Preview p;
    for (const char* name : {"PreviewMap", "PreviewPlay", "PreviewStart", "PreviewPrevious", "PreviewNext",
                             "PreviewSlider", "PreviewSpeed", "PreviewTime", "PreviewHelp", "PreviewClose"})
      QVERIFY2(p.Find<QWidget>(name) != nullptr, name);
    QVERIFY(p.window.isWindow());
    QVERIFY(!p.window.isModal());
  }

  // As the help window: Close, Escape and Ctrl+W.
  void TheWindowClosesWithItsButtonEscapeAndCtrlW() {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Escape, Qt::NoModifier},
                                                              {Qt::Key_W, Qt::ControlModifier}};
    // Each key needs its own window, since the previous one has been closed. The window is
    // activated first because key handling through window shortcuts depends on the active window.
    for (const auto& [key, modifiers] : keys) {
      Preview p;
      p.window.show();
      QApplication::setActiveWindow(&p.window);
      QVERIFY(QTest::qWaitForWindowActive(&p.window));
      QTest::keyClick(&p.window, key, modifiers);
      QVERIFY(!p.window.isVisible());
    }
    Preview p;
    p.window.show();
    p.Find<QPushButton>("PreviewClose")->click();
    QVERIFY(!p.window.isVisible());
  }

  void ATagIsDrawnWhereTheMapTransformPutsIt() {
    Preview p;
    // Seeking to exactly 50 applies the events stamped 50, so the tag is already there. It fills
    // slot 0, while slot 1 stays empty.
    p.window.SeekToTime(50);
    const PreviewFrameGeometry g = p.window.Map().Geometry();
    QVERIFY(g.Tags[0].has_value());
    QVERIFY(!g.Tags[1].has_value());
    // The tag's stored point anchors its top left corner, not its centre.
    const PixelPoint at = MapToPixel(g.View, 239, -80);
    QCOMPARE(g.Tags[0]->topLeft(), QPointF(at.X, at.Y));
    // At 32 pixels per unit, centred on (0, 0): right of and below the map's middle by 1.5 and
    // 0.5 units (239 and -80 stored units are 1.502 and -0.503).
    const QPointF middle = g.MapArea.center();
    // Worked out by hand, independently of MapToPixel: 1.502 * 32 is about 48 pixels to the right,
    // and in the next check 0.503 * 32 is about 16 pixels down. Stored y grows upwards and pixel y
    // downwards, hence the plus sign for -80. The tolerance of 0.51 allows rounding to a whole
    // pixel.
    QVERIFY(std::abs(g.Tags[0]->left() - (middle.x() + 239 / kScale * 32)) < 0.51);
    QVERIFY(std::abs(g.Tags[0]->top() - (middle.y() + 80 / kScale * 32)) < 0.51);
    QVERIFY(g.MapArea.contains(g.Tags[0]->topLeft()));
    // The title band lies above the map and the message band below it.
    QVERIFY(g.TitleBand.bottom() <= g.MapArea.top());
    QVERIFY(g.MessageBand.top() >= g.MapArea.bottom());
  }

  void HighlightedGroupsAreDrawnLarger() {
    Preview p;
    // One time unit before the highlight, both markers must still be the same size.
    p.window.SeekToTime(49);
    const PreviewFrameGeometry before = p.window.Map().Geometry();
    QCOMPARE(before.GroupMarkers.size(), size_t{2});
    QCOMPARE(before.GroupMarkers[0].size(), before.GroupMarkers[1].size());
    p.window.SeekToTime(50);
    const PreviewFrameGeometry after = p.window.Map().Geometry();
    QVERIFY(after.GroupMarkers[1].width() > after.GroupMarkers[0].width());
    const PixelPoint at = MapToPixel(after.View, 318, 159);
    // The larger marker grows around its centre, so the highlight does not shift the group.
    QCOMPARE(after.GroupMarkers[1].center(), QPointF(at.X, at.Y));
  }

  void ScrollToMovesWhatTheMapShows() {
    Preview p;
    // The new event lies after the last one at 300 and within the length of 400, so the order
    // holds and the seek can reach it. Its target equals the second group's position.
    p.script.Events.push_back(Ev(350, 6, 318, 159));
    p.window.SourceChanged();
    p.window.SeekToTime(350);
    const PreviewFrameGeometry g = p.window.Map().Geometry();
    // The group at the scrolled-to point now stands in the middle of the map.
    QCOMPARE(g.GroupMarkers[1].center(), g.MapArea.center());
  }

  void TheWindowFollowsAChangeOfItsSource() {
    Preview p;
    p.window.SeekToTime(120);
    // Copied by value, so the old rectangle survives the refresh below.
    const QRectF tag = *p.window.Map().Geometry().Tags[0];
    p.script.Events[2].Params[1] = 477;  // the tag 1.5 units further right
    p.script.Tags[2] = "Convoy Two";
    p.script.Strings[1] = "New message";
    p.window.SourceChanged();
    QCOMPARE(p.window.Time(), 120);
    QCOMPARE(p.window.Script().Tags[2], std::string("Convoy Two"));
    QCOMPARE(p.window.Script().Strings[1], std::string("New message"));
    const QRectF moved = *p.window.Map().Geometry().Tags[0];
    // The move from 239 to 477 is 238 stored units, about 48 pixels at zoom 32, so 40 leaves a
    // margin.
    QVERIFY(moved.left() > tag.left() + 40);
    QVERIFY(moved.width() > tag.width());

    // A shorter briefing pulls the time back within its length.
    p.script.Events.resize(2);
    // The time stands at 120, beyond the new length, so it has to drop to 100, and the slider's
    // range has to shrink with it.
    p.script.RunningTime = 100;
    p.window.SourceChanged();
    QCOMPARE(p.window.Length(), 100);
    QCOMPARE(p.window.Time(), 100);
    QCOMPARE(p.Find<QSlider>("PreviewSlider")->maximum(), 100);
  }

  void StepButtonsMoveFromEventTimeToEventTime() {
    Preview p;
    auto* next = p.Find<QPushButton>("PreviewNext");
    auto* previous = p.Find<QPushButton>("PreviewPrevious");
    QList<int> times;
    // The loop ends because Next is disabled once no later event time exists. The two events at 50
    // give one stop, as do the pairs at 120 and 300, and the end at 400 is no stop.
    while (next->isEnabled()) {
      next->click();
      times << p.window.Time();
    }
    QCOMPARE(times, (QList<int>{50, 120, 300}));
    previous->click();
    QCOMPARE(p.window.Time(), 120);
    p.Find<QPushButton>("PreviewStart")->click();
    QCOMPARE(p.window.Time(), 0);
    QVERIFY(!previous->isEnabled());
    // The argument is an index into the event list, not a time: event 4 is the first one at 120.
    p.window.SeekToEvent(4);
    QCOMPARE(p.window.Time(), 120);
    QCOMPARE(p.Find<QSlider>("PreviewSlider")->value(), 120);
    QCOMPARE(p.Find<QLabel>("PreviewTime")->text(), QString("Time: 120  Length: 400"));
  }

  void TheSliderSeeksAndTheStateFollows() {
    Preview p;
    auto* slider = p.Find<QSlider>("PreviewSlider");
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 400);
    // Setting the value in code emits the slider's change signal just as dragging does, so this
    // exercises the seek. 130 lies between events, and the message from 120 still holds.
    slider->setValue(130);
    QCOMPARE(p.window.Time(), 130);
    QCOMPARE(p.window.State().MessageIndex, 1);
    QCOMPARE(p.window.State().TitleIndex, 0);
    slider->setValue(300);
    // An index of -1 means that no message is shown.
    QCOMPARE(p.window.State().MessageIndex, -1);
    QVERIFY(!p.window.State().Tags[0].has_value());
  }

  void PlayingAdvancesAtTheSpeedAndStopsAtTheEnd() {
    Preview p;
    auto* speed = p.Find<QSpinBox>("PreviewSpeed");
    QCOMPARE(speed->value(), 10);
    speed->setValue(20);
    // The new speed reaches the settings at once, without closing the window.
    QCOMPARE(p.settings.PreviewSpeed, 20);
    p.Find<QPushButton>("PreviewPlay")->click();
    QVERIFY(p.window.Playing());
    QCOMPARE(p.Find<QPushButton>("PreviewPlay")->text(), QString("Pause"));
    // Advance takes elapsed time and multiplies it by the speed: 3.0 * 20 = 60, which passes the
    // tag's event at 50.
    p.window.Advance(3.0);
    QCOMPARE(p.window.Time(), 60);
    QVERIFY(p.window.State().Tags[0].has_value());
    // 100.0 * 20 would add 2000, so the time is held at the length of 400 and playing ends.
    p.window.Advance(100.0);
    QCOMPARE(p.window.Time(), 400);
    QVERIFY(!p.window.Playing());
    QCOMPARE(p.Find<QPushButton>("PreviewPlay")->text(), QString("Play"));
    // Play at the end starts over.
    p.window.Play();
    QCOMPARE(p.window.Time(), 0);
    p.window.Pause();
    // While paused, Advance must leave the time alone.
    p.window.Advance(5.0);
    QCOMPARE(p.window.Time(), 0);
  }

  void TheSpeedStartsFromTheSettings() {
    orlu::shell::EditorSettings settings;
    settings.PreviewSpeed = 35;
    BriefingPreviewWindow window([] { return BriefingScript{}; }, settings, nullptr, nullptr);
    QCOMPARE(window.findChild<QSpinBox*>("PreviewSpeed")->value(), 35);
    // Building the window must not overwrite the stored speed with the spin box's own starting
    // value.
    QCOMPARE(settings.PreviewSpeed, 35);
  }

  void AnEmptyBriefingShowsAnEmptyMap() {
    orlu::shell::EditorSettings settings;
    BriefingPreviewWindow window([] { return BriefingScript{}; }, settings, nullptr, nullptr);
    QCOMPARE(window.Length(), 0);
    QVERIFY(!window.findChild<QPushButton*>("PreviewNext")->isEnabled());
    // With a length of 0 the start is also the end, so after one Advance playing has to have
    // stopped and the time is still 0.
    window.Play();
    window.Advance(1.0);
    QCOMPARE(window.Time(), 0);
    QVERIFY(!window.Playing());
  }
};

// Generates a main function that runs every private slot as a test case. The moc include after it
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(BriefingPreviewWindowTest)
#include "briefing_preview_window_test.moc"
