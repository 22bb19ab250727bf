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

// The in-place editor writes every keystroke into its cell, so the cell always holds what the user
// typed: a save or a group change stores text still being typed, and typing marks the mission
// changed at once (an editor left open would otherwise be saved without it, and closing the window
// would not ask). Escape puts back the text the cell had when editing began or the program last
// wrote into it.
class CellEditDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      auto* self = const_cast<CellEditDelegate*>(this);
      connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
    }
    return editor;
  }

  // Runs when editing begins and whenever the program rewrites the cell (a reload) while it is open.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The cell took its text from this editor: setting it again would move the cursor to the end.
    if (line != nullptr && line->text() == index.data(Qt::EditRole).toString()) return;
    QStyledItemDelegate::setEditorData(editor, index);
    if (line != nullptr) line->setProperty(kTextBeforeEdit, line->text());
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      const QString before = line->property(kTextBeforeEdit).toString();
      if (line->text() != before) {
        line->setText(before);
        emit commitData(line);
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  static constexpr const char* kTextBeforeEdit = "textBeforeEdit";
};

}  // namespace

WaypointTable::WaypointTable(shell::ModifiedState& modified, QWidget* parent) : QWidget(parent), m_modified(modified) {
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
    // clicked, not toggled: a box set by the load step is no edit.
    connect(box, &QCheckBox::clicked, this, &WaypointTable::Start1Click);
    connect(box, &QCheckBox::clicked, this, [this, slot] { emit enabledEdited(slot); });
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
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) {
      if (!m_filling) m_modified.SetModified(true);
      if (m_quiet) return;
      const WaypointGrid which = grid == m_grid1 ? WaypointGrid::Grid1 : WaypointGrid::Grid2;
      for (int slot = 0; slot < kSlotCount; ++slot) {
        const WaypointSlotInfo& info = WaypointSlot[static_cast<size_t>(slot)];
        if (info.Grid == which && info.Row - 1 == item->row()) emit coordinateEdited(slot, item->column());
      }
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
  grid.setItemDelegate(new CellEditDelegate(&grid));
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

void WaypointTable::LoadWaypointTable(const store::TGroupRecord& group) {
  const char separator = LocaleDecimalSeparator();
  m_filling = true;
  m_quiet = true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    store::TWaypoint waypoint = group.Waypoints[static_cast<size_t>(slot)];
    for (int column = 0; column < kColumns; ++column) {
      const QString text = shell::Latin1(FormatCoordinate(Coordinate(waypoint, column), separator));
      Cell(slot, column).setText(text);
      m_baseText[static_cast<size_t>(slot)][static_cast<size_t>(column)] = text;
      m_loadedText[static_cast<size_t>(slot)][static_cast<size_t>(column)] = text;
      m_loadedValue[static_cast<size_t>(slot)][static_cast<size_t>(column)] = Coordinate(waypoint, column);
      m_mirrored[static_cast<size_t>(slot)][static_cast<size_t>(column)].reset();
    }
    m_boxes[static_cast<size_t>(slot)]->setChecked(waypoint.Enabled);
    m_baseEnabled[static_cast<size_t>(slot)] = waypoint.Enabled;
  }
  m_quiet = false;
  m_filling = false;
}

Result<std::optional<int16_t>> WaypointTable::CellCoordinate(int slot, int column) const {
  const QString text = Cell(slot, column).text();
  const std::optional<Mirrored>& mirrored = m_mirrored[static_cast<size_t>(slot)][static_cast<size_t>(column)];
  if (mirrored && mirrored->Text == text) return std::optional<int16_t>(mirrored->Value);
  if (text == m_baseText[static_cast<size_t>(slot)][static_cast<size_t>(column)]) return std::optional<int16_t>();
  if (text == m_loadedText[static_cast<size_t>(slot)][static_cast<size_t>(column)])
    return std::optional<int16_t>(m_loadedValue[static_cast<size_t>(slot)][static_cast<size_t>(column)]);
  const Result<int16_t> parsed = ParseCoordinate(shell::ToLatin1(text), LocaleDecimalSeparator());
  if (!parsed.ok()) return parsed.error();
  return std::optional<int16_t>(*parsed);
}

Result<void> WaypointTable::StoreWaypointTable(store::TGroupRecord& group) {
  for (const int slot : kTableStoreOrder) {
    store::TWaypoint& waypoint = group.Waypoints[static_cast<size_t>(slot)];
    for (int column = 0; column < kColumns; ++column) {
      const Result<std::optional<int16_t>> pending = CellCoordinate(slot, column);
      if (!pending.ok()) return pending.error();
      if (*pending) Coordinate(waypoint, column) = **pending;
      m_baseText[static_cast<size_t>(slot)][static_cast<size_t>(column)] = Cell(slot, column).text();
      m_mirrored[static_cast<size_t>(slot)][static_cast<size_t>(column)].reset();
    }
  }
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const bool checked = m_boxes[static_cast<size_t>(slot)]->isChecked();
    if (checked == m_baseEnabled[static_cast<size_t>(slot)]) continue;
    group.Waypoints[static_cast<size_t>(slot)].Enabled = checked;
    m_baseEnabled[static_cast<size_t>(slot)] = checked;
  }
  return {};
}

void WaypointTable::MirrorCoordinate(int slot, int column, int16_t value) {
  const QString text = shell::Latin1(FormatCoordinate(value, LocaleDecimalSeparator()));
  m_mirrored[static_cast<size_t>(slot)][static_cast<size_t>(column)] = Mirrored{text, value};
  m_baseText[static_cast<size_t>(slot)][static_cast<size_t>(column)] = text;
  m_filling = true;
  m_quiet = true;
  Cell(slot, column).setText(text);
  m_quiet = false;
  m_filling = false;
}

void WaypointTable::MirrorEnabled(int slot, bool enabled) {
  // The map stores a switched flag into the group at once.
  m_boxes[static_cast<size_t>(slot)]->setChecked(enabled);
  m_baseEnabled[static_cast<size_t>(slot)] = enabled;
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
void WaypointTable::Start1Click() { m_modified.SetModified(true); }

}  // namespace orlu::waypoints
