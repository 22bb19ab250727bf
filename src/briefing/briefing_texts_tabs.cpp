// TextRows and BriefingTextsTab; see briefing_texts_tabs.h.
#include "briefing/briefing_texts_tabs.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/editor_page.h"
#include "shell/mission_document.h"
#include "shell/modified_state.h"
#include "shell/user_prompts.h"
#include "store/mission_store.h"
#include "widgets/latin1.h"
#include "widgets/limited_edit.h"

namespace orlu::briefing {

namespace L = store::layout;
using shell::Latin1;
using shell::ToLatin1;

// Shows and edits the tag or message slots as rows of line edits, with the same code for both
// kinds. TextsOf reads the slots from the store, and TextRows::Show puts them in the rows without
// signals. A change in a row comes out as Typed, and BriefingTextsTab writes it to the mission
// document unless it is unchanged or too long. Leaving a row that is too long comes out as
// TooLongLeft, which ends in a message and the focus back on that row. The rows compare against
// two texts: m_held gives what the mission holds now, while m_restore keeps what Esc puts back.
TextSlots TextsOf(const store::MissionStore& store, TextKind kind) {
  TextSlots texts{};
  for (int i = 0; i < L::kTagCount; ++i)
    texts[static_cast<size_t>(i)] = kind == TextKind::Tags ? store.WholeBriefingTag(i) : store.WholeBriefingString(i);
  return texts;
}

// ---------------------------------------------------------------------------------------------
// TextRows

TextRows::TextRows(const QString& objectName, int typedLimit, std::function<std::string(int)> held, QWidget* parent)
    : QWidget(parent), m_limit(typedLimit), m_held(std::move(held)) {
  setObjectName(objectName);
  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(1, 1);
  for (int i = 0; i < L::kTagCount; ++i) {
    auto* number = new QLabel(QString::number(i), this);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new groups::LimitedEdit(objectName + QString::number(i), typedLimit, this);
    // The filter lets eventFilter see Esc before the row itself does.
    row->installEventFilter(this);
    connect(row, &QLineEdit::textChanged, this, [this, i] { emit Typed(i); });
    connect(row, &QLineEdit::editingFinished, this, [this, i] {
      // A row hidden with its tab is refused by the tab's change, once.
      if (!Row(i).isVisible()) return;
      if (TooLong(i)) {
        emit TooLongLeft(i);
      } else {
        // A row left with an acceptable text makes that text the one Esc returns to. A text that
        // is too long is never taken over, so Esc still gives the last good one.
        m_restore[static_cast<size_t>(i)] = Text(i);
      }
    });
    grid->addWidget(number, i, 0);
    grid->addWidget(row, i, 1);
    m_rows[static_cast<size_t>(i)] = row;
  }
}

void TextRows::Show(const TextSlots& stored) {
  m_restore = stored;
  for (int i = 0; i < L::kTagCount; ++i) {
    // Without the blocker, each row filled here would emit Typed as if the user had edited it.
    const QSignalBlocker quiet(m_rows[static_cast<size_t>(i)]);
    m_rows[static_cast<size_t>(i)]->SetStoredText(Latin1(stored[static_cast<size_t>(i)]));
  }
}

std::string TextRows::Text(int slot) const { return ToLatin1(Row(slot).text()); }

// Asks for the held text at each call instead of using m_restore, so a row counts as unchanged
// again once its text has been written.
bool TextRows::Changed(int slot) const { return Text(slot) != m_held(slot); }

// A long stored text is fine until it is touched. With a limit of 40, an untouched text of 50
// characters passes, the same text cut to 45 is too long, and cut to 40 it can be written.
bool TextRows::TooLong(int slot) const { return Row(slot).text().size() > m_limit && Changed(slot); }

int TextRows::FirstTooLong() const {
  for (int i = 0; i < L::kTagCount; ++i)
    if (TooLong(i)) return i;
  return -1;
}

bool TextRows::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first because the cast to QKeyEvent is valid only for key events.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    for (int i = 0; i < L::kTagCount; ++i) {
      if (watched == m_rows[static_cast<size_t>(i)]) {
        // Signals stay on here, unlike in Show, so that the text put back can reach the document
        // through Typed.
        m_rows[static_cast<size_t>(i)]->SetStoredText(Latin1(m_restore[static_cast<size_t>(i)]));
        // The key ends here and does not go on to the row.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// BriefingTextsTab

BriefingTextsTab::BriefingTextsTab(shell::EditorContext& context, QWidget& tab, TextKind kind, bool& refusing)
    : m_context(context), m_tab(&tab), m_kind(kind), m_refusing(refusing) {
  const bool tags = kind == TextKind::Tags;
  const QString name = tags ? QStringLiteral("MTag") : QStringLiteral("MMess");
  auto* layout = new QVBoxLayout(&tab);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(&tab);
  scroll->setObjectName(name + QLatin1String("Scroll"));
  scroll->setWidgetResizable(true);
  m_rows = new TextRows(
      name, tags ? L::kTagCapacity : L::kStringCapacity,
      [this, tags](int slot) {
        return tags ? m_context.store.WholeBriefingTag(slot) : m_context.store.WholeBriefingString(slot);
      },
      scroll);
  scroll->setWidget(m_rows);
  layout->addWidget(scroll);
  connect(m_rows, &TextRows::Typed, this, &BriefingTextsTab::Typed);
  connect(m_rows, &TextRows::TooLongLeft, this, &BriefingTextsTab::RefuseTooLong);
}

bool BriefingTextsTab::Owns(const QObject* origin) const {
  if (origin == this) return true;
  const auto* widget = qobject_cast<const QWidget*>(origin);
  return widget && m_tab->isAncestorOf(widget);
}

void BriefingTextsTab::Load() { m_rows->Show(TextsOf(m_context.store, m_kind)); }

void BriefingTextsTab::Typed(int slot) {
  // Going back to the held text makes no edit, and a text that is too long stays in the row only,
  // with the mission keeping its old one.
  if (!m_rows->Changed(slot) || m_rows->TooLong(slot)) return;
  const bool tags = m_kind == TextKind::Tags;
  groups::LimitedEdit& row = m_rows->Row(slot);
  m_context.document.Type(&row, {shell::DocumentChange::Kind::Briefing}, shell::ModifiedState::StepNameOf(&row),
                          [tags, slot, text = m_rows->Text(slot)](store::MissionTables& t) {
                            auto& table = tags ? t.BriefingTags : t.BriefingStrings;
                            // Stored before the count is taken, so the new text is included. The
                            // count is of filled slots, not of the highest one: texts in slots 0
                            // and 5 alone give 2.
                            table[static_cast<size_t>(slot)] = text;
                            // The texts in use: reading a mission counts the non-empty ones too.
                            (tags ? t.TagCount : t.StringCount) = static_cast<int>(std::count_if(
                                table.begin(), table.end(), [](const std::string& s) { return !s.empty(); }));
                          });
}

Result<void> BriefingTextsTab::CheckRows() const {
  // Slot 0 is a valid answer, so the test is for -1 and not for zero. Only the first row at fault
  // is named.
  if (const int slot = m_rows->FirstTooLong(); slot >= 0)
    return Error{"Text " + std::to_string(slot) + " is longer than " + std::to_string(m_rows->TypedLimit()) +
                 " characters."};
  return {};
}

void BriefingTextsTab::FocusTooLong() {
  if (const int slot = m_rows->FirstTooLong(); slot >= 0) m_rows->Row(slot).setFocus();
}

void BriefingTextsTab::RefuseTooLong(int slot) {
  // The message and the setFocus below can move the focus and make a row report again. The flag,
  // shared through a reference, drops such a report for as long as this one is being handled.
  if (m_refusing) return;
  m_refusing = true;
  m_context.prompts.ShowError(
      &m_context.window,
      QStringLiteral("This text is longer than %1 characters: shorten it, or press Esc to get the stored text back.")
          .arg(m_rows->TypedLimit()));
  m_rows->Row(slot).setFocus();
  m_refusing = false;
}

}  // namespace orlu::briefing
