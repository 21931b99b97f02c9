/*
 * Checks the image and text helpers on real nodes and components. One test writes an ImageData
 * record to an image and reads it back, which shows where rounding enters. The others cover
 * fitting a sprite to a size limit, partial colour updates from arrays, and reparenting without a
 * visible jump. The component methods act through the owning node, so position and size are
 * verified on the node itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/components/image.h"
#include "platform/node.h"
#include "util/image_ext.h"

using Orvane::ImageData;
using Orvane::ImageExtensions;
using Orvane::TextExt;
using platform::Color;
using platform::Node;
using platform::Vec2;

namespace {

// Builds a sprite with just a name and a native size, which is all these tests need.
platform::SpriteRef MakeSprite(const std::string& name, Vec2 size) {
  auto s = std::make_shared<platform::Sprite>();
  s->name = name;
  s->size = size;
  return s;
}

}  // namespace

TEST(ImageExtensions, ImageDataRoundTrip) {
  auto node = Node::Create("pic");
  auto* img = node->AddComponent<platform::Image>();
  // An image without a sprite reports an empty name.
  EXPECT_EQ("", ImageExtensions::SpriteName(*img));

  const ImageData data("apple", {12.5f, -3}, {40.126f, 20}, 30.6f);
  ImageExtensions::SetImageData(*img, MakeSprite("apple", {64, 64}), data);
  EXPECT_EQ("apple", ImageExtensions::SpriteName(*img));
  EXPECT_EQ(Vec2(12.5f, -3), node->AnchoredPosition());

  const ImageData back = ImageExtensions::ImageData(*img);
  EXPECT_EQ("apple", back.m_spriteName);
  EXPECT_EQ(Vec2(12.5f, -3), back.m_pos);
  // Reading back rounds the size to two decimals, 40.126 to 40.13. The rotation goes further, from
  // 30.6 to 31.
  EXPECT_FLOAT_EQ(40.13f, back.m_size.x);
  EXPECT_FLOAT_EQ(20.0f, back.m_size.y);
  EXPECT_EQ(31.0f, back.m_rotation) << "whole degrees";

  // Copies the geometry of an existing record under another sprite name.
  const ImageData renamed("pear", back);
  EXPECT_EQ("pear", renamed.m_spriteName);
  EXPECT_EQ(back.m_size, renamed.m_size);
}

TEST(ImageExtensions, SetMaxSizeStartsFromNativeSize) {
  auto node = Node::Create("pic");
  auto* img = node->AddComponent<platform::Image>();
  // A deliberately different size. The result must come from the sprite's 300x150, scaled by 100 /
  // 300 to 100x50, and not from this 5x5.
  node->SetSizeDelta({5, 5});
  img->SetSprite(MakeSprite("bread", {300, 150}));
  ImageExtensions::SetMaxSize(*img, 100);
  EXPECT_EQ(Vec2(100, 50), node->Size());
}

TEST(ImageExtensions, ColorChannelsFromArrays) {
  auto node = Node::Create("pic");
  auto* img = node->AddComponent<platform::Image>();
  auto* text = node->AddComponent<platform::TextLabel>();
  img->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  const float two[] = {1, 0};
  // Two values replace red and green, while blue and alpha keep 0.3 and 0.4.
  ImageExtensions::SetColor(*img, two);
  EXPECT_EQ(Color(1, 0, 0.3f, 0.4f), img->GetColor());
  const float five[] = {0, 0, 0, 0.5f, 9};
  TextExt::SetColor(*text, five);
  EXPECT_EQ(Color(0, 0, 0, 0.5f), text->GetColor()) << "values past alpha are ignored";
  TextExt::SetAlpha(*text, 0.25f);
  EXPECT_EQ(0.25f, TextExt::Alpha(*text));
  ImageExtensions::SetAlpha(*img, 0.0f);
  // Setting alpha leaves the colour channels from the earlier array call alone.
  EXPECT_EQ(Color(1, 0, 0.3f, 0.0f), img->GetColor());
}

TEST(ImageExtensions, SetParentKeepsWorldPosition) {
  auto root = Node::Create("root");
  auto* a = root->AddChild(Node::Create("a"));
  auto* b = root->AddChild(Node::Create("b"));
  a->SetAnchoredPosition({100, 0});
  b->SetAnchoredPosition({-50, 20});
  auto* pic = a->AddChild(Node::Create("pic"));
  auto* img = pic->AddComponent<platform::Image>();
  ImageExtensions::SetPos(*img, {10, 10});
  const Vec2 world = pic->WorldPosition();
  // The parents differ by (150, -20), so the local position has to change for the world position
  // to stay. The world point is therefore captured before this call.
  ImageExtensions::SetParent(*img, *b);
  EXPECT_EQ(b, pic->Parent());
  EXPECT_NEAR(world.x, pic->WorldPosition().x, 1e-3f);
  EXPECT_NEAR(world.y, pic->WorldPosition().y, 1e-3f);
}
