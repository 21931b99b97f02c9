// Frame cost of 1,000 running tweens (moves, scales, rotations, image and group fades, colours, counting
// labels) on real nodes, played by 100 chainers of ten tweens each as pretend objects hold them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "tween/chainer.h"
#include "tween/components.h"
#include "tween/tweens.h"

namespace {

using namespace Orvane::Tween;
using platform::Color;
using platform::Node;
using platform::Vec2;

// One object's parts run k from 0 to 9, and MakeTween has a case for 0 to 8 plus a default, so ten
// tweens per object give each kind once. A larger kTweensPerObject would only add more of the
// default scale tween.
constexpr int kObjects = 100;
constexpr int kTweensPerObject = 10;
constexpr float kFrame = 1.0f / 60.0f;

// Endless loops, so every tween runs in every measured frame.
std::unique_ptr<ITween> MakeTween(int kind, Node* node, const std::string& id) {
  const LoopData yoyo(-1, Loop::Yoyo);
  const LoopData restart(-1, Loop::Restart);
  switch (kind) {
    case 0: return std::make_unique<CTweenMove>(id, TargetType::Node, node, std::vector<MoveData>{MoveData({120, 40}, 0.8f, 0.0f, TweenType::To, Easing::InOutQuad)}, yoyo);
    case 1: return std::make_unique<CTweenScale>(id, TargetType::Node, node, std::vector<ScaleData>{ScaleData({1.1f, 0.9f}, 0.5f, 0.0f, TweenType::To, Easing::OutBack)}, yoyo);
    // A turn of -360 ends at the angle it began with, so the restart shows no jump.
    case 2: return std::make_unique<CTweenRotation>(id, TargetType::Node, node, std::vector<RotationData>{RotationData(-360, 1.5f, 0.0f, TweenType::By)}, restart);
    case 3: return std::make_unique<CTweenFade>(id, TargetType::Image, node, std::vector<FadeData>{FadeData(0.2f, 0.6f)}, yoyo, false);
    case 4: return std::make_unique<CTweenColor>(id, TargetType::Image, node, std::vector<ColorData>{ColorData(Color(1, 0.5f, 0, 1), 0.7f, 0.0f, TweenType::To, Easing::InOutCubic)}, yoyo);
    case 5: return std::make_unique<CTweenFade>(id, TargetType::CanvasGroup, node, std::vector<FadeData>{FadeData(0.0f, 0.4f)}, yoyo, false);
    case 6: return std::make_unique<CTweenNumber>(id, TargetType::Text, node, NumberData(0, 250, 2.0f), restart);
    // The two steps add up to zero (12, then -12), which brings the node back to its starting
    // place before the loop restarts.
    case 7: return std::make_unique<CTweenMove>(id, TargetType::Image, node, std::vector<MoveData>{MoveData({0, 12}, 0.4f, 0.0f, TweenType::By, Easing::OutBounce), MoveData({0, -12}, 0.4f, 0.1f, TweenType::By)}, restart);
    case 8: return std::make_unique<CTweenRotation>(id, TargetType::Node, node, std::vector<RotationData>{RotationData(3, 0.22f), RotationData(-3, 0.22f)}, restart);
    default: return std::make_unique<CTweenScale>(id, TargetType::Node, node, std::vector<ScaleData>{ScaleData({1.02f, 1.02f}, 0.8f, 0.0f, TweenType::To, Easing::InOutQuad)}, yoyo);
  }
}

// Owns the whole load. The tweens hold raw node pointers and the chainers are handed raw tween
// pointers, so the member order matters: members are destroyed in reverse, chainers first, then
// tweens, then the node tree. Moving root below the others would free the nodes while tweens still
// point at them.
struct Scene {
  Scene() {
    root = Node::Create("Canvas");
    for (int o = 0; o < kObjects; ++o) {
      Node* object = root->AddChild(Node::Create("Object" + std::to_string(o)));
      chainers.push_back(std::make_unique<CTweenChainer>());
      for (int k = 0; k < kTweensPerObject; ++k) {
        Node* node = object->AddChild(Node::Create("Part" + std::to_string(k)));
        node->AddComponent<platform::Image>();
        node->AddComponent<platform::TextLabel>();
        tweens.push_back(MakeTween(k, node, "amb"));
        chainers.back()->Add(tweens.back().get());
      }
      // All ten tweens share the id "amb", so one call after the inner loop starts them together.
      chainers.back()->PlayExistingTween({"amb"}, nullptr);
    }
  }
  Node::Ptr root;
  std::vector<std::unique_ptr<ITween>> tweens;
  std::vector<std::unique_ptr<CTweenChainer>> chainers;
};

void BM_ThousandTweensPerFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (auto& c : scene.chainers) c->Update(kFrame);
    // Makes the compiler treat the tween results as read, so that it can't drop the updates being
    // timed.
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = static_cast<double>(kObjects * kTweensPerObject);
  // The rate is tweens times iterations over time, and the inversion turns it into time per tween:
  // a frame of 50 us comes out as 50 ns.
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(kObjects * kTweensPerObject),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThousandTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The same load authored as tween components and collected from the node tree, as scenes do.
void BM_ThousandTweenComponentsPerFrame(benchmark::State& state) {
  // Declared before the chainers so that it outlives them, since they collect their tweens from
  // components on these nodes.
  Node::Ptr root = Node::Create("Canvas");
  std::vector<std::unique_ptr<CTweenChainer>> chainers;
  for (int o = 0; o < kObjects; ++o) {
    Node* object = root->AddChild(Node::Create("Object" + std::to_string(o)));
    for (int k = 0; k < kTweensPerObject; ++k) {
      Node* node = object->AddChild(Node::Create("Part" + std::to_string(k)));
      node->AddComponent<platform::Image>();
      // Even parts move and odd parts fade, five of each per object and 500 of each in total.
      if (k % 2 == 0) {
        auto* move = node->AddComponent<TweenMove>();
        move->m_tweenData.m_id = "amb";
        move->m_type = TargetType::Node;
        move->m_moveData = {MoveData({0, 12}, 1.2f, 0.0f, TweenType::By, Easing::InOutQuad)};
        move->m_loopData = LoopData(-1, Loop::Yoyo);
      } else {
        auto* fade = node->AddComponent<TweenFade>();
        fade->m_tweenData.m_id = "amb";
        fade->m_type = TargetType::Image;
        fade->m_fadeData = {FadeData(0.3f, 0.6f)};
        fade->m_loopData = LoopData(-1, Loop::Yoyo);
      }
    }
    chainers.push_back(std::make_unique<CTweenChainer>());
    // Collecting has to wait until the object's parts and their components exist, and playing has
    // to wait for the collecting.
    chainers.back()->Add(object, true);
    chainers.back()->PlayExistingTween({"amb"}, nullptr);
  }
  for (auto _ : state) {
    for (auto& c : chainers) c->Update(kFrame);
    benchmark::ClobberMemory();
  }
  // With 1,000 tweens a frame, the reported microseconds per frame read directly as nanoseconds
  // per tween.
  state.counters["tweens"] = static_cast<double>(kObjects * kTweensPerObject);
}
BENCHMARK(BM_ThousandTweenComponentsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
