/*
 * Turns a folder of pictures into a strip that scrolls and can be tapped. InitComponent hooks up
 * the gestures, loads the sprites and calls the subclass's MakeItems, which puts them on nodes and
 * records each node under its picture's name through AddItem. That list, m_items, is what a later
 * tap is compared with. Swipes go to the scroller instead, which UpdateComponent moves on with
 * time. The strip's own node has to be stored before MakeItems runs, because copies are parented
 * to it.
 */
#include "pretend/behaviours/selection.h"

#include <cmath>

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "pretend/behaviours/pictures.h"
#include "pretend/runtime/object.h"
#include "util/image_ext.h"

namespace Orvane::Pretend {

using platform::Node;
using platform::Vec2;

namespace {

// Gives an empty path for a component without a node, so a warning can still be put together.
std::string PathOf(const platform::Component& c) {
  const Node* node = c.GetNode();
  return node ? node->Path() : std::string();
}

}  // namespace

PtdSelectionStrip::PtdSelectionStrip() = default;
PtdSelectionStrip::~PtdSelectionStrip() = default;

void PtdSelectionStrip::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_axis", m_axis);
  platform::Visit(v, "m_limit", m_limit);
  platform::Visit(v, "m_spriteFolder", m_spriteFolder);
  platform::Visit(v, "m_maxSize", m_maxSize, platform::AtLeast(0));
  platform::Visit(v, "m_hasSelectedEv", m_hasSelectedEv);
  platform::Visit(v, "m_senderId", m_senderId);
}

void PtdSelectionStrip::Validate(std::vector<std::string>& problems) const {
  // Equal limits pass the check below: (0, 0) is accepted, while (100, -100) is reported.
  CheckSpriteFolders("m_spriteFolder", {m_spriteFolder}, problems);
  if (m_limit.x > m_limit.y)
    problems.push_back("m_limit: the lowest position " + std::to_string(m_limit.x) + " is above the highest " +
                       std::to_string(m_limit.y));
}

void PtdSelectionStrip::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  Node* own = GetNode();
  m_selectionArea = own ? own->Handle() : platform::Ref<Node>();
  m_scrollable = std::make_unique<UI::CScrollable>(own, m_axis, m_limit);
  // Bind drops the listeners of an earlier init first, so a second init does not make one tap
  // count twice. Without an owner there is no handler, and the strip still shows its pictures but
  // takes no gestures.
  m_subscription.Bind(Owner());
  if (UI::CGestureHandler* g = m_subscription.Gestures()) {
    g->SetTappable();
    g->SetDraggable();
    m_subscription.KeepTap(g->OnTapListeners.Add(platform::WhileAlive(this, [this](Vec2 pos) { OnTap(pos); })));
    m_subscription.KeepSwipe(
        g->OnStartSwipeListeners.Add(platform::WhileAlive(this, [this](const UI::SwipeEventData&) { OnBeginScroll(); })),
        g->OnSwipingListeners.Add(platform::WhileAlive(this, [this](const UI::SwipeEventData& e) { OnScroll(e); })),
        g->OnEndSwipeListeners.Add(platform::WhileAlive(this, [this](const UI::SwipeEventData&) { OnEndScroll(); })));
  }
  // In load order (by name, one picture per name), so that a tie goes to the picture loaded first.
  std::vector<platform::SpriteRef> sprites;
  // Null sprites are dropped here because MakeItems reads the name of each sprite without a check.
  // With no current runtime the list stays empty and MakeItems is still called.
  if (platform::Runtime* rt = platform::Runtime::Current())
    for (platform::SpriteRef& sprite : rt->GetResources().LoadSprites(m_spriteFolder))
      if (sprite) sprites.push_back(std::move(sprite));
  // Entries of an earlier init go before the subclass adds new ones.
  m_items.clear();
  MakeItems(sprites);
}

void PtdSelectionStrip::UpdateComponent(float dt) {
  if (m_scrollable) m_scrollable->UpdateScroll(dt);
}

// Names are not checked for duplicates; Item returns the first match.
void PtdSelectionStrip::AddItem(const std::string& name, Node* node) {
  if (node) m_items.emplace_back(name, node->Handle());
}

void PtdSelectionStrip::ShowPicture(platform::Image& image, const platform::SpriteRef& sprite, float maxSize) {
  image.SetRaycastTarget(false);
  image.SetSprite(sprite);
  // The limit comes after the sprite so that it applies to the new picture; a maxSize of 0 leaves
  // the size alone.
  if (maxSize > 0.0f) ImageExtensions::SetMaxSize(image, maxSize);
}

Node* PtdSelectionStrip::Item(const std::string& name) const {
  for (const auto& [n, node] : m_items)
    if (n == name) return node.get();
  // A null result can also mean that the name was found but its node no longer exists.
  return nullptr;
}

void PtdSelectionStrip::OnTap(Vec2 screenPos) {
  Node* area = m_selectionArea.get();
  if (!area || !IsActive() || m_items.empty()) return;
  const Vec2 local = area->ScreenToLocal(screenPos);
  const std::string* picked = nullptr;
  // Starting from the limit makes one comparison do two jobs. With items 250, 120 and 80 units
  // away, the first is rejected, the second taken and the third replaces it; an item at exactly
  // 200 is not picked.
  float best = kPickDistance;
  for (const auto& [name, ref] : m_items) {
    const Node* node = ref.get();
    if (!node) continue;
    // The item's pivot in the strip's own space, whatever its anchors.
    const Vec2 d = area->ScreenToLocal(node->WorldPosition()) - local;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (dist < best) {
      best = dist;
      picked = &name;
    }
  }
  // A tap with no item in reach sends nothing.
  if (picked && m_hasSelectedEv) BroadcastEvent(BaseSenderEv(m_senderId, *picked));
}

// Unlike OnTap, the three swipe handlers do not ask IsActive, so swipes reach the scroller of an
// inactive strip too.
void PtdSelectionStrip::OnBeginScroll() {
  if (m_scrollable) m_scrollable->OnBeginScroll();
}

void PtdSelectionStrip::OnScroll(const UI::SwipeEventData& e) {
  if (m_scrollable) m_scrollable->OnScroll(e.Delta);
}

void PtdSelectionStrip::OnEndScroll() {
  if (m_scrollable) m_scrollable->OnEndScroll();
}

// --- strip of images ---------------------------------------------------------------------------------------

void PtdSelection::VisitFields(platform::FieldVisitor& v) {
  PtdSelectionStrip::VisitFields(v);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
}

void PtdSelection::MakeItems(const std::vector<platform::SpriteRef>& sprites) {
  const std::vector<platform::Image*> pool =
      MakeImagePool(m_reference.get(), m_selectionArea.get(), static_cast<int>(sprites.size()));
  // The loop is bounded by both lists, since the pool may hold fewer images than were asked for;
  // sprites beyond it are left out.
  for (size_t i = 0; i < pool.size() && i < sprites.size(); ++i) {
    ShowPicture(*pool[i], sprites[i], m_maxSize);
    AddItem(sprites[i]->name, pool[i]->GetNode());
  }
}

// --- strip of containers -----------------------------------------------------------------------------------

void PtdSelectionWithContainer::VisitFields(platform::FieldVisitor& v) {
  PtdSelectionStrip::VisitFields(v);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
}

void PtdSelectionWithContainer::Validate(std::vector<std::string>& problems) const {
  PtdSelectionStrip::Validate(problems);
  // An empty reference is not reported here; the field is already marked as required.
  const Node* ref = m_reference.get();
  if (ref && (ref->ChildCount() == 0 || !ref->Child(0)->GetComponent<platform::Image>()))
    problems.push_back("m_reference: the container's first child needs an image to show the pictures");
}

void PtdSelectionWithContainer::MakeItems(const std::vector<platform::SpriteRef>& sprites) {
  // Cleared before the early return, so an init without pictures leaves no containers of an
  // earlier one.
  m_containers.clear();
  Node* ref = m_reference.get();
  if (!ref || sprites.empty()) return;
  Node* area = m_selectionArea.get();
  platform::Runtime* rt = platform::Runtime::Current();
  // Kept because the first pass renames the reference. With a reference "Box" and pictures cat,
  // dog and fox, the reference becomes "cat", and the copies start as "Box1" and "Box2" before
  // they become "dog" and "fox".
  const std::string refName = ref->Name();
  bool warned = false;
  for (size_t i = 0; i < sprites.size(); ++i) {
    Node* container = ref;
    if (i > 0) {
      // Copies go under the strip, or beside the reference when the strip has no node.
      container = rt ? rt->Instantiate(*ref, area ? area : ref->Parent()) : nullptr;
      // The containers made so far stay in use when a copy fails.
      if (!container) break;
      container->SetName(refName + std::to_string(i));
    }
    platform::Image* img = container->ChildCount() > 0 ? container->Child(0)->GetComponent<platform::Image>() : nullptr;
    if (img) {
      ShowPicture(*img, sprites[i], m_maxSize);
    } else if (!warned) {
      // Warned once per call, not per container. The container is still named and recorded below,
      // so a tap can pick it even without a visible picture.
      WarnContent("selection " + PathOf(*this) + ": the container's first child has no image; pictures are not shown");
      warned = true;
    }
    container->SetName(sprites[i]->name);
    m_containers.push_back(container->Handle());
    AddItem(sprites[i]->name, container);
  }
}

}  // namespace Orvane::Pretend
