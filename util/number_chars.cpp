/*
 * Writes floating-point numbers with as few digits as read back to the same value, and parses
 * number text, both independent of the locale's decimal point. Each direction reduces a number to
 * an integer digit string and a power of ten, and passes the C library's parser only that
 * point-free form. The writer raises the digit count until the text reads back, then chooses
 * between fixed and scientific layout. Results use the standard to_chars and from_chars structs,
 * with errors reported in `ec`.
 */
#include "util/number_chars.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace Orvane {

namespace {

// Parses "<digits>e<exponent>" text, which has no decimal point and so reads alike in every locale.
template <class F>
F ParseIntegerForm(const char* text) {
  if constexpr (std::is_same_v<F, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// Reads the digits and exponent of printf's %e output, skipping whatever the locale uses as a point.
void SplitExponentForm(const char* text, uint64_t& mantissa, int& exponent) {
  // "1.5e+00" gives mantissa 15 and exponent 0; the caller accounts for the digits after the
  // point.
  mantissa = 0;
  const char* p = text;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  }
  exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// The comparison is made in F itself, so a float stops at the digits that tell floats apart and
// does not need those of a double.
template <class F>
bool ReadsBackAs(uint64_t mantissa, int scale, F value) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), scale);
  return ParseIntegerForm<F>(text) == value;
}

// Text that does not fit is not written at all, and no terminating null is added.
std::to_chars_result Put(char* first, char* last, const char* text, size_t length) {
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

template <class F>
std::to_chars_result Shortest(char* first, char* last, F value) {
  // The sign is taken from the sign bit because a comparison with zero cannot detect -0 or a
  // negative NaN.
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Put(first, last, negative ? "-nan" : "nan", negative ? 4 : 3);
  if (std::isinf(value)) return Put(first, last, negative ? "-inf" : "inf", negative ? 4 : 3);
  if (value == 0) return Put(first, last, negative ? "-0" : "0", negative ? 2 : 1);
  const F magnitude = std::fabs(value);
  constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;

  // Fewest digits first; printf rounds correctly, and one step up covers the narrower interval
  // below a power of two.
  uint64_t mantissa = 0;
  int scale = 0;  // value = mantissa * 10^scale
  // For 0.25, one digit gives 2 at scale -1, and neither 0.2 nor 0.3 reads back. Two digits give
  // 25 at scale -1 - 1 = -2, which does.
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    int exponent = 0;
    SplitExponentForm(text, mantissa, exponent);
    scale = exponent - (digits - 1);
    if (ReadsBackAs(mantissa, scale, magnitude)) break;
    if (ReadsBackAs(mantissa + 1, scale, magnitude)) {
      ++mantissa;
      break;
    }
    if (digits == kMaxDigits) break;
  }
  // Stepping the mantissa up can leave trailing zeros: 20 at scale 3 becomes 2 at scale 4, the
  // same value with fewer digits.
  while (mantissa % 10 == 0 && mantissa != 0) {
    mantissa /= 10;
    ++scale;
  }

  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(mantissa));
  // This is the power of ten of the first digit: 25 at scale -2 gives -2 + 2 - 1 = -1, hence
  // "2.5e-01" or "0.25".
  const int exponent = scale + n - 1;

  std::string scientific(1, digits[0]);
  if (n > 1) scientific.append(".").append(digits + 1, static_cast<size_t>(n - 1));
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  if (exponent >= n - 1) {
    // Whole numbers print every digit of the exact value, as long as the padded shortest form.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed.assign(digits, static_cast<size_t>(exponent + 1)).append(".").append(digits + exponent + 1);
  } else {
    fixed.assign("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits, static_cast<size_t>(n));
  }
  std::string out = negative ? "-" : "";
  // A tie goes to the fixed form: 10000 is as long as 1e+04 and stays, while 100000 loses to the
  // shorter 1e+05.
  out += fixed.size() <= scientific.size() ? fixed : scientific;
  return Put(first, last, out.data(), out.size());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `word` must be lower case, since only the input is folded.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++p) {
    if (p == last || Lower(*p) != *word) return false;
  }
  return true;
}

// `value` is written only on success. Leading spaces and a plus sign are not accepted, and text
// without a number returns `first` with invalid_argument.
template <class F>
std::from_chars_result ParseNumber(const char* first, const char* last, F& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  if (StartsWithWord(p, last, "inf")) {
    p += StartsWithWord(p, last, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      // Without a closing parenthesis only "nan" is consumed and the rest is left to the caller.
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
    return {p, std::errc()};
  }

  std::string digits;
  long long scale = 0;
  bool anyDigit = false;
  for (; p != last && IsDigit(*p); ++p) {
    anyDigit = true;
    if (!digits.empty() || *p != '0') digits += *p;
  }
  if (p != last && *p == '.') {
    const char* q = p + 1;
    for (; q != last && IsDigit(*q); ++q) {
      anyDigit = true;
      // Leading zeros are not stored but still lower the scale: "0.05" becomes digits "5" with
      // scale -2.
      if (!digits.empty() || *q != '0') digits += *q;
      --scale;
    }
    // A lone point is not consumed, while "5." is a number including its point.
    if (anyDigit) p = q;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool expNegative = false;
    if (q != last && (*q == '+' || *q == '-')) expNegative = *q++ == '-';
    // An exponent needs at least one digit; otherwise p stays before the letter, so "2e+" reads as
    // 2.
    if (q != last && IsDigit(*q)) {
      long long exp = 0;
      for (; q != last && IsDigit(*q); ++q) {
        // Growth stops before the exponent could overflow, yet the loop still consumes the
        // remaining digits.
        if (exp < 1000000000) exp = exp * 10 + (*q - '0');
      }
      scale += expNegative ? -exp : exp;
      p = q;
    }
  }
  if (digits.empty()) {
    value = negative ? -F(0) : F(0);
    return {p, std::errc()};
  }
  // Far outside any float's range either way; keeps the printed exponent small.
  const long long top = scale + static_cast<long long>(digits.size());
  // The value lies below 10^top: digits "15" with scale 2 give top 4, for 1500.
  if (top > 400) return {p, std::errc::result_out_of_range};
  if (top < -400) return {p, std::errc::result_out_of_range};
  const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(scale);
  const F parsed = ParseIntegerForm<F>(text.c_str());
  // The digits are non-zero here, so a parsed infinity or zero means the number does not fit F.
  if (std::isinf(parsed) || parsed == 0) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result ShortestChars(char* first, char* last, float value) { return Shortest(first, last, value); }

std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
  return ParseNumber(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
  return ParseNumber(first, last, value);
}

}  // namespace Orvane
