// Coordinate text conversion; see coordinates.h.
#include "waypoints/coordinates.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orlu::waypoints {

// Turns stored 16-bit coordinates into two-decimal text and back, and words two messages for
// refused input. On the way out a stored value is divided by CoordinateScale; on the way in the
// text is parsed by ParseDisplayValue, multiplied by the scale and truncated. No state is kept
// between calls, so the decimal separator travels as a parameter through each function that reads
// or writes a number.
std::string NotAFloatMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' is not a valid floating point value";
  return message;
}

std::string WaypointRangeMessage(char decimalSeparator) {
  const auto bound = [decimalSeparator](double stored) {
    std::string text = FormatDisplayValue(stored / CoordinateScale, decimalSeparator);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  };
  return "Range check error: a waypoint lies between " + bound(-32768) + " and " + bound(32767);
}

std::string FormatDisplayValue(double value, char decimalSeparator) {
  // std::to_chars ignores the C locale, so the separator is exactly the one asked for.
  // The longest double in fixed notation with two decimals (-1.8e308) takes 313 characters.
  std::array<char, 320> buffer{};
  const auto [end, ec] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
  // If the conversion fails the text is empty, and the padding below turns it into five blanks.
  std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
  if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = decimalSeparator;
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

std::optional<double> ParseDisplayValue(std::string_view text, char decimalSeparator) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  // The number is rebuilt for from_chars, which knows only '.' and rejects a leading '+': with ','
  // as the separator, "+1,5" becomes "1.5".
  std::string number;
  size_t i = begin;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false;
  bool separator = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == decimalSeparator && !separator) {
      number += '.';
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or separator ends here, while ".5" and "5." pass.
  if (!digits) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc{} || ptr != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatCoordinate(int16_t value, char decimalSeparator) {
  return FormatDisplayValue(value / CoordinateScale, decimalSeparator);
}

Result<int16_t> ParseCoordinate(std::string_view text, char decimalSeparator) {
  const std::optional<double> number = ParseDisplayValue(text, decimalSeparator);
  if (!number) return Error{NotAFloatMessage(text)};
  // Truncating before the range check lets 205.88 through: it gives 32767.86, cut to 32767. Two
  // decimals are coarser than a stored unit, so 161 is shown as " 1.01" and reads back as 160.
  const double stored = std::trunc(*number * CoordinateScale);
  if (stored < -32768.0 || stored > 32767.0) return RangeCheckError();
  return static_cast<int16_t>(stored);
}

std::string TidyCellText(std::string_view text, char decimalSeparator) {
  if (const std::optional<double> number = ParseDisplayValue(text, decimalSeparator)) {
    return FormatDisplayValue(*number, decimalSeparator);
  }
  return std::string{'0', decimalSeparator, '0'};
}

}  // namespace orlu::waypoints
