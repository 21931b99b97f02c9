// The running game as the page sees it: lines for the first drawn frame and each scene shown, frame
// times, and where a node is on the canvas (for the page's own tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/renderer.h"

namespace platform {
class Runtime;
}

namespace platform::web {

class PageBridge {
 public:
  PageBridge() = default;
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // Around the frame's logic and drawing calls; Presented after the frame is on the canvas.
  void FrameStarted(Runtime& runtime);
  void LogicDone();
  void Presented();

 private:
  Runtime* m_runtime = nullptr;
  double m_frameStart = 0.0;
  bool m_drawnOnce = false;
  std::string m_scene;
};

// Counts the time the frames spend drawing, so the page can tell frame logic from drawing.
class TimedRenderer : public IRenderer {
 public:
  explicit TimedRenderer(std::unique_ptr<IRenderer> inner) : m_inner(std::move(inner)) {}
  void Draw(const std::vector<Node*>& roots) override;
  std::optional<RgbImage> Capture() override { return m_inner->Capture(); }
  bool CanDraw() const override { return m_inner->CanDraw(); }
  uint64_t Version() const override { return m_inner->Version(); }

 private:
  std::unique_ptr<IRenderer> m_inner;
};

}  // namespace platform::web
