// GroupRowDelegate: draws the rows of the group list GL: navy (black in a frame of the highlight
// colour when selected), each group's label in the colour of its IFF, in the list's fixed-pitch font, from the
// row's top-left corner, without margin.
#pragma once

#include <QStyledItemDelegate>

namespace orlu::store {
class MissionStore;
}

namespace orlu::groups {

inline constexpr int kGroupRowHeight = 16;

class GroupRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  GroupRowDelegate(const store::MissionStore& store, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The list's background.
  static const QColor kNavy;

 private:
  const store::MissionStore& m_store;
};

}  // namespace orlu::groups
