// FieldEdit: edits are cut to fit as they happen; the store step refuses what still does not fit.
#include "mission/field_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <algorithm>

#include "widgets/latin1.h"

namespace orlu::mission {

FieldEdit::FieldEdit(const QString& objectName, int typedLimit, QWidget* parent)
    : QLineEdit(parent), m_limit(typedLimit) {
  setObjectName(objectName);
  // Every change, typed or set by code, is an edit; the box's own changes are not.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& changed) {
    if (!m_ownChange) TakeEdit(changed);
  });
}

void FieldEdit::ShowStored(const std::string& bytes) {
  m_stored = shell::Latin1(bytes);
  m_before = m_stored;
  const QScopedValueRollback own(m_ownChange, true);
  setText(m_stored);
  ShowState();
}

Result<void> FieldEdit::CheckFits(const QString& what) const {
  if (!TooLong()) return {};
  return Error{shell::ToLatin1(QStringLiteral("%1 is too long: at most %2 characters").arg(what).arg(m_limit))};
}

Result<void> FieldEdit::StoreInto(std::string& field, const QString& what) {
  if (!Changed()) return {};
  if (Result<void> fits = CheckFits(what); !fits) return fits;
  field = shell::ToLatin1(text());
  m_stored = text();
  ShowState();
  return {};
}

void FieldEdit::RestoreStored() {
  const bool changed = Changed();
  m_before = m_stored;
  {
    const QScopedValueRollback own(m_ownChange, true);
    setText(m_stored);
  }
  ShowState();
  if (changed) emit Edited();
}

void FieldEdit::PasteFitting() {
  QString pasted = QApplication::clipboard()->text();
  if (const qsizetype line = pasted.indexOf(QLatin1Char('\n')); line >= 0) pasted.truncate(line);
  // What a paste replaces makes no room beyond the limit: only what stays of a long text does.
  m_before = text();
  if (hasSelectedText()) m_before.remove(selectionStart(), selectedText().size());
  {
    const QScopedValueRollback own(m_ownChange, true);
    insert(pasted);
  }
  TakeEdit(text());  // cuts what does not fit
}

void FieldEdit::TakeEdit(const QString& edited) {
  // What the edit added beyond the room the box has comes off behind the cursor, where the typed
  // or pasted characters went; characters the mission cannot store go too.
  QString text;
  int cursor = cursorPosition();
  for (qsizetype i = 0; i < edited.size(); ++i) {
    if (edited[i].unicode() <= 0xFF) {
      text += edited[i];
    } else if (i < cursor) {
      --cursor;
    }
  }
  const qsizetype room = std::max<qsizetype>(m_limit, m_before.size());
  if (text.size() > room) {
    const qsizetype excess = text.size() - room;
    const qsizetype from = std::max<qsizetype>(0, cursor - excess);
    text.remove(from, excess);
    cursor = static_cast<int>(from);
  }
  if (text != edited) {
    const QScopedValueRollback own(m_ownChange, true);
    setText(text);
    setCursorPosition(cursor);
  }
  m_before = text;
  ShowState();
  emit Edited();
}

void FieldEdit::ShowState() {
  const bool tooLong = TooLong();
  setStyleSheet(tooLong ? QStringLiteral("QLineEdit { background: #ffd0d0; }") : QString());
  setToolTip(tooLong
                 ? QStringLiteral("Too long: at most %1 characters (Escape brings back the stored text)").arg(m_limit)
                 : QString());
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    RestoreStored();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    PasteFitting();
    event->accept();
    return;
  }
  m_before = text();
  QLineEdit::keyPressEvent(event);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
  // A box with a popup of its page's own (EMsg and PopBrf) shows that one.
  if (contextMenuPolicy() != Qt::DefaultContextMenu) return QLineEdit::contextMenuEvent(event);
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      action->disconnect();
      connect(action, &QAction::triggered, this, &FieldEdit::PasteFitting);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace orlu::mission
