// Renumbering group references, and the group chooser lists.
#include "store/group_references.h"

#include <algorithm>

namespace orlu::store {
namespace {

// The target type of a trigger or order target that names one flight group.
constexpr uint8_t kFlightGroupTarget = 1;

// The groups a mission holds, never more than the table has room for.
int HeldGroups(const MissionTables& tables) {
  return std::clamp<int>(tables.GroupCount, 0, static_cast<int>(tables.GroupTable.size()));
}

// Carries one insertion or deletion to single reference bytes. Reference applies the shift, Target
// decides whether a byte is a group index at all, and Trigger hands a trigger's type and target to
// Target.
class Renumbering {
 public:
  Renumbering(int k, RenumberDirection direction, int oldCount)
      : m_k(k), m_direction(direction), m_oldCount(oldCount) {}

  void Reference(uint8_t& value) const {
    const int v = value;
    if (v >= m_oldCount) return;  // named no group: 255 and the like keep their value
    if (m_direction == RenumberDirection::Up) {
      // The group that stood at k moved too, so k itself is included: with k = 2, a stored 2
      // becomes 3 and a 1 stays.
      if (v >= m_k) value = static_cast<uint8_t>(v + 1);
    } else if (v > m_k) {
      // Strictly above k: with k = 2, a stored 3 becomes 2, while 2 and anything lower stay.
      value = static_cast<uint8_t>(v - 1);
    }
  }
  void Target(uint8_t type, uint8_t& value) const {
    // The same byte means something else under another target type, so it must not be shifted
    // there.
    if (type == kFlightGroupTarget) Reference(value);
  }
  void Trigger(TTrigger& trigger) const { Target(trigger.TargetType, trigger.Target); }

 private:
  int m_k;
  RenumberDirection m_direction;
  int m_oldCount;
};

}  // namespace

void RenumberGroupReferences(MissionTables& tables, int k, RenumberDirection direction) {
  const int groups = HeldGroups(tables);
  // GroupCount already holds the new number, so the old one is worked back from it. Five groups
  // after an insertion give 4, so a stored 4 named no group and stays; four groups after a
  // deletion give 5, so a stored 4 named the last group and becomes 3.
  const int oldCount = direction == RenumberDirection::Up ? groups - 1 : groups + 1;
  const Renumbering renumber(k, direction, oldCount);

  for (int i = 0; i < groups; ++i) {
    TGroupRecord& g = tables.GroupTable[static_cast<size_t>(i)];
    // The mothership bytes are passed on without a type; only the old count tells a group index
    // from another value here.
    renumber.Reference(g.ArrivalMothership);
    renumber.Reference(g.DepartureMothership);
    renumber.Trigger(g.ArrivalTrigger1);
    renumber.Trigger(g.ArrivalTrigger2);
    renumber.Trigger(g.DepartureTrigger);
    for (TGroupOrder& order : g.Orders) {
      renumber.Target(order.Target1Type, order.Target1);
      renumber.Target(order.Target2Type, order.Target2);
    }
  }
  for (auto& set : tables.GlobalGoalTriggers) {
    for (TTrigger& trigger : set) renumber.Trigger(trigger);
  }
  const int messages = std::min<int>(tables.MessageCount, static_cast<int>(tables.MessageTable.size()));
  for (int j = 0; j < messages; ++j) {
    for (TTrigger& trigger : tables.MessageTable[static_cast<size_t>(j)].Triggers) renumber.Trigger(trigger);
  }
}

std::vector<uint8_t> SupergroupNumbers(const MissionTables& tables) {
  // Starting with 0 puts it first even when no group uses it: supergroups 3, 0, 3, 1 give 0, 3, 1.
  std::vector<uint8_t> numbers{0};
  const int groups = HeldGroups(tables);
  for (int i = 0; i < groups; ++i) {
    const uint8_t n = tables.GroupTable[static_cast<size_t>(i)].Supergroup;
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  }
  return numbers;
}

std::array<std::vector<int>, kChooserIffCount> GroupsByIff(const MissionTables& tables) {
  std::array<std::vector<int>, kChooserIffCount> groups;
  const int held = HeldGroups(tables);
  for (int i = 0; i < held; ++i) {
    const uint8_t iff = tables.GroupTable[static_cast<size_t>(i)].Iff;
    // The test also keeps the array index in range, since the byte can hold up to 255.
    if (iff < kChooserIffCount) groups[iff].push_back(i);
  }
  return groups;
}

}  // namespace orlu::store
