// Failures as values: every operation that can fail returns a Result carrying either its value or
// the one short message the user is shown ("Range check error", a system error text, ...), with
// where and why beside it when the failing code knows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace orlu {

struct Error {
  Error() = default;
  Error(std::string shortText, std::string where = {})  // NOLINT: implicit from a short text on purpose
      : message(std::move(shortText)), detail(std::move(where)) {}

  // The short text callers compare ("Range check error"), and the detail that names the file, the
  // place and the reason ("MISSION.TIE: text 76 claims 28,265 bytes (at most 4,095)").
  std::string message;
  std::string detail;

  // What the user is shown: the short text, then the detail when there is one.
  [[nodiscard]] std::string Text() const { return detail.empty() ? message : message + ": " + detail; }
  // The same error with `prefix` (a file name, a section) put before its detail.
  [[nodiscard]] Error Within(const std::string& prefix) const {
    return Error{message, detail.empty() ? prefix : prefix + ": " + detail};
  }
  bool operator==(const Error&) const = default;
};

// A number as an error detail shows it, its thousands grouped: 28265 -> "28,265".
[[nodiscard]] inline std::string GroupedNumber(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

inline constexpr const char* kRangeCheckError = "Range check error";
inline constexpr const char* kIntegerOverflow = "Integer overflow";

[[nodiscard]] inline Error RangeCheckError(std::string detail = {}) {
  return Error{kRangeCheckError, std::move(detail)};
}

// A small stand-in for std::expected (C++23), which this toolchain only offers past C++20.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const T& value() const& { return std::get<0>(m_state); }
  [[nodiscard]] T& value() & { return std::get<0>(m_state); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(m_state)); }
  [[nodiscard]] const T& operator*() const& { return value(); }
  [[nodiscard]] T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  [[nodiscard]] const Error& error() const { return std::get<1>(m_state); }

 private:
  std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : m_error(std::move(error)), m_ok(false) {}  // NOLINT: implicit on purpose

  [[nodiscard]] bool ok() const { return m_ok; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const Error& error() const { return m_error; }

 private:
  Error m_error;
  bool m_ok = true;
};

}  // namespace orlu
