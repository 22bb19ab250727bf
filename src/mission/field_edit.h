// FieldEdit: an edit box for a text kept in a fixed field of the mission (a message, a completion
// line, a faction name). What the user types is taken only while it fits the typed limit, which
// leaves room for the field's zero byte; a typed or pasted text that does not fit loses the
// characters that do not, as a full box drops a typed key. A loaded text may be longer than the
// limit (it fills its field): it is shown and kept unchanged, and an edit of it that leaves it too
// long marks the box "too long" until it is shortened or Escape brings the stored text back; the
// page does not store such a text and refuses to leave it. Only Latin-1 characters are taken,
// since the mission stores bytes.
//
// The page stores every change as it is made (Edited, then StoreInto), so the stored text is the
// mission's own and the box differs from it only while its text is too long.
#pragma once

#include <QLineEdit>
#include <string>

#include "store/result.h"

namespace orlu::mission {

class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  FieldEdit(const QString& objectName, int typedLimit, QWidget* parent = nullptr);

  [[nodiscard]] int TypedLimit() const { return m_limit; }
  // Shows a stored text as the box's unchanged text.
  void ShowStored(const std::string& bytes);
  // The box's text differs from the stored one.
  [[nodiscard]] bool Changed() const { return text() != m_stored; }
  // A changed text longer than the typed limit, which the page must not store.
  [[nodiscard]] bool TooLong() const { return Changed() && text().size() > m_limit; }
  // The changed text too long for the field refused with a message naming `what`.
  [[nodiscard]] Result<void> CheckFits(const QString& what) const;
  // The field takes the text when it was changed and fits; an unchanged text leaves the field as
  // it is. A changed text that does not fit is refused (CheckFits), and the field keeps its bytes.
  [[nodiscard]] Result<void> StoreInto(std::string& field, const QString& what);
  // Escape: the stored text again.
  void RestoreStored();
  // Pastes the clipboard's first line, as much of it as fits.
  void PasteFitting();

 signals:
  // The text changed other than by ShowStored: typing, pasting, Escape, or set by code (as
  // accessibility tools set it).
  void Edited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void TakeEdit(const QString& text);
  void ShowState();

  int m_limit;
  bool m_ownChange = false;  // the box sets its text itself: not an edit to take
  QString m_stored;
  QString m_before;  // the text before the edit under way
};

}  // namespace orlu::mission
