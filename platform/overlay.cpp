/*
 * Assembles small panels from nodes and components, with OverlayButton turning a click into a
 * callback. MakeRoot registers a scene root with the runtime and returns the live node, which then
 * serves as the parent for the Add functions. Each of those returns the node it attached, so a
 * caller can go on nesting; AddButton itself is a rectangle with a click handler and an optional
 * text child.
 */
#include "platform/overlay.h"

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace platform {

void OverlayButton::OnPointerEvent(const PointerEvent& ev) {
  // Calling an empty std::function throws, so a button with no callback ignores the click.
  if (ev.type == PointerEventType::Click && m_onClick) m_onClick();
}

namespace overlay {

Node* MakeRoot(Runtime& rt, const std::string& name, Color backdrop) {
  Node::Ptr root = Node::Create(name);
  auto scaler = std::make_shared<ScreenScaler>();
  scaler->SetReferenceResolution({1920, 1080});
  root->AddComponent(scaler);
  Node* live = rt.AddSceneRoot(root);
  rt.MarkPersistent(live);
  Node* back = AddRect(live, "Backdrop", {0, 0}, {0, 0}, backdrop);
  // Anchors at opposite corners plus a zero size delta stretch the backdrop over the whole root.
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  return live;
}

Node* AddRect(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color color) {
  Node::Ptr n = Node::Create(name);
  n->SetAnchoredPosition(pos);
  n->SetSizeDelta(size);
  auto image = std::make_shared<Image>();
  image->SetColor(color);
  n->AddComponent(image);
  return parent->AddChild(std::move(n));
}

Node* AddText(Node* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size, float fontSize,
              Color color) {
  Node::Ptr n = Node::Create(name);
  n->SetAnchoredPosition(pos);
  n->SetSizeDelta(size);
  auto label = std::make_shared<TextLabel>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  // The caption stays out of hit testing, so a press on it reaches the button underneath.
  label->SetRaycastTarget(false);
  n->AddComponent(label);
  return parent->AddChild(std::move(n));
}

Node* AddButton(Node* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size, Color color,
                std::function<void()> onClick, float fontSize) {
  Node* button = AddRect(parent, name, pos, size, color);
  auto handler = std::make_shared<OverlayButton>();
  handler->SetOnClick(std::move(onClick));
  button->AddComponent(handler);
  if (!label.empty()) AddText(button, "Label", label, {0, 0}, size, fontSize);
  return button;
}

}  // namespace overlay
}  // namespace platform
