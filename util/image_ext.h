// Picture and text-label helpers: placement records, sprite names, colours and alpha.
#pragma once

#include <span>
#include <string>

#include "platform/assets.h"
#include "platform/components/image.h"
#include "platform/math.h"
#include "util/records.h"

namespace Orvane {

struct ImageExtensions {
  // Sprite, then rotation, size and anchored position from the record.
  static void SetImageData(platform::Image& img, platform::SpriteRef sprite, const ::Orvane::ImageData& data);
  // Sprite name, anchored position, size to two decimals, rotation in whole degrees.
  static ::Orvane::ImageData ImageData(const platform::Image& img);
  static std::string SpriteName(const platform::Image& img) { return img.SpriteName(); }
  // Native size of the sprite, then limited so that the larger side is at most `max`.
  static void SetMaxSize(platform::Image& img, float max);
  // Replaces channels 0 ... n - 1 (r, g, b, a) by the n values; extra values are ignored.
  static void SetColor(platform::Graphic& img, std::span<const float> rgba);
  static void SetColor(platform::Graphic& img, platform::Color color) { img.SetColor(color); }
  static void SetAlpha(platform::Graphic& img, float alpha) { img.SetAlpha(alpha); }
  static float Alpha(const platform::Graphic& img) { return img.Alpha(); }
  static void SetPos(platform::Image& img, platform::Vec2 pos);
  // Keeps the world position.
  static void SetParent(platform::Image& img, platform::Node& parent);
};

struct TextExt {
  static void SetColor(platform::TextLabel& text, std::span<const float> rgba) { ImageExtensions::SetColor(text, rgba); }
  static void SetAlpha(platform::TextLabel& text, float alpha) { text.SetAlpha(alpha); }
  static float Alpha(const platform::TextLabel& text) { return text.Alpha(); }
};

}  // namespace Orvane
