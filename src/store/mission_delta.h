// MissionDelta: what one edit changed in a mission, as the undo history keeps it. It holds only the
// parts that differ between the mission before and after: the records of the groups, messages and
// briefing events that changed, the texts that changed, the counts and mission-wide values, and
// the byte ranges of the image that changed (an insertion or deletion keeps the bytes it moved).
// Applying it one way or the other turns either mission into the other, byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/mission_store.h"
#include "store/mission_types.h"

namespace orlu::store {

// The values of the tables that are not records or texts: counts, goal sets, the briefing length.
struct MissionScalars {
  int16_t GroupCount = 0;
  uint8_t MessageCount = 0;
  std::array<std::array<TTrigger, 2>, layout::goalset::kSetCount> GlobalGoalTriggers{};
  std::array<bool, layout::goalset::kSetCount> GlobalGoalAnd{};
  int TagCount = 0;
  int StringCount = 0;
  std::array<int16_t, 4> QuestionCount{};
  int EventCount = 0;
  uint16_t RunningTime = 0;
  bool RunningTimeSet = false;
  int imageSize = 0;
  bool tailLost = false;
  bool operator==(const MissionScalars&) const = default;
};

class MissionDelta {
 public:
  // What changed from `before` to `after`.
  [[nodiscard]] static MissionDelta Between(const MissionSnapshot& before, const MissionSnapshot& after);

  // Turns the mission after the edit into the one before it (Undo), or back (Redo).
  void Undo(MissionSnapshot& mission) const { Apply(mission, false); }
  void Redo(MissionSnapshot& mission) const { Apply(mission, true); }

  [[nodiscard]] bool Empty() const;
  // The memory the delta holds, its own object included.
  [[nodiscard]] size_t Bytes() const;

  // Which records changed, for the views that show them.
  [[nodiscard]] std::vector<int> Groups() const;
  [[nodiscard]] std::vector<int> Messages() const;
  [[nodiscard]] bool GroupCountChanged() const { return m_scalars.first.GroupCount != m_scalars.second.GroupCount; }
  [[nodiscard]] bool MessageCountChanged() const {
    return m_scalars.first.MessageCount != m_scalars.second.MessageCount;
  }
  [[nodiscard]] bool GoalSetsChanged() const {
    return m_scalars.first.GlobalGoalTriggers != m_scalars.second.GlobalGoalTriggers ||
           m_scalars.first.GlobalGoalAnd != m_scalars.second.GlobalGoalAnd;
  }
  // Events, the briefing length, the briefing texts or the questions.
  [[nodiscard]] bool BriefingChanged() const;
  [[nodiscard]] bool CompletionTextsChanged() const { return !m_completionTexts.empty(); }
  [[nodiscard]] bool FactionNamesChanged() const { return !m_factionNames.empty(); }
  [[nodiscard]] bool ImageChanged() const;

  // One changed element of a table: its index, the value before and the value after.
  template <class T>
  struct Change {
    uint8_t index = 0;
    T before{};
    T after{};
  };
  // Image bytes at `offset`, the same place before and after: `before` and `after` are as long.
  struct ImageRange {
    int offset = 0;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };
  // How the image changed. Bytes that only moved (the part of the mission after an inserted or
  // deleted record) are not kept: they are moved again. What is kept: the ranges that changed in
  // place, the bytes replaced where the mission grew or shrank (`middle`), and the bytes the move
  // covers or uncovers past the mission's end (`gap`).
  struct ImageEdit {
    std::vector<ImageRange> ranges;  // in offset order, none overlapping the middle or the move
    int middleAt = 0;
    std::vector<uint8_t> middleBefore;
    std::vector<uint8_t> middleAfter;
    int movedBefore = 0;  // the moved bytes start here before the edit
    int movedAfter = 0;   // and here after it
    int movedLength = 0;
    std::vector<uint8_t> gap;  // past the smaller mission's end, on the side where it is not moved onto
  };

 private:
  void Apply(MissionSnapshot& mission, bool forward) const;

  std::pair<MissionScalars, MissionScalars> m_scalars;
  std::vector<Change<TGroupRecord>> m_groups;
  std::vector<Change<TMessageRecord>> m_messages;
  std::vector<Change<TBriefingEvent>> m_events;
  std::vector<Change<std::string>> m_completionTexts;
  std::vector<Change<std::string>> m_factionNames;
  std::vector<Change<std::string>> m_tags;
  std::vector<Change<std::string>> m_strings;
  std::vector<Change<std::string>> m_questions;
  ImageEdit m_image;
};

}  // namespace orlu::store
