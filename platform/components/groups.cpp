/*
 * Lists the fields of the components that shape a subtree and fits a root canvas to the screen.
 * ApplyToRoot reads the current screen, gets the scale from Factor and writes position, scale and
 * size to the root node. Of the scaler's setters only SetMatchMode runs it.
 */
#include "platform/components/groups.h"

#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {

void AlphaGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  Visit(v, "alpha", m_alpha);
  Visit(v, "interactable", m_interactable);
  Visit(v, "blocksRaycasts", m_blocksRaycasts);
}

void RectMask::VisitFields(FieldVisitor& v) { Component::VisitFields(v); }

void ScreenScaler::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  Visit(v, "referenceResolution", m_referenceResolution);
  Visit(v, "screenMatchMode", m_screenMatchMode);
  Visit(v, "matchWidthOrHeight", m_matchWidthOrHeight);
}

void ScreenScaler::SetMatchMode(ScreenMatchMode mode) {
  m_screenMatchMode = mode;
  ApplyToRoot();
}

float ScreenScaler::Factor(Vec2 screen) const {
  const Vec2 ref = m_referenceResolution;
  // A neutral factor for unusable sizes keeps zero out of the divisions and logarithms below.
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float sx = screen.x / ref.x;
  const float sy = screen.y / ref.y;
  switch (m_screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      const float m = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
      // Blends in log space so opposite ratios cancel: sx 2, sy 0.5 and m 0.5 give 1, where a
      // plain average gives 1.25.
      return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
    }
  }
}

void ScreenScaler::ApplyToRoot() {
  Node* node = GetNode();
  Runtime* rt = Runtime::Current();
  if (!node || !rt) return;
  Node* root = node->Root();
  const Screen& s = rt->GetScreen();
  const Vec2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
  const float f = Factor(screen);
  root->SetAnchoredPosition(screen * 0.5f);
  root->SetLocalScale({f, f});
  // Size times scale covers the screen again: 960 wide at factor 0.5 gives 1920 canvas units.
  root->SetSizeDelta(screen / f);
}

}  // namespace platform
