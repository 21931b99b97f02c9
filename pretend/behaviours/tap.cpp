/*
 * Turns taps and presses on an object into events and runs a board on which taps place pictures.
 * GestureSubscription connects a component to its owner's gesture handler and keeps the listener
 * ids for removal. PtdTappable steps through a list of events, and PtdPressable measures how long
 * a press lasts. On the board, each PtdTapCloneable passes its taps to the PtdTapCloneableCore
 * that registered itself with it at init. The core moves images between two lists, m_items for the
 * free ones and m_released for the placed ones, and undo moves the latest one back.
 */
#include "pretend/behaviours/tap.h"

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/behaviours/particles.h"
#include "pretend/runtime/object.h"
#include "util/math_ext.h"

namespace Orvane::Pretend {

using platform::Node;
using platform::Vec2;

void TapSenderEv::VisitFields(platform::FieldVisitor& v) {
  BaseSenderEv::VisitFields(v);
  platform::Visit(v, "m_sfxs", m_sfxs);
}

// --- gesture subscriptions ---------------------------------------------------------------------------------

GestureSubscription::~GestureSubscription() { Reset(); }

void GestureSubscription::Bind(PtdObject* owner) {
  // Reset comes first because it needs the old owner to reach the handler that holds the old
  // listeners.
  Reset();
  m_owner = platform::Ref<PtdObject>::FromRaw(owner);
  if (owner) owner->InitGestureHandler();
}

// The handler is looked up through the owner each time and not stored, so a destroyed owner gives
// null, not a stale pointer.
UI::CGestureHandler* GestureSubscription::Gestures() const {
  PtdObject* owner = m_owner.get();
  return owner ? owner->Gestures() : nullptr;
}

void GestureSubscription::Reset() {
  // If the owner is gone there is nothing to remove from, and the ids are simply forgotten. An id
  // of 0 means that no listener was added.
  if (UI::CGestureHandler* g = Gestures()) {
    if (m_tap) g->OnTapListeners.Remove(m_tap);
    if (m_startPress) g->OnStartPressListeners.Remove(m_startPress);
    if (m_pressing) g->OnPressingListeners.Remove(m_pressing);
    if (m_endPress) g->OnEndPressListeners.Remove(m_endPress);
    if (m_startSwipe) g->OnStartSwipeListeners.Remove(m_startSwipe);
    if (m_swiping) g->OnSwipingListeners.Remove(m_swiping);
    if (m_endSwipe) g->OnEndSwipeListeners.Remove(m_endSwipe);
  }
  m_tap = m_startPress = m_pressing = m_endPress = m_startSwipe = m_swiping = m_endSwipe = 0;
  m_owner.reset();
}

namespace {

// The handler belongs to the object and may outlive a component adopted from a child node.
template <class C>
void SubscribeTap(GestureSubscription& sub, C* comp) {
  sub.Bind(comp->Owner());
  UI::CGestureHandler* g = sub.Gestures();
  if (!g) return;
  g->SetTappable();
  sub.KeepTap(g->OnTapListeners.Add(platform::WhileAlive(comp, [comp](Vec2 pos) { comp->OnTap(pos); })));
}

}  // namespace

// --- tappable ----------------------------------------------------------------------------------------------

void PtdTappable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_tapData", m_tapData);
  platform::Visit(v, "m_startIdx", m_startIdx, platform::AtLeast(0));
  platform::Visit(v, "m_isPuzzleable", m_isPuzzleable);
  platform::Visit(v, "m_puzzleableIdx", m_puzzleableIdx, platform::AtLeast(0));
  platform::Visit(v, "m_hasNextTapDelay", m_hasNextTapDelay);
  platform::Visit(v, "m_delayTapTime", m_delayTapTime, platform::AtLeast(0));
  platform::Visit(v, "m_tapArea", m_tapArea);
}

void PtdTappable::Validate(std::vector<std::string>& problems) const {
  if (m_tapData.empty()) problems.push_back("m_tapData: a tappable needs at least one state");
}

void PtdTappable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  const int count = static_cast<int>(m_tapData.size());
  // Keeps the start index inside the list: with three states, a start of 5 becomes 2.
  m_idx = m_startIdx >= count ? count - 1 : (m_startIdx < 0 ? 0 : m_startIdx);
  // With no states the line above gives -1, which must not stay as an index.
  if (count == 0) m_idx = 0;
  // A delay left over from before the init does not block the first tap.
  m_tapDelayTimer.reset();
  SubscribeTap(m_subscription, this);
  m_sfxManager = FindSfxManager(sceneStarter);
}

// Restores the saved state by index only; its event is not sent again and its sound is not played.
void PtdTappable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  PtdObject* owner = Owner();
  int saved = 0;
  if (!owner || !owner->ObjectData().TryGetInt(ComponentKey(std::string(SaveKeys::TappableIndex)), saved)) return;
  // A save from content with more states keeps the authored state.
  if (saved >= 0 && saved < static_cast<int>(m_tapData.size())) m_idx = saved;
}

bool PtdTappable::IsTappable() const { return IsActive() && !m_tapDelayTimer; }

void PtdTappable::OnTap(Vec2 screenPos) {
  (void)screenPos;
  if (!IsTappable()) return;
  if (m_tapData.empty()) {
    if (!m_warnedEmpty) {
      Node* node = GetNode();
      WarnContent("tappable " + (node ? node->Path() : std::string()) + " has no states; taps are ignored");
      m_warnedEmpty = true;
    }
    return;
  }
  // The index moves on before the event is sent, so the start state is taken as already shown.
  // With three states and a start of 0, taps send 1, 2, 0; with a single state each tap sends that
  // one.
  m_idx = m_idx + 1 >= static_cast<int>(m_tapData.size()) ? 0 : m_idx + 1;
  const TapSenderEv& entry = m_tapData[static_cast<size_t>(m_idx)];
  if (Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(entry.m_sfxs);
  // Copied before the broadcast, because a listener may change m_idx while the event is being
  // handled; what gets saved is the state this tap chose.
  const int idx = m_idx;
  BroadcastEvent(entry);
  // While this timer exists IsTappable is false; UpdateComponent removes it once it has run out.
  if (m_hasNextTapDelay) m_tapDelayTimer.emplace(m_delayTapTime);
  if (PtdObject* owner = Owner())
    owner->ObjectData().InsertPair(KVData(ComponentKey(std::string(SaveKeys::TappableIndex)), idx));
}

void PtdTappable::UpdateComponent(float dt) {
  if (m_tapDelayTimer && !m_tapDelayTimer->UpdateTimer(dt)) m_tapDelayTimer.reset();
}

// --- pressable ---------------------------------------------------------------------------------------------

void PtdPressable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_duration", m_duration, platform::AtLeast(0));
  platform::Visit(v, "m_hasStartPressEv", m_hasStartPressEv);
  platform::Visit(v, "m_startPressEv", m_startPressEv);
  platform::Visit(v, "m_hasReleaseEv", m_hasReleaseEv);
  platform::Visit(v, "m_releaseEv", m_releaseEv);
  platform::Visit(v, "m_hasExceedEv", m_hasExceedEv);
  platform::Visit(v, "m_exceedDurationEv", m_exceedDurationEv);
  platform::Visit(v, "m_tapArea", m_tapArea);
  platform::Visit(v, "m_isAdditive", m_isAdditive);
}

void PtdPressable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  m_subscription.Bind(Owner());
  // Without a handler no press arrives, but the timer below is still created.
  if (UI::CGestureHandler* g = m_subscription.Gestures()) {
    g->SetPressable();
    const uint64_t start = g->OnStartPressListeners.Add(platform::WhileAlive(this, [this] { OnStartPress(); }));
    const uint64_t pressing =
        g->OnPressingListeners.Add(platform::WhileAlive(this, [this](float dt) { OnPressing(dt); }));
    const uint64_t end = g->OnEndPressListeners.Add(platform::WhileAlive(this, [this](float) { OnEndPress(); }));
    m_subscription.KeepPress(start, pressing, end);
  }
  m_timer.emplace(m_duration);
}

void PtdPressable::OnStartPress() {
  if (IsActive() && m_hasStartPressEv) BroadcastEvent(m_startPressEv);
}

// In additive mode press time adds up over several presses and the event comes at most once per
// init: with a duration of 3, presses of 1 and 2 seconds reach it together. Otherwise the timer
// starts over after each event, so one hold of 7 seconds sends it twice.
void PtdPressable::OnPressing(float dt) {
  if (!m_timer) return;
  if (m_timer->UpdateTimer(dt)) return;
  // The timer is dropped or rewound before the broadcast, so a listener finds it ready. This
  // happens while the component is inactive too, and then no event is sent.
  if (m_isAdditive)
    m_timer.reset();
  else
    m_timer->Reset();
  if (IsActive() && m_hasExceedEv) BroadcastEvent(m_exceedDurationEv);
}

void PtdPressable::OnEndPress() {
  // In additive mode the time gathered so far is kept for the next press.
  if (!m_isAdditive && m_timer) m_timer->Reset();
  // Sent on release whether or not the duration was exceeded.
  if (IsActive() && m_hasReleaseEv) BroadcastEvent(m_releaseEv);
}

// --- sticker board area ------------------------------------------------------------------------------------

void PtdTapCloneable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_clonedArea", m_clonedArea);
}

void PtdTapCloneable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  SubscribeTap(m_subscription, this);
  Node* node = GetNode();
  m_node = node ? node->Handle() : platform::NodeRef();
  // Pictures land on the area's own node unless another one is set.
  if (!m_clonedArea) m_clonedArea = m_node;
}

// Called by the core during its init; until then a tap on this area does nothing.
void PtdTapCloneable::InitController(PtdTapCloneableCore* controller) { m_controller = controller; }

void PtdTapCloneable::OnTap(Vec2 screenPos) {
  if (!IsActive()) return;
  if (PtdTapCloneableCore* core = m_controller.get()) core->ClonedOnTarget(m_clonedArea.get(), screenPos);
}

// --- sticker board core ------------------------------------------------------------------------------------

void PtdTapCloneableCore::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_tapCloneable", m_tapCloneable);
  platform::Visit(v, "m_isAutoPlacement", m_isAutoPlacement);
  platform::Visit(v, "m_reference", m_reference, platform::Required);
  platform::Visit(v, "m_spriteFolders", m_spriteFolders);
  platform::Visit(v, "m_maxCount", m_maxCount, platform::AtLeast(1));
  platform::Visit(v, "m_particleController", m_particleController);
  platform::Visit(v, "m_cloneEvs", m_cloneEvs);
  platform::Visit(v, "m_undoEvs", m_undoEvs);
  platform::Visit(v, "m_spriteSelectedEv", m_spriteSelectedEv);
  platform::Visit(v, "m_hasClonedEv", m_hasClonedEv);
  platform::Visit(v, "m_clonedEv", m_clonedEv);
  platform::Visit(v, "m_hasUndoneEv", m_hasUndoneEv);
  platform::Visit(v, "m_undoneEv", m_undoneEv);
  platform::Visit(v, "m_allReleasedEv", m_allReleasedEv);
}

void PtdTapCloneableCore::Validate(std::vector<std::string>& problems) const {
  CheckSpriteFolders("m_spriteFolders", m_spriteFolders, problems);
}

void PtdTapCloneableCore::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // The generator has to exist before the start area is drawn at the end of this method.
  m_rand.emplace(MathExtensions::GetRandom());
  Node* node = GetNode();
  m_sprites = LoadSpriteFolders(m_spriteFolders, "sticker board " + (node ? node->Path() : std::string()));
  m_items.clear();
  m_released.clear();
  for (platform::Image* img : MakeImagePool(m_reference.get(), node, m_maxCount)) {
    // Pool images start hidden and are shown one at a time as they are placed.
    if (Node* n = img->GetNode()) n->SetActive(false);
    m_items.push_back(platform::Ref<platform::Image>::FromRaw(img));
  }
  for (auto& area : m_tapCloneable)
    if (PtdTapCloneable* a = area.get()) a->InitController(this);
  m_selectedSprite = nullptr;
  // Auto placement begins at a random area and then goes round. An empty list is handled apart,
  // since there is no index to draw.
  m_activeIndexPlacement = m_tapCloneable.empty()
                               ? 0
                               : MathExtensions::RandRange(*m_rand, 0, static_cast<int>(m_tapCloneable.size()));
}

bool PtdTapCloneableCore::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  // Clone rules come before undo rules, so an event that matches both only selects a picture.
  for (const CloneableEv& c : m_cloneEvs) {
    if (!c.Matches(ev, scope, false)) continue;
    // The event id is the search key for the picture. While no picture is selected, ClonedOnTarget
    // places nothing.
    m_selectedSprite = FindSprite(m_sprites, ev.m_eventId);
    m_selectedMaxSize = c.m_maxSize;
    m_nativeSizeRatio = c.m_nativeSizeRatio;
    // Sent before auto placement, so listeners hear of the selection before they hear of the
    // placed copy.
    BroadcastEvent(m_spriteSelectedEv);
    if (m_isAutoPlacement) AutoPlace();
    return true;
  }
  for (const BaseReceiverEv& u : m_undoEvs) {
    if (!u.Matches(ev, scope, false)) continue;
    // With nothing placed, the undo event still counts as handled but no undone event follows.
    if (!m_released.empty()) {
      platform::Ref<platform::Image> last = m_released.back();
      m_released.pop_back();
      if (platform::Image* img = last.get()) {
        if (Node* n = img->GetNode()) n->SetActive(false);
        // The image goes to the back of the free list, which is where ClonedOnTarget takes from,
        // so it is the next one used.
        m_items.push_back(last);
      }
      if (m_hasUndoneEv) BroadcastEvent(m_undoneEv);
    }
    return true;
  }
  return activated;
}

int PtdTapCloneableCore::RandomSide(float length) {
  // The value is an offset from the middle, so only half the side is available each way: a length
  // of 300 gives a distance of up to 150.
  const int half = static_cast<int>(length / 2.0f);
  Node* node = GetNode();
  int v = MathExtensions::RandRange(*m_rand, 0, half, &m_warnedRange,
                                    "sticker board " + (node ? node->Path() : std::string()) + " placement");
  // A second draw decides the sign, independently of the distance.
  if (MathExtensions::RandRange(*m_rand, 1, 3) == 1) v = -v;
  return v;
}

void PtdTapCloneableCore::AutoPlace() {
  if (m_tapCloneable.empty()) return;
  // The list is a plain field and may have become shorter since the index was last set.
  if (m_activeIndexPlacement >= static_cast<int>(m_tapCloneable.size())) m_activeIndexPlacement = 0;
  PtdTapCloneable* area = m_tapCloneable[static_cast<size_t>(m_activeIndexPlacement)].get();
  Node* target = area ? area->GetClonedArea() : nullptr;
  if (target) {
    const Vec2 size = target->Size();
    const int x = RandomSide(size.x);
    const int y = RandomSide(size.y);
    // Passed as a place inside the target, hence the flag that skips the screen conversion.
    ClonedOnTarget(target, Vec2{static_cast<float>(x), static_cast<float>(y)}, true);
  }
  // Moves on even when the area was missing, so one lost area does not hold up the rest. With
  // three areas and a start of 2, the order is 2, 0, 1.
  m_activeIndexPlacement = (m_activeIndexPlacement + 1) % static_cast<int>(m_tapCloneable.size());
}

// The meaning of pos depends on the flag: an anchored position in the area for auto placement, a
// screen point for a tap. Nothing happens when there is no area, no free image or no selected
// picture.
void PtdTapCloneableCore::ClonedOnTarget(Node* area, Vec2 pos, bool isAutoPlace) {
  if (!area || m_items.empty() || !m_selectedSprite) return;
  platform::Ref<platform::Image> item = m_items.back();
  // Taken out before the node is checked, so an image that no longer exists leaves the pool for
  // good.
  m_items.pop_back();
  platform::Image* img = item.get();
  Node* node = img ? img->GetNode() : nullptr;
  if (!node) return;
  img->SetSprite(m_selectedSprite);
  // Sized after the sprite is set, so that the new picture is the one measured.
  ApplyPictureSize(*img, m_selectedMaxSize, m_nativeSizeRatio);
  node->SetActive(true);
  node->SetParent(area, false);
  node->SetLocalScale({1.0f, 1.0f});
  node->SetAsLastSibling();
  // Set after the change of parent, because an anchored position is relative to the parent.
  node->SetAnchoredPosition(isAutoPlace ? pos : area->ScreenToLocal(pos));
  // The order of this list is the order of undo, the last one placed going first.
  m_released.push_back(item);
  if (m_hasClonedEv) BroadcastEvent(m_clonedEv);
  // Can be sent more than once: with a maximum of 3 it comes with the third picture, and again
  // after an undo followed by a new placement.
  if (static_cast<int>(m_released.size()) == m_maxCount) BroadcastEvent(m_allReleasedEv);
  // The particle node is moved only after the events above, so their listeners still find it at
  // its former place.
  if (PtdParticleController* particles = m_particleController.get())
    if (Node* particleNode = particles->GetNode()) particleNode->SetWorldPosition(node->WorldPosition());
}

}  // namespace Orvane::Pretend
