/*
 * Locates the mission corpus through a path fixed at build time, moves whole files in and out of
 * byte vectors, and gives a test a folder under the system's temporary one.
 */
#include "support/test_missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orlu::test {

fs::path MissionsDir() {
  const fs::path dir = ORLU_MISSIONS_DIR;
  std::error_code ec;
  // The corpus counts as present only with its "valid" subfolder; the error_code form returns
  // false instead of throwing.
  return fs::is_directory(dir / "valid", ec) ? dir : fs::path{};
}

std::vector<fs::path> MissionFiles(const std::string& sub) {
  std::vector<fs::path> files;
  const fs::path dir = MissionsDir();
  if (dir.empty()) return files;
  // A corpus without the folder `sub` makes this iterator throw.
  for (const auto& entry : fs::directory_iterator(dir / sub))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("orlu-test-" + std::to_string(rd()));
    // False means that the name is taken, and another random number is tried; other errors throw.
    if (fs::create_directory(candidate)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken the folder's write permission away, which would keep its files from
  // being removed. Errors go to ec because a destructor must not throw.
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(m_path, ec);
}

}  // namespace orlu::test
