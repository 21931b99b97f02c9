// Broken values in scenes of falling, layered, swallowed and moving objects: the content validator names
// file, node and field, and the scene still plays with a warning, nothing lost off-screen.
#include <gtest/gtest.h>

#include "platform/validator.h"
#include "pretend/runtime/mover.h"
#include "tests/pretend/runtime/physics_fixture.h"

namespace physics_test {
namespace {

const char* kBroken = R"(
  {"name": "Path", "children": [{"name": "P0", "pos": [0, 0]}, {"name": "P1", "pos": [100, 0]}]},
  {"name": "Clouds", "components": [{"type": "PtdObject"}, {"type": "PtdMovable", "m_speed": -0.5,
     "m_pointReferences": ["Canvas/Main/Path/P0", ""]}],
   "children": [{"name": "C", "pos": [30, 0], "size": [10, 10]}]},
  {"name": "Lone", "components": [{"type": "PtdObject"}, {"type": "PtdMovable", "m_pointReferences": ["Canvas/Main/Path/P0"]}]},
  {"name": "Floor", "pos": [0, -300], "size": [1900, 40], "components": [{"type": "PtdObject"}, {"type": "PtdGroundable"}]},
  {"name": "Toy", "pos": [0, 200], "size": [100, 100], "components": [{"type": "PtdObject"}, {"type": "PtdGravityable"},
     {"type": "PtdLayerable"}, {"type": "PtdRespawnable", "m_respawnTime": -2}]},
  {"name": "Crayon", "components": [{"type": "PtdObject"}, {"type": "PtdDrawer"}]},
  {"name": "Pins", "components": [{"type": "PtdObjectMover", "m_objects": [{"m_anchoredPosition": "middle"}]}]})";

class PhysicsContentTest : public PhysicsTest {};

TEST_F(PhysicsContentTest, ValidatorNamesFileNodeAndField) {
  game->AddScene("Broken", R"({"roots": [{"name": "Canvas", "children": [{"name": "Main", "children": [)" +
                               std::string(kBroken) + "]}]}]}");
  // A reference that does not resolve fails its whole file, so it has a file of its own.
  game->AddScene("Dangling", R"({"roots": [{"name": "Canvas", "children": [{"name": "Path"},
      {"name": "Clouds", "components": [{"type": "PtdMovable", "m_pointReferences": ["Canvas/Path", "Canvas/Path/P9"]}]}]}]})");
  const platform::ValidationReport report = platform::ValidateContent(game->Rt());
  std::string all;
  for (const platform::LoadError& err : report.errors) all += err.ToString() + "\n";
  struct Expect {
    const char* node;
    const char* field;
    const char* file = "scenes/Broken";
  };
  for (const Expect& e : {Expect{"Canvas/Main/Clouds", "m_speed"}, Expect{"Canvas/Main/Clouds", "m_pointReferences"},
                          Expect{"Canvas/Main/Lone", "m_pointReferences"}, Expect{"Canvas/Main/Floor", "m_groundArea"},
                          Expect{"Canvas/Main/Toy", "m_layerableArea"}, Expect{"Canvas/Main/Toy", "m_respawnTime"},
                          Expect{"Canvas/Main/Crayon", "m_drawArea"}, Expect{"Canvas/Main/Pins", "m_mainArea"},
                          Expect{"Canvas/Main/Pins", "m_anchoredPosition"},
                          Expect{"Canvas/Clouds", "Canvas/Path/P9", "scenes/Dangling"}}) {
    bool found = false;
    for (const platform::LoadError& err : report.errors)
      found = found || (err.file.find(e.file) != std::string::npos && err.nodePath == e.node &&
                        err.ToString().find(e.field) != std::string::npos);
    EXPECT_TRUE(found) << e.node << " " << e.field << "\n" << all;
  }
}

TEST_F(PhysicsContentTest, BrokenValuesWarnAndNothingIsLostOffScreen) {
  Boot(kBroken);
  const std::string log = game->LogText();
  EXPECT_NE(log.find("has no m_groundArea"), std::string::npos) << log;
  EXPECT_NE(log.find("Clouds (PtdMovable) has a point that is not set"), std::string::npos) << log;
  EXPECT_NE(log.find("Lone (PtdMovable) has 1 path point;"), std::string::npos) << log;
  // The refused speed and the list with an unset point keep their defaults: no path, the cloud stays.
  Step(30);
  EXPECT_EQ(game->Find("Canvas/Main/Clouds/C")->AnchoredPosition(), (Vec2{30, 0}));
  // A ground without area stops nothing: the toy settles above the screen bottom instead of falling away.
  Drop("Toy");
  for (int i = 0; i < 2000 && Comp<PtdGravityable>("Toy")->ShouldFall(); ++i) Step();
  EXPECT_FALSE(Comp<PtdGravityable>("Toy")->ShouldFall());
  EXPECT_FLOAT_EQ(PosOf("Toy").y, -480.0f);
}

}  // namespace
}  // namespace physics_test
