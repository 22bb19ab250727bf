/*
 * Builds a mission image through MissionStore and then overwrites the message's bytes by hand, so
 * that the record holds values set outside the store's tables.
 */
#include "support/core_fixtures.h"

#include <stdexcept>

#include "store/mission_store.h"

namespace orlu::test {

std::vector<uint8_t> MissionWithFullMessage() {
  store::MissionStore mission;
  for (int i = 0; i < 2; ++i)
    if (!mission.InsertGroupRecord().ok()) throw std::runtime_error("cannot insert a group");
  if (!mission.InsertMessageRecord(0).ok() || !mission.BuildImage().ok())
    throw std::runtime_error("cannot build the fixture");
  const auto& image = mission.Image().bytes();
  // The image array can be longer than the mission, so the copy stops at ImageSize.
  std::vector<uint8_t> bytes(image.begin(), image.begin() + mission.ImageSize());
  const int m = kFullMessageStart;
  for (int i = 0; i < 64; ++i) bytes[static_cast<size_t>(m + i)] = static_cast<uint8_t>('A' + i % 26);
  // Trigger 1: condition 2 of flight group 1, amount 3; trigger 2: condition 4 of group 1, amount 5.
  const uint8_t triggers[8] = {2, 1, 1, 3, 4, 1, 1, 5};
  for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(m + 64 + i)] = triggers[i];
  // The values run from 0xD8 at byte 72 to 0xE9 at byte 89, so none of them is zero.
  for (int i = 72; i < 90; ++i) bytes[static_cast<size_t>(m + i)] = static_cast<uint8_t>(0x90 + i);
  return bytes;
}

}  // namespace orlu::test
