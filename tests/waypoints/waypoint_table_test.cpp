// The waypoint table: what a group shows, what typing and clicking store, the failure messages
// with their partial store, and the change mark.
#include "waypoints/waypoint_table.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <string>

#include "waypoints/waypoint_slots.h"

using orlu::store::TGroupRecord;
using orlu::store::TWaypoint;
using orlu::waypoints::kSlotCount;
using orlu::waypoints::WaypointSlot;
using orlu::waypoints::WaypointTable;

namespace {

// A group whose every coordinate is different and odd enough that the two-decimal display loses
// precision: storing the display form back would move them all.
TGroupRecord OddGroup() {
  TGroupRecord group;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    group.Waypoints[static_cast<size_t>(slot)] =
        TWaypoint{int16_t(2 + 101 * slot), int16_t(-7 - 37 * slot), int16_t(5 * slot - 3), slot % 3 != 1};
  }
  return group;
}

struct Editor {
  orlu::shell::ModifiedState changes;
  bool modified = false;
  int marks = 0;
  WaypointTable table{changes};
  Editor() {
    QObject::connect(&changes, &orlu::shell::ModifiedState::modifiedChanged, [this](bool value) {
      modified = value;
      ++marks;
    });
  }
};

// Types into a cell as a user does: select it, open its editor, type, press Return.
void TypeInto(QTableWidget& grid, QTableWidgetItem& cell, const QString& text) {
  grid.setCurrentItem(&cell);
  grid.editItem(&cell);
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  QVERIFY(editor != nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the editor's text from its event queue
}

}  // namespace

class WaypointTableTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void buildsItsGridsAndBoxes() {
    Editor editor;
    WaypointTable& table = editor.table;
    for (QTableWidget* grid : {&table.Grid1(), &table.Grid2()}) {
      QCOMPARE(grid->columnCount(), 3);
      QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("X"));
      QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Y"));
      QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Z"));
      int width = 3;
      for (int column = 0; column < 3; ++column) width += grid->columnWidth(column);
      QCOMPARE(grid->width(), width);
    }
    // A column the user widens widens its grid and leaves the other columns alone.
    QTableWidget& grid1 = table.Grid1();
    const int narrow = grid1.columnWidth(0);
    grid1.horizontalHeader()->resizeSection(1, narrow + 30);
    QCOMPARE(grid1.columnWidth(0), narrow);
    QCOMPARE(grid1.columnWidth(1), narrow + 30);
    QCOMPARE(grid1.width(), 3 * narrow + 30 + 3);
    QCOMPARE(table.findChild<QTableWidget*>("grid1")->rowCount(), 7);
    QCOMPARE(table.findChild<QTableWidget*>("grid2")->rowCount(), 8);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const auto* box = table.findChild<QCheckBox*>(WaypointSlot[size_t(slot)].CheckBoxName);
      QVERIFY(box != nullptr);
      QCOMPARE(box->text(), QString::fromLatin1(WaypointSlot[size_t(slot)].CheckBoxCaption));
    }
    QCOMPARE(table.findChild<QCheckBox*>("Way7")->text(), QString("Way 7 "));
    QCOMPARE(table.findChild<QCheckBox*>("Rend")->text(), QString("Rend/vous"));

    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QWidget* buttons = table.findChild<QWidget*>("PButt");
    QCOMPARE(buttons->x(), table.Grid1().geometry().right() + 1 + 2);
    // Each box stands level with its row.
    for (int slot : {0, 14, 4, 11}) {
      QTableWidget& grid =
          WaypointSlot[size_t(slot)].Grid == orlu::waypoints::WaypointGrid::Grid1 ? table.Grid1() : table.Grid2();
      const QRect cell = grid.visualItemRect(&table.Cell(slot, 0));
      const int rowMiddle = grid.viewport()->mapTo(&table, cell.center()).y();
      const int boxMiddle = table.CheckBox(slot).mapTo(&table, table.CheckBox(slot).rect().center()).y();
      QVERIFY2(std::abs(rowMiddle - boxMiddle) <= 2, WaypointSlot[size_t(slot)].CheckBoxName);
    }
  }

  void showsStoredValuesInTheirRows() {
    Editor editor;
    TGroupRecord group;
    group.Waypoints[0] = {160, -160, 0, true};
    group.Waypoints[12] = {32767, -32768, 2, false};
    group.Waypoints[4] = {1, 0, 0, true};
    group.Waypoints[14] = {0, 0, 0, true};
    editor.table.LoadWaypointTable(group);
    QTableWidget& grid1 = editor.table.Grid1();
    QTableWidget& grid2 = editor.table.Grid2();
    QCOMPARE(grid1.item(0, 0)->text(), QString(" 1.01"));
    QCOMPARE(grid1.item(0, 1)->text(), QString("-1.01"));
    QCOMPARE(grid1.item(0, 2)->text(), QString(" 0.00"));
    QCOMPARE(grid1.item(4, 0)->text(), QString("205.87"));  // row 5: rendezvous
    QCOMPARE(grid1.item(4, 1)->text(), QString("-205.88"));
    QCOMPARE(grid1.item(4, 2)->text(), QString(" 0.01"));
    QCOMPARE(grid2.item(0, 0)->text(), QString(" 0.01"));  // waypoint 1
    QVERIFY(editor.table.findChild<QCheckBox*>("Start1")->isChecked());
    QVERIFY(!editor.table.findChild<QCheckBox*>("Rend")->isChecked());
    QVERIFY(editor.table.findChild<QCheckBox*>("Brief2")->isChecked());
    QCOMPARE(editor.marks, 0);
  }

  void storingWithoutEditsKeepsEveryStoredValue() {
    Editor editor;
    const TGroupRecord original = OddGroup();
    editor.table.LoadWaypointTable(original);
    editor.table.grid1Click();  // tidying the loaded texts changes none of them
    editor.table.grid2Click();
    TGroupRecord stored = original;
    QVERIFY(editor.table.StoreWaypointTable(stored).ok());
    QCOMPARE(stored, original);
    QCOMPARE(editor.marks, 0);
  }

  void storesWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("tidyFirst");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("one") << "1" << false << "1" << 159;
    QTest::newRow("one tidied") << "1" << true << " 1.00" << 159;
    QTest::newRow("tiny negative") << "-0.004" << false << "-0.004" << 0;
    QTest::newRow("display form") << " 1.01" << false << " 1.01" << 160;
    QTest::newRow("three hundred tidied") << "300" << true << "300.00" << -1;
  }

  void storesWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(bool, tidyFirst);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Editor editor;
    editor.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.table));
    TGroupRecord group = OddGroup();
    editor.table.LoadWaypointTable(group);
    QTableWidgetItem& cell = editor.table.Cell(13, 1);  // hyperspace Y
    TypeInto(editor.table.Grid1(), cell, typed);
    QCOMPARE(cell.text(), typed);
    QVERIFY(editor.modified);
    if (tidyFirst) editor.table.grid1Click();
    QCOMPARE(cell.text(), shown);
    TGroupRecord expected = group;
    const orlu::Result<void> result = editor.table.StoreWaypointTable(group);
    if (stored < 0) {
      QVERIFY(!result.ok());
      QCOMPARE(QString::fromStdString(result.error().message), QString("Range check error"));
      return;
    }
    QVERIFY(result.ok());
    expected.Waypoints[13].Y = int16_t(stored);
    QCOMPARE(group, expected);
  }

  void textStillBeingTypedIsInTheCell() {
    // A save or a group change can come while the cell's editor is open (a toolbar button, F2):
    // the cell already holds what was typed, and typing has marked the mission changed.
    Editor editor;
    editor.table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.table));
    TGroupRecord group = OddGroup();
    const TGroupRecord original = group;
    editor.table.LoadWaypointTable(group);
    QTableWidget& grid2 = editor.table.Grid2();
    QTableWidgetItem& cell = editor.table.Cell(7, 0);  // waypoint 4 X
    grid2.setCurrentItem(&cell);
    grid2.editItem(&cell);
    auto* line = grid2.viewport()->findChild<QLineEdit*>();
    QVERIFY(line != nullptr);
    line->selectAll();
    QTest::keyClicks(line, "12");
    QVERIFY(editor.modified);
    QCOMPARE(cell.text(), QString("12"));
    // Typing in the middle keeps the cursor where it is.
    line->setCursorPosition(1);
    QTest::keyClicks(line, "50");
    QCOMPARE(line->text(), QString("1502"));
    QCOMPARE(cell.text(), QString("1502"));
    line->setText("2");  // not typed: only keystrokes reach the cell
    QCOMPARE(cell.text(), QString("1502"));
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, "3");
    QCOMPARE(cell.text(), QString("3"));
    QVERIFY(grid2.viewport()->findChild<QLineEdit*>()->isVisible());
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    TGroupRecord expected = original;
    expected.Waypoints[7].X = 477;
    QCOMPARE(group, expected);

    // Escape gives the cell back the text it had when editing began.
    QTableWidgetItem& other = editor.table.Cell(8, 1);  // waypoint 5 Y
    const QString before = other.text();
    grid2.setCurrentItem(&other);
    grid2.editItem(&other);
    QCoreApplication::processEvents();
    line = nullptr;
    for (auto* candidate : grid2.viewport()->findChildren<QLineEdit*>()) {
      if (candidate->isVisible()) line = candidate;
    }
    QVERIFY(line != nullptr);
    line->selectAll();
    QTest::keyClicks(line, "9");
    QCOMPARE(other.text(), QString("9"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(other.text(), before);
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    QCOMPARE(group, expected);

    // A load while the editor is open shows the loaded text in it, and Escape keeps that text.
    grid2.editItem(&other);
    QCoreApplication::processEvents();
    for (auto* candidate : grid2.viewport()->findChildren<QLineEdit*>()) {
      if (candidate->isVisible()) line = candidate;
    }
    QTest::keyClicks(line, "8");
    TGroupRecord next = OddGroup();
    next.Waypoints[8].Y = 1600;
    editor.table.LoadWaypointTable(next);
    QCOMPARE(line->text(), QString("10.05"));
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(other.text(), QString("10.05"));
    const TGroupRecord loaded = next;
    QVERIFY(editor.table.StoreWaypointTable(next).ok());
    QCOMPARE(next, loaded);
  }

  void aWordStopsTheStoreUntilTheGridIsClicked() {
    Editor editor;
    const TGroupRecord original = OddGroup();
    editor.table.LoadWaypointTable(original);
    editor.table.Cell(1, 0).setText("2");     // start 2 X, stored before the word
    editor.table.Cell(13, 1).setText("abc");  // hyperspace Y
    editor.table.Cell(13, 2).setText("1");    // hyperspace Z, after the word
    editor.table.Cell(5, 0).setText("3");     // waypoint 2 X, in grid2, after the word
    editor.table.CheckBox(2).click();         // a flag: stored only after every coordinate
    TGroupRecord group = original;
    const orlu::Result<void> failed = editor.table.StoreWaypointTable(group);
    QVERIFY(!failed.ok());
    QCOMPARE(QString::fromStdString(failed.error().message), QString("'abc' is not a valid floating point value"));
    TGroupRecord partial = original;
    partial.Waypoints[1].X = 318;
    QCOMPARE(group, partial);

    // A click on the grid turns the word into "0.0", which stores as 0; now everything goes in.
    QTest::mouseClick(editor.table.Grid1().viewport(), Qt::LeftButton, {},
                      editor.table.Grid1().visualItemRect(&editor.table.Cell(0, 2)).center());
    QCOMPARE(editor.table.Cell(13, 1).text(), QString("0.0"));
    QCOMPARE(editor.table.Cell(13, 2).text(), QString(" 1.00"));
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    partial.Waypoints[13].Y = 0;
    partial.Waypoints[13].Z = 159;
    partial.Waypoints[5].X = 477;
    partial.Waypoints[2].Enabled = !original.Waypoints[2].Enabled;
    QCOMPARE(group, partial);
  }

  void keepsCoordinatesStoredElsewhereWhileTheirCellsAreUntouched() {
    // The map stored a dragged waypoint into the group after the table was loaded: storing the
    // table then keeps it, and applies only what was edited in the table.
    Editor editor;
    TGroupRecord group = OddGroup();
    editor.table.LoadWaypointTable(group);
    group.Waypoints[6] = {1234, -4321, 77, false};
    editor.table.Cell(6, 2).setText("2");
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    QCOMPARE(group.Waypoints[6], (TWaypoint{1234, -4321, 318, false}));
    // A second store does not apply the same edit again over a newer value.
    group.Waypoints[6].Z = 5;
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    QCOMPARE(group.Waypoints[6].Z, int16_t(5));
  }

  void checkBoxesMarkTheMissionChangedButLoadingDoesNot() {
    Editor editor;
    TGroupRecord group;
    group.Waypoints[14].Enabled = true;
    editor.table.LoadWaypointTable(group);
    QCOMPARE(editor.marks, 0);
    QCheckBox* brief = editor.table.findChild<QCheckBox*>("Brief2");
    QVERIFY(brief->isChecked());
    brief->click();
    QVERIFY(editor.modified);
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    QVERIFY(!group.Waypoints[14].Enabled);

    editor.modified = true;
    editor.marks = 0;
    editor.table.LoadWaypointTable(OddGroup());
    QCOMPARE(editor.marks, 0);
  }

  void usesTheLocaleDecimalSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Editor editor;
    TGroupRecord group;
    group.Waypoints[0] = {160, 0, 0, true};
    editor.table.LoadWaypointTable(group);
    QCOMPARE(editor.table.Cell(0, 0).text(), QString(" 1,01"));
    editor.table.Cell(0, 1).setText("1,5");
    editor.table.Cell(0, 2).setText("x");
    editor.table.grid1Click();
    QCOMPARE(editor.table.Cell(0, 1).text(), QString(" 1,50"));
    QCOMPARE(editor.table.Cell(0, 2).text(), QString("0,0"));
    QVERIFY(editor.table.StoreWaypointTable(group).ok());
    QCOMPARE(group.Waypoints[0], (TWaypoint{160, 238, 0, true}));
  }
};

QTEST_MAIN(WaypointTableTest)
#include "waypoint_table_test.moc"
