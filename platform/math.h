// Small value types of the engine layer: 2D vectors, colours, rectangles and 2D affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

// Approximate float equality with a relative tolerance of single-precision rounding.
inline bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  // Per-axis product and quotient.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
};

// Axis-aligned rectangle given by its position (a corner or a centre, as the caller says) and size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Vec2 Position() const { return {x, y}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Translation, then rotation (degrees, counter-clockwise) and scale, as a node's local transform.
  static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
    const float rad = degrees * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // Inverse; a degenerate transform (scale 0) inverts to the identity so that callers never see NaN.
  Affine2 Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    const Vec2 t = r.ApplyVector({tx, ty});
    r.tx = -t.x;
    r.ty = -t.y;
    return r;
  }
  // Rotation angle of the x axis, degrees in (-180, 180].
  float RotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979323846f; }
  Vec2 ScaleFactors() const {
    const float sx = std::sqrt(a * a + b * b);
    const float det = Determinant();
    const float sy = sx > 0 ? det / sx : std::sqrt(c * c + d * d);
    return {sx, sy};
  }
};

}  // namespace platform
