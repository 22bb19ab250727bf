// ListCursor: the current entry of a list edited with Insert, Add, Delete and Move Up/Down (the
// in-flight messages, the briefing commands), and where each of those commands puts the entry and
// the selection. It holds positions only: the page asks it where a command acts, changes its table
// there (the store's insertion, deletion or move), and tells it what was done. No Qt.
//
// How a page uses it (n = the list's capacity, 20 messages or 64 events):
//
//   ListCursor cursor(n);
//   cursor.Reset(count);                    // after a load: entry 0 current, or none (-1)
//   cursor.Select(line);                    // the user selected a line
//   if (auto at = cursor.InsertAt()) {      // Insert: at the current entry, at the end without one;
//     ...insert a blank entry at *at...     // nullopt when the list is full
//     cursor.Inserted(*at);                 // the new entry is current
//   }
//   if (auto at = cursor.AddAt()) { ...; cursor.Inserted(*at); }   // Add: at the end
//   if (auto at = cursor.DeleteAt()) {      // Delete: the current entry; nullopt without one
//     ...remove entry *at...
//     cursor.Deleted(*at);                  // the entry before it is current (the first stays
//   }                                       // first while entries remain), none when empty
//   if (auto to = cursor.MoveTo(-1)) {      // Move Up (-1) or Down (+1): where the current entry
//     ...move entry Current() to *to...     // goes; nullopt at either end or without one
//     cursor.Moved(*to);                    // the moved entry stays current
//   }
//
// Whether a full list is refused with a message or silently is the page's choice.
#pragma once

#include <optional>

namespace orlu::shell {

class ListCursor {
 public:
  explicit ListCursor(int capacity) : m_capacity(capacity) {}

  [[nodiscard]] int Capacity() const { return m_capacity; }
  [[nodiscard]] int Count() const { return m_count; }
  // The current entry, -1 for none.
  [[nodiscard]] int Current() const { return m_current; }
  [[nodiscard]] bool HasCurrent() const { return m_current >= 0; }
  [[nodiscard]] bool Full() const { return m_count >= m_capacity; }

  // The list holds `count` entries, freshly loaded: the first is current, or none when empty.
  void Reset(int count);
  // A line was selected; a line outside the list leaves no entry current.
  void Select(int index);

  [[nodiscard]] std::optional<int> InsertAt() const;
  [[nodiscard]] std::optional<int> AddAt() const;
  [[nodiscard]] std::optional<int> DeleteAt() const;
  [[nodiscard]] std::optional<int> MoveTo(int step) const;

  void Inserted(int at);
  void Deleted(int at);
  void Moved(int to) { m_current = to; }

 private:
  int m_capacity;
  int m_count = 0;
  int m_current = -1;
};

}  // namespace orlu::shell
