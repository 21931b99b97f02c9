// The validator walks the scenes of the build list as a graph of exits: unreachable scenes, dead ends and
// exits to scenes outside the list are reported with the file and, for exits, the node and component.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/scene_exits.h"
#include "platform/validator.h"

using namespace testing_support;

namespace {

class Door : public platform::Component, public platform::ISceneExits {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_to", m_to); }
  void SceneExits(std::vector<std::string>& out) const override {
    for (const auto& s : m_to) out.push_back(s);
  }
  std::vector<std::string> m_to;
};

class SceneGraphTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    rt->Registry().Add<Door>("Door");
  }
  void Scene(const std::string& name, const std::string& doors) {
    WriteContent("scenes/" + name + ".json",
                 R"({"roots": [{"name": "Canvas", "children": [{"name": "Exit", "components": [{"type": "Door", "m_to": [)" +
                     doors + "]}]}]}]}");
  }
  std::string Report() {
    std::string out;
    for (const auto& e : platform::ValidateContent(*rt).errors) out += e.ToString() + "\n";
    return out;
  }
};

TEST_F(SceneGraphTest, EveryListedSceneIsReachedAndLeadsOn) {
  WriteContent("build.json", R"({"scenes": ["Menu", "Street", "Shop"]})");
  Scene("Menu", R"("Street")");
  Scene("Street", R"("Shop", "Menu", "")");
  Scene("Shop", R"("Street")");
  EXPECT_EQ("", Report());
}

TEST_F(SceneGraphTest, UnreachableDeadEndAndUnlistedExitsAreNamed) {
  WriteContent("build.json", R"({"scenes": ["Menu", "Street", "Island", "Attic"]})");
  Scene("Menu", R"("Street")");
  Scene("Street", R"("Menu", "Nowhere")");
  Scene("Island", R"("Menu")");  // nothing leads here
  Scene("Attic", R"()");         // nothing leads here, and no way out
  const std::string report = Report();
  EXPECT_NE(std::string::npos, report.find("scenes/Street.json: node \"Canvas/Exit\", field \"Door\"")) << report;
  EXPECT_NE(std::string::npos, report.find("leads to scene \"Nowhere\", which is not in build.json")) << report;
  EXPECT_NE(std::string::npos, report.find("scenes/Island.json: scene cannot be reached from the first scene \"Menu\""))
      << report;
  EXPECT_NE(std::string::npos, report.find("scenes/Attic.json: scene has no way out to another scene")) << report;
  EXPECT_NE(std::string::npos, report.find("scenes/Attic.json: scene cannot be reached")) << report;
  EXPECT_EQ(std::string::npos, report.find("scenes/Menu.json")) << report;
}

}  // namespace
