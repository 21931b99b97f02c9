/*
 * Hands the fields of the tween records to a FieldVisitor, and picks the node that a tween
 * component animates. A segment record with an m_tween visits its own target value first and then
 * m_tween, whose type, easing and timing are visited by TweenData. Each name string is the
 * spelling of the member beside it, so the two have to be renamed together.
 */
#include "tween/tween_data.h"

#include "platform/node.h"

namespace Orvane::Tween {

void LoopData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_loopCount", m_loopCount);
  platform::Visit(v, "m_loopType", m_loopType);
}

void TweenData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_tweenType", m_tweenType);
  platform::Visit(v, "m_easeType", m_easeType);
  platform::Visit(v, "m_timeData", m_timeData);
}

void MoveData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_pos", m_pos);
  platform::Visit(v, "m_tween", m_tween);
}

void FadeData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_alpha", m_alpha);
  platform::Visit(v, "m_tween", m_tween);
}

void ScaleData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_scale", m_scale);
  platform::Visit(v, "m_tween", m_tween);
}

void RotationData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_rotation", m_rotation);
  platform::Visit(v, "m_tween", m_tween);
}

void ColorData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_color", m_color);
  platform::Visit(v, "m_tween", m_tween);
}

// With no m_tween there is no To or By choice here, so easing and timing are visited directly.
void NumberData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_from", m_from);
  platform::Visit(v, "m_to", m_to);
  platform::Visit(v, "m_easeType", m_easeType);
  platform::Visit(v, "m_timeData", m_timeData);
}

// m_otherTarget is looked up on each call, so a changed target counts from the next call. The
// result is null when both nodes are null.
platform::Node* TweenCommonData::GetTweenObject(platform::Node* node) const {
  if (platform::Node* other = m_otherTarget.get()) return other;
  return node;
}

void TweenCommonData::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_id", m_id);
  platform::Visit(v, "m_otherTarget", m_otherTarget);
}

}  // namespace Orvane::Tween
