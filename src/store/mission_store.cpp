#include "store/mission_store.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "store/event_stream.h"
#include "store/file_io.h"
#include "store/mission_reader.h"
#include "store/record_fields.h"

namespace orlu::store {

namespace L = layout;

namespace {

// Field extents: the bytes a decoder reads of each record, checked once when it is entered.
constexpr int kGroupExtent = fields::Extent<TGroupRecord>(fields::kGroupFields);                        // 288
constexpr int kMessageExtent = fields::Extent<TMessageRecord>(fields::kMessageFields);                  // 72
constexpr int kGoalSetExtent = fields::Extent<fields::GoalSet<MissionTables>>(fields::kGoalSetFields);  // 26

// A text field into `into`, reusing its buffer; false when no zero byte ends it before the image's
// end.
// `text` into `into`, reusing its buffer. Clearing and appending copies the bytes without the
// overlap checks of a general assignment: the text always lies in the image, never in `into`.
void AssignText(std::string& into, std::string_view text) {
  into.clear();
  into.append(text);
}

// Inlined, so that each field's capacity is a constant its search unrolls to.
[[gnu::always_inline]] inline bool ReadText(ImageSection in, int offset, int capacity, std::string& into) {
  const auto text = in.ZText(offset, capacity);
  if (!text) return false;
  AssignText(into, *text);
  return true;
}

template <class Table, class R>
bool ReadFields(ImageSection in, int base, const Table& table, R& record);

// Each reads one field of `record` from the section's bytes at `base` plus the field's offset;
// false when a text does not end before the image's end.
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::ByteField<A>& f, R& record) {
  A::Of(record) = in.Byte(base + f.offset);
  return true;
}
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::FlagField<A>& f, R& record) {
  A::Of(record) = in.Byte(base + f.offset) == f.trueByte;
  return true;
}
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::WordField<A>& f, R& record) {
  A::Of(record) = in.Word(base + f.offset);
  return true;
}
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::EnabledField<A>& f, R& record) {
  A::Of(record) = in.Word(base + f.offset) == 1;
  return true;
}
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::TextField<A>& f, R& record) {
  return ReadText(in, base + f.offset, f.capacity, A::Of(record));
}
template <class A, class R>
bool ReadField(ImageSection in, int base, const fields::OwnTextField<A>& f, R& record) {
  AssignText(A::Of(record), in.FieldText(base + f.offset, f.width));
  return true;
}
template <class A, class Fields, class R>
bool ReadField(ImageSection in, int base, const fields::EachField<A, Fields>& f, R& record) {
  auto& elements = A::Of(record);
  bool read = true;
  for (size_t i = 0; i < elements.size(); ++i)
    read &= ReadFields(in, base + f.offset + f.stride * static_cast<int>(i), f.fields, elements[i]);
  return read;
}

template <class Table, class R, size_t... I>
bool ReadEach(ImageSection in, int base, const Table& table, R& record, std::index_sequence<I...>) {
  return (ReadField(in, base, std::get<I>(table), record) & ...);
}

// Reads every field of `table` into `record`; false when a text of it does not end before the
// image's end.
template <class Table, class R>
bool ReadFields(ImageSection in, int base, const Table& table, R& record) {
  return ReadEach(in, base, table, record, fields::Indexes<Table>{});
}

// A record slot the mission does not use, as fresh tables hold it; its texts keep their buffers.
template <class Record, class Table>
void ResetKeepingBuffers(Record& record, const Table& table) {
  Record fresh;
  fields::ForEach(table, [&](const auto& f) {
    if constexpr (
        requires { f.capacity; } || requires { f.width; }) {
      using A = typename std::remove_cvref_t<decltype(f)>::Access;
      A::Of(record).clear();
      std::swap(A::Of(fresh), A::Of(record));
    }
  });
  record = std::move(fresh);
}

// Why counted text `index`, whose length word is at absolute index `at`, cannot be read.
std::string CountedTextFault(const TMissionImage::Bytes& bytes, int index, int at) {
  // The tests below follow the order of those in ReadCountedText, so the last return can take the
  // one reason that is left.
  const std::string text = "text " + std::to_string(index);
  if (at + 1 > L::kLastIndex) return text + " starts past byte " + GroupedNumber(L::kLastIndex);
  // Read unsigned so that the message shows the number as stored: FF FF is reported as 65535,
  // where ReadCountedText sees -1. Both readings are refused.
  const auto claimed =
      static_cast<uint16_t>(bytes[static_cast<size_t>(at)] | (bytes[static_cast<size_t>(at) + 1] << 8));
  if (claimed > L::kQuestionCapacity)
    return text + " claims " + GroupedNumber(claimed) + " bytes (at most " + GroupedNumber(L::kQuestionCapacity) + ")";
  return text + " of " + GroupedNumber(claimed) + " bytes runs past byte " + GroupedNumber(L::kLastIndex);
}

// Maps the running index of a counted text to its table: tags first, then briefing strings, then
// questions. With 32 tags and 32 strings, index 70 is QuestionTexts[6]. CountedTextCapacity splits
// the range at the same bounds, and the two must agree.
std::string& TableText(MissionTables& t, int index) {
  if (index < L::kTagCount) return t.BriefingTags[static_cast<size_t>(index)];
  if (index < L::kTagCount + L::kStringCount) return t.BriefingStrings[static_cast<size_t>(index - L::kTagCount)];
  return t.QuestionTexts[static_cast<size_t>(index - L::kTagCount - L::kStringCount)];
}

}  // namespace

int CountedTextCapacity(int index) {
  if (index < L::kTagCount) return L::kTagCapacity;
  if (index < L::kTagCount + L::kStringCount) return L::kStringCapacity;
  return L::kQuestionCapacity;
}

std::string_view DecodedCountedText(int index, std::string_view raw) {
  const uint8_t* begin = reinterpret_cast<const uint8_t*>(raw.data());
  if (const uint8_t* zero = FindZero(begin, raw.size())) raw = raw.substr(0, static_cast<size_t>(zero - begin));
  return raw.substr(0, std::min(raw.size(), static_cast<size_t>(CountedTextCapacity(index))));
}

// Precondition: at is not negative. With the word 05 00 at index 1000, raw covers 1002 to 1006 and
// end is 1007, where the next length word starts. The view in raw lasts as long as the buffer
// does.
std::optional<CountedText> ReadCountedText(const TMissionImage::Bytes& bytes, int at) {
  if (at + 1 > L::kLastIndex) return std::nullopt;
  // The cast to a signed word turns lengths from 0x8000 up into negative numbers, which the next
  // test refuses.
  const int length = static_cast<int16_t>(bytes[static_cast<size_t>(at)] | (bytes[static_cast<size_t>(at) + 1] << 8));
  if (length < 0 || length > L::kQuestionCapacity) return std::nullopt;
  if (length > 0 && at + 2 + length - 1 > L::kLastIndex) return std::nullopt;
  return CountedText{
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + at + 2, static_cast<size_t>(length)),
      at + 2 + length};
}

TGroupRecord DecodeGroupRecord(const GroupBytes& bytes) {
  // The record lies at the start of an image of its own, so every field read stays inside it.
  const auto image = std::make_unique<TMissionImage>();
  std::copy(bytes.begin(), bytes.end(), image->bytes().begin());
  TGroupRecord record;
  // The record's bytes are all there.
  (void)ReadFields(ImageSection(image->bytes().data(), 0), 0, fields::kGroupFields, record);
  return record;
}

Result<void> ParseMission(TMissionImage& image, MissionTables& t) {
  // Where a field that cannot be read lies, for the reason of the refusal.
  auto past = [](const std::string& section) {
    return RangeCheckError(section + " runs past byte " + GroupedNumber(L::kLastIndex));
  };
  const auto header = image.Enter(0, L::header::kSize);
  if (!header) return RangeCheckError();
  const int16_t groups = header->Word(L::header::kGroupCount);
  const int16_t messages = header->Word(L::header::kMessageCount);
  if (groups < 0 || groups > L::kMaxGroups)
    return RangeCheckError("the file claims " + GroupedNumber(groups) + " flight groups (at most 51)");
  if (messages < 0 || messages > L::kMaxMessages)
    return RangeCheckError("the file claims " + GroupedNumber(messages) + " messages (at most 20)");
  t.GroupCount = groups;
  t.MessageCount = static_cast<uint8_t>(messages);
  const int n = groups;
  const int m = messages;

  const char* unread = nullptr;
  fields::ForEach(fields::kHeaderFields, [&](const auto& f) {
    if (unread == nullptr && !ReadField(*header, 0, f, t)) unread = f.key;
  });
  if (unread != nullptr)
    return past(std::string_view(unread) == "FactionNames" ? "the faction names" : "the completion texts");
  for (int i = 0; i < n; ++i) {
    const auto group = image.Enter(L::GroupStart(i), kGroupExtent);
    if (!group || !ReadFields(*group, 0, fields::kGroupFields, t.GroupTable[static_cast<size_t>(i)]))
      return past("flight group " + std::to_string(i));
  }
  for (int i = n; i < L::kMaxGroups; ++i)
    ResetKeepingBuffers(t.GroupTable[static_cast<size_t>(i)], fields::kGroupFields);
  for (int j = 0; j < m; ++j) {
    const auto message = image.Enter(L::MessageStart(n, j), kMessageExtent);
    if (!message) return past("message " + std::to_string(j));
    (void)ReadFields(*message, 0, fields::kMessageFields, t.MessageTable[static_cast<size_t>(j)]);  // no text runs on
  }
  for (int j = m; j < L::kMaxMessages; ++j)
    ResetKeepingBuffers(t.MessageTable[static_cast<size_t>(j)], fields::kMessageFields);
  for (size_t k = 0; k < L::goalset::kSetCount; ++k) {
    const auto set = image.Enter(L::GoalSetStart(n, m, static_cast<int>(k)), kGoalSetExtent);
    if (!set) return past("the global goals");
    auto goals = fields::GoalSetOf(t, k);
    (void)ReadFields(*set, 0, fields::kGoalSetFields, goals);  // bytes and triggers only
  }

  t.TagCount = t.StringCount = 0;
  t.QuestionCount.fill(0);
  int at = L::TextAreaStart(n, m);
  for (int i = 0; i < L::kTextCount; ++i) {
    const auto stored = ReadCountedText(image.bytes(), at);
    if (!stored) return RangeCheckError(CountedTextFault(image.bytes(), i, at));
    const std::string_view text = DecodedCountedText(i, stored->raw);
    AssignText(TableText(t, i), text);
    const int filled = text.empty() ? 0 : 1;
    if (i < L::kTagCount) {
      t.TagCount += filled;
    } else if (i < L::kTagCount + L::kStringCount) {
      t.StringCount += filled;
    } else {
      t.QuestionCount[static_cast<size_t>((i - L::kTagCount - L::kStringCount) / 5)] += static_cast<int16_t>(filled);
    }
    at = stored->end;
  }

  const auto block = image.Enter(L::BriefingStart(n, m), 2);
  if (!block) return RangeCheckError();
  t.RunningTime = static_cast<uint16_t>(block->Word(L::briefing::kRunningTime));
  t.RunningTimeSet = false;
  // Parameter words an event's command does not take read as in fresh tables.
  static_assert(std::is_trivially_copyable_v<TBriefingEvent>);
  std::memset(static_cast<void*>(t.BriefingEvents.data()), 0, sizeof(t.BriefingEvents));  // fresh events are all zero
  image.SectionBase = static_cast<uint16_t>(L::BriefingStart(n, m));
  auto events = briefing::DecodeEvents(image, t.BriefingEvents);
  if (!events) return events.error();
  t.EventCount = *events;
  return {};
}

// The images are compared by content, not by pointer, so both snapshots need a buffer, as
// TakeSnapshot gives them; a default-constructed one has none.
bool MissionSnapshot::SameMission(const MissionSnapshot& other) const {
  return imageSize == other.imageSize && tailLost == other.tailLost && *image == *other.image && tables == other.tables;
}

MissionSnapshot MissionSnapshot::Copy() const {
  return MissionSnapshot{tables, std::make_unique<TMissionImage::Bytes>(*image), imageSize, tailLost, currentGroup};
}

MissionSnapshot MissionStore::TakeSnapshot() const {
  return MissionSnapshot{*m_tables, std::make_unique<TMissionImage::Bytes>(m_image.bytes()), m_imageSize, m_tailLost,
                         m_currentGroup};
}

void MissionStore::RestoreSnapshot(const MissionSnapshot& snapshot) {
  *m_tables = snapshot.tables;
  // The bytes are copied into the existing buffer, as the tables are into theirs, so the snapshot
  // stays whole and can be restored again. References from Tables() stay valid here, while a load
  // or NewMission puts another tables object in place.
  m_image.bytes() = *snapshot.image;
  m_imageSize = snapshot.imageSize;
  m_tailLost = snapshot.tailLost;
  m_currentGroup = snapshot.currentGroup;
}

MissionStore::MissionStore() : m_tables(std::make_unique<MissionTables>()) { NewMission(); }

namespace {

// A load failure names the file (without its folder, as the caption does) before the reason.
Error LoadError(const Error& error, const std::string& fileName) { return WithFileName(error, fileName); }

}  // namespace

Result<void> MissionStore::LoadMissionFile(const std::string& fileName) {
  auto bytes = ReadWholeFile(fileName, L::kImageCapacity);
  if (!bytes) return LoadError(bytes.error(), fileName);
  return LoadMissionBytes(*bytes, fileName);
}

Result<void> MissionStore::LoadMissionBytes(std::span<const uint8_t> bytes, const std::string& fileName) {
  // This has to come before the copy, which would otherwise write past the end of the fixed
  // buffer.
  if (bytes.size() > static_cast<size_t>(L::kImageCapacity)) {
    const Error tooLarge = RangeCheckError("the file holds " + GroupedNumber(static_cast<int64_t>(bytes.size())) +
                                           " bytes (at most " + GroupedNumber(L::kImageCapacity) + ")");
    return LoadError(tooLarge, fileName);
  }
  // Read into the second buffer and the spare tables; the current mission is replaced only once
  // the whole file has decoded. Bytes past the file's end read as zero, whatever the buffer held.
  auto& scratch = m_scratch.bytes();
  std::copy(bytes.begin(), bytes.end(), scratch.begin());
  // A file that ends early can still decode, because zero length words read as empty texts.
  // m_imageSize nevertheless records the real number of bytes.
  std::fill(scratch.begin() + static_cast<std::ptrdiff_t>(bytes.size()), scratch.end(), uint8_t{0});
  if (!m_spare) m_spare = std::make_unique<MissionTables>();
  if (auto parsed = ParseMission(m_scratch, *m_spare); !parsed) return LoadError(parsed.error(), fileName);
  // The swaps exchange buffer pointers instead of copying the contents, and leave the former
  // mission's buffers for the next load to reuse. The current group is not changed, so it may lie
  // past the new GroupCount; inserting and deleting groups both allow for that.
  std::swap(m_image, m_scratch);
  std::swap(m_tables, m_spare);
  m_imageSize = static_cast<int>(bytes.size());
  m_fileName = fileName;
  m_tailLost = false;
  return {};
}

namespace {

// Moves image bytes [from, end) by `distance`, dropping what would pass the image's last index.
// Bytes a move down leaves behind become zero, so a short mission never reads stale bytes there.
void ShiftImage(TMissionImage::Bytes& bytes, int from, int end, int distance) {
  // After bytes have been lost m_imageSize can exceed the buffer, so the end is clipped before it
  // is used as an index.
  end = std::min(end, L::kImageCapacity);
  if (from >= end) return;
  const int to = from + distance;
  // For a move up, bytes that would land past the buffer are left out: with 32001 bytes and a
  // distance of 292, those from index 31709 on are dropped. The opened gap keeps its old bytes,
  // and the caller must overwrite it.
  const int count = std::min(end, L::kImageCapacity - distance) - from;
  if (count > 0) std::memmove(bytes.data() + to, bytes.data() + from, static_cast<size_t>(count));
  // Everything from the moved bytes' new end on is left behind, including removed bytes below
  // `from` that a short move did not cover.
  if (distance < 0) std::fill(bytes.begin() + (end + distance), bytes.begin() + end, uint8_t{0});
}

}  // namespace

Result<void> MissionStore::CheckInsertion(int count, int capacity, int recordSize) const {
  if (count >= capacity) return RangeCheckError();
  // Measures what the next save would write, not the bytes now in the image. A mission of 31709
  // bytes can still take a 292-byte group, ending at exactly 32001.
  if (ComputeMissionSize() + recordSize > L::kImageCapacity) return RangeCheckError();
  return {};
}

Result<void> MissionStore::CheckGroupInsertion() const {
  return CheckInsertion(m_tables->GroupCount, L::kMaxGroups, L::group::kSize);
}

Result<void> MissionStore::CheckMessageInsertion() const {
  return CheckInsertion(m_tables->MessageCount, L::kMaxMessages, L::message::kSize);
}

Result<void> MissionStore::InsertGroupRecord() {
  MissionTables& t = *m_tables;
  if (auto room = CheckGroupInsertion(); !room) return room;
  int p = m_currentGroup;
  // With three groups and current group 1, the new record takes slot 1 and the old slots 1 and 2
  // become 2 and 3. An index outside the table appends instead.
  if (t.GroupCount == 0 || p < 0 || p > t.GroupCount) p = t.GroupCount;
  // Moving from the back keeps a record from being overwritten before it has moved. The slot at
  // GroupCount exists because the check above refused a full table.
  std::move_backward(t.GroupTable.begin() + p, t.GroupTable.begin() + t.GroupCount,
                     t.GroupTable.begin() + t.GroupCount + 1);
  t.GroupTable[static_cast<size_t>(p)] = NewGroupRecord();

  const int at = L::GroupStart(p);
  // The check above uses the size of the next save, while the shift works on the stored image,
  // which may be longer. Room for the one does not mean room for the other, so lost bytes are
  // noted here.
  if (m_imageSize + L::group::kSize > L::kImageCapacity) m_tailLost = true;
  ShiftImage(m_image.bytes(), at, m_imageSize, L::group::kSize);
  const GroupBytes fresh = NewGroupBytes();
  std::copy_n(fresh.begin(), std::min<int>(L::group::kSize, L::kImageCapacity - at), m_image.bytes().begin() + at);
  ++t.GroupCount;
  // Raised after the shift, which needs the old size as the end of the bytes to move.
  m_imageSize += L::group::kSize;
  return {};
}

void MissionStore::DeleteGroupRecord() {
  MissionTables& t = *m_tables;
  const int c = m_currentGroup;
  if (c < 0 || c >= t.GroupCount || t.GroupCount == 0) return;
  // The current group keeps its index and so names the group that moved up. After the last group
  // is deleted it equals GroupCount, where the next insertion appends.
  std::move(t.GroupTable.begin() + c + 1, t.GroupTable.begin() + t.GroupCount, t.GroupTable.begin() + c);
  const int b = L::GroupStart(c);
  // Moves what follows the record down over it, so the deleted group's bytes are replaced by those
  // of its successor.
  ShiftImage(m_image.bytes(), b + L::group::kSize, m_imageSize, -L::group::kSize);
  --t.GroupCount;
  m_imageSize -= L::group::kSize;
}

// An index without a group gives 292 zero bytes, not an error.
GroupBytes MissionStore::GroupRecordBytes(int index) const {
  GroupBytes bytes{};
  if (index < 0 || index >= m_tables->GroupCount) return bytes;
  const auto& image = m_image.bytes();
  std::copy_n(image.begin() + L::GroupStart(index), L::group::kSize, bytes.begin());
  return bytes;
}

// The record and its bytes are stored as given, without a test that they match. Where they differ,
// the table's value is what the next BuildImage writes.
Result<void> MissionStore::ReplaceGroupRecord(int index, const TGroupRecord& record, const GroupBytes& bytes) {
  if (index < 0 || index >= m_tables->GroupCount) return RangeCheckError();
  m_tables->GroupTable[static_cast<size_t>(index)] = record;
  std::copy(bytes.begin(), bytes.end(), m_image.bytes().begin() + L::GroupStart(index));
  return {};
}

// Just the sign of d is used; the distance is the size of one message record. The caller changes
// the table and MessageCount itself.
void MissionStore::MessageImageShift(int p, int d) {
  const int a = L::MessageStart(m_tables->GroupCount, p);
  if (d > 0) {
    if (m_imageSize + L::message::kSize > L::kImageCapacity) m_tailLost = true;
    ShiftImage(m_image.bytes(), a, m_imageSize, L::message::kSize);
    // The shift leaves old bytes in the gap, so they are cleared here to make the new record start
    // out empty.
    std::fill_n(m_image.bytes().begin() + a, std::min<int>(L::message::kSize, L::kImageCapacity - a), uint8_t{0});
    m_imageSize += L::message::kSize;
  } else {
    ShiftImage(m_image.bytes(), a + L::message::kSize, m_imageSize, -L::message::kSize);
    m_imageSize -= L::message::kSize;
  }
}

Result<void> MissionStore::InsertMessageRecord(int p) {
  MissionTables& t = *m_tables;
  if (p < 0 || p > t.MessageCount) return RangeCheckError();
  if (auto room = CheckMessageInsertion(); !room) return room;
  std::move_backward(t.MessageTable.begin() + p, t.MessageTable.begin() + t.MessageCount,
                     t.MessageTable.begin() + t.MessageCount + 1);
  t.MessageTable[static_cast<size_t>(p)] = NewMessageRecord();
  MessageImageShift(p, +L::message::kSize);
  ++t.MessageCount;
  return {};
}

void MissionStore::DeleteMessageRecord(int p) {
  MissionTables& t = *m_tables;
  if (p < 0 || p >= t.MessageCount) return;
  std::move(t.MessageTable.begin() + p + 1, t.MessageTable.begin() + t.MessageCount, t.MessageTable.begin() + p);
  // The move leaves the last slot behind, so it is reset to an empty message before the count
  // drops below it.
  t.MessageTable[static_cast<size_t>(t.MessageCount - 1)] = NewMessageRecord();
  MessageImageShift(p, -L::message::kSize);
  --t.MessageCount;
}

Result<void> MissionStore::MoveMessageRecord(int from, int to) {
  MissionTables& t = *m_tables;
  if (from < 0 || from >= t.MessageCount || to < 0 || to >= t.MessageCount) return RangeCheckError();
  if (from == to) return {};
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  auto records = t.MessageTable.begin();
  auto bytes = m_image.bytes().begin() + L::MessageStart(t.GroupCount, 0);
  constexpr int kSize = L::message::kSize;
  // One rotation of the records from `low` to `high`, and the same of their bytes.
  if (from < to) {
    // For messages A B C D, moving 1 to 3 rotates B C D into C D B; moving 3 to 1 in the other
    // branch gives D B C. The image bytes get the same rotation in steps of one record, and the
    // size does not change.
    std::rotate(records + low, records + low + 1, records + high + 1);
    std::rotate(bytes + kSize * low, bytes + kSize * (low + 1), bytes + kSize * (high + 1));
  } else {
    std::rotate(records + low, records + high, records + high + 1);
    std::rotate(bytes + kSize * low, bytes + kSize * high, bytes + kSize * (high + 1));
  }
  return {};
}

void MissionStore::NewMission() {
  auto fresh = std::make_unique<MissionTables>();
  MissionTables& t = *fresh;
  for (auto& set : t.GlobalGoalTriggers)
    for (auto& trigger : set) trigger = TTrigger{.Condition = 10};  // Indifferent
  t.GlobalGoalAnd.fill(false);                                      // OR
  t.QuestionTexts = DefaultQuestionTexts();
  t.QuestionCount = {3, 1, 2, 2};
  // The new tables must be in place before BuildImage, which encodes m_tables. References to the
  // former tables end here.
  m_tables = std::move(fresh);
  m_fileName = kUntitled;
  // A zero image holds an empty mission; building it gives the new mission's bytes, so nothing of
  // a mission opened before can reach a new one.
  m_image.Clear();
  // Set before BuildImage, so that the cleared image already stands for an empty mission of this
  // length when the defaults are encoded over it.
  m_imageSize = L::kEmptyMissionSize;
  m_tailLost = false;
  auto built = BuildImage();
  (void)built;  // the defaults lie within every limit
}

}  // namespace orlu::store
