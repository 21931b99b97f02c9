/*
 * Builds node trees from JSON scene text and checks their fields, references, errors, copies and
 * template instances. Build hands parsed text to a SceneBuilder and gets back the roots together
 * with the errors; these roots are owned by the result and have not joined the runtime, so none of
 * their callbacks has run. AddScene puts a tree into the runtime instead, which the copy test
 * needs. References in the text are paths that begin with a root's name, while Find on a root
 * takes a path below that root.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "test_components.h"

using namespace testing_support;
using platform::Node;

namespace {

class SceneFileTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    RegisterTestComponents(rt->Registry());
    Journal().clear();
  }
  // The file name is a label that the error messages begin with; no such file is written. The
  // parser throws on malformed JSON, so the text given here has to be valid JSON even where the
  // scene in it is wrong.
  platform::BuildResult Build(const std::string& text) {
    return platform::SceneBuilder(*rt).BuildScene(nlohmann::json::parse(text), "scenes/Test.json");
  }
};

// Cart refers to Shelf, which comes later in the text, so references can be resolved only once the
// nodes exist. m_image names a node, although the field holds a component of that node.
const char* kScene = R"({"roots": [
  {"name": "Canvas", "children": [
    {"name": "Main", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0], "children": [
      {"name": "Cart", "pos": [12.5, -3], "rotation": 15, "components": [
        {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Recorder", "m_text": "hello", "m_number": 3, "m_ratio": 0.25, "m_flag": true,
         "m_offset": [1, 2], "m_tint": [0.1, 0.2, 0.3], "m_mood": 1, "m_target": "Canvas/Main/Shelf",
         "m_image": "Canvas/Main/Cart", "m_targets": ["Canvas/Main/Shelf", "Canvas"],
         "m_probe": {"m_label": "p", "m_count": 2, "m_node": "Canvas/Main"},
         "m_probes": [{"m_label": "a"}, {"m_label": "b", "m_node": "Canvas/Main/Shelf"}]}]},
      {"name": "Shelf", "active": false}]}]}]})";

}  // namespace

TEST_F(SceneFileTest, ReadsEveryFieldKindAndResolvesReferences) {
  auto built = Build(kScene);
  // front() is evaluated only when the assertion fails, so it is not called on an empty error
  // list.
  ASSERT_TRUE(built.Ok()) << built.errors.front().ToString();
  ASSERT_EQ(1u, built.roots.size());
  Node* cart = built.roots[0]->Find("Main/Cart");
  ASSERT_NE(nullptr, cart);
  EXPECT_FLOAT_EQ(12.5f, cart->AnchoredPosition().x);
  EXPECT_FLOAT_EQ(15, cart->LocalRotation());
  auto* r = cart->GetComponent<Recorder>();
  ASSERT_NE(nullptr, r);
  EXPECT_EQ("hello", r->m_text);
  EXPECT_EQ(3, r->m_number);
  EXPECT_FLOAT_EQ(0.25f, r->m_ratio);
  EXPECT_TRUE(r->m_flag);
  EXPECT_EQ((platform::Vec2{1, 2}), r->m_offset);
  // The text gives m_tint three numbers; the missing alpha becomes 1.
  EXPECT_FLOAT_EQ(1.0f, r->m_tint.a);
  EXPECT_EQ(Mood::Busy, r->m_mood);
  EXPECT_EQ(built.roots[0]->Find("Main/Shelf"), r->m_target.get());
  // The path names Cart itself, and the reference resolves to the Image component on it.
  EXPECT_EQ(cart->GetComponent<platform::Image>(), r->m_image.get());
  ASSERT_EQ(2u, r->m_targets.size());
  // A path made of the root's name alone reaches the root.
  EXPECT_EQ(built.roots[0].get(), r->m_targets[1].get());
  EXPECT_EQ(built.roots[0]->Find("Main"), r->m_probe.m_node.get());
  ASSERT_EQ(2u, r->m_probes.size());
  EXPECT_EQ("b", r->m_probes[1].m_label);
  EXPECT_EQ(built.roots[0]->Find("Main/Shelf"), r->m_probes[1].m_node.get());
  EXPECT_FALSE(built.roots[0]->Find("Main/Shelf")->ActiveSelf());
  // Nothing is created before the tree joins the runtime.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneFileTest, ReportsEveryErrorWithFileNodeAndField) {
  auto built = Build(R"({"roots": [{"name": "Canvas", "children": [
      {"name": "A", "components": [{"type": "Recorder", "m_nubmer": 3, "m_ratio": "fast",
                                     "m_target": "Canvas/Nowhere", "m_probe": {"m_labl": "x"}}]},
      {"name": "B", "components": [{"type": "NoSuchThing"}], "colour": 1},
      {"name": "C", "components": [{"type": "Recorder", "m_image": "Canvas/B"}]}]}]})");
  ASSERT_FALSE(built.Ok());
  std::vector<std::string> lines;
  for (const auto& e : built.errors) lines.push_back(e.ToString());
  // Looks for part of a line, so a check can leave out the file or the node. The first check below
  // spells out the whole prefix.
  auto has = [&](const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("scenes/Test.json: node \"Canvas/A\", field \"Recorder.m_nubmer\": unknown field"));
  EXPECT_TRUE(has("field \"Recorder.m_ratio\": expected a number, got a string"));
  EXPECT_TRUE(has("field \"Recorder.m_target\": reference \"Canvas/Nowhere\" does not resolve"));
  EXPECT_TRUE(has("field \"Recorder.m_probe.m_labl\": unknown field"));
  EXPECT_TRUE(has("node \"Canvas/B\", field \"components[0]\": unknown component type \"NoSuchThing\""));
  EXPECT_TRUE(has("node \"Canvas/B\", field \"colour\": unknown field"));
  // The node is found, but its only component was of an unknown type, so there is no image on it
  // to refer to.
  EXPECT_TRUE(has("node \"Canvas/C\", field \"Recorder.m_image\": node \"Canvas/B\" has no component of the referenced kind"));
  // Four errors from A, two from B and one from C. Building goes on after an error, so one pass
  // reports them together, and the exact count rules out repeats and follow-up errors.
  EXPECT_EQ(7u, lines.size());
}

TEST_F(SceneFileTest, CopyRemapsInternalReferencesAndKeepsOutsideOnes) {
  AddScene(kScene);
  Node* main = Find("Canvas/Main");
  Node* cart = Find("Canvas/Main/Cart");
  ASSERT_NE(nullptr, cart);
  auto* src = cart->GetComponent<Recorder>();
  // These changes are not in the scene text, so finding them in the copy shows that Instantiate
  // copies the live node and does not build it again from the file.
  src->m_text = "changed at run time";
  cart->AddComponent<platform::TextLabel>()->SetText("added");
  // Drops the original's own awake line, so that the single line expected at the end belongs to
  // the copy.
  Journal().clear();

  Node* copy = rt->Instantiate(*cart, main);
  ASSERT_NE(nullptr, copy);
  auto* r = copy->GetComponent<Recorder>();
  ASSERT_NE(nullptr, r);
  EXPECT_NE(src, r);
  EXPECT_EQ("changed at run time", r->m_text);
  // The image reference pointed inside the copied subtree, so it points into the copy now.
  EXPECT_EQ(copy->GetComponent<platform::Image>(), r->m_image.get());
  // References outside the subtree stay.
  EXPECT_EQ(Find("Canvas/Main/Shelf"), r->m_target.get());
  ASSERT_NE(nullptr, copy->GetComponent<platform::TextLabel>());
  EXPECT_EQ("added", copy->GetComponent<platform::TextLabel>()->Text());
  // The copy is created inside the call.
  EXPECT_EQ((std::vector<std::string>{"Cart:awake"}), Journal());
}

TEST_F(SceneFileTest, TemplateInstancesAndFileBuilds) {
  WriteContent("templates/Crate.json", R"({"root": {"name": "Crate", "size": [50, 60],
      "components": [{"type": "Recorder", "m_target": "Crate/Lid"}], "children": [{"name": "Lid"}]}})");
  WriteContent("scenes/Shop.json", R"({"roots": [{"name": "Canvas", "children": [
      {"template": "templates/Crate", "name": "Crate1", "pos": [5, 5]},
      {"template": "templates/Crate"}]}]})");
  auto built = platform::SceneBuilder(*rt).BuildSceneFile("scenes/Shop");
  ASSERT_TRUE(built.Ok()) << built.errors.front().ToString();
  Node* c1 = built.roots[0]->Find("Crate1");
  ASSERT_NE(nullptr, c1);
  EXPECT_FLOAT_EQ(5, c1->AnchoredPosition().x);
  EXPECT_FLOAT_EQ(50, c1->Size().x);
  // Inside the template the path starts with the template's root name, "Crate". It still resolves
  // for an instance renamed Crate1, and it leads to that instance's own Lid.
  EXPECT_EQ(c1->Find("Lid"), c1->GetComponent<Recorder>()->m_target.get());
  // The second instance gives no name and keeps the one from the template.
  ASSERT_NE(nullptr, built.roots[0]->Find("Crate"));
  // A loaded template is shared for the run.
  EXPECT_EQ(rt->GetResources().LoadTemplate("templates/Crate"), rt->GetResources().LoadTemplate("templates/Crate"));

  auto missing = platform::SceneBuilder(*rt).BuildSceneFile("scenes/Nope");
  ASSERT_FALSE(missing.Ok());
  // The failure concerns the file as a whole, so the message has neither a node nor a field part.
  EXPECT_EQ("scenes/Nope.json: file not found in the content folder", missing.errors[0].ToString());
}

TEST_F(SceneFileTest, ReferencesReachTheFirstNodeOfAPathAsAWalkDoes) {
  // Two roots of one name, and a parent with enough children to be looked up by name, some names twice.
  std::string kids;
  // Slot names repeat after 30: children 30 to 39 are called Slot0 to Slot9 again, while the In
  // names stay unique. Child 5 is thus a Slot5 holding In5, and child 35 a second Slot5 holding
  // In35. Each piece ends with a comma because Probe always follows.
  for (int i = 0; i < 40; ++i) kids += R"({"name": "Slot)" + std::to_string(i % 30) + R"(", "children": [{"name": "In)" + std::to_string(i) + R"("}]},)";
  auto built = Build(R"({"roots": [
      {"name": "Canvas", "children": [)" + kids + R"({"name": "Probe", "components": [{"type": "Recorder",
          "m_target": "Canvas/Slot5", "m_targets": ["Canvas/Slot5/In35", "Canvas//Slot29/", "Canvas/Extra",
                                                    "Canvas/Slot6/In36", "Canvas/Slot7/In7"]}]}]},
      {"name": "Canvas", "children": [{"name": "Extra"}, {"name": "Slot5", "children": [{"name": "In35"}]}]}]})");
  // Only the first Slot6 is reached, and it holds In6, not In36.
  ASSERT_EQ(1u, built.errors.size());
  EXPECT_EQ("scenes/Test.json: node \"Canvas/Probe\", field \"Recorder.m_targets[3]\": reference \"Canvas/Slot6/In36\" does not resolve",
            built.errors[0].ToString());
  auto* r = built.roots[0]->Find("Probe")->GetComponent<Recorder>();
  // Of the two children called Slot5, the first one is taken.
  EXPECT_EQ(built.roots[0]->Child(5), r->m_target.get());
  ASSERT_EQ(5u, r->m_targets.size());
  // The first Slot5 holds no In35, so the second root of the name is tried.
  EXPECT_EQ(built.roots[1]->Child(1)->Child(0), r->m_targets[0].get());
  // Empty path parts are skipped, so "Canvas//Slot29/" means Canvas/Slot29.
  EXPECT_EQ(built.roots[0]->Child(29), r->m_targets[1].get());
  EXPECT_EQ(built.roots[1]->Child(0), r->m_targets[2].get());
  // A reference that fails keeps its place in the list as null, so the entries after it do not
  // shift.
  EXPECT_EQ(nullptr, r->m_targets[3].get());
  EXPECT_EQ(built.roots[0]->Child(7)->Child(0), r->m_targets[4].get());
}
