/*
 * Applies placement records to pictures, reads them back, and changes colour, size and parent.
 * Placement goes through the picture's node, so without one those steps are skipped, while sprite
 * and colour changes still take effect. Reading is not an exact mirror of writing, because size
 * and rotation come back rounded.
 */
#include "util/image_ext.h"

#include "platform/node.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Orvane {

void ImageExtensions::SetImageData(platform::Image& img, platform::SpriteRef sprite, const ::Orvane::ImageData& data) {
  img.SetSprite(std::move(sprite));
  platform::Node* node = img.GetNode();
  if (!node) return;
  node->SetWorldRotation(data.m_rotation);
  node->SetSize(data.m_size);
  node->SetAnchoredPosition(data.m_pos);
}

::Orvane::ImageData ImageExtensions::ImageData(const platform::Image& img) {
  const platform::Node* node = img.GetNode();
  if (!node) return ::Orvane::ImageData(img.SpriteName(), {}, {}, 0.0f);
  return ::Orvane::ImageData(img.SpriteName(), node->AnchoredPosition(), RectNodeExtensions::Size(*node, true),
                             RectNodeExtensions::Rotation(*node));
}

void ImageExtensions::SetMaxSize(platform::Image& img, float max) {
  // Restoring the native size first makes the limit start from the sprite's own size, not one left
  // by an earlier call.
  img.SetNativeSize();
  if (platform::Node* node = img.GetNode()) RectNodeExtensions::SetMaxSize(*node, max);
}

void ImageExtensions::SetColor(platform::Graphic& img, std::span<const float> rgba) {
  platform::Color c = img.GetColor();
  // A short span leaves the remaining channels as they were: three values change the tint and keep
  // the current alpha.
  for (size_t i = 0; i < rgba.size() && i < 4; ++i) c[static_cast<int>(i)] = rgba[i];
  img.SetColor(c);
}

void ImageExtensions::SetPos(platform::Image& img, platform::Vec2 pos) {
  if (platform::Node* node = img.GetNode()) node->SetAnchoredPosition(pos);
}

void ImageExtensions::SetParent(platform::Image& img, platform::Node& parent) {
  if (platform::Node* node = img.GetNode()) node->SetParent(&parent, true);
}

}  // namespace Orvane
