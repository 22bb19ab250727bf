#include "store/mission_store.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "briefing/event_stream.h"
#include "store/file_io.h"
#include "store/mission_reader.h"

namespace orlu::store {

namespace L = layout;

namespace {

// Reads fields relative to the image's SectionBase, keeping the first failure and reading
// nothing after it, so a decoder reads as plain code and checks once per section.
class FieldReader {
 public:
  explicit FieldReader(TMissionImage& image) : m_image(image) {}

  void Base(int base) { m_image.SectionBase = static_cast<uint16_t>(base); }
  uint8_t Byte(int offset) { return Take(m_image.GetByte(static_cast<uint16_t>(offset)), uint8_t{0}); }
  int16_t Word(int offset) { return Take(m_image.GetWord(static_cast<uint16_t>(offset)), int16_t{0}); }
  std::string Text(int offset, int capacity) {
    std::string text = Take(m_image.GetZText(static_cast<uint16_t>(offset)), std::string{});
    if (text.size() > static_cast<size_t>(capacity)) text.resize(static_cast<size_t>(capacity));
    return text;
  }
  std::string FieldText(int offset, int width) {
    return Take(m_image.GetFieldText(static_cast<uint16_t>(offset), width), std::string{});
  }
  std::string Counted() { return Take(m_image.GetCountedRaw(), std::string{}); }
  void Fail(Error error) {
    if (!m_error) m_error = std::move(error);
  }
  [[nodiscard]] bool failed() const { return m_error.has_value(); }
  [[nodiscard]] Result<void> result() const { return m_error ? Result<void>(*m_error) : Result<void>(); }

 private:
  template <class T>
  T Take(Result<T> r, T fallback) {
    if (m_error) return fallback;
    if (!r) {
      m_error = r.error();
      return fallback;
    }
    return std::move(*r);
  }

  TMissionImage& m_image;
  std::optional<Error> m_error;
};

TTrigger ReadTrigger(FieldReader& in, int offset) {
  namespace T = L::trigger;
  TTrigger t;
  t.Condition = in.Byte(offset + T::kCondition);
  t.TargetType = in.Byte(offset + T::kTargetType);
  t.Target = in.Byte(offset + T::kTarget);
  t.Amount = in.Byte(offset + T::kAmount);
  return t;
}

void ReadGroup(FieldReader& in, TGroupRecord& g) {
  namespace G = L::group;
  g.Name = in.Text(G::kName, L::kNameCapacity);
  g.Cargo = in.Text(G::kCargo, L::kCargoCapacity);
  g.SpecialCargo = in.Text(G::kSpecialCargo, L::kCargoCapacity);
  g.SpecialCraft = in.Byte(G::kSpecialCraft);
  g.RandomSpecial = in.Byte(G::kRandomSpecial) == 1;
  g.CraftType = in.Byte(G::kCraftType);
  g.CraftCount = in.Byte(G::kCraftCount);
  g.Status = in.Byte(G::kStatus);
  g.Warhead = in.Byte(G::kWarhead);
  g.Beam = in.Byte(G::kBeam);
  g.Iff = in.Byte(G::kIff);
  g.PilotSkill = in.Byte(G::kPilotSkill);
  g.Markings = in.Byte(G::kMarkings);
  g.RespondsToOrders = in.Byte(G::kRespondsToOrders) == 1;
  g.Formation = in.Byte(G::kFormation);
  g.Supergroup = in.Byte(G::kSupergroup);
  g.Waves = in.Byte(G::kWaves);
  g.PlayerCraft = in.Byte(G::kPlayerCraft);
  g.ArrivalDifficulty = in.Byte(G::kArrivalDifficulty);
  g.ArrivalMinutes = in.Byte(G::kArrivalMinutes);
  g.ArrivalSeconds = in.Byte(G::kArrivalSeconds);
  g.ArrivalTrigger1 = ReadTrigger(in, G::kArrivalTrigger1);
  g.ArrivalTrigger2 = ReadTrigger(in, G::kArrivalTrigger2);
  g.DepartureTrigger = ReadTrigger(in, G::kDepartureTrigger);
  g.ArrivalMothership = in.Byte(G::kArrivalMothership);
  g.ArriveByHyperspace = in.Byte(G::kArriveByHyperspace) == 0;
  g.DepartureMothership = in.Byte(G::kDepartureMothership);
  g.DepartByHyperspace = in.Byte(G::kDepartByHyperspace) == 0;
  for (int k = 0; k < 3; ++k) {
    namespace O = L::order;
    const int o = G::kOrders + G::kOrderStride * k;
    TGroupOrder& order = g.Orders[static_cast<size_t>(k)];
    order.Order = in.Byte(o + O::kOrder);
    order.Speed = in.Byte(o + O::kSpeed);
    order.Wait = in.Byte(o + O::kWait);
    order.Repeat = in.Byte(o + O::kRepeat);
    order.Target1Type = in.Byte(o + O::kTarget1Type);
    order.Target1 = in.Byte(o + O::kTarget1);
    order.Target2Type = in.Byte(o + O::kTarget2Type);
    order.Target2 = in.Byte(o + O::kTarget2);
  }
  g.PrimaryCondition = in.Byte(G::kPrimaryCondition);
  g.PrimaryAmount = in.Byte(G::kPrimaryAmount);
  g.SecondaryCondition = in.Byte(G::kSecondaryCondition);
  g.SecondaryAmount = in.Byte(G::kSecondaryAmount);
  g.BonusCondition = in.Byte(G::kBonusCondition);
  g.BonusAmount = in.Byte(G::kBonusAmount);
  for (int j = 0; j < G::kWaypointCount; ++j) {
    TWaypoint& w = g.Waypoints[static_cast<size_t>(j)];
    w.X = in.Word(G::kWaypointX + 2 * j);
    w.Y = in.Word(G::kWaypointY + 2 * j);
    w.Z = in.Word(G::kWaypointZ + 2 * j);
    w.Enabled = in.Word(G::kWaypointEnabled + 2 * j) == 1;
  }
}

void ReadMessage(FieldReader& in, TMessageRecord& m) {
  namespace M = L::message;
  m.Text = in.FieldText(M::kText, L::kMessageCapacity);
  m.Triggers[0] = ReadTrigger(in, M::kTrigger1);
  m.Triggers[1] = ReadTrigger(in, M::kTrigger2);
}

// Why counted text `index`, whose length word is at text-area offset `at`, cannot be read.
std::string CountedTextFault(const TMissionImage& image, int index, uint16_t at) {
  const std::string text = "text " + std::to_string(index);
  auto length = image.GetWord(at);
  if (!length) return text + " starts past byte " + GroupedNumber(L::kLastIndex);
  const auto claimed = static_cast<uint16_t>(*length);
  if (claimed > L::kQuestionCapacity)
    return text + " claims " + GroupedNumber(claimed) + " bytes (at most " + GroupedNumber(L::kQuestionCapacity) + ")";
  return text + " of " + GroupedNumber(claimed) + " bytes runs past byte " + GroupedNumber(L::kLastIndex);
}

}  // namespace

std::string DecodedCountedText(int index, std::string raw) {
  if (auto zero = raw.find('\0'); zero != std::string::npos) raw.resize(zero);
  size_t capacity = L::kQuestionCapacity;
  if (index < L::kTagCount) {
    capacity = L::kTagCapacity;
  } else if (index < L::kTagCount + L::kStringCount) {
    capacity = L::kStringCapacity;
  }
  if (raw.size() > capacity) raw.resize(capacity);
  return raw;
}

TGroupRecord DecodeGroupRecord(const GroupBytes& bytes) {
  // The record lies at the start of an image of its own, so every field read stays inside it.
  const auto image = std::make_unique<TMissionImage>();
  std::copy(bytes.begin(), bytes.end(), image->bytes().begin());
  FieldReader in(*image);
  in.Base(0);
  TGroupRecord record;
  ReadGroup(in, record);
  return record;
}

Result<void> ParseMission(TMissionImage& image, MissionTables& t) {
  FieldReader in(image);
  in.Base(0);
  const int16_t groups = in.Word(L::header::kGroupCount);
  const int16_t messages = in.Word(L::header::kMessageCount);
  if (in.failed()) return in.result();
  if (groups < 0 || groups > L::kMaxGroups)
    return RangeCheckError("the file claims " + GroupedNumber(groups) + " flight groups (at most 51)");
  if (messages < 0 || messages > L::kMaxMessages)
    return RangeCheckError("the file claims " + GroupedNumber(messages) + " messages (at most 20)");
  t.GroupCount = groups;
  t.MessageCount = static_cast<uint8_t>(messages);
  const int n = groups;
  const int m = messages;

  in.Base(L::header::kFactionNames);
  for (int k = 0; k < 3; ++k)
    t.FactionNames[static_cast<size_t>(k)] = in.Text(L::header::kFactionStride * k, L::kFactionCapacity);

  // Where a field that cannot be read lies, for the reason of the refusal.
  auto past = [&](const std::string& section) {
    return in.result().error().Within(section + " runs past byte " + GroupedNumber(L::kLastIndex));
  };
  if (in.failed()) return past("the faction names");
  for (int i = 0; i < n; ++i) {
    in.Base(L::GroupStart(i));
    ReadGroup(in, t.GroupTable[static_cast<size_t>(i)]);
    if (in.failed()) return past("flight group " + std::to_string(i));
  }
  for (int j = 0; j < m; ++j) {
    in.Base(L::MessageStart(n, j));
    ReadMessage(in, t.MessageTable[static_cast<size_t>(j)]);
    if (in.failed()) return past("message " + std::to_string(j));
  }
  for (int k = 0; k < L::goalset::kSetCount; ++k) {
    in.Base(L::GoalSetStart(n, m, k));
    t.GlobalGoalTriggers[static_cast<size_t>(k)][0] = ReadTrigger(in, L::goalset::kTrigger1);
    t.GlobalGoalTriggers[static_cast<size_t>(k)][1] = ReadTrigger(in, L::goalset::kTrigger2);
    t.GlobalGoalAnd[static_cast<size_t>(k)] = in.Byte(L::goalset::kAndFlag) == 0;
  }
  if (in.failed()) return past("the global goals");
  in.Base(L::header::kCompletionTexts);
  for (int k = 0; k < 6; ++k)
    t.CompletionTexts[static_cast<size_t>(k)] = in.Text(L::header::kCompletionStride * k, L::kCompletionCapacity);
  if (in.failed()) return past("the completion texts");

  in.Base(L::TextAreaStart(n, m));
  image.TextCursor = 0;
  t.TagCount = t.StringCount = 0;
  t.QuestionCount.fill(0);
  for (int i = 0; i < L::kTextCount; ++i) {
    const uint16_t at = image.TextCursor;
    std::string text = DecodedCountedText(i, in.Counted());
    if (in.failed()) return in.result().error().Within(CountedTextFault(image, i, at));
    if (i < L::kTagCount) {
      t.TagCount += text.empty() ? 0 : 1;
      t.BriefingTags[static_cast<size_t>(i)] = std::move(text);
    } else if (i < L::kTagCount + L::kStringCount) {
      t.StringCount += text.empty() ? 0 : 1;
      t.BriefingStrings[static_cast<size_t>(i - L::kTagCount)] = std::move(text);
    } else {
      const int q = i - L::kTagCount - L::kStringCount;
      t.QuestionCount[static_cast<size_t>(q / 5)] += text.empty() ? 0 : 1;
      t.QuestionTexts[static_cast<size_t>(q)] = std::move(text);
    }
  }

  in.Base(L::BriefingStart(n, m));
  t.RunningTime = static_cast<uint16_t>(in.Word(L::briefing::kRunningTime));
  if (in.failed()) return in.result();
  auto events = briefing::DecodeEvents(image, t.BriefingEvents);
  if (!events) return events.error();
  t.EventCount = *events;
  return {};
}

bool MissionSnapshot::SameMission(const MissionSnapshot& other) const {
  return imageSize == other.imageSize && tailLost == other.tailLost && *image == *other.image && tables == other.tables;
}

MissionSnapshot MissionStore::TakeSnapshot() const {
  return MissionSnapshot{*m_tables, std::make_unique<TMissionImage::Bytes>(m_image.bytes()), m_imageSize, m_tailLost,
                         m_currentGroup};
}

void MissionStore::RestoreSnapshot(const MissionSnapshot& snapshot) {
  *m_tables = snapshot.tables;
  m_image.bytes() = *snapshot.image;
  m_imageSize = snapshot.imageSize;
  m_tailLost = snapshot.tailLost;
  m_currentGroup = snapshot.currentGroup;
}

MissionStore::MissionStore() : m_tables(std::make_unique<MissionTables>()) { NewMission(); }

namespace {

// A load failure names the file (without its folder, as the caption does) before the reason.
Error LoadError(const Error& error, const std::string& fileName) {
  const std::string name = std::filesystem::path(fileName).filename().string();
  return name.empty() ? error : error.Within(name);
}

}  // namespace

Result<void> MissionStore::LoadMissionFile(const std::string& fileName) {
  auto bytes = ReadWholeFile(fileName, L::kImageCapacity);
  if (!bytes) return LoadError(bytes.error(), fileName);
  return LoadMissionBytes(*bytes, fileName);
}

Result<void> MissionStore::LoadMissionBytes(std::span<const uint8_t> bytes, const std::string& fileName) {
  if (bytes.size() > static_cast<size_t>(L::kImageCapacity)) {
    const Error tooLarge = RangeCheckError("the file holds " + GroupedNumber(static_cast<int64_t>(bytes.size())) +
                                           " bytes (at most " + GroupedNumber(L::kImageCapacity) + ")");
    return LoadError(tooLarge, fileName);
  }
  // Read into a zero-filled second buffer and fresh tables; the current mission is replaced
  // only once the whole file has decoded.
  m_scratch.Clear();
  std::copy(bytes.begin(), bytes.end(), m_scratch.bytes().begin());
  auto fresh = std::make_unique<MissionTables>();
  if (auto parsed = ParseMission(m_scratch, *fresh); !parsed) return LoadError(parsed.error(), fileName);
  std::swap(m_image, m_scratch);
  m_tables = std::move(fresh);
  m_imageSize = static_cast<int>(bytes.size());
  m_fileName = fileName;
  m_tailLost = false;
  return {};
}

namespace {

// Moves image bytes [from, end) by `distance`, dropping what would pass the image's last index.
// Bytes a move down leaves behind become zero, so a short mission never reads stale bytes there.
void ShiftImage(TMissionImage::Bytes& bytes, int from, int end, int distance) {
  end = std::min(end, L::kImageCapacity);
  if (from >= end) return;
  const int to = from + distance;
  const int count = std::min(end, L::kImageCapacity - distance) - from;
  if (count > 0) std::memmove(bytes.data() + to, bytes.data() + from, static_cast<size_t>(count));
  // Everything from the moved bytes' new end on is left behind, including removed bytes below
  // `from` that a short move did not cover.
  if (distance < 0) std::fill(bytes.begin() + (end + distance), bytes.begin() + end, uint8_t{0});
}

}  // namespace

Result<void> MissionStore::CheckInsertion(int count, int capacity, int recordSize) const {
  if (count >= capacity) return RangeCheckError();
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
  if (t.GroupCount == 0 || p < 0 || p > t.GroupCount) p = t.GroupCount;
  std::move_backward(t.GroupTable.begin() + p, t.GroupTable.begin() + t.GroupCount,
                     t.GroupTable.begin() + t.GroupCount + 1);
  t.GroupTable[static_cast<size_t>(p)] = NewGroupRecord();

  const int at = L::GroupStart(p);
  if (m_imageSize + L::group::kSize > L::kImageCapacity) m_tailLost = true;
  ShiftImage(m_image.bytes(), at, m_imageSize, L::group::kSize);
  const GroupBytes fresh = NewGroupBytes();
  std::copy_n(fresh.begin(), std::min<int>(L::group::kSize, L::kImageCapacity - at), m_image.bytes().begin() + at);
  ++t.GroupCount;
  m_imageSize += L::group::kSize;
  return {};
}

void MissionStore::DeleteGroupRecord() {
  MissionTables& t = *m_tables;
  const int c = m_currentGroup;
  if (c < 0 || c >= t.GroupCount || t.GroupCount == 0) return;
  std::move(t.GroupTable.begin() + c + 1, t.GroupTable.begin() + t.GroupCount, t.GroupTable.begin() + c);
  const int b = L::GroupStart(c);
  ShiftImage(m_image.bytes(), b + L::group::kSize, m_imageSize, -L::group::kSize);
  --t.GroupCount;
  m_imageSize -= L::group::kSize;
}

GroupBytes MissionStore::GroupRecordBytes(int index) const {
  GroupBytes bytes{};
  if (index < 0 || index >= m_tables->GroupCount) return bytes;
  const auto& image = m_image.bytes();
  std::copy_n(image.begin() + L::GroupStart(index), L::group::kSize, bytes.begin());
  return bytes;
}

Result<void> MissionStore::ReplaceGroupRecord(int index, const TGroupRecord& record, const GroupBytes& bytes) {
  if (index < 0 || index >= m_tables->GroupCount) return RangeCheckError();
  m_tables->GroupTable[static_cast<size_t>(index)] = record;
  std::copy(bytes.begin(), bytes.end(), m_image.bytes().begin() + L::GroupStart(index));
  return {};
}

void MissionStore::MessageImageShift(int p, int d) {
  const int a = L::MessageStart(m_tables->GroupCount, p);
  if (d > 0) {
    if (m_imageSize + L::message::kSize > L::kImageCapacity) m_tailLost = true;
    ShiftImage(m_image.bytes(), a, m_imageSize, L::message::kSize);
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
  m_tables = std::move(fresh);
  m_fileName = kUntitled;
  // A zero image holds an empty mission; building it gives the new mission's bytes, so nothing of
  // a mission opened before can reach a new one.
  m_image.Clear();
  m_imageSize = L::kEmptyMissionSize;
  m_tailLost = false;
  auto built = BuildImage();
  (void)built;  // the defaults lie within every limit
}

}  // namespace orlu::store
