/*
 * Compares the project's number formatting and parsing with std::to_chars and std::from_chars,
 * which act as the reference. Formatting is run over special values, powers of two and seeded
 * random numbers, and each text is parsed again to confirm that it restores the same bits. Parsing
 * is also run over a list of awkward strings, comparing the error code, the stopping position and
 * the value. Both directions are checked for double and float.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "util/number_chars.h"

namespace {

// Reference text. to_chars writes no terminator, so the string is cut at the returned pointer.
template <class F>
std::string Library(F v) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class F>
std::string Ours(F v) {
  char buf[512];
  const auto r = Orvane::ShortestChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Bits must be an unsigned integer as wide as F, because random bit patterns are copied straight
// into an F.
template <class F, class Bits>
void ExpectSameTextAsLibrary(uint64_t seed) {
  std::vector<F> values = {F(0), -F(0), F(1), F(-1), F(0.1), F(0.3), F(1) / F(3), F(100), F(1e-5), F(1e-4), F(123456),
                           F(1e15), F(1e16), F(1e21), F(2.5), F(0.0001234), std::numeric_limits<F>::max(),
                           std::numeric_limits<F>::min(), std::numeric_limits<F>::denorm_min(),
                           std::numeric_limits<F>::lowest(), std::numeric_limits<F>::infinity(),
                           -std::numeric_limits<F>::infinity()};
  // For double the exponents run from -1021 - 53 = -1074, the smallest subnormal, up to 1023, so
  // the loop covers all representable powers of two.
  for (int e = std::numeric_limits<F>::min_exponent - std::numeric_limits<F>::digits; e < std::numeric_limits<F>::max_exponent;
       ++e) {
    values.push_back(std::ldexp(F(1), e));  // the interval below a power of two is half as wide
  }
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 20000; ++i) {
    // Random bits spread over the whole exponent range, whereas drawing a number from an interval
    // would favour large magnitudes. For float the cast keeps the low 32 bits.
    const Bits bits = static_cast<Bits>(rng());
    F v;
    std::memcpy(&v, &bits, sizeof v);
    // NaN is left out because its payload does not survive a trip through text, so the byte
    // comparison below could fail.
    if (!std::isnan(v)) values.push_back(v);
    // Adds short decimals of the everyday kind, such as 1234 / 100, which random bits hardly ever
    // produce.
    values.push_back(static_cast<F>(rng() % 1000000) / static_cast<F>(std::pow(10.0, static_cast<double>(rng() % 9))));
  }
  int mismatches = 0;
  for (F v : values) {
    const std::string want = Library(v), got = Ours(v);
    // Reports the first ten mismatches at most, so that a systematic error does not flood the
    // output.
    if (want != got && ++mismatches <= 10) ADD_FAILURE() << "expected " << want << ", got " << got;
    F back = 0;
    const auto r = Orvane::NumberFromChars(got.data(), got.data() + got.size(), back);
    EXPECT_EQ(r.ec, std::errc()) << got;
    // Compares bytes rather than values because 0 and -0 are equal under ==.
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << got << " reads back differently";
  }
}

}  // namespace

TEST(NumberChars, ShortestTextMatchesTheStandardLibrary) {
  ExpectSameTextAsLibrary<double, uint64_t>(7);
  ExpectSameTextAsLibrary<float, uint32_t>(11);
}

TEST(NumberChars, ShortBufferIsRefused) {
  char buf[4];
  // "0.125" needs five characters and the buffer has four, while "0.5" fits.
  EXPECT_EQ(Orvane::ShortestChars(buf, buf + sizeof buf, 0.125).ec, std::errc::value_too_large);
  EXPECT_EQ(Orvane::ShortestChars(buf, buf + sizeof buf, 0.5).ec, std::errc());
}

TEST(NumberChars, ReadingMatchesTheStandardLibrary) {
  // Covers incomplete exponents, leading signs and spaces, values at the edges of overflow and
  // underflow, and spelled-out infinity and NaN.
  const char* inputs[] = {"0",       "-0",      "12.5",     ".5",       "1.",       ".",      "-",        "+1",
                          " 1",      "1e",      "1e+",      "1.5E+3",   "-.5e-2x",  "e5",     "0x10",     "00012.50e-1",
                          "1e999",   "-1e999",  "1e-999",   "4e-324",   "2e-324",   "1e-320", "1e-45",    "1e-46",
                          "0e999",   "inf",     "-Infinity", "infin",   "nan",      "NaN(x_1)y", "nan(",  "3.4028236e38",
                          "1e4000000000000", "123456789012345678901234567890", "0.000000000000000000000000000001"};
  for (const char* text : inputs) {
    const char* end = text + std::strlen(text);
    // Both outputs start at the same value, so a parser that writes on failure where the library
    // does not is caught.
    double wantD = 7, gotD = 7;
    const auto a = std::from_chars(text, end, wantD);
    const auto b = Orvane::NumberFromChars(text, end, gotD);
    EXPECT_EQ(a.ec, b.ec) << text;
    // The stopping position matters as much as the value: "1e" is read as 1 and parsing ends
    // before the "e".
    EXPECT_EQ(a.ptr - text, b.ptr - text) << text;
    if (!std::isnan(wantD)) {
      EXPECT_EQ(wantD, gotD) << text;
    }
    // Float needs its own pass because the limits differ: 1e-46 and 3.4028236e38 are ordinary
    // doubles but out of range for float.
    float wantF = 7, gotF = 7;
    const auto c = std::from_chars(text, end, wantF);
    const auto d = Orvane::NumberFromChars(text, end, gotF);
    EXPECT_EQ(c.ec, d.ec) << text << " as float";
    EXPECT_EQ(c.ptr - text, d.ptr - text) << text << " as float";
    if (!std::isnan(wantF)) {
      EXPECT_EQ(wantF, gotF) << text << " as float";
    }
  }
}
