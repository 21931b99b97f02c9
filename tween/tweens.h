// The typed tweens: move, fade, scale, rotation, colour and number. Each keeps its segment records and turns
// them into numeric segments at Play, starting from the property's present value.
#pragma once

#include <string>
#include <vector>

#include "tween/tween.h"

namespace Orvane::Tween {

// Anchored position (x, y).
class CTweenMove : public CTweenBase<TweenMoveData> {
 public:
  CTweenMove(std::string id, platform::Node* node, platform::Vec2 pos, float duration, Easing ease, TargetType type);
  CTweenMove(platform::Node* node, platform::Vec2 pos, RangeData duration, Easing ease, TargetType type);
  CTweenMove(platform::Node* node, platform::Vec2 pos, float duration, Easing ease, TargetType type);
  CTweenMove(platform::Node* node, platform::Vec2 pos, RangeData duration, Easing ease, TargetType type,
             RangeData delay);
  CTweenMove(platform::Node* node, std::vector<MoveData> moves, TargetType type);
  CTweenMove(TargetType type, platform::Node* node, MoveData move);
  CTweenMove(std::string id, TargetType type, platform::Node* node, std::vector<MoveData> moves);
  CTweenMove(std::string id, TargetType type, platform::Node* node, std::vector<MoveData> moves, LoopData loop);

  void Play() override;
  std::vector<MoveData> m_data;
};

// Alpha of an image, a text label or an alpha group.
class CTweenFade : public CTweenBase<TweenFadeData> {
 public:
  CTweenFade(platform::Node* node, float alpha, float duration, TargetType type, bool shouldFlipOnStart);
  CTweenFade(platform::Node* node, float alpha, float duration, float delay, Easing ease, TargetType type);
  CTweenFade(platform::Node* node, float alpha, float duration, LoopData loop, float delay, Easing ease,
             TargetType type);
  CTweenFade(TargetType type, platform::Node* node, FadeData fade);
  CTweenFade(std::string id, TargetType type, platform::Node* node, std::vector<FadeData> fades,
             bool shouldFlipOnStart);
  CTweenFade(TargetType type, platform::Node* node, std::vector<FadeData> fades, bool shouldFlipOnStart);
  CTweenFade(std::string id, TargetType type, platform::Node* node, std::vector<FadeData> fades, LoopData loop,
             bool shouldFlipOnStart);

  // With m_shouldFlipOnStart the alpha first jumps to the far side of the last record's alpha (1 when it is
  // below 1, else 0).
  void Play() override;
  std::vector<FadeData> m_data;
  bool m_shouldFlipOnStart = false;
};

// Local scale (x, y).
class CTweenScale : public CTweenBase<TweenScaleData> {
 public:
  CTweenScale(std::string id, platform::Node* node, platform::Vec2 scale, float duration, float delay, Easing ease,
              TargetType type);
  CTweenScale(platform::Node* node, platform::Vec2 scale, float duration, float delay, Easing ease, TargetType type);
  CTweenScale(platform::Node* node, platform::Vec2 scale, float duration, LoopData loop, float delay, Easing ease,
              TargetType type);
  CTweenScale(TargetType type, platform::Node* node, ScaleData scale);
  CTweenScale(std::string id, TargetType type, platform::Node* node, std::vector<ScaleData> scales);
  CTweenScale(std::string id, TargetType type, platform::Node* node, std::vector<ScaleData> scales, LoopData loop);

  void Play() override;
  std::vector<ScaleData> m_data;
};

// World rotation about the screen axis, in degrees. Each segment's start is taken into (-180, 180], so a
// To segment turns the short way.
class CTweenRotation : public CTweenBase<TweenRotationData> {
 public:
  CTweenRotation(TargetType type, platform::Node* node, RotationData rotation);
  CTweenRotation(platform::Node* node, float rotation, float duration, Easing ease, TargetType type);
  CTweenRotation(std::string id, TargetType type, platform::Node* node, RotationData rotation);
  CTweenRotation(std::string id, TargetType type, platform::Node* node, std::vector<RotationData> rotations);
  CTweenRotation(std::string id, TargetType type, platform::Node* node, std::vector<RotationData> rotations,
                 LoopData loop);

  void Play() override;
  std::vector<RotationData> m_data;
};

// Colour of an image or a text label (r, g, b, a).
class CTweenColor : public CTweenBase<TweenColorData> {
 public:
  CTweenColor(platform::Node* node, platform::Color color, float duration, float delay, Easing ease, TargetType type);
  CTweenColor(std::string id, TargetType type, platform::Node* node, std::vector<ColorData> colors);
  CTweenColor(std::string id, TargetType type, platform::Node* node, std::vector<ColorData> colors, LoopData loop);

  void Play() override;
  std::vector<ColorData> m_data;
};

// A counting text label: whole numbers from m_from to m_to.
class CTweenNumber : public CTweenBase<TweenNumberData> {
 public:
  CTweenNumber(std::string id, TargetType type, platform::Node* node, NumberData number);
  CTweenNumber(std::string id, TargetType type, platform::Node* node, NumberData number, LoopData loop);

  void Play() override;
  NumberData m_data;
};

}  // namespace Orvane::Tween
