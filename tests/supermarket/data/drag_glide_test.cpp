/*
 * Steps glides by hand at 60 frames a second and counts how many steps report the end, which must
 * be one per glide, even if the node is gone.
 */
#include "supermarket/data/drag_glide.h"

#include <gtest/gtest.h>

#include "platform/node.h"

namespace Quillberry::Supermarket {
namespace {

TEST(DragGlideTest, GlidesStraightToTheSpotAndReportsTheEndOnce) {
  platform::Node::Ptr node = platform::Node::Create("Item");
  node->SetAnchoredPosition({0, 0});
  DragGlide glide;
  glide.GlideTo(*node, {60, 30}, 0.5f);
  EXPECT_TRUE(glide.IsGliding());
  int ends = 0;
  // 15 steps of 1/60 s make 0.25 s, half of the glide, so the node should be near {30, 15}.
  for (int i = 0; i < 15; ++i) ends += glide.Step(1.0f / 60.0f) ? 1 : 0;
  EXPECT_NEAR(node->AnchoredPosition().x, 30.0f, 0.5f) << "halfway after half the time, on a straight line";
  EXPECT_NEAR(node->AnchoredPosition().y, 15.0f, 0.5f);
  for (int i = 0; i < 60; ++i) ends += glide.Step(1.0f / 60.0f) ? 1 : 0;
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(node->AnchoredPosition(), (platform::Vec2{60, 30}));
  EXPECT_FALSE(glide.IsGliding());
}

TEST(DragGlideTest, AGlideOfAFreedNodeEndsWithoutTouchingIt) {
  platform::Node::Ptr node = platform::Node::Create("Item");
  DragGlide glide;
  glide.Glide(*node, {0, 0}, {10, 0}, 0.1f);
  // The node goes while the glide is unfinished; the end must still be reported to whoever waits
  // for it.
  node.reset();
  int ends = 0;
  for (int i = 0; i < 20; ++i) ends += glide.Step(1.0f / 60.0f) ? 1 : 0;
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Quillberry::Supermarket
