// Decoding of a mission image into the decoded tables.
#pragma once

#include <optional>
#include <string_view>

#include "store/mission_image.h"
#include "store/mission_types.h"
#include "store/result.h"

namespace orlu::store {

// Decodes the whole image into `tables`. Every field of `tables` is set as fresh tables would hold
// it after the decode (slots past the counts and event parameter words a command does not take
// as in fresh tables), so tables of an earlier load may be reused and keep their text buffers.
// Fails with "Range check error" at the first limit it meets; `tables` then holds a partial decode
// and must be dropped.
[[nodiscard]] Result<void> ParseMission(TMissionImage& image, MissionTables& tables);

// A counted text as stored: its L bytes, and the absolute index just after them.
struct CountedText {
  std::string_view raw;
  int end = 0;
};
// The counted text whose length word is at absolute index `at`; none when its length word or its
// bytes pass the image's last index or the length lies outside 0-4095.
[[nodiscard]] std::optional<CountedText> ReadCountedText(const TMissionImage::Bytes& bytes, int at);

// The characters counted text `index` holds at most: 32 for a tag, 128 for a briefing string,
// 4095 for a question text.
[[nodiscard]] int CountedTextCapacity(int index);

// The decoded value of counted text `index` (0-83: tags, briefing strings, question texts) from its
// stored bytes: cut at the first zero byte, then to the text's capacity.
[[nodiscard]] std::string_view DecodedCountedText(int index, std::string_view raw);

}  // namespace orlu::store
