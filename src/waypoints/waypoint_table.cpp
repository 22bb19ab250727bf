// The waypoint table; see waypoint_table.h.
#include "waypoints/waypoint_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <string>

#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "waypoints/coordinates.h"
#include "widgets/latin1.h"
#include "widgets/waypoint_text.h"

// The help topics of the Waypoints and Map tabs live in this library's resources, which a static
// library must register itself.
static void InitWaypointResources() {
  static bool registered = false;
  if (!registered) Q_INIT_RESOURCE(waypoints);
  registered = true;
}

namespace orlu::waypoints {

namespace {

constexpr int kColumns = 3;
constexpr int kButtonsGap = 2;  // PButt stands 2 pixels right of grid1

[[nodiscard]] int16_t& Coordinate(store::TWaypoint& waypoint, int column) {
  return column == 0 ? waypoint.X : column == 1 ? waypoint.Y : waypoint.Z;
}

// What an open cell editor edits: the group, the cell, and the value the cell showed.
constexpr const char* kEditGroup = "waypointGroup";
constexpr const char* kEditSlot = "waypointSlot";
constexpr const char* kEditColumn = "waypointColumn";
constexpr const char* kEditBefore = "waypointBefore";

}  // namespace

// The in-place editor of a cell: every keystroke goes to the table, which writes what it reads as
// into the group at once, so a save or a group change while the editor is open finds the typed
// value. The cell itself is never written from the editor: the table shows the document in it when
// the edit ends. Escape gives the group back the value the cell showed when editing began.
class CellEditDelegate : public QStyledItemDelegate {
 public:
  CellEditDelegate(WaypointTable& table, QTableWidget& grid)
      : QStyledItemDelegate(&grid), m_table(table), m_grid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      m_table.EditorOpened(*line, m_grid, index.row(), index.column());
      connect(line, &QLineEdit::textEdited, line, [this, line] { m_table.CellTyped(*line); });
    }
    return editor;
  }

  // Runs when editing begins and whenever the program rewrites the cell (a reload) while it is open.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
    // Shown anew: Escape and refusals come back to what the cell shows now.
    if (line != nullptr) m_table.EditorOpened(*line, m_grid, index.row(), index.column());
  }

  void setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      m_table.CellCommitted(line, m_grid, index.row(), index.column(), line->text());
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      m_table.CellEscaped(*line);
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  WaypointTable& m_table;
  QTableWidget& m_grid;
};

WaypointTable::WaypointTable(shell::MissionDocument& document, std::function<void(const QString&)> showError,
                             QWidget* parent)
    : QWidget(parent), m_document(document), m_showError(std::move(showError)) {
  InitWaypointResources();
  m_grid1 = new QTableWidget(this);
  m_grid1->setObjectName("grid1");
  m_grid2 = new QTableWidget(this);
  m_grid2->setObjectName("grid2");
  // The views are built on first show, after the group pages named their steps.
  for (QTableWidget* grid : {m_grid1, m_grid2}) grid->setProperty(shell::kStepNameProperty, QStringLiteral("Waypoint"));
  BuildGrid(*m_grid1, kGrid1DataRows);
  BuildGrid(*m_grid2, kGrid2DataRows);

  m_buttons = new QWidget(this);
  m_buttons->setObjectName("PButt");
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WaypointSlotInfo& info = WaypointSlot[static_cast<size_t>(slot)];
    auto* box = new QCheckBox(QString::fromLatin1(info.CheckBoxCaption), m_buttons);
    box->setObjectName(QString::fromLatin1(info.CheckBoxName));
    // The waypoint boxes face grid2: caption on the left, box on the right.
    if (info.Grid == WaypointGrid::Grid2) box->setLayoutDirection(Qt::RightToLeft);
    // toggled, not clicked: a box switched by a tool other than the mouse or keys is an edit as
    // well; the load silences the boxes.
    connect(box, &QCheckBox::toggled, this, [this, slot](bool checked) { Start1Click(slot, checked); });
    m_boxes[static_cast<size_t>(slot)] = box;
  }

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_grid1, 0, Qt::AlignTop);
  layout->addSpacing(kButtonsGap);
  layout->addWidget(m_buttons, 0, Qt::AlignTop);
  layout->addWidget(m_grid2, 0, Qt::AlignTop);
  layout->addStretch(1);

  // The grid is tidied once per click into it and once per move of its current cell: a click that
  // moves the current cell counts once.
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    const auto tidy = grid == m_grid1 ? &WaypointTable::grid1Click : &WaypointTable::grid2Click;
    connect(grid, &QTableWidget::currentCellChanged, this, [this, tidy] {
      m_movedByPress = QApplication::mouseButtons() != Qt::NoButton;
      (this->*tidy)();
    });
    connect(grid, &QTableWidget::cellClicked, this, [this, tidy] {
      if (!m_movedByPress) (this->*tidy)();
      m_movedByPress = false;
    });
  }
  // A text put into a cell by a program (an accessibility tool) is an edit that ends at once.
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) {
      if (!m_filling) CellCommitted(nullptr, *grid, item->row(), item->column(), item->text());
    });
  }
  LayOutTable();
}

void WaypointTable::BuildGrid(QTableWidget& grid, int dataRows) {
  // The heading row "X", "Y", "Z" is the grid's header; data row n sits in model row n - 1.
  grid.setColumnCount(kColumns);
  grid.setRowCount(dataRows);
  grid.setHorizontalHeaderLabels({"X", "Y", "Z"});
  grid.verticalHeader()->hide();
  grid.horizontalHeader()->setSectionsClickable(false);
  grid.horizontalHeader()->setHighlightSections(false);
  grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid.setFrameShape(QFrame::NoFrame);
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setShowGrid(true);
  grid.setTabKeyNavigation(true);
  grid.setWordWrap(false);
  grid.setTextElideMode(Qt::ElideNone);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setItemDelegate(new CellEditDelegate(*this, grid));
  grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  QPalette palette = grid.palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  grid.setPalette(palette);
  for (int row = 0; row < dataRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid.setItem(row, column, item);
    }
  }
  // A column the user widens widens the grid, which has no scroll bars.
  connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitGrids(); });
}

void WaypointTable::LayOutTable() {
  const QFontMetrics metrics(m_grid1->font());
  // "-00.00" in the grid's font, plus the margins the item views keep on either side of a text.
  const int textMargin = m_grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid1) + 1;
  const int columnWidth = metrics.horizontalAdvance(QStringLiteral("-00.00")) + 2 * textMargin;
  m_rowHeight = metrics.height() + 4;
  for (QCheckBox* box : m_boxes) m_rowHeight = std::max(m_rowHeight, box->sizeHint().height());
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    // Setting the default size resizes every column, the ones the user sized too: only a new font
    // does that.
    const QSignalBlocker blocker(grid->horizontalHeader());
    grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    grid->verticalHeader()->setDefaultSectionSize(m_rowHeight);
  }
  FitGrids();
}

void WaypointTable::FitGrids() {
  const int headerHeight = m_grid1->horizontalHeader()->sizeHint().height();
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    QHeaderView* header = grid->horizontalHeader();
    header->setFixedHeight(headerHeight);
    int width = 3;
    for (int column = 0; column < kColumns; ++column) width += header->sectionSize(column);
    grid->setFixedSize(width, headerHeight + grid->rowCount() * m_rowHeight + 2);
  }

  // PButt: the left column level with grid1's rows, the right column level with grid2's.
  int leftWidth = 0;
  int rightWidth = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int width = m_boxes[static_cast<size_t>(slot)]->sizeHint().width();
    int& column = WaypointSlot[static_cast<size_t>(slot)].Grid == WaypointGrid::Grid1 ? leftWidth : rightWidth;
    column = std::max(column, width);
  }
  const int panelWidth = leftWidth + 8 + rightWidth;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WaypointSlotInfo& info = WaypointSlot[static_cast<size_t>(slot)];
    QCheckBox* box = m_boxes[static_cast<size_t>(slot)];
    const int height = box->sizeHint().height();
    const int top = headerHeight + (info.Row - 1) * m_rowHeight + (m_rowHeight - height) / 2;
    if (info.Grid == WaypointGrid::Grid1) {
      box->setGeometry(0, top, leftWidth, height);
    } else {
      box->setGeometry(panelWidth - rightWidth, top, rightWidth, height);
    }
  }
  m_buttons->setFixedSize(panelWidth, m_grid2->height());
}

void WaypointTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOutTable();
}

QTableWidget& WaypointTable::GridOf(int slot) const {
  return WaypointSlot[static_cast<size_t>(slot)].Grid == WaypointGrid::Grid1 ? *m_grid1 : *m_grid2;
}

QTableWidgetItem& WaypointTable::Cell(int slot, int column) const {
  return *GridOf(slot).item(WaypointSlot[static_cast<size_t>(slot)].Row - 1, column);
}

std::pair<int, int> WaypointTable::SlotOf(const QTableWidget& grid, int row, int column) const {
  const WaypointGrid which = &grid == m_grid1 ? WaypointGrid::Grid1 : WaypointGrid::Grid2;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const WaypointSlotInfo& info = WaypointSlot[static_cast<size_t>(slot)];
    if (info.Grid == which && info.Row - 1 == row) return {slot, column};
  }
  return {-1, column};
}

int16_t WaypointTable::StoredCoordinate(int k, int slot, int column) const {
  store::TWaypoint waypoint =
      m_document.Tables().GroupTable[static_cast<size_t>(k)].Waypoints[static_cast<size_t>(slot)];
  return Coordinate(waypoint, column);
}

void WaypointTable::LoadWaypointTable(int k) {
  m_group = k;
  m_stale = false;
  const store::MissionTables& tables = m_document.Tables();
  const bool exists = k >= 0 && k < tables.GroupCount;
  m_filling = true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    for (int column = 0; column < kColumns; ++column) {
      if (exists) {
        ShowCell(slot, column);
      } else {
        Cell(slot, column).setText(QString());
      }
    }
    QCheckBox* box = m_boxes[static_cast<size_t>(slot)];
    const QSignalBlocker quiet(box);
    box->setChecked(exists && tables.GroupTable[static_cast<size_t>(k)].Waypoints[static_cast<size_t>(slot)].Enabled);
  }
  m_filling = false;
}

void WaypointTable::ShowCell(int slot, int column) {
  const bool filling = m_filling;
  m_filling = true;
  Cell(slot, column)
      .setText(shell::Latin1(FormatCoordinate(StoredCoordinate(m_group, slot, column), LocaleDecimalSeparator())));
  m_filling = filling;
}

void WaypointTable::DocumentChanged(const shell::DocumentChange& change) {
  using Kind = shell::DocumentChange::Kind;
  // Its own edits (and what its cell editors typed) the table shows already.
  const auto* origin = qobject_cast<const QWidget*>(change.origin);
  if (change.origin == this || (origin != nullptr && isAncestorOf(origin))) return;
  const bool structure = change.kind == Kind::Structure || change.kind == Kind::Mission;
  if (!structure && !change.Touches(Kind::Group, m_group)) return;
  if (!isVisible()) {
    m_stale = true;
    return;
  }
  // After a structural change the group pages show the current group again; until then the table
  // shows what its index now holds.
  LoadWaypointTable(m_group);
}

void WaypointTable::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_stale) LoadWaypointTable(m_group);
}

bool WaypointTable::Closed(const QWidget& editor) const {
  // A closed editor lingers until it is deleted; it is no longer its cell's editor.
  const int slot = editor.property(kEditSlot).toInt();
  if (slot < 0 || slot >= kSlotCount) return true;
  QTableWidget& grid = GridOf(slot);
  const QModelIndex index =
      grid.model()->index(WaypointSlot[static_cast<size_t>(slot)].Row - 1, editor.property(kEditColumn).toInt());
  return grid.indexWidget(index) != &editor;
}

void WaypointTable::EditorOpened(QWidget& editor, const QTableWidget& grid, int row, int column) {
  const auto [slot, col] = SlotOf(grid, row, column);
  editor.setProperty(kEditGroup, m_group);
  editor.setProperty(kEditSlot, slot);
  editor.setProperty(kEditColumn, col);
  const bool exists = slot >= 0 && m_group >= 0 && m_group < m_document.Tables().GroupCount;
  editor.setProperty(kEditBefore, exists ? StoredCoordinate(m_group, slot, col) : 0);
}

Result<int16_t> WaypointTable::CellValue(const QString& text, int16_t before) {
  const char separator = LocaleDecimalSeparator();
  if (text.trimmed() == shell::Latin1(FormatCoordinate(before, separator)).trimmed()) return before;
  return ParseCoordinate(shell::ToLatin1(text), separator);
}

void WaypointTable::WriteCoordinate(int k, int slot, int column, int16_t value, QWidget* editor) {
  if (StoredCoordinate(k, slot, column) == value) return;
  const QString step = shell::ModifiedState::StepNameOf(&GridOf(slot));
  const auto write = [slot, column, value](store::TGroupRecord& group) {
    Coordinate(group.Waypoints[static_cast<size_t>(slot)], column) = value;
  };
  if (editor != nullptr) {
    m_document.Type(editor, {shell::DocumentChange::Kind::Group, k}, step,
                    [&](store::MissionTables& tables) { write(tables.GroupTable[static_cast<size_t>(k)]); });
  } else {
    m_document.EditGroup(k, step, write, this);
  }
}

void WaypointTable::CellTyped(QWidget& editor) {
  if (Closed(editor)) return;
  const int k = editor.property(kEditGroup).toInt();
  const int slot = editor.property(kEditSlot).toInt();
  // An editor left open on a group no longer shown writes nothing more.
  if (k != m_group || slot < 0 || k < 0 || k >= m_document.Tables().GroupCount) return;
  const int column = editor.property(kEditColumn).toInt();
  const auto before = static_cast<int16_t>(editor.property(kEditBefore).toInt());
  auto* line = qobject_cast<QLineEdit*>(&editor);
  const Result<int16_t> value = CellValue(line != nullptr ? line->text() : QString(), before);
  // A text that is no position yet (being typed, or out of range) leaves the group as it was.
  WriteCoordinate(k, slot, column, value.ok() ? *value : before, &editor);
}

void WaypointTable::CellEscaped(QWidget& editor) {
  if (Closed(editor)) return;
  const int k = editor.property(kEditGroup).toInt();
  const int slot = editor.property(kEditSlot).toInt();
  if (k != m_group || slot < 0 || k < 0 || k >= m_document.Tables().GroupCount) return;
  const int column = editor.property(kEditColumn).toInt();
  WriteCoordinate(k, slot, column, static_cast<int16_t>(editor.property(kEditBefore).toInt()), &editor);
  m_document.EndTyping();
}

void WaypointTable::CellCommitted(QWidget* editor, const QTableWidget& grid, int row, int column, const QString& text) {
  if (editor != nullptr && Closed(*editor)) return;
  const int k = editor != nullptr ? editor->property(kEditGroup).toInt() : m_group;
  const auto [slot, col] = SlotOf(grid, row, column);
  if (k != m_group || slot < 0 || k < 0 || k >= m_document.Tables().GroupCount) return;
  const auto before =
      editor != nullptr ? static_cast<int16_t>(editor->property(kEditBefore).toInt()) : StoredCoordinate(k, slot, col);
  const Result<int16_t> value = CellValue(text, before);
  const bool typing = editor != nullptr && m_document.TypingField() == editor;
  WriteCoordinate(k, slot, col, value.ok() ? *value : before, typing ? editor : nullptr);
  if (typing) m_document.EndTyping();
  if (editor != nullptr) editor->setProperty(kEditBefore, StoredCoordinate(k, slot, col));
  ShowCell(slot, col);
  if (!value.ok() && m_showError) {
    // The reason, with the range the file holds when the number is out of it.
    const std::string& reason = value.error().message;
    m_showError(shell::Latin1(reason == kRangeCheckError ? WaypointRangeMessage(LocaleDecimalSeparator()) : reason));
  }
}

void WaypointTable::TidyWaypointGrid(QTableWidget& grid) {
  const char separator = LocaleDecimalSeparator();
  m_filling = true;
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < grid.rowCount(); ++row) {
      QTableWidgetItem* item = grid.item(row, column);
      item->setText(shell::Latin1(TidyCellText(shell::ToLatin1(item->text()), separator)));
    }
  }
  m_filling = false;
}

void WaypointTable::grid1Click() { TidyWaypointGrid(*m_grid1); }
void WaypointTable::grid2Click() { TidyWaypointGrid(*m_grid2); }

void WaypointTable::Start1Click(int slot, bool checked) {
  if (m_group >= 0 && m_group < m_document.Tables().GroupCount) {
    m_document.EditGroup(
        m_group, shell::ModifiedState::StepNameOf(m_boxes[static_cast<size_t>(slot)]),
        [&](store::TGroupRecord& group) { group.Waypoints[static_cast<size_t>(slot)].Enabled = checked; }, this);
  }
  // The box shows what the document holds (an edit it refused leaves the flag as it was).
  QCheckBox* box = m_boxes[static_cast<size_t>(slot)];
  const QSignalBlocker quiet(box);
  const store::MissionTables& tables = m_document.Tables();
  box->setChecked(m_group >= 0 && m_group < tables.GroupCount &&
                  tables.GroupTable[static_cast<size_t>(m_group)].Waypoints[static_cast<size_t>(slot)].Enabled);
}

}  // namespace orlu::waypoints
