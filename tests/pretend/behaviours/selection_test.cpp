// Picture strips: items made from a folder, the tap that picks the nearest item, scrolling, and bad content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/validator.h"
#include "pretend/behaviours/array.h"
#include "pretend/behaviours/selection.h"
#include "tests/pretend/behaviours/freeplay_fixture.h"

namespace behaviour_test {
namespace {

// Builds picture strips from a sprite folder and drives them with simulated taps and swipes,
// comparing the picture names that come back as events. BootStrip registers the pictures before it
// boots the scene, because the strip has its items ready as soon as the scene is up. A tap is
// resolved by distance from the item positions, so tests move items by hand to set up ties and
// limits. The last test boots nothing and runs the content validator over badly authored scenes.
class SelectionTest : public FreePlayTest {
 protected:
  void Pictures() {
    // The pictures are twice as wide as high, so a size limit shows in both dimensions. They are
    // registered in alphabetical order, so the two orders cannot be told apart here.
    for (const char* p : {"strip/apple", "strip/kiwi", "strip/pear"}) Picture(p, 200, 100);
  }
  // A strip at (0, 0) whose reference image is its child Ref.
  void BootStrip(const std::string& moreObjects = "") {
    Pictures();
    Boot(Obj("Strip", "[0, 0]", "[1200, 200]",
             R"({"type": "PtdSelection", "m_reference": "Canvas/Main/Strip/Ref", "m_spriteFolder": "strip",
                 "m_maxSize": 80, "m_hasSelectedEv": true, "m_senderId": "fruits", "m_axis": 0, "m_limit": [-300, 0]})",
             Plain("Ref", "[0, 0]", "[100, 100]", R"({"type": "Image"})")) +
         ", " + Watcher() + moreObjects);
  }
  PtdSelectionStrip* Strip() const { return Comp<PtdSelectionStrip>("Strip"); }
  // Screen point at a strip-local offset.
  Vec2 At(Vec2 local) const { return platform::InputDriver::PointOf(*NodeOf("Strip")) + local; }
};

TEST_F(SelectionTest, EveryPictureGetsAnItemThatIgnoresTouches) {
  BootStrip();
  const auto& items = Strip()->Items();
  ASSERT_EQ(items.size(), 3u);
  const Strings names{items[0].first, items[1].first, items[2].first};
  EXPECT_EQ(names, (Strings{"apple", "kiwi", "pear"}));
  EXPECT_EQ(items[0].second->Name(), "Ref") << "item 0 is the reference";
  // The first picture takes the reference itself and later ones are numbered copies, so the third
  // item ends in 2.
  EXPECT_EQ(items[2].second->Name(), "Ref2");
  EXPECT_EQ(items[2].second->Parent(), NodeOf("Strip"));
  for (const auto& [name, node] : items) {
    auto* img = node->GetComponent<platform::Image>();
    EXPECT_EQ(img->SpriteName(), name);
    // Touches have to pass through the items to the strip, which does the picking by distance.
    EXPECT_FALSE(img->RaycastTarget());
    // The longer side is brought to m_maxSize: 200 x 100 times 0.4 gives 80 x 40.
    EXPECT_EQ(node->Size(), (Vec2{80, 40})) << name;
  }
}

TEST_F(SelectionTest, TapPicksTheNearestItemWithinReach) {
  BootStrip();
  // Kiwi and pear share one place to force a tie, while apple stays at 0.
  Strip()->Item("kiwi")->SetAnchoredPosition({300, 0});
  Strip()->Item("pear")->SetAnchoredPosition({300, 0});
  struct Case {
    Vec2 local;
    Strings sent;
  };
  // Distances decide: 260 is 40 from the pair and 260 from apple, 150 is 150 from both places, and
  // -199 is 199 from apple. The limit itself is excluded, so -200 picks nothing, and neither does
  // 500, which is exactly 200 from the pair.
  for (const Case& c : {Case{{20, 10}, {"apple"}},
                        Case{{260, 0}, {"kiwi"}},    // kiwi and pear tie: the one loaded first wins
                        Case{{150, 0}, {"apple"}},   // equally far from both places: apple came first
                        Case{{-199, 0}, {"apple"}},  // just within reach
                        Case{{-200, 0}, {}},         // 200 is out of reach
                        Case{{500, 0}, {}}}) {
    // Cleared for each case, or the picks of earlier taps would add up in the list.
    ptd_test::Journal().clear();
    TapAt(At(c.local));
    Strings sent;
    for (const std::string& e : Events()) sent.push_back(e);
    EXPECT_EQ(sent, c.sent) << c.local.x;
  }
}

TEST_F(SelectionTest, TapEventCarriesTheSenderIdAndNeedsItsFlag) {
  // A counter that counts every event sent as "fruits".
  BootStrip(", " + Obj("Tally", "[0, 400]", "[10, 10]", R"({"type": "PtdCounter", "m_deltaEvs": [
                 {"m_type": 1, "m_eventId": "", "m_compareEvType": 2, "m_senderId": "fruits", "m_delta": 1}]})"));
  auto* tally = Comp<PtdCounter>("Tally");
  TapAt(At({0, 0}));
  EXPECT_EQ(tally->Current(), 1);
  // The flag changes on the live component, so it has to be read at the tap and not just at start.
  Strip()->m_hasSelectedEv = false;
  TapAt(At({0, 0}));
  EXPECT_EQ(tally->Current(), 1) << "no event without its flag";
  // Switched back on so that being inactive is the one reason left for the silence that follows.
  Strip()->m_hasSelectedEv = true;
  Strip()->SetIsActive(false);
  TapAt(At({0, 0}));
  EXPECT_EQ(tally->Current(), 1) << "an inactive strip ignores taps";
}

TEST_F(SelectionTest, SwipesScrollTheStripWithinItsLimits) {
  BootStrip();
  Node* strip = NodeOf("Strip");
  // The last step also moves by 10 across the axis, which must leave y at 0.
  Swipe("Strip", {{-40, 0}, {-60, 0}, {-50, 10}});
  const float x = strip->AnchoredPosition().x;
  EXPECT_LT(x, -100.0f);
  EXPECT_EQ(strip->AnchoredPosition().y, 0.0f) << "only along its axis";
  EXPECT_TRUE(Events().empty()) << "a swipe selects nothing";
  // Pushes far past the lower limit of -300.
  Swipe("Strip", {{-400, 0}, {-400, 0}});
  // Two seconds at 60 frames each let the strip come to rest before its position is compared
  // exactly.
  Step(120);
  EXPECT_EQ(strip->AnchoredPosition().x, -300.0f);
  // Items moved with the strip: a tap on the kiwi's place still finds the item under the finger.
  Strip()->Item("kiwi")->SetAnchoredPosition({400, 0});
  ptd_test::Journal().clear();
  // The strip now stands at -300, so this point is 100 from its starting place on screen. Apple is
  // 400 from the tap, out of reach.
  TapAt(At({400, 0}));
  EXPECT_EQ(Events(), (Strings{"kiwi"}));
}

TEST_F(SelectionTest, ContainersTakeThePictureNames) {
  Pictures();
  Boot(Obj("Strip", "[0, 0]", "[1200, 200]",
           R"({"type": "PtdSelectionWithContainer", "m_reference": "Canvas/Main/Strip/Box", "m_spriteFolder": "strip",
               "m_hasSelectedEv": true, "m_senderId": "fruits"},
              {"type": "PtdStackable", "m_axis": 0, "m_direction": 1, "m_spacing": 20, "m_startPos": [-200, 0]})",
           R"({"name": "Box", "size": [130, 110], "children": [)" +
               Plain("Picture", "[0, 5]", "[50, 50]", R"({"type": "Image"})") + "]}") +
       ", " + Watcher());
  auto* strip = Comp<PtdSelectionWithContainer>("Strip");
  // Here the whole Box is copied per picture, and the image inside it gets the sprite.
  ASSERT_EQ(strip->Containers().size(), 3u);
  Strings names;
  for (const auto& c : strip->Containers()) names.push_back(c->Name());
  EXPECT_EQ(names, (Strings{"apple", "kiwi", "pear"}));
  // The container carries the picture's name, so it can be found by path.
  Node* pear = game->Find("Canvas/Main/Strip/pear");
  ASSERT_NE(pear, nullptr);
  EXPECT_EQ(pear->Child(0)->GetComponent<platform::Image>()->SpriteName(), "pear");
  EXPECT_EQ(pear->Child(0)->Size(), (Vec2{50, 50})) << "no maximum: the image keeps its size";
  Step(60);  // the stacker lays the containers out: -200, -50, 100
  // One step is the box width plus the spacing, 130 + 20 = 150, so the third box lands at -200 +
  // 300 = 100.
  EXPECT_EQ(pear->AnchoredPosition(), (Vec2{100, 0}));
  // 90 is 10 from pear and 140 from kiwi at -50. Both are within reach, and the nearer one wins.
  TapAt(At({90, 0}));
  EXPECT_EQ(Events(), (Strings{"pear"}));
}

TEST_F(SelectionTest, ValidatorNamesBadStrips) {
  game->AddScene("Up", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Up", "components": [{"type": "Image"}, {"type": "PtdSelection", "m_reference": "Canvas/Up", "m_spriteFolder": "../secrets"}]}]}]})");
  // The limits are reversed, with 10 as the lowest and -10 as the highest, and the node has no
  // child to hold the image.
  game->AddScene("Flat", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Flat", "components": [{"type": "PtdSelectionWithContainer", "m_reference": "Canvas/Flat", "m_limit": [10, -10]}]}]}]})");
  game->AddScene("Bare", R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Bare", "components": [{"type": "PtdSelection"}]}]}]})");
  // One pass covers the added scenes together, so the messages are told apart by node path.
  const platform::ValidationReport report = platform::ValidateContent(game->Rt());
  std::string all;
  for (const platform::LoadError& err : report.errors) all += err.nodePath + " " + err.ToString() + "\n";
  // The space after each path is the one put between path and message, so a longer path with the
  // same beginning would not match.
  for (const char* text : {"Canvas/Up ", "resource name \"../secrets\" would reach outside",
                           "Canvas/Flat ", "first child needs an image", "m_limit: the lowest position",
                           "Canvas/Bare "})
    EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

}  // namespace
}  // namespace behaviour_test
