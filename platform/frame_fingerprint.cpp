#include "platform/frame_fingerprint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <typeinfo>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"

namespace platform {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

// memcpy rather than std::bit_cast, which the browser build's standard library lacks.
uint64_t Bits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

uint64_t Mix(uint64_t h, Vec2 v) { return Mix(h, (Bits(v.x) << 32) | Bits(v.y)); }

uint64_t Mix(uint64_t h, Color c) {
  return Mix(Mix(h, (Bits(c.r) << 32) | Bits(c.g)), (Bits(c.b) << 32) | Bits(c.a));
}

uint64_t Mix(uint64_t h, std::string_view s) { return Mix(Mix(h, s.size()), std::hash<std::string_view>{}(s)); }

// What the renderer treats as nothing: no alpha byte left.
bool Invisible(float alpha) { return !(alpha * 255.0f >= 0.5f); }

}  // namespace

// Only what can show is mixed in, in drawing order: each drawn picture or text with its place on screen, its
// colour after group alphas, and the masks above it. Moves out of sight change nothing.
struct FingerprintWalk {
  FrameFingerprint& print;
  Screen screen;
  std::vector<const SpriteRef*>& seen;
  uint64_t hash;

  bool OffScreen(const Affine2& world, Vec2 min, Vec2 max) const {
    const Vec2 corners[4] = {world.Apply(min), world.Apply({max.x, min.y}), world.Apply(max),
                             world.Apply({min.x, max.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // A pixel of margin for rounding; NaN corners count as visible.
    return x1 < -1.0f || y1 < -1.0f || x0 > static_cast<float>(screen.width) + 1.0f ||
           y0 > static_cast<float>(screen.height) + 1.0f;
  }

  // `parentSize` is null for the roots of the walk.
  void Visit(const Node& node, const Affine2& parentWorld, const Vec2* parentSize, float alpha, uint64_t clip) {
    if (!node.ActiveSelf() || node.IsDestroyPending()) return;
    bool masked = false;
    bool draws = false;
    // The kinds of the first components, for the second pass.
    constexpr size_t kKept = 8;
    DrawKind kinds[kKept] = {};
    const auto& components = node.Components();
    for (size_t i = 0; i < components.size(); ++i) {
      const Component& c = *components[i];
      if (!c.Enabled()) continue;
      const DrawKind kind = print.KindOf(c);
      if (i < kKept) kinds[i] = kind;
      switch (kind) {
        case DrawKind::AlphaGroup: {
          const float a = static_cast<const AlphaGroup&>(c).Alpha();
          alpha *= std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
          break;
        }
        case DrawKind::Mask: masked = true; break;
        case DrawKind::Image:
        case DrawKind::Text: draws = true; break;
        case DrawKind::Other: break;
      }
    }
    if (Invisible(alpha)) return;
    const Vec2 size = parentSize ? node.SizeWithin(*parentSize) : node.Size();
    const Affine2 world = parentWorld * (parentSize ? node.LocalTransformWithin(*parentSize) : node.LocalTransform());
    const Vec2 min = -Vec2::Scale(node.Pivot(), size);
    const auto place = [&](uint64_t h) {
      h = Mix(Mix(Mix(h, clip), (Bits(world.a) << 32) | Bits(world.b)), (Bits(world.c) << 32) | Bits(world.d));
      h = Mix(Mix(h, (Bits(world.tx) << 32) | Bits(world.ty)), min);
      return Mix(Mix(h, size), node.Pivot());
    };
    for (size_t i = 0; draws && i < components.size(); ++i) {
      const auto& c = components[i];
      if (!c->Enabled()) continue;
      const DrawKind kind = i < kKept ? kinds[i] : print.KindOf(*c);
      if (kind == DrawKind::Image) {
        const auto* image = static_cast<const Image*>(c.get());
        if (Invisible(image->GetColor().a * alpha) || OffScreen(world, min, min + size)) continue;
        const SpriteRef& sprite = image->GetSprite();
        uint64_t h = Mix(Mix(place(0x1a9e), image->GetColor()), Bits(alpha));
        h = Mix(Mix(h, reinterpret_cast<uintptr_t>(sprite.get())), image->PreserveAspect() ? 3 : 4);
        hash = Mix(hash, h);
        if (sprite) seen.push_back(&sprite);
      } else if (kind == DrawKind::Text) {
        const auto* label = static_cast<const TextLabel*>(c.get());
        // Text may run past its rectangle, so it counts wherever it is.
        if (label->Text().empty() || Invisible(label->GetColor().a * alpha)) continue;
        uint64_t h = Mix(Mix(Mix(place(0x7e47), label->GetColor()), Bits(alpha)), label->Text());
        h = Mix(Mix(Mix(h, label->Font()), Bits(label->FontSize())),
                static_cast<uint64_t>(label->Alignment()) * 2 + label->Bold());
        hash = Mix(hash, h);
      }
    }
    if (masked) clip = place(Mix(clip, 0xc119));
    for (const auto& child : node.Children()) Visit(*child, world, &size, alpha, clip);
  }
};

uint64_t FrameFingerprint::Take(const std::vector<Node*>& roots, Screen screen, uint64_t version) {
  m_seen.clear();
  FingerprintWalk walk{*this, screen, m_seen,
                       Mix(Mix(Mix(0, static_cast<uint64_t>(screen.width)), static_cast<uint64_t>(screen.height)), version)};
  for (const Node* root : roots)
    if (root) walk.Visit(*root, Affine2{}, nullptr, 1.0f, 0);
  m_hash = walk.hash;
  return m_hash;
}

void FrameFingerprint::HoldPictures() {
  m_held.clear();
  for (const SpriteRef* sprite : m_seen) m_held.push_back(*sprite);
}

}  // namespace platform
