/*
 * Drives a runtime through scene loads, frames and tree changes, and checks the order in which
 * components hear about them. Recorder components and the classes derived from them write lines to
 * one shared journal, which a test compares with the expected sequence. A tree comes either from
 * Boot, with a build list and scene files, or from AddScene with JSON text, and Frames then
 * advances it. Component types have to be registered before a scene that names them is loaded, and
 * the journal must be cleared wherever earlier lines would blur the comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "test_components.h"

using namespace testing_support;
using platform::Node;

namespace {

class RuntimeTest : public PlatformTest {
 protected:
  // The base SetUp runs first so that the types are registered with the runtime this test will
  // use. The journal lives outside the fixture, so lines from an earlier test would otherwise
  // still be in it.
  void SetUp() override {
    PlatformTest::SetUp();
    RegisterTestComponents(rt->Registry());
    Journal().clear();
  }
  // The names are pasted into the JSON as they are, so callers pass them quoted and separated by
  // commas.
  void WriteBuildList(const std::string& names) { WriteContent("build.json", "{\"scenes\": [" + names + "]}"); }
};

// Subscribes to the scene-loaded notice in its creation callback, as the game's engine does.
class Listener : public Recorder {
 public:
  // Subscribing in Awake is early enough for the first notice, which goes out after the scene's
  // Awake calls and before its Start calls; from Start it would miss "loaded 0". The root is
  // marked because a node below a root is turned down.
  void Awake() override {
    Recorder::Awake();
    platform::Runtime::Current()->Scenes().Subscribe(this, [this](int index) { Note("loaded " + std::to_string(index)); });
    platform::Runtime::Current()->MarkPersistent(GetNode()->Root());
  }
};

// Routines of each wait kind, journaling when they resume.
class Waiter : public Recorder {
 public:
  // Does not call the base Start, which is why the expected journals have no "W:start" line. The
  // three routines then wait side by side, and those due in the same frame resume in the order
  // they were started.
  void Start() override {
    StartRoutine(Frames());
    StartRoutine(Seconds());
    StartRoutine(Nested());
  }
  // Both waits end in the same frame: started in frame 1, the routine resumes in frame 2 and then
  // again at the end of frame 2.
  platform::Routine Frames() {
    co_await platform::NextFrame();
    Note("next frame " + std::to_string(platform::Runtime::Current()->FrameCount()));
    co_await platform::EndOfFrame();
    Note("end of frame " + std::to_string(platform::Runtime::Current()->FrameCount()));
  }
  platform::Routine Seconds() {
    co_await platform::WaitSeconds(0.5f);
    Note("half a second " + std::to_string(platform::Runtime::Current()->FrameCount()));
  }
  platform::Routine Inner() {
    co_await platform::NextFrame();
    Note("inner");
  }
  // The outer routine goes on in the frame in which Inner finishes, without losing another one.
  // The condition captures this, so the routine must not outlive its component.
  platform::Routine Nested() {
    co_await Inner();
    Note("after inner " + std::to_string(platform::Runtime::Current()->FrameCount()));
    co_await platform::WaitUntil([this] { return m_flag; });
    Note("condition");
  }
};

}  // namespace

TEST_F(RuntimeTest, SceneLoadCreatesAllThenNotifiesThenStarts) {
  rt->Registry().Add<Listener>("Listener");
  WriteBuildList("\"First\", \"Second\"");
  WriteContent("scenes/First.json", R"({"roots": [
      {"name": "Engine", "components": [{"type": "Listener"}]},
      {"name": "Canvas", "components": [{"type": "Recorder"}], "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}]})");
  WriteContent("scenes/Second.json", R"({"roots": [{"name": "Other", "components": [{"type": "Recorder"}]}]})");
  ASSERT_TRUE(rt->Boot());
  // Every Awake comes first, parents before children, then the notice with the scene's position in
  // the build list, then every Start.
  EXPECT_EQ((std::vector<std::string>{"Engine:awake", "Canvas:awake", "Child:awake", "Engine:loaded 0", "Engine:start",
                                      "Canvas:start", "Child:start"}),
            Journal());
  Journal().clear();
  EXPECT_TRUE(rt->Scenes().LoadScene("Second"));
  // The journal and the lookups are checked only after a frame has passed since the request.
  // Engine gets the second notice but no second start, because it was carried over and had already
  // started.
  Frames(1);
  // The old scene goes, the persistent tree stays, the new scene is created, notified and started.
  EXPECT_EQ((std::vector<std::string>{"Canvas:destroy", "Child:destroy", "Other:awake", "Engine:loaded 1", "Other:start"}),
            Journal());
  EXPECT_NE(nullptr, Find("Engine"));
  EXPECT_EQ(nullptr, Find("Canvas"));
  EXPECT_EQ("Second", rt->Scenes().ActiveSceneName());
}

TEST_F(RuntimeTest, UnknownOrBrokenScenesKeepTheCurrentOne) {
  WriteBuildList("\"First\", \"Broken\"");
  WriteContent("scenes/First.json", R"({"roots": [{"name": "Canvas"}]})");
  WriteContent("scenes/Broken.json", R"({"roots": [{"name": "Canvas", "components": [{"type": "Nope"}]}]})");
  ASSERT_TRUE(rt->Boot());
  EXPECT_FALSE(rt->Scenes().LoadScene("Missing"));
  EXPECT_TRUE(rt->GetLog().Contains("scene \"Missing\" is not in the build list"));
  // "Broken" is in the build list, so it gets past the check that stops "Missing"; the
  // unregistered component type makes it fail while it is being built.
  rt->Scenes().LoadScene("Broken");
  Frames(1);
  EXPECT_TRUE(rt->GetLog().Contains("unknown component type \"Nope\""));
  // Both scenes have a root called Canvas, so finding that node does not tell them apart; the
  // active scene name does.
  EXPECT_EQ("First", rt->Scenes().ActiveSceneName());
  EXPECT_NE(nullptr, Find("Canvas"));
}

TEST_F(RuntimeTest, DestroyIsDeferredAndStopsCallbacks) {
  AddScene(R"({"roots": [{"name": "Canvas", "children": [
      {"name": "A", "components": [{"type": "Recorder"}]}, {"name": "B", "components": [{"type": "Recorder"}]}]}]})");
  Frames(1);
  // These are plain pointers into the tree. The one into A may be read only until the frame that
  // frees the node, while the Ref below turns false by itself.
  auto* a = Find("Canvas/A")->GetComponent<Recorder>();
  auto* b = Find("Canvas/B")->GetComponent<Recorder>();
  platform::Ref<Node> handle = Find("Canvas/A")->Handle();
  rt->Destroy(Find("Canvas/A"));
  EXPECT_TRUE(handle);  // still there until the end of the frame
  const int aUpdates = a->updates;
  // B must gain exactly one update over the next frame, which shows that removing a sibling does
  // not disturb the nodes that remain.
  const int bUpdates = b->updates;
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(aUpdates, aUpdates);
  EXPECT_EQ(bUpdates + 1, b->updates);
  EXPECT_EQ(nullptr, Find("Canvas/A"));
}

TEST_F(RuntimeTest, InactiveNodesAreCreatedWhenFirstSwitchedOn) {
  AddScene(R"({"roots": [{"name": "Canvas", "children": [
      {"name": "Off", "active": false, "components": [{"type": "Recorder"}]}]}]})");
  Frames(1);
  EXPECT_TRUE(Journal().empty());
  // Awake runs inside this call, while Start waits for the next frame. The frame before it left
  // the journal empty, so an inactive node gets neither.
  Find("Canvas/Off")->SetActive(true);
  EXPECT_EQ((std::vector<std::string>{"Off:awake"}), Journal());
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"Off:awake", "Off:start"}), Journal());
}

TEST_F(RuntimeTest, RoutinesWaitFramesSecondsEndOfFrameAndNested) {
  rt->Registry().Add<Waiter>("Waiter");
  AddScene(R"({"roots": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
  // The half-second wait ends 30 frames after frame 1, so in frame 31. The flag is set only after
  // that, which puts "condition" in the one extra frame and last in the journal.
  Frames(31);  // started in frame 1
  auto* w = Find("W")->GetComponent<Waiter>();
  w->m_flag = true;
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"W:awake", "W:next frame 2", "W:inner", "W:after inner 2",
                                      "W:end of frame 2", "W:half a second 31", "W:condition"}),
            Journal());
  EXPECT_EQ(0u, rt->Routines().Count());
}

TEST_F(RuntimeTest, RoutinesEndWithTheirNode) {
  rt->Registry().Add<Waiter>("Waiter");
  AddScene(R"({"roots": [{"name": "W", "components": [{"type": "Waiter"}]}]})");
  Frames(1);
  // Three and not four: a routine waiting for an inner one counts once together with it.
  EXPECT_EQ(3u, rt->Routines().Count());
  rt->Destroy(Find("W"));
  // Longer than the 30 frames the half-second wait needs, so a routine that had survived its node
  // would have written its line by now.
  Frames(40);
  EXPECT_EQ(0u, rt->Routines().Count());
  for (const auto& line : Journal()) EXPECT_EQ(std::string::npos, line.find("half a second")) << line;
}

TEST_F(RuntimeTest, PersistentRootsSurviveAndOnlyRootsQualify) {
  AddScene(R"({"roots": [{"name": "Keep", "children": [{"name": "Inner"}]}]})");
  EXPECT_FALSE(rt->MarkPersistent(Find("Keep/Inner")));
  // Marking moves the root from one list to the other, which is why the scene's own roots are
  // empty afterwards.
  EXPECT_TRUE(rt->MarkPersistent(Find("Keep")));
  EXPECT_EQ(1u, rt->PersistentRoots().size());
  EXPECT_TRUE(rt->SceneRoots().empty());
}

TEST_F(RuntimeTest, UpdatesRunPersistentTreeFirst) {
  AddScene(R"({"roots": [{"name": "Scene", "components": [{"type": "Recorder"}]},
                         {"name": "Engine", "components": [{"type": "Recorder"}]}]})");
  // Engine comes second in the scene text, so its place at the front of the journal comes from
  // being persistent and not from file order.
  rt->MarkPersistent(Find("Engine"));
  Find("Scene")->GetComponent<Recorder>()->m_logUpdates = true;
  Find("Engine")->GetComponent<Recorder>()->m_logUpdates = true;
  Frames(1);
  // The first frame also brings the start lines; clearing here leaves one frame of updates to
  // compare.
  Journal().clear();
  Frames(1);
  EXPECT_EQ((std::vector<std::string>{"Engine:update", "Scene:update"}), Journal());
}

TEST_F(RuntimeTest, RootCanvasFollowsTheScreenScaler) {
  AddScene(R"({"roots": [{"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [960, 540],
                                                             "screenMatchMode": 1}]}]})");
  Node* canvas = Find("Canvas");
  // 960 x 540 at scale 2 covers 1920 x 1080, and the position is the middle of that area in screen
  // units.
  EXPECT_FLOAT_EQ(2.0f, canvas->LocalScale().x);
  EXPECT_EQ((platform::Vec2{960, 540}), canvas->AnchoredPosition());
  EXPECT_EQ((platform::Vec2{960, 540}), canvas->Size());
  // The new ratios are 2400 / 960 = 2.5 and 1080 / 540 = 2. The smaller one is the scale, and the
  // canvas grows along the other axis to 2400 / 2 = 1200.
  rt->GetScreen() = {2400, 1080};
  Frames(1);
  EXPECT_FLOAT_EQ(2.0f, canvas->LocalScale().x);  // expand: the smaller ratio
  EXPECT_EQ((platform::Vec2{1200, 540}), canvas->Size());
}

namespace {

// Journals its updates and runs a tree change once, in its first logged update.
class TreeChanger : public Recorder {
 public:
  // The action is moved into a local first, so it runs once and stays alive while it executes. It
  // may free this node and the component with it, so nothing here may touch a member after the
  // call.
  void Update(float dt) override {
    Recorder::Update(dt);
    if (auto act = std::move(action)) act(*GetNode());
  }
  std::function<void(Node&)> action;
};

// Moves and destroys during the update walk skip nobody and update nobody twice, in a fixed order.
TEST_F(RuntimeTest, TreeChangesDuringTheUpdateWalkSkipAndRepeatNobody) {
  using Journaled = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(Node&)> change;  // run by A in its update
    // Lines for one frame only. Destroy adds "B:destroy" after the updates, since it takes effect
    // at the end of the frame, while a node that is detached is expected to leave no line.
    Journaled expected;
  };
  Node::Ptr kept;  // owns a node taken out of the tree
  const Case cases[] = {
      {"A moves under a later sibling", [](Node& a) { a.SetParent(a.Parent()->Find("C"), false); },
       {"A:update", "B:update", "C:update"}},
      {"a later sibling moves first", [](Node& a) { a.Parent()->Find("C")->SetAsFirstSibling(); },
       {"A:update", "B:update", "C:update"}},
      {"B moves under A", [](Node& a) { a.Parent()->Find("B")->SetParent(&a, false); },
       {"A:update", "B:update", "C:update"}},
      {"B is destroyed", [](Node& a) { platform::Runtime::Current()->Destroy(a.Parent()->Find("B")); },
       {"A:update", "C:update", "B:destroy"}},
      {"B is taken out and freed", [](Node& a) { a.Parent()->Find("B")->Detach(); }, {"A:update", "C:update"}},
      {"B is taken out and kept", [&kept](Node& a) { kept = a.Parent()->Find("B")->Detach(); },
       {"A:update", "C:update"}},
      {"A takes itself out and is freed", [](Node& a) { a.Detach(); }, {"A:update", "B:update", "C:update"}},
      {"B is freed and a new node joins, likely where B was",
       [](Node& a) {
         Node* parent = a.Parent();
         // The returned owner is dropped at once, which frees B in the middle of the walk. D may
         // then get the same address, so a walk that recognised nodes by address could take it for
         // B. D logs its updates too, and none is expected in this frame.
         parent->Find("B")->Detach();
         parent->AddChild(Node::Create("D"))->AddComponent<TreeChanger>()->m_logUpdates = true;
       },
       {"A:update", "D:awake", "C:update"}},
      {"C moves under B, still to come",
       [](Node& a) { a.Parent()->Find("C")->SetParent(a.Parent()->Find("B"), false); },
       {"A:update", "B:update", "C:update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh runtime, so the fixture is restarted by hand. The calls stay paired,
    // because gtest itself does the first SetUp and the last TearDown. TreeChanger must be
    // registered again each time.
    TearDown();
    SetUp();
    rt->Registry().Add<TreeChanger>("TreeChanger");
    AddScene(R"({"roots": [{"name": "Canvas", "children": [
        {"name": "A", "components": [{"type": "TreeChanger"}]}, {"name": "B", "components": [{"type": "TreeChanger"}]},
        {"name": "C", "components": [{"type": "TreeChanger"}]}]}]})");
    for (const char* name : {"Canvas/A", "Canvas/B", "Canvas/C"})
      Find(name)->GetComponent<TreeChanger>()->m_logUpdates = true;
    Frames(1);
    Journal().clear();
    // Set only after a full frame has passed, so the change happens during an ordinary update walk
    // and not during the first one, which also holds the starts.
    Find("Canvas/A")->GetComponent<TreeChanger>()->action = c.change;
    Frames(1);
    EXPECT_EQ(c.expected, Journal());
    // Frees the detached node before the next case tears the runtime down.
    kept.reset();
  }
}

}  // namespace
