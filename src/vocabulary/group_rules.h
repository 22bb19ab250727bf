// The small rules of the flight-group editor that are plain logic, without widgets: which craft a
// player may fly, the boarding orders, which conditions show in normal weight, the "Ship Type"
// target convention, the list colours of the IFFs and the status text of a planet.
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/vocabulary.h"

namespace orlu::groups {

inline constexpr uint8_t kPlanetCraft = 87;
inline constexpr int kShipTypeTarget = 2;  // TargetTypeTable's "Ship Type"

// TIE Fighter, TIE Interceptor, TIE Bomber, TIE Advanced, TIE Defender, Missile Boat, Assault
// Gunboat: the craft a player can fly, for which "Personal:" is enabled.
[[nodiscard]] constexpr bool IsPlayerCraftType(int craft) {
  return (craft >= 5 && craft <= 9) || craft == 12 || craft == 16;
}

// "Nothing" and "Indifferent" show in normal weight, every other condition in bold.
[[nodiscard]] constexpr bool IsPlainCondition(int condition) { return condition == 0 || condition == 10; }

// A "Ship Type" target is stored one below its craft code; the target button shows the craft code.
// Byte arithmetic both ways: a stored 255 shows as 0, and a shown 0 is stored as 255 again.
[[nodiscard]] constexpr int ShownTarget(int targetType, uint8_t stored) {
  return targetType == kShipTypeTarget ? static_cast<uint8_t>(stored + 1) : stored;
}
[[nodiscard]] constexpr uint8_t StoredTarget(int targetType, int shown) {
  return static_cast<uint8_t>(targetType == kShipTypeTarget ? shown - 1 : shown);
}

struct Rgb {
  uint8_t r, g, b;
  constexpr bool operator==(const Rgb&) const = default;
};

// The text colour of a group's row in the group list, by its IFF.
[[nodiscard]] constexpr Rgb IffTextColour(uint8_t iff) {
  switch (iff) {
    case 0:
      return {0, 255, 0};  // lime
    case 1:
    case 4:
      return {255, 0, 0};  // red
    case 2:
      return {0, 255, 255};  // aqua
    case 3:
      return {255, 0, 255};  // fuchsia
    default:
      return {255, 255, 255};
  }
}

// A planet's status is its planet type, shown as "Planet type $05".
[[nodiscard]] inline std::string PlanetStatusCaption(uint8_t status) {
  return "Planet type $" + vocabulary::HexByte(status);
}

}  // namespace orlu::groups
