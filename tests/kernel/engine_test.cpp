/*
 * Boots small JSON scenes holding an OrvEngine and checks how it creates, orders, finds and keeps
 * its systems. The test systems write their calls into one shared log, and the tests compare that
 * log with an exact sequence, so a missing, extra or reordered call fails. The fixture empties the
 * log, registers the component types and adds the templates; a test then adds its scenes, boots,
 * and steps frames. Scene loads take effect at the end of a frame, which decides where the scene
 * notices stand in the expected logs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/engine.h"
#include "kernel/register.h"
#include "platform/registry.h"
#include "tests/support/test_runtime.h"

namespace {

using Orvane::Core::ISystem;
using Orvane::Core::OrvEngine;

// The log shared by all test systems. It outlives the runtime, so it has to be cleared before a
// part whose calls are compared.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records every call as "<label>:<call>"; the init and start steps also record how many systems the engine
// can see at that moment.
class TestSystem : public platform::Component, public ISystem {
 public:
  // Brings the label from the template's "m_label" into the component. It must be there before
  // InitSystem(), which already writes it to the log.
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_label", m_label); }
  void InitSystem() override {
    OrvEngine* e = OrvEngine::Instance();
    // 99 marks the absence of an engine instance during initialisation; it matches no expected
    // entry, so the comparison would fail.
    Calls().push_back(m_label + ":init sees " + std::to_string(e ? e->Systems().size() : 99));
  }
  void StartSystem(OrvEngine* engine) override {
    Calls().push_back(m_label + ":start sees " + std::to_string(engine->Systems().size()));
  }
  void UpdateSystem(float) override { Calls().push_back(m_label + ":update"); }
  void OnChangeScene(int index) override { Calls().push_back(m_label + ":scene " + std::to_string(index)); }
  std::string m_label;
};

// A derived kind, so a lookup by TestSystem also matches these objects and the order of creation
// decides which one is returned.
class OtherSystem : public TestSystem {};

// Not a base of any test system, so looking it up must give null.
struct Absent {
  virtual ~Absent() = default;
};

void RegisterTestSystems(platform::ComponentRegistry& r) {
  // The names have to match the "type" strings written by SystemTemplate(), which is how the
  // scenes refer to these classes.
  r.Add<TestSystem>("TestSystem");
  r.Add<OtherSystem>("OtherSystem");
}

// A template with one node that carries one system. SystemTemplate("TestSystem", "A") names the
// node "SysA", which the first test looks for among the engine's children.
std::string SystemTemplate(const std::string& type, const std::string& label) {
  return R"({"root": {"name": "Sys)" + label + R"(", "components": [{"type": ")" + type + R"(", "m_label": ")" +
         label + R"("}]}})";
}

std::string EngineScene(const std::vector<std::string>& templates) {
  std::string list;
  // The first path gets just its opening quote, later ones a comma as well: A and B become
  // "templates/A", "templates/B".
  for (const auto& t : templates) list += (list.empty() ? "\"" : ", \"") + t + "\"";
  return R"({"roots": [{"name": "Engine", "components": [{"type": "OrvEngine", "m_systemTemplates": [)" + list +
         R"(]}]}, {"name": "Canvas"}]})";
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    game = std::make_unique<game_test::TestRuntime>();
    game->Register(RegisterKernelComponents, RegisterTestSystems);
    // Having a template available creates nothing; a system appears when a scene's engine lists
    // its path.
    game->AddTemplate("templates/A", SystemTemplate("TestSystem", "A"));
    game->AddTemplate("templates/B", SystemTemplate("OtherSystem", "B"));
    game->AddTemplate("templates/C", SystemTemplate("OtherSystem", "C"));
    game->AddTemplate("templates/D", SystemTemplate("TestSystem", "D"));
  }
  // Ends the runtime, and the engine instance with it, so that the next test's engine is the first
  // one again.
  void TearDown() override { game.reset(); }
  std::unique_ptr<game_test::TestRuntime> game;
};

TEST_F(EngineTest, CreatesInitialisesAndStartsSystemsInTemplateOrder) {
  game->AddScene("First", EngineScene({"templates/A", "templates/B", "templates/C"}));
  ASSERT_TRUE(game->Boot()) << game->LogText();

  // Each system sees only those created before it while initialising, and all of them when starting; the
  // starting scene's notice comes after every start.
  const std::vector<std::string> boot = {"A:init sees 0",  "B:init sees 1",  "C:init sees 2", "A:start sees 3",
                                         "B:start sees 3", "C:start sees 3", "A:scene 0",     "B:scene 0",
                                         "C:scene 0"};
  EXPECT_EQ(Calls(), boot);

  // Drops the boot entries so that the comparison below covers exactly one frame.
  Calls().clear();
  game->Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:update", "B:update", "C:update"}));

  OrvEngine* engine = OrvEngine::Instance();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->GetNode()->ChildCount(), 3u);
  EXPECT_EQ(engine->GetNode()->Child(0)->Name(), "SysA");
  // Two systems of kind OtherSystem: the first created wins; TestSystem matches A first (B and C derive).
  EXPECT_EQ(engine->GetSystem<OtherSystem>()->m_label, "B");
  EXPECT_EQ(engine->GetSystem<TestSystem>()->m_label, "A");
  EXPECT_EQ(engine->GetSystem<Absent>(), nullptr);
}

TEST_F(EngineTest, SecondEngineRemovesItselfAndTheFirstKeepsRunning) {
  game->AddScene("First", EngineScene({"templates/A"}));
  game->AddScene("Second", EngineScene({"templates/D"}));
  ASSERT_TRUE(game->Boot()) << game->LogText();
  OrvEngine* first = OrvEngine::Instance();
  ASSERT_NE(first, nullptr);

  Calls().clear();
  ASSERT_TRUE(game->LoadScene("Second"));
  game->Step();  // the load happens at the end of this frame
  game->Step();  // the duplicate's deferred destroy

  EXPECT_EQ(OrvEngine::Instance(), first);
  // Frame one updates A and then loads the scene, which gives "A:scene 1"; frame two updates A
  // again. An entry starting with "D" would mean that the second engine had created its system.
  const std::vector<std::string> expected = {"A:update", "A:scene 1", "A:update"};
  EXPECT_EQ(Calls(), expected) << "the second engine must create no system and get no frame";
  // The first engine's node must be the one persistent root left; a second would be the duplicate.
  ASSERT_EQ(game->Rt().PersistentRoots().size(), 1u);
  EXPECT_EQ(game->Rt().PersistentRoots()[0].get(), first->GetNode());
  EXPECT_EQ(first->GetNode()->ChildCount(), 1u);
}

TEST_F(EngineTest, SystemsSurviveSceneLoads) {
  game->AddScene("First", EngineScene({"templates/A"}));
  game->AddScene("Plain", R"({"roots": [{"name": "Canvas"}]})");
  ASSERT_TRUE(game->Boot());
  Calls().clear();
  game->LoadScene("Plain");
  game->Step(2);
  // The new scene has no engine of its own, yet A still gets the scene notice and further updates.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A:update", "A:scene 1", "A:update"}));
  EXPECT_NE(OrvEngine::Instance(), nullptr);
}

TEST_F(EngineTest, InstanceIsEmptyOnceTheRuntimeIsGone) {
  game->AddScene("First", EngineScene({"templates/A"}));
  ASSERT_TRUE(game->Boot());
  ASSERT_NE(OrvEngine::Instance(), nullptr);
  game.reset();
  EXPECT_EQ(OrvEngine::Instance(), nullptr);

  // A fresh runtime makes a fresh engine rather than deferring to a stale one.
  game = std::make_unique<game_test::TestRuntime>();
  game->Register(RegisterKernelComponents, RegisterTestSystems);
  game->AddTemplate("templates/D", SystemTemplate("TestSystem", "D"));
  game->AddScene("First", EngineScene({"templates/D"}));
  Calls().clear();
  ASSERT_TRUE(game->Boot());
  ASSERT_NE(OrvEngine::Instance(), nullptr);
  // Label D shows that the lookup reaches the new engine's system and not the A of the destroyed
  // one.
  EXPECT_EQ(OrvEngine::Instance()->GetSystem<TestSystem>()->m_label, "D");
}

TEST_F(EngineTest, TemplateWithoutSystemIsReportedAndSkipped) {
  game->AddTemplate("templates/Empty", R"({"root": {"name": "Nothing"}})");
  game->AddScene("First", EngineScene({"templates/Empty", "templates/A"}));
  ASSERT_TRUE(game->Boot());
  EXPECT_TRUE(game->Log().Contains("engine system template templates/Empty carries no system")) << game->LogText();
  ASSERT_EQ(OrvEngine::Instance()->Systems().size(), 1u);
  // A sees 0 systems although its template is second in the list: a template without a system
  // takes no place.
  EXPECT_EQ(Calls().front(), "A:init sees 0");
}

}  // namespace
