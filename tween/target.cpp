/*
 * Moves values between a tween's buffer and the live property of a node, image, alpha group or
 * text label. GetTargetData fills the buffer, with neutral defaults when the object is gone, and
 * SetTargetData writes it back, doing nothing in that case. The wrappers hold checked handles and
 * look them up on each access, since the object can be destroyed while a tween runs. Numbers go
 * one way only: they are formatted into the label and not read back from it.
 */
#include "tween/target.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Orvane::Tween {

namespace {

// Replaces the whole content, so the buffer ends up with exactly the number of values given,
// whatever its size was before.
void Fill(std::vector<float>& out, std::initializer_list<float> values) { out.assign(values); }

// Setters pass the property's present value as the fallback, so a short array leaves the remaining
// components unchanged.
float At(const std::vector<float>& v, size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }

// Channels beyond the array keep their value.
platform::Color Overwrite(platform::Color c, const std::vector<float>& rgba) {
  // Values after the fourth are ignored. An array of {1, 0} changes only r and g.
  for (size_t i = 0; i < rgba.size() && i < 4; ++i) c[static_cast<int>(i)] = rgba[i];
  return c;
}

// Into a caller's buffer, so that a counting label allocates only when its text changes.
std::string_view FormatInto(float value, char (&buf)[64]) {
  // NaN and infinity show as "0". This view points at a literal, while the other returns point
  // into buf, which must therefore outlive the view.
  if (!std::isfinite(value)) return "0";
  double r = std::round(static_cast<double>(value));
  if (r == 0.0) r = 0.0;  // no "-0"
  // The bound stays below the largest long long, about 9.22e18, so the cast cannot overflow.
  if (std::fabs(r) < 9.0e18) {
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r));
    return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
  }
  // The largest float has 39 digits, so with a sign and the terminator it still fits in 64
  // characters.
  const int n = std::snprintf(buf, sizeof buf, "%.0f", r);
  return std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

std::string FormatTweenNumber(float value) {
  char buf[64];
  return std::string(FormatInto(value, buf));
}

// --- node -----------------------------------------------------------------------------------------------

TargetNode::TargetNode(platform::Node* node) {
  // A null node leaves the handle empty, and HasTarget then returns false.
  if (node) m_node = node->Handle();
}

TweenMoveData& TargetNode::GetTargetData(TweenMoveData& data) {
  const platform::Vec2 p = m_node ? m_node->AnchoredPosition() : platform::Vec2{};
  Fill(data.TargetData, {p.x, p.y});
  return data;
}

void TargetNode::SetTargetData(const TweenMoveData& data) {
  platform::Node* n = m_node.get();
  if (!n) return;
  const platform::Vec2 old = n->AnchoredPosition();
  n->SetAnchoredPosition({At(data.TargetData, 0, old.x), At(data.TargetData, 1, old.y)});
}

TweenRotationData& TargetNode::GetTargetData(TweenRotationData& data) {
  Fill(data.TargetData, {m_node ? static_cast<float>(m_node->WorldRotation()) : 0.0f});
  return data;
}

void TargetNode::SetTargetData(const TweenRotationData& data) {
  platform::Node* n = m_node.get();
  if (n && !data.TargetData.empty()) n->SetWorldRotation(data.TargetData[0]);
}

TweenScaleData& TargetNode::GetTargetData(TweenScaleData& data) {
  // A missing node reads as scale 1, its natural size, where position and rotation fall back to 0.
  const platform::Vec2 s = m_node ? m_node->LocalScale() : platform::Vec2{1, 1};
  Fill(data.TargetData, {s.x, s.y});
  return data;
}

void TargetNode::SetTargetData(const TweenScaleData& data) {
  platform::Node* n = m_node.get();
  if (!n) return;
  const platform::Vec2 old = n->LocalScale();
  n->SetLocalScale({At(data.TargetData, 0, old.x), At(data.TargetData, 1, old.y)});
}

// --- image ----------------------------------------------------------------------------------------------

TargetImage::TargetImage(platform::Node* node) : TargetNode(node) {
  // HasTarget follows the node rather than the image, so a node without an image can still be
  // moved, rotated or scaled. The factory checks HasImage before it allows a fade or colour tween.
  if (node) m_image = platform::Ref<platform::Image>::FromRaw(node->GetComponent<platform::Image>());
}

TweenFadeData& TargetImage::GetTargetData(TweenFadeData& data) {
  Fill(data.TargetData, {m_image ? m_image->Alpha() : 1.0f});
  return data;
}

void TargetImage::SetTargetData(const TweenFadeData& data) {
  if (platform::Image* img = m_image.get(); img && !data.TargetData.empty()) img->SetAlpha(data.TargetData[0]);
}

TweenColorData& TargetImage::GetTargetData(TweenColorData& data) {
  const platform::Color c = m_image ? m_image->GetColor() : platform::Color::White();
  Fill(data.TargetData, {c.r, c.g, c.b, c.a});
  return data;
}

void TargetImage::SetTargetData(const TweenColorData& data) {
  // Starts from the present colour, so channels missing from the data survive.
  if (platform::Image* img = m_image.get()) img->SetColor(Overwrite(img->GetColor(), data.TargetData));
}

// --- alpha group ----------------------------------------------------------------------------------------

TargetCanvasGroup::TargetCanvasGroup(platform::Node* node) {
  if (!node) return;
  platform::AlphaGroup* group = node->GetComponent<platform::AlphaGroup>();
  // Building the wrapper can thus change the node, even if no tween is ever played on it.
  if (!group) group = node->AddComponent<platform::AlphaGroup>();
  m_group = platform::Ref<platform::AlphaGroup>::FromRaw(group);
}

TweenFadeData& TargetCanvasGroup::GetTargetData(TweenFadeData& data) {
  Fill(data.TargetData, {m_group ? m_group->Alpha() : 1.0f});
  return data;
}

void TargetCanvasGroup::SetTargetData(const TweenFadeData& data) {
  platform::AlphaGroup* group = m_group.get();
  if (!group || data.TargetData.empty()) return;
  const float alpha = data.TargetData[0];
  group->SetAlpha(alpha);
  // During a fade-in the group stays closed to input at 0.99 and opens only at 1, which the runner
  // delivers by writing the exact end value.
  group->SetInteractable(alpha >= 1.0f);
  group->SetBlocksRaycasts(alpha >= 1.0f);
}

// --- text -----------------------------------------------------------------------------------------------

TargetText::TargetText(platform::Node* node) {
  if (node) m_text = platform::Ref<platform::TextLabel>::FromRaw(node->GetComponent<platform::TextLabel>());
}

TweenFadeData& TargetText::GetTargetData(TweenFadeData& data) {
  Fill(data.TargetData, {m_text ? m_text->Alpha() : 1.0f});
  return data;
}

void TargetText::SetTargetData(const TweenFadeData& data) {
  if (platform::TextLabel* t = m_text.get(); t && !data.TargetData.empty()) t->SetAlpha(data.TargetData[0]);
}

TweenColorData& TargetText::GetTargetData(TweenColorData& data) {
  const platform::Color c = m_text ? m_text->GetColor() : platform::Color::White();
  Fill(data.TargetData, {c.r, c.g, c.b, c.a});
  return data;
}

void TargetText::SetTargetData(const TweenColorData& data) {
  if (platform::TextLabel* t = m_text.get()) t->SetColor(Overwrite(t->GetColor(), data.TargetData));
}

void TargetText::SetTargetData(const TweenNumberData& data) {
  platform::TextLabel* t = m_text.get();
  if (!t || data.TargetData.empty()) return;
  char buf[64];
  const std::string_view text = FormatInto(data.TargetData[0], buf);
  // A count passing from 2.6 to 3.4 reads "3" throughout, so the label is left alone and no string
  // is built.
  if (t->Text() != text) t->SetText(std::string(text));
}

}  // namespace Orvane::Tween
