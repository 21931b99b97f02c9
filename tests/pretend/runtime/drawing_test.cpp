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
  std::vector<Vec2> marks;
  std::vector<platform::Color> colors;
};

class DrawingTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    game->Registry().Add<MarkCanvas>("MarkCanvas");
  }
  static std::string Board(const std::string& name, const std::string& pos) {
    return Obj(name, pos, "[400, 400]", R"({"type": "MarkCanvas", "m_canvasArea": "Canvas/Main/)" + name + R"("})");
  }
  MarkCanvas* Board(const std::string& id) const { return Comp<MarkCanvas>(id); }
};

TEST_F(DrawingTest, AHeldDrawerPaintsOnEveryTouchedCanvasOnceAFrameUntilDropped) {
  const std::string crayon = Obj("Crayon", "[100, 0]", "[60, 60]",
                                 R"({"type": "PtdDrawer", "m_drawArea": "Canvas/Main/Crayon/Tip", "m_color": [1, 0, 0, 1]})",
                                 Plain("Tip", "[0, -25]", "[10, 10]"));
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
  EXPECT_EQ(Ctl<PtdDrawingController>()->Canvases().size(), 1u);
}

}  // namespace
}  // namespace physics_test
