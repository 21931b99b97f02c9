/*
 * Keeps one engine alive across scenes and passes frame updates and scene loads on to its systems.
 * Awake claims the static handle, builds the systems from their templates and subscribes to scene
 * loads. Update and OnSceneLoaded then walk the same list in creation order, but only while this
 * engine is the live one.
 */
#include "kernel/engine.h"

#include <string>

#include "platform/node.h"
#include "platform/runtime.h"

namespace Orvane::Core {

platform::Ref<OrvEngine> OrvEngine::s_instance;

OrvEngine* OrvEngine::Instance() {
  OrvEngine* e = s_instance.get();
  // An engine whose node is already on its way out no longer counts as live.
  if (e && (!e->GetNode() || e->GetNode()->IsDestroyedInHierarchy())) return nullptr;
  return e;
}

void OrvEngine::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_systemTemplates", m_systemTemplates);
}

void OrvEngine::Awake() {
  platform::Runtime* rt = platform::Runtime::Current();
  platform::Node* node = GetNode();
  if (!rt || !node) return;

  // A second engine removes its own node and returns before it creates a system, so its list stays
  // empty.
  if (OrvEngine* live = Instance(); live && live != this) {
    rt->MarkPersistent(node);
    rt->Destroy(node);
    return;
  }

  // Set before the systems are created, so that Instance() already finds this engine during
  // InitSystem.
  s_instance = platform::Ref<OrvEngine>::FromRaw(this);
  for (const platform::TemplateRef& tmpl : m_systemTemplates) {
    if (!tmpl || !tmpl->root) {
      rt->GetLog().Error("engine system template is missing");
      continue;
    }
    platform::Node* copy = rt->Instantiate(tmpl, node);
    ISystem* system = copy ? copy->GetComponent<ISystem>() : nullptr;
    if (!system) {
      rt->GetLog().Error("engine system template " + tmpl->path + " carries no system");
      continue;
    }
    system->InitSystem();
    m_systems.push_back(system);
  }
  // Starting waits until the list is complete, so StartSystem can reach any other system through
  // GetSystem, whereas InitSystem finds only earlier ones.
  for (ISystem* system : m_systems) system->StartSystem(this);
  rt->Scenes().Subscribe(this, [this](int index) { OnSceneLoaded(index); });
  rt->MarkPersistent(node);
}

void OrvEngine::Update(float dt) {
  if (Instance() != this) return;
  for (ISystem* system : m_systems) system->UpdateSystem(dt);
}

void OrvEngine::OnSceneLoaded(int index) {
  if (Instance() != this) return;
  for (ISystem* system : m_systems) system->OnChangeScene(index);
}

void OrvEngine::OnDestroy() {
  // A duplicate engine also ends up here and must not clear the live one's handle.
  if (s_instance.get() == this) s_instance.reset();
  m_systems.clear();
  m_globalMessenger.Clear();
}

}  // namespace Orvane::Core
