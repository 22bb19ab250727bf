// Renumbering group references, and the group chooser lists.
#include "store/group_references.h"

#include <algorithm>

#include "store/event_codes.h"

namespace orlu::store {
namespace {

// The target type of a trigger or order target that names one flight group.
constexpr uint8_t kFlightGroupTarget = 1;

// The groups a mission holds, never more than the table has room for.
int HeldGroups(const MissionTables& tables) {
  // Each loop below that indexes GroupTable takes its bound from here, so a negative count gives
  // no groups and an oversized one stops at the table's end.
  return std::clamp<int>(tables.GroupCount, 0, static_cast<int>(tables.GroupTable.size()));
}

// Holds one insertion or deletion at k, so that every kind of field is shifted by the same rule.
// Values passed in must still be the numbers from before the change; running it twice would shift
// them twice.
class Renumbering {
 public:
  Renumbering(int k, RenumberDirection direction) : m_k(k), m_direction(direction) {}

  // `used`: the field matters to the game, so a reference to a deleted group must stop naming a
  // group rather than silently name its successor.
  [[nodiscard]] int Renumbered(int v, bool used) const {
    // The upper bound also keeps the narrowing in Reference lossless, since v + 1 can reach
    // kNoGroup at most.
    if (v < 0 || v >= kNoGroup) return v;  // never a group: 255 stays, and nothing wraps to 0
    // With k = 3, a reference to 2 stays, 3 becomes 4 and 5 becomes 6: the group that stood at k
    // has moved up too.
    if (m_direction == RenumberDirection::Up) return v >= m_k ? v + 1 : v;
    if (v > m_k) return v - 1;
    // With k = 3 going down, 5 has already become 4 above and 2 stays; 3 itself becomes kNoGroup
    // if used, and otherwise keeps its value.
    return v == m_k && used ? kNoGroup : v;
  }
  void Reference(uint8_t& value, bool used = true) const { value = static_cast<uint8_t>(Renumbered(value, used)); }
  // For other target types the value is not a group number, so it must pass through unchanged.
  void Target(uint8_t type, uint8_t& value) const {
    if (type == kFlightGroupTarget) Reference(value);
  }
  void Trigger(TTrigger& trigger) const { Target(trigger.TargetType, trigger.Target); }
  // The parameter is a signed word, not a byte, so it is written back without narrowing to
  // uint8_t; negative or large values come back unchanged.
  void Highlight(TBriefingEvent& event) const {
    if (briefing::command::IsHighlight(event.Code))
      event.Params[0] = static_cast<int16_t>(Renumbered(event.Params[0], true));
  }

 private:
  int m_k;
  RenumberDirection m_direction;
};

}  // namespace

// For Up, the table and GroupCount must already include the new group at k, because the loop skips
// that slot.
void RenumberGroupReferences(MissionTables& tables, int k, RenumberDirection direction) {
  const int groups = HeldGroups(tables);
  const Renumbering renumber(k, direction);

  for (int i = 0; i < groups; ++i) {
    // The inserted group's fields are its defaults, not references to the groups that moved.
    if (direction == RenumberDirection::Up && i == k) continue;
    TGroupRecord& g = tables.GroupTable[static_cast<size_t>(i)];
    // A group that comes or goes by hyperspace does not use its mothership.
    renumber.Reference(g.ArrivalMothership, !g.ArriveByHyperspace);
    renumber.Reference(g.DepartureMothership, !g.DepartByHyperspace);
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
  const int events = std::clamp<int>(tables.EventCount, 0, static_cast<int>(tables.BriefingEvents.size()));
  for (int e = 0; e < events; ++e) renumber.Highlight(tables.BriefingEvents[static_cast<size_t>(e)]);
}

// Applies the same conditions as the renumbering, so a place listed here is one that deleting
// group k would set to kNoGroup. References that group k makes to itself are listed as well.
std::vector<GroupReference> ReferencesToGroup(const MissionTables& tables, int k) {
  using Kind = GroupReference::Kind;
  std::vector<GroupReference> places;
  // Without this check, asking for kNoGroup would report fields that name no group at all.
  if (k < 0 || k >= kNoGroup) return places;
  const auto names = [k](const TTrigger& t) { return t.TargetType == kFlightGroupTarget && t.Target == k; };
  const int groups = HeldGroups(tables);
  for (int i = 0; i < groups; ++i) {
    const TGroupRecord& g = tables.GroupTable[static_cast<size_t>(i)];
    if (names(g.ArrivalTrigger1)) places.push_back({Kind::ArrivalTrigger, i, 0});
    if (names(g.ArrivalTrigger2)) places.push_back({Kind::ArrivalTrigger, i, 1});
    if (names(g.DepartureTrigger)) places.push_back({Kind::DepartureTrigger, i, 0});
    for (int o = 0; o < static_cast<int>(g.Orders.size()); ++o) {
      const TGroupOrder& order = g.Orders[static_cast<size_t>(o)];
      // The last number packs order and target slot together: the second target of the order at
      // index 2 gives 2 * 2 + 1 = 5.
      if (order.Target1Type == kFlightGroupTarget && order.Target1 == k)
        places.push_back({Kind::OrderTarget, i, o * 2});
      if (order.Target2Type == kFlightGroupTarget && order.Target2 == k)
        places.push_back({Kind::OrderTarget, i, o * 2 + 1});
    }
    // A mothership left over in a group that uses hyperspace is not in effect, so it does not
    // count as a reference.
    if (!g.ArriveByHyperspace && g.ArrivalMothership == k) places.push_back({Kind::ArrivalMothership, i, 0});
    if (!g.DepartByHyperspace && g.DepartureMothership == k) places.push_back({Kind::DepartureMothership, i, 0});
  }
  const int messages = std::min<int>(tables.MessageCount, static_cast<int>(tables.MessageTable.size()));
  for (int j = 0; j < messages; ++j) {
    const auto& triggers = tables.MessageTable[static_cast<size_t>(j)].Triggers;
    for (int t = 0; t < 2; ++t)
      if (names(triggers[static_cast<size_t>(t)])) places.push_back({Kind::MessageTrigger, j, t});
  }
  for (int s = 0; s < static_cast<int>(tables.GlobalGoalTriggers.size()); ++s) {
    for (int t = 0; t < 2; ++t)
      if (names(tables.GlobalGoalTriggers[static_cast<size_t>(s)][static_cast<size_t>(t)]))
        places.push_back({Kind::GoalTrigger, s, t});
  }
  const int events = std::clamp<int>(tables.EventCount, 0, static_cast<int>(tables.BriefingEvents.size()));
  for (int e = 0; e < events; ++e) {
    const TBriefingEvent& event = tables.BriefingEvents[static_cast<size_t>(e)];
    if (briefing::command::IsHighlight(event.Code) && event.Params[0] == k) places.push_back({Kind::Highlight, e, 0});
  }
  return places;
}

std::vector<uint8_t> SupergroupNumbers(const MissionTables& tables) {
  // Zero comes first even when no group has it or there are no groups. The rest follow in order of
  // first appearance, unsorted: groups with 2, 0, 5, 2 give 0, 2, 5.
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
    // The check keeps the index inside the array; a group with a larger Iff appears in none of the
    // lists. Within a list the group indexes ascend.
    if (iff < kChooserIffCount) groups[iff].push_back(i);
  }
  return groups;
}

}  // namespace orlu::store
