// WaypointTable: the "Waypoints" tab of the Group page: the string grids grid1 (start positions,
// rendezvous, hyperspace, briefing) and grid2 (waypoints 1-8) with their heading rows "X", "Y",
// "Z", and between them the panel PButt with the fifteen enable check boxes. The heading row is
// each grid's header, so the grid's data row n is model row n - 1.
//
// A cell holds text only, while it is being edited the text typed so far; the group receives it
// when the table is stored. Storing keeps the stored value of every coordinate whose cell still
// holds the text it was loaded with (the display form is rounded to two decimals, so converting it
// back would shift positions nobody edited), and the stored flag of every box still in its loaded
// state. What the user typed or clicked is converted; a position the map mirrored into a cell is
// stored exactly as the map stores it, while the cell still shows it.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "shell/modified_state.h"
#include "store/mission_types.h"
#include "store/result.h"
#include "waypoints/waypoint_slots.h"

class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

namespace orlu::waypoints {

class WaypointTable : public QWidget {
  Q_OBJECT

 public:
  // The editor's changed state: typing into a cell and clicking a box mark the
  // mission changed.
  explicit WaypointTable(shell::ModifiedState& modified, QWidget* parent = nullptr);

  // Fills the grids and the boxes from the group. Counts as no edit.
  void LoadWaypointTable(const store::TGroupRecord& group);
  // Writes the table into the group: the coordinates slot by slot (grid1 top to bottom, then
  // grid2), then the fifteen flags. A cell that is no number stops the store there with
  // "'<text>' is not a valid floating point value", one out of range with "Range check error":
  // coordinates before it keep their new values, that one, the later ones and every flag keep
  // their previous values.
  [[nodiscard]] Result<void> StoreWaypointTable(store::TGroupRecord& group);

  // What storing would write for one cell now: nullopt when the cell keeps the stored value; the
  // store's error for a text that is no number or out of range.
  [[nodiscard]] Result<std::optional<int16_t>> CellCoordinate(int slot, int column) const;
  // The map's edits shown here: a coordinate the map now stands for, shown in its display form and
  // stored exactly; a flag switched in the map. Neither counts as an edit of the table.
  void MirrorCoordinate(int slot, int column, int16_t value);
  void MirrorEnabled(int slot, bool enabled);

  // Rewrites every data cell of the grid: numbers as "%5.2f", anything else "0.0". No stored value
  // changes and the mission is not marked changed.
  void TidyWaypointGrid(QTableWidget& grid);

  [[nodiscard]] QTableWidget& Grid1() const { return *m_grid1; }
  [[nodiscard]] QTableWidget& Grid2() const { return *m_grid2; }
  // The cell of a slot's coordinate (column 0 X, 1 Y, 2 Z).
  [[nodiscard]] QTableWidgetItem& Cell(int slot, int column) const;
  [[nodiscard]] QCheckBox& CheckBox(int slot) const { return *m_boxes[static_cast<size_t>(slot)]; }

 signals:
  // A cell's text changed other than by a load or a mirror (typed, or tidied); a box was clicked.
  void coordinateEdited(int slot, int column);
  void enabledEdited(int slot);

 public slots:
  void grid1Click();
  void grid2Click();
  // Any of the fifteen boxes clicked.
  void Start1Click();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildGrid(QTableWidget& grid, int dataRows);
  // Column widths and row heights follow the font; then FitGrids.
  void LayOutTable();
  // Each grid three columns plus 3 pixels wide, and the boxes level with their rows.
  void FitGrids();
  [[nodiscard]] QTableWidget& GridOf(int slot) const;

  // A position the map put into a cell: stored exactly while the cell still shows `Text`.
  struct Mirrored {
    QString Text;
    int16_t Value = 0;
  };

  shell::ModifiedState& m_modified;
  QTableWidget* m_grid1 = nullptr;
  QTableWidget* m_grid2 = nullptr;
  QWidget* m_buttons = nullptr;  // PButt
  std::array<QCheckBox*, kSlotCount> m_boxes{};
  // What the load, the last store or the map left in the cells and boxes: the baseline of "edited".
  std::array<std::array<QString, 3>, kSlotCount> m_baseText{};
  // What the load showed and the value behind it: a cell typed back to its loaded text gets its
  // loaded value again, however often the group was stored in between (each store is an undo
  // step), rather than the value its rounded text parses to.
  std::array<std::array<QString, 3>, kSlotCount> m_loadedText{};
  std::array<std::array<int16_t, 3>, kSlotCount> m_loadedValue{};
  std::array<bool, kSlotCount> m_baseEnabled{};
  std::array<std::array<std::optional<Mirrored>, 3>, kSlotCount> m_mirrored{};
  int m_rowHeight = 0;
  bool m_filling = false;       // cells written by the program, not typed
  bool m_quiet = false;         // cells written from the group or the map: no coordinateEdited
  bool m_movedByPress = false;  // the pressed mouse button moved the current cell and tidied
};

}  // namespace orlu::waypoints
