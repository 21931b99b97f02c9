// String comparison and small text helpers shared by events, save records and displays.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// How a received string (left) is compared with a configured one (right).
enum class ComparisonType {
  Match = 0,       // same length, equal ignoring letter case
  Contain = 1,     // left contains right
  StartsWith = 2,  // left starts with right
  EndsWith = 3,    // left ends with right
  NotEqual = 4,    // Match is false
};
constexpr std::array<const char*, 5> FieldEnumNames(ComparisonType) {
  return {"Match", "Contain", "StartsWith", "EndsWith", "NotEqual"};
}

struct StringExt {
  static bool IsEmpty(std::string_view str) { return str.empty(); }
  // Same length and equal ignoring ASCII letter case.
  static bool IsEqual(std::string_view lhs, std::string_view rhs);
  // Any value outside the enumeration compares false.
  static bool Matches(std::string_view lhs, std::string_view rhs, ComparisonType type);
  static bool EndsWithMulti(std::string_view str, const std::vector<std::string>& candidates);
  // Lengths count UTF-8 code points, so a multi-byte character is never cut in half.
  static std::string Ellipsis(std::string_view str, int maxLength);
  // An optional '-' and one or more decimal digits, nothing else, within 32 bits.
  static bool TryParseInt(std::string_view text, int& out);
};

}  // namespace Orvane
