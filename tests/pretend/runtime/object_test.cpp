/*
 * Checks how a pretend object writes itself to a save record and restores itself from one, along
 * with its sibling rule and its gesture handler. Each test boots a small scene, changes or loads
 * an object by id, then compares the record, the parent link, the node tree and the journal. The
 * parent link between objects and the parent of the node are separate states: a load can change
 * the first and leave the second alone, so the tests check them apart.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/pretend/runtime/ptd_test_components.h"

namespace ptd_test {
namespace {

using Strings = std::vector<std::string>;

// The pairs are added in the order given, and the record's id is set apart from them.
SaveObjectData Record(const std::string& id, const std::vector<std::pair<std::string, std::string>>& kv) {
  SaveObjectData d(id);
  for (const auto& [k, v] : kv) d.AddPair(KVData(k, v));
  return d;
}

// A marker text keeps a missing key apart from a key with an empty value, which matters for
// "parent", where an empty text means the object has no parent.
std::string Value(const SaveObjectData& d, const std::string& key) {
  std::string v = "<absent>";
  if (!d.TryGetString(key, v)) return "<absent>";
  return v;
}

TEST_F(PtdSceneTest, SaveWritesTruncatedPositionAndParent) {
  Boot(Obj("Free", {"f"}) + ", " + Obj("Holder", {"h"}, Obj("Held", {"d"})));
  PtdObject* free = Object("Free");
  // The fractions are cut toward zero, so -3.7 is saved as -3; rounding down would give -4.
  free->RootNode()->SetAnchoredPosition({12.9f, -3.7f});
  // Both entries are planted by hand so that the save has something to remove: an object without a
  // parent drops its area and its stick entry.
  free->ObjectData().InsertPair(KVData("collider_area", "Tray"));
  free->ObjectData().InsertPair(KVData("stick_to_other", "ev"));
  const SaveObjectData& saved = free->OnSave();
  EXPECT_EQ(Value(saved, "x"), "12");
  EXPECT_EQ(Value(saved, "y"), "-3");
  EXPECT_EQ(Value(saved, "parent"), "");
  EXPECT_EQ(Value(saved, "collider_area"), "<absent>");
  EXPECT_EQ(Value(saved, "stick_to_other"), "<absent>");

  PtdObject* held = Object("Held");
  held->ObjectData().InsertPair(KVData("collider_area", "Tray"));
  const SaveObjectData& heldSaved = held->OnSave();
  EXPECT_EQ(Value(heldSaved, "parent"), "Holder");
  EXPECT_EQ(Value(heldSaved, "collider_area"), "Tray") << "an object with a parent keeps its area";

  // Saving twice overwrites rather than appending.
  held->OnSave();
  // The four entries are x, y, parent and collider_area; appending on the second save would raise
  // the count.
  EXPECT_EQ(held->ObjectData().Count(), 4);
}

// Converting a float outside the int range, or NaN, straight to int is undefined in C++. The save
// therefore has to limit the value first: 3e10 becomes the largest int and NaN becomes 0.
TEST_F(PtdSceneTest, SaveOfAnUnrepresentablePositionStaysDefined) {
  Boot(Obj("Far", {"f"}));
  PtdObject* far = Object("Far");
  far->RootNode()->SetAnchoredPosition({3e10f, std::numeric_limits<float>::quiet_NaN()});
  far->OnSave();
  EXPECT_EQ(Value(far->ObjectData(), "x"), std::to_string(std::numeric_limits<int>::max()));
  EXPECT_EQ(Value(far->ObjectData(), "y"), "0");
}

TEST_F(PtdSceneTest, LoadRestoresParentAndPositionByTheRecordsRules) {
  Boot(Obj("Holder", {"h"}, Obj("Held", {"d"})) + ", " + Obj("Other", {"o"}));
  PtdObject* held = Object("Held");
  PtdObject* other = Object("Other");
  platform::Node* node = held->RootNode();
  node->SetAnchoredPosition({7, 8});

  struct Case {
    const char* what;
    SaveObjectData record;
    // Null stands for a cleared parent link, which only an empty "parent" entry produces; a
    // missing entry, an unknown id and the object's own id all leave the link as it was.
    PtdObject* expectedParent;
    platform::Vec2 expectedPos;
  };
  // Each record differs in one rule. Position is restored only if x and y are both present and
  // both integers, so one bad coordinate leaves both at (7, 8).
  const std::vector<Case> cases = {
      {"no parent entry keeps the tree's parent", Record("Held", {{"x", "1"}, {"y", "2"}}), Object("Holder"), {1, 2}},
      {"empty parent clears it", Record("Held", {{"parent", ""}}), nullptr, {7, 8}},
      {"a known id replaces it", Record("Held", {{"parent", "Other"}}), other, {7, 8}},
      {"an unknown id leaves it", Record("Held", {{"parent", "Nobody"}}), Object("Holder"), {7, 8}},
      {"its own id is ignored", Record("Held", {{"parent", "Held"}}), Object("Holder"), {7, 8}},
      {"x without y leaves the position", Record("Held", {{"x", "1"}}), Object("Holder"), {7, 8}},
      {"a fraction is not an integer", Record("Held", {{"x", "1.5"}, {"y", "2"}}), Object("Holder"), {7, 8}},
  };
  for (const Case& c : cases) {
    // Earlier cases change the link and the position, so both are put back before each load. The
    // node needs no reset, as it stays under Holder throughout.
    held->SetParent(Object("Holder"));
    node->SetAnchoredPosition({7, 8});
    held->OnLoad(c.record);
    EXPECT_EQ(held->Parent(), c.expectedParent) << c.what;
    EXPECT_EQ(node->AnchoredPosition(), c.expectedPos) << c.what;
    EXPECT_EQ(node->Parent(), game->Find("Canvas/Main/Holder")) << c.what << ": without a provider the node stays";
    // The whole record is taken over, including entries that had no effect, such as x "1.5" or the
    // unknown parent id.
    EXPECT_EQ(held->ObjectData(), c.record) << c.what << ": the object takes the record over";
  }
}

TEST_F(PtdSceneTest, LoadTellsActiveComponentsBeforeMovingTheObject) {
  Boot(Obj("Box", {"probe"}, "", R"({"type": "PlainComponent", "m_label": "plain"})"));
  Object("Box")->RootNode()->SetAnchoredPosition({3, 4});
  // Booting has already journalled the probe's life cycle, so the list is emptied to leave only
  // what the load writes.
  Journal().clear();
  Object("Box")->OnLoad(Record("Box", {{"x", "30"}, {"y", "40"}}));
  // The probe reports the old position 3,4 while the object ends at 30,40, which proves that
  // components are told before the move.
  EXPECT_EQ(Journal(), (Strings{"probe:loaded at 3,4"})) << "plain components are not told";
  EXPECT_EQ(Object("Box")->RootNode()->AnchoredPosition(), (platform::Vec2{30, 40}));
}

TEST_F(PtdSceneTest, LoadedActiveEntryWinsOverTheAuthoredState) {
  Boot(Obj("Box", {"a", "b"}));
  // The digit after "active" picks the component by its place: active1 is probe b, the second one.
  // The text "zero" does not parse, so probe a keeps its authored state.
  Object("Box")->OnLoad(Record("Box", {{"active1", "0"}, {"active0", "zero"}}));
  EXPECT_TRUE(Probe("Box", 0)->IsActive()) << "a value that is not an integer changes nothing";
  EXPECT_FALSE(Probe("Box", 1)->IsActive());
  Object("Box")->OnLoad(Record("Box", {{"ACTIVE1", "1"}}));
  EXPECT_TRUE(Probe("Box", 1)->IsActive()) << "keys match ignoring case";
}

TEST_F(PtdSceneTest, LoadMovesTheNodeUnderTheProvidedAreaKeepingItsPlace) {
  // The provider sits on Tray, the parent named in the record; in the next test it sits on the
  // loading object itself.
  const std::string areaProvider = R"({"type": "AreaProvider", "m_area": "Canvas/Main/Tray/Slot"})";
  Boot(Obj("Tray", {}, R"({"name": "Slot", "pos": [100, 50]})", areaProvider) + ", " +
       R"({"name": "Cup", "pos": [30, 20], "components": [{"type": "PtdObject"}, {"type": "ProbeComponent", "m_label": "c"}]})");
  PtdObject* cup = Object("Cup");
  // Taken before the load, because the move gives the node new local coordinates. Keeping (30, 20)
  // as local values under Slot at (100, 50) would shift the cup on screen.
  const platform::Vec2 world = cup->RootNode()->WorldPosition();
  cup->OnLoad(Record("Cup", {{"parent", "Tray"}}));
  EXPECT_EQ(cup->Parent(), Object("Tray"));
  EXPECT_EQ(cup->RootNode()->Parent(), game->Find("Canvas/Main/Tray/Slot"));
  EXPECT_NEAR(cup->RootNode()->WorldPosition().x, world.x, 1e-3);
  EXPECT_NEAR(cup->RootNode()->WorldPosition().y, world.y, 1e-3);
}

TEST_F(PtdSceneTest, LoadNeverMovesAnObjectInsideItself) {
  // The provided area lies inside the loading object: the move is refused and reported.
  Boot(Obj("Box", {"b"}, R"({"name": "Inside"})", R"({"type": "AreaProvider", "m_area": "Canvas/Main/Box/Inside"})") +
       ", " + Obj("Other", {"o"}));
  PtdObject* box = Object("Box");
  box->OnLoad(Record("Box", {{"parent", "Other"}}));
  // The parent link still changes although the node move is refused; the node stays under Main,
  // since placing it below its own child would make a cycle in the tree.
  EXPECT_EQ(box->Parent(), Object("Other"));
  EXPECT_EQ(box->RootNode()->Parent(), game->Find("Canvas/Main"));
  EXPECT_TRUE(game->Log().Contains("cannot move Canvas/Main/Box under Canvas/Main/Box/Inside")) << game->LogText();
}

TEST_F(PtdSceneTest, SiblingsFollowTheParentLinks) {
  // P holds A and B; D holds C; E holds F, which holds G; X and Y hang under nobody.
  Boot(Obj("P", {}, Obj("A", {}) + ", " + Obj("B", {})) + ", " + Obj("D", {}, Obj("C", {})) + ", " +
       Obj("E", {}, Obj("F", {}, Obj("G", {}))) + ", " + Obj("X", {}) + ", " + Obj("Y", {}));
  struct Case {
    const char* receiver;
    const char* sender;
    bool sibling;
  };
  // The relation depends on direction. A accepts its parent P, which has no parent of its own, but
  // G rejects its parent F, which hangs under E, while F accepts G. X and Y both lack a parent,
  // and that does not count as sharing one.
  const std::vector<Case> cases = {
      {"A", "B", true}, {"B", "A", true},  {"D", "C", true},  {"C", "D", true},  {"G", "F", false},
      {"F", "G", true}, {"X", "Y", false}, {"A", "C", false}, {"P", "A", true},  {"A", "P", true},
      {"E", "G", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Object(c.receiver)->IsSibling(Object(c.sender)), c.sibling) << c.receiver << ".IsSibling(" << c.sender << ")";
  EXPECT_FALSE(Object("A")->IsSibling(nullptr));
}

TEST_F(PtdSceneTest, GestureHandlerIsMadeOnceOnRequest) {
  Boot(Obj("Box", {"b"}));
  PtdObject* box = Object("Box");
  EXPECT_EQ(box->Gestures(), nullptr);
  box->InitGestureHandler();
  Orvane::UI::CGestureHandler* first = box->Gestures();
  ASSERT_NE(first, nullptr);
  // A second request must keep the existing handler, or pointers taken from Gestures earlier would
  // no longer match.
  box->InitGestureHandler();
  EXPECT_EQ(box->Gestures(), first);
  EXPECT_NE(box->RootNode()->GetComponent<platform::PointerDispatcher>(), nullptr);
}

}  // namespace
}  // namespace ptd_test
