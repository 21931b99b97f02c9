// Helpers for tests that go through every scene of a content folder with the game's own components.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/backend.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "tests/support/build_list.h"
#include "tests/support/test_runtime.h"

namespace game_test {

// A headless game on `contentDir` with a fresh data folder where the privacy policy is already accepted,
// so no panel covers the scenes. Boot it yourself.
inline std::unique_ptr<platform::Runtime> MakeGame(const std::string& contentDir, uint64_t seed = 1,
                                                   int width = 1280, int height = 720) {
  const std::string data = TestDir("data");
  std::ofstream(data + "/privacypolicy.txt") << "{\"m_firstStart\":false}";
  platform::RuntimeOptions o;
  o.contentDir = contentDir;
  o.seed = seed;
  o.screen = {width, height};
  auto rt = std::make_unique<platform::Runtime>(o, platform::headless::MakeHeadlessServices(data));
  RegisterGameComponents(rt->Registry());
  return rt;
}

// Whether a pointer can hit the node itself (an enabled picture or text that catches hits).
inline bool IsHitTarget(const platform::Node& n) {
  for (const auto& c : n.Components())
    if (auto* h = dynamic_cast<const platform::IHitTarget*>(c.get()); h && c->Enabled() && h->IsHitTarget()) return true;
  return false;
}

}  // namespace game_test
