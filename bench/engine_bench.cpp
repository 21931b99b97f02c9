// Costs of the engine layer and the pretend runtime: loading a scene of 500 pretend objects, one event
// broadcast through 500 objects with 5 active components each, and rewriting a save file of 50 scenes with
// 50 records each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"
#include "serialization/game_persisters.h"
#include "serialization/ptd_persister.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// An active component that answers one configured event; the broadcast benchmark sends one nobody matches.
class BenchListener : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override {
    PtdComponentActive::VisitFields(v);
    // The key must match the "m_receiver" entry that MakeContent writes for each listener.
    platform::Visit(v, "m_receiver", m_receiver);
  }
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override {
    // The base class gets the event first, and if it takes it the listener's own receiver is not
    // consulted.
    if (PtdComponentActive::OnReceiveEvent(ev, scope)) return true;
    if (!IsActive()) return false;
    if (!m_receiver.Matches(ev, scope, false)) return false;
    ++hits;
    return true;
  }
  Orvane::Pretend::BaseReceiverEv m_receiver;
  int hits = 0;
};

void Write(const fs::path& p, const std::string& text) {
  // std::ofstream does not create folders, so the parent must exist first. The temporary stream
  // closes at the end of its statement, so the file is complete before anything reads it.
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// A content folder with the engine, its persistence system and one scene of `objects` pretend objects.
std::string MakeContent(const std::string& name, int objects, int listenersPerObject) {
  // Each benchmark passes its own name and so gets its own folder. Removing it first keeps files
  // from an earlier run out of this one.
  const fs::path dir = fs::temp_directory_path() / "smk-bench" / name;
  fs::remove_all(dir);
  // The scene name has to agree with scenes/Bench.json below and with the LoadScene call in the
  // loading benchmark.
  Write(dir / "build.json", R"({"scenes": ["Bench"]})");
  // The template names the persistence system by path without an extension, and its file is
  // written next. The node names matter as well: SaveAll's benchmark looks up
  // "Engine/GamePersisters".
  Write(dir / "templates/Engine.json", R"({"root": {"name": "Engine", "components": [
      {"type": "OrvEngine", "m_systemTemplates": ["systems/GamePersisters"]}]}})");
  Write(dir / "systems/GamePersisters.json", R"({"root": {"name": "GamePersisters",
      "components": [{"type": "GamePersisters"}], "children": [{"name": "PtdPersister", "components": [{"type": "PtdPersister"}]}]}})");
  json children = json::array();
  for (int i = 0; i < objects; ++i) {
    // json::array states the type outright, because nlohmann reads a braced list of pairs that
    // start with strings as an object.
    json comps = json::array({{{"type", "Image"}}, {{"type", "PtdObject"}, {"m_isSaveable", true}}});
    // The loading and saving benchmarks pass 0 and get no listeners; the broadcast one passes 5,
    // which makes 2500 over 500 objects.
    for (int k = 0; k < listenersPerObject; ++k)
      comps.push_back({{"type", "BenchListener"}, {"m_receiver", {{"m_type", 1}, {"m_eventId", "ev_never"}}}});
    // Lays the objects out in rows of 40, 40 units apart: object 41 lands at (40, 40) and object
    // 499 at (760, 480). At 32 units wide, neighbours do not overlap.
    children.push_back({{"name", "Obj" + std::to_string(i)}, {"pos", {i % 40 * 40, i / 40 * 40}}, {"size", {32, 32}},
                        {"components", comps}});
  }
  // The node names are part of the contract with the code below, which finds "GameController" and
  // "Canvas/Main/Obj0" by path. The controller's own fields point at "Canvas/Main" in the same
  // way.
  json scene = {{"roots", json::array({
      {{"name", "Canvas"}, {"components", json::array({{{"type", "ScreenScaler"}}})},
       {"children", json::array({{{"name", "Main"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}},
                                  {"children", children}}})}},
      {{"name", "SceneStarter"}, {"components", json::array({{{"type", "SceneStarter"},
          {"m_sceneControllerObjs", json::array({"GameController"})}}})}},
      {{"name", "GameController"}, {"components", json::array({{{"type", "PtdGameController"}, {"m_screenId", "bench"},
          {"m_mainScreen", "Canvas/Main"}, {"m_objectRoot", "Canvas/Main"}, {"m_layerGroup", "Canvas/Main"}}})}},
      {{"template", "templates/Engine"}}})}};
  Write(dir / "scenes/Bench.json", scene.dump());
  return dir.string();
}

std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& content) {
  platform::RuntimeOptions o;
  o.contentDir = content;
  o.screen = {1920, 1080};
  const fs::path data = fs::path(content) / "data";
  // Starts without save data, so no result depends on what an earlier run stored.
  fs::remove_all(data);
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data.string()));
  RegisterGameComponents(rt->Registry());
  // This type belongs to the benchmark alone, so it is added by hand. It has to be known before
  // Boot, because the scene names it.
  rt->Registry().Add<BenchListener>("BenchListener");
  return rt;
}

// Loading the scene: read, parse and build 500 pretend objects, create, notify and start them.
void BM_LoadScene500Objects(benchmark::State& state) {
  const std::string content = MakeContent("load", 500, 0);
  auto rt = MakeRuntime(content);
  // After SkipWithError the timed loop runs no iterations, so a failed boot does not reach
  // LoadScene.
  if (!rt->Boot()) state.SkipWithError("boot failed");
  for (auto _ : state) {
    // One iteration is a request plus its handling: ProcessPendingLoad carries out the load here,
    // without the cost of a whole frame.
    rt->Scenes().LoadScene("Bench");
    rt->ProcessPendingLoad();
  }
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond);

// One event offered to 500 objects with 5 active components each.
void BM_BroadcastThrough500Objects(benchmark::State& state) {
  const std::string content = MakeContent("broadcast", 500, 5);
  auto rt = MakeRuntime(content);
  if (!rt->Boot()) state.SkipWithError("boot failed");
  // Keeps the work of the first frame out of the timed loop.
  rt->Frame(1.0f / 60.0f);
  auto* gc = rt->Find("GameController")->GetComponent<Orvane::Pretend::PtdGameController>();
  auto* sender = rt->Find("Canvas/Main/Obj0")->GetComponent<Orvane::Pretend::PtdObject>();
  // The listeners wait for "ev_never", so this event id differs from the one in each of their
  // receivers.
  const Orvane::Pretend::BaseSenderEv ev{"bench", "ev_tick"};
  for (auto _ : state) gc->BroadcastEvent(sender, ev);
  // Counts one item per listener, 500 * 5 = 2500 per broadcast, so the reported rate is per
  // listener and not per event.
  state.SetItemsProcessed(state.iterations() * 500 * 5);
}
BENCHMARK(BM_BroadcastThrough500Objects)->Unit(benchmark::kMicrosecond);

// SaveAll of a save file holding 50 scenes of 50 records.
void BM_SaveAll50Scenes50Records(benchmark::State& state) {
  // One object without listeners is enough here, since the saved data comes from the loops below
  // and not from the scene.
  const std::string content = MakeContent("save", 1, 0);
  auto rt = MakeRuntime(content);
  if (!rt->Boot()) state.SkipWithError("boot failed");
  auto* persisters = rt->Find("Engine/GamePersisters")->GetComponent<Orvane::Serialization::GamePersisters>();
  auto* ptd = persisters->GetPersister<Orvane::Pretend::PtdPersister>();
  for (int s = 0; s < 50; ++s) {
    // The scene is chosen before its records are cleared and written. The 50 passes of 50 records
    // give 2500 in all.
    ptd->SetSceneData("scene" + std::to_string(s));
    ptd->ClearSaveables();
    for (int r = 0; r < 50; ++r) {
      Orvane::Pretend::SaveObjectData rec("object" + std::to_string(r));
      // Values are stored as text and differ per record: record 49 gets x "147" and y "-49".
      rec.AddPairWithValue("x", std::to_string(r * 3));
      rec.AddPairWithValue("y", std::to_string(-r));
      rec.AddPairWithValue("parent", "");
      rec.AddPairWithValue("active0", "1");
      ptd->SetObjectData(rec);
    }
  }
  // The records are built before the loop, so only SaveAll itself is timed.
  for (auto _ : state) persisters->SaveAll();
}
BENCHMARK(BM_SaveAll50Scenes50Records)->Unit(benchmark::kMillisecond);

}  // namespace


