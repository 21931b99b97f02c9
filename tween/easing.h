// Easing curves: map a progress value k to an eased value. Nothing here clamps; the tween core clamps the
// eased factor before interpolating.
#pragma once

#include <array>
#include <cstdint>

namespace Orvane::Tween {

// Stored as these numbers in scene data.
enum class Easing : int32_t {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  InCubic = 4,
  OutCubic = 5,
  InOutCubic = 6,
  InQuart = 7,
  OutQuart = 8,
  InOutQuart = 9,
  InExpo = 10,
  OutExpo = 11,
  InOutExpo = 12,
  InCirc = 13,
  OutCirc = 14,
  InOutCirc = 15,
  InQuint = 16,
  OutQuint = 17,
  InOutQuint = 18,
  InBounce = 19,
  OutBounce = 20,
  InOutBounce = 21,
  InBack = 22,
  OutBack = 23,
  InOutBack = 24,
};
constexpr std::array<const char*, 25> FieldEnumNames(Easing) {
  return {"Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart",
          "OutQuart", "InOutQuart", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc",
          "InQuint", "OutQuint", "InOutQuint", "InBounce", "OutBounce", "InOutBounce", "InBack", "OutBack",
          "InOutBack"};
}

struct CEasings {
  // Linear, and any value outside the enumeration, return t unchanged.
  static float GetEasing(float t, Easing easeType);
};

struct Quadratic {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Cubic {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Quartic {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Quintic {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Exponential {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

// Square roots of negative numbers give NaN outside 0 ... 1.
struct Circular {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Back {
  static constexpr float s = 1.70158f;    // overshoot of In and Out
  static constexpr float s2 = 2.5949095f;  // overshoot of InOut (1.70158 x 1.525)
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

struct Bounce {
  static float In(float k);
  static float Out(float k);
  static float InOut(float k);
};

}  // namespace Orvane::Tween
