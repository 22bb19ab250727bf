// Group references of a mission: keeping them on their groups when groups are inserted or deleted,
// and the groups and supergroup numbers the group choosers offer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "store/mission_types.h"

namespace orlu::store {

enum class RenumberDirection {
  Up,    // a group was inserted at index k; the groups from k on moved up by one
  Down,  // the group at index k was deleted; the groups after it moved down by one
};

// A reference value that names no group in any mission (the pages show "Index out of range").
inline constexpr uint8_t kNoGroup = 255;

// Run after the insertion or deletion, with GroupCount already changed. Every group reference
// follows its group: the motherships of every group, the "Flight Group" targets of every group's
// three triggers and three orders, of the six global goal triggers and of the messages, and the
// group of every briefing Highlight event. On insertion at k every value v >= k becomes v + 1; on
// deletion of k every v > k becomes v - 1 and a reference to k itself becomes kNoGroup, so that it
// names no group rather than the next one (the mothership of a group that arrives or departs by
// hyperspace, unused, keeps k). kNoGroup itself, and a highlight outside 0-254, keep their value.
// The inserted group's own fields are left as they are. Inserting a group and deleting it again
// thus gives back every reference.
void RenumberGroupReferences(MissionTables& tables, int k, RenumberDirection direction);

// A place that names a group.
struct GroupReference {
  enum class Kind {
    ArrivalTrigger,       // owner: the group; slot 0 or 1
    DepartureTrigger,     // owner: the group
    OrderTarget,          // owner: the group; slot: order * 2 + target (0-5)
    ArrivalMothership,    // owner: the group, which arrives by it
    DepartureMothership,  // owner: the group, which departs by it
    MessageTrigger,       // owner: the message; slot 0 or 1
    GoalTrigger,          // owner: the goal set (0 primary, 1 secondary, 2 bonus); slot 0 or 1
    Highlight,            // owner: the briefing event
  };
  Kind kind = Kind::ArrivalTrigger;
  int owner = 0;
  int slot = 0;
  bool operator==(const GroupReference&) const = default;
};

// Every place that names group k, whatever its condition or order: the "Flight Group" targets of
// the groups' triggers and orders, of the messages' and the global goals' triggers, the mothership
// of a group that arrives or departs by it, and the briefing's Highlight events; in that order,
// groups first.
[[nodiscard]] std::vector<GroupReference> ReferencesToGroup(const MissionTables& tables, int k);

// The supergroup numbers the supergroup chooser offers: 0, then every group's supergroup in order
// of first appearance, each once.
[[nodiscard]] std::vector<uint8_t> SupergroupNumbers(const MissionTables& tables);

// The IFFs the group chooser has a submenu for: 0 Rebel, 1 Imperial, 2 Neutral Blue,
// 3 Neutral Purple, 4 Neutral Red.
inline constexpr int kChooserIffCount = 5;

// The group indexes the group chooser offers under each of its IFFs, in group order. Groups of
// another IFF are not offered.
[[nodiscard]] std::array<std::vector<int>, kChooserIffCount> GroupsByIff(const MissionTables& tables);

}  // namespace orlu::store
