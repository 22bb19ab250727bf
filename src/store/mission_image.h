// TMissionImage: the mission's bytes laid out as in the file, in one fixed buffer, and the
// range-checked accessors through which every read and write of the image goes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/layout.h"
#include "store/result.h"

namespace orlu::store {

// The little-endian signed word at `at`: on a little-endian machine one load of two bytes.
[[nodiscard]] inline int16_t LoadWord(const uint8_t* at) {
  uint16_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, 2);
  } else {
    word = static_cast<uint16_t>(at[0] | (at[1] << 8));
  }
  return static_cast<int16_t>(word);
}

// The first zero byte of the `size` bytes at `begin`, or none. Fields are short and a library
// call costs more than the search: up to 64 bytes are searched eight at a time here.
[[nodiscard]] inline const uint8_t* FindZero(const uint8_t* begin, size_t size) {
  if (size > 64) return static_cast<const uint8_t*>(std::memchr(begin, 0, size));
  if constexpr (std::endian::native == std::endian::little) {
    if (size >= 8) {
      // The lowest byte marked is the first zero byte of the eight (a borrow marks only bytes
      // above it); the last eight overlap those before when the size is uneven, which held none.
      auto eight = [begin](size_t at) -> const uint8_t* {
        constexpr uint64_t kOnes = 0x0101010101010101;
        uint64_t bytes = 0;
        std::memcpy(&bytes, begin + at, 8);
        const uint64_t zeros = (bytes - kOnes) & ~bytes & (kOnes << 7);
        return zeros == 0 ? nullptr : begin + at + std::countr_zero(zeros) / 8;
      };
      size_t i = 0;
      for (; i + 8 <= size; i += 8)
        if (const uint8_t* zero = eight(i)) return zero;
      return i < size ? eight(size - 8) : nullptr;
    }
  }
  for (size_t i = 0; i < size; ++i)
    if (begin[i] == 0) return begin + i;
  return nullptr;
}

// A stretch of the image whose bounds were checked once, when it was entered: its fields are then plain
// loads (and, for a writable section, stores) at offsets from its start. Offsets must lie inside
// the extent the section was entered with; only a text's search for its zero byte runs on to the
// image's last index.
class ImageSection {
 public:
  ImageSection(uint8_t* image, int base) : m_image(image), m_at(image + base) {}

  [[nodiscard]] uint8_t Byte(int offset) const { return m_at[offset]; }
  [[nodiscard]] int16_t Word(int offset) const { return LoadWord(m_at + offset); }
  void PutByte(int offset, uint8_t value) const { m_at[offset] = value; }
  // One store of two bytes on a little-endian machine.
  void PutWord(int offset, uint16_t value) const {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(m_at + offset, &value, 2);
    } else {
      m_at[offset] = static_cast<uint8_t>(value & 0xFF);
      m_at[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
  }
  // The characters from `offset` up to the first zero byte, cut to `capacity`; none when no zero
  // byte follows before the image's end (GetZText's failure).
  [[nodiscard]] std::optional<std::string_view> ZText(int offset, int capacity) const {
    const uint8_t* begin = m_at + offset;
    const uint8_t* zero = FindZero(begin, static_cast<size_t>(capacity));
    if (zero == nullptr && !HasZeroFrom(m_image, begin + capacity)) return std::nullopt;
    const size_t length = zero == nullptr ? static_cast<size_t>(capacity) : static_cast<size_t>(zero - begin);
    return std::string_view(reinterpret_cast<const char*>(begin), length);
  }
  // The characters of a field of `width` bytes, up to its first zero byte or its end.
  [[nodiscard]] std::string_view FieldText(int offset, int width) const {
    const uint8_t* begin = m_at + offset;
    const uint8_t* zero = FindZero(begin, static_cast<size_t>(width));
    return {reinterpret_cast<const char*>(begin),
            zero == nullptr ? static_cast<size_t>(width) : static_cast<size_t>(zero - begin)};
  }
  // The characters and one zero byte after them.
  void PutZText(int offset, std::string_view text) const {
    std::memcpy(m_at + offset, text.data(), text.size());
    m_at[offset + static_cast<int>(text.size())] = 0;
  }
  // Whether a zero byte lies at `offset` or after it, up to the image's end.
  [[nodiscard]] bool ZeroFrom(int offset) const {
    const uint8_t* from = m_at + offset;
    return from < m_image + layout::kImageCapacity && (*from == 0 || HasZeroFrom(m_image, from));
  }
  [[nodiscard]] const uint8_t* data() const { return m_at; }

 private:
  // Static, so that a section passed by value need not be stored to be asked. A zero byte mostly
  // lies close after a full field, so the first bytes are searched inline.
  [[nodiscard]] static bool HasZeroFrom(const uint8_t* image, const uint8_t* from) {
    const uint8_t* end = image + layout::kImageCapacity;
    if (from >= end) return false;
    const auto left = static_cast<size_t>(end - from);
    const size_t near = left < 32 ? left : 32;
    return (near == 32 ? FindZero(from, 32) : FindZero(from, near)) != nullptr ||
           (near < left && std::memchr(from + near, 0, left - near) != nullptr);
  }

  uint8_t* m_image;
  uint8_t* m_at;
};

class TMissionImage {
 public:
  using Bytes = std::array<uint8_t, layout::kImageCapacity>;

  TMissionImage();  // a zero-filled buffer
  TMissionImage(TMissionImage&&) noexcept = default;
  TMissionImage& operator=(TMissionImage&&) noexcept = default;
  TMissionImage(const TMissionImage&) = delete;
  TMissionImage& operator=(const TMissionImage&) = delete;

  // Offsets are relative to SectionBase. A sum past 65535 fails with "Integer overflow", a byte
  // outside 0-32000 with "Range check error".
  [[nodiscard]] Result<uint8_t> GetByte(uint16_t offset) const {
    const int at = Locate(offset, 1);
    if (at < 0) return LocateError(offset);
    return (*m_bytes)[static_cast<size_t>(at)];
  }
  [[nodiscard]] Result<int16_t> GetWord(uint16_t offset) const {
    const int at = Locate(offset, 2);
    if (at < 0) return LocateError(offset);
    return ImageSection(m_bytes->data(), at).Word(0);
  }
  // Characters up to the first zero byte, the first 255 of them kept.
  [[nodiscard]] Result<std::string> GetZText(uint16_t offset) const;
  // The characters of a field of `width` bytes, up to its first zero byte or its end: a text that
  // fills its field never runs on into the bytes after it.
  [[nodiscard]] Result<std::string> GetFieldText(uint16_t offset, int width) const;
  [[nodiscard]] Result<void> PutByte(uint16_t offset, uint8_t value) {
    const int at = Locate(offset, 1);
    if (at < 0) return LocateError(offset);
    (*m_bytes)[static_cast<size_t>(at)] = value;
    return {};
  }
  [[nodiscard]] Result<void> PutWord(uint16_t offset, uint16_t value) {
    const int at = Locate(offset, 2);
    if (at < 0) return LocateError(offset);
    ImageSection(m_bytes->data(), at).PutWord(0, value);
    return {};
  }
  // The characters and one zero byte after them.
  [[nodiscard]] Result<void> PutZText(uint16_t offset, std::string_view text);

  // Counted texts at TextCursor, which they advance. The length word must lie in 0-4095.
  // GetCountedRaw gives the L bytes as stored; GetCountedText cuts them at the first zero byte;
  // GetCountedString also cuts them to 255 characters.
  [[nodiscard]] Result<std::string> GetCountedRaw();
  [[nodiscard]] Result<std::string> GetCountedText();
  [[nodiscard]] Result<std::string> GetCountedString();
  [[nodiscard]] Result<void> PutCountedText(std::string_view text);  // up to the first zero byte
  [[nodiscard]] Result<void> PutCountedString(std::string_view text);

  // The `size` bytes at absolute index `base`, checked once: an empty result where an accessor
  // touching the last of them would fail.
  [[nodiscard]] std::optional<ImageSection> Enter(int base, int size) {
    if (base < 0 || size < 1 || base + size - 1 > layout::kLastIndex) return std::nullopt;
    return ImageSection(m_bytes->data(), base);
  }

  [[nodiscard]] const Bytes& bytes() const { return *m_bytes; }
  [[nodiscard]] Bytes& bytes() { return *m_bytes; }
  void Clear();

  uint16_t SectionBase = 0;
  uint16_t TextCursor = 0;

 private:
  // The absolute index of `count` bytes at `offset`, or -1 when the accessor fails (LocateError
  // then gives its failure).
  [[nodiscard]] int Locate(uint32_t offset, int count) const {
    const uint32_t first = uint32_t{SectionBase} + offset;
    if (first > 0xFFFF || first + static_cast<uint32_t>(count) - 1 > static_cast<uint32_t>(layout::kLastIndex))
      return -1;
    return static_cast<int>(first);
  }
  [[nodiscard]] Error LocateError(uint32_t offset) const;

  std::unique_ptr<Bytes> m_bytes;
};

}  // namespace orlu::store
