// TMissionImage: the mission's bytes laid out as in the file, in one fixed buffer, and the
// range-checked accessors through which every read and write of the image goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/layout.h"
#include "store/result.h"

namespace orlu::store {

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
  [[nodiscard]] Result<uint8_t> GetByte(uint16_t offset) const;
  [[nodiscard]] Result<int16_t> GetWord(uint16_t offset) const;
  // Characters up to the first zero byte, the first 255 of them kept.
  [[nodiscard]] Result<std::string> GetZText(uint16_t offset) const;
  // The characters of a field of `width` bytes, up to its first zero byte or its end: a text that
  // fills its field never runs on into the bytes after it.
  [[nodiscard]] Result<std::string> GetFieldText(uint16_t offset, int width) const;
  [[nodiscard]] Result<void> PutByte(uint16_t offset, uint8_t value);
  [[nodiscard]] Result<void> PutWord(uint16_t offset, uint16_t value);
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

  [[nodiscard]] const Bytes& bytes() const { return *m_bytes; }
  [[nodiscard]] Bytes& bytes() { return *m_bytes; }
  void Clear();

  uint16_t SectionBase = 0;
  uint16_t TextCursor = 0;

 private:
  // The absolute index of `count` bytes at `offset`, or the accessor's failure.
  [[nodiscard]] Result<int> Locate(uint32_t offset, int count) const;

  std::unique_ptr<Bytes> m_bytes;
};

}  // namespace orlu::store
