// The Waypoints and Map tabs in the whole editor, on real missions: table and map edits reach the
// mission at once and the saved file, nothing else changes, both views show the same positions,
// refused cells and drops leave the mission as it was, the keys act only where they are seen, and
// the help topics.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <optional>

#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/modified_state.h"
#include "store/group_references.h"
#include "store/mission_store.h"
#include "support/editor_harness.h"
#include "support/editor_session.h"
#include "support/test_missions.h"
#include "waypoints/coordinates.h"
#include "waypoints/map_markers.h"
#include "waypoints/map_view.h"
#include "waypoints/waypoint_map.h"
#include "waypoints/waypoint_slots.h"
#include "waypoints/waypoint_table.h"

using orlu::shell::MainPage;
using orlu::shell::TXOrlu;
using orlu::store::TGroupRecord;
using orlu::test::CoreResave;
using orlu::test::EditorHarness;
using orlu::test::FileBytes;
using orlu::waypoints::kSlotCount;
using orlu::waypoints::MapCanvas;
using orlu::waypoints::WaypointMap;
using orlu::waypoints::WaypointTable;

namespace {

// Tab positions on the Group page, as PageCommand takes them. They must follow the order of the
// tabs in the window.
constexpr int kWaypointsTab = 3;
constexpr int kMapTab = 5;

// Reads the file with a store of its own, so the tests compare what is on disk and not what the
// editor holds in memory. A failed load gives value-initialised tables and shows up in the
// comparisons of the caller.
orlu::store::MissionTables Reopened(const QString& path) {
  orlu::store::MissionStore reopened;
  if (!reopened.LoadMissionFile(path.toStdString()).ok()) return {};
  return reopened.Tables();
}

// Item views get their mouse events on the viewport, and visualRect uses its coordinates. A real
// click runs the list's own selection handling, which is what starts a group change.
void ClickRow(QListWidget& list, int row) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
}

// The grid's open cell editor (closed ones linger until they are deleted).
QLineEdit* OpenEditor(const QTableWidget& grid) {
  QLineEdit* open = nullptr;
  for (auto* line : grid.viewport()->findChildren<QLineEdit*>())
    if (line->isVisible()) open = line;
  return open;
}

// A shown marker of the current group with room around it to be dragged by (dx, dy) on the map.
std::optional<int> DraggableMarker(const MapCanvas& canvas, QPoint by) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const QRect marker(canvas.MarkerPosition(slot), canvas.Marker(slot).size());
    // The marker has to fit inside the 30-pixel margin both before and after the move, so the drag
    // cannot run over the edge of the canvas. Slots are tried in ascending order and the first
    // that fits is taken.
    const QRect inner = canvas.rect().adjusted(30, 30, -30, -30);
    if (canvas.MarkerShown(slot) && inner.contains(marker) && inner.contains(marker.translated(by))) return slot;
  }
  return std::nullopt;
}

// Drags the marker by `by` pixels, grabbed one pixel inside its corner; its new corner.
QPoint Drag(MapCanvas& canvas, int slot, QPoint by) {
  // The pointer is one pixel inside the corner at the press and at the release alike, so the
  // offset cancels out and the corner moves by `by`.
  const QPoint grab = canvas.MarkerPosition(slot) + QPoint(1, 1);
  QTest::mousePress(&canvas, Qt::LeftButton, {}, grab);
  QTest::mouseMove(&canvas, grab + by / 2);
  QTest::mouseMove(&canvas, grab + by);
  QTest::mouseRelease(&canvas, Qt::LeftButton, {}, grab + by);
  return canvas.MarkerPosition(slot);
}

struct Session : orlu::test::EditorSession {
  orlu::store::MissionTables original;

  explicit Session(const QString& source) : EditorSession(source, QSize(800, 600)) { original = Reopened(file); }
  WaypointMap& map() const { return *window->findChild<WaypointMap*>(); }
  MapCanvas& canvas() const { return map().PMap(); }
  TGroupRecord& group(int k) { return editor.Store().Tables().GroupTable[size_t(k)]; }
  void useMap(bool on) const { (on ? window->Actions().UseMap : window->Actions().UseTable)->trigger(); }
  void showTab(int tab) const {
    window->PageCommand(MainPage::Group, tab);
    QCoreApplication::processEvents();
  }
  WaypointTable& table() const { return *window->findChild<WaypointTable*>(); }
  // Types into a cell with the keys and ends the edit with Return.
  void typeInto(int slot, int column, const QString& text) const {
    QTableWidgetItem& cell = table().Cell(slot, column);
    QTableWidget& grid = *cell.tableWidget();
    grid.setCurrentItem(&cell);
    grid.editItem(&cell);
    QLineEdit* line = OpenEditor(grid);
    QVERIFY(line != nullptr);
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Group k's waypoint `slot` after a drag of its marker from corner to corner, in the map's view.
  orlu::waypoints::PlanePoint DroppedAt(QPoint corner) const {
    return *orlu::waypoints::MarkerToGroup(map().View(), corner.x(), corner.y(), canvas().PlacedHeight());
  }
};

}  // namespace

class WaypointEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Windows close as each test ends, and the last one closing would otherwise quit the
    // application under the tests that follow.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The C locale makes the decimal point a "." in the cells, which the texts typed and compared
    // in these tests rely on.
    QLocale::setDefault(QLocale::c());
  }

  void editsInBothViewsReachTheFileAndNothingElse_data() {
    QTest::addColumn<bool>("useMap");
    QTest::newRow("table") << false;
    QTest::newRow("map") << true;
  }

  // Whichever view UseMap chooses, an edit made in the other view is not dropped.
  void editsInBothViewsReachTheFileAndNothingElse() {
    QFETCH(bool, useMap);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(useMap);
    QCOMPARE(s.window->Settings().UseMap, useMap);

    s.showTab(kMapTab);
    // At the start scale of 20 pixels per unit this is one unit right and one unit up.
    const std::optional<int> slot = DraggableMarker(s.canvas(), {20, -20});
    QVERIFY2(slot.has_value(), "group 0 has no marker on the start view");
    const QPoint corner = Drag(s.canvas(), *slot, {20, -20});
    const orlu::waypoints::PlanePoint dropped = s.DroppedAt(corner);

    // Another position's X typed into the table.
    const int typed = *slot == 0 ? 1 : 0;
    s.showTab(kWaypointsTab);
    // Typed into a different slot than the dragged one, so both edits can be told apart in the
    // file. One unit is 159.16 steps and is stored as 159.
    s.window->findChild<WaypointTable*>()->Cell(typed, 0).setText("1");
    QCOMPARE(s.editor.ModifText(), QStringLiteral("Changed"));

    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);

    // Three fields change in the expected tables: X and Y of the dragged slot and X of the typed
    // one. The map was showing the X-Y plane, so the dropped V belongs in Y.
    orlu::store::MissionTables expected = s.original;
    orlu::store::TWaypoint& start = expected.GroupTable[0].Waypoints[size_t(typed)];
    orlu::store::TWaypoint& moved = expected.GroupTable[0].Waypoints[size_t(*slot)];
    moved.X = dropped.X;
    moved.Y = dropped.V;
    start.X = 159;
    const orlu::store::MissionTables saved = Reopened(s.file);
    // Checked first, because the loop below runs to the expected count and would not notice extra
    // groups in the file.
    QCOMPARE(saved.GroupCount, expected.GroupCount);
    for (int k = 0; k < expected.GroupCount; ++k) QCOMPARE(saved.GroupTable[size_t(k)], expected.GroupTable[size_t(k)]);
  }

  void theLastEditWinsWhereBothViewsChangedOneWaypoint_data() {
    QTest::addColumn<bool>("useMap");
    QTest::addColumn<bool>("typedLast");
    QTest::newRow("table chosen, typed last") << false << true;
    QTest::newRow("table chosen, dragged last") << false << false;
    QTest::newRow("map chosen, typed last") << true << true;
    QTest::newRow("map chosen, dragged last") << true << false;
  }

  void theLastEditWinsWhereBothViewsChangedOneWaypoint() {
    QFETCH(bool, useMap);
    QFETCH(bool, typedLast);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(useMap);
    s.showTab(kMapTab);
    const std::optional<int> slot = DraggableMarker(s.canvas(), {20, -20});
    QVERIFY(slot.has_value());
    WaypointTable& table = *s.window->findChild<WaypointTable*>();
    const auto type = [&] {
      s.showTab(kWaypointsTab);
      table.Cell(*slot, 0).setText(" 0.50");  // 79.58, which the map could not land on exactly
      s.showTab(kMapTab);
    };
    if (!typedLast) type();
    const orlu::waypoints::PlanePoint dropped = s.DroppedAt(Drag(s.canvas(), *slot, {20, -20}));
    if (typedLast) type();
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].X, typedLast ? int16_t{79} : dropped.X);
    ClickRow(s.window->GroupList(), 1);
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].X, typedLast ? int16_t{79} : dropped.X);
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].Y, dropped.V);
  }

  // Both views show the group's positions as the mission holds them.
  void theTableShowsADraggedMarkerAndTheMapShowsTypedAndTickedWaypoints() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(false);
    s.showTab(kMapTab);  // builds both views
    WaypointTable& table = s.table();
    const auto shown = [](int16_t value) {
      return QString::fromStdString(orlu::waypoints::FormatCoordinate(value, '.'));
    };

    const std::optional<int> slot = DraggableMarker(s.canvas(), {25, -15});
    QVERIFY(slot.has_value());
    const orlu::waypoints::PlanePoint dropped = s.DroppedAt(Drag(s.canvas(), *slot, {25, -15}));
    s.showTab(kWaypointsTab);
    QCOMPARE(table.Cell(*slot, 0).text(), shown(dropped.X));
    QCOMPARE(table.Cell(*slot, 1).text(), shown(dropped.V));
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QCOMPARE(Reopened(s.file).GroupTable[0].Waypoints[size_t(*slot)].X, dropped.X);  // exactly the map's
    QCOMPARE(table.Cell(*slot, 0).text(), shown(dropped.X));

    // A typed X, and a typed Z that the X-Z view shows.
    const int typed = *slot == 1 ? 2 : 1;
    s.typeInto(typed, 0, "1");
    s.typeInto(typed, 2, "-2");
    s.showTab(kMapTab);
    const int16_t y = s.group(0).Waypoints[size_t(typed)].Y;
    const int height = s.canvas().PlacedHeight();
    const auto corner = [&](int16_t v) {
      const orlu::waypoints::MarkerPlace place = orlu::waypoints::GroupToMarker(s.map().View(), {159, v}, height);
      return QPoint(place.Left, place.Top);
    };
    QCOMPARE(s.canvas().MarkerPosition(typed), corner(y));
    QTest::mouseClick(s.map().findChild<QToolButton*>("XZ"), Qt::LeftButton);
    QCOMPARE(s.canvas().MarkerPosition(typed), corner(-318));
    QTest::mouseClick(s.map().findChild<QToolButton*>("XY"), Qt::LeftButton);

    // A ticked box shows its marker, and popway's item follows; popway unticks the box again.
    int off = -1;
    for (int i = 0; i < kSlotCount && off < 0; ++i) {
      if (!s.group(0).Waypoints[size_t(i)].Enabled) off = i;
    }
    QVERIFY(off >= 0);
    s.showTab(kWaypointsTab);
    QTest::mouseClick(&table.CheckBox(off), Qt::LeftButton);
    QVERIFY(table.CheckBox(off).isChecked());
    s.showTab(kMapTab);
    QVERIFY(s.canvas().MarkerShown(off));
    QVERIFY(s.map().PopwayItem(off).isChecked());
    s.map().PopwayItem(off).trigger();
    QVERIFY(!s.canvas().MarkerShown(off));
    s.showTab(kWaypointsTab);
    QVERIFY(!table.CheckBox(off).isChecked());

    ClickRow(s.window->GroupList(), 1);
    TGroupRecord expected = s.original.GroupTable[0];
    expected.Waypoints[size_t(*slot)].X = dropped.X;
    expected.Waypoints[size_t(*slot)].Y = dropped.V;
    expected.Waypoints[size_t(typed)].X = 159;
    expected.Waypoints[size_t(typed)].Z = -318;
    QCOMPARE(s.group(0), expected);
  }

  // A marker dropped where its position cannot be stored goes back, and the status line says why.
  void aDropBeyondTheStoredRangeIsRefused() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(true);
    s.showTab(kMapTab);
    // Four steps lead from 20 over 10, 5 and 2 to 1 pixel per unit. This is the scale at which the
    // map is wide enough to show places beyond the 16-bit range.
    for (int i = 0; i < 4; ++i) QTest::mouseClick(s.map().findChild<QToolButton*>("Bzo"), Qt::LeftButton);
    QCOMPARE(s.map().View().PixelsPerUnit, int16_t(1));
    // 1 pixel per unit and the left edge at -215 units: the left 9 pixels lie beyond -205.88. The
    // zoom went about the centre, so the buttons pan the edges to where they are wanted.
    const auto press = [&s](const char* name) {
      QTest::mouseClick(s.map().findChild<QToolButton*>(name), Qt::LeftButton);
    };
    while (s.map().View().OriginX < -215) press("Brt");
    while (s.map().View().OriginX >= -214) press("BLf");
    while (s.map().View().OriginY < -68) press("BUp");
    while (s.map().View().OriginY >= -67) press("Bdn");
    // No room for a move is asked for here; the marker just has to stand within the margin, so
    // that it can be grabbed.
    const std::optional<int> slot = DraggableMarker(s.canvas(), {0, 0});
    QVERIFY(slot.has_value());
    const QPoint placed = s.canvas().MarkerPosition(*slot);
    const QPoint grab = placed + QPoint(1, 1);
    QTest::mousePress(&s.canvas(), Qt::LeftButton, {}, grab);
    // Still inside the range: with the left edge between -215 and -214, pixel 20 is about -195.
    // The drag thus begins as a valid one and becomes impossible only with the next move.
    QTest::mouseMove(&s.canvas(), QPoint(20, grab.y()));
    // The corner is one pixel left of the pointer, at pixel 2, which is between -213 and -212
    // units and so past the limit of -205.88.
    QTest::mouseMove(&s.canvas(), QPoint(3, grab.y()));
    QTest::mouseRelease(&s.canvas(), Qt::LeftButton, {}, QPoint(3, grab.y()));
    QCOMPARE(s.canvas().MarkerPosition(*slot), placed);
    QCOMPARE(s.editor.Find<QLabel>("PClip")->text(),
             QStringLiteral("Range check error: a waypoint lies between -205.88 and 205.87"));
    // A refused drop is no edit, so the mission must not count as changed.
    QVERIFY(!s.window->ModifiedFlag());
    // Nothing out of range is left behind: resizing and saving go on without an error.
    s.window->resize(900, 650);
    QCoreApplication::processEvents();
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(s.editor.Prompts().Errors().isEmpty());
    QCOMPARE(s.group(0), s.original.GroupTable[0]);
  }

  // A cell whose text is no position the file can hold is refused when its edit ends, once, with
  // its reason; the stored value stays, the group can be left and the mission saves.
  void aFaultyCellIsRefusedWhenItsEditEndsAndEverythingGoesOn_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("error");
    QTest::newRow("letters") << QStringLiteral("lots") << true
                             << QStringLiteral("'lots' is not a valid floating point value");
    // A text beyond ASCII is quoted as typed, not as a replacement character.
    QTest::newRow("latin-1 letter") << QStringLiteral("1\u00E9") << false
                                    << QStringLiteral("'1\u00E9' is not a valid floating point value");
    QTest::newRow("three hundred") << QStringLiteral("300") << true
                                   << QStringLiteral("Range check error: a waypoint lies between -205.88 and 205.87");
    QTest::newRow("three hundred, put in")
        << QStringLiteral("300") << false
        << QStringLiteral("Range check error: a waypoint lies between -205.88 and 205.87");
  }

  void aFaultyCellIsRefusedWhenItsEditEndsAndEverythingGoesOn() {
    QFETCH(QString, typed);
    QFETCH(bool, byKeys);
    QFETCH(QString, error);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(false);
    s.showTab(kWaypointsTab);
    WaypointTable& table = s.table();
    const QString before = table.Cell(2, 0).text();
    s.typeInto(1, 0, "1");
    if (byKeys) {
      s.typeInto(2, 0, typed);
    } else {
      table.Cell(2, 0).setText(typed);
    }
    QCOMPARE(s.editor.Prompts().Errors(), QStringList{error});
    QCOMPARE(table.Cell(2, 0).text(), before);
    QCOMPARE(s.group(0).Waypoints[1].X, int16_t{159});
    QCOMPARE(s.group(0).Waypoints[2].X, s.original.GroupTable[0].Waypoints[2].X);
    ClickRow(s.window->GroupList(), 1);
    QCOMPARE(s.editor.Store().CurrentGroup(), 1);
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QCOMPARE(s.editor.Prompts().Errors(), QStringList{error});
    orlu::store::MissionTables expected = s.original;
    expected.GroupTable[0].Waypoints[1].X = 159;
    const orlu::store::MissionTables saved = Reopened(s.file);
    for (int k = 0; k < expected.GroupCount; ++k) QCOMPARE(saved.GroupTable[size_t(k)], expected.GroupTable[size_t(k)]);
  }

  void aSaveWhileACellIsBeingTypedInSavesTheTypedText() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(false);
    s.showTab(kWaypointsTab);
    QTableWidget& grid1 = *s.editor.Find<QTableWidget>("grid1");
    QTableWidgetItem& cell = s.window->findChild<WaypointTable*>()->Cell(2, 1);  // start 3 Y
    grid1.setCurrentItem(&cell);
    // Opens the cell's line edit, which Qt creates inside the viewport. That is where the next
    // line looks for it.
    grid1.editItem(&cell);
    auto* line = grid1.viewport()->findChild<QLineEdit*>();
    QVERIFY(line != nullptr);
    // With the old text selected, the first key replaces it instead of adding to it.
    line->selectAll();
    QTest::keyClicks(line, "-2");
    // Typing alone marks the mission as changed, before the cell has taken over the text.
    // Otherwise the user would see an unchanged mission while an edit is pending.
    QCOMPARE(s.editor.ModifText(), QStringLiteral("Changed"));
    QVERIFY(line->isVisible());  // the editor is still open when the save comes
    // The save has to commit the open cell editor first, or the file would get the old Y.
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    orlu::store::MissionTables expected = s.original;
    expected.GroupTable[0].Waypoints[2].Y = -318;
    const orlu::store::MissionTables saved = Reopened(s.file);
    for (int k = 0; k < expected.GroupCount; ++k) QCOMPARE(saved.GroupTable[size_t(k)], expected.GroupTable[size_t(k)]);
  }

  // A drop is in the group at once whatever UseMap says; panning, a group change and the table
  // keep it, and Undo takes it back.
  void aDropIsInTheGroupAtOnceWhateverUseMapSays() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(false);
    s.showTab(kMapTab);
    const std::optional<int> slot = DraggableMarker(s.canvas(), {-20, 20});
    QVERIFY(slot.has_value());
    const orlu::waypoints::PlanePoint dropped = s.DroppedAt(Drag(s.canvas(), *slot, {-20, 20}));
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].X, dropped.X);
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].Y, dropped.V);
    QTest::mouseClick(s.map().findChild<QToolButton*>("BLf"), Qt::LeftButton);
    s.showTab(kWaypointsTab);
    ClickRow(s.window->GroupList(), 1);
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].X, dropped.X);
    QCOMPARE(s.group(0).Waypoints[size_t(*slot)].Y, dropped.V);
    s.window->Actions().Undo1->trigger();
    QCOMPARE(s.group(0), s.original.GroupTable[0]);
  }

  void resizingMovesNoPosition() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(false);
    s.showTab(kMapTab);
    const std::optional<int> slot = DraggableMarker(s.canvas(), {25, 15});
    QVERIFY(slot.has_value());
    const orlu::waypoints::PlanePoint dropped = s.DroppedAt(Drag(s.canvas(), *slot, {25, 15}));
    for (const QSize size : {QSize(780, 520), QSize(1000, 700), QSize(820, 600)}) {
      s.window->resize(size);
      QTRY_COMPARE(s.window->size(), size);
      QCoreApplication::processEvents();
    }
    TGroupRecord expected = s.original.GroupTable[0];
    expected.Waypoints[size_t(*slot)].X = dropped.X;
    expected.Waypoints[size_t(*slot)].Y = dropped.V;
    QCOMPARE(s.group(0), expected);
    QVERIFY(s.editor.Prompts().Errors().isEmpty());
  }

  // The readout is in the status line while the map is shown; another tab or main page shown takes
  // it off again, giving back what the panel showed.
  void thePointerReadoutGoesToTheStatusBarWhileTheMapIsShown_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("tab");
    QTest::newRow("the Waypoints tab") << int(MainPage::Group) << kWaypointsTab;
    QTest::newRow("the General tab") << int(MainPage::Group) << 0;
    QTest::newRow("the Mission page") << int(MainPage::Mission) << 0;
    QTest::newRow("the Briefing page") << int(MainPage::Briefing) << 0;
  }
  void thePointerReadoutGoesToTheStatusBarWhileTheMapIsShown() {
    QFETCH(int, page);
    QFETCH(int, tab);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    QLabel& clip = *s.editor.Find<QLabel>("PClip");
    clip.setText(QStringLiteral("EDIT.TIE: Group"));  // as the group clipboard writes it
    s.showTab(kMapTab);
    const int height = s.canvas().PlacedHeight();
    QTest::mouseMove(&s.canvas(), QPoint(220, height - 160));
    QCOMPARE(clip.text(), QStringLiteral("X: 0.00 Y: 0.00"));
    s.window->PageCommand(static_cast<MainPage>(page), tab);
    QCoreApplication::processEvents();
    QCOMPARE(clip.text(), QStringLiteral("EDIT.TIE: Group"));
    s.showTab(kMapTab);
    QTest::mouseMove(&s.canvas(), QPoint(221, height - 160));
    QVERIFY(clip.text().startsWith("X:"));
  }

  // Neither tab is built at start-up; each shows the current group when first shown, and a save
  // after that keeps every byte.
  void theTabsAreBuiltWhenFirstShown() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    ClickRow(s.window->GroupList(), 1);
    QVERIFY(!s.window->findChild<WaypointMap*>());
    QVERIFY(!s.window->findChild<WaypointTable*>());

    s.showTab(kMapTab);
    QVERIFY(s.window->findChild<WaypointMap*>());
    for (int slot = 0; slot < orlu::waypoints::kSlotCount; ++slot)
      QCOMPARE(s.canvas().MarkerShown(slot), s.group(1).Waypoints[size_t(slot)].Enabled);

    s.showTab(kWaypointsTab);
    WaypointTable* table = s.window->findChild<WaypointTable*>();
    QVERIFY(table);
    for (int slot = 0; slot < orlu::waypoints::kSlotCount; ++slot) {
      const orlu::store::TWaypoint& w = s.group(1).Waypoints[size_t(slot)];
      const int16_t values[] = {w.X, w.Y, w.Z};
      for (int column = 0; column < 3; ++column)
        QCOMPARE(table->Cell(slot, column).text(),
                 QString::fromStdString(orlu::waypoints::FormatCoordinate(values[column], '.')));
    }
    for (int slot = 0; slot < orlu::waypoints::kSlotCount; ++slot)
      QCOMPARE(table->CheckBox(slot).isChecked(), s.group(1).Waypoints[size_t(slot)].Enabled);

    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(FileBytes(s.file) == CoreResave(source));
  }

  void everyMissionVisitedThroughBothViewsSavesAsTheCoreDoes() {
    if (orlu::test::MissionsDir().empty()) QSKIP("no ../shared/missions beside the checkout: corpus cases skipped");
    // One editor serves all missions, so whatever state the views keep is carried from one file to
    // the next. Only the choice between table and map is set anew for each.
    EditorHarness editor;
    TXOrlu& window = editor.Started();
    window.resize(800, 600);
    QListWidget& list = window.GroupList();
    for (const auto& file : orlu::test::MissionFiles("valid")) {
      const QString name = QString::fromStdString(file.filename().string());
      const QString copy = editor.Copy(QString::fromStdString(file.string()), name);
      QVERIFY2(window.OpenMission(copy), qPrintable(name));
      // Each mission goes through both choices, because a group change stores from the chosen view
      // and either could alter a value.
      for (const bool useMap : {true, false}) {
        (useMap ? window.Actions().UseMap : window.Actions().UseTable)->trigger();
        for (int i = 0; i < list.count(); ++i) {
          ClickRow(list, i);
          window.PageCommand(MainPage::Group, kWaypointsTab);  // the tabs are built when first shown
          auto* grid1 = editor.Find<QTableWidget>("grid1");
          auto* grid2 = editor.Find<QTableWidget>("grid2");
          // Selects a cell without typing. Making a cell current must not count as an edit or have
          // its text stored again.
          QTest::mouseClick(grid1->viewport(), Qt::LeftButton, {}, grid1->visualItemRect(grid1->item(2, 1)).center());
          QTest::mouseClick(grid2->viewport(), Qt::LeftButton, {}, grid2->visualItemRect(grid2->item(5, 2)).center());
          window.PageCommand(MainPage::Group, kMapTab);
          auto* map = window.findChild<WaypointMap*>();
          // The commands go over both planes, pan and zoom. The last two bring the next group back
          // to the start: BCn resets origin and zoom but keeps the plane, so XY has to come as
          // well.
          for (const char* command : {"Bzo", "BLf", "BUp", "XZ", "Bzi", "Bzi", "Brt", "Bdn", "XY", "BCn"})
            QTest::mouseClick(map->findChild<QToolButton*>(command), Qt::LeftButton);
        }
        // The width alternates between 900 and 800, so each pass brings a real change of size.
        // Setting the same size again would cause no resize and store nothing.
        window.resize(useMap ? 900 : 800, 600);
        QCoreApplication::processEvents();
      }
      // Checked before saving, as visiting groups and moving the map are not edits.
      QVERIFY2(!window.ModifiedFlag(), qPrintable(name));
      QCOMPARE(window.SaveMission(), orlu::shell::SaveOutcome::Saved);
      QVERIFY2(FileBytes(copy) == CoreResave(QString::fromStdString(file.string())), qPrintable(name));
    }
  }

  // The map of all groups pans, zooms and switches without a byte of the mission changing, and a
  // click on another group's start marker makes that group current, as a click in GL does.
  void theMapOfAllGroupsMovesWithoutChangingAByteAndAClickChoosesAGroup() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.useMap(true);
    s.showTab(kMapTab);
    MapCanvas& canvas = s.canvas();
    QToolButton& all = *s.map().findChild<QToolButton*>("SBAllGroups");
    QVERIFY(all.isChecked());
    // The event is sent straight to the canvas and handled before the call returns. A notch of a
    // usual wheel is an angle of 120, so 240 means two.
    const auto wheel = [&canvas](QPoint at, int angle) {
      QWheelEvent event(at, canvas.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(&canvas, &event);
    };
    // What lies under a pixel: markers of the group shown and start markers of the others.
    const auto under = [&canvas](QPoint pixel) {
      int count = 0;
      for (int slot = 0; slot < kSlotCount; ++slot) {
        if (canvas.MarkerShown(slot) && QRect(canvas.MarkerPosition(slot), canvas.Marker(slot).size()).contains(pixel))
          ++count;
      }
      for (const orlu::waypoints::OtherMarker& other : canvas.OtherStartMarkers()) count += other.Box.contains(pixel);
      return count;
    };

    // Clicked twice, so the button is checked again as it was above and the other groups' markers
    // are back for what follows.
    all.click();
    all.click();
    QPoint bare(4, canvas.height() - 4);
    // A press on a marker would start a drag or choose a group, and the test would then not be
    // panning at all.
    QVERIFY(under(bare) == 0);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, bare);
    QTest::mouseMove(&canvas, bare + QPoint(15, -10));
    QTest::mouseMove(&canvas, bare + QPoint(40, -25));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, bare + QPoint(40, -25));
    wheel(QPoint(150, 120), 240);
    wheel(QPoint(300, 40), -120 * 3);
    QTest::mouseClick(s.map().findChild<QToolButton*>("Bzi"), Qt::LeftButton);
    QTest::mouseClick(s.map().findChild<QToolButton*>("XZ"), Qt::LeftButton);
    QTest::mouseClick(s.map().findChild<QToolButton*>("XY"), Qt::LeftButton);
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(FileBytes(s.file) == CoreResave(source));

    // Out far enough to see the other groups' starts, then a click on one that lies alone.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(s.map().findChild<QToolButton*>("Bzo"), Qt::LeftButton);
    std::optional<orlu::waypoints::OtherMarker> target;
    // A count of exactly one means that this marker alone lies under the pixel, so the click has a
    // single possible target.
    for (const orlu::waypoints::OtherMarker& other : canvas.OtherStartMarkers()) {
      if (canvas.rect().contains(other.Box) && under(other.Box.topLeft() + QPoint(1, 1)) == 1) {
        target = other;
        break;
      }
    }
    QVERIFY2(target.has_value(), "no other group's start lies alone on the map");
    QVERIFY(target->Group != s.editor.Store().CurrentGroup());
    const QPoint at = target->Box.topLeft() + QPoint(1, 1);
    // Press and release on the same pixel with no move between them, so this is a click and not
    // the start of a pan.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
    QCOMPARE(s.editor.Store().CurrentGroup(), target->Group);
    // The choice made on the map must reach the list as well, both as its current row and as its
    // selection, or the two would name different groups.
    QCOMPARE(s.window->GroupList().currentRow(), target->Group);
    QVERIFY(s.window->GroupList().item(target->Group)->isSelected());
    // Changing the group stores the one left behind, and with nothing edited that must not set the
    // flag.
    QVERIFY(!s.window->ModifiedFlag());
  }

  // An edit of a group's waypoints, then another group deleted from the Group page (which moves the
  // edited group up and renumbers references): the save holds the edit in the group where it now
  // lies, and nothing left in the views writes over it.
  void aWaypointEditThenAGroupDeletedSavesTheEditInItsMovedGroup() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    QVERIFY(s.original.GroupCount > 3);
    ClickRow(s.window->GroupList(), 2);
    s.showTab(kWaypointsTab);
    s.typeInto(4, 1, "-3");
    QTest::mouseClick(&s.table().CheckBox(13), Qt::LeftButton);
    s.showTab(kMapTab);
    ClickRow(s.window->GroupList(), 0);
    s.editor.Prompts().AgreeToDeleteCurrentGroup(s.editor.Store());
    s.window->Actions().DeleteGroup->trigger();
    QCOMPARE(s.editor.Store().CurrentGroup(), 0);
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);

    orlu::store::MissionStore expected;
    QVERIFY(expected.LoadMissionFile(source.toStdString()).ok());
    orlu::store::TGroupRecord& edited = expected.Tables().GroupTable[2];
    edited.Waypoints[4].Y = -477;
    edited.Waypoints[13].Enabled = !edited.Waypoints[13].Enabled;
    expected.SetCurrentGroup(0);
    expected.DeleteGroupRecord();
    orlu::store::RenumberGroupReferences(expected.Tables(), 0, orlu::store::RenumberDirection::Down);
    QVERIFY(expected.BuildImage().ok());
    const QByteArray saved = FileBytes(s.file);
    const QByteArray core = orlu::test::ImageBytes(expected);
    QVERIFY2(saved == core, orlu::test::FirstDifference(saved, core));
  }

  // The map's key F acts where it is seen: on the map it fits the view and changes nothing in the
  // mission; elsewhere it keeps its meaning (a letter typed into a cell) and the view stays.
  void theFitKeyActsOnlyOnTheMap_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("fits");
    QTest::newRow("map, on the map") << kMapTab << "PMap" << true;
    QTest::newRow("map, on the group list") << kMapTab << "GL" << false;
    QTest::newRow("waypoints, in a cell") << kWaypointsTab << "cell" << false;
  }
  void theFitKeyActsOnlyOnTheMap() {
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(bool, fits);
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.showTab(kMapTab);  // builds the map
    const orlu::waypoints::MapView before = s.map().View();
    s.showTab(tab);
    QWidget* target = nullptr;
    QLineEdit* cellEditor = nullptr;
    if (focus == "PMap") {
      target = &s.canvas();
    } else if (focus == "GL") {
      target = &s.window->GroupList();
    } else if (focus == "cell") {
      QTableWidget& grid = s.table().Grid1();
      grid.setCurrentItem(&s.table().Cell(0, 0));
      grid.editItem(&s.table().Cell(0, 0));
      cellEditor = OpenEditor(grid);
      QVERIFY(cellEditor != nullptr);
      cellEditor->selectAll();
      target = cellEditor;
    }
    QVERIFY(target != nullptr);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F);
    QCoreApplication::processEvents();
    QCOMPARE(s.map().View() != before, fits);
    if (cellEditor != nullptr) {
      QCOMPARE(cellEditor->text(), QString("f"));
      QTest::keyClick(cellEditor, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();
    QVERIFY(!s.window->ModifiedFlag());
    QCOMPARE(s.window->SaveMission(), orlu::shell::SaveOutcome::Saved);
    QVERIFY(FileBytes(s.file) == CoreResave(source));
  }

  // Boxes and popway items switched by a program, as accessibility tools do: each switch is an
  // undo step of its own.
  void twoSwitchesByAProgramAreTwoUndoSteps() {
    ORLU_CORPUS_MISSION(source, "B1M1FM.TIE");
    Session s(source);
    s.showTab(kWaypointsTab);
    QCheckBox& box = s.table().CheckBox(6);
    const bool on = box.isChecked();
    box.setChecked(!on);
    box.click();
    QCOMPARE(s.group(0).Waypoints[6].Enabled, on);
    s.showTab(kMapTab);
    QAction& item = s.map().PopwayItem(7);
    const bool itemOn = item.isChecked();
    item.setChecked(!itemOn);
    item.trigger();
    QCOMPARE(s.group(0).Waypoints[7].Enabled, itemOn);
    for (int undo = 0; undo < 2; ++undo) {
      s.window->Actions().Undo1->trigger();
      QCOMPARE(s.group(0).Waypoints[7].Enabled, undo == 0 ? !itemOn : itemOn);
    }
    for (int undo = 0; undo < 2; ++undo) {
      s.window->Actions().Undo1->trigger();
      QCOMPARE(s.group(0).Waypoints[6].Enabled, undo == 0 ? !on : on);
    }
    QVERIFY(!s.window->ModifiedFlag());
  }

  void theTabsHaveTheirHelpTopics() {
    EditorHarness editor;
    editor.Started();
    for (const int context : {104, 106}) {
      const QUrl url = orlu::shell::HelpContextUrl(context);
      // The address uses the qrc: form, while QFile below needs the ":/" form of the same
      // resource. Opening it shows that the page is really built into the program.
      QCOMPARE(url, QUrl(QStringLiteral("qrc:/help/%1.html").arg(context)));
      QFile page(QStringLiteral(":/help/%1.html").arg(context));
      QVERIFY(page.open(QIODevice::ReadOnly));
      QVERIFY(page.readAll().contains("<h1>"));
    }
  }
};

QTEST_MAIN(WaypointEditorTest)
#include "waypoint_editor_test.moc"
