// The renderer of runs without a window: nothing is drawn and nothing can be captured.
#pragma once

#include "platform/renderer.h"

namespace platform::headless {

class NullRenderer : public IRenderer {
 public:
  void Draw(const std::vector<Node*>&) override {}
  std::optional<RgbImage> Capture() override { return std::nullopt; }
  bool CanDraw() const override { return false; }
};

}  // namespace platform::headless
