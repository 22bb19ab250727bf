// Writing: the decoded tables back into the image, changing only what the edits changed.
//
// Every field is compared with what the image's bytes for it decode to at that moment and written
// only when they differ, section by section in file order (header, groups, messages, goal sets,
// texts, briefing; within a record in its table's order, record_fields.h), so that a text filling
// its field, whose zero byte lands on the next field, has that field written after it. Unchanged
// fields and every byte no field covers keep the bytes of the file as loaded.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "store/event_stream.h"
#include "store/file_io.h"
#include "store/mission_reader.h"
#include "store/mission_store.h"
#include "store/record_fields.h"

namespace orlu::store {

namespace L = layout;

// Lays out the counted texts at the mission's tail before any byte is written. PlanTextArea fills
// one piece for each text, in the order TableText numbers them, by walking the length words stored
// in the image and comparing each decoded text with the table's. BuildImage refuses a total that
// does not fit, then copies or rebuilds the pieces in that order. The `from` indexes point into
// the image as it stood when the plan was made, so a plan is good only until the text area or the
// counts change.
struct MissionStore::TextPlan {
  struct Piece {
    bool keep = false;  // the stored bytes (length word and text) are written back as they are
    int from = 0;       // absolute index of the stored length word
    int size = 0;       // bytes this text occupies when written
  };
  std::array<Piece, L::kTextCount> pieces{};
  int trailingFrom = 0;  // bytes after the last question text, kept after it
  int trailingSize = 0;
  int total = 0;  // the mission's length as it will be written
};

namespace {

// Maps a running text index to its table: tags first, then strings, then questions, which is the
// order the texts have in the file. The index must lie from 0 to kTextCount - 1, as nothing here
// checks it.
const std::string& TableText(const MissionTables& t, int index) {
  if (index < L::kTagCount) return t.BriefingTags[static_cast<size_t>(index)];
  if (index < L::kTagCount + L::kStringCount) return t.BriefingStrings[static_cast<size_t>(index - L::kTagCount)];
  return t.QuestionTexts[static_cast<size_t>(index - L::kTagCount - L::kStringCount)];
}

constexpr int kSecretQuestion = L::kTagCount + L::kStringCount + 5;  // the first secret-order briefing question

// Writes a field of one section only when the value differs from what its bytes decode to now.
// The save's limits are checked before any section is entered, and they keep every fixed section
// inside the image, so its fields are plain loads and stores.
class FieldWriter {
 public:
  FieldWriter(TMissionImage& image, int base) : m_at(image.bytes().data(), base) {}

  void Byte(int offset, uint8_t value) const {
    if (m_at.Byte(offset) != value) m_at.PutByte(offset, value);
  }
  // A flag read as `byte == trueByte`, written as trueByte or the other of 0 and 1.
  void Flag(int offset, bool value, uint8_t trueByte) const {
    if ((m_at.Byte(offset) == trueByte) != value)
      m_at.PutByte(offset, value ? trueByte : static_cast<uint8_t>(1 - trueByte));
  }
  void Word(int offset, int16_t value) const {
    if (m_at.Word(offset) != value) m_at.PutWord(offset, static_cast<uint16_t>(value));
  }
  void EnabledWord(int offset, bool value) const {
    if ((m_at.Word(offset) == 1) != value) m_at.PutWord(offset, value ? 1 : 0);
  }
  // A fixed text read back cut to `capacity`; an edited one is written with its zero byte, at
  // most `written` characters of it. The value holds no zero byte (the limits saw to it), so the
  // field reads as it when it holds its characters and then a zero byte: inside the field, or
  // for a value that fills it anywhere after.
  void Text(int offset, std::string_view value, int capacity, int written) const {
    const size_t length = value.size();
    const size_t width = static_cast<size_t>(capacity);
    if (length <= width && std::memcmp(m_at.data() + offset, value.data(), length) == 0 &&
        (length < width ? m_at.Byte(offset + static_cast<int>(length)) == 0 : m_at.ZeroFrom(offset + capacity)))
      return;
    m_at.PutZText(offset, value.substr(0, static_cast<size_t>(written)));
  }
  // A message text, read from its own field only, so that it and the triggers after it never
  // decode from the same bytes.
  void FieldText(int offset, std::string_view value, int width, int written) const {
    const size_t length = value.size();
    if (length <= static_cast<size_t>(width) && std::memcmp(m_at.data() + offset, value.data(), length) == 0 &&
        (length == static_cast<size_t>(width) || m_at.Byte(offset + static_cast<int>(length)) == 0))
      return;
    m_at.PutZText(offset, value.substr(0, static_cast<size_t>(written)));
  }

  // Every field of `table` in `record`, at `base` plus the field's offset, in the table's order.
  template <class Table, class R>
  void Fields(int base, const Table& table, const R& record) const {
    Each(*this, base, table, record, fields::Indexes<Table>{});
  }

  // Whether Fields could write anything of `record` over the `in` bytes, or a text of it holds a
  // zero byte. Most records of a save are unchanged, and telling so takes no branch per field:
  // every field's stored bytes are compared with the bytes Fields would write over bytes that read
  // as another value. Equal ones mean Fields would write nothing (a text's zero byte lands on a
  // later field, which compares itself: record_fields.h), and that the record's texts fit.
  template <class Table, class R>
  static bool Changed(const uint8_t* in, const Table& table, const R& record) {
    static_assert(fields::ZerosLandOnLaterFields<R, Table>);
    return Differs(in, table, record, fields::Indexes<Table>{}) != 0;
  }

 private:
  // Nonzero when a field's stored bytes at `in` differ from those it is written as.
  template <class Table, class R, size_t... I>
  static unsigned Differs(const uint8_t* in, const Table& table, const R& record, std::index_sequence<I...>) {
    return (Differ(in, std::get<I>(table), record) | ...);
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::ByteField<A>& f, const R& record) {
    return in[f.offset] ^ A::Of(record);
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::FlagField<A>& f, const R& record) {
    return in[f.offset] ^ (A::Of(record) ? f.trueByte : 1u - f.trueByte);
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::WordField<A>& f, const R& record) {
    return static_cast<uint16_t>(LoadWord(in + f.offset) ^ A::Of(record));
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::EnabledField<A>& f, const R& record) {
    return static_cast<uint16_t>(LoadWord(in + f.offset)) ^ (A::Of(record) ? 1u : 0u);
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::TextField<A>& f, const R& record) {
    return TextDiffers(in + f.offset, A::Of(record), static_cast<size_t>(f.capacity));
  }
  template <class A, class R>
  static unsigned Differ(const uint8_t* in, const fields::OwnTextField<A>& f, const R& record) {
    return TextDiffers(in + f.offset, A::Of(record), static_cast<size_t>(f.width));
  }
  template <class A, class Table, class R>
  static unsigned Differ(const uint8_t* in, const fields::EachField<A, Table>& f, const R& record) {
    const auto& elements = A::Of(record);
    unsigned differs = 0;
    for (size_t i = 0; i < elements.size(); ++i)
      differs |=
          Differs(in + f.offset + f.stride * static_cast<int>(i), f.fields, elements[i], fields::Indexes<Table>{});
    return differs;
  }
  // A text of a `width`-byte field is written as its characters and, when shorter, a zero byte.
  // A zero byte among the stored characters counts as a difference, so an equal text has none.
  static unsigned TextDiffers(const uint8_t* in, const std::string& value, size_t width) {
    const size_t length = value.size();
    if (length > width) return 1;
    const auto* chars = reinterpret_cast<const uint8_t*>(value.data());
    uint64_t differs = length < width ? in[length] : 0u;
    if (length >= 8) {
      // Eight bytes at a time, the last eight overlapping those before when the length is uneven.
      auto eight = [in, chars](size_t at) {
        constexpr uint64_t kOnes = 0x0101010101010101;
        uint64_t stored = 0;
        uint64_t typed = 0;
        std::memcpy(&stored, in + at, 8);
        std::memcpy(&typed, chars + at, 8);
        return (stored ^ typed) | ((stored - kOnes) & ~stored & (kOnes << 7));
      };
      size_t i = 0;
      for (; i + 8 <= length; i += 8) differs |= eight(i);
      if (i < length) differs |= eight(length - 8);
    } else {
      for (size_t i = 0; i < length; ++i) differs |= (in[i] ^ chars[i]) | (in[i] == 0 ? 1u : 0u);
    }
    return differs != 0 ? 1u : 0u;
  }

  // The walk takes the writer by value, so that its section stays in registers: a byte stored
  // through a pointer might otherwise have changed it, and it would be loaded again.
  template <class Table, class R, size_t... I>
  static void Each(const FieldWriter out, int base, const Table& table, const R& record, std::index_sequence<I...>) {
    (Field(out, base, std::get<I>(table), record), ...);
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::ByteField<A>& f, const R& record) {
    out.Byte(base + f.offset, A::Of(record));
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::FlagField<A>& f, const R& record) {
    out.Flag(base + f.offset, A::Of(record), f.trueByte);
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::WordField<A>& f, const R& record) {
    out.Word(base + f.offset, A::Of(record));
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::EnabledField<A>& f, const R& record) {
    out.EnabledWord(base + f.offset, A::Of(record));
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::TextField<A>& f, const R& record) {
    out.Text(base + f.offset, A::Of(record), f.capacity, f.capacity);
  }
  template <class A, class R>
  static void Field(const FieldWriter out, int base, const fields::OwnTextField<A>& f, const R& record) {
    out.FieldText(base + f.offset, A::Of(record), f.width, f.limit);
  }
  template <class A, class Table, class R>
  static void Field(const FieldWriter out, int base, const fields::EachField<A, Table>& f, const R& record) {
    const auto& elements = A::Of(record);
    for (size_t i = 0; i < elements.size(); ++i)
      Each(out, base + f.offset + f.stride * static_cast<int>(i), f.fields, elements[i], fields::Indexes<Table>{});
  }

  ImageSection m_at;
};

// Whether the stream in the briefing block reads, as DecodeEvents reads it, as exactly `events`.
bool StreamHolds(const ImageSection& block, std::span<const TBriefingEvent> events) {
  namespace B = L::briefing;
  constexpr int kStreamEnd = B::kStream + B::kStreamSize;  // first offset past the area
  int at = B::kStream;
  for (const auto& e : events) {
    if (at + 4 > kStreamEnd) return false;
    const int16_t time = block.Word(at);
    const int16_t code = block.Word(at + 2);
    if (time < 0 || code < 0 || static_cast<uint16_t>(time) == B::kEndTime) return false;
    if (static_cast<uint16_t>(time) != e.Time || static_cast<uint16_t>(code) != e.Code) return false;
    at += 4;
    const int params = briefing::ParameterCount(e.Code);
    if (at + 2 * params > kStreamEnd) return false;
    for (int p = 0; p < params; ++p)
      if (block.Word(at + 2 * p) != e.Params[static_cast<size_t>(p)]) return false;
    at += 2 * params;
  }
  return at + 2 <= kStreamEnd && static_cast<uint16_t>(block.Word(at)) == B::kEndTime;
}

bool FitsText(const std::string& text, int capacity) {
  return text.size() <= static_cast<size_t>(capacity) &&
         FindZero(reinterpret_cast<const uint8_t*>(text.data()), text.size()) == nullptr;
}

// Whether counted text `index` decodes from its stored bytes `raw` as `value`: the value's
// characters, none of them zero, followed by a zero byte, the end of the stored text or the
// text's capacity.
bool StoredAs(int index, std::string_view raw, std::string_view value) {
  const size_t length = value.size();
  const auto capacity = static_cast<size_t>(CountedTextCapacity(index));
  if (length > capacity || length > raw.size() || std::memcmp(raw.data(), value.data(), length) != 0) return false;
  if (std::memchr(value.data(), 0, length) != nullptr) return false;
  return length == raw.size() || raw[length] == '\0' || length == capacity;
}

// The groups and messages a save writes field by field; the others it leaves as they are.
struct ChangedRecords {
  std::array<bool, L::kMaxGroups> groups{};
  std::array<bool, L::kMaxMessages> messages{};
};

// Every limit a save checks before it writes a byte, but those of the counted texts, and which
// records changed. An unchanged record's texts fit (FieldWriter::Changed).
bool WithinLimits(const MissionTables& t, const TMissionImage& image, ChangedRecords& changed) {
  if (t.GroupCount < 0 || t.GroupCount > L::kMaxGroups || t.MessageCount > L::kMaxMessages) return false;
  if (t.EventCount < 0 || t.EventCount > L::briefing::kMaxEvents) return false;
  bool fits = true;
  auto texts = [&fits](const auto& table, const auto& record) {
    fields::ForEach(table, [&](const auto& f) {
      if constexpr (requires { f.capacity; }) {
        fits = fits && FitsText(std::remove_cvref_t<decltype(f)>::Access::Of(record), f.capacity);
      } else if constexpr (requires { f.width; }) {
        fits = fits && FitsText(std::remove_cvref_t<decltype(f)>::Access::Of(record), f.width);
      }
    });
  };
  const uint8_t* bytes = image.bytes().data();
  for (int i = 0; i < t.GroupCount; ++i) {
    const auto& group = t.GroupTable[static_cast<size_t>(i)];
    changed.groups[static_cast<size_t>(i)] =
        FieldWriter::Changed(bytes + L::GroupStart(i), fields::kGroupFields, group);
    if (changed.groups[static_cast<size_t>(i)]) texts(fields::kGroupFields, group);
  }
  for (int j = 0; j < t.MessageCount; ++j) {
    const auto& message = t.MessageTable[static_cast<size_t>(j)];
    changed.messages[static_cast<size_t>(j)] =
        FieldWriter::Changed(bytes + L::MessageStart(t.GroupCount, j), fields::kMessageFields, message);
    if (changed.messages[static_cast<size_t>(j)]) texts(fields::kMessageFields, message);
  }
  if (!fits) return false;
  for (const auto& text : t.CompletionTexts)
    if (!FitsText(text, L::kCompletionCapacity)) return false;
  for (const auto& text : t.FactionNames)
    if (!FitsText(text, L::kFactionCapacity)) return false;
  return true;  // the counted texts: see FitsCountedTexts
}

}  // namespace

GroupBytes EncodeGroupRecord(const TGroupRecord& record, const GroupBytes& base) {
  const auto image = std::make_unique<TMissionImage>();
  std::copy(base.begin(), base.end(), image->bytes().begin());
  FieldWriter(*image, 0).Fields(0, fields::kGroupFields, record);
  GroupBytes bytes{};
  std::copy_n(image->bytes().begin(), bytes.size(), bytes.begin());
  return bytes;
}

std::string DescribeTextFault(const TextLimitFault& fault) {
  const char* what = fault.field == TextLimitFault::Field::MessageText      ? "in-flight message "
                     : fault.field == TextLimitFault::Field::CompletionText ? "completion text "
                                                                            : "faction name ";
  // The index counts from 0 and the message from 1, so index 0 is reported as number 1.
  return std::string(kRangeCheckError) + ": " + what + std::to_string(fault.index + 1) + " has " +
         std::to_string(fault.length) + " characters, at most " + std::to_string(fault.limit);
}

std::optional<TextLimitFault> MissionStore::FindOverlongText(const MissionTables& tables) const {
  using Field = TextLimitFault::Field;
  // A text cut to its field reads the same as the field's own bytes up to their first zero byte.
  const auto& bytes = m_image.bytes();
  auto stored = [&bytes](int offset, int width) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data()) + offset;
    return std::string_view(begin, static_cast<size_t>(std::find(begin, begin + width, '\0') - begin));
  };
  auto overlong = [](const std::string& value, int limit) { return value.size() > static_cast<size_t>(limit); };
  std::optional<TextLimitFault> fault;
  const int messages = std::clamp<int>(tables.MessageCount, 0, L::kMaxMessages);
  for (int j = 0; j < messages && !fault; ++j) {
    const std::string& value = tables.MessageTable[static_cast<size_t>(j)].Text;
    if (!overlong(value, L::kMessageTextLimit)) continue;
    const bool held = j < m_tables->MessageCount;
    if (held && value == stored(L::MessageStart(m_tables->GroupCount, j), L::kMessageCapacity)) continue;
    fault = TextLimitFault{Field::MessageText, j, static_cast<int>(value.size()), L::kMessageTextLimit};
  }
  for (int k = 0; k < 6 && !fault; ++k) {
    const std::string& value = tables.CompletionTexts[static_cast<size_t>(k)];
    if (!overlong(value, L::kCompletionTextLimit)) continue;
    if (value == stored(L::header::kCompletionTexts + L::header::kCompletionStride * k, L::kCompletionCapacity))
      continue;
    fault = TextLimitFault{Field::CompletionText, k, static_cast<int>(value.size()), L::kCompletionTextLimit};
  }
  for (int k = 0; k < 3 && !fault; ++k) {
    const std::string& value = tables.FactionNames[static_cast<size_t>(k)];
    if (!overlong(value, L::kFactionNameLimit)) continue;
    if (value == stored(L::header::kFactionNames + L::header::kFactionStride * k, L::kFactionCapacity)) continue;
    fault = TextLimitFault{Field::FactionName, k, static_cast<int>(value.size()), L::kFactionNameLimit};
  }
  return fault;
}

MissionStore::TextPlan MissionStore::PlanTextArea() const {
  const MissionTables& t = *m_tables;
  TextPlan plan;
  const int start = L::TextAreaStart(t.GroupCount, t.MessageCount);
  const auto& bytes = m_image.bytes();
  int at = start;
  bool decodes = !m_tailLost;
  for (int i = 0; i < L::kTextCount; ++i) {
    auto& piece = plan.pieces[static_cast<size_t>(i)];
    const std::string& value = TableText(t, i);
    piece.size = 2 + static_cast<int>(value.size());
    if (!decodes) continue;
    const auto stored = ReadCountedText(bytes, at);
    if (!stored) {
      decodes = false;
      continue;
    }
    if (StoredAs(i, stored->raw, value)) {
      piece.keep = true;
      piece.from = at;
      piece.size = stored->end - at;
    }
    at = stored->end;
  }
  int total = start;
  for (const auto& piece : plan.pieces) total += piece.size;
  if (decodes && m_imageSize > at) {
    plan.trailingFrom = at;
    plan.trailingSize = std::min(m_imageSize, L::kImageCapacity) - at;
  }
  plan.total = total + plan.trailingSize;
  return plan;
}

int MissionStore::ComputeMissionSize() const { return PlanTextArea().total; }

std::string MissionStore::WholeCountedText(int index) const {
  const TextPlan plan = PlanTextArea();
  const auto& piece = plan.pieces[static_cast<size_t>(index)];
  if (!piece.keep) return TableText(*m_tables, index);
  const auto* begin = reinterpret_cast<const char*>(m_image.bytes().data()) + piece.from + 2;
  return {begin, std::find(begin, begin + (piece.size - 2), '\0')};
}

std::string MissionStore::WholeBriefingTag(int i) const {
  if (i < 0 || i >= L::kTagCount) return {};
  return WholeCountedText(i);
}

// Strings follow the tags in the running index, so string 0 is text kTagCount. An index out of
// range gives an empty text.
std::string MissionStore::WholeBriefingString(int i) const {
  if (i < 0 || i >= L::kStringCount) return {};
  return WholeCountedText(L::kTagCount + i);
}

uint16_t MissionStore::DerivedRunningTime(std::span<const TBriefingEvent> events) const {
  if (events.empty()) return 0;
  const auto& bytes = m_image.bytes();
  const size_t at = static_cast<size_t>(L::BriefingStart(m_tables->GroupCount, m_tables->MessageCount));
  const int held = static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
  if (events.back().Time < held) return static_cast<uint16_t>(held);
  // The sum is made in int, so it cannot wrap in 16 bits before the cap applies: a last event at
  // 32700 gives 32800, which is cut to 32767.
  return static_cast<uint16_t>(std::min(events.back().Time + 100, L::briefing::kMaxRunningTime));
}

void MissionStore::WriteTextArea(const TextPlan& plan, int start) {
  auto& bytes = m_image.bytes();
  // Texts that keep their stored bytes at their own place need no move; from the first that does
  // not, the rest of the area is assembled apart, since kept texts move when an edited one
  // changes length.
  int at = start;
  int first = 0;
  for (; first < L::kTextCount; ++first) {
    const auto& piece = plan.pieces[static_cast<size_t>(first)];
    if (!piece.keep || piece.from != at) break;
    at += piece.size;
  }
  if (first == L::kTextCount && (plan.trailingSize == 0 || plan.trailingFrom == at)) return;
  auto put = [this, &bytes](int index, int to) {
    const std::string& value = TableText(*m_tables, index);
    bytes[static_cast<size_t>(to)] = static_cast<uint8_t>(value.size() & 0xFF);
    bytes[static_cast<size_t>(to) + 1] = static_cast<uint8_t>(value.size() >> 8);
    std::memcpy(bytes.data() + to + 2, value.data(), value.size());
  };
  // One edited text with everything after it kept as stored, in one stretch, is the common case:
  // that stretch moves in one go, then the text is written before it.
  if (first < L::kTextCount && !plan.pieces[static_cast<size_t>(first)].keep) {
    int source = -1;
    int size = 0;
    bool stretch = true;
    auto take = [&](int from, int count) {
      if (source < 0) source = from;
      stretch = stretch && from == source + size;
      size += count;
    };
    for (int i = first + 1; i < L::kTextCount && stretch; ++i) {
      const auto& piece = plan.pieces[static_cast<size_t>(i)];
      if (piece.keep) {
        take(piece.from, piece.size);
      } else {
        stretch = false;
      }
    }
    if (plan.trailingSize > 0) take(plan.trailingFrom, plan.trailingSize);
    if (stretch) {
      const int to = at + plan.pieces[static_cast<size_t>(first)].size;
      if (size > 0) std::memmove(bytes.data() + to, bytes.data() + source, static_cast<size_t>(size));
      put(first, at);
      return;
    }
  }
  auto& area = m_scratch.bytes();
  const int from = at;
  for (int i = first; i < L::kTextCount; ++i) {
    const auto& piece = plan.pieces[static_cast<size_t>(i)];
    if (piece.keep) {
      std::memcpy(area.data() + at, bytes.data() + piece.from, static_cast<size_t>(piece.size));
    } else {
      const std::string& value = TableText(*m_tables, i);
      area[static_cast<size_t>(at)] = static_cast<uint8_t>(value.size() & 0xFF);
      area[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(value.size() >> 8);
      std::memcpy(area.data() + at + 2, value.data(), value.size());
    }
    at += piece.size;
  }
  std::memcpy(area.data() + at, bytes.data() + plan.trailingFrom, static_cast<size_t>(plan.trailingSize));
  at += plan.trailingSize;
  std::memcpy(bytes.data() + from, area.data() + from, static_cast<size_t>(at - from));
}

Result<void> MissionStore::BuildImage() {
  const MissionTables& t = *m_tables;
  ChangedRecords changed;
  if (!WithinLimits(t, m_image, changed)) return RangeCheckError();
  const TextPlan plan = PlanTextArea();
  // A kept counted text decodes as its value, so only the others can break their limits.
  for (int i = 0; i < L::kTextCount; ++i) {
    if (!plan.pieces[static_cast<size_t>(i)].keep && !FitsText(TableText(t, i), CountedTextCapacity(i)))
      return RangeCheckError();
  }
  if (const auto fault = FindOverlongText(t)) return Error{DescribeTextFault(*fault)};
  if (plan.total > L::kImageCapacity) return RangeCheckError();

  const int n = t.GroupCount;
  const int m = t.MessageCount;
  const std::span<const TBriefingEvent> events(t.BriefingEvents.data(), static_cast<size_t>(t.EventCount));

  // The briefing stream and RunningTime keep their bytes while the events are unchanged.
  const ImageSection block(m_image.bytes().data(), L::BriefingStart(n, m));
  const bool eventsChanged = !StreamHolds(block, events);
  if (eventsChanged) {
    if (briefing::StreamSize(events) > L::briefing::kStreamSize) return RangeCheckError();
    for (const auto& e : events)
      if (!briefing::WritableEvent(e)) return RangeCheckError();
  }
  std::optional<uint16_t> runningTime;
  if (t.RunningTimeSet) {
    if (t.RunningTime > L::briefing::kMaxRunningTime) return RangeCheckError();
    runningTime = t.RunningTime;
  } else if (eventsChanged) {
    runningTime = DerivedRunningTime(events);
  }

  // From here on nothing can fail: every section lies inside the image.
  {
    const FieldWriter out(m_image, 0);
    out.Word(L::header::kGroupCount, static_cast<int16_t>(n));
    out.Word(L::header::kMessageCount, static_cast<int16_t>(m));
    if (!plan.pieces[kSecretQuestion].keep)
      out.Word(L::header::kSecretOrderWord, t.QuestionTexts[5].size() > 30 ? 1 : 2);
    out.Fields(0, fields::kHeaderFields, t);
  }
  for (int i = 0; i < n; ++i) {
    if (changed.groups[static_cast<size_t>(i)])
      FieldWriter(m_image, L::GroupStart(i)).Fields(0, fields::kGroupFields, t.GroupTable[static_cast<size_t>(i)]);
  }
  for (int j = 0; j < m; ++j) {
    if (changed.messages[static_cast<size_t>(j)])
      FieldWriter(m_image, L::MessageStart(n, j))
          .Fields(0, fields::kMessageFields, t.MessageTable[static_cast<size_t>(j)]);
  }
  for (size_t k = 0; k < L::goalset::kSetCount; ++k) {
    FieldWriter(m_image, L::GoalSetStart(n, m, static_cast<int>(k)))
        .Fields(0, fields::kGoalSetFields, fields::GoalSetOf(t, k));
  }
  WriteTextArea(plan, L::TextAreaStart(n, m));

  if (eventsChanged) {
    m_image.SectionBase = static_cast<uint16_t>(L::BriefingStart(n, m));
    if (auto encoded = briefing::EncodeEvents(m_image, events, *runningTime); !encoded) return encoded;
  } else if (runningTime) {
    FieldWriter(m_image, L::BriefingStart(n, m)).Word(L::briefing::kRunningTime, static_cast<int16_t>(*runningTime));
  }
  m_imageSize = plan.total;
  m_tailLost = false;
  return {};
}

Result<void> MissionStore::SaveMissionFile() {
  if (auto built = BuildImage(); !built) return built;
  const auto& bytes = m_image.bytes();
  // A write failure names the file, as a load failure does.
  if (auto written = WriteFileAtomically(m_fileName, std::span(bytes.data(), static_cast<size_t>(m_imageSize)));
      !written)
    return WithFileName(written.error(), m_fileName);
  return {};
}

}  // namespace orlu::store
