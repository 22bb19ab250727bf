// The waypoint map: marker places, dragging, the popup of enable flags, the readout, and the view
// commands leaving every position the user did not drag exactly as stored.
#include "waypoints/waypoint_map.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "waypoints/coordinates.h"
#include "waypoints/map_markers.h"
#include "waypoints/map_view.h"
#include "waypoints/waypoint_slots.h"

using orlu::store::TGroupRecord;
using orlu::store::TWaypoint;
using orlu::waypoints::kSlotCount;
using orlu::waypoints::MapCanvas;
using orlu::waypoints::WaypointMap;
using orlu::waypoints::WaypointSlot;

namespace {

// Drives a real WaypointMap with synthetic mouse, wheel and key events and compares the widget,
// its view and the mission store with numbers worked out beforehand. Each test builds its own
// MapEditor, which owns the store, the document and the map, loads group 0 and records what the
// map's hooks report. Setup is written straight into the store and shown with reload() or a
// repaint, so it leaves the document unmodified; edits made through the map or the document do
// count. The pixel arithmetic rests on the start view: 20 pixels per unit, left edge at X = -11,
// bottom edge at Y = -8, and 159.16 stored steps to a unit.
constexpr int kMapWidth = 440;
// Display Y is counted up from the bottom edge, so vertical places depend on this height: Y = 0
// lies 8 × 20 pixels above the bottom, at 312 - 160 = 152.
constexpr int kMapHeight = 312;

// Gives every slot a different X, Y and Z, all enabled, so that a mixed-up slot or axis shows in a
// comparison. Slot 0 holds (-600, -301, 55) and slot 4 holds (-212, -57, -277).
TGroupRecord SpreadGroup() {
  TGroupRecord group;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // 100 would snap to 103 if its marker were converted back; every slot sits near such a value.
    group.Waypoints[size_t(slot)] =
        TWaypoint{int16_t(100 + 97 * slot - 700), int16_t(-301 + 61 * slot), int16_t(55 - 83 * slot), true};
  }
  return group;
}

// A map on screen with a 440 × 312 image showing group 0 of a mission document, and what it
// reported.
struct MapEditor {
  // Members are destroyed in reverse order, so the widget goes before the document and the store
  // it was built on. Keep the store first and the document second.
  orlu::store::MissionStore store;
  std::unique_ptr<orlu::shell::MissionDocument> document;
  // Read by the current-group hook: clearing it makes the hook answer -1, no group. The map takes
  // it up with the next reload().
  bool hasGroup = true;
  // The latest text sent to the readout hook. Refusals of a drop arrive here too, not in errors.
  QString pointer;
  std::vector<QString> errors;
  std::vector<int> chosen;  // the groups a click chose
  std::unique_ptr<WaypointMap> owned;
  // Has to stay the last member: its initializer runs Build(), which fills document and owned and
  // hands out hooks that write to pointer, errors and chosen. A member declared after it would be
  // initialized only after Build() had used it.
  WaypointMap& map;

  // The canvas gets its fixed size before the window is shown, and the group is loaded only once
  // the window is exposed and the height confirmed, because marker places are worked out from that
  // height.
  MapEditor() : map(Build()) {
    map.PMap().setFixedSize(kMapWidth, kMapHeight);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QCOMPARE(map.PMap().height(), kMapHeight);
    map.LoadWaypointMap(0);
  }
  // Fills the store before the document and the map are made over it. The hooks capture this, so
  // the editor must stay at the address where it was constructed.
  WaypointMap& Build() {
    store.Tables().GroupCount = 1;
    store.Tables().GroupTable[0] = SpreadGroup();
    store.SetCurrentGroup(0);
    document = std::make_unique<orlu::shell::MissionDocument>(store);
    owned = std::make_unique<WaypointMap>(*document, orlu::waypoints::WaypointMapHooks{
                                                         [this](const QString& text) { pointer = text; },
                                                         [this](const QString& message) { errors.push_back(message); },
                                                         [this] { return hasGroup ? 0 : -1; },
                                                         [this](int g) { chosen.push_back(g); },
                                                     });
    // Stands in for the shell, which passes document changes on to the map. With the widget as
    // context object, the connection ends when the widget is destroyed.
    QObject::connect(document.get(), &orlu::shell::MissionDocument::changed, owned.get(),
                     [this](const orlu::shell::DocumentChange& change) { owned->DocumentChanged(change); });
    return *owned;
  }
  // A direct reference into the store. Writing through it bypasses the document: no undo step, no
  // modified flag and no change signal, so the map shows the new values only after reload().
  TGroupRecord& group() { return store.Tables().GroupTable[0]; }
  orlu::store::MissionTables& mission() { return store.Tables(); }
  bool modified() const { return document->ModifiedFlag(); }
  // Counts the entries on the document's undo stack, so zero means that no edit was recorded.
  int steps() const { return document->History().count(); }
  // Shows the group as the store holds it now, as a load does.
  void reload() { map.LoadWaypointMap(hasGroup ? 0 : -1); }
  MapCanvas& canvas() const { return map.PMap(); }
  QToolButton& button(const char* name) const { return *map.findChild<QToolButton*>(name); }
  // Dereferences the lookup unchecked, so the name has to be that of an existing child widget.
  // Marker names come from WaypointSlot, such as "w1" for slot 4.
  QWidget& marker(const char* name) const { return *map.findChild<QWidget*>(name); }

  // Sends one wheel event directly, handled before the call returns. The angle is in Qt's eighths
  // of a degree, where 120 is one notch and a positive value turns away from the user.
  void wheel(QPoint at, int angle) {
    QWheelEvent event(at, canvas().mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&canvas(), &event);
  }
  void click(QPoint at) {
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, at);
  }
  // Goes to the neighbouring pixel first, because a move to where the pointer already is sends no
  // event and would leave an old text in pointer.
  QString readout(QPoint at) {
    QTest::mouseMove(&canvas(), at + QPoint(1, 0));
    QTest::mouseMove(&canvas(), at);
    return pointer;
  }
  // No marker of the current group on the map.
  void hideGroup() {
    for (TWaypoint& waypoint : group().Waypoints) waypoint.Enabled = false;
    reload();
  }
  // Presses at from, visits each point of path, then moves to and releases at to. Even an empty
  // path gives one move before the release. Points are canvas pixels and may lie outside the
  // canvas.
  void drag(QPoint from, const std::vector<QPoint>& path, QPoint to) {
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
    for (QPoint point : path) QTest::mouseMove(&canvas(), point);
    QTest::mouseMove(&canvas(), to);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
  }
};

}  // namespace

// Qt Test runs each private slot as a test, init() before every one of them, and a slot ending in
// _data supplies the rows for the slot of the same name without the ending.
class WaypointMapTest : public QObject {
  Q_OBJECT

 private slots:
  // The C locale writes a point as decimal separator, which the literal readouts and the '.'
  // passed to PointerReadout rely on, whatever the machine's settings.
  void init() { QLocale::setDefault(QLocale::c()); }

  void buildsItsControls() {
    MapEditor editor;
    QCOMPARE(editor.map.findChild<QLabel*>("PX")->text(), QString("X"));
    QCOMPARE(editor.map.findChild<QLabel*>("PY")->text(), QString("Y"));
    QCOMPARE(editor.button("XY").text(), QString("X-Y"));
    QVERIFY(editor.button("XY").isChecked());
    QCOMPARE(editor.button("XZ").text(), QString("X-Z"));
    QCOMPARE(editor.button("BCn").toolTip(), QString("Center map on origin and reset zoom to normal"));
    QCOMPARE(editor.button("Bzi").toolTip(), QString("Zoom In"));
    QCOMPARE(editor.button("Bzo").toolTip(), QString("Zoom Out"));
    for (const char* name : {"BLf", "BUp", "Bdn", "Brt", "BFit"}) QVERIFY(!editor.button(name).toolTip().isEmpty());
    // Fit stands beside the centre button.
    QCOMPARE(editor.button("BFit").text(), QString("Fit"));
    QVERIFY(std::abs(editor.button("BFit").x() - editor.button("BCn").x()) <= editor.button("BCn").width() + 8);
    // The popup lists its items in slot order, which lets the tests use a slot number as an index
    // into actions().
    const QList<QAction*> items = editor.map.popway().actions();
    QCOMPARE(items.size(), kSlotCount);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      QCOMPARE(items[slot]->text(), QString::fromLatin1(WaypointSlot[size_t(slot)].MenuText));
      QVERIFY(items[slot]->isCheckable());
    }
    // Paired by index with markerSlots below: slot 0 is 18 × 12, slot 4 is 12 × 12, and so on. The
    // picture and the marker widget must both have this size.
    const QSize sizes[] = {{18, 12}, {12, 12}, {24, 12}, {32, 12}, {24, 12}};
    const int markerSlots[] = {0, 4, 12, 13, 14};
    for (int i = 0; i < 5; ++i) {
      const QImage picture = orlu::waypoints::MarkerPicture(markerSlots[i]);
      QCOMPARE(picture.size(), sizes[i]);
      QCOMPARE(editor.marker(WaypointSlot[size_t(markerSlots[i])].MarkerName).size(), sizes[i]);
      // The corner triangle, 3 + 2 + 1 pixels, yellow on the briefing marker and red elsewhere.
      const QRgb corner = markerSlots[i] == 14 ? qRgb(255, 255, 0) : qRgb(255, 0, 0);
      for (QPoint p : {QPoint(0, 0), QPoint(2, 0), QPoint(1, 1), QPoint(0, 2)}) QCOMPARE(picture.pixel(p), corner);
      // (3, 0) and (2, 1) are the first pixels past the triangle's slanted edge in rows 0 and 1,
      // so a larger triangle fails here.
      QVERIFY(picture.pixel(3, 0) != corner);
      QVERIFY(picture.pixel(2, 1) != corner);
    }
  }

  void placesMarkersByTheStartViewAndReadsThePointer() {
    MapEditor editor;
    editor.group().Waypoints[4] = {0, 0, 0, true};
    editor.group().Waypoints[5] = {0, 0, 0, false};
    editor.reload();
    // A marker's top left corner marks its position: X = 0 is 11 units right of the left edge, 11
    // × 20 = 220, and Y = 0 is at 152.
    QCOMPARE(editor.marker("w1").pos(), QPoint(220, 152));
    QVERIFY(editor.marker("w1").isVisible());
    QVERIFY(!editor.marker("w2").isVisible());
    QCOMPARE(editor.canvas().MarkerPosition(5), QPoint(220, 152));  // disabled markers keep a place
    QVERIFY(!editor.map.PopwayItem(5).isChecked());
    QVERIFY(editor.map.PopwayItem(4).isChecked());
    QTest::mouseMove(&editor.canvas(), QPoint(220, 152));
    QCOMPARE(editor.pointer, QString("X: 0.00 Y: 0.00"));
    QVERIFY(!editor.modified());
  }

  // Reads the same pixel twice for each slot, once with the marker under the pointer and once with
  // every marker switched off. A marker that took the mouse move or reported its own coordinates
  // would make the two texts differ.
  void readsThePointerTheSameOverEveryMarkerAsOverTheBareMap() {
    MapEditor editor;
    const TGroupRecord shown = editor.group();
    TGroupRecord hidden = shown;
    for (TWaypoint& waypoint : hidden.Waypoints) waypoint.Enabled = false;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      editor.group() = shown;
      editor.reload();
      const QPoint pixel = editor.canvas().MarkerPosition(slot) + QPoint(2, 3);
      QVERIFY(editor.canvas().MarkerShown(slot));
      QTest::mouseMove(&editor.canvas(), pixel);
      const QString overMarker = editor.pointer;
      editor.group() = hidden;
      editor.reload();
      QTest::mouseMove(&editor.canvas(), QPoint(1, 1));  // a move to where the pointer is sends nothing
      // Cleared so that the text compared below must come from the second move and can't be left
      // over from the first.
      editor.pointer.clear();
      QTest::mouseMove(&editor.canvas(), pixel);
      QCOMPARE(editor.pointer, overMarker);
      // A default MapView equals the start view, so this ties both readings to the plain
      // conversion as well as to each other.
      const orlu::waypoints::MapView view;
      QCOMPARE(overMarker,
               QString::fromStdString(orlu::waypoints::PointerReadout(view, pixel.x(), pixel.y(), kMapHeight, '.')));
    }
  }

  void dragMovesTheMarkerWithThePointerAndStoresOnlyThatPosition() {
    MapEditor editor;
    const TGroupRecord original = editor.group();
    const QPoint corner = editor.canvas().MarkerPosition(4);
    // Grabs the marker 3 pixels right of and 2 below its corner. That offset is kept through the
    // drag, so a drop at (100, 200) puts the corner at (97, 198).
    editor.drag(corner + QPoint(3, 2), {QPoint(150, 180)}, QPoint(100, 200));
    QCOMPARE(editor.marker("w1").pos(), QPoint(97, 198));
    QVERIFY(editor.modified());
    // The readout follows the pointer at (100, 200), not the marker's corner at (97, 198).
    QCOMPARE(editor.pointer, QString::fromStdString(orlu::waypoints::PointerReadout({}, 100, 200, kMapHeight, '.')));
    // Comparing the whole record also proves that Z, the flag and the other slots did not change.
    TGroupRecord expected = original;
    expected.Waypoints[4].X = -979;  // 159.16 × (97 / 20 − 11)
    expected.Waypoints[4].Y = -366;  // 159.16 × ((312 − 198) / 20 − 8)
    QCOMPARE(editor.group(), expected);
  }

  void aDragEndingOutsideTheMapPutsTheMarkerBackAndMarksNothing() {
    MapEditor editor;
    const TGroupRecord original = editor.group();
    const QPoint corner = editor.canvas().MarkerPosition(0);
    // The release is at x = 480, 40 pixels past the right edge, after the marker has already
    // followed the pointer to (60, 60).
    editor.drag(corner + QPoint(1, 1), {QPoint(60, 60)}, QPoint(kMapWidth + 40, 50));
    QCOMPARE(editor.canvas().MarkerPosition(0), corner);
    QVERIFY(!editor.modified());
    QCOMPARE(editor.group(), original);
    // A press and release without moving is no drag at all.
    const TGroupRecord before = editor.group();
    const QPoint w8 = editor.canvas().MarkerPosition(11);
    // The helper still moves the pointer by one pixel, from (1, 1) to (2, 1) inside the marker. So
    // small a move must neither shift the marker nor store a position.
    editor.drag(w8 + QPoint(1, 1), {}, w8 + QPoint(2, 1));
    QCOMPARE(editor.canvas().MarkerPosition(11), w8);
    QVERIFY(!editor.modified());
  }

  void viewCommandsAndResizingKeepUntouchedPositions() {
    MapEditor editor;
    const TGroupRecord original = editor.group();
    // Two steps in reach 80 pixels per unit and six steps out then go down to 1, where one pixel
    // stands for about 159 stored steps. Any position converted back from its pixel would be
    // visibly rounded there.
    const char* commands[] = {"BLf", "Brt", "BUp", "Bdn", "Bzi", "Bzi", "Bzo",
                              "Bzo", "Bzo", "Bzo", "Bzo", "Bzo", "BCn", "Bzi"};
    for (const char* name : commands) {
      editor.button(name).click();
      QCOMPARE(editor.group(), original);
    }
    QTest::mouseClick(&editor.button("XZ"), Qt::LeftButton);
    QVERIFY(!editor.map.View().ShowsXY);
    QCOMPARE(editor.map.findChild<QLabel*>("PY")->text(), QString("Z"));
    QTest::mouseClick(&editor.button("XY"), Qt::LeftButton);
    QVERIFY(editor.map.View().ShowsXY);
    editor.map.PMap().setFixedSize(kMapWidth + 50, kMapHeight - 70);
    // The canvas places its markers again when the resize reaches it, so the test waits for the
    // new height before it looks at the group.
    QTRY_COMPARE(editor.canvas().PlacedHeight(), kMapHeight - 70);
    QCOMPARE(editor.group(), original);
    QVERIFY(!editor.modified());
    QVERIFY(editor.errors.empty());
  }

  // Makes the same drag in two editors and resizes only one; the other shows what the drag alone
  // stores.
  void aDraggedMarkerKeepsItsPositionThroughAResize() {
    MapEditor resized;
    MapEditor still;
    for (MapEditor* editor : {&resized, &still}) {
      const QPoint corner = editor->canvas().MarkerPosition(13);
      editor->drag(corner + QPoint(4, 4), {QPoint(200, 100)}, QPoint(180, 90));
    }
    resized.map.PMap().setFixedSize(kMapWidth, kMapHeight + 100);
    QTRY_COMPARE(resized.canvas().PlacedHeight(), kMapHeight + 100);
    // Y is measured from the bottom edge, so 100 more pixels of height push the marker down by 100
    // while its stored position stays the same.
    QCOMPARE(resized.canvas().MarkerPosition(13), still.canvas().MarkerPosition(13) + QPoint(0, 100));
    QCOMPARE(resized.group(), still.group());
  }

  void theXZViewMovesZAndLeavesY() {
    MapEditor editor;
    editor.group().Waypoints[7] = {0, 1000, 0, true};
    editor.reload();
    QTest::mouseClick(&editor.button("XZ"), Qt::LeftButton);
    QCOMPARE(editor.marker("w4").pos(), QPoint(220, 152));  // Z = 0, not Y = 1000
    const TGroupRecord original = editor.group();
    // The marker is grabbed at (1, 1), so its corner lands on (240, 112): X = 240 / 20 - 11 = 1
    // and Z = (312 - 112) / 20 - 8 = 2. Y keeps its 1000 because this view doesn't show it.
    editor.drag(QPoint(221, 153), {QPoint(240, 120)}, QPoint(241, 113));  // 2 units up, 1 right
    TGroupRecord expected = original;
    expected.Waypoints[7].X = 159;  // 159.16 × 1
    expected.Waypoints[7].Z = 318;  // 159.16 × 2
    QCOMPARE(editor.group(), expected);
  }

  void popwaySwitchesAPositionOffAndOnAgain() {
    MapEditor editor;
    const QPoint place = editor.canvas().MarkerPosition(6);
    QAction* waypoint3 = editor.map.popway().actions()[6];
    QCOMPARE(waypoint3->text(), QString("Waypoint 3"));
    waypoint3->trigger();
    QVERIFY(!editor.marker("w3").isVisible());
    QVERIFY(!editor.group().Waypoints[6].Enabled);
    QVERIFY(editor.modified());
    // Built afresh from SpreadGroup(), so the comparison shows that switching off clears the flag
    // alone. The coordinates stay stored, which is how the marker returns to the same place below.
    TGroupRecord expected = SpreadGroup();
    expected.Waypoints[6].Enabled = false;
    QCOMPARE(editor.group(), expected);
    waypoint3->trigger();
    QVERIFY(editor.marker("w3").isVisible());
    QCOMPARE(editor.marker("w3").pos(), place);
    QVERIFY(editor.group().Waypoints[6].Enabled);
  }

  void theRightButtonOpensPopwayOnTheBackgroundOnly() {
    MapEditor editor;
    QTest::mousePress(&editor.canvas(), Qt::RightButton, {}, QPoint(2, 2));
    QTRY_VERIFY(editor.map.popway().isVisible());
    // Closed before the second half, which checks that a right press on a marker leaves the popup
    // hidden.
    editor.map.popway().close();
    QTest::mouseRelease(&editor.canvas(), Qt::RightButton, {}, QPoint(2, 2));
    const QPoint corner = editor.canvas().MarkerPosition(12);
    QTest::mousePress(&editor.canvas(), Qt::RightButton, {}, corner + QPoint(1, 1));
    QVERIFY(!editor.map.popway().isVisible());
    QTest::mouseRelease(&editor.canvas(), Qt::RightButton, {}, corner + QPoint(1, 1));
  }

  void markersBeyondSixteenBitPixelsSitAtTheEdgeAndKeepTheirCoordinates() {
    MapEditor editor;
    editor.group().Waypoints[0] = {32767, -32768, 0, true};
    editor.group().Waypoints[1] = {-32768, 32767, 0, true};
    const TGroupRecord original = editor.group();
    editor.reload();
    // Five steps reach the limit, 20 × 2 × 2 × 2 × 2 × 2 = 640, and the other three must change
    // nothing.
    for (int i = 0; i < 8; ++i) editor.button("Bzi").click();
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(640));
    // 32767 stored steps are about 205.87 units, over 130000 pixels at this zoom, so the place is
    // held at the 16-bit limit. Y runs downward in pixels, so the lowest Y gives the largest top.
    QCOMPARE(editor.canvas().MarkerPosition(0), QPoint(32767, 32767));
    QCOMPARE(editor.canvas().MarkerPosition(1), QPoint(-32768, -32768));
    editor.button("Brt").click();
    QCOMPARE(editor.group(), original);
  }

  void aDropOutOfTheStoredRangeIsRefused() {
    MapEditor editor;
    // Each step halves the scale and drops the fraction: 20, 10, 5, 2, 1. At one pixel per unit, a
    // short drag can leave the range a 16-bit coordinate can hold.
    for (int i = 0; i < 4; ++i) editor.button("Bzo").click();
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(1));
    QCOMPARE(editor.map.View().OriginX, -220.0);                 // zoomed out about the centre, X = 0
    // Each click moves the view by one unit: -220 + 420 = 200. X = 32767 is 205.87 units, so its
    // marker lies at pixel 6.
    for (int i = 0; i < 420; ++i) editor.button("Brt").click();  // the left edge at 200 units
    editor.group().Waypoints[3] = {32767, 0, 0, true};
    editor.reload();
    const TGroupRecord before = editor.group();
    const QPoint corner = editor.canvas().MarkerPosition(3);
    QCOMPARE(corner.x(), 6);
    // The marker is carried 30 pixels right, to 200 + 36 = 236 units. That would be about 37562
    // stored steps, above 32767, so the drop is refused.
    editor.drag(corner + QPoint(1, 1), {corner + QPoint(20, 1)}, corner + QPoint(31, 1));
    QCOMPARE(editor.canvas().MarkerPosition(3), corner);  // back where it was
    // The limits are those of a 16-bit value in units: -32768 / 159.16 = -205.88 and 32767 /
    // 159.16 = 205.87.
    QCOMPARE(editor.pointer, QString("Range check error: a waypoint lies between -205.88 and 205.87"));
    QVERIFY(!editor.modified());
    // Nothing out of range was left for the next command.
    editor.button("BLf").click();
    QVERIFY(editor.errors.empty());
    QCOMPARE(editor.map.View().OriginX, 199.0);
    QCOMPARE(editor.group(), before);
    // A drop inside the range right after is taken.
    const QPoint moved = editor.canvas().MarkerPosition(3);
    // Carries the marker 3 pixels left and 32 up. At one pixel per unit X becomes about 203 units,
    // inside the range again, so the edit is stored.
    editor.drag(moved + QPoint(1, 1), {moved + QPoint(-1, -20)}, moved + QPoint(-2, -31));
    QVERIFY(editor.modified());
  }

  // Every grid number is written on black in a colour that reads on it, and no grid line crosses it.
  void theGridNumbersAreReadable() {
    MapEditor editor;
    // With every marker off, none can cover a number and add its own colours to the pixels
    // examined.
    for (TWaypoint& waypoint : editor.group().Waypoints) waypoint.Enabled = false;
    editor.reload();
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted.
    // Black gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
      const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The string only labels a failure. The click at the end of the first pass is what zooms the
    // map in for the second.
    for (const char* view : {"start", "zoomed in"}) {
      const QImage image = editor.canvas().grab().toImage();
      const std::vector<MapCanvas::GridLabel> labels = editor.canvas().GridLabels();
      QVERIFY(labels.size() > 10);
      for (const MapCanvas::GridLabel& label : labels) {
        // A label at the edge may reach past the image, so only the visible part is read. A label
        // wholly outside has no pixels, keeps brightest at 0 and fails the contrast check.
        const QRect box = label.Box.intersected(image.rect());
        double brightest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
          for (int x = box.left(); x <= box.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            QVERIFY2(pixel != QColor(Qt::blue) && pixel != QColor(Qt::yellow), qPrintable(label.Text + " " + view));
            brightest = std::max(brightest, luminance(pixel));
          }
        }
        // The text's contrast with black, at least 4.5 to 1.
        QVERIFY2((brightest + 0.05) / 0.05 >= 4.5, qPrintable(label.Text + " " + view));
      }
      editor.button("Bzi").click();
    }
  }

  void theWheelZoomsAboutThePointerWithinTheLimits() {
    MapEditor editor;
    const TGroupRecord original = editor.group();
    // Away from the centre on purpose: a zoom about the centre would change the readout at this
    // pixel.
    const QPoint at(97, 61);
    const QString before = editor.readout(at);
    editor.wheel(at, 120);
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(40));
    QCOMPARE(editor.readout(at), before);
    editor.wheel(at, 60);  // half a notch does nothing yet; the next half makes it one
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(40));
    editor.wheel(at, 60);
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(80));
    // Three notches in one event count as three steps: 80, 40, 20, 10.
    editor.wheel(at, -120 * 3);
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(10));
    QCOMPARE(editor.readout(at), before);
    // Ten notches out pass the lower limit after three steps, and twenty in pass the upper one
    // after nine. The surplus must be dropped at both ends.
    editor.wheel(at, -120 * 10);
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(1));
    editor.wheel(at, 120 * 20);
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(640));
    QCOMPARE(editor.group(), original);
    QVERIFY(!editor.modified());
  }

  void theZoomButtonsZoomAboutTheCentre() {
    MapEditor editor;
    const QPoint centre(kMapWidth / 2, kMapHeight / 2);
    const QString before = editor.readout(centre);
    editor.button("Bzi").click();
    QCOMPARE(editor.readout(centre), before);
    editor.button("Bzo").click();
    editor.button("Bzo").click();
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(10));
    QCOMPARE(editor.readout(centre), before);
  }

  void draggingTheBareMapPansItAndMovesNoPosition() {
    MapEditor editor;
    const TGroupRecord original = editor.group();
    const QPoint w1 = editor.canvas().MarkerPosition(4);
    // Near the bottom left corner, clear of the group's markers, so the press lands on the bare
    // map.
    const QPoint from(5, kMapHeight - 5);
    QCOMPARE(editor.canvas().MarkerPosition(4).isNull(), false);
    editor.drag(from, {from + QPoint(20, -4)}, from + QPoint(50, -20));
    // The content follows the pointer, so the origin goes the other way: 50 pixels right is 2.5
    // units, -11 - 2.5 = -13.5, and 20 pixels up is one unit, -8 - 1 = -9.
    QCOMPARE(editor.map.View().OriginX, -13.5);
    QCOMPARE(editor.map.View().OriginY, -9.0);
    QCOMPARE(editor.canvas().MarkerPosition(4), w1 + QPoint(50, -20));
    QCOMPARE(editor.group(), original);
    QVERIFY(!editor.modified());
  }

  // A hangar start and a start point often share a spot: a click offers both, a drag takes the top.
  void stackedMarkersAreOfferedOnAClickAndTheTopOneIsDragged() {
    MapEditor editor;
    editor.group().Waypoints[0] = {800, 800, 0, true};
    editor.group().Waypoints[14] = {800, 800, 0, true};
    editor.reload();
    // Two pixels inside the shared corner, so the point lies within both markers.
    const QPoint spot = editor.canvas().MarkerPosition(0) + QPoint(2, 2);
    QCOMPARE(editor.canvas().MarkerPosition(14), editor.canvas().MarkerPosition(0));

    editor.click(spot);
    QMenu& menu = editor.canvas().StackMenu();
    QTRY_VERIFY(menu.isVisible());
    QStringList offered;
    for (QAction* item : menu.actions()) offered << item->text();
    // The topmost marker comes first. Choosing an entry only brings its marker to the top, hence
    // no modification is expected.
    QCOMPARE(offered, (QStringList{"Briefing", "Start Pos 1"}));
    QVERIFY(!editor.modified());
    menu.actions()[1]->trigger();
    menu.close();

    // Start Pos 1 lies on top now: a press and move drags it, and the briefing marker stays.
    const QPoint briefing = editor.canvas().MarkerPosition(14);
    editor.drag(spot, {spot + QPoint(10, 10)}, spot + QPoint(30, 20));
    QCOMPARE(editor.canvas().MarkerPosition(0), briefing + QPoint(30, 20));
    QCOMPARE(editor.canvas().MarkerPosition(14), briefing);
    QVERIFY(editor.modified());
  }

  void otherGroupsAreDrawnDimInTheirIffColoursUntilSwitchedOff() {
    MapEditor editor;
    editor.hideGroup();
    editor.mission().GroupCount = 3;
    for (int g = 0; g < 3; ++g) {
      // Group 1 gets a different Iff from groups 0 and 2, so a marker drawn in the wrong group's
      // colour is noticed.
      editor.mission().GroupTable[size_t(g)].Iff = uint8_t(g == 1 ? 0 : 1);
      editor.mission().GroupTable[size_t(g)].Name = "G" + std::to_string(g);
    }
    // Group 1 (Rebel) starts at (0.5, 0.5) and flies to (3.5, 0.5); group 0 is the current one.
    editor.mission().GroupTable[1].Waypoints[0] = {80, 80, 0, true};
    editor.mission().GroupTable[1].Waypoints[4] = {557, 80, 0, true};
    // The current group has an enabled start too, yet it must not turn up among the other groups'
    // markers, of which exactly one is expected.
    editor.mission().GroupTable[0].Waypoints[0] = {-800, -800, 0, true};
    // The tables were changed directly and the document sent no signal, so the repaint has to be
    // requested here.
    editor.canvas().update();
    QVERIFY(editor.button("SBAllGroups").isChecked());
    QCOMPARE(editor.button("SBAllGroups").text(), QString("All Groups"));

    const std::vector<orlu::waypoints::OtherMarker> markers = editor.canvas().OtherStartMarkers();
    QCOMPARE(markers.size(), size_t(1));
    QCOMPARE(markers[0].Group, 1);
    // 80 stored steps are 0.5 units, or 10 pixels: 220 + 10 = 230 and 152 - 10 = 142. The waypoint
    // at X = 557 is 3.5 units, 70 pixels, giving 290.
    QCOMPARE(markers[0].Box.topLeft(), QPoint(230, 142));
    const QImage image = editor.canvas().grab().toImage();
    const QColor dimGreen(0, 153, 0);
    QCOMPARE(image.pixelColor(230, 142), dimGreen);  // the start square's corner
    QCOMPARE(image.pixelColor(290, 142), dimGreen);  // the waypoint's dot
    // The label, right of the start square.
    bool labelled = false;
    // Searches a strip beside the marker and stops at the first clearly green pixel. It doesn't
    // depend on the font's exact shapes.
    for (int x = 239; x < 270 && !labelled; ++x) {
      for (int y = 138; y < 152 && !labelled; ++y) labelled = image.pixelColor(x, y).green() > 60;
    }
    QVERIFY(labelled);

    editor.button("SBAllGroups").click();
    QVERIFY(!editor.canvas().ShowsAllGroups());
    QVERIFY(editor.canvas().OtherStartMarkers().empty());
    QCOMPARE(editor.canvas().grab().toImage().pixelColor(230, 142), QColor(Qt::black));
  }

  void aClickOnAnotherGroupsStartChoosesItAndADragThereOnlyPans() {
    MapEditor editor;
    editor.hideGroup();
    editor.mission().GroupCount = 2;
    editor.mission().GroupTable[1].Waypoints[0] = {80, 80, 0, true};
    const orlu::store::MissionTables others = editor.mission();
    const TGroupRecord original = editor.group();
    // Two pixels inside the start marker of group 1, whose corner is at (230, 142).
    editor.click(QPoint(232, 144));
    QCOMPARE(editor.chosen, std::vector<int>{1});
    editor.chosen.clear();
    // The same press followed by a move of 20 pixels each way pans instead: one unit horizontally,
    // -11 - 1 = -12, and the marker's corner goes from (230, 142) to (250, 162). No group is
    // chosen.
    editor.drag(QPoint(232, 144), {QPoint(240, 150)}, QPoint(252, 164));
    QVERIFY(editor.chosen.empty());
    QCOMPARE(editor.map.View().OriginX, -12.0);
    QCOMPARE(editor.canvas().OtherStartMarkers()[0].Box.topLeft(), QPoint(250, 162));
    QCOMPARE(editor.group(), original);
    QVERIFY(editor.mission().GroupTable[1] == others.GroupTable[1]);
    QVERIFY(!editor.modified());
  }

  void commandsWithoutAGroupOnlyChangeTheView() {
    MapEditor editor;
    editor.hasGroup = false;
    editor.reload();
    editor.button("Bzi").click();
    editor.button("BLf").click();
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(40));
    // At 40 pixels per unit the left edge is 220 / 40 = 5.5 units from the centre, so -5.5, and
    // one unit further left makes -6.5.
    QCOMPARE(editor.map.View().OriginX, -6.5);  // zoomed in about the centre (X = 0), then one unit left
    QCOMPARE(editor.group(), SpreadGroup());
    QVERIFY(editor.errors.empty());
  }

  // The centre button puts display point (0, 0) in the middle of the map at the normal zoom,
  // whatever the map's size.
  void centringPutsTheOriginInTheMiddleOfAMapOfAnySize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("440 x 312") << QSize(440, 312);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("odd, small") << QSize(201, 97);
  }
  void centringPutsTheOriginInTheMiddleOfAMapOfAnySize() {
    QFETCH(QSize, size);
    MapEditor editor;
    editor.map.PMap().setFixedSize(size);
    QTRY_COMPARE(editor.canvas().PlacedHeight(), size.height());
    // Moves the view away from the normal zoom and the centre, so that the centre button has
    // something to undo.
    editor.button("Bzi").click();
    editor.button("BLf").click();
    editor.button("BCn").click();
    QCOMPARE(editor.map.View().PixelsPerUnit, int16_t(20));
    const orlu::waypoints::MarkerPlace origin =
        orlu::waypoints::GroupToMarker(editor.map.View(), {0, 0}, size.height());
    // Halving an odd size such as 201 × 97 loses half a pixel, so one pixel of difference is
    // allowed. The 0.05 units below are that same pixel at 20 pixels per unit.
    QVERIFY(std::abs(origin.Left - size.width() / 2) <= 1);
    QVERIFY(std::abs(origin.Top - size.height() / 2) <= 1);
    const orlu::waypoints::DisplayPoint middle =
        orlu::waypoints::PixelToDisplay(editor.map.View(), size.width() / 2, size.height() / 2, size.height());
    QVERIFY(std::abs(middle.X) <= 0.05 && std::abs(middle.V) <= 0.05);
    QCOMPARE(editor.group(), SpreadGroup());
  }

  // Fit (the button, or the key F on the map) zooms and pans so that every enabled position of the
  // group shown, and of every group while all are shown, lies on the map with its marker.
  void fitShowsEveryEnabledPosition_data() {
    QTest::addColumn<bool>("allGroups");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QSize>("size");
    QTest::newRow("the group, button") << false << false << QSize(440, 312);
    QTest::newRow("the group, key F") << false << true << QSize(440, 312);
    QTest::newRow("all groups, button") << true << false << QSize(440, 312);
    QTest::newRow("all groups, key F, large map") << true << true << QSize(1500, 900);
    QTest::newRow("all groups, small map") << true << false << QSize(300, 240);
  }
  void fitShowsEveryEnabledPosition() {
    QFETCH(bool, allGroups);
    QFETCH(bool, byKey);
    QFETCH(QSize, size);
    MapEditor editor;
    editor.mission().GroupCount = 3;
    // At the normal zoom these positions lie far off the map: X = -20000 is about -126 units,
    // while the start view begins at -11.
    editor.mission().GroupTable[1].Waypoints[0] = {-20000, 15000, 0, true};  // far up and left
    editor.mission().GroupTable[1].Waypoints[4] = {-19000, 16000, 0, true};
    editor.mission().GroupTable[2].Waypoints[13] = {9000, -12000, 0, true};
    editor.mission().GroupTable[2].Waypoints[12] = {32000, 32000, 0, false};  // switched off: not fitted
    // A disabled position of the shown group, moved far left. If Fit counted it, the view would
    // end up further out than the closeness check below allows.
    editor.group().Waypoints[3].Enabled = false;
    editor.group().Waypoints[3].X = -32000;
    editor.reload();
    const orlu::store::MissionTables before = editor.mission();
    editor.map.PMap().setFixedSize(size);
    QTRY_COMPARE(editor.canvas().PlacedHeight(), size.height());
    // The button toggles, so it is clicked only when its state differs from the one the row asks
    // for.
    if (editor.button("SBAllGroups").isChecked() != allGroups) editor.button("SBAllGroups").click();
    if (byKey) {
      editor.canvas().setFocus();
      QTest::keyClick(&editor.canvas(), Qt::Key_F);
    } else {
      editor.button("BFit").click();
    }
    const orlu::waypoints::MapView view = editor.map.View();
    QVERIFY(view.PixelsPerUnit >= 1 && view.PixelsPerUnit <= orlu::waypoints::kMaxFitPixelsPerUnit);
    const QRect map = editor.canvas().rect();
    int fitted = 0;
    for (int g = 0; g < (allGroups ? 3 : 1); ++g) {
      for (int slot = 0; slot < kSlotCount; ++slot) {
        const TWaypoint& w = editor.mission().GroupTable[size_t(g)].Waypoints[size_t(slot)];
        if (!w.Enabled) continue;
        const orlu::waypoints::MarkerPlace place = orlu::waypoints::GroupToMarker(view, {w.X, w.Y}, size.height());
        // The group shown has marker widgets of various widths; other groups' marks are taken as 7
        // pixels wide. The whole rectangle has to lie on the map, not just its corner.
        const QRect marker(place.Left, place.Top, g == 0 ? editor.canvas().Marker(slot).width() : 7, 12);
        QVERIFY2(map.contains(marker), qPrintable(QString("group %1 slot %2").arg(g).arg(slot)));
        ++fitted;
      }
    }
    // Without this, a loop that skipped every slot would pass without checking anything.
    QVERIFY(fitted > 0);
    // As close as it fits: the next step in would not hold them (unless the closest fit is reached).
    if (view.PixelsPerUnit < orlu::waypoints::kMaxFitPixelsPerUnit && size.width() >= 400) {
      const std::vector<orlu::waypoints::PlanePoint> points = editor.canvas().FitPoints();
      double spanX = 0;
      double spanV = 0;
      // Finds the widest distance between any two fitted points on each axis, converted from
      // stored steps to units.
      for (const auto& a : points)
        for (const auto& b : points) {
          spanX = std::max(spanX, std::abs(a.X - b.X) / orlu::waypoints::CoordinateScale);
          spanV = std::max(spanV, std::abs(a.V - b.V) / orlu::waypoints::CoordinateScale);
        }
      // The scale one step further in: halve the denominator while it is above 1, otherwise double
      // the numerator. For 20 / 16, which gives 1 pixel per unit, that is 20 / 8 = 2.
      const int closer =
          view.ZoomDenominator > 1 ? 20 * view.ZoomNumerator / (view.ZoomDenominator / 2) : 20 * view.ZoomNumerator * 2;
      // One axis must overflow at the closer scale. With all groups on 440 × 312, Y runs from
      // -12000 to 16000, about 176 units; at 2 pixels per unit that is 352, more than 312 - 30.
      QVERIFY(spanX * closer > size.width() - 60 || spanV * closer > size.height() - 30);
    }
    QVERIFY(editor.mission() == before);
    QCOMPARE(editor.steps(), 0);
  }

  // Names of other groups whose starts lie close together are not drawn over one another: the
  // ones left out show as a tooltip over their marker.
  void theOtherGroupsNamesDoNotOverlap() {
    MapEditor editor;
    editor.hideGroup();
    editor.mission().GroupCount = 6;
    for (int g = 1; g < 6; ++g) {
      TGroupRecord& other = editor.mission().GroupTable[size_t(g)];
      other.Name = "Group" + std::to_string(g);
      // Groups 1 to 4 end up 2 pixels apart across and 1 down, far less than the height of a name,
      // so their labels compete for the same space.
      other.Waypoints[0] = {int16_t(80 + 16 * g), int16_t(80 + 8 * g), 0, true};  // a pixel or two apart
    }
    editor.mission().GroupTable[5].Waypoints[0] = {1600, -800, 0, true};  // alone
    editor.canvas().update();
    const std::vector<MapCanvas::OtherLabel> labels = editor.canvas().OtherGroupLabels();
    // Every other group has an entry, whether its name is drawn or not; Shown tells the two apart.
    QCOMPARE(labels.size(), size_t(5));
    int shown = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
      if (!labels[i].Shown) continue;
      ++shown;
      for (size_t j = i + 1; j < labels.size(); ++j)
        QVERIFY2(!labels[j].Shown || !labels[i].Box.intersects(labels[j].Box), qPrintable(labels[i].Text));
    }
    // At least the lone group's name and one of the crowded ones are drawn, and at least one name
    // is left out.
    QVERIFY(shown >= 2 && shown < 5);
    const auto hidden = std::find_if(labels.begin(), labels.end(), [](const auto& label) { return !label.Shown; });
    QVERIFY(hidden != labels.end());
    // Hovering its marker shows it.
    const QPoint at = hidden->Marker.center();
    QTest::mouseMove(&editor.canvas(), at);
    // Sent by hand, so the test doesn't depend on how long the pointer must rest before Qt asks
    // for a tooltip.
    QHelpEvent help(QEvent::ToolTip, at, editor.canvas().mapToGlobal(at));
    QApplication::sendEvent(&editor.canvas(), &help);
    QTRY_COMPARE(QToolTip::text(), hidden->Text);
    // A tooltip belongs to the application, not to this editor, so it is taken down before the
    // next test.
    QToolTip::hideText();
  }

  // A position switched by a tool other than the menu (setChecked, trigger) is an edit; two are
  // two steps.
  void twoSwitchesOfAPopwayItemByAProgramAreTwoSteps() {
    MapEditor editor;
    QAction& item = editor.map.PopwayItem(9);
    item.setChecked(false);
    QVERIFY(!editor.group().Waypoints[9].Enabled);
    QVERIFY(!editor.canvas().MarkerShown(9));
    item.setChecked(true);
    QVERIFY(editor.group().Waypoints[9].Enabled);
    QCOMPARE(editor.steps(), 2);
    // Takes back only the latest step, the switching on, so the position is off again. The item
    // and the marker follow through the document's change signal, without a reload().
    editor.document->Undo();
    QVERIFY(!editor.map.PopwayItem(9).isChecked());
    QVERIFY(!editor.canvas().MarkerShown(9));
  }

  // A change of the group shown made elsewhere (the table, an undo) moves its marker; a map not
  // shown follows when it is shown.
  void followsTheDocument() {
    MapEditor editor;
    // Goes through the document, unlike a write through group(), so the change signal alone has to
    // move the marker.
    editor.document->EditGroup(0, "Move", [](TGroupRecord& g) {
      g.Waypoints[4].X = 0;
      g.Waypoints[4].Y = 0;
    });
    QCOMPARE(editor.canvas().MarkerPosition(4), QPoint(220, 152));
    editor.map.hide();
    editor.document->EditGroup(0, "Off", [](TGroupRecord& g) { g.Waypoints[4].Enabled = false; });
    // Still checked: a hidden map puts the change off, and the item holds the old state until
    // show() brings it up to date.
    QVERIFY(editor.map.PopwayItem(4).isChecked());
    editor.map.show();
    QVERIFY(!editor.map.PopwayItem(4).isChecked());
    QVERIFY(!editor.canvas().MarkerShown(4));
    editor.document->Undo();
    QVERIFY(editor.canvas().MarkerShown(4));
  }
};

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this source file, so its moc output has to be included after it.
QTEST_MAIN(WaypointMapTest)
#include "waypoint_map_test.moc"
