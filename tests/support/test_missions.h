// Helpers shared by the tests: the real mission corpus beside the checkout, and file utilities.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orlu::test {

// The folder of real missions, or an empty path when it is absent (tests then skip).
std::filesystem::path MissionsDir();
// The files of MissionsDir()/sub ("valid" or "invalid"), sorted by name; empty when absent.
std::vector<std::filesystem::path> MissionFiles(const std::string& sub);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

}  // namespace orlu::test

// Skips the current test, saying why, when the real mission corpus is absent.
#define ORLU_REQUIRE_MISSIONS()                                                          \
  do {                                                                                   \
    if (::orlu::test::MissionsDir().empty())                                             \
      GTEST_SKIP() << "no ../shared/missions beside the checkout: corpus tests skipped"; \
  } while (0)
