// A yes/no message panel: title, description and one callback per answer, set anew for each use.
#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"

namespace Orvane::UI {

class UIAlert : public platform::Component {
 public:
  using Callback = std::function<void()>;

  void VisitFields(platform::FieldVisitor& v) override;
  void InitAlert() { Show(false); }
  // Clears texts, callbacks and buttons, then shows or hides the panel; so build an alert after Show(true).
  UIAlert& Show(bool flag);
  UIAlert& SetTitle(const std::string& text);
  UIAlert& SetDescription(const std::string& text);
  UIAlert& BindYes(Callback callback);
  UIAlert& BindNo(Callback callback);
  // Bound to the buttons: run the stored callback once, then hide.
  void OnYes();
  void OnNo();
  void Clear();

  platform::Ref<platform::TextLabel> m_title;
  platform::Ref<platform::TextLabel> m_desc;
  platform::NodeRef m_buttonYes;
  platform::NodeRef m_buttonNo;

 private:
  Callback m_callbackYes;
  Callback m_callbackNo;
};

}  // namespace Orvane::UI
