// The "Tags" and "Messages" tabs of the Briefing page: the 32 text slots of each as numbered rows
// (MTag0 ... MTag31, MMess0 ... MMess31). One class serves both tabs.
//
// A row writes its text into the mission document as it is typed. A stored text may be longer than
// what can be typed (it is shown and kept whole until changed); a changed text longer than that is
// not written, and leaving its row, its tab or the page is refused until it is shortened or Esc
// puts back the text the row had.
#pragma once

#include <QObject>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "store/layout.h"
#include "store/result.h"

namespace orlu::shell {
struct EditorContext;
}
namespace orlu::store {
class MissionStore;
}
namespace orlu::groups {
class LimitedEdit;
}

namespace orlu::briefing {

enum class TextKind { Tags, Messages };
using TextSlots = std::array<std::string, store::layout::kTagCount>;
static_assert(store::layout::kTagCount == store::layout::kStringCount);

// The tag or message texts as the mission holds them, each whole.
[[nodiscard]] TextSlots TextsOf(const store::MissionStore& store, TextKind kind);

// The 32 numbered rows of the tag or message texts; row i edits slot i.
class TextRows : public QWidget {
  Q_OBJECT

 public:
  // Rows named objectName followed by the slot number ("MTag0" ... "MTag31"); `held` gives the
  // text the mission holds in a slot.
  TextRows(const QString& objectName, int typedLimit, std::function<std::string(int slot)> held,
           QWidget* parent = nullptr);

  [[nodiscard]] int TypedLimit() const { return m_limit; }
  [[nodiscard]] groups::LimitedEdit& Row(int slot) const { return *m_rows[static_cast<size_t>(slot)]; }
  // Shows the texts the mission holds; they are also what Esc puts back.
  void Show(const TextSlots& stored);
  [[nodiscard]] std::string Text(int slot) const;
  // Whether a row differs from what the mission holds, and is too long to be written.
  [[nodiscard]] bool Changed(int slot) const;
  [[nodiscard]] bool TooLong(int slot) const;
  // The first changed row longer than the typed limit, or -1.
  [[nodiscard]] int FirstTooLong() const;

 signals:
  // The row's text changed (typed, pasted, put back or set by code).
  void Typed(int slot);
  // A changed row that is still too long was left (while it is shown: leaving its tab refuses
  // that once).
  void TooLongLeft(int slot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int m_limit;
  std::function<std::string(int)> m_held;
  std::array<groups::LimitedEdit*, store::layout::kTagCount> m_rows{};
  TextSlots m_restore{};  // what Esc puts back: the text when shown, or when last left
};

class BriefingTextsTab : public QObject {
  Q_OBJECT

 public:
  // `refusing` is shared by the page's refusals, so that one leaving gives one message.
  BriefingTextsTab(shell::EditorContext& context, QWidget& tab, TextKind kind, bool& refusing);

  [[nodiscard]] TextRows& Rows() const { return *m_rows; }
  [[nodiscard]] bool Owns(const QObject* origin) const;
  void Load();
  // Whether a changed row is too long (the message says so).
  [[nodiscard]] Result<void> CheckRows() const;
  // The keyboard focus goes to the row that is too long.
  void FocusTooLong();

 private:
  void Typed(int slot);
  void RefuseTooLong(int slot);

  shell::EditorContext& m_context;
  QWidget* m_tab;
  TextKind m_kind;
  bool& m_refusing;
  TextRows* m_rows = nullptr;
};

}  // namespace orlu::briefing
