// The user's decimal separator, as the waypoint views hand it to the core's coordinate texts.
#pragma once

#include <QLocale>
#include <QString>

namespace orlu::waypoints {

// The default locale's decimal separator. The core works on byte texts, so a separator outside
// Latin-1 (no Latin-1 text could hold it) falls back to ".".
[[nodiscard]] inline char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point.at(0).unicode() < 0x100) return static_cast<char>(point.at(0).unicode());
  return '.';
}

}  // namespace orlu::waypoints
