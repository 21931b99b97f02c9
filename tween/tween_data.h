// Plain records of the tween library: how a segment ends (To / By), loop settings, the per-segment timing
// and easing, one segment record per animated kind, and the common editor record of tween components.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "tween/easing.h"
#include "util/records.h"

namespace platform {
class Node;
}

namespace Orvane::Tween {

// Stored as these numbers in scene data.
enum class TweenType : int32_t { To = 0, By = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(TweenType) { return {"To", "By"}; }
enum class Loop : int32_t { Restart = 0, Yoyo = 1 };
constexpr std::array<const char*, 2> FieldEnumNames(Loop) { return {"Restart", "Yoyo"}; }
enum class TargetType : int32_t { Image = 0, CanvasGroup = 1, Node = 2, Text = 3 };
constexpr std::array<const char*, 4> FieldEnumNames(TargetType) {
  return {"Image", "CanvasGroup", "Node", "Text"};
}

struct LoopData {
  int32_t m_loopCount = 0;  // extra passes after the first; negative loops forever
  Loop m_loopType = Loop::Restart;

  LoopData() = default;
  explicit LoopData(int32_t count) : m_loopCount(count) {}
  LoopData(int32_t count, Loop loopType) : m_loopCount(count), m_loopType(loopType) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct TweenData {
  TweenType m_tweenType = TweenType::To;
  Easing m_easeType = Easing::Linear;
  TimeData m_timeData;  // a fresh random duration and delay are drawn for every use

  TweenData() = default;
  explicit TweenData(TimeData timeData) : m_timeData(timeData) {}
  TweenData(Easing easeType, TimeData timeData) : m_easeType(easeType), m_timeData(timeData) {}
  TweenData(TweenType tweenType, Easing easeType, TimeData timeData)
      : m_tweenType(tweenType), m_easeType(easeType), m_timeData(timeData) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct MoveData {
  platform::Vec2 m_pos;  // anchored position (To) or offset (By)
  TweenData m_tween;

  MoveData() = default;
  MoveData(platform::Vec2 pos, TweenData tween) : m_pos(pos), m_tween(tween) {}
  MoveData(platform::Vec2 pos, float duration, float delay = 0.0f, TweenType type = TweenType::To,
           Easing ease = Easing::Linear)
      : m_pos(pos), m_tween(type, ease, TimeData(duration, delay)) {}
  MoveData(platform::Vec2 pos, RangeData duration, RangeData delay, TweenType type = TweenType::To,
           Easing ease = Easing::Linear)
      : m_pos(pos), m_tween(type, ease, TimeData(duration, delay)) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct FadeData {
  float m_alpha = 0.0f;
  TweenData m_tween;

  FadeData() = default;
  FadeData(float alpha, TweenData tween) : m_alpha(alpha), m_tween(tween) {}
  FadeData(float alpha, float duration, float delay = 0.0f, TweenType type = TweenType::To,
           Easing ease = Easing::Linear)
      : m_alpha(alpha), m_tween(type, ease, TimeData(duration, delay)) {}
  FadeData(float alpha, RangeData duration, RangeData delay, TweenType type = TweenType::To,
           Easing ease = Easing::Linear)
      : m_alpha(alpha), m_tween(type, ease, TimeData(duration, delay)) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct ScaleData {
  platform::Vec2 m_scale;  // local x and y scale
  TweenData m_tween;

  ScaleData() = default;
  ScaleData(platform::Vec2 scale, TweenData tween) : m_scale(scale), m_tween(tween) {}
  ScaleData(platform::Vec2 scale, float duration, float delay = 0.0f, TweenType type = TweenType::To,
            Easing ease = Easing::Linear)
      : m_scale(scale), m_tween(type, ease, TimeData(duration, delay)) {}
  ScaleData(platform::Vec2 scale, RangeData duration, RangeData delay, TweenType type = TweenType::To,
            Easing ease = Easing::Linear)
      : m_scale(scale), m_tween(type, ease, TimeData(duration, delay)) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct RotationData {
  float m_rotation = 0.0f;  // degrees about the screen axis
  TweenData m_tween;

  RotationData() = default;
  RotationData(float rotation, TweenData tween) : m_rotation(rotation), m_tween(tween) {}
  RotationData(float rotation, float duration, float delay = 0.0f, TweenType type = TweenType::To,
               Easing ease = Easing::Linear)
      : m_rotation(rotation), m_tween(type, ease, TimeData(duration, delay)) {}
  RotationData(float rotation, RangeData duration, RangeData delay, TweenType type = TweenType::To,
               Easing ease = Easing::Linear)
      : m_rotation(rotation), m_tween(type, ease, TimeData(duration, delay)) {}

  void VisitFields(platform::FieldVisitor& v);
};

struct ColorData {
  platform::Color m_color;
  TweenData m_tween;

  ColorData() = default;
  ColorData(platform::Color color, TweenData tween) : m_color(color), m_tween(tween) {}
  ColorData(platform::Color color, float duration, float delay = 0.0f, TweenType type = TweenType::To,
            Easing ease = Easing::Linear)
      : m_color(color), m_tween(type, ease, TimeData(duration, delay)) {}
  ColorData(platform::Color color, RangeData duration, RangeData delay, TweenType type = TweenType::To,
            Easing ease = Easing::Linear)
      : m_color(color), m_tween(type, ease, TimeData(duration, delay)) {}

  void VisitFields(platform::FieldVisitor& v);
};

// A single segment from m_from to m_to; the label's present text plays no part.
struct NumberData {
  float m_from = 0.0f;
  float m_to = 0.0f;
  Easing m_easeType = Easing::Linear;
  TimeData m_timeData;

  NumberData() = default;
  NumberData(float from, float to, TimeData timeData, Easing ease = Easing::Linear)
      : m_from(from), m_to(to), m_easeType(ease), m_timeData(timeData) {}
  NumberData(float from, float to, float duration, float delay = 0.0f, Easing ease = Easing::Linear)
      : m_from(from), m_to(to), m_easeType(ease), m_timeData(duration, delay) {}

  void VisitFields(platform::FieldVisitor& v);
};

// Editor record of a tween component: its id and, optionally, another node to animate.
struct TweenCommonData {
  std::string m_id;
  platform::NodeRef m_otherTarget;

  // The other target when set, else `node`.
  platform::Node* GetTweenObject(platform::Node* node) const;

  void VisitFields(platform::FieldVisitor& v);
};

}  // namespace Orvane::Tween
