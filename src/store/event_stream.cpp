#include "store/event_stream.h"

#include <algorithm>

#include "store/event_codes.h"

namespace orlu::briefing {

namespace bl = store::layout::briefing;

int StreamSize(std::span<const TBriefingEvent> events) {
  int size = 4;  // the end marker
  for (const auto& e : events) size += EventSize(e);
  return size;
}

bool WritableEvent(const TBriefingEvent& event) {
  return event.Time <= 32767 && event.Code <= 32767 && event.Time != bl::kEndTime;
}

bool SameEvents(std::span<const TBriefingEvent> a, std::span<const TBriefingEvent> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TBriefingEvent& x, const TBriefingEvent& y) {
    if (x.Time != y.Time || x.Code != y.Code) return false;
    const int n = ParameterCount(x.Code);
    return std::equal(x.Params.begin(), x.Params.begin() + n, y.Params.begin());
  });
}

Result<int> DecodeEvents(const store::TMissionImage& image, EventTable& events) {
  constexpr int kStreamEnd = bl::kStream + bl::kStreamSize;  // first offset past the area
  // Every word read must lie inside the stream area and inside the image; up to `readable` both
  // hold, and a word is a plain load.
  const int base = image.SectionBase;
  const int readable = std::min(kStreamEnd, store::layout::kImageCapacity - base);
  const uint8_t* bytes = image.bytes().data();
  auto noEnd = [] {
    return RangeCheckError("the briefing has no end within its " + GroupedNumber(bl::kStreamSize) + " bytes");
  };
  // Why the word at `at` cannot be read.
  auto unreadable = [&](int at) {
    if (at + 2 > kStreamEnd) return noEnd();
    return image.GetWord(static_cast<uint16_t>(at))
        .error()
        .Within("the briefing runs past byte " + GroupedNumber(store::layout::kLastIndex));
  };
  auto word = [&](int& at, int16_t& value) {
    if (at + 2 > readable) return false;
    const size_t i = static_cast<size_t>(base + at);
    value = static_cast<int16_t>(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
    at += 2;
    return true;
  };
  // A time or code word as stored, for the reason of a refusal.
  auto beyond = [](const char* what, int count, int16_t value) {
    return RangeCheckError("briefing event " + std::to_string(count) + " has " + what + " " +
                           GroupedNumber(static_cast<uint16_t>(value)) + " (at most 32,767)");
  };
  int offset = bl::kStream;
  int count = 0;
  const uint8_t* block = bytes + base;
  while (true) {
    // An event whose words all lie within `readable` is read with plain loads; the checked reads
    // find where any other one stops.
    if (offset + 4 <= readable) {
      const int16_t time = store::LoadWord(block + offset);
      if (static_cast<uint16_t>(time) == bl::kEndTime) return count;
      const int16_t code = store::LoadWord(block + offset + 2);
      const int params = ParameterCount(static_cast<uint16_t>(code));
      if (time >= 0 && code >= 0 && count < bl::kMaxEvents && offset + 4 + 2 * params <= readable) {
        TBriefingEvent& e = events[static_cast<size_t>(count)];
        e.Time = static_cast<uint16_t>(time);
        e.Code = static_cast<uint16_t>(code);
        for (int p = 0; p < params; ++p) e.Params[static_cast<size_t>(p)] = store::LoadWord(block + offset + 4 + 2 * p);
        offset += 4 + 2 * params;
        ++count;
        continue;
      }
    }
    int16_t time = 0;
    int16_t code = 0;
    if (!word(offset, time)) return unreadable(offset);
    if (static_cast<uint16_t>(time) == bl::kEndTime) return count;
    if (!word(offset, code)) return unreadable(offset);
    if (time < 0) return beyond("time", count, time);
    if (code < 0) return beyond("command", count, code);
    if (count == bl::kMaxEvents) return noEnd();  // no room is left for the end marker
    TBriefingEvent& e = events[static_cast<size_t>(count)];
    e.Time = static_cast<uint16_t>(time);
    e.Code = static_cast<uint16_t>(code);
    for (int p = 0; p < ParameterCount(e.Code); ++p)
      if (!word(offset, e.Params[static_cast<size_t>(p)])) return unreadable(offset);
    ++count;
  }
}

Result<void> EncodeEvents(store::TMissionImage& image, std::span<const TBriefingEvent> events, uint16_t runningTime) {
  if (StreamSize(events) > bl::kStreamSize) return RangeCheckError();
  for (const auto& e : events)
    if (!WritableEvent(e)) return RangeCheckError();
  if (runningTime > 32767) return RangeCheckError();
  // Bounds of the whole block first, so that a failure writes nothing.
  if (auto last = image.GetByte(bl::kSize - 1); !last) return last.error();

  auto put = [&](int& at, uint16_t value) {
    (void)image.PutWord(static_cast<uint16_t>(at), value);  // inside the block, checked above
    at += 2;
  };
  int offset = bl::kRunningTime;
  put(offset, runningTime);
  offset = bl::kStream;
  for (const auto& e : events) {
    put(offset, e.Time);
    put(offset, e.Code);
    for (int p = 0; p < ParameterCount(e.Code); ++p)
      put(offset, static_cast<uint16_t>(e.Params[static_cast<size_t>(p)]));
  }
  put(offset, bl::kEndTime);
  put(offset, bl::kEndCode);
  while (offset < bl::kSize) (void)image.PutByte(static_cast<uint16_t>(offset++), 0);
  return {};
}

}  // namespace orlu::briefing
