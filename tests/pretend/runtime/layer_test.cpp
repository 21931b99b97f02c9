#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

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

namespace physics_test {
namespace {

// The plain pass over names: order by (pivot, later sibling first), then each to the end from the highest
// pivot to the lowest.
Strings PlainPass(const Strings& children, const std::map<std::string, float>& pivots) {
  std::vector<std::pair<std::string, int>> keyed;
  for (size_t i = 0; i < children.size(); ++i)
    if (pivots.count(children[i])) keyed.emplace_back(children[i], static_cast<int>(i));
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    const float pa = pivots.at(a.first), pb = pivots.at(b.first);
    if (pa != pb) return pa < pb;
    return a.second > b.second;
  });
  Strings out = children;
  for (size_t i = keyed.size(); i-- > 0;) {
    out.erase(std::find(out.begin(), out.end(), keyed[i].first));
    out.push_back(keyed[i].first);
  }
  return out;
}

TEST_F(LayerTest, ResortsMatchThePlainPassWhateverMoved) {
  std::string scene;
  for (int i = 0; i < 12; ++i) {
    if (i % 4 == 1) scene += Plain("Deco" + std::to_string(i), "[0, 0]", "[10, 10]") + ", ";
    scene += Layered("L" + std::to_string(i), "[0, " + std::to_string((i * 37) % 200) + "]") + ", ";
  }
  Boot(scene + Plain("Last", "[0, 0]", "[10, 10]"));
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    // Move one to four objects to new heights, some to the height of another (equal pivots).
    const int moves = 1 + static_cast<int>(random() % 4);
    for (int m = 0; m < moves; ++m) {
      const std::string id = "L" + std::to_string(random() % 12);
      const float y = round % 3 == 0 ? PosOf("L" + std::to_string(random() % 12)).y
                                     : static_cast<float>(static_cast<int>(random() % 400) - 200);
      NodeOf(id)->SetAnchoredPosition({0, y});
    }
    // Other nodes end up among or after them, as a drag or a nested move may leave them.
    if (round % 3 == 1) NodeOf("L" + std::to_string(random() % 12))->SetAsFirstSibling();
    if (round % 5 == 2) game->Find("Canvas/Main/Deco" + std::to_string(1 + 4 * (random() % 3)))->SetAsLastSibling();
    std::map<std::string, float> pivots;
    for (int i = 0; i < 12; ++i) pivots["L" + std::to_string(i)] = Comp<PtdLayerable>("L" + std::to_string(i))->Pivot();
    const Strings expected = PlainPass(Order(), pivots);
    Layers()->SortExisting();
    ASSERT_EQ(Order(), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace physics_test
