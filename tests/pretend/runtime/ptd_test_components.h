// Test-only pretend components and component controllers that journal their calls, and a scene builder
// for small pretend-play scenes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/register.h"
#include "kernel/scene_starter.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "pretend/register.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/component_controller.h"
#include "pretend/runtime/data_provider.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"
#include "serialization/game_persisters.h"
#include "tests/support/test_runtime.h"

namespace ptd_test {

using namespace Orvane::Pretend;

// The function-local static gives one list for the whole process, shared by probes, plain
// components and recording controllers, so entries show the order of calls across them. It
// outlives each test, which is why SetUp clears it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Matches part anywhere in the entry and keeps the order. A short label can match more than
// intended: "a:" also finds entries of a probe labelled "ba".
inline std::vector<std::string> JournalWith(const std::string& part) {
  std::vector<std::string> out;
  for (const auto& s : Journal())
    if (s.find(part) != std::string::npos) out.push_back(s);
  return out;
}

// The complement of JournalWith: passing "update" drops the per-frame entries and leaves the rest
// in order.
inline std::vector<std::string> JournalWithout(const std::string& part) {
  std::vector<std::string> out;
  for (const auto& s : Journal())
    if (s.find(part) == std::string::npos) out.push_back(s);
  return out;
}

// Journals its life cycle; every event offered while active is journalled with its scope; a matching
// receiver sends the reply, if any.
class ProbeComponent : public PtdComponentActive, public IUpdateableComponent {
 public:
  // The base visits its fields first; without that call, the inherited fields could not be set
  // from scene text.
  void VisitFields(platform::FieldVisitor& v) override {
    PtdComponentActive::VisitFields(v);
    platform::Visit(v, "m_label", m_label);
    platform::Visit(v, "m_receivers", m_receivers);
    platform::Visit(v, "m_hasReply", m_hasReply);
    platform::Visit(v, "m_reply", m_reply);
  }
  void OnAwakeGame() override { Note("awake"); }
  // The note follows the base call, so it shows the id as it stands after the base has
  // initialised.
  void InitComponent(Orvane::Core::ISceneStarter* s, IGameController* gc) override {
    PtdComponentActive::InitComponent(s, gc);
    Note("init " + ComponentId());
  }
  void OnStartGame() override { Note("start"); }
  // The position is read at the moment of the call and cut to whole numbers, so (3, 4) gives
  // "loaded at 3,4". Tests use it to tell whether the object had already been moved.
  void OnLoaded() override {
    PtdComponentActive::OnLoaded();
    const platform::Vec2 p = GetNode()->AnchoredPosition();
    Note("loaded at " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
  void UpdateComponent(float) override { Note("update"); }
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override {
    // The base sees the event first. If it handles the event, the probe writes nothing and sends
    // no reply.
    if (PtdComponentActive::OnReceiveEvent(ev, scope)) return true;
    // Checked after the base call, so it uses the active state as the base left it.
    if (!IsActive()) return false;
    Note("got " + ev.m_eventId + " scope " + std::to_string(static_cast<int>(scope)));
    // The first matching receiver ends the search, so one event causes at most one reply however
    // many receivers match. An event that matches none is still in the journal but is returned as
    // unhandled.
    for (const BaseReceiverEv& r : m_receivers)
      if (r.Matches(ev, scope, false)) {
        if (m_hasReply) BroadcastEvent(m_reply);
        return true;
      }
    return false;
  }
  void Note(const std::string& what) { Journal().push_back(m_label + ":" + what); }

  std::string m_label;
  std::vector<BaseReceiverEv> m_receivers;
  // While this is false, m_reply is ignored and a match only marks the event as handled.
  bool m_hasReply = false;
  BaseSenderEv m_reply;
};

// A pretend component without events.
class PlainComponent : public PtdComponentBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_label", m_label); }
  // The entry would appear if a load ever told components that are not active ones; the load test
  // relies on its absence.
  void OnLoaded() override { Journal().push_back(m_label + ":loaded"); }
  void InitComponent(Orvane::Core::ISceneStarter*, IGameController*) override {
    Journal().push_back(m_label + ":init " + ComponentId());
  }
  std::string m_label;
};

// Provides the configured area for every record (or nothing when none is set).
class AreaProvider : public PtdComponentBase, public IDataProvider<ParentAreaData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override { platform::Visit(v, "m_area", m_area); }
  // The record is ignored, so the answer depends on the scene alone. An unset reference gives no
  // value at all rather than an area holding null.
  std::optional<ParentAreaData> ProvideData(const SaveObjectData&) override {
    if (!m_area) return std::nullopt;
    return ParentAreaData{m_area};
  }
  platform::NodeRef m_area;
};

// Does no work of its own: each call becomes a journal entry that starts with the controller's
// name, so two instances can be told apart, for example "ctl1:begin Box".
class RecordingController : public IComponentController {
 public:
  explicit RecordingController(std::string name) : m_name(std::move(name)) {}
  void BeginInteraction(PtdObject* obj) override { Note("begin " + obj->ObjectId()); }
  void ProcessInteraction(PtdObject* obj) override { Note("process " + obj->ObjectId()); }
  // Reads the id through the component's owner, so the component must already belong to an object.
  void RetainComponent(IComponent* comp) override { Note("retain " + comp->Owner()->ObjectId() + "/" + comp->ComponentId()); }
  // Holds only the component id, so equal ids on different objects cannot be told apart here.
  void OnProcessedComponent(IComponent* comp) override { Note("processed " + comp->ComponentId()); }
  void UpdateController(float) override { Note("update"); }
  void OnStartGame() override { Note("start"); }
  void OnExitGame() override { Note("exit"); }
  void Note(const std::string& what) { Journal().push_back(m_name + ":" + what); }

 private:
  std::string m_name;
};

// A scene controller that hands two recording controllers to the game controller while the scene
// initialises, before the game controller starts.
class ControllerInjector : public platform::Component, public Orvane::Core::ISceneController {
 public:
  void InitSceneController(Orvane::Core::ISceneStarter* starter) override {
    // Without a game controller nothing is added, and ctl1 and ctl2 stay null.
    if (auto* gc = starter->GetController<PtdGameController>()) {
      auto first = std::make_unique<RecordingController>("ctl1");
      auto second = std::make_unique<RecordingController>("ctl2");
      // The plain pointers are taken before the moves, which leave first and second empty. The
      // game controller then owns both objects, so these pointers are good only while it keeps
      // them.
      ctl1 = first.get();
      ctl2 = second.get();
      gc->AddController(std::move(first));
      gc->AddController(std::move(second));
    }
  }
  void StartSceneController(Orvane::Core::ISceneStarter*) override {}
  void UpdateSceneController(float) override {}
  RecordingController* ctl1 = nullptr;
  RecordingController* ctl2 = nullptr;
};

// The names must equal the "type" texts in the scenes. ControllerInjector is needed by each scene
// from PtdScene, even if a test uses no recording controller.
inline void RegisterPtdTestComponents(platform::ComponentRegistry& r) {
  r.Add<ProbeComponent>("ProbeComponent");
  r.Add<PlainComponent>("PlainComponent");
  r.Add<AreaProvider>("AreaProvider");
  r.Add<ControllerInjector>("ControllerInjector");
}

// A scene "Canvas" whose starter drives the game controller (main screen and object root "Canvas/Main")
// and the injector; `mainChildren` are the node texts under Main. With an engine, the engine carries the
// persistence system.
inline std::string PtdScene(const std::string& mainChildren, bool withEngine, const std::string& screenId = "scene1") {
  // Collects the root nodes as comma-separated text; the engine part ends with a comma because the
  // Canvas root always follows.
  std::string roots;
  if (withEngine)
    roots = R"({"name": "Engine", "components": [{"type": "OrvEngine", "m_systemTemplates": ["templates/Persisters"]}]}, )";
  // screenId and mainChildren are pasted in unescaped, so they must already be valid at that place
  // in the JSON. Empty mainChildren gives an empty list. The starter lists Canvas, which carries
  // the game controller, ahead of the injector.
  roots += R"({"name": "Canvas", "components": [
      {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas", "Canvas/Injector"]},
      {"type": "PtdGameController", "m_screenId": ")" + screenId + R"(", "m_mainScreen": "Canvas/Main",
       "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main"}],
    "children": [{"name": "Injector", "components": [{"type": "ControllerInjector"}]},
                 {"name": "Main", "children": [)" + mainChildren + R"(]}]})";
  return R"({"roots": [)" + roots + "]}";
}

// SetUp registers this text as "templates/Persisters", the name that the engine node in PtdScene
// refers to; the two must agree.
inline constexpr const char* kPersistersTemplate = R"({"root": {"name": "Persisters",
    "components": [{"type": "GamePersisters"}],
    "children": [{"name": "Ptd", "components": [{"type": "PtdPersister"}]}]}})";

// An object node text: a PtdObject plus probes with the given labels, and extra children.
inline std::string Obj(const std::string& name, const std::vector<std::string>& probes, const std::string& children = "",
                       const std::string& extraComponents = "", bool saveable = false) {
  std::string comps = R"({"type": "PtdObject", "m_isSaveable": )" + std::string(saveable ? "true" : "false") + "}";
  // Probes follow the order of the labels: {"a", "b"} puts a at index 0 and b at index 1 for
  // Probe.
  for (const auto& p : probes) comps += R"(, {"type": "ProbeComponent", "m_label": ")" + p + R"("})";
  // The separator is added only when there is something to follow it, since a trailing comma would
  // not be valid JSON.
  if (!extraComponents.empty()) comps += ", " + extraComponents;
  return R"({"name": ")" + name + R"(", "components": [)" + comps + R"(], "children": [)" + children + "]}";
}

class PtdSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    game = std::make_unique<game_test::TestRuntime>();
    // Component types are registered before Boot, because loading a scene has to find each type by
    // its name.
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterPtdTestComponents);
    game->AddTemplate("templates/Persisters", kPersistersTemplate);
  }
  void TearDown() override { game.reset(); }

  // Returns void because ASSERT_TRUE requires it. The game log is added to the failure message, so
  // a scene that fails to load shows its reason.
  void Boot(const std::string& mainChildren, bool withEngine = false) {
    game->AddScene("S", PtdScene(mainChildren, withEngine));
    ASSERT_TRUE(game->Boot()) << game->LogText();
  }
  PtdGameController* Controller() { return game->Get<PtdGameController>("Canvas"); }
  ControllerInjector* Injector() { return game->Get<ControllerInjector>("Canvas/Injector"); }
  // Goes through the game controller, so Boot must have succeeded first.
  PtdObject* Object(const std::string& id) { return Controller()->GetObjectById(id); }
  // The index counts probes only, not the object's other components. An unknown id or an index
  // past the end gives null; with labels {"a", "b"}, index 2 is null.
  ProbeComponent* Probe(const std::string& id, size_t index = 0) {
    PtdObject* o = Object(id);
    if (!o) return nullptr;
    auto probes = o->ComponentSystem().GetComponents<ProbeComponent>();
    return index < probes.size() ? probes[index] : nullptr;
  }

  // Owns the whole scene. Pointers from Object, Probe and the other lookups end with it in
  // TearDown, while the journal lives on.
  std::unique_ptr<game_test::TestRuntime> game;
};

}  // namespace ptd_test
