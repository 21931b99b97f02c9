// A fingerprint of everything the renderer reads from the trees, so that a frame equal to the one on screen
// need not be drawn again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/assets.h"
#include "platform/draw_kind.h"
#include "platform/screen.h"

namespace platform {

class Component;
class Node;

class FrameFingerprint {
 public:
  // Equal values draw equal frames: node rectangles and flags, group alphas and masks, pictures, texts and
  // colours, the screen size and the renderer's own `version`.
  uint64_t Take(const std::vector<Node*>& roots, Screen screen, uint64_t version);
  // Keeps the pictures seen by the last Take() alive, so their addresses cannot pass to other pictures while
  // that fingerprint stands for the frame on screen. Call it right after Take(), before the trees change.
  void HoldPictures();

 private:
  friend struct FingerprintWalk;
  DrawKind KindOf(const Component& c) { return m_kinds.Of(c); }

  uint64_t m_hash = 0;
  DrawKinds m_kinds;
  std::vector<const SpriteRef*> m_seen;
  std::vector<SpriteRef> m_held;
};

}  // namespace platform
