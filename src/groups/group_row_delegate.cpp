// GroupRowDelegate: GLDrawItem.
#include "groups/group_row_delegate.h"

#include <QPainter>

#include "store/mission_store.h"
#include "vocabulary/group_rules.h"

namespace orlu::groups {

const QColor GroupRowDelegate::kNavy = QColor(0, 0, 128);

GroupRowDelegate::GroupRowDelegate(const store::MissionStore& store, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store) {}

void GroupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  painter->save();
  if (selected) {
    // The IFF colours are bright: on the light highlight colour they cannot be read, so the
    // selected row is black inside a frame of the highlight colour.
    painter->fillRect(option.rect, Qt::black);
    painter->setPen(option.palette.highlight().color());
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  } else {
    painter->fillRect(option.rect, kNavy);
  }

  uint8_t iff = 255;  // a row without its group draws white
  const store::MissionTables& tables = m_store.Tables();
  const int row = index.row();
  if (row >= 0 && row < tables.GroupCount) iff = tables.GroupTable[static_cast<size_t>(row)].Iff;
  const Rgb colour = IffTextColour(iff);
  painter->setPen(QColor(colour.r, colour.g, colour.b));
  QFont font = option.font;
  font.setBold(false);
  font.setItalic(false);
  font.setStyleStrategy(QFont::NoAntialias);  // a bitmap-like terminal face, in pure colours
  painter->setFont(font);
  painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize GroupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(kGroupRowHeight);
  return size;
}

}  // namespace orlu::groups
