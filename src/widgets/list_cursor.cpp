// ListCursor.
#include "widgets/list_cursor.h"

namespace orlu::shell {

// Works out list positions from a count and a current index kept between -1 and the last entry.
// InsertAt, AddAt, DeleteAt and MoveTo change nothing; the state moves on only when the caller
// reports the finished edit, so a refused or failed edit needs no undoing here.
void ListCursor::Reset(int count) {
  m_count = count < 0 ? 0 : (count > m_capacity ? m_capacity : count);
  m_current = m_count > 0 ? 0 : -1;
}

void ListCursor::Select(int index) { m_current = index >= 0 && index < m_count ? index : -1; }

std::optional<int> ListCursor::InsertAt() const {
  if (Full()) return std::nullopt;
  return HasCurrent() ? m_current : m_count;
}

std::optional<int> ListCursor::AddAt() const {
  if (Full()) return std::nullopt;
  return m_count;
}

std::optional<int> ListCursor::DeleteAt() const {
  if (!HasCurrent() || m_count == 0) return std::nullopt;
  return m_current;
}

std::optional<int> ListCursor::MoveTo(int step) const {
  if (!HasCurrent()) return std::nullopt;
  const int to = m_current + step;
  if (to < 0 || to >= m_count) return std::nullopt;
  return to;
}

void ListCursor::Inserted(int at) {
  ++m_count;
  m_current = at;
}

void ListCursor::Deleted(int at) {
  --m_count;
  if (m_count <= 0) {
    m_count = 0;
    m_current = -1;
  } else {
    // Deleting entry 3 selects entry 2; deleting entry 0 keeps 0, now the former entry 1.
    m_current = at > 0 ? at - 1 : 0;
  }
}

}  // namespace orlu::shell
