// Every touch answers: in each scene of the game, a tap on any thing that takes touches, as the scene first
// settles, plays a sound, moves or changes something on screen, or leads to another scene, within a second.
// Each tap is compared with the same run left untouched (same seed), so the scene's own animations do not count.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/components/image.h"
#include "platform/headless/audio_output.h"
#include "platform/input.h"
#include "platform/input_driver.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "tests/support/game_scenes.h"

namespace {

const std::string kContent = std::string(SMK_SOURCE_DIR) + "/content";
constexpr int kSettleFrames = 180;
constexpr int kAnswerFrames = 60;

void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 1099511628211ull; }
void MixF(uint64_t& h, float f) { Mix(h, static_cast<uint64_t>(static_cast<int64_t>(f * 64.0f))); }

// What a child could see of the tree: what is shown, where, in which colour and picture, with which text.
void Look(const platform::Node& n, uint64_t& h) {
  Mix(h, n.ActiveInHierarchy() ? 1 : 2);
  if (!n.ActiveInHierarchy()) return;
  const platform::Affine2 t = n.WorldTransform();
  for (float f : {t.a, t.b, t.c, t.d, t.tx, t.ty}) MixF(h, f);
  if (const auto* image = n.GetComponent<platform::Image>()) {
    for (int i = 0; i < 4; ++i) MixF(h, image->GetColor()[i]);
    Mix(h, reinterpret_cast<uintptr_t>(image->GetSprite().get()));
  }
  if (const auto* label = n.GetComponent<platform::TextLabel>())
    for (char c : label->Text()) Mix(h, static_cast<unsigned char>(c));
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (const platform::Node* c = n.Child(i)) Look(*c, h);
}

struct Session {
  explicit Session(const std::string& scene) {
    rt = game_test::MakeGame(kContent);
    driver = std::make_unique<platform::InputDriver>(rt->GetInput());
    ok = rt->Boot(scene);
    for (int i = 0; ok && i < kSettleFrames; ++i) Step();
  }
  void Step() {
    driver->Step();
    rt->Frame(1.0f / 60.0f);
  }
  uint64_t Looks() const {
    uint64_t h = 1469598103934665603ull;
    for (const auto& root : rt->SceneRoots()) Look(*root, h);
    return h;
  }
  int Plays() const {
    auto* audio = dynamic_cast<platform::headless::HeadlessAudioOutput*>(&rt->Audio());
    return audio ? audio->TotalPlays() : 0;
  }
  // The frame-by-frame looks and the sounds started over the next frames.
  std::vector<uint64_t> Watch(int& plays) {
    const int before = Plays();
    std::vector<uint64_t> looks;
    for (int i = 0; i < kAnswerFrames; ++i) {
      Step();
      looks.push_back(Looks());
    }
    plays = Plays() - before;
    return looks;
  }
  std::unique_ptr<platform::Runtime> rt;
  std::unique_ptr<platform::InputDriver> driver;
  bool ok = false;
};

// A point on screen for each touch handler: the centre of its first hit-testable picture that reaches it there.
void Targets(platform::Runtime& rt, platform::Node& n, std::map<std::string, platform::Vec2>& out) {
  if (!n.ActiveInHierarchy()) return;
  if (game_test::IsHitTarget(n)) {
    const platform::Vec2 c = n.WorldCenter();
    if (c.x > 0 && c.y > 0 && c.x < 1280 && c.y < 720)
      if (platform::Node* hit = rt.GetInput().HitTest(c))
        for (auto type : {platform::PointerEventType::Click, platform::PointerEventType::Down})
          if (platform::Node* h = platform::FindPointerHandler(hit, type)) {
            out.emplace(h->Path(), c);
            break;
          }
  }
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (platform::Node* c = n.Child(i)) Targets(rt, *c, out);
}

class TouchAnswers : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchAnswers, EveryTapPlaysMovesOrLeads) {
  const std::string scene = GetParam();
  std::map<std::string, platform::Vec2> targets;
  int stillPlays = 0;
  std::vector<uint64_t> stillLooks;
  {
    Session still(scene);  // one game at a time
    ASSERT_TRUE(still.ok) << scene;
    for (const auto& root : still.rt->SceneRoots()) Targets(*still.rt, *root, targets);
    stillLooks = still.Watch(stillPlays);
  }

  std::ostringstream silent;
  for (const auto& [path, at] : targets) {
    Session tapped(scene);
    tapped.driver->Tap(at);
    int plays = 0;
    const std::vector<uint64_t> looks = tapped.Watch(plays);
    const bool left = tapped.rt->Scenes().ActiveSceneName() != scene || tapped.rt->Scenes().Pending();
    if (!left && plays <= stillPlays && looks == stillLooks) silent << "\n  " << path;
  }
  EXPECT_TRUE(silent.str().empty()) << scene << ": taps that give no sound and no motion:" << silent.str();
}

INSTANTIATE_TEST_SUITE_P(GameScenes, TouchAnswers, ::testing::ValuesIn(game_test::BuildList(kContent)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
