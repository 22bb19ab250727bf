// Captions from byte strings.
#include "widgets/captions.h"

#include "vocabulary/naming.h"

namespace orlu::groups {

namespace {
constexpr int kFlightGroupTarget = 1;
}

QString PlainCaption(std::string_view text) {
  QString caption = shell::Latin1(text);
  // "R&D" becomes "R&&D", which Qt draws as one ampersand; a single '&' would vanish and underline
  // the D.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

QString GroupCaption(const store::MissionTables& tables, int index) {
  return PlainCaption(vocabulary::GroupLabel(tables, index));
}

QString TargetCaption(const vocabulary::Vocabulary& vocabulary, const store::MissionTables& tables, int targetType,
                      int value) {
  const std::string text = vocabulary::TargetText(vocabulary, tables, targetType, value);
  // Type 1 yields a group's plain label, so its '&' is doubled here; text for other types counts
  // as already doubled, and doubling it again would draw two ampersands.
  return targetType == kFlightGroupTarget ? PlainCaption(text) : MenuCaption(text);
}

QString CodeCaption(vocabulary::TVocabularyTable table, int code) {
  return MenuCaption(vocabulary::CodeName(table, static_cast<uint8_t>(code)));
}

}  // namespace orlu::groups
