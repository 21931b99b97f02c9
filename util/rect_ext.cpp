/*
 * Sets and measures 2D nodes, and compares them as rectangles whose x and y are centres. The
 * functions returning a rectangle pair the node's unscaled size with its anchored position, its
 * world position or a sum up its parents; the node overlap tests use anchored positions without
 * that sum. The off-screen tests and AnchoredPosFromRoot take half the screen from
 * CenterRootPoint. Divisions by a scale or screen size go through SafeDivide.
 */
#include "util/rect_ext.h"

#include <algorithm>
#include <cmath>

#include "platform/components/groups.h"
#include "platform/runtime.h"
#include "util/math_ext.h"

namespace Orvane {

using platform::Node;
using platform::Vec2;

namespace {

// A zero divisor gives 0 instead of an infinity or NaN that would stick in node positions.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// Each axis is guarded separately, so a zero on one leaves the other's quotient intact.
Vec2 SafeDivide(Vec2 a, Vec2 b) { return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y)}; }

// Sum of anchored positions from `from` upward, stopping below `stop` or below the root.
Vec2 SumBelow(const Node* from, const Node* stop) {
  Vec2 sum;
  // The n->Parent() test ends the walk at the root before its position is added, which also makes
  // the sum zero when `from` is null or the root.
  for (const Node* n = from; n && n != stop && n->Parent(); n = n->Parent()) sum += n->AnchoredPosition();
  return sum;
}

}  // namespace

bool RectExt::Intersects(const platform::Rect& r1, const platform::Rect& r2) {
  // Rectangles overlap when their centres are no further apart than half the summed sizes on both
  // axes: widths 4 and 6 reach 5, so centres at 0 and 5 still touch.
  return std::fabs(r1.x - r2.x) <= (r1.width + r2.width) / 2.0f &&
         std::fabs(r1.y - r2.y) <= (r1.height + r2.height) / 2.0f;
}

void RectNodeExtensions::SetPos(Node& rt, std::span<const float> pos) {
  // Starts from the current position so that a short span leaves the remaining coordinates as they
  // were.
  Vec2 p = rt.AnchoredPosition();
  if (pos.size() > 0) p.x = pos[0];
  if (pos.size() > 1) p.y = pos[1];
  rt.SetAnchoredPosition(p);
}

void RectNodeExtensions::SetX(Node& rt, float x) { rt.SetAnchoredPosition({x, rt.AnchoredPosition().y}); }

void RectNodeExtensions::SetY(Node& rt, float y) { rt.SetAnchoredPosition({rt.AnchoredPosition().x, y}); }

void RectNodeExtensions::Clamp(Node& rt, Vec2 min, Vec2 max) {
  const Vec2 p = rt.AnchoredPosition();
  rt.SetAnchoredPosition({MathExtensions::Clamp(p.x, min.x, max.x), MathExtensions::Clamp(p.y, min.y, max.y)});
}

void RectNodeExtensions::SetScale(Node& rt, std::span<const float> scale) {
  Vec2 s = rt.LocalScale();
  if (scale.size() > 0) s.x = scale[0];
  if (scale.size() > 1) s.y = scale[1];
  rt.SetLocalScale(s);
}

Vec2 RectNodeExtensions::Size(const Node& rt, bool shouldRound) {
  const Vec2 s = rt.Size();
  if (!shouldRound) return s;
  return {MathExtensions::Round(s.x), MathExtensions::Round(s.y)};
}

void RectNodeExtensions::SetSize(Node& rt, const platform::Rect& rect, bool ignorePos) {
  if (!ignorePos) rt.SetAnchoredPosition(rect.Position());
  rt.SetSize(rect.Size());
}

void RectNodeExtensions::DivideSize(Node& rt, float d) {
  if (d == 0.0f) return;
  rt.SetSize(rt.Size() / d);
}

void RectNodeExtensions::SetMaxSize(Node& rt, float max) {
  const Vec2 s = rt.Size();
  const float larger = std::max(s.x, s.y);
  // The negated test also returns when the comparison involves NaN, and the second test prevents a
  // division by zero when max is negative and the size is 0.
  if (!(larger > max) || larger <= 0.0f) return;
  // A 200 by 100 node with max 50 gets the factor 0.25 and becomes 50 by 25.
  rt.SetSize(s * (max / larger));
}

void RectNodeExtensions::SetRotation(Node& rt, std::span<const float> angles) {
  if (!angles.empty()) rt.SetWorldRotation(angles[0]);
}

platform::ScreenScaler* RectNodeExtensions::GetRootScreenScaler(const Node& rt, bool shouldFindInChildren) {
  const Node* root = rt.Root();
  // A scaler on the root itself wins; descendants are searched only when the caller asks for it.
  if (auto* scaler = root->GetComponent<platform::ScreenScaler>()) return scaler;
  if (!shouldFindInChildren) return nullptr;
  return root->GetComponentInChildren<platform::ScreenScaler>(false);
}

Node* RectNodeExtensions::GetRootScreenScalerNode(const Node& rt, bool shouldFindInChildren) {
  platform::ScreenScaler* scaler = GetRootScreenScaler(rt, shouldFindInChildren);
  return scaler ? scaler->GetNode() : nullptr;
}

platform::Rect RectNodeExtensions::Rect(const Node& rt) {
  const Vec2 p = rt.AnchoredPosition();
  const Vec2 s = rt.Size();
  return {p.x, p.y, s.x, s.y};
}

platform::Rect RectNodeExtensions::RectWorldPos(const Node& rt) {
  const Vec2 p = rt.WorldPosition();
  const Vec2 s = rt.Size();
  return {p.x, p.y, s.x, s.y};
}

platform::Rect RectNodeExtensions::RectAgainstRoot(const Node& rt) {
  const Vec2 p = SumBelow(&rt, nullptr);
  const Vec2 s = rt.Size();
  return {p.x, p.y, s.x, s.y};
}

platform::Rect RectNodeExtensions::RectAgainstOther(const Node& rt, const Node& other) {
  const Vec2 p = SumBelow(&rt, &other);
  const Vec2 s = rt.Size();
  return {p.x, p.y, s.x, s.y};
}

platform::Rect RectNodeExtensions::RectWithOffset(const Node& rt, const Node& offset) {
  // For the same node the sum below would count its position twice.
  if (&rt == &offset) return Rect(rt);
  const Vec2 p = offset.AnchoredPosition() + rt.AnchoredPosition();
  const Vec2 s = rt.Size();
  return {p.x, p.y, s.x, s.y};
}

// Starting at the parent leaves out the node's own position, which IsOutOfWidth adds itself.
Vec2 RectNodeExtensions::OffsetToRoot(const Node& rt) { return SumBelow(rt.Parent(), nullptr); }

Vec2 RectNodeExtensions::CenterRootPoint(const Node& rt) {
  const Node* root = rt.Root();
  // Relies on the root's anchored position being the screen centre in pixels: 960 at scale 2 gives
  // 480 canvas units.
  return SafeDivide(root->AnchoredPosition(), root->LocalScale());
}

bool RectNodeExtensions::Intersects(const Node& rt1, const Node& rt2) { return RectExt::Intersects(Rect(rt1), Rect(rt2)); }

bool RectNodeExtensions::Intersects(const Node& rt1, const Node& rt2, Vec2 offset) {
  platform::Rect r1 = Rect(rt1);
  // The offset replaces the first node's position rather than adding to it; only its size is kept.
  r1.x = offset.x;
  r1.y = offset.y;
  return RectExt::Intersects(r1, Rect(rt2));
}

bool RectNodeExtensions::IsOutOfHeight(const Node& rt, Vec2 offsetPos) {
  const float halfScreen = CenterRootPoint(rt).y;
  const float h = rt.Size().y;
  // Equivalent to |y| + h/2 > halfScreen, so a node counts as out once its edge passes the
  // screen's edge. With halfScreen 500 and h 100, y = 450 is still in and 451 is out.
  return std::fabs(rt.AnchoredPosition().y + offsetPos.y) + h > halfScreen + h / 2.0f;
}

bool RectNodeExtensions::IsOutOfWidth(const Node& rt) {
  const float halfScreen = CenterRootPoint(rt).x;
  const float w = rt.Size().x;
  // Same test as for height, but the position includes the ancestors' offsets below the root.
  return std::fabs(OffsetToRoot(rt).x + rt.AnchoredPosition().x) + w > halfScreen + w / 2.0f;
}

Vec2 RectNodeExtensions::AnchoredPosFromRoot(const Node& rt, Vec2 m, Vec2 offset) {
  const Vec2 c = CenterRootPoint(rt);
  const Vec2 s = rt.Size();
  // m picks the side: with c.x 500 and width 100, 1 gives 450, -1 gives -450 and 0 gives 0, before
  // the offset. The half size keeps the node's edge on the screen's edge.
  return Vec2{m.x * c.x - s.x / 2.0f * m.x, m.y * c.y - s.y / 2.0f * m.y} + offset;
}

Vec2 RectNodeExtensions::PivotAgainstOther(const Node& rt, const Node& other) {
  const Vec2 a = rt.AnchoredPosition();
  const Vec2 b = other.AnchoredPosition();
  // Gives the side of `other` on which the node lies; equal coordinates count as -1.
  return {a.x > b.x ? 1.0f : -1.0f, a.y > b.y ? 1.0f : -1.0f};
}

Vec2 RectNodeExtensions::ScreenToAnchoredPos(const Node& canvasRt, Vec2 screenPos) {
  platform::Screen screen;
  // Without a current runtime the default-constructed screen is used.
  if (platform::Runtime* rt = platform::Runtime::Current()) screen = rt->GetScreen();
  return ScreenToAnchoredPos(canvasRt, screenPos, screen);
}

Vec2 RectNodeExtensions::ScreenToAnchoredPos(const Node& canvasRt, Vec2 screenPos, platform::Screen screen) {
  const Vec2 v = SafeDivide(screenPos, Vec2{static_cast<float>(screen.width), static_cast<float>(screen.height)});
  const Vec2 s = canvasRt.SizeDelta();
  // Turns a 0 to 1 fraction into a centre-based position: x = 750 on a 1000-pixel screen is 0.75,
  // which on a 500-unit canvas gives 375 - 250 = 125.
  return {v.x * s.x - s.x / 2.0f, v.y * s.y - s.y / 2.0f};
}

void RectNodeExtensions::SetFromScreenPos(Node& rt, const Node& canvasRt, Vec2 screenPos) {
  rt.SetAnchoredPosition(ScreenToAnchoredPos(canvasRt, screenPos));
}

Vec2 RectNodeExtensions::GetScaledPos(const Node& rt, Vec2 screenPos) {
  return SafeDivide(screenPos, rt.Root()->LocalScale());
}

}  // namespace Orvane
