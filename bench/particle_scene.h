// Ten running confetti controllers of fifty particles each over a root canvas, shared by the particle
// benchmarks: logic alone, and drawing with the software renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/runtime.h"
#include "platform/scene_file.h"
#include "pretend/behaviours/particles.h"

namespace particle_bench {

inline constexpr int kControllers = 10;
inline constexpr int kParticles = 50;

inline std::string SceneText() {
  std::string emitters;
  for (int i = 0; i < kControllers; ++i) {
    const std::string path = "Canvas/Emitter" + std::to_string(i);
    emitters += std::string(i ? "," : "") + R"({"name": "Emitter)" + std::to_string(i) + R"(", "pos": [)" +
                std::to_string(-800 + i * 180) + R"(, 0], "size": [400, 900], "components": [
      {"type": "PtdParticleController", "m_type": 0, "m_isLoop": true, "m_total": )" + std::to_string(kParticles) +
                R"(, "m_sprites": ["sprites/fx/confetti_1", "sprites/fx/confetti_2", "sprites/fx/confetti_3"],
       "m_template": ")" + path + R"(/Piece"}],
      "children": [{"name": "Piece", "components": [{"type": "Image"}]}]})";
  }
  return R"({"roots": [{"name": "Canvas", "components": [{"type": "ScreenScaler", "referenceResolution": [1920, 1080],
    "screenMatchMode": 1}], "children": [)" + emitters + "]}]}";
}

// Builds the canvas into `rt`, initialises every controller and starts its run; returns the controllers.
inline std::vector<Orvane::Pretend::PtdParticleController*> AddRunningParticles(platform::Runtime& rt) {
  RegisterGameComponents(rt.Registry());
  auto built = platform::SceneBuilder(rt).BuildScene(nlohmann::json::parse(SceneText()), "particles.json");
  std::vector<Orvane::Pretend::PtdParticleController*> out;
  for (auto& r : built.roots) {
    platform::Node* root = rt.AddSceneRoot(r);
    for (auto* c : root->GetComponentsInChildren<Orvane::Pretend::PtdParticleController>(true)) out.push_back(c);
  }
  for (auto* c : out) {
    c->InitComponent(nullptr, nullptr);
    c->OnParticleStart();
  }
  return out;
}

}  // namespace particle_bench
