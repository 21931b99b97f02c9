/*
 * Runs a reusable yes/no panel whose setters return the alert, so that calls can be chained. Show
 * wipes the previous use first; the texts and answers are then set, and a press runs its callback
 * and hides the panel.
 */
#include "ui/alert.h"

#include "platform/node.h"

namespace Orvane::UI {

void UIAlert::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_title", m_title);
  platform::Visit(v, "m_desc", m_desc);
  platform::Visit(v, "m_buttonYes", m_buttonYes);
  platform::Visit(v, "m_buttonNo", m_buttonNo);
}

UIAlert& UIAlert::Show(bool flag) {
  Clear();
  if (platform::Node* node = GetNode()) node->SetActive(flag);
  return *this;
}

UIAlert& UIAlert::SetTitle(const std::string& text) {
  if (auto* label = m_title.get()) label->SetText(text);
  return *this;
}

UIAlert& UIAlert::SetDescription(const std::string& text) {
  if (auto* label = m_desc.get()) label->SetText(text);
  return *this;
}

// Clear hides both buttons and binding shows one again, so an alert with only BindYes called
// offers a single button.
UIAlert& UIAlert::BindYes(Callback callback) {
  if (platform::Node* b = m_buttonYes.get()) b->SetActive(true);
  m_callbackYes = std::move(callback);
  return *this;
}

UIAlert& UIAlert::BindNo(Callback callback) {
  if (platform::Node* b = m_buttonNo.get()) b->SetActive(true);
  m_callbackNo = std::move(callback);
  return *this;
}

void UIAlert::OnYes() {
  // The callback is moved out and the member emptied before the call, so a second press during the
  // callback finds nothing to run.
  Callback cb = std::move(m_callbackYes);
  m_callbackYes = nullptr;
  if (cb) cb();
  // Hiding through Show also drops the callback of the answer not chosen.
  Show(false);
}

void UIAlert::OnNo() {
  Callback cb = std::move(m_callbackNo);
  m_callbackNo = nullptr;
  if (cb) cb();
  Show(false);
}

void UIAlert::Clear() {
  SetTitle("");
  SetDescription("");
  m_callbackYes = nullptr;
  m_callbackNo = nullptr;
  if (platform::Node* b = m_buttonYes.get()) b->SetActive(false);
  if (platform::Node* b = m_buttonNo.get()) b->SetActive(false);
}

}  // namespace Orvane::UI
