// MissionDelta: the parts of a mission one edit changed, and applying them either way.
#include "store/mission_delta.h"

#include <algorithm>
#include <cstring>

namespace orlu::store {
namespace {

// Ranges of differing bytes closer than this are kept as one: a range costs more than a few
// unchanged bytes between two.
constexpr int kJoinGap = 16;

// The values are matched to the fields of MissionScalars by position. Several neighbours have the
// same type, so two swapped here would still compile. A field added to the struct needs a place
// both here and in SetScalars.
MissionScalars ScalarsOf(const MissionSnapshot& mission) {
  const MissionTables& t = mission.tables;
  return MissionScalars{t.GroupCount,  t.MessageCount,   t.GlobalGoalTriggers, t.GlobalGoalAnd,
                        t.TagCount,    t.StringCount,    t.QuestionCount,      t.EventCount,
                        t.RunningTime, t.RunningTimeSet, mission.imageSize,    mission.tailLost};
}

void SetScalars(MissionSnapshot& mission, const MissionScalars& s) {
  MissionTables& t = mission.tables;
  t.GroupCount = s.GroupCount;
  t.MessageCount = s.MessageCount;
  t.GlobalGoalTriggers = s.GlobalGoalTriggers;
  t.GlobalGoalAnd = s.GlobalGoalAnd;
  t.TagCount = s.TagCount;
  t.StringCount = s.StringCount;
  t.QuestionCount = s.QuestionCount;
  t.EventCount = s.EventCount;
  t.RunningTime = s.RunningTime;
  t.RunningTimeSet = s.RunningTimeSet;
  mission.imageSize = s.imageSize;
  mission.tailLost = s.tailLost;
}

// All N slots are compared, also those past the table's count, so applying the changes restores
// what unused slots held. The index is kept in one byte, which limits a table to 256 slots.
template <class T, size_t N>
std::vector<MissionDelta::Change<T>> ChangesOf(const std::array<T, N>& before, const std::array<T, N>& after) {
  std::vector<MissionDelta::Change<T>> changes;
  for (size_t i = 0; i < N; ++i)
    if (!(before[i] == after[i])) changes.push_back({static_cast<uint8_t>(i), before[i], after[i]});
  return changes;
}

// Slots not listed are left alone, so the table must already be in the state at the other end of
// the change.
template <class T, size_t N>
void ApplyChanges(std::array<T, N>& table, const std::vector<MissionDelta::Change<T>>& changes, bool forward) {
  for (const auto& change : changes) table[change.index] = forward ? change.after : change.before;
}

// Counts only memory outside the string object. A capacity up to 15 is taken as stored inside the
// object, which sizeof already covers; a capacity of 31 counts as 32 with its zero byte.
size_t StringBytes(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

size_t RecordBytes(const TGroupRecord& g) {
  return StringBytes(g.Name) + StringBytes(g.Cargo) + StringBytes(g.SpecialCargo);
}
size_t RecordBytes(const TMessageRecord& m) { return StringBytes(m.Text); }
size_t RecordBytes(const TBriefingEvent&) { return 0; }
size_t RecordBytes(const std::string& text) { return StringBytes(text); }

// Uses the capacity, not the size, because the spare elements of the vector take memory too. The
// RecordBytes overloads add the text memory of both values of each change.
template <class T>
size_t ChangeBytes(const std::vector<MissionDelta::Change<T>>& changes) {
  size_t bytes = changes.capacity() * sizeof(MissionDelta::Change<T>);
  for (const auto& change : changes) bytes += RecordBytes(change.before) + RecordBytes(change.after);
  return bytes;
}

using Bytes = TMissionImage::Bytes;

// The ranges where `before` and `after` differ in [from, to), the same offsets on both sides.
void AlignedRanges(const Bytes& before, const Bytes& after, int from, int to,
                   std::vector<MissionDelta::ImageRange>& ranges) {
  int i = from;
  while (i < to) {
    while (i < to && before[static_cast<size_t>(i)] == after[static_cast<size_t>(i)]) ++i;
    if (i == to) break;
    const int start = i;
    int end = i + 1;  // one past the last differing byte so far
    // The limit moves along with end, so one range can chain over many short gaps. After a
    // difference at 100, one at 110 is joined and end becomes 111; the next is joined up to 126,
    // while one at 127 starts a new range.
    for (int j = end; j < to && j < end + kJoinGap; ++j)
      if (before[static_cast<size_t>(j)] != after[static_cast<size_t>(j)]) end = j + 1;
    ranges.push_back({start, std::vector<uint8_t>(before.begin() + start, before.begin() + end),
                      std::vector<uint8_t>(after.begin() + start, after.begin() + end)});
    i = end;
  }
}

MissionDelta::ImageEdit ImageEditOf(const MissionSnapshot& b, const MissionSnapshot& a) {
  MissionDelta::ImageEdit edit;
  const Bytes& before = *b.image;
  const Bytes& after = *a.image;
  constexpr int N = layout::kImageCapacity;
  const int n = std::clamp(b.imageSize, 0, N);
  const int m = std::clamp(a.imageSize, 0, N);
  // With equal sizes nothing moved, so the whole buffer is compared in place, including the bytes
  // past the mission's end. The middle, the move and the gap stay empty.
  if (n == m) {
    AlignedRanges(before, after, 0, N, edit.ranges);
    return edit;
  }
  // The mission grew or shrank: the bytes after the inserted or deleted part moved. They are found
  // from the ends of the two missions; what lies before them is compared in place.
  const int shorter = std::min(n, m);
  // Counts the equal bytes backwards from each mission's own end. If 292 bytes go in at 1000 of a
  // 2000-byte mission and the tail matches for 1000 bytes, endBefore is 1000 and endAfter 1292:
  // the move is from 1000 to 1292.
  int tail = 0;
  while (tail < shorter && before[static_cast<size_t>(n - 1 - tail)] == after[static_cast<size_t>(m - 1 - tail)])
    ++tail;
  const int endBefore = n - tail;
  const int endAfter = m - tail;
  // The smaller of the two ends, so the middle is empty on the shorter side and as long as the
  // size difference on the other. In the example above, middleBefore is empty and middleAfter
  // holds 292 bytes.
  const int head = std::min(endBefore, endAfter);
  AlignedRanges(before, after, 0, head, edit.ranges);
  edit.middleAt = head;
  edit.middleBefore.assign(before.begin() + head, before.begin() + endBefore);
  edit.middleAfter.assign(after.begin() + head, after.begin() + endAfter);
  edit.movedBefore = endBefore;
  edit.movedAfter = endAfter;
  edit.movedLength = tail;
  // Past the longer mission both buffers hold what they held, in place.
  const int longer = std::max(n, m);
  std::vector<MissionDelta::ImageRange> past;
  AlignedRanges(before, after, longer, N, past);
  // Between the two ends: the side on which the mission is shorter keeps bytes there that the
  // other side's mission covers.
  if (m > n)
    edit.gap.assign(before.begin() + n, before.begin() + m);
  else
    edit.gap.assign(after.begin() + m, after.begin() + n);
  // Added after the ranges of the head, which keeps the list in offset order.
  edit.ranges.insert(edit.ranges.end(), past.begin(), past.end());
  return edit;
}

void ApplyImageEdit(Bytes& image, int sizeFrom, int sizeTo, const MissionDelta::ImageEdit& edit, bool forward) {
  const int from = forward ? edit.movedBefore : edit.movedAfter;
  const int to = forward ? edit.movedAfter : edit.movedBefore;
  // The move comes first, while its source bytes are intact: going from 1000 to 1292, the middle
  // would otherwise overwrite the first 292 of them. Source and destination can overlap, hence
  // memmove.
  if (edit.movedLength > 0 && from != to)
    std::memmove(image.data() + to, image.data() + from, static_cast<size_t>(edit.movedLength));
  const std::vector<uint8_t>& middle = forward ? edit.middleAfter : edit.middleBefore;
  std::copy(middle.begin(), middle.end(), image.begin() + edit.middleAt);
  // The gap holds the shorter side's bytes between the two ends.
  if (!edit.gap.empty()) {
    // Needed only when the mission shrinks; when it grows, the middle and the move cover this
    // area. It must follow the move, which may still read from here: shrinking from 2292 to 2000
    // bytes, 2000-2291 are the last bytes moved.
    if (sizeTo < sizeFrom) std::copy(edit.gap.begin(), edit.gap.end(), image.begin() + sizeTo);
  }
  // These lie before the middle or past the longer mission, so the steps above neither read nor
  // write them.
  for (const auto& range : edit.ranges) {
    const std::vector<uint8_t>& bytes = forward ? range.after : range.before;
    std::copy(bytes.begin(), bytes.end(), image.begin() + range.offset);
  }
}

}  // namespace

// In the pair of scalars, first is before and second is after; Apply and the queries rely on that.
// Tables are compared slot by slot, so an inserted group also makes the later groups that shifted
// count as changed.
MissionDelta MissionDelta::Between(const MissionSnapshot& before, const MissionSnapshot& after) {
  MissionDelta delta;
  delta.m_scalars = {ScalarsOf(before), ScalarsOf(after)};
  const MissionTables& b = before.tables;
  const MissionTables& a = after.tables;
  delta.m_groups = ChangesOf(b.GroupTable, a.GroupTable);
  delta.m_messages = ChangesOf(b.MessageTable, a.MessageTable);
  delta.m_events = ChangesOf(b.BriefingEvents, a.BriefingEvents);
  delta.m_completionTexts = ChangesOf(b.CompletionTexts, a.CompletionTexts);
  delta.m_factionNames = ChangesOf(b.FactionNames, a.FactionNames);
  delta.m_tags = ChangesOf(b.BriefingTags, a.BriefingTags);
  delta.m_strings = ChangesOf(b.BriefingStrings, a.BriefingStrings);
  delta.m_questions = ChangesOf(b.QuestionTexts, a.QuestionTexts);
  delta.m_image = ImageEditOf(before, after);
  return delta;
}

// The mission must be in the state the delta starts from in this direction, as only the
// differences are written. Both image sizes come from the delta's scalars, not from the mission.
void MissionDelta::Apply(MissionSnapshot& mission, bool forward) const {
  const MissionScalars& from = forward ? m_scalars.first : m_scalars.second;
  const MissionScalars& to = forward ? m_scalars.second : m_scalars.first;
  MissionTables& t = mission.tables;
  ApplyChanges(t.GroupTable, m_groups, forward);
  ApplyChanges(t.MessageTable, m_messages, forward);
  ApplyChanges(t.BriefingEvents, m_events, forward);
  ApplyChanges(t.CompletionTexts, m_completionTexts, forward);
  ApplyChanges(t.FactionNames, m_factionNames, forward);
  ApplyChanges(t.BriefingTags, m_tags, forward);
  ApplyChanges(t.BriefingStrings, m_strings, forward);
  ApplyChanges(t.QuestionTexts, m_questions, forward);
  ApplyImageEdit(*mission.image, from.imageSize, to.imageSize, m_image, forward);
  SetScalars(mission, to);
}

// The gap needs no test of its own: it is filled only when the sizes differ, and then the two
// moved positions differ as well.
bool MissionDelta::ImageChanged() const {
  return !m_image.ranges.empty() || !m_image.middleBefore.empty() || !m_image.middleAfter.empty() ||
         m_image.movedBefore != m_image.movedAfter;
}

bool MissionDelta::Empty() const {
  return m_scalars.first == m_scalars.second && m_groups.empty() && m_messages.empty() && m_events.empty() &&
         m_completionTexts.empty() && m_factionNames.empty() && m_tags.empty() && m_strings.empty() &&
         m_questions.empty() && !ImageChanged();
}

// The counts are compared besides the texts because a count can change while every slot stays
// equal, as when an empty text is added to a slot that was already empty.
bool MissionDelta::BriefingChanged() const {
  const MissionScalars& b = m_scalars.first;
  const MissionScalars& a = m_scalars.second;
  return !m_events.empty() || !m_tags.empty() || !m_strings.empty() || !m_questions.empty() ||
         b.EventCount != a.EventCount || b.RunningTime != a.RunningTime || b.RunningTimeSet != a.RunningTimeSet ||
         b.TagCount != a.TagCount || b.StringCount != a.StringCount || b.QuestionCount != a.QuestionCount;
}

// Ascending and without duplicates, as ChangesOf walks the table once. After a deletion the list
// can include a slot at or past the new GroupCount, so check an index before using it as a group.
std::vector<int> MissionDelta::Groups() const {
  std::vector<int> indexes;
  for (const auto& change : m_groups) indexes.push_back(change.index);
  return indexes;
}

std::vector<int> MissionDelta::Messages() const {
  std::vector<int> indexes;
  for (const auto& change : m_messages) indexes.push_back(change.index);
  return indexes;
}

// sizeof covers the vector objects themselves, and the sums add what they hold on the heap. The
// image vectors hold single bytes, so their capacity is already a byte count.
size_t MissionDelta::Bytes() const {
  size_t bytes = sizeof(MissionDelta) + ChangeBytes(m_groups) + ChangeBytes(m_messages) + ChangeBytes(m_events) +
                 ChangeBytes(m_completionTexts) + ChangeBytes(m_factionNames) + ChangeBytes(m_tags) +
                 ChangeBytes(m_strings) + ChangeBytes(m_questions);
  bytes += m_image.ranges.capacity() * sizeof(ImageRange);
  for (const auto& range : m_image.ranges) bytes += range.before.capacity() + range.after.capacity();
  bytes += m_image.middleBefore.capacity() + m_image.middleAfter.capacity() + m_image.gap.capacity();
  return bytes;
}

}  // namespace orlu::store
