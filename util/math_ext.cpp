/*
 * Implements the number, random, angle, vector and hex colour helpers as stateless functions.
 * Random draws take the caller's generator or a fresh one from GetRandom, and faulty ranges fall
 * back to a defined value. Rounding to decimals and conversion of colour channels to bytes both go
 * through RoundHalfEven, so ties resolve the same way in each. Hex parsing builds on
 * TryHexToColor, whose failure the other colour functions turn into white.
 */
#include "util/math_ext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <unordered_set>

#include "platform/runtime.h"

namespace Orvane {

platform::RandomGenerator MathExtensions::GetRandom() {
  if (platform::Runtime* rt = platform::Runtime::Current()) return rt->Random().NewGenerator();
  std::random_device device;
  // Two draws from the device fill the upper and lower halves of the 64-bit seed.
  const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device());
  return platform::RandomGenerator(seed);
}

namespace {

// A null `warned` keeps the fault silent, and a flag already set means its owner has reported one.
// `closing` is the bracket that shows in the message whether the upper bound was exclusive or
// inclusive.
void WarnEmptyRange(int min, int max, const char* closing, bool* warned, std::string_view what) {
  if (!warned || *warned) return;
  *warned = true;
  if (platform::Runtime* rt = platform::Runtime::Current())
    rt->GetLog().Warning("empty random range [" + std::to_string(min) + ", " + std::to_string(max) + closing +
                         (what.empty() ? std::string() : " in " + std::string(what)) + ", using " +
                         std::to_string(min));
}

}  // namespace

int MathExtensions::RandRange(platform::RandomGenerator& random, int min, int maxExcl, bool* warned,
                              std::string_view what) {
  if (maxExcl <= min) {
    WarnEmptyRange(min, maxExcl, ")", warned, what);
    return min;
  }
  return random.Range(min, maxExcl);
}

int MathExtensions::RandRangeInclusive(platform::RandomGenerator& random, int min, int max, bool* warned,
                                       std::string_view what) {
  if (max < min) {
    WarnEmptyRange(min, max, "]", warned, what);
    return min;
  }
  // The max + 1 below would overflow here. With min = 5 the shifted draw gives 4 to INT_MAX - 1,
  // then 5 to INT_MAX. If min is INT_MIN too, min - 1 would also overflow, so random bits are used
  // directly as the result.
  if (max == std::numeric_limits<int>::max()) {
    // [min, INT_MAX] has no exclusive upper bound in int: draw from [min - 1, max) and shift.
    if (min == std::numeric_limits<int>::min()) return static_cast<int>(random.NextU64());
    return random.Range(min - 1, max) + 1;
  }
  return random.Range(min, max + 1);
}

std::vector<int> MathExtensions::GetRandomValue(int min, int max, int count) {
  std::vector<int> out;
  if (count <= 0) return out;
  platform::RandomGenerator random = GetRandom();
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(max > min ? random.Range(min, max) : min);
  return out;
}

std::vector<int> MathExtensions::GetUniqueRandomValue(int min, int max, int count, const std::vector<int>& exception) {
  platform::RandomGenerator random = GetRandom();
  return GetUniqueRandomValue(min, max, count, exception, random);
}

std::vector<int> MathExtensions::GetUniqueRandomValue(int min, int max, int count, const std::vector<int>& exception,
                                                      platform::RandomGenerator& random) {
  std::vector<int> out;
  count = Clamp(count, 0, std::max(max, 0));
  if (count == 0 || max <= min) return out;

  // Exceptions outside the range are dropped and repeats collapse, so `allowed` is exact: [0, 5)
  // with exceptions 1, 1 and 9 leaves 5 - 1 = 4 values. Counting the raw list would cut the result
  // short.
  std::unordered_set<int> excluded;
  for (int e : exception)
    if (e >= min && e < max) excluded.insert(e);
  // The width is taken in 64 bits because a range such as [INT_MIN, INT_MAX) does not fit in int.
  const int64_t rangeSize = static_cast<int64_t>(max) - static_cast<int64_t>(min);
  const int64_t allowed = rangeSize - static_cast<int64_t>(excluded.size());
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(count, allowed));
  if (wanted == 0) return out;
  out.reserve(wanted);

  std::unordered_set<int> chosen;
  // Rejection draws as long as they make progress; a crowded range falls back to picking from what is left.
  int64_t budget = static_cast<int64_t>(wanted) * 64 + 1024;
  while (out.size() < wanted && budget-- > 0) {
    const int v = random.Range(min, max);
    if (excluded.count(v) || chosen.count(v)) continue;
    chosen.insert(v);
    out.push_back(v);
  }
  if (out.size() < wanted) {
    std::vector<int> rest;
    for (int64_t v = min; v < max; ++v) {
      const int iv = static_cast<int>(v);
      if (!excluded.count(iv) && !chosen.count(iv)) rest.push_back(iv);
    }
    // The picked slot is overwritten by the last element and the list shrinks by one, so a value
    // cannot be drawn twice and removal costs the same wherever it happens.
    while (out.size() < wanted && !rest.empty()) {
      const int k = random.Range(0, static_cast<int>(rest.size()));
      out.push_back(rest[static_cast<size_t>(k)]);
      rest[static_cast<size_t>(k)] = rest.back();
      rest.pop_back();
    }
  }
  return out;
}

// Infinities and NaN pass through unchanged. An exact half picks the even neighbour: 2.5 has floor
// 2 and stays 2, 3.5 has floor 3 and becomes 4, and -2.5 has floor -3 and becomes -2.
double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double floor = std::floor(v);
  const double diff = v - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// 1.125 scales to 112.5, which rounds to the even 112 and gives 1.12.
float MathExtensions::Round(float f) {
  const float scaled = f * 100.0f;
  return static_cast<float>(RoundHalfEven(static_cast<double>(scaled))) / 100.0f;
}

// Whole hours are dropped: 3725 leaves 125 seconds past the hour, so 2 minutes and 5 seconds,
// written "2:05".
std::string MathExtensions::SecToString(int sec) {
  const int minutes = (sec % 3600) / 60;
  const int seconds = sec % 60;
  std::string s = std::to_string(std::abs(seconds));
  if (s.size() < 2) s.insert(0, "0");
  if (seconds < 0) s.insert(0, "-");
  return std::to_string(minutes) + ":" + s;
}

// atan2 gives -180 to 180, so negative results are moved up a turn: (0, -1) without offset is -90
// and becomes 270.
float MathExtensions::AngleBetween(float x, float y, float angleOffset) {
  float angle = std::atan2(y, x) * 180.0f / 3.14159265358979323846f + angleOffset;
  if (angle < 0.0f) angle += 360.0f;
  return std::fmod(angle, 360.0f);
}

// Wraps by one turn at most before clamping: -30 is compared with the limits as 330, and 370 as
// 10.
float MathExtensions::ClampAngle(float angle, float min, float max) {
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Clamp(angle, min, max);
}

float MathExtensions::GetNearestPointf(float candidate, const std::vector<float>& list) {
  if (list.empty()) return candidate;
  float best = list.front();
  for (float v : list)
    if (std::fabs(v - candidate) < std::fabs(best - candidate)) best = v;
  return best;
}

int MathExtensions::GetNearestPointi(int candidate, const std::vector<int>& list) {
  if (list.empty()) return candidate;
  // Widening to long long keeps the difference of two far apart ints from overflowing.
  auto distance = [candidate](int v) { return std::llabs(static_cast<long long>(v) - candidate); };
  int best = list.front();
  for (int v : list)
    if (distance(v) < distance(best)) best = v;
  return best;
}

bool IntExt::IsPowerOfTwo(int x) {
  const uint32_t u = static_cast<uint32_t>(x);
  // u & (u - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8.
  return u != 0 && (u & (u - 1)) == 0;
}

int IntExt::PrevPowerOfTwo(int v) {
  if (v <= 0) return 0;
  uint32_t u = static_cast<uint32_t>(v);
  // The shifts copy the top set bit into every lower position, and subtracting half of that leaves
  // the top bit alone: 20 becomes 31, and 31 - 15 = 16.
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return static_cast<int>(u - (u >> 1));
}

platform::Vec2 FloatExt::ToVector2(std::span<const float> a) {
  return {a.size() > 0 ? a[0] : 0.0f, a.size() > 1 ? a[1] : 0.0f};
}

platform::Color FloatExt::ToColor(std::span<const float> a) {
  return {a.size() > 0 ? a[0] : 0.0f, a.size() > 1 ? a[1] : 0.0f, a.size() > 2 ? a[2] : 0.0f,
          a.size() > 3 ? a[3] : 1.0f};
}

platform::Vec2 Vector2Ext::ClampVec2(platform::Vec2 v, platform::Vec2 min, platform::Vec2 max) {
  return {MathExtensions::Clamp(v.x, min.x, max.x), MathExtensions::Clamp(v.y, min.y, max.y)};
}

namespace {

// Clamping first keeps the result within 0 to 255. A channel of 0.5 gives 127.5, which rounds to
// 128.
int ToByte(float channel) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(MathExtensions::Clamp(channel, 0.0f, 1.0f)) * 255.0));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ColorExt::ColorToHex(platform::Color c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const int b = ToByte(c[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

bool ColorExt::TryHexToColor(std::string_view hex, platform::Color& out) {
  std::string digits(hex);
  // Markers are removed wherever they occur, not just at the front. Only a lower-case "0x" counts,
  // as an upper-case X stays in the text and fails as a digit.
  for (const char* marker : {"0x", "#"}) {
    const std::string_view m(marker);
    for (size_t at = digits.find(m); at != std::string::npos; at = digits.find(m)) digits.erase(at, m.size());
  }
  if (digits.size() < 6) return false;
  auto pair = [&](size_t i) {
    const int hi = HexDigit(digits[i * 2]);
    const int lo = HexDigit(digits[i * 2 + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
  };
  // Alpha is read only when exactly eight digits remain, otherwise the colour is opaque: "#FF8000"
  // gives 255, 128, 0, 255.
  int channels[4] = {pair(0), pair(1), pair(2), digits.size() == 8 ? pair(3) : 255};
  for (int ch : channels)
    if (ch < 0) return false;
  // `out` is written only once all channels have parsed, so a failed call leaves the caller's
  // colour alone.
  out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
  return true;
}

platform::Color ColorExt::HexToColor(std::string_view hex) {
  platform::Color c = platform::Color::White();
  if (!TryHexToColor(hex, c)) return platform::Color::White();
  return c;
}

// Malformed text counts as white here, so an alpha of 0.5 then gives "FFFFFF80".
std::string ColorExt::ColorWithNewAlpha(std::string_view hex, float alpha) {
  platform::Color c = HexToColor(hex);
  c.a = alpha;
  return ColorToHex(c);
}

}  // namespace Orvane
