// The waypoint table: what a group shows, what typing and clicking write into the mission document
// and when, the texts it refuses, and how it follows the document.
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

#include "shell/mission_document.h"
#include "store/mission_store.h"
#include "waypoints/coordinates.h"
#include "waypoints/waypoint_slots.h"

using orlu::store::TGroupRecord;
using orlu::store::TWaypoint;
using orlu::waypoints::kSlotCount;
using orlu::waypoints::WaypointSlot;
using orlu::waypoints::WaypointTable;

namespace {

// A group whose every coordinate is different and odd enough that the two-decimal display loses
// precision: writing the display form back would move them all.
TGroupRecord OddGroup() {
  TGroupRecord group;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    group.Waypoints[static_cast<size_t>(slot)] =
        TWaypoint{int16_t(2 + 101 * slot), int16_t(-7 - 37 * slot), int16_t(5 * slot - 3), slot % 3 != 1};
  }
  return group;
}

// A mission of two groups in a document, and the table showing group 0.
struct Editor {
  orlu::store::MissionStore store;
  std::unique_ptr<orlu::shell::MissionDocument> document;
  QStringList errors;
  std::unique_ptr<WaypointTable> table;

  explicit Editor(const TGroupRecord& group = OddGroup()) {
    store.Tables().GroupCount = 2;
    store.Tables().GroupTable[0] = group;
    store.Tables().GroupTable[1] = OddGroup();
    store.SetCurrentGroup(0);
    document = std::make_unique<orlu::shell::MissionDocument>(store);
    table = std::make_unique<WaypointTable>(*document, [this](const QString& message) { errors << message; });
    QObject::connect(document.get(), &orlu::shell::MissionDocument::changed, table.get(),
                     [this](const orlu::shell::DocumentChange& change) { table->DocumentChanged(change); });
    table->LoadWaypointTable(0);
  }
  TGroupRecord& group() { return store.Tables().GroupTable[0]; }
  int steps() const { return document->History().count(); }
  void show() {
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
  }
};

// Types into a cell as a user does: select it, open its editor, type, and (unless told not to)
// press Return. The editor, still open when it is not closed.
QLineEdit* TypeInto(QTableWidget& grid, QTableWidgetItem& cell, const QString& text, bool close = true) {
  grid.setCurrentItem(&cell);
  grid.editItem(&cell);
  QLineEdit* editor = nullptr;
  for (auto* candidate : grid.viewport()->findChildren<QLineEdit*>())
    if (candidate->isVisible()) editor = candidate;
  if (editor == nullptr) return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  if (!close) return editor;
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the editor's text from its event queue
  return nullptr;
}

}  // namespace

class WaypointTableTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QLocale::setDefault(QLocale::c()); }

  void buildsItsGridsAndBoxes() {
    Editor editor;
    WaypointTable& table = *editor.table;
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
    TGroupRecord group;
    group.Waypoints[0] = {160, -160, 0, true};
    group.Waypoints[12] = {32767, -32768, 2, false};
    group.Waypoints[4] = {1, 0, 0, true};
    group.Waypoints[14] = {0, 0, 0, true};
    Editor editor(group);
    QTableWidget& grid1 = editor.table->Grid1();
    QTableWidget& grid2 = editor.table->Grid2();
    QCOMPARE(grid1.item(0, 0)->text(), QString(" 1.01"));
    QCOMPARE(grid1.item(0, 1)->text(), QString("-1.01"));
    QCOMPARE(grid1.item(0, 2)->text(), QString(" 0.00"));
    QCOMPARE(grid1.item(4, 0)->text(), QString("205.87"));  // row 5: rendezvous
    QCOMPARE(grid1.item(4, 1)->text(), QString("-205.88"));
    QCOMPARE(grid1.item(4, 2)->text(), QString(" 0.01"));
    QCOMPARE(grid2.item(0, 0)->text(), QString(" 0.01"));  // waypoint 1
    QVERIFY(editor.table->findChild<QCheckBox*>("Start1")->isChecked());
    QVERIFY(!editor.table->findChild<QCheckBox*>("Rend")->isChecked());
    QVERIFY(editor.table->findChild<QCheckBox*>("Brief2")->isChecked());
    QVERIFY(!editor.document->ModifiedFlag());
    QCOMPARE(editor.steps(), 0);
  }

  // Loading, reloading and tidying the grids write nothing: every odd value stays.
  void showingAndTidyingWriteNothing() {
    Editor editor;
    editor.show();
    const TGroupRecord original = editor.group();
    editor.table->grid1Click();
    editor.table->grid2Click();
    editor.table->LoadWaypointTable(1);
    editor.table->LoadWaypointTable(0);
    QCOMPARE(editor.group(), original);
    QCOMPARE(editor.steps(), 0);
    QVERIFY(!editor.document->ModifiedFlag());
  }

  // A cell's edit ends with Return: a position the file holds is one step; anything else is refused
  // with its reason, and the stored value stays.
  void anEditEndingIsWrittenOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");  // -1: refused, the value kept
    QTest::addColumn<QString>("error");
    QTest::newRow("one") << "1" << 159 << "";
    QTest::newRow("tiny negative") << "-0.004" << 0 << "";
    QTest::newRow("the shown text typed back") << "shown" << -2 << "";
    QTest::newRow("beyond the stored range")
        << "300" << -1 << "Range check error: a waypoint lies between -205.88 and 205.87";
    QTest::newRow("below the stored range")
        << "-205.9" << -1 << "Range check error: a waypoint lies between -205.88 and 205.87";
    QTest::newRow("a word") << "abc" << -1 << "'abc' is not a valid floating point value";
    QTest::newRow("a blank") << " " << -1 << "' ' is not a valid floating point value";
  }

  void anEditEndingIsWrittenOrRefused() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, error);
    Editor editor;
    editor.show();
    const TGroupRecord original = editor.group();
    QTableWidgetItem& cell = editor.table->Cell(13, 1);  // hyperspace Y
    const QString shown = cell.text();
    TypeInto(editor.table->Grid1(), cell, typed == "shown" ? shown : typed);
    TGroupRecord expected = original;
    if (stored >= 0) expected.Waypoints[13].Y = int16_t(stored);
    QCOMPARE(editor.group(), expected);
    QCOMPARE(editor.steps(), stored >= 0 ? 1 : 0);
    QCOMPARE(editor.document->ModifiedFlag(), stored >= 0);
    QCOMPARE(editor.errors, error.isEmpty() ? QStringList{} : QStringList{error});
    // The cell shows the value the group holds.
    QCOMPARE(cell.text(), stored >= 0 && stored != -2
                              ? QString::fromStdString(orlu::waypoints::FormatCoordinate(expected.Waypoints[13].Y, '.'))
                              : shown);
    // After the refusal everything goes on: the save's bytes would be the stored ones.
    if (stored < 0) {
      TypeInto(editor.table->Grid1(), cell, "2");
      QCOMPARE(editor.group().Waypoints[13].Y, int16_t(318));
    }
  }

  // What is being typed is in the group at every keystroke, so a save or a group change while the
  // editor is open finds it; a text that is no position yet leaves the value the cell showed.
  // Escape takes the edit back, and the whole edit is one step.
  void textBeingTypedIsInTheGroupAndEscapeTakesItBack() {
    Editor editor;
    editor.show();
    const TGroupRecord original = editor.group();
    QTableWidget& grid2 = editor.table->Grid2();
    QTableWidgetItem& cell = editor.table->Cell(7, 0);  // waypoint 4 X
    QLineEdit* line = TypeInto(grid2, cell, "12", false);
    QVERIFY(line != nullptr);
    QCOMPARE(editor.group().Waypoints[7].X, int16_t(1909));
    QVERIFY(editor.document->ModifiedFlag());
    // Typing in the middle keeps the cursor where it is.
    line->setCursorPosition(1);
    QTest::keyClicks(line, "50");
    QCOMPARE(line->text(), QString("1502"));
    line->selectAll();
    QTest::keyClicks(line, "-");
    QCOMPARE(editor.group().Waypoints[7].X, original.Waypoints[7].X);
    QTest::keyClicks(line, "3");
    QCOMPARE(editor.group().Waypoints[7].X, int16_t(-477));
    QTest::keyClick(line, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(editor.group(), original);
    QCOMPARE(cell.text(), QString::fromStdString(orlu::waypoints::FormatCoordinate(original.Waypoints[7].X, '.')));
    QCOMPARE(editor.steps(), 0);
    QVERIFY(!editor.document->ModifiedFlag());

    // Typed and ended: one step, which Undo takes back whole.
    line = TypeInto(grid2, cell, "-2.5", false);
    QTest::keyClick(line, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(editor.group().Waypoints[7].X, int16_t(-397));
    QCOMPARE(editor.steps(), 1);
    editor.document->Undo();
    QCOMPARE(editor.group(), original);
    QCOMPARE(cell.text(), QString::fromStdString(orlu::waypoints::FormatCoordinate(original.Waypoints[7].X, '.')));
  }

  // A program (an accessibility tool) putting a text into a cell makes an edit that ends at once.
  void aTextPutIntoACellByAProgramIsOneStep() {
    Editor editor;
    editor.table->Cell(1, 0).setText("2");  // start 2 X
    editor.table->Cell(5, 2).setText("-1,5");
    QCOMPARE(editor.group().Waypoints[1].X, int16_t(318));
    QCOMPARE(editor.group().Waypoints[5].Z, OddGroup().Waypoints[5].Z);
    QCOMPARE(editor.errors, QStringList{"'-1,5' is not a valid floating point value"});
    QCOMPARE(editor.steps(), 1);
    QCOMPARE(editor.table->Cell(1, 0).text(), QString(" 2.00"));
  }

  // Each switch of a box is a step of its own, made by a click or by a program; a load is none.
  void eachSwitchOfABoxIsAStep() {
    Editor editor;
    editor.show();
    QCheckBox& brief = *editor.table->findChild<QCheckBox*>("Brief2");
    const bool on = editor.group().Waypoints[14].Enabled;
    QCOMPARE(brief.isChecked(), on);
    QTest::mouseClick(&brief, Qt::LeftButton, {}, QPoint(8, brief.height() / 2));
    QCOMPARE(editor.group().Waypoints[14].Enabled, !on);
    brief.click();
    QCOMPARE(editor.group().Waypoints[14].Enabled, on);
    brief.setChecked(!on);
    brief.setChecked(on);
    QCOMPARE(editor.steps(), 4);
    QCOMPARE(editor.document->History().undoText(), QString("Briefing"));
    editor.document->Undo();
    QCOMPARE(brief.isChecked(), !on);
    QCOMPARE(editor.group().Waypoints[14].Enabled, !on);

    editor.table->LoadWaypointTable(1);
    editor.table->LoadWaypointTable(0);
    QCOMPARE(editor.steps(), 4);
  }

  // A change of the group shown made elsewhere is shown at once; a table not shown shows it when
  // it is shown. A change of another group leaves the cells alone.
  void followsTheDocument() {
    Editor editor;
    editor.show();
    editor.document->EditGroup(0, "Move", [](TGroupRecord& g) { g.Waypoints[12].X = 1600; });
    QCOMPARE(editor.table->Cell(12, 0).text(), QString("10.05"));
    editor.document->EditGroup(1, "Move", [](TGroupRecord& g) { g.Waypoints[12].X = 3200; });
    QCOMPARE(editor.table->Cell(12, 0).text(), QString("10.05"));
    editor.table->hide();
    editor.document->EditGroup(0, "Tick", [](TGroupRecord& g) { g.Waypoints[1].Enabled = true; });
    editor.show();
    QVERIFY(editor.table->CheckBox(1).isChecked());
    QCOMPARE(editor.steps(), 3);
  }

  void usesTheLocaleDecimalSeparator() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TGroupRecord group;
    group.Waypoints[0] = {160, 0, 0, true};
    Editor editor(group);
    QCOMPARE(editor.table->Cell(0, 0).text(), QString(" 1,01"));
    editor.table->Cell(0, 1).setText("1,5");
    editor.table->Cell(0, 2).setText("x");
    QCOMPARE(editor.table->Cell(0, 1).text(), QString(" 1,50"));
    QCOMPARE(editor.table->Cell(0, 2).text(), QString(" 0,00"));
    QCOMPARE(editor.group().Waypoints[0], (TWaypoint{160, 238, 0, true}));
    // A word tidied by a click becomes "0,0", which reads back as a number.
    editor.table->Cell(0, 2).setText("x");
    editor.table->grid1Click();
    QCOMPARE(editor.table->Cell(0, 2).text(), QString(" 0,00"));
  }
};

QTEST_MAIN(WaypointTableTest)
#include "waypoint_table_test.moc"
