// Waypoint coordinates: the scale between stored units and the units the editor shows, and the
// text form of a coordinate ("%5.2f" with the user's decimal separator) both ways.
//
// Everything here takes the decimal separator as a parameter instead of reading the process locale:
// the C library's locale is not the user's locale under Qt, and the tests cover both "." and ",".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/result.h"

namespace orlu::waypoints {

// Stored coordinate units per displayed unit, for waypoints and briefing map coordinates.
inline constexpr double CoordinateScale = 159.16;

// The message shown when a text does not read as a decimal number:
// "'%s' is not a valid floating point value" with the text in place of %s.
[[nodiscard]] std::string NotAFloatMessage(std::string_view text);

// Why a position outside the stored range is refused, with the range in display units:
// "Range check error: a waypoint lies between -205.88 and 205.87".
[[nodiscard]] std::string WaypointRangeMessage(char decimalSeparator);

// A display value as "%5.2f": two decimals, right-aligned in at least five characters.
[[nodiscard]] std::string FormatDisplayValue(double value, char decimalSeparator);

// Reads a decimal number: leading and trailing blanks, an optional sign, digits with at most one
// decimal separator and at least one digit. No exponent, no grouping. Empty when it is no number or
// too large for a double.
[[nodiscard]] std::optional<double> ParseDisplayValue(std::string_view text, char decimalSeparator);

// The text of a stored coordinate: value / CoordinateScale as "%5.2f" (160 gives " 1.01").
[[nodiscard]] std::string FormatCoordinate(int16_t value, char decimalSeparator);

// A coordinate text back to stored units: the number times CoordinateScale, truncated toward zero.
// Fails with NotAFloatMessage(text) for a text that is no number, and with "Range check error" when
// the result leaves -32768..32767.
[[nodiscard]] Result<int16_t> ParseCoordinate(std::string_view text, char decimalSeparator);

// What a table cell shows after the grid is tidied: a number reformatted as "%5.2f" (not
// converted: "1" becomes " 1.00"), anything else the zero text "0.0" written with the separator, so
// that it reads back as a number in every locale.
[[nodiscard]] std::string TidyCellText(std::string_view text, char decimalSeparator);

}  // namespace orlu::waypoints
