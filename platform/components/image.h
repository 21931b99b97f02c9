// Drawn components: a picture (or a plain coloured rectangle without one) and a text label. Both can catch
// pointer hits, switched per component.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/input.h"

namespace platform {

class Graphic : public Component, public IHitTarget {
 public:
  void VisitFields(FieldVisitor& v) override;
  bool IsHitTarget() const override { return Enabled() && m_raycastTarget; }
  Color GetColor() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float Alpha() const { return m_color.a; }
  void SetAlpha(float a) { m_color.a = a; }
  bool RaycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool on) { m_raycastTarget = on; }

 protected:
  Color m_color = Color::White();
  bool m_raycastTarget = true;
};

class Image : public Graphic {
 public:
  void VisitFields(FieldVisitor& v) override;
  const SpriteRef& GetSprite() const { return m_sprite; }
  void SetSprite(SpriteRef sprite) { m_sprite = std::move(sprite); }
  // The picture's name, or "" without a picture.
  std::string SpriteName() const { return m_sprite ? m_sprite->name : std::string(); }
  // Sets the node size to the picture's own pixel size (no change without a picture).
  void SetNativeSize();
  bool PreserveAspect() const { return m_preserveAspect; }

 private:
  SpriteRef m_sprite;
  bool m_preserveAspect = false;
};

enum class TextAlignment { UpperLeft = 0, UpperCenter = 1, UpperRight = 2, MiddleLeft = 3, MiddleCenter = 4,
                           MiddleRight = 5, LowerLeft = 6, LowerCenter = 7, LowerRight = 8 };
constexpr std::array<const char*, 9> FieldEnumNames(TextAlignment) {
  return {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
          "LowerLeft", "LowerCenter", "LowerRight"};
}

class TextLabel : public Graphic {
 public:
  void VisitFields(FieldVisitor& v) override;
  // Returns exactly what was set.
  const std::string& Text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  const std::string& Font() const { return m_font; }
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size; }
  TextAlignment Alignment() const { return m_alignment; }
  bool Bold() const { return m_bold; }

 private:
  std::string m_text;
  std::string m_font;  // empty: the default font
  float m_fontSize = 36.0f;  // canvas units
  TextAlignment m_alignment = TextAlignment::MiddleCenter;
  bool m_bold = false;
};

}  // namespace platform
