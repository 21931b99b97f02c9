#include <gtest/gtest.h>

#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

// A layerable object whose 20-high footprint child sits at its bottom: pivot = y - 10.
std::string Layered(const std::string& name, const std::string& pos, const std::string& children = "",
                    const std::string& parentPath = "Canvas/Main/") {
  const std::string foot = Plain("Foot", "[0, -40]", "[80, 20]");
  return Obj(name, pos, "[100, 100]",
             R"({"type": "PtdLayerable", "m_layerableArea": ")" + parentPath + name + R"(/Foot"})",
             children.empty() ? foot : foot + ", " + children);
}

class LayerTest : public PhysicsTest {
 protected:
  PtdLayerController* Layers() const { return Ctl<PtdLayerController>(); }
  void Report(const std::string& id) {
    Controller()->OnComponentProcessed(nullptr, Comp<PtdLayerable>(id));
  }
};

TEST_F(LayerTest, StartSortsFreeObjectsLowestFootprintInFront) {
  Boot(Layered("Low", "[0, -190]") + ", " + Layered("Mid", "[0, 10]") + ", " + Layered("High", "[0, 160]"));
  EXPECT_FLOAT_EQ(Comp<PtdLayerable>("Low")->Pivot(), -200.0f);
  EXPECT_EQ(Order(), (Strings{"High", "Mid", "Low"}));
}

TEST_F(LayerTest, ObjectsHangingUnderAnotherObjectAreLeftInPlace) {
  // Rider hangs under Cart (its parent object): neither moved to the group nor reordered.
  Boot(Layered("Cart", "[0, 100]", Layered("Rider", "[0, -300]", "", "Canvas/Main/Cart/")) + ", " + Layered("Box", "[0, 0]"));
  ASSERT_EQ(Object("Rider")->Parent(), Object("Cart"));
  EXPECT_EQ(ParentNameOf("Rider"), "Cart");
  EXPECT_EQ(Order(), (Strings{"Cart", "Box"}));
  const Strings cartChildren{"Foot", "Rider"};
  Strings seen;
  for (const auto& c : NodeOf("Cart")->Children()) seen.push_back(c->Name());
  EXPECT_EQ(seen, cartChildren);
}

TEST_F(LayerTest, EqualPivotsKeepTheirDrawingOrder) {
  Boot(Layered("A", "[0, 0]") + ", " + Layered("B", "[50, 0]") + ", " + Layered("C", "[90, 0]"));
  EXPECT_EQ(Order(), (Strings{"A", "B", "C"}));
  Layers()->SortExisting();
  EXPECT_EQ(Order(), (Strings{"A", "B", "C"}));
}

TEST_F(LayerTest, OnlyTheLaterOfTwoReportsInOneFrameIsHandled) {
  Boot(Layered("A", "[0, 0]") + ", " + Layered("B", "[0, 100]") + ", " + Plain("Aside", "[0, 0]", "[10, 10]"));
  // Both leave the group; only the handled one is put back.
  NodeOf("A")->SetParent(game->Find("Canvas/Main/Aside"), false);
  NodeOf("B")->SetParent(game->Find("Canvas/Main/Aside"), false);
  Report("A");
  Report("B");
  Step();
  EXPECT_EQ(ParentNameOf("A"), "Aside");
  EXPECT_EQ(ParentNameOf("B"), "Main");
}

TEST_F(LayerTest, AReportForAnObjectInActionWaitsUntilItLeavesAction) {
  Boot(Layered("A", "[0, 0]") + ", " + Layered("B", "[0, 100]"));
  ASSERT_EQ(Order(), (Strings{"B", "A"}));
  NodeOf("A")->SetAnchoredPosition({0, 300});  // now higher than B: belongs behind it
  Object("A")->SetIsInAction(true);
  Report("A");
  Step(3);
  EXPECT_EQ(Order(), (Strings{"B", "A"}));
  Object("A")->SetIsInAction(false);
  Step();
  EXPECT_EQ(Order(), (Strings{"A", "B"}));
}

TEST_F(LayerTest, ALandingReSortsThePile) {
  // Two overlapping foods: Top stands higher (behind). Dropped lower, it lands on the floor in front.
  const std::string gravity = R"({"type": "PtdGravityable"})";
  const auto food = [&](const std::string& name, const std::string& pos) {
    return Obj(name, pos, "[100, 100]",
               gravity + R"(, {"type": "PtdLayerable", "m_layerableArea": "Canvas/Main/)" + name + R"("})");
  };
  Boot(food("Front", "[0, -300]") + ", " + food("Back", "[40, -200]") + ", " + Ground("Floor", "[0, -420]", "[1900, 20]"));
  ASSERT_EQ(Order(), (Strings{"Floor", "Back", "Front"}));
  NodeOf("Back")->SetAnchoredPosition({40, -330});
  Drop("Back");
  for (int i = 0; i < 200 && Comp<PtdGravityable>("Back")->ShouldFall(); ++i) Step();
  Step();
  EXPECT_EQ(Order(), (Strings{"Floor", "Front", "Back"}));
}

}  // namespace
}  // namespace physics_test
