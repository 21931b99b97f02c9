// Scenes for the ground, layer, destruction, drawing and path tests: the behaviour fixture's scaled
// 1920 x 1080 canvas (half screen 960 x 540, layer group Canvas/Main) plus lookups of the shared controllers.
#pragma once

#include <string>

#include "pretend/runtime/destruction.h"
#include "pretend/runtime/drawing.h"
#include "pretend/runtime/ground.h"
#include "pretend/runtime/layer.h"
#include "tests/pretend/behaviours/behaviour_fixture.h"

namespace physics_test {

using namespace behaviour_test;

// A groundable object whose surface is its own node.
inline std::string Ground(const std::string& name, const std::string& pos, const std::string& size) {
  return Obj(name, pos, size, R"({"type": "PtdGroundable", "m_groundArea": "Canvas/Main/)" + name + R"("})");
}

class PhysicsTest : public BehaviourTest {
 protected:
  template <class T>
  T* Ctl() const {
    for (IComponentController* c : Controller()->Controllers())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  void Grab(const std::string& id) { Controller()->BeginComponentInteraction(Object(id)); }
  void Drop(const std::string& id) { Controller()->ProcessComponentInteraction(Object(id)); }
  // Names of the layer group's children, in drawing order.
  Strings Order() const {
    Strings out;
    for (const auto& c : game->Find("Canvas/Main")->Children()) out.push_back(c->Name());
    return out;
  }
};

}  // namespace physics_test
