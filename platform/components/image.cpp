/*
 * Lists the editor fields of the drawn components, each level after its base class, and can size a
 * node to its picture.
 */
#include "platform/components/image.h"

#include "platform/node.h"

namespace platform {

void Graphic::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  Visit(v, "color", m_color);
  Visit(v, "raycastTarget", m_raycastTarget);
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  Visit(v, "sprite", m_sprite);
  Visit(v, "preserveAspect", m_preserveAspect);
}

void Image::SetNativeSize() {
  // Before the component sits on a node the request is dropped, not remembered for later.
  if (!m_sprite || !GetNode()) return;
  GetNode()->SetSize(m_sprite->size);
}

void TextLabel::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  Visit(v, "text", m_text);
  Visit(v, "font", m_font);
  Visit(v, "fontSize", m_fontSize);
  Visit(v, "alignment", m_alignment);
  Visit(v, "bold", m_bold);
}

}  // namespace platform
