// Costs of the free-play toys in one frame: 500 tappables (half of them inside their pause after a tap) and
// a stacking container of 100 objects, updated by the game controller; the same scene through a whole
// headless frame; and 100 taps on a tappable.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/runtime.h"
#include "pretend/behaviours/stick.h"
#include "pretend/behaviours/tap.h"
#include "pretend/runtime/game_controller.h"
#include "pretend/runtime/object.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  // The folder must exist before the stream opens, since std::ofstream does not create it.
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

std::string MakeContent(int tappables, int stacked) {
  // The benchmarks of this file share one folder, which is emptied and written again at each Boot.
  const fs::path dir = fs::temp_directory_path() / "smk-bench" / "freeplay";
  fs::remove_all(dir);
  Write(dir / "build.json", R"({"scenes": ["Bench"]})");
  Write(dir / "templates/Engine.json", R"({"root": {"name": "Engine", "components": [
      {"type": "OrvEngine", "m_systemTemplates": ["systems/GamePersisters"]}]}})");
  Write(dir / "systems/GamePersisters.json", R"({"root": {"name": "GamePersisters",
      "components": [{"type": "GamePersisters"}], "children": [{"name": "PtdPersister", "components": [{"type": "PtdPersister"}]}]}})");
  json children = json::array();
  for (int i = 0; i < tappables; ++i) {
    json states = json::array();
    // Each knob gets three states with the events ev_state0 to ev_state2, so successive taps have
    // more than one state to move through.
    for (int s = 0; s < 3; ++s) states.push_back({{"m_senderId", "knob"}, {"m_eventId", "ev_state" + std::to_string(s)}});
    // The pause is long enough to outlast a run: counted down by 1/60 per update, 1.0e6 takes
    // about 60 million updates. A knob tapped once during setup therefore stays paused while it is
    // measured.
    json tap = {{"type", "PtdTappable"}, {"m_tapData", states}, {"m_hasNextTapDelay", true}, {"m_delayTapTime", 1.0e6}};
    // The knobs stand in rows of 40, 40 units apart, so Knob41 is at (40, 40) and Knob499 at (760,
    // 480). Boot and the tap benchmark find them by these names.
    children.push_back({{"name", "Knob" + std::to_string(i)}, {"pos", {i % 40 * 40, i / 40 * 40}}, {"size", {32, 32}},
                        {"components", json::array({{{"type", "Image"}}, {{"type", "PtdObject"}, {"m_isSaveable", true}}, tap})}});
  }
  json stack = json::array();
  // All stacked objects start at the same point, away from the container's centre, so their places
  // in the stack are not given by the content. They carry only an Image and no PtdObject.
  for (int i = 0; i < stacked; ++i)
    stack.push_back({{"name", "Cookie" + std::to_string(i)}, {"pos", {0, -400}}, {"size", {20, 20}},
                     {"components", json::array({{{"type", "Image"}}})}});
  // The container is a PtdObject too, which together with the 500 knobs makes 501 objects in the
  // scene.
  children.push_back({{"name", "Plate"}, {"pos", {0, 0}}, {"size", {400, 100}},
                      {"components", json::array({{{"type", "PtdObject"}},
                                                  {{"type", "PtdStackable"}, {"m_axis", 1}, {"m_direction", 1}, {"m_spacing", -5},
                                                   {"m_duration", 0.25}}})},
                      {"children", stack}});
  // The nesting gives the paths used later: the knobs are found under "Canvas/Main", and the
  // controller under "GameController" at the root.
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

// Builds the scene anew and brings it to the state the benchmarks share: started, with half of the
// knobs paused. Returns null when the runtime does not boot, so each caller has to test the result
// before using it.
std::unique_ptr<platform::Runtime> Boot() {
  const std::string content = MakeContent(500, 100);
  platform::RuntimeOptions o;
  o.contentDir = content;
  o.screen = {1920, 1080};
  const fs::path data = fs::path(content) / "data";
  fs::remove_all(data);
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data.string()));
  // The component types must be registered before Boot, which builds a scene that refers to them
  // by name.
  RegisterGameComponents(rt->Registry());
  if (!rt->Boot()) return nullptr;
  // The scene goes through one frame before it is tapped. The loop then steps by 2 and taps the
  // 250 even knobs, Knob0 to Knob498, leaving the odd ones ready for a tap.
  rt->Frame(1.0f / 60.0f);
  // Every other knob is inside its pause, so its timer runs each frame.
  for (int i = 0; i < 500; i += 2)
    if (auto* obj = rt->Find("Canvas/Main/Knob" + std::to_string(i))->GetComponent<Orvane::Pretend::PtdObject>())
      obj->ComponentSystem().GetComponent<Orvane::Pretend::PtdTappable>()->OnTap({0, 0});
  // Lets a frame pass after the taps, so that what they leave for the next frame is not timed.
  rt->Frame(1.0f / 60.0f);
  return rt;
}

// The game logic of one frame: the game controller updates its controllers and every object.
void BM_Update500Tappables100Stacked(benchmark::State& state) {
  auto rt = Boot();
  if (!rt) return state.SkipWithError("boot failed");
  auto* gc = rt->Find("GameController")->GetComponent<Orvane::Pretend::PtdGameController>();
  // The step is a fixed 1/60 whatever the real speed, so each iteration advances the toys by the
  // same amount of time.
  for (auto _ : state) gc->UpdateSceneController(1.0f / 60.0f);
}
BENCHMARK(BM_Update500Tappables100Stacked)->Unit(benchmark::kMicrosecond);

// The same scene through a whole headless frame (input, tree updates, routines, deferred work).
void BM_Frame500Tappables100Stacked(benchmark::State& state) {
  auto rt = Boot();
  if (!rt) return state.SkipWithError("boot failed");
  // Boot gives the same starting state as for the controller benchmark, so the gap between the two
  // results shows what the rest of the frame costs.
  for (auto _ : state) rt->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame500Tappables100Stacked)->Unit(benchmark::kMicrosecond);

// A tap that is accepted: next state, event through the 501 objects, save entry.
void BM_AcceptedTap(benchmark::State& state) {
  auto rt = Boot();
  if (!rt) return state.SkipWithError("boot failed");
  // Knob1 has an odd number, so Boot has not tapped it and it is not inside a pause.
  auto* knob = rt->Find("Canvas/Main/Knob1")->GetComponent<Orvane::Pretend::PtdObject>()->ComponentSystem()
                   .GetComponent<Orvane::Pretend::PtdTappable>();
  // With the delay left on, the first tap would start the long pause and the later ones would no
  // longer measure an accepted tap.
  knob->m_hasNextTapDelay = false;
  // No frame runs between the taps, so the time covers only what OnTap does directly.
  for (auto _ : state) knob->OnTap({0, 0});
}
BENCHMARK(BM_AcceptedTap)->Unit(benchmark::kMicrosecond);

}  // namespace
