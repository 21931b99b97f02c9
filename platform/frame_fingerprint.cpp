#include "platform/frame_fingerprint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"

namespace platform {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

uint64_t Mix(uint64_t h, Vec2 v) { return Mix(h, (Bits(v.x) << 32) | Bits(v.y)); }

uint64_t Mix(uint64_t h, Color c) {
  return Mix(Mix(h, (Bits(c.r) << 32) | Bits(c.g)), (Bits(c.b) << 32) | Bits(c.a));
}

uint64_t Mix(uint64_t h, std::string_view s) { return Mix(Mix(h, s.size()), std::hash<std::string_view>{}(s)); }

// What the renderer treats as nothing: no alpha byte left.
bool Invisible(float alpha) { return !(alpha * 255.0f >= 0.5f); }

}  // namespace

uint64_t FrameFingerprint::Take(const std::vector<Node*>& roots, Screen screen, uint64_t version) {
  m_seen.clear();
  m_hash = Mix(Mix(Mix(0, static_cast<uint64_t>(screen.width)), static_cast<uint64_t>(screen.height)), version);
  for (const Node* root : roots) {
    m_hash = Mix(m_hash, 0x5eed);
    if (root) Visit(*root, 1.0f);
  }
  return m_hash;
}

void FrameFingerprint::HoldPictures() {
  m_held.clear();
  for (const SpriteRef* sprite : m_seen) m_held.push_back(*sprite);
}

void FrameFingerprint::Visit(const Node& node, float alpha) {
  if (!node.ActiveSelf() || node.IsDestroyPending()) {
    m_hash = Mix(m_hash, 1);
    return;
  }
  bool masked = false;
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* group = dynamic_cast<const AlphaGroup*>(c.get()))
      alpha *= std::isnan(group->Alpha()) ? 0.0f : std::clamp(group->Alpha(), 0.0f, 1.0f);
    else if (dynamic_cast<const RectMask*>(c.get()))
      masked = true;
  }
  if (Invisible(alpha)) {
    m_hash = Mix(m_hash, 2);
    return;
  }
  uint64_t h = Mix(0x90de, Bits(alpha) | (masked ? 1ull << 32 : 0));
  h = Mix(Mix(h, node.AnchorMin()), node.AnchorMax());
  h = Mix(Mix(h, node.AnchoredPosition()), node.SizeDelta());
  h = Mix(Mix(h, node.Pivot()), node.LocalScale());
  h = Mix(h, Bits(node.LocalRotation()));
  for (const auto& c : node.Components()) {
    if (!c->Enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      const SpriteRef& sprite = image->GetSprite();
      h = Mix(Mix(h, image->GetColor()), reinterpret_cast<uintptr_t>(sprite.get()));
      h = Mix(h, image->PreserveAspect() ? 3 : 4);
      if (sprite) m_seen.push_back(&sprite);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
      h = Mix(Mix(Mix(h, label->GetColor()), label->Text()), label->Font());
      h = Mix(Mix(h, Bits(label->FontSize())), static_cast<uint64_t>(label->Alignment()) * 2 + label->Bold());
    }
  }
  m_hash = Mix(m_hash, Mix(h, node.ChildCount()));
  for (const auto& child : node.Children()) Visit(*child, alpha);
}

}  // namespace platform
