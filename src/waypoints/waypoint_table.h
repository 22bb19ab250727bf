// WaypointTable: the "Waypoints" tab of the Group page: the string grids grid1 (start positions,
// rendezvous, hyperspace, briefing) and grid2 (waypoints 1-8) with their heading rows "X", "Y",
// "Z", and between them the panel PButt with the fifteen enable check boxes. The heading row is
// each grid's header, so the grid's data row n is model row n - 1.
//
// The table shows the mission document. Text typed into a cell is written into the group at once
// while it reads as a position the file can hold (else the group keeps the value the cell had
// when editing began), and the cell's edit is one step; when the edit ends, a text that is no
// number or lies outside the stored range is refused with its reason and the stored value stays. A
// ticked box writes its flag at once. Typing back the text a cell showed gives back the value it
// showed, not the value its rounded text would read as.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "shell/document_change.h"
#include "store/mission_types.h"
#include "store/result.h"
#include "waypoints/waypoint_slots.h"

class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

namespace orlu::shell {
class MissionDocument;
}

namespace orlu::waypoints {

class CellEditDelegate;

class WaypointTable : public QWidget {
  Q_OBJECT

 public:
  // showError: the general error box, for a refused cell.
  WaypointTable(shell::MissionDocument& document, std::function<void(const QString&)> showError,
                QWidget* parent = nullptr);

  // Fills the grids and the boxes from group k of the document (empty without one). Writes nothing.
  void LoadWaypointTable(int k);
  [[nodiscard]] int Group() const { return m_group; }
  // The document changed: a change of the group shown (from elsewhere than this table) is shown; a
  // table not shown does so when it is shown next.
  void DocumentChanged(const shell::DocumentChange& change);

  // Rewrites every data cell of the grid: numbers as "%5.2f", anything else "0.0". No stored value
  // changes.
  void TidyWaypointGrid(QTableWidget& grid);

  [[nodiscard]] QTableWidget& Grid1() const { return *m_grid1; }
  [[nodiscard]] QTableWidget& Grid2() const { return *m_grid2; }
  // The cell of a slot's coordinate (column 0 X, 1 Y, 2 Z).
  [[nodiscard]] QTableWidgetItem& Cell(int slot, int column) const;
  [[nodiscard]] QCheckBox& CheckBox(int slot) const { return *m_boxes[static_cast<size_t>(slot)]; }

 public slots:
  void grid1Click();
  void grid2Click();
  // One of the fifteen boxes switched: its flag into the group.
  void Start1Click(int slot, bool checked);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class CellEditDelegate;

  void BuildGrid(QTableWidget& grid, int dataRows);
  // Column widths and row heights follow the font; then FitGrids.
  void LayOutTable();
  // Each grid three columns plus 3 pixels wide, and the boxes level with their rows.
  void FitGrids();
  [[nodiscard]] QTableWidget& GridOf(int slot) const;
  // The slot and column of a grid's cell.
  [[nodiscard]] std::pair<int, int> SlotOf(const QTableWidget& grid, int row, int column) const;
  // The coordinate the document holds for a cell of group k.
  [[nodiscard]] int16_t StoredCoordinate(int k, int slot, int column) const;
  // One cell shown from the document, without counting as an edit.
  void ShowCell(int slot, int column);

  // The cell editor's part: an editor opened on a cell (it remembers the group, the cell and the
  // value shown), a keystroke in it, the edit ending with its text (editor nullptr: a text put into
  // the cell by a program), and Escape.
  void EditorOpened(QWidget& editor, const QTableWidget& grid, int row, int column);
  void CellTyped(QWidget& editor);
  void CellCommitted(QWidget* editor, const QTableWidget& grid, int row, int column, const QString& text);
  void CellEscaped(QWidget& editor);
  // Whether the view has closed the editor (it writes nothing more).
  [[nodiscard]] bool Closed(const QWidget& editor) const;
  // What a text stands for in a cell that showed `before`: that value for its own shown text, else
  // the text read as a coordinate.
  [[nodiscard]] static Result<int16_t> CellValue(const QString& text, int16_t before);
  // Writes one coordinate of group k: typed into `editor` (one step with its other keystrokes) or
  // at once.
  void WriteCoordinate(int k, int slot, int column, int16_t value, QWidget* editor);

  shell::MissionDocument& m_document;
  std::function<void(const QString&)> m_showError;
  int m_group = -1;
  bool m_stale = false;  // the document changed while the table was not shown
  QTableWidget* m_grid1 = nullptr;
  QTableWidget* m_grid2 = nullptr;
  QWidget* m_buttons = nullptr;  // PButt
  std::array<QCheckBox*, kSlotCount> m_boxes{};
  int m_rowHeight = 0;
  bool m_filling = false;       // cells written by the program, not typed
  bool m_movedByPress = false;  // the pressed mouse button moved the current cell and tidied
};

}  // namespace orlu::waypoints
