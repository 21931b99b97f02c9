// A scene from the input booted and played: taps and drags at its nodes for a few frames.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/input_driver.h"
#include "platform/node.h"

namespace {

void Collect(platform::Node& n, std::vector<platform::Node*>& out, size_t cap) {
  if (out.size() >= cap) return;
  out.push_back(&n);
  for (size_t i = 0; i < n.ChildCount() && out.size() < cap; ++i) Collect(*n.Child(i), out, cap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto rt = fuzz::MakeRuntime(fuzz::ContentOf(text));
  if (!rt->Boot("Fuzz")) return 0;
  platform::InputDriver driver(rt->GetInput());
  constexpr int kFrames = 12;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (!driver.Busy()) {
      std::vector<platform::Node*> nodes;
      for (const auto& root : rt->SceneRoots())
        if (root) Collect(*root, nodes, 64);
      if (!nodes.empty()) {
        // The input's own bytes choose the nodes, so that the fuzzer steers the play too.
        const uint8_t pick = size ? data[static_cast<size_t>(frame * 7) % size] : 0;
        platform::Node& from = *nodes[pick % nodes.size()];
        platform::Node& to = *nodes[(pick / 3u + 1u) % nodes.size()];
        if (pick & 1u)
          driver.Tap(platform::InputDriver::PointOf(from));
        else
          driver.Drag(platform::InputDriver::PointOf(from), platform::InputDriver::PointOf(to), 3);
      }
    }
    driver.Step();
    rt->Frame(1.0f / 60.0f);
  }
  return 0;
}
