// Every thing a child can tap or drag in the game's own scenes is at least 80 x 80 px on a 1280 x 720 screen
// once the scene has settled: the area of a touch handler is the union of the hit-testable pictures that
// reach it, on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "tests/support/game_scenes.h"

namespace {

const std::string kContent = std::string(SMK_SOURCE_DIR) + "/content";
constexpr float kMinSide = 80.0f;

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(platform::Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  void Add(const Box& b) {
    Add(platform::Vec2{b.x0, b.y0});
    Add(platform::Vec2{b.x1, b.y1});
  }
  // The part of the box on a screen of w x h.
  Box Clipped(float w, float h) const {
    Box c{std::max(x0, 0.0f), std::max(y0, 0.0f), std::min(x1, w), std::min(y1, h)};
    return c;
  }
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
};

Box ScreenBox(const platform::Node& n) {
  const platform::Affine2 t = n.WorldTransform();
  const platform::Vec2 min = n.RectMin();
  const platform::Vec2 size = n.Size();
  Box b;
  for (platform::Vec2 corner : {min, min + platform::Vec2{size.x, 0}, min + platform::Vec2{0, size.y}, min + size})
    b.Add(t.Apply(corner));
  return b;
}

// Handler node -> the screen area of the pictures that reach it.
void Collect(platform::Node& n, std::map<platform::Node*, Box>& areas) {
  if (!n.ActiveInHierarchy()) return;
  if (game_test::IsHitTarget(n)) {
    for (auto type : {platform::PointerEventType::Click, platform::PointerEventType::Down,
                      platform::PointerEventType::BeginDrag}) {
      if (platform::Node* h = platform::FindPointerHandler(&n, type)) {
        areas[h].Add(ScreenBox(n));
        break;
      }
    }
  }
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (platform::Node* c = n.Child(i)) Collect(*c, areas);
}

// Targets that take touches only in a zoomed state: measured at that zoom.
struct Zoomed {
  const char* scene;
  const char* under;  // path prefix
  float zoom;
};
constexpr Zoomed kZoomed[] = {
    // The register's keys answer only while the register is zoomed in ("zoomin" tween, 1.4x).
    {"Cashier", "Canvas/Main/Checkout/Register/", 1.4f},
};

float ZoomOf(const std::string& scene, const std::string& path) {
  for (const Zoomed& z : kZoomed)
    if (scene == z.scene && path.rfind(z.under, 0) == 0) return z.zoom;
  return 1.0f;
}

class TouchTargets : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchTargets, AreAtLeastEightyPixelsOnA720pScreen) {
  const std::string scene = GetParam();
  std::unique_ptr<platform::Runtime> game = game_test::MakeGame(kContent);
  platform::Runtime& rt = *game;
  ASSERT_TRUE(rt.Boot(scene)) << scene;
  for (int i = 0; i < 180; ++i) rt.Frame(1.0f / 60.0f);

  std::map<platform::Node*, Box> areas;
  for (const auto& root : rt.SceneRoots()) Collect(*root, areas);
  std::ostringstream small;
  for (const auto& [node, box] : areas) {
    const Box on = box.Clipped(1280, 720);
    if (on.W() <= 0 || on.H() <= 0) continue;  // off screen: reached by scrolling, measured there
    const float zoom = ZoomOf(scene, node->Path());
    const float w = on.W() * zoom, h = on.H() * zoom;
    if (w + 0.5f < kMinSide || h + 0.5f < kMinSide)
      small << "\n  " << node->Path() << ": " << std::lround(w) << " x " << std::lround(h) << " px";
  }
  EXPECT_TRUE(small.str().empty()) << scene << " has touch targets under 80 x 80 px:" << small.str();
}

INSTANTIATE_TEST_SUITE_P(GameScenes, TouchTargets, ::testing::ValuesIn(game_test::BuildList(kContent)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
