// Number, vector and colour helpers: clamping, random draws, rounding, angles, time texts, hex colours.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/random.h"

namespace Orvane {

struct MathExtensions {
  // Lower when val is below lower or NaN, val when at or below upper, else upper.
  template <class T>
  static T Clamp(T val, T lower, T upper) {
    if (!(val >= lower)) return lower;
    if (val <= upper) return val;
    return upper;
  }

  // An independent generator per call: from the runtime's random source, or from the system's entropy
  // when no runtime exists (plain unit tests).
  static platform::RandomGenerator GetRandom();

  // Uniform integer in [min, maxExcl); an empty or inverted range (a content fault) gives min. When `warned` is
  // given, the first such fault logs a warning naming `what` and sets the flag, so each owner warns once.
  static int RandRange(platform::RandomGenerator& random, int min, int maxExcl, bool* warned = nullptr,
                       std::string_view what = {});
  // Uniform integer in [min, max]; max below min gives min, with the same warning.
  static int RandRangeInclusive(platform::RandomGenerator& random, int min, int max, bool* warned = nullptr,
                                std::string_view what = {});

  // `count` uniform integers in [min, max), repeats allowed; an empty range gives min every time.
  static std::vector<int> GetRandomValue(int min, int max, int count);
  // Distinct integers of [min, max) not in `exception`, in draw order. The count is limited to [0, max] and
  // then to the number of allowed values, so the result may be shorter than asked but the call always ends.
  static std::vector<int> GetUniqueRandomValue(int min, int max, int count, const std::vector<int>& exception);
  static std::vector<int> GetUniqueRandomValue(int min, int max, int count, const std::vector<int>& exception,
                                               platform::RandomGenerator& random);
  static std::vector<int> GetUniqueRandomValueArr(int min, int max, int count, const std::vector<int>& exception) {
    return GetUniqueRandomValue(min, max, count, exception);
  }

  // Two decimal places, halves to even.
  static float Round(float f);
  // "m:ss" of the minutes within the hour and the seconds.
  static std::string SecToString(int sec);
  // Degrees of (x, y) plus the offset, in [0, 360).
  static float AngleBetween(float x, float y, float angleOffset);
  static float ClampAngle(float angle, float min, float max);
  static int Flip(int i) { return -i; }
  static bool IsWithin(int val, int lower, int upper) { return lower <= val && val <= upper; }
  static bool IsWithin(float val, float lower, float upper) { return lower <= val && val <= upper; }
  // Closest element, earliest on ties; an empty list gives the candidate back.
  static float GetNearestPointf(float candidate, const std::vector<float>& list);
  static int GetNearestPointi(int candidate, const std::vector<int>& list);
};

// Halves to the even neighbour, independent of the floating-point rounding mode.
double RoundHalfEven(double v);

struct IntExt {
  static std::string SecToString(int sec) { return MathExtensions::SecToString(sec); }
  static int Flip(int i) { return -i; }
  static bool IsWithin(int val, int lower, int upper) { return MathExtensions::IsWithin(val, lower, upper); }
  static int GetNearestPointi(int candidate, const std::vector<int>& list) {
    return MathExtensions::GetNearestPointi(candidate, list);
  }
  static bool IsPowerOfTwo(int x);
  // The largest power of two at or below v; 0 for v <= 0.
  static int PrevPowerOfTwo(int v);
};

struct FloatExt {
  // Missing elements read as 0 (alpha as 1).
  static platform::Vec2 ToVector2(std::span<const float> a);
  static platform::Color ToColor(std::span<const float> a);
};

struct Vector2Ext {
  static std::array<float, 2> ToFloats(platform::Vec2 v) { return {v.x, v.y}; }
  static platform::Vec2 ClampVec2(platform::Vec2 v, platform::Vec2 min, platform::Vec2 max);
  static bool IsEqual(platform::Vec2 lhs, platform::Vec2 rhs) {
    return platform::Approximately(lhs.x, rhs.x) && platform::Approximately(lhs.y, rhs.y);
  }
};

struct ColorExt {
  static std::array<float, 4> ToFloats(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
  // "RRGGBBAA", upper case.
  static std::string ColorToHex(platform::Color c);
  // "#RRGGBB", "0xRRGGBBAA", ...; false for fewer than six hex digits or a non-hex digit.
  static bool TryHexToColor(std::string_view hex, platform::Color& out);
  // As TryHexToColor; malformed text gives white, the colour that leaves a picture untinted.
  static platform::Color HexToColor(std::string_view hex);
  static std::string ColorWithNewAlpha(std::string_view hex, float alpha);
};

}  // namespace Orvane
