// Captions from byte strings.
#include "groups/captions.h"

#include "vocabulary/naming.h"

namespace orlu::groups {

namespace {
// Turns byte strings and codes into captions, reading the bytes as Latin-1 so that one byte
// becomes one character. Group names keep their ampersands visible through PlainCaption, while
// other vocabulary text goes through MenuCaption.
constexpr int kFlightGroupTarget = 1;
}

QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters that Latin-1 lacks do not survive the conversion.
std::string ToLatin1(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Qt takes a single ampersand in a button's text as a shortcut mark, so "R&D" becomes "R&&D" and
// is shown as "R&D".
QString PlainCaption(std::string_view text) {
  QString caption = Latin1(text);
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

QString GroupCaption(const store::MissionTables& tables, int index) {
  return PlainCaption(vocabulary::GroupLabel(tables, index));
}

QString TargetCaption(const vocabulary::Vocabulary& vocabulary, const store::MissionTables& tables, int targetType,
                      int value) {
  const std::string text = vocabulary::TargetText(vocabulary, tables, targetType, value);
  return targetType == kFlightGroupTarget ? PlainCaption(text) : MenuCaption(text);
}

QString CodeCaption(vocabulary::TVocabularyTable table, int code) {
  return MenuCaption(vocabulary::CodeName(table, static_cast<uint8_t>(code)));
}

}  // namespace orlu::groups
