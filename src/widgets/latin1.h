// The one boundary between the mission's texts and the window's: the core holds every text as the
// game's Latin-1 bytes (names, cargo, messages, typed coordinates, and the error messages that quote
// them), and the widgets hold QString. Every page, caption and message converts here, so that a byte
// such as 0xE9 is shown as 'é' and never as a replacement character; every error goes through
// ErrorText, so that a file name and a mission's text in one message both read right.
#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <string>
#include <string_view>

#include "store/result.h"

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

// An error's text for a message box or the status line: it may name a file, whose name is in the
// system's encoding for file names, and quote the mission's texts, which are Latin-1. Text that
// reads as the system's encoding is taken as such; anything else is the mission's bytes.
[[nodiscard]] inline QString ErrorText(const Error& error) {
  const std::string text = error.Text();
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!utf8.hasError()) return QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  return Latin1(text);
}

}  // namespace orlu::shell
