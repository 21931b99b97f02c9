// Rectangle overlap and the node-layout operations with which the game measures, places and compares nodes.
// Positions are anchored positions in canvas units; "root" is the topmost node of the node's tree.
#pragma once

#include <array>
#include <span>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/screen.h"

namespace platform {
class ScreenScaler;
}

namespace Orvane {

struct RectExt {
  // Positions are centres; touching edges overlap.
  static bool Intersects(const platform::Rect& r1, const platform::Rect& r2);
  // World positions are screen pixels while sizes are canvas units: a rectangle's size takes the screen's
  // scale before two rectangles are compared, so overlaps do not depend on the screen size.
  static platform::Rect ScaledToScreen(platform::Rect r, platform::Vec2 scale) {
    r.width *= scale.x;
    r.height *= scale.y;
    return r;
  }
};

struct RectNodeExtensions {
  using Node = platform::Node;
  using Vec2 = platform::Vec2;

  static Vec2 Pos(const Node& rt) { return rt.AnchoredPosition(); }
  static float X(const Node& rt) { return rt.AnchoredPosition().x; }
  static float Y(const Node& rt) { return rt.AnchoredPosition().y; }
  static void SetPos(Node& rt, Vec2 pos) { rt.SetAnchoredPosition(pos); }
  // Elements 0 and 1; a missing element keeps that coordinate.
  static void SetPos(Node& rt, std::span<const float> pos);
  static void SetX(Node& rt, float x);
  static void SetY(Node& rt, float y);
  static void AddPos(Node& rt, Vec2 offset) { rt.SetAnchoredPosition(rt.AnchoredPosition() + offset); }
  static void AddPosX(Node& rt, float d) { AddPos(rt, {d, 0.0f}); }
  static void AddPosY(Node& rt, float d) { AddPos(rt, {0.0f, d}); }
  static void Clamp(Node& rt, Vec2 min, Vec2 max);

  static Vec2 Scale(const Node& rt) { return rt.LocalScale(); }
  static void SetScale(Node& rt, Vec2 scale) { rt.SetLocalScale(scale); }
  static void SetScale(Node& rt, std::span<const float> scale);
  static void SetDefaultScale(Node& rt) { rt.SetLocalScale({1.0f, 1.0f}); }

  static Vec2 Size(const Node& rt, bool shouldRound = false);
  static float Width(const Node& rt) { return rt.Size().x; }
  static float Height(const Node& rt) { return rt.Size().y; }
  static float HalfWidth(const Node& rt) { return rt.Size().x * 0.5f; }
  static float HalfHeight(const Node& rt) { return rt.Size().y * 0.5f; }
  // Around the pivot.
  static void SetSize(Node& rt, Vec2 newSize) { rt.SetSize(newSize); }
  static void SetSize(Node& rt, const platform::Rect& rect, bool ignorePos);
  // A divisor of 0 leaves the size alone.
  static void DivideSize(Node& rt, float d);
  static void MultiplySize(Node& rt, float m) { rt.SetSize(rt.Size() * m); }
  static void SetWidth(Node& rt, float w) { rt.SetSize({w, rt.Size().y}); }
  static void SetHeight(Node& rt, float h) { rt.SetSize({rt.Size().x, h}); }
  // Shrinks both sides by the same factor so that the larger one is `max`.
  static void SetMaxSize(Node& rt, float max);

  // World rotation in whole degrees, halves to even.
  static float Rotation(const Node& rt) { return static_cast<float>(rt.WorldRotation()); }
  static void SetRotation(Node& rt, float angle) { rt.SetWorldRotation(angle); }
  // Element 0; an empty array changes nothing.
  static void SetRotation(Node& rt, std::span<const float> angles);
  // Euler angles (x, y, z): the 2D tree has only the screen axis, so z is applied and x, y are ignored.
  static void SetRotation(Node& rt, const std::array<float, 3>& euler) { rt.SetWorldRotation(euler[2]); }

  static platform::ScreenScaler* GetRootScreenScaler(const Node& rt, bool shouldFindInChildren);
  static Node* GetRootScreenScalerNode(const Node& rt, bool shouldFindInChildren);

  static platform::Rect Rect(const Node& rt);
  // World position with the node's own, unscaled size.
  static platform::Rect RectWorldPos(const Node& rt);
  // Anchored positions summed from the node up to, not including, the root; the root itself gives (0, 0).
  static platform::Rect RectAgainstRoot(const Node& rt);
  // As RectAgainstRoot, stopping below `other`; an `other` that is no ancestor sums up to the root.
  static platform::Rect RectAgainstOther(const Node& rt, const Node& other);
  static platform::Rect RectWithOffset(const Node& rt, const Node& offset);
  // Anchored positions of the ancestors below the root, the node excluded.
  static Vec2 OffsetToRoot(const Node& rt);
  // Half the screen in canvas units. A root scale of 0 gives 0 on that axis.
  static Vec2 CenterRootPoint(const Node& rt);
  static bool Intersects(const Node& rt1, const Node& rt2);
  static bool Intersects(const Node& rt1, const Node& rt2, Vec2 offset);
  static bool IsOutOfHeight(const Node& rt, Vec2 offsetPos);
  static bool IsOutOfWidth(const Node& rt);
  static Vec2 AnchoredPosFromRoot(const Node& rt, Vec2 anchorMultiplier, Vec2 offset);
  static Vec2 AnchorFromSize(const Node& rt, Vec2 anchor) { return Vec2::Scale(rt.Size(), anchor); }
  static Vec2 PivotAgainstOther(const Node& rt, const Node& other);
  // The screen point as an anchored position on a full-screen canvas; the screen size comes from the runtime.
  static Vec2 ScreenToAnchoredPos(const Node& canvasRt, Vec2 screenPos);
  static Vec2 ScreenToAnchoredPos(const Node& canvasRt, Vec2 screenPos, platform::Screen screen);
  static void SetFromScreenPos(Node& rt, const Node& canvasRt, Vec2 screenPos);
  // A screen-pixel vector in canvas units: divided by the root's scale (a scale of 0 gives 0).
  static Vec2 GetScaledPos(const Node& rt, Vec2 screenPos);
  // Moves the node by a screen-pixel delta.
  static void SetScaledPos(Node& rt, Vec2 screenPos) { AddPos(rt, GetScaledPos(rt, screenPos)); }
};

}  // namespace Orvane
