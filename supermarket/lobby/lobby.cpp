/*
 * Runs three separate behaviours of the lobby: passing drags on to another object, showing one
 * random character, and placing gifts on request. The first two do their work in OnStartGame, the
 * character choice relying on InitComponent having counted and hidden the characters before. Gifts
 * wait for a matching event and are found by comparing its id with the names that TemplateName
 * derives from the templates' paths.
 */
#include "supermarket/lobby/lobby.h"

#include <string>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/runtime/object.h"
#include "ui/gesture_handler.h"

namespace Quillberry::Supermarket {

using Orvane::Pretend::BaseSenderEv;
using Orvane::Pretend::EventScope;
using Orvane::Pretend::PtdDraggable;
using Orvane::UI::SwipeEventData;

std::string TemplateName(const platform::TemplateAsset& tmpl) {
  std::string name = tmpl.path;
  // The folder goes first so that a dot in a folder name is not taken for the extension:
  // "pack.v1/bear" gives "bear". Only the last dot cuts, so "gifts/bear.v2.prefab" gives
  // "bear.v2". The root node's name serves when nothing is left, as with a path that ends in a
  // slash.
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  if (name.empty() && tmpl.root) name = tmpl.root->Name();
  return name;
}

// --- lobby gesture handler ----------------------------------------------------------------------------------

void LobbyGestureHandler::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_container", m_container, platform::Required);
}

void LobbyGestureHandler::OnStartGame() {
  Orvane::Pretend::PtdObject* owner = Owner();
  if (!owner) return;
  // The owner's gesture handler has to be created before it is fetched and made draggable.
  owner->InitGestureHandler();
  Orvane::UI::CGestureHandler* gestures = owner->Gestures();
  if (!gestures) return;
  gestures->SetDraggable();
  // The container is held by a checked handle: a street that is gone is simply not moved.
  platform::Ref<PtdDraggable> container = m_container;
  // Each listener holds its own copy of the handle, not `this`; assigning m_container after the
  // start does not redirect the drags.
  gestures->OnStartSwipeListeners.Add([container](const SwipeEventData& e) {
    if (PtdDraggable* c = container.get()) c->OnStartSwipe(e);
  });
  gestures->OnSwipingListeners.Add([container](const SwipeEventData& e) {
    if (PtdDraggable* c = container.get()) c->OnSwiping(e);
  });
  gestures->OnEndSwipeListeners.Add([container](const SwipeEventData& e) {
    if (PtdDraggable* c = container.get()) c->OnEndSwipe(e);
  });
}

// --- customer service ---------------------------------------------------------------------------------------

void CustomerServiceController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_customerService", m_customerService, platform::Required);
  platform::Visit(v, "m_onRandomCustomerServiceEv", m_onRandomCustomerServiceEv);
}

void CustomerServiceController::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                              Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // Fixes the count that OnStartGame uses to index the list, so the list must not get shorter
  // after this. All characters are hidden here so that the draw reveals a single one.
  m_max = static_cast<int>(m_customerService.size());
  for (const platform::NodeRef& ref : m_customerService)
    if (platform::Node* n = ref.get()) n->SetActive(false);
}

void CustomerServiceController::OnStartGame() {
  platform::Runtime* rt = platform::Runtime::Current();
  if (!IsActive() || m_max <= 0 || !rt) return;
  const int chosen = rt->Random().Shared().Range(0, m_max);
  for (int i = 0; i < m_max; ++i) {
    if (i == chosen) {
      if (platform::Node* n = m_customerService[static_cast<size_t>(i)].get()) n->SetActive(true);
      continue;
    }
    // The number is appended to the configured event id. With three characters and index 1 chosen,
    // the ids end in 1 and 3.
    BroadcastEvent(BaseSenderEv(m_onRandomCustomerServiceEv.m_senderId,
                                m_onRandomCustomerServiceEv.m_eventId + std::to_string(i + 1)));
  }
}

// --- gifts --------------------------------------------------------------------------------------------------

void QGRGiftController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onCloneGiftEv", m_onCloneGiftEv);
  platform::Visit(v, "m_giftPlace", m_giftPlace, platform::Required);
  platform::Visit(v, "m_giftList", m_giftList);
}

bool QGRGiftController::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base handles the event first and IsActive is read afterwards, so a change of the active
  // state made there already counts for this event.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive() || !m_onCloneGiftEv.Matches(ev, scope, false)) return activated;
  platform::Runtime* rt = platform::Runtime::Current();
  platform::Node* place = m_giftPlace.get();
  if (rt && place) {
    for (const platform::TemplateRef& gift : m_giftList) {
      if (!gift) continue;
      const std::string name = TemplateName(*gift);
      // An empty name is skipped because it would be found in any id. The match is by substring
      // and the loop goes on after a hit, so an id containing "bearcub" places both a "bear" and a
      // "bearcub" gift.
      if (name.empty() || ev.m_eventId.find(name) == std::string::npos) continue;
      if (platform::Node* copy = rt->Instantiate(gift, place)) {
        copy->SetAnchoredPosition({0.0f, 0.0f});
        copy->SetLocalScale({1.0f, 1.0f});
      }
    }
  }
  // A matching event counts as handled even if no gift was placed.
  return true;
}

}  // namespace Quillberry::Supermarket
