/*
 * Compares, shortens and parses text without consulting the locale. Matches selects a test by
 * ComparisonType, with Match and NotEqual both resting on IsEqual. Ellipsis measures and cuts text
 * through the two code point helpers.
 */
#include "util/string_ext.h"

#include <charconv>

namespace Orvane {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// UTF-8 continuation bytes have 10 as their top two bits, so counting the other bytes counts code
// points.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePointCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuationByte(c)) ++n;
  return n;
}

// Byte length of the first `count` code points.
size_t PrefixBytes(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuationByte(s[i])) {
      // Tested before counting, so i is where the next code point starts: for a two-byte character
      // followed by 'a', count 1 returns 2.
      if (seen == count) return i;
      ++seen;
    }
  }
  return s.size();
}

}  // namespace

bool StringExt::IsEqual(std::string_view lhs, std::string_view rhs) {
  if (lhs.size() != rhs.size()) return false;
  for (size_t i = 0; i < lhs.size(); ++i)
    if (LowerAscii(lhs[i]) != LowerAscii(rhs[i])) return false;
  return true;
}

bool StringExt::Matches(std::string_view lhs, std::string_view rhs, ComparisonType type) {
  switch (type) {
    case ComparisonType::Match: return IsEqual(lhs, rhs);
    // Unlike Match, this and the next two cases are case-sensitive.
    case ComparisonType::Contain: return lhs.find(rhs) != std::string_view::npos;
    case ComparisonType::StartsWith: return lhs.starts_with(rhs);
    case ComparisonType::EndsWith: return lhs.ends_with(rhs);
    case ComparisonType::NotEqual: return !IsEqual(lhs, rhs);
  }
  return false;
}

bool StringExt::EndsWithMulti(std::string_view str, const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (str.ends_with(c)) return true;
  return false;
}

std::string StringExt::Ellipsis(std::string_view str, int maxLength) {
  // A negative length acts as 0, which turns non-empty text into just the dots.
  const size_t limit = maxLength < 0 ? 0 : static_cast<size_t>(maxLength);
  if (str.empty() || CodePointCount(str) < limit) return std::string(str);
  // The dots come on top of the limit: "abcdef" with 4 gives "abcd...".
  std::string out(str.substr(0, PrefixBytes(str, limit)));
  out += "...";
  return out;
}

bool StringExt::TryParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring ptr to reach the end rejects "12x"; out is written only after both checks pass.
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace Orvane
