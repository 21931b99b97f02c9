/*
 * Turns linear progress into eased progress with closed formulas that keep no state. GetEasing
 * picks the curve for an enumeration value, and TweenLerpData::Lerping calls it on its
 * interpolating steps. Within a family, Out is In mirrored, 1 - In(1 - k), while InOut squeezes an
 * In into the first half and an Out into the second; Back does this with its larger s2. The curves
 * are built for k from 0 to 1, where they start at 0 and end at 1.
 */
#include "tween/easing.h"

#include <cmath>

#include "platform/math.h"

namespace Orvane::Tween {

float CEasings::GetEasing(float t, Easing easeType) {
  switch (easeType) {
    case Easing::InQuad: return Quadratic::In(t);
    case Easing::OutQuad: return Quadratic::Out(t);
    case Easing::InOutQuad: return Quadratic::InOut(t);
    case Easing::InCubic: return Cubic::In(t);
    case Easing::OutCubic: return Cubic::Out(t);
    case Easing::InOutCubic: return Cubic::InOut(t);
    case Easing::InQuart: return Quartic::In(t);
    case Easing::OutQuart: return Quartic::Out(t);
    case Easing::InOutQuart: return Quartic::InOut(t);
    case Easing::InExpo: return Exponential::In(t);
    case Easing::OutExpo: return Exponential::Out(t);
    case Easing::InOutExpo: return Exponential::InOut(t);
    case Easing::InCirc: return Circular::In(t);
    case Easing::OutCirc: return Circular::Out(t);
    case Easing::InOutCirc: return Circular::InOut(t);
    case Easing::InQuint: return Quintic::In(t);
    case Easing::OutQuint: return Quintic::Out(t);
    case Easing::InOutQuint: return Quintic::InOut(t);
    case Easing::InBounce: return Bounce::In(t);
    case Easing::OutBounce: return Bounce::Out(t);
    case Easing::InOutBounce: return Bounce::InOut(t);
    case Easing::InBack: return Back::In(t);
    case Easing::OutBack: return Back::Out(t);
    case Easing::InOutBack: return Back::InOut(t);
    default: return t;
  }
}

float Quadratic::In(float k) { return k * k; }
float Quadratic::Out(float k) { return k * (2.0f - k); }
float Quadratic::InOut(float k) {
  const float d = 2.0f * k;
  // First half: In at half height. In the second half, k = 0.75 gives m = 0.5 and -0.5 * (0.5 *
  // -1.5 - 1) = 0.875.
  if (d < 1.0f) return 0.5f * d * d;
  const float m = d - 1.0f;
  return -0.5f * (m * (m - 2.0f) - 1.0f);
}

float Cubic::In(float k) { return k * k * k; }
float Cubic::Out(float k) {
  const float m = k - 1.0f;
  // m runs from -1 to 0 and an odd power keeps its sign, hence the added 1: k = 0.5 gives -0.125 +
  // 1 = 0.875.
  return m * m * m + 1.0f;
}
float Cubic::InOut(float k) {
  const float d = 2.0f * k;
  if (d < 1.0f) return 0.5f * d * d * d;
  const float m = d - 2.0f;
  return 0.5f * (m * m * m + 2.0f);
}

float Quartic::In(float k) { return k * k * k * k; }
float Quartic::Out(float k) {
  const float m = k - 1.0f;
  // An even power loses the sign of m, so it is subtracted from 1 here, where Cubic and Quintic
  // add.
  return 1.0f - m * m * m * m;
}
float Quartic::InOut(float k) {
  const float d = 2.0f * k;
  if (d < 1.0f) return 0.5f * d * d * d * d;
  const float m = d - 2.0f;
  return -0.5f * (m * m * m * m - 2.0f);
}

float Quintic::In(float k) { return k * k * k * k * k; }
float Quintic::Out(float k) {
  const float m = k - 1.0f;
  return m * m * m * m * m + 1.0f;
}
float Quintic::InOut(float k) {
  const float d = 2.0f * k;
  if (d < 1.0f) return 0.5f * d * d * d * d * d;
  const float m = d - 2.0f;
  return 0.5f * (m * m * m * m * m + 2.0f);
}

float Exponential::In(float k) {
  // The power alone would start at 1 / 1024, about 0.001, instead of 0.
  if (platform::Approximately(k, 0.0f)) return 0.0f;
  return std::pow(1024.0f, k - 1.0f);
}
float Exponential::Out(float k) {
  if (platform::Approximately(k, 1.0f)) return 1.0f;
  return 1.0f - std::pow(2.0f, -10.0f * k);
}
float Exponential::InOut(float k) {
  if (platform::Approximately(k, 0.0f)) return 0.0f;
  // Both ends are pinned because the formulas give about 0.0005 and 0.9995 there.
  if (platform::Approximately(k, 1.0f)) return 1.0f;
  const float d = 2.0f * k;
  if (d < 1.0f) return 0.5f * std::pow(1024.0f, d - 1.0f);
  return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (d - 1.0f)));
}

float Circular::In(float k) { return 1.0f - std::sqrt(1.0f - k * k); }
float Circular::Out(float k) {
  const float m = k - 1.0f;
  return std::sqrt(1.0f - m * m);
}
float Circular::InOut(float k) {
  const float d = 2.0f * k;
  if (d < 1.0f) return -0.5f * (std::sqrt(1.0f - d * d) - 1.0f);
  const float m = d - 2.0f;
  return 0.5f * (std::sqrt(1.0f - m * m) + 1.0f);
}

// Negative while k is between 0 and s / (s + 1), about 0.63: k = 0.5 gives about -0.088. Out
// exceeds 1 in the same way.
float Back::In(float k) { return k * k * ((s + 1.0f) * k - s); }
float Back::Out(float k) {
  const float m = k - 1.0f;
  return m * m * ((s + 1.0f) * m + s) + 1.0f;
}
float Back::InOut(float k) {
  const float d = 2.0f * k;
  if (d < 1.0f) return 0.5f * (d * d * ((s2 + 1.0f) * d - s2));
  const float m = d - 2.0f;
  return 0.5f * (m * m * ((s2 + 1.0f) * m + s2) + 2.0f);
}

float Bounce::Out(float k) {
  // The four arcs share one steepness and meet at height 1, so the curve has no jumps: at k = 1 /
  // 2.75 this arc gives 1 and the next gives 0.25 + 0.75.
  if (k < 1.0f / 2.75f) return 7.5625f * k * k;
  if (k < 2.0f / 2.75f) {
    const float m = k - 1.5f / 2.75f;
    return 7.5625f * m * m + 0.75f;
  }
  if (k < 2.5f / 2.75f) {
    const float m = k - 2.25f / 2.75f;
    return 7.5625f * m * m + 0.9375f;
  }
  const float m = k - 2.625f / 2.75f;
  return 7.5625f * m * m + 0.984375f;
}
float Bounce::In(float k) { return 1.0f - Out(1.0f - k); }
float Bounce::InOut(float k) {
  // k = 0.25 takes Out(0.5) = 0.765625 and returns about 0.117.
  if (k < 0.5f) return 0.5f * (1.0f - Out(1.0f - 2.0f * k));
  return 0.5f * Out(2.0f * k - 1.0f) + 0.5f;
}

}  // namespace Orvane::Tween
