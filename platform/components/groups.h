// Components that shape drawing and hits of a subtree: an alpha group, a rectangular clipping mask and the
// screen scaler of a root canvas.
#pragma once

#include <array>
#include "platform/component.h"

namespace platform {

// Multiplies alpha down the subtree; `blocksRaycasts` off lets hits through the whole subtree, and
// `interactable` off disables the buttons in it.
class AlphaGroup : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
  float Alpha() const { return m_alpha; }
  // A direct alpha write leaves interactable and blocksRaycasts alone.
  void SetAlpha(float a) { m_alpha = a; }
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool on) { m_interactable = on; }
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

 private:
  float m_alpha = 1.0f;  // 0..1
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
};

// Clips the drawing and the hits of the node's descendants to the node's rectangle while enabled.
class RectMask : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
};

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(ScreenMatchMode) {
  return {"MatchWidthOrHeight", "Expand", "Shrink"};
}

// On a root canvas: scales the canvas with the screen size. The root then sits at half the screen in pixels
// with the factor as its scale and the screen size divided by the factor as its size.
class ScreenScaler : public Component {
 public:
  void VisitFields(FieldVisitor& v) override;
  Vec2 ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(Vec2 r) { m_referenceResolution = r; }
  ScreenMatchMode MatchMode() const { return m_screenMatchMode; }
  // Takes effect at once: the root is recomputed in the same call.
  void SetMatchMode(ScreenMatchMode mode);
  float Match() const { return m_matchWidthOrHeight; }
  void SetMatch(float m) { m_matchWidthOrHeight = m; }
  // The scale factor for a screen size.
  float Factor(Vec2 screen) const;
  // Places and sizes the root canvas that carries this scaler for the current screen.
  void ApplyToRoot();

 private:
  Vec2 m_referenceResolution{1920, 1080};
  ScreenMatchMode m_screenMatchMode = ScreenMatchMode::Expand;
  float m_matchWidthOrHeight = 0.0f;  // 0 = width, 1 = height
};

}  // namespace platform
