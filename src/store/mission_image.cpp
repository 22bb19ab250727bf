/*
 * Moves text in and out of one fixed image buffer. Accessors ask Locate for an absolute index
 * before touching any byte, and a negative answer goes to LocateError for the matching failure.
 * Counted texts share TextCursor, so a run of them must be read or written in stored order. Their
 * reads are layered: GetCountedString shortens GetCountedText's result, which in turn cuts
 * GetCountedRaw's.
 */
#include "store/mission_image.h"

#include <algorithm>
#include <cstring>

namespace orlu::store {

TMissionImage::TMissionImage() : m_bytes(std::make_unique<Bytes>()) { m_bytes->fill(0); }

void TMissionImage::Clear() { m_bytes->fill(0); }

Error TMissionImage::LocateError(uint32_t offset) const {
  // Locate's -1 covers two failures, told apart here: base 40000 with offset 30000 gives 70000, an
  // overflow, while offset 100 gives 40100, a range error.
  if (uint32_t{SectionBase} + offset > 0xFFFF) return Error{kIntegerOverflow};
  return RangeCheckError();
}

Result<std::string> TMissionImage::GetZText(uint16_t offset) const {
  const int at = Locate(offset, 1);
  if (at < 0) return LocateError(offset);
  const auto& b = *m_bytes;
  const auto begin = b.begin() + at;
  // The search goes past the read limit, so a long text still needs its terminator inside the
  // image.
  const auto zero = std::find(begin, b.end(), uint8_t{0});
  if (zero == b.end()) return RangeCheckError();  // reaches index 32000 without a terminator
  const auto kept = std::min<std::ptrdiff_t>(zero - begin, layout::kZTextReadLimit);
  return std::string(reinterpret_cast<const char*>(&*begin), static_cast<size_t>(kept));
}

Result<std::string> TMissionImage::GetFieldText(uint16_t offset, int width) const {
  const int at = Locate(offset, width);
  if (at < 0) return LocateError(offset);
  const auto& b = *m_bytes;
  const auto begin = b.begin() + at;
  const auto zero = std::find(begin, begin + width, uint8_t{0});
  return std::string(reinterpret_cast<const char*>(&*begin), static_cast<size_t>(zero - begin));
}

Result<void> TMissionImage::PutZText(uint16_t offset, std::string_view text) {
  // The extra byte is the terminator; checking it with the text means a failure writes nothing.
  const int at = Locate(offset, static_cast<int>(text.size()) + 1);
  if (at < 0) return LocateError(offset);
  std::memcpy(m_bytes->data() + at, text.data(), text.size());
  (*m_bytes)[static_cast<size_t>(at) + text.size()] = 0;
  return {};
}

Result<std::string> TMissionImage::GetCountedRaw() {
  auto length = GetWord(TextCursor);
  if (!length) return length.error();
  if (*length < 0 || *length > layout::kQuestionCapacity) return RangeCheckError();
  const uint32_t textOffset = uint32_t{TextCursor} + 2;
  if (textOffset > 0xFFFF) return Error{kIntegerOverflow};
  std::string text;
  if (*length > 0) {
    const int at = Locate(textOffset, *length);
    if (at < 0) return LocateError(textOffset);
    text.assign(reinterpret_cast<const char*>(m_bytes->data() + at), static_cast<size_t>(*length));
  }
  // Advances by the stored length, whatever callers cut later: from cursor 100, a length of 5
  // leads to 107.
  TextCursor = static_cast<uint16_t>(textOffset + static_cast<uint32_t>(*length));
  return text;
}

namespace {
std::string CutAtZero(std::string text) {
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  return text;
}
}  // namespace

Result<std::string> TMissionImage::GetCountedText() {
  auto raw = GetCountedRaw();
  if (!raw) return raw.error();
  return CutAtZero(std::move(*raw));
}

Result<std::string> TMissionImage::GetCountedString() {
  auto text = GetCountedText();
  if (!text) return text.error();
  if (text->size() > layout::kZTextReadLimit) text->resize(layout::kZTextReadLimit);
  return text;
}

Result<void> TMissionImage::PutCountedText(std::string_view text) {
  // Without a zero byte find gives npos, and min then keeps the whole text.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  return PutCountedString(text);
}

Result<void> TMissionImage::PutCountedString(std::string_view text) {
  if (auto r = PutWord(TextCursor, static_cast<uint16_t>(text.size())); !r) return r;
  const uint32_t textOffset = uint32_t{TextCursor} + 2;
  if (textOffset > 0xFFFF) return Error{kIntegerOverflow};
  if (!text.empty()) {
    const int at = Locate(textOffset, static_cast<int>(text.size()));
    if (at < 0) return LocateError(textOffset);
    std::memcpy(m_bytes->data() + at, text.data(), text.size());
  }
  // Reached only once length word and characters are stored, so a failure leaves the cursor
  // unmoved.
  TextCursor = static_cast<uint16_t>(textOffset + text.size());
  return {};
}

}  // namespace orlu::store
