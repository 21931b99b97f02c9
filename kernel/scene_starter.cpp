/*
 * Turns the listed nodes into a list of controllers and drives them through the life of a scene.
 * Start takes the live engine first, so controllers can ask for it from their first call, then
 * fills the list that Update walks each frame. Each entry pairs the raw controller pointer with a
 * checked handle, and the handle is tested before every call.
 */
#include "kernel/scene_starter.h"

#include <string>

#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Core {

void SceneStarter::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_sceneControllerObjs", m_sceneControllerObjs);
}

bool SceneStarter::Contains(const ISceneController* c) const {
  for (const Entry& e : m_controllers)
    if (e.controller == c) return true;
  return false;
}

// Controllers whose node is gone are left out, so the result can be shorter than m_controllers. It
// is a fresh list, unaffected by later changes.
std::vector<ISceneController*> SceneStarter::Controllers() const {
  std::vector<ISceneController*> out;
  out.reserve(m_controllers.size());
  for (const Entry& e : m_controllers)
    if (e.component) out.push_back(e.controller);
  return out;
}

void SceneStarter::Start() {
  m_engine = platform::Ref<OrvEngine>::FromRaw(OrvEngine::Instance());
  platform::Runtime* rt = platform::Runtime::Current();
  for (const platform::NodeRef& ref : m_sceneControllerObjs) {
    platform::Node* node = ref.get();
    // A null node and a node without a controller are both logged and skipped; the rest of the
    // list still runs.
    ISceneController* controller = node ? node->GetComponent<ISceneController>() : nullptr;
    if (!controller) {
      if (rt)
        rt->GetLog().Error("scene controller objects " + (node ? node->Name() : std::string("null")) +
                           " is not a scene controller");
      continue;
    }
    // A controller listed twice is driven once, at its first place: A, B, A becomes A, B.
    if (Contains(controller)) continue;
    auto* component = dynamic_cast<platform::Component*>(controller);
    m_controllers.push_back({platform::Ref<platform::Component>::FromRaw(component), controller});
  }
  // Every controller is initialised before the first one starts.
  for (size_t i = 0; i < m_controllers.size(); ++i)
    if (m_controllers[i].component) m_controllers[i].controller->InitSceneController(this);
  // The handle is tested again because an InitSceneController call may have destroyed a
  // controller's node.
  for (size_t i = 0; i < m_controllers.size(); ++i)
    if (m_controllers[i].component) m_controllers[i].controller->StartSceneController(this);
}

void SceneStarter::Update(float dt) {
  for (size_t i = 0; i < m_controllers.size(); ++i)
    if (m_controllers[i].component) m_controllers[i].controller->UpdateSceneController(dt);
}

}  // namespace Orvane::Core
