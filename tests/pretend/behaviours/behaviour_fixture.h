// Pretend-play scenes for the behaviour tests: an engine with persistence and audio (silent clips "pick",
// "drop" and "rub"), a scaled root canvas whose game controller runs the objects under Canvas/Main, the
// journalling controllers and probes of the runtime tests, and touch input through the real pointer path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/register.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "kernel/register.h"
#include "platform/node.h"
#include "pretend/behaviours/register.h"
#include "pretend/register.h"
#include "serialization/game_persisters.h"
#include "tests/audio/audio_fixture.h"
#include "tests/pretend/runtime/ptd_test_components.h"
#include "tests/support/test_runtime.h"
#include "tween/register.h"

namespace behaviour_test {

using namespace Orvane::Pretend;
using platform::Node;
using platform::Vec2;
using Strings = std::vector<std::string>;

// A node text under Canvas/Main: an image (so it takes touches), a PtdObject and the given components.
inline std::string Obj(const std::string& name, const std::string& pos, const std::string& size,
                       const std::string& components = "", const std::string& children = "", bool saveable = false) {
  std::string comps = R"({"type": "Image"}, {"type": "PtdObject", "m_isSaveable": )" +
                      std::string(saveable ? "true" : "false") + "}";
  if (!components.empty()) comps += ", " + components;
  return R"({"name": ")" + name + R"(", "pos": )" + pos + R"(, "size": )" + size + R"(, "components": [)" + comps +
         R"(], "children": [)" + children + "]}";
}

// A plain node (no pretend object).
inline std::string Plain(const std::string& name, const std::string& pos, const std::string& size,
                         const std::string& components = "") {
  return R"({"name": ")" + name + R"(", "pos": )" + pos + R"(, "size": )" + size + R"(, "components": [)" +
         components + "]}";
}

// An object that journals every event it is offered, as "watch:got <event id> scope <n>".
inline std::string Watcher() {
  return Obj("Watcher", "[900, 500]", "[10, 10]", R"({"type": "ProbeComponent", "m_label": "watch"})");
}

inline std::string Send(const std::string& sender, const std::string& event) {
  return R"({"m_senderId": ")" + sender + R"(", "m_eventId": ")" + event + R"("})";
}

// A receiver {scope, event id Match, sender id Match}.
inline std::string Recv(int scope, const std::string& event, const std::string& sender = "") {
  return R"({"m_type": )" + std::to_string(scope) + R"(, "m_eventId": ")" + event + R"(", "m_senderId": ")" + sender +
         R"("})";
}

// One tween segment record with a fixed duration.
inline std::string Seg(const std::string& valueField, const std::string& value, float duration, int tweenType = 0) {
  return R"({")" + valueField + R"(": )" + value + R"(, "m_tween": {"m_tweenType": )" + std::to_string(tweenType) +
         R"(, "m_timeData": {"m_duration": {"m_min": )" + std::to_string(duration) + R"(, "m_max": )" +
         std::to_string(duration) + "}}}}";
}

// A scale tween of the node it sits on.
inline std::string ScaleTween(const std::string& id, const std::string& scale, float duration) {
  return R"({"type": "TweenScale", "m_tweenData": {"m_id": ")" + id + R"("}, "m_type": 2, "m_scaleData": [)" +
         Seg("m_scale", scale, duration) + "]}";
}

struct SceneOptions {
  int width = 1920;  // screen pixels; 3840 x 2160 gives a root scale of 2
  int height = 1080;
  std::string screenId = "play";
};

class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeGame({}); }
  void TearDown() override { game.reset(); }

  void MakeGame(const SceneOptions& options) {
    game.reset();  // one runtime at a time
    m_options = options;
    ptd_test::Journal().clear();
    game_test::TestRuntimeOptions o;
    o.width = options.width;
    o.height = options.height;
    game = std::make_unique<game_test::TestRuntime>(o);
    game->Register(RegisterKernelComponents, RegisterPretendComponents,
                   Orvane::Serialization::RegisterSerializationComponents, RegisterBehaviourComponents,
                   RegisterTweenComponents, RegisterAudioComponents, ptd_test::RegisterPtdTestComponents);
    game->AddTemplate("templates/Persisters", ptd_test::kPersistersTemplate);
    game->AddTemplate("systems/Audio", audio_test::SfxOnlyAudioTemplate(4));
    for (const char* clip : {"pick", "drop", "rub"})
      game->WriteContent(std::string("sfx/") + clip + ".wav", audio_test::SilentWav(audio_test::SamplesFor(20)));
  }

  // Boots a scene "Play" whose Canvas/Main holds `mainChildren`.
  void Boot(const std::string& mainChildren) {
    m_mainChildren = mainChildren;
    game->AddScene("Play", SceneText());
    ASSERT_TRUE(game->Boot()) << game->LogText();
    ptd_test::Journal().clear();
  }

  std::string SceneText() const {
    return R"({"roots": [
      {"name": "Engine", "components": [{"type": "OrvEngine", "m_systemTemplates": ["templates/Persisters", "systems/Audio")" +
           extraSystems + R"(]}]},
      {"name": "Canvas", "components": [
        {"type": "ScreenScaler", "referenceResolution": [1920, 1080], "screenMatchMode": 1},
        {"type": "SceneStarter", "m_sceneControllerObjs": ["Canvas", "Canvas/Injector"]},
        {"type": "PtdGameController", "m_screenId": ")" + m_options.screenId + R"(", "m_mainScreen": "Canvas/Main",
         "m_objectRoot": "Canvas/Main", "m_layerGroup": "Canvas/Main")" +
           (controllerFields.empty() ? "" : ", " + controllerFields) + R"(}],
       "children": [{"name": "Injector", "components": [{"type": "ControllerInjector"}]},
                    {"name": "Main", "children": [)" + m_mainChildren + "]}]}]}";
  }

  PtdGameController* Controller() const { return game->Get<PtdGameController>("Canvas"); }
  PtdObject* Object(const std::string& id) const { return Controller()->GetObjectById(id); }
  template <class T>
  T* Comp(const std::string& id) const {
    PtdObject* o = Object(id);
    return o ? o->ComponentSystem().GetComponent<T>() : nullptr;
  }
  Node* NodeOf(const std::string& id) const {
    PtdObject* o = Object(id);
    return o ? o->RootNode() : nullptr;
  }
  Vec2 PosOf(const std::string& id) const { return NodeOf(id)->AnchoredPosition(); }
  std::string ParentNameOf(const std::string& id) const {
    Node* n = NodeOf(id);
    return n && n->Parent() ? n->Parent()->Name() : "";
  }
  Orvane::Audio::SfxManager* Sfx() const { return Orvane::Audio::FindAudioManager<Orvane::Audio::SfxManager>(); }
  // Channels holding the clip.
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (auto* s : Sfx()->Sources()) n += s->GetAudioName() == clip ? 1 : 0;
    return n;
  }
  // Journal lines containing `part`, without the per-frame update lines.
  static Strings Seen(const std::string& part = ":") {
    Strings out;
    for (const std::string& line : ptd_test::Journal())
      if (line.find(part) != std::string::npos && line.find(":update") == std::string::npos) out.push_back(line);
    return out;
  }
  void Broadcast(const std::string& sender, const std::string& event) {
    Controller()->BroadcastEvent(Object("Watcher"), BaseSenderEv(sender, event));
  }

  // --- touch, one pointer event a frame ------------------------------------------------------------------
  // Presses the object's centre and moves 10 pixels right, which begins the drag (that move stays inside the
  // dead zone, so it moves nothing).
  void Press(const std::string& id) {
    m_pointer = platform::InputDriver::PointOf(*NodeOf(id));
    game->Input().Down(m_pointer);
    m_pointer = m_pointer + Vec2{10, 0};
    game->Input().Move(m_pointer);
    Run();
  }
  // Moves the pointer by `delta` screen pixels.
  void MoveBy(Vec2 delta) {
    m_pointer = m_pointer + delta;
    game->Input().Move(m_pointer);
    Run();
  }
  void Release() {
    game->Input().Up(m_pointer);
    Run();
  }
  void Swipe(const std::string& id, const std::vector<Vec2>& deltas) {
    Press(id);
    for (Vec2 d : deltas) MoveBy(d);
    Release();
  }
  void Run() {
    while (game->Input().Busy()) game->Step();
  }
  void Step(int frames = 1) { game->Step(frames); }

  std::unique_ptr<game_test::TestRuntime> game;
  std::string controllerFields;  // more fields of the game controller, as JSON members, for the next Boot
  std::string extraSystems;      // more engine system templates, as ", \"path\"", for the next Boot

 private:
  SceneOptions m_options;
  std::string m_mainChildren;
  Vec2 m_pointer;
};

}  // namespace behaviour_test
