// DocumentChange: what one change of the mission document touched, so that each view shows just
// that (mission_document.h).
#pragma once

class QObject;

namespace orlu::shell {

// What one change of the document touched, for the views to show it.
struct DocumentChange {
  enum class Kind {
    Group,            // the fields of group `index`
    Message,          // the fields of in-flight message `index`
    GoalSets,         // the global goal sets
    CompletionTexts,  // the six completion texts
    FactionNames,     // the three faction names (the IFF names follow them)
    Briefing,         // the briefing: events, length, tags, strings, questions
    Structure,        // groups or messages inserted, deleted, moved or pasted: references renumbered
    Mission,          // anything, or all of it (an undo of several kinds, New, Open, a correction)
  };
  Kind kind = Kind::Mission;
  int index = -1;
  // The view the user made the edit in; it shows the value already and need not reload.
  const QObject* origin = nullptr;

  // Whether a view showing `kind` (and, for a group or message, record `index`) must show it anew.
  [[nodiscard]] bool Touches(Kind shown, int shownIndex = -1) const;
};

}  // namespace orlu::shell
