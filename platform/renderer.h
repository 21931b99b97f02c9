// The drawing service and the captured frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class Node;

// A 24-bit RGB frame, rows from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Draws the given roots in order (later roots above earlier ones).
  virtual void Draw(const std::vector<Node*>& roots) = 0;
  // The last drawn frame, if this backend draws.
  virtual std::optional<RgbImage> Capture() = 0;
  virtual bool CanDraw() const = 0;
  // Changes whenever the same trees would draw differently (a picture became ready, textures were lost,
  // the background changed), so that a loop that skips unchanged frames draws again.
  virtual uint64_t Version() const { return 0; }
};

}  // namespace platform
