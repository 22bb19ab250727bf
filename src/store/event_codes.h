// The briefing commands by their codes, as the stream and the command table number them: the one
// place the list texts, the parameter rows, the stream framing and the preview take them from.
#pragma once

#include <cstdint>

namespace orlu::briefing::command {

inline constexpr uint16_t kClearMessages = 3;
inline constexpr uint16_t kDisplayTitle = 4;
inline constexpr uint16_t kDisplayMessage = 5;
inline constexpr uint16_t kScrollTo = 6;
inline constexpr uint16_t kZoomTo = 7;
inline constexpr uint16_t kClearHighlights = 8;
inline constexpr uint16_t kFirstHighlight = 9;  // "Highlight 1"
inline constexpr uint16_t kLastHighlight = 16;  // "Highlight 8"
inline constexpr uint16_t kClearTags = 17;
inline constexpr uint16_t kFirstTag = 18;  // "Tag 1"
inline constexpr uint16_t kLastTag = 25;   // "Tag 8"

[[nodiscard]] constexpr bool IsHighlight(uint16_t code) { return code >= kFirstHighlight && code <= kLastHighlight; }
[[nodiscard]] constexpr bool IsTag(uint16_t code) { return code >= kFirstTag && code <= kLastTag; }

}  // namespace orlu::briefing::command
