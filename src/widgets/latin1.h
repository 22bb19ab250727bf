// The one boundary between the mission's texts and the window's: the core holds every text as the
// game's Latin-1 bytes (names, cargo, messages, typed coordinates, and the error messages that quote
// them), and the widgets hold QString. Every page, caption and message converts here, so that a byte
// such as 0xE9 is shown as 'é' and never as a replacement character.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace orlu::shell {

// The bytes as text, one character per byte.
[[nodiscard]] inline QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The text as the mission's bytes; a character beyond Latin-1 becomes '?'.
[[nodiscard]] inline std::string ToLatin1(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace orlu::shell
