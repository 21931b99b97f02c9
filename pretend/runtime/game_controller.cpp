/*
 * Runs a pretend scene from start to exit. Initialisation finds the persister, then the start
 * creates the shared controllers, registers and initialises the objects, loads their state and
 * starts them. After that each frame updates controllers and then objects, while components call
 * back in to be retained, to report interactions and to broadcast events. Objects are held through
 * handles that are checked before use, whereas the controllers are owned here.
 */
#include "pretend/runtime/game_controller.h"

#include <algorithm>

#include "kernel/engine.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/particles.h"
#include "pretend/runtime/collision_controller.h"
#include "pretend/runtime/destruction.h"
#include "pretend/runtime/drawing.h"
#include "pretend/runtime/ground.h"
#include "pretend/runtime/layer.h"
#include "pretend/runtime/object.h"
#include "pretend/runtime/system.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"

namespace Orvane::Pretend {

namespace {
platform::Log* GetLog() {
  platform::Runtime* rt = platform::Runtime::Current();
  return rt ? &rt->GetLog() : nullptr;
}
}  // namespace

PtdGameController::PtdGameController() = default;
PtdGameController::~PtdGameController() = default;

void PtdGameController::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_screenId", m_screenId);
  platform::Visit(v, "m_mainScreen", m_mainScreen);
  platform::Visit(v, "m_objectRoot", m_objectRoot);
  platform::Visit(v, "m_layerGroup", m_layerGroup);
  platform::Visit(v, "m_gameParticles", m_gameParticles);
}

// --- scene start -------------------------------------------------------------------------------------------

void PtdGameController::InitSceneController(Core::ISceneStarter* sceneStarter) {
  // Each lookup hands null on to the next, so a missing starter, engine or persister collection
  // ends in a null m_persister, which Load and Save both accept.
  Core::OrvEngine* engine = sceneStarter ? sceneStarter->Engine() : nullptr;
  m_ptdSystem = engine ? engine->GetSystem<PtdSystem>() : nullptr;
  m_persisters = engine ? engine->GetSystem<Serialization::GamePersisters>() : nullptr;
  m_persister = m_persisters ? m_persisters->GetPersister<PtdPersister>() : nullptr;
  if (m_persister) {
    m_persister->SetSceneData(m_screenId);
  } else if (platform::Log* log = GetLog()) {
    log->Warning("ptd game controller " + std::string(GetNode() ? GetNode()->Name() : "") +
                 " found no ptd persister; the scene state is neither loaded nor saved");
  }
}

void PtdGameController::StartSceneController(Core::ISceneStarter* sceneStarter) {
  // The controllers must exist before the objects are initialised: RetainComponent forwards a
  // component just once, to the controllers present at that moment, and one added later would not
  // learn of it.
  InitObjectControllers();
  InitObjects(sceneStarter);
  StartGame();
}

void PtdGameController::InitObjectControllers() {
  // Every shared controller is created here, in the fixed order that every loop over them follows:
  // collision (given this), ground (given this), destruction (given this), layering (given m_layerGroup),
  // drawing.
  std::vector<std::unique_ptr<IComponentController>> created;
  created.push_back(std::make_unique<PtdCollisionController>(this));
  created.push_back(std::make_unique<PtdGroundController>(this));
  created.push_back(std::make_unique<PtdDestructionController>(this));
  created.push_back(std::make_unique<PtdLayerController>(m_layerGroup.get()));
  created.push_back(std::make_unique<PtdDrawingController>());
  for (auto& c : created) AddController(std::move(c));
}

void PtdGameController::AddController(std::unique_ptr<IComponentController> controller) {
  if (!controller) return;
  for (const auto& c : m_controllers)
    if (c.get() == controller.get()) return;
  m_controllers.push_back(std::move(controller));
}

std::vector<IComponentController*> PtdGameController::Controllers() const {
  std::vector<IComponentController*> out;
  out.reserve(m_controllers.size());
  for (const auto& c : m_controllers) out.push_back(c.get());
  return out;
}

void PtdGameController::InitObjects(Core::ISceneStarter* sceneStarter) {
  platform::Node* main = m_mainScreen.get();
  if (!main) return;
  const std::vector<PtdObject*> found = main->GetComponentsInChildren<PtdObject>(true);
  for (PtdObject* obj : found) {
    obj->Setup();
    obj->OnAwakeGame();
    // The first object with an id keeps it. A later one has already run Setup and OnAwakeGame but
    // enters no list, so it is not initialised, updated, saved or sent events.
    if (m_objects.count(obj->ObjectId())) {
      if (platform::Log* log = GetLog())
        log->Error("ptd object with game object name = " + (obj->GetNode() ? obj->GetNode()->Name() : "") +
                   " already exists");
      continue;
    }
    m_objects.emplace(obj->ObjectId(), platform::Ref<PtdObject>(obj));
    m_objectList.emplace_back(obj);
    // The flag is read here once for membership. Setting it later does not add the object, while
    // clearing it later does keep the object out of Save.
    if (obj->m_isSaveable) m_saveableObjects.emplace_back(obj);
  }
  // A second pass, so that during InitObject every registered object can already be found by
  // GetObjectById, whatever its place in the list.
  for (size_t i = 0; i < m_objectList.size(); ++i)
    if (PtdObject* obj = m_objectList[i].get()) obj->InitObject(sceneStarter, this);
}

void PtdGameController::StartGame() {
  // State is loaded before any OnStartGame, so objects and then controllers start from the
  // restored values.
  Load();
  for (size_t i = 0; i < m_objectList.size(); ++i)
    if (PtdObject* obj = m_objectList[i].get()) obj->OnStartGame();
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->OnStartGame();
}

void PtdGameController::Load() {
  for (const platform::Ref<PtdObject>& held : m_saveableObjects) {
    PtdObject* obj = held.get();
    if (!obj) continue;
    const SaveObjectData* stored = m_persister ? m_persister->GetObjectData(obj->ObjectId()) : nullptr;
    // An object with nothing stored still gets OnLoad, with data made from its id alone, so every
    // live object in the list passes through loading, with or without a persister.
    if (stored)
      obj->OnLoad(*stored);
    else
      obj->OnLoad(SaveObjectData(obj->ObjectId()));
  }
}

void PtdGameController::Save() {
  if (!m_persister || !m_persisters) return;
  // Cleared before refilling, so the new set comes only from objects that are still live and still
  // saveable. SaveAll follows once all of them have been handed over.
  m_persister->ClearSaveables();
  for (const platform::Ref<PtdObject>& held : m_saveableObjects)
    if (PtdObject* obj = held.get(); obj && obj->m_isSaveable) m_persister->SetObjectData(obj->OnSave());
  m_persisters->SaveAll();
}

// --- per frame ---------------------------------------------------------------------------------------------

void PtdGameController::UpdateSceneController(float dt) {
  // Controllers go first, so objects update after this frame's controller work, and a save asked
  // for by key comes after both.
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->UpdateController(dt);
  for (size_t i = 0; i < m_objectList.size(); ++i)
    if (PtdObject* obj = m_objectList[i].get()) obj->UpdateObject(dt);
  platform::Runtime* rt = platform::Runtime::Current();
  if (rt && rt->GetInput().GetKeyDown("S")) Save();
}

// --- components and controllers ----------------------------------------------------------------------------

void PtdGameController::RetainComponent(IComponent* comp) {
  if (!comp) return;
  if (auto* provider = dynamic_cast<IDataProvider<>*>(comp)) {
    bool known = false;
    // A provider is listed once, at its first retention, and that order decides which one
    // GetProviderData asks first. The controllers below are told of the component even when the
    // provider is already known.
    for (const auto& h : m_dataProviders) known = known || h.get() == provider;
    if (!known) m_dataProviders.emplace_back(provider);
  }
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->RetainComponent(comp);
}

void PtdGameController::OnComponentProcessed(IComponentController* processor, IComponent* comp) {
  for (size_t i = 0; i < m_controllers.size(); ++i)
    if (m_controllers[i].get() != processor) m_controllers[i]->OnProcessedComponent(comp);
}

void PtdGameController::BeginComponentInteraction(PtdObject* obj) {
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->BeginInteraction(obj);
}

void PtdGameController::ProcessComponentInteraction(PtdObject* obj) {
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->ProcessInteraction(obj);
}

// --- events and scenes -------------------------------------------------------------------------------------

void PtdGameController::BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) {
  if (!ev.IsSendable()) return;
  // Delivery is synchronous, so a receiver that broadcasts in its handler re-enters this method.
  // The outermost call sees depth 0 and the 32nd nested level sees 31; the next sees 32 and is
  // logged and dropped.
  if (m_eventDepth >= kMaxEventDepth) {
    if (platform::Log* log = GetLog()) log->Error("event nesting too deep: " + ev.ToString());
    return;
  }
  // The destructor lowers the depth on every way out, an exception included; a missed decrement
  // would use up the limit for good.
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(m_eventDepth);
  // Indexing with the size read again each turn stays valid if a handler makes the list grow, and
  // the handle is read again because a handler may remove an object.
  for (size_t i = 0; i < m_objectList.size(); ++i) {
    PtdObject* obj = m_objectList[i].get();
    if (!obj) continue;
    EventScope scope = EventScope::Global;
    // The scope is worked out afresh for each receiver. With a null sender owner no object gets
    // Internal.
    if (obj == senderOwner)
      scope = EventScope::Internal;
    else if (obj->IsSibling(senderOwner))
      scope = EventScope::Sibling;
    obj->OnReceiveEvent(ev, scope);
  }
}

void PtdGameController::ToScene(const std::string& sceneId) {
  // Saving comes first, while the objects still hold their state and before the controllers are
  // told to exit; loading the next scene comes last.
  Save();
  for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->OnExitGame();
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(sceneId);
}

PtdObject* PtdGameController::GetObjectById(const std::string& id) const {
  auto it = m_objects.find(id);
  // Null means either an unknown id or an object that is gone, since entries are not erased from
  // the map.
  return it == m_objects.end() ? nullptr : it->second.get();
}

std::vector<PtdObject*> PtdGameController::Objects() const {
  std::vector<PtdObject*> out;
  for (const platform::Ref<PtdObject>& h : m_objectList)
    if (PtdObject* o = h.get()) out.push_back(o);
  return out;
}

std::vector<IDataProvider<>*> PtdGameController::DataProviders() const {
  std::vector<IDataProvider<>*> out;
  for (const auto& h : m_dataProviders)
    if (IDataProvider<>* p = h.get()) out.push_back(p);
  return out;
}

std::vector<PtdObject*> PtdGameController::SaveableObjects() const {
  std::vector<PtdObject*> out;
  for (const platform::Ref<PtdObject>& h : m_saveableObjects)
    if (PtdObject* o = h.get()) out.push_back(o);
  return out;
}

std::vector<PtdParticleController*> PtdGameController::GetGameParticles() const {
  std::vector<PtdParticleController*> out;
  out.reserve(m_gameParticles.size());
  // Empty handles are passed on as null here, unlike in the lists above, so positions agree with
  // m_gameParticles and callers must check each entry.
  for (const auto& p : m_gameParticles) out.push_back(p.get());
  return out;
}

}  // namespace Orvane::Pretend
