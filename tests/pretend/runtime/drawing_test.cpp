/*
 * Boots small scenes with a recording canvas and a drawer, then steps frames and counts the
 * recorded marks. Painting begins once the drawer's object is grabbed, gives one mark per touched
 * canvas and frame, and ends with the drop. The recording canvas has to be registered with the
 * game before Boot, because the scene text names it by type.
 */
#include <gtest/gtest.h>

#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

// A canvas that records its marks.
class MarkCanvas : public PtdComponentBase, public ICanvas {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_canvasArea", m_canvasArea); }
  platform::Node* CanvasArea() const override { return m_canvasArea.get(); }
  void Draw(Vec2 worldPos, platform::Color color) override {
    marks.push_back(worldPos);
    colors.push_back(color);
  }
  platform::NodeRef m_canvasArea;
  // Draw appends to both vectors, so marks[i] and colors[i] come from the same call.
  std::vector<Vec2> marks;
  std::vector<platform::Color> colors;
};

class DrawingTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    game->Registry().Add<MarkCanvas>("MarkCanvas");
  }
  // The board's own node serves as its canvas area. The path is fixed to Canvas/Main, so boards
  // must be placed directly below it.
  static std::string Board(const std::string& name, const std::string& pos) {
    return Obj(name, pos, "[400, 400]", R"({"type": "MarkCanvas", "m_canvasArea": "Canvas/Main/)" + name + R"("})");
  }
  MarkCanvas* Board(const std::string& id) const { return Comp<MarkCanvas>(id); }
};

TEST_F(DrawingTest, AHeldDrawerPaintsOnEveryTouchedCanvasOnceAFrameUntilDropped) {
  const std::string crayon = Obj("Crayon", "[100, 0]", "[60, 60]",
                                 R"({"type": "PtdDrawer", "m_drawArea": "Canvas/Main/Crayon/Tip", "m_color": [1, 0, 0, 1]})",
                                 Plain("Tip", "[0, -25]", "[10, 10]"));
  // Left spans x -200 to 200 and Right 100 to 500, so a tip reaching from 95 to 105 touches both.
  // Far ends at -700 and is out of reach.
  Boot(Board("Left", "[0, 0]") + ", " + Board("Right", "[300, 0]") + ", " + Board("Far", "[-900, 0]") + ", " + crayon);
  Step();
  EXPECT_TRUE(Board("Left")->marks.empty()) << "nothing is painted before the drawer is held";
  Grab("Crayon");
  Step(2);
  ASSERT_EQ(Board("Left")->marks.size(), 2u);
  EXPECT_EQ(Board("Right")->marks.size(), 2u);
  EXPECT_TRUE(Board("Far")->marks.empty());
  EXPECT_EQ(Board("Left")->marks[0], game->Find("Canvas/Main/Crayon/Tip")->WorldPosition());
  EXPECT_EQ(Board("Left")->colors[0], (platform::Color{1, 0, 0, 1}));
  Drop("Crayon");
  Step(2);
  EXPECT_EQ(Board("Left")->marks.size(), 2u);
}

TEST_F(DrawingTest, GrabbingAnObjectWithoutDrawerPaintsNothing) {
  Boot(Board("Left", "[0, 0]") + ", " + Obj("Box", "[0, 0]", "[60, 60]"));
  Grab("Box");
  Step();
  EXPECT_TRUE(Board("Left")->marks.empty());
  // The canvas is known to the controller, so the lack of marks comes from the lack of a drawer.
  EXPECT_EQ(Ctl<PtdDrawingController>()->Canvases().size(), 1u);
}

TEST_F(DrawingTest, TouchingIsMeasuredInCanvasUnitsOnEveryScreenSize) {
  struct Case {
    int width, height;  // root scale 0.5, 1 and 2
    float tipX;         // the board spans x -200 .. 200 and the tip is 10 wide
    bool paints;
  };
  // The tip reaches 5 to each side: at 204 its left edge is 199, still on the board that ends at
  // 200, while at 260 it starts at 255 and misses.
  for (const Case c : {Case{960, 540, 150, true}, Case{960, 540, 260, false}, Case{1920, 1080, 204, true},
                       Case{3840, 2160, 190, true}, Case{3840, 2160, 260, false}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " tip at " << c.tipX);
    SceneOptions options;
    options.width = c.width;
    options.height = c.height;
    // This replaces the game that SetUp prepared, so the canvas type is registered again.
    MakeGame(options);
    game->Registry().Add<MarkCanvas>("MarkCanvas");
    const std::string crayon =
        Obj("Crayon", "[" + std::to_string(c.tipX) + ", 0]", "[10, 10]",
            R"({"type": "PtdDrawer", "m_drawArea": "Canvas/Main/Crayon", "m_color": [1, 0, 0, 1]})");
    Boot(Board("Board", "[0, 0]") + ", " + crayon);
    Grab("Crayon");
    Step();
    EXPECT_EQ(Board("Board")->marks.size(), c.paints ? 1u : 0u);
  }
}

}  // namespace
}  // namespace physics_test
