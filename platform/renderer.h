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
};

}  // namespace platform
