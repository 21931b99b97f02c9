/*
 * Drives a headless runtime whose renderer merely counts draws, to check when the redraw-on-change
 * mode draws a frame and when it skips one. The fixture builds a small canvas with a box, a title
 * and a wheel, and the tests change that tree, run frames and compare how far the draw count
 * moved. They let at least one frame pass first, so that later counts measure the change alone. A
 * change is expected to cost one draw if it alters what can be seen, and none if it is
 * transparent, off screen or on a node that draws nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixture.h"
#include "platform/components/groups.h"
#include "platform/components/image.h"

using platform::Node;

namespace {

// Drawing leaves no picture behind, so Capture hands back a fixed single pixel; that is enough for
// a frame read to yield a value.
class CountingRenderer : public platform::IRenderer {
 public:
  void Draw(const std::vector<Node*>&) override { ++draws; }
  std::optional<platform::RgbImage> Capture() override { return platform::RgbImage{1, 1, {0, 0, 0}}; }
  bool CanDraw() const override { return true; }
  uint64_t Version() const override { return version; }
  int draws = 0;
  // Reported by Version(); raising it must cause a draw even though the node tree stays the same.
  uint64_t version = 0;
};

// Turns its node a little every frame, as a running tween would.
class Spinner : public platform::Component {
 public:
  // At 1/60 s per frame this adds 1.5 degrees, so no two successive frames look alike.
  void Update(float dt) override { GetNode()->SetLocalRotation(GetNode()->LocalRotation() + 90.0f * dt); }
};

class RedrawOnChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RuntimeOptions o;
    o.contentDir = testing_support::FreshDir("content");
    o.screen = {640, 480};
    platform::Services s = platform::headless::MakeHeadlessServices(testing_support::FreshDir("data"));
    auto renderer = std::make_unique<CountingRenderer>();
    // The raw pointer is taken before ownership moves on with the services, because the tests
    // still read the count through it.
    counting = renderer.get();
    s.renderer = std::move(renderer);
    s.redraw = platform::Redraw::OnChange;
    rt = std::make_unique<platform::Runtime>(o, std::move(s));
    // The scene below names this type, so it has to be registered before the scene is built.
    rt->Registry().Add<Spinner>("Spinner");
    auto built = platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(R"({"roots": [{"name": "Canvas",
      "children": [
        {"name": "Panel", "components": [{"type": "AlphaGroup"}], "children": [
          {"name": "Box", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
          {"name": "Title", "components": [{"type": "TextLabel", "text": "Hello"}]}]},
        {"name": "Wheel", "components": [{"type": "Image"}, {"type": "Spinner"}]}]}]})"), "still.json");
    ASSERT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors.front().ToString());
    for (auto& r : built.roots) rt->AddSceneRoot(r);
    // The wheel starts switched off, otherwise its spinning would draw in tests that need a still
    // screen.
    rt->Find("Canvas/Wheel")->SetActive(false);
  }
  void TearDown() override { rt.reset(); }
  // Frames drawn over `n` frames.
  int DrawsOver(int n) {
    // Counts by difference, so draws made earlier, by a capture for example, do not disturb the
    // result.
    const int before = counting->draws;
    for (int i = 0; i < n; ++i) rt->Frame(1.0f / 60.0f);
    return counting->draws - before;
  }
  Node* At(const std::string& path) { return rt->Find(path); }

  std::unique_ptr<platform::Runtime> rt;
  CountingRenderer* counting = nullptr;
};

}  // namespace

TEST_F(RedrawOnChangeTest, AStillScreenIsDrawnOnceAndEveryVisibleChangeDrawsAgain) {
  // The first frame has no earlier one to match, so it draws; the other 29 are unchanged.
  EXPECT_EQ(1, DrawsOver(30));
  // The cases run in this order on one scene and build on each other: "order" moves the Extra node
  // that "new picture" adds. A new case has to alter something still visible at its place in the
  // list, so it belongs before the step that hides its node.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"move", [&] { At("Canvas/Panel/Box")->SetAnchoredPosition({5, 0}); }},
      {"resize", [&] { At("Canvas/Panel/Box")->SetSizeDelta({50, 20}); }},
      {"scale", [&] { At("Canvas/Panel")->SetLocalScale({2, 2}); }},
      {"colour", [&] { At("Canvas/Panel/Box")->GetComponent<platform::Image>()->SetColor({0, 1, 0, 1}); }},
      {"picture", [&] {
         auto sprite = std::make_shared<platform::Sprite>();
         sprite->name = "dot";
         sprite->pixels = std::make_shared<platform::PixelImage>();
         At("Canvas/Panel/Box")->GetComponent<platform::Image>()->SetSprite(sprite);
       }},
      {"text", [&] { At("Canvas/Panel/Title")->GetComponent<platform::TextLabel>()->SetText("Bye"); }},
      {"group alpha", [&] { At("Canvas/Panel")->GetComponent<platform::AlphaGroup>()->SetAlpha(0.5f); }},
      {"new picture", [&] { At("Canvas/Panel")->AddChild(Node::Create("Extra"))->AddComponent<platform::Image>(); }},
      {"order", [&] { At("Canvas/Panel/Extra")->SetAsFirstSibling(); }},
      {"hidden", [&] { At("Canvas/Panel/Box")->SetActive(false); }},
      {"component off", [&] { At("Canvas/Panel/Title")->GetComponent<platform::TextLabel>()->SetEnabled(false); }},
      {"screen", [&] { rt->GetScreen() = {800, 600}; }},
      {"renderer", [&] { ++counting->version; }},
      {"window lost its pixels", [&] { rt->InvalidateFrame(); }},
  };
  // Nodes that draw nothing are not part of the picture.
  At("Canvas/Panel")->AddChild(Node::Create("Empty"));
  EXPECT_EQ(0, DrawsOver(2));
  for (const auto& [name, change] : changes) {
    change();
    EXPECT_EQ(1, DrawsOver(1)) << name;
    // The quiet frames show that the changed picture has become the one later frames are compared
    // with.
    EXPECT_EQ(0, DrawsOver(5)) << name << " (after)";
  }
}

TEST_F(RedrawOnChangeTest, MotionKeepsDrawingAndAFullyTransparentGroupHidesItsChanges) {
  DrawsOver(1);
  At("Canvas/Wheel")->SetActive(true);
  EXPECT_EQ(10, DrawsOver(10));
  At("Canvas/Wheel")->SetActive(false);
  // Switching the wheel off is itself a visible change; this frame uses up its draw so the next
  // count belongs to the alpha alone.
  DrawsOver(1);
  At("Canvas/Panel")->GetComponent<platform::AlphaGroup>()->SetAlpha(0.0f);
  // Fading to zero still draws once, to take the panel off the screen.
  EXPECT_EQ(1, DrawsOver(1));
  At("Canvas/Panel/Box")->SetAnchoredPosition({40, 40});
  EXPECT_EQ(0, DrawsOver(3));
}

TEST_F(RedrawOnChangeTest, PicturesOutOfSightMayMoveWithoutADraw) {
  DrawsOver(1);
  Node* box = At("Canvas/Panel/Box");
  // The screen is 640 wide, so this puts the box far outside it; the one draw expected next
  // removes it from view.
  box->SetAnchoredPosition({2000, 0});
  EXPECT_EQ(1, DrawsOver(1));
  box->SetAnchoredPosition({2500, 30});
  box->GetComponent<platform::Image>()->SetColor({0, 0, 1, 1});
  EXPECT_EQ(0, DrawsOver(3));
  // Partly back on screen.
  box->SetAnchoredPosition({300, 0});
  EXPECT_EQ(1, DrawsOver(1));
}

TEST_F(RedrawOnChangeTest, AReadFrameIsDrawnEvenWhenUnchanged) {
  DrawsOver(3);
  const int before = counting->draws;
  // The three frames before have settled the picture, so the extra draw can come only from the
  // read.
  ASSERT_TRUE(rt->CaptureFrame().has_value());
  EXPECT_EQ(before + 1, counting->draws);
  // Drawing for a read counts as the frame on screen: the same trees are not drawn again.
  EXPECT_EQ(0, DrawsOver(2));
}

namespace {

class TintedImage : public platform::Image {};
class FadingGroup : public platform::AlphaGroup {};

}  // namespace

TEST_F(RedrawOnChangeTest, PicturesAndGroupsOfDerivedTypesCountLikeTheirBase) {
  DrawsOver(1);
  // Group and picture sit on the same node, so the test also covers a group that fades its own
  // node's picture.
  Node* extra = At("Canvas/Panel")->AddChild(Node::Create("Extra"));
  auto* group = extra->AddComponent<FadingGroup>();
  auto* tinted = extra->AddComponent<TintedImage>();
  EXPECT_EQ(1, DrawsOver(1));
  tinted->SetColor({0, 0, 1, 1});
  EXPECT_EQ(1, DrawsOver(1));
  group->SetAlpha(0.0f);
  EXPECT_EQ(1, DrawsOver(1));
  // Hidden by its own group: its changes draw nothing, while a plain picture of the same frame still does.
  tinted->SetColor({1, 0, 1, 1});
  EXPECT_EQ(0, DrawsOver(2));
  // Box lies outside Extra, so the zero alpha there must not silence it.
  At("Canvas/Panel/Box")->GetComponent<platform::Image>()->SetColor({1, 1, 0, 1});
  EXPECT_EQ(1, DrawsOver(1));
}
