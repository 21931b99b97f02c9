/*
 * Lets the player drag scene objects by swiping and decides what follows when they are released or
 * touch something. PtdDraggable subscribes to the object's gesture handler in InitComponent: the
 * start of a swipe marks the object as in action, each further step moves its node, and the end
 * clears the mark and sends the end event. The subclasses override these steps to glide home,
 * judge a drop, lock onto a target, or count rubs and touches. m_hasDragged ties the steps
 * together, so a refused start also disables the base class's move and end. Glides set the same
 * in-action mark and rely on UpdateComponent to advance them and clear it.
 */
#include "pretend/behaviours/drag.h"

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/constants.h"
#include "pretend/runtime/game_controller_interface.h"
#include "tween/chainer.h"
#include "tween/tweens.h"
#include "util/rect_ext.h"

namespace Orvane::Pretend {

namespace {

using platform::Node;
using platform::Vec2;

// Both rectangles are taken against the root, so nodes under different parents can be compared
// directly.
bool Overlaps(const Node& a, const Node& b) {
  return RectExt::Intersects(RectNodeExtensions::RectAgainstRoot(a), RectNodeExtensions::RectAgainstRoot(b));
}

// NaN sizes grow to the threshold as well.
float AtLeast(float v, float min) { return v > min ? v : min; }

// The caller must keep the returned tween and pass it to StepGlide on every update, since nothing
// here advances it. The callback is attached before Start so that it is in place from the first
// step.
std::unique_ptr<Tween::CTweenMove> StartGlide(Node& node, Vec2 to, float duration, Tween::OnCompleteCallback done) {
  auto tween = std::make_unique<Tween::CTweenMove>(&node, to, duration, Tween::Easing::Linear, Tween::TargetType::Node);
  if (done) tween->SetCompleteCallback(std::move(done));
  tween->Start();
  return tween;
}

// Advances a glide; once it has finished it is dropped and the owner is free again.
void StepGlide(std::unique_ptr<Tween::CTweenMove>& tween, PtdObject* owner, float dt) {
  // UpdateTween returns true while the glide is still running, so the lines below run once per
  // glide, on the step that ends it.
  if (!tween || tween->UpdateTween(dt)) return;
  tween.reset();
  if (owner) owner->SetIsInAction(false);
}

}  // namespace

// --- touch area --------------------------------------------------------------------------------------------

void ResizeableImage::Resize() const {
  const platform::Image* reference = m_reference.get();
  const platform::Image* target = m_target.get();
  Node* from = reference ? reference->GetNode() : nullptr;
  Node* to = target ? target->GetNode() : nullptr;
  if (!from || !to) return;
  // Each axis is raised to the threshold separately, so a long thin picture keeps its length and
  // only its thin side grows. The reference itself is left unchanged.
  const Vec2 size = from->Size();
  to->SetSize({AtLeast(size.x, Constants::TapAreaThreshold.x), AtLeast(size.y, Constants::TapAreaThreshold.y)});
}

void ResizeableImage::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "m_reference", m_reference);
  platform::Visit(v, "m_target", m_target);
}

// --- draggable ---------------------------------------------------------------------------------------------

struct PtdDraggable::Subscription {
  // The owner is remembered along with the listener ids, because the ids mean something only to
  // the handler of the object they were added to.
  platform::Ref<PtdObject> owner;
  uint64_t start = 0;
  uint64_t swiping = 0;
  uint64_t end = 0;
};

// Constructor and destructor are defined here because Subscription is complete only in this file,
// and the pointer to it needs the full type for deletion.
PtdDraggable::PtdDraggable() = default;

PtdDraggable::~PtdDraggable() { Unsubscribe(); }

void PtdDraggable::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_hasBeginEv", m_hasBeginEv);
  platform::Visit(v, "m_beginEv", m_beginEv);
  platform::Visit(v, "m_hasEndEv", m_hasEndEv);
  platform::Visit(v, "m_endEv", m_endEv);
  platform::Visit(v, "m_beginDragSfx", m_beginDragSfx);
  platform::Visit(v, "m_endDragSfx", m_endDragSfx);
  platform::Visit(v, "m_tapArea", m_tapArea);
  platform::Visit(v, "m_parentRemains", m_parentRemains);
  platform::Visit(v, "m_siblingRemains", m_siblingRemains);
  platform::Visit(v, "m_onlyHorizontalMove", m_onlyHorizontalMove);
  platform::Visit(v, "m_innerLimitArea", m_innerLimitArea);
  platform::Visit(v, "m_isUsingBorder", m_isUsingBorder);
  platform::Visit(v, "m_border", m_border);
}

void PtdDraggable::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  m_sfxManager = FindSfxManager(sceneStarter);
  PtdObject* owner = Owner();
  Node* root = owner ? owner->RootNode() : nullptr;
  // Set before the early return below, so without an owner the drag target is empty and OnSwiping
  // moves nothing.
  m_dragTarget = root ? root->Handle() : platform::NodeRef();
  if (!owner) return;
  owner->InitGestureHandler();
  UI::CGestureHandler* gestures = owner->Gestures();
  if (!gestures) return;
  gestures->SetDraggable();
  // Drops the listeners of an earlier InitComponent call. Without this, a second call would leave
  // two sets registered and each swipe would move the node twice.
  Unsubscribe();
  // The handler belongs to the object and may outlive a component adopted from a child node.
  m_subscription = std::make_unique<Subscription>();
  m_subscription->owner = platform::Ref<PtdObject>::FromRaw(owner);
  m_subscription->start = gestures->OnStartSwipeListeners.Add(
      platform::WhileAlive(this, [this](const UI::SwipeEventData& e) { OnStartSwipe(e); }));
  m_subscription->swiping = gestures->OnSwipingListeners.Add(
      platform::WhileAlive(this, [this](const UI::SwipeEventData& e) { OnSwiping(e); }));
  m_subscription->end = gestures->OnEndSwipeListeners.Add(
      platform::WhileAlive(this, [this](const UI::SwipeEventData& e) { OnEndSwipe(e); }));
}

void PtdDraggable::Unsubscribe() {
  if (!m_subscription) return;
  // The owner or its handler may already be gone when this runs from the destructor; then there is
  // nothing to remove and only the record is dropped.
  PtdObject* owner = m_subscription->owner.get();
  if (UI::CGestureHandler* gestures = owner ? owner->Gestures() : nullptr) {
    gestures->OnStartSwipeListeners.Remove(m_subscription->start);
    gestures->OnSwipingListeners.Remove(m_subscription->swiping);
    gestures->OnEndSwipeListeners.Remove(m_subscription->end);
  }
  m_subscription.reset();
}

// The in-action mark is what keeps a drag from starting during a glide home, or while anything
// else holds the object.
bool PtdDraggable::CanStartDrag() const {
  const PtdObject* owner = Owner();
  return IsActive() && owner && !owner->IsInAction();
}

void PtdDraggable::OnStartSwipe(const UI::SwipeEventData& e) {
  (void)e;
  if (!CanStartDrag()) return;
  PtdObject* owner = Owner();
  IGameController* controller = GameController();
  // The controller and the begin event come before the node is moved in the tree, so their
  // receivers still find the object under its old parent.
  if (controller) controller->BeginComponentInteraction(owner);
  if (m_hasBeginEv) BroadcastEvent(m_beginEv);
  Node* node = m_dragTarget.get();
  if (!m_parentRemains && node) {
    Node* mainRoot = controller ? controller->MainRoot() : nullptr;
    // The object's logical parent is cleared only if the node really moved, which keeps the object
    // tree and the node tree in step.
    if (mainRoot && node->SetParent(mainRoot, true)) owner->SetParent(nullptr);
  }
  if (!m_siblingRemains && node) node->SetAsLastSibling();
  owner->SetIsInAction(true);
  m_hasDragged = true;
  PlaySfx(m_beginDragSfx);
}

void PtdDraggable::OnSwiping(const UI::SwipeEventData& e) {
  if (!m_hasDragged) return;
  Node* node = m_dragTarget.get();
  if (!node) return;
  Vec2 delta = e.Delta;
  if (m_onlyHorizontalMove) delta.y = 0.0f;
  RectNodeExtensions::SetScaledPos(*node, delta);
  if (m_isUsingBorder) CheckBorder(*node);
  // Runs after the border check, so where the two limits disagree the inner limit decides.
  if (m_innerLimitArea) CheckInnerLimit(*node);
}

void PtdDraggable::OnEndSwipe(const UI::SwipeEventData& e) {
  (void)e;
  if (!m_hasDragged) return;
  PtdObject* owner = Owner();
  if (IGameController* controller = GameController()) controller->ProcessComponentInteraction(owner);
  m_hasDragged = false;
  PlaySfx(m_endDragSfx);
  // After the controllers: this also clears an in-action mark they set.
  if (owner) owner->SetIsInAction(false);
  // Sent last, so receivers find the drag closed and the object free for a new action.
  if (m_hasEndEv) BroadcastEvent(m_endEv);
}

// Keeps the node's edges inside the border rectangle. The two anchored positions are compared as
// they stand, so both nodes need to be measured in the same frame.
void PtdDraggable::CheckBorder(Node& node) const {
  const Node* border = m_border.get();
  if (!border) return;
  Vec2 p = node.AnchoredPosition();
  const float w = node.Size().x / 2.0f;
  const float h = node.Size().y / 2.0f;
  const Vec2 b = border->AnchoredPosition();
  const float bw = border->Size().x / 2.0f;
  const float bh = border->Size().y / 2.0f;
  // Example: a border at x 0 with width 400 and a node of width 100 give bw 200 and w 50. At p.x
  // 180 the right edge is at 230, past 200, so p.x becomes 150.
  if (p.x + w > b.x + bw)
    p.x = b.x + bw - w;
  else if (p.x - w < b.x - bw)
    p.x = b.x - bw + w;
  else if (p.y + h > b.y + bh)
    p.y = b.y + bh - h;
  else if (p.y - h < b.y - bh)
    p.y = b.y - bh + h;
  else
    return;
  node.SetAnchoredPosition(p);
}

// The reverse of CheckBorder: the node must go on covering the inner area, as with a large picture
// moved behind a window. The area's position is not read; it is taken to be centred on the origin
// of the node's anchored position.
void PtdDraggable::CheckInnerLimit(Node& node) const {
  const Node* inner = m_innerLimitArea.get();
  if (!inner) return;
  Vec2 p = node.AnchoredPosition();
  const float w = node.Size().x / 2.0f;
  const float h = node.Size().y / 2.0f;
  const float iw = inner->Size().x / 2.0f;
  const float ih = inner->Size().y / 2.0f;
  // Example: a node of width 600 over an area of width 400 gives w 300 and iw 200, so p.x may run
  // from -100 to 100. At p.x 150 the left edge is at -150, right of -200, and p.x becomes 100. The
  // node must be at least as large as the area, since otherwise no position can cover it.
  if (p.x - w > -iw) p.x = w - iw;
  if (p.y + h < ih) p.y = ih - h;
  if (p.x + w < iw) p.x = iw - w;
  if (p.y - h > -ih) p.y = h - ih;
  node.SetAnchoredPosition(p);
}

Audio::SfxManager* PtdDraggable::SfxManager() const { return m_sfxManager.get(); }

void PtdDraggable::PlaySfx(const Audio::SfxData& sfx) const {
  // Without a manager in the scene the drag works silently.
  if (Audio::SfxManager* manager = m_sfxManager.get()) manager->PlaySound(sfx);
}

void PtdDraggable::PlaySfx(const std::vector<Audio::SfxData>& sfxs) const {
  if (Audio::SfxManager* manager = m_sfxManager.get()) manager->PlaySound(sfxs);
}

// --- snap back ---------------------------------------------------------------------------------------------

PtdDragSnapBack::PtdDragSnapBack() = default;
PtdDragSnapBack::~PtdDragSnapBack() = default;

void PtdDragSnapBack::VisitFields(platform::FieldVisitor& v) {
  PtdDraggable::VisitFields(v);
  platform::Visit(v, "m_checkArea", m_checkArea);
  platform::Visit(v, "m_snapBackDuration", m_snapBackDuration);
  platform::Visit(v, "m_setDefaultEv", m_setDefaultEv);
  platform::Visit(v, "m_snapBackEv", m_snapBackEv);
  platform::Visit(v, "m_successDropEv", m_successDropEv);
}

void PtdDragSnapBack::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdDraggable::InitComponent(sceneStarter, gameController);
  TakeOrigin();
  // Must follow the base call, which sets m_dragTarget. Without an area of its own, the whole
  // dragged node is used for overlap tests.
  if (!m_checkArea) m_checkArea = m_dragTarget;
}

// The stored position is relative to the parent at this moment, so parent and position are always
// taken together. With no parent, SnapBack later does nothing.
void PtdDragSnapBack::TakeOrigin() {
  PtdObject* owner = Owner();
  PtdObject* parent = owner ? owner->Parent() : nullptr;
  m_originParent = platform::Ref<PtdObject>::FromRaw(parent);
  if (Node* node = owner ? owner->RootNode() : nullptr) m_originPos = node->AnchoredPosition();
}

bool PtdDragSnapBack::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  // The base class goes first because the event may switch this component on; the same event can
  // then also match one of the checks below.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (m_setDefaultEv.Matches(ev, scope, false)) {
    TakeOrigin();
    return true;
  }
  if (m_snapBackEv.Matches(ev, scope, false)) {
    StartRoutine(DelaySnapBack());
    return true;
  }
  return activated;
}

// Waits for the next frame, so the object is not moved to another parent in the middle of the
// event call that asked for it.
platform::Routine PtdDragSnapBack::DelaySnapBack() {
  co_await platform::NextFrame();
  SnapBack();
}

void PtdDragSnapBack::OnStartSwipe(const UI::SwipeEventData& e) {
  // PtdDragCol sets the lock when the object has reached a target; the completion of a glide home
  // clears it.
  if (m_lockSwipe) return;
  PtdDraggable::OnStartSwipe(e);
}

void PtdDragSnapBack::OnSwiping(const UI::SwipeEventData& e) {
  if (m_lockSwipe) return;
  PtdDraggable::OnSwiping(e);
}

void PtdDragSnapBack::OnEndSwipe(const UI::SwipeEventData& e) {
  PtdDraggable::OnEndSwipe(e);
  // Also after a refused start: the object then glides back from wherever it stands.
  if (!m_lockSwipe) SnapBack();
}

void PtdDragSnapBack::SnapBack() {
  PtdObject* owner = Owner();
  Node* node = owner ? owner->RootNode() : nullptr;
  PtdObject* parent = m_originParent.get();
  if (!node || !parent) return;
  // Both trees are restored before the glide starts, because m_originPos is only meaningful under
  // the original parent.
  owner->SetParent(parent);
  if (Node* parentNode = parent->RootNode()) node->SetParent(parentNode, true);
  // Set again because the end of the drag has just cleared it. It stays until StepGlide sees the
  // glide finish, so the object cannot be grabbed on its way home.
  owner->SetIsInAction(true);
  // Unlocking on arrival makes an object held by a target draggable again once m_snapBackEv has
  // brought it back.
  m_snapBackTween = StartGlide(*node, m_originPos, m_snapBackDuration, [this] { m_lockSwipe = false; });
}

void PtdDragSnapBack::UpdateComponent(float dt) { StepGlide(m_snapBackTween, Owner(), dt); }

Node* PtdDragSnapBack::CheckArea() const { return m_checkArea.get(); }

// --- drop on a target --------------------------------------------------------------------------------------

PtdDragDrop::PtdDragDrop() = default;
PtdDragDrop::~PtdDragDrop() = default;

void PtdDragDrop::VisitFields(platform::FieldVisitor& v) {
  PtdDraggable::VisitFields(v);
  platform::Visit(v, "m_dropTarget", m_dropTarget);
  platform::Visit(v, "m_snapBackDuration", m_snapBackDuration);
  platform::Visit(v, "m_hasSuccessDropEv", m_hasSuccessDropEv);
  platform::Visit(v, "m_successDropEv", m_successDropEv);
  platform::Visit(v, "m_hasFailDropEv", m_hasFailDropEv);
  platform::Visit(v, "m_failedDropEv", m_failedDropEv);
  platform::Visit(v, "m_snapBackOnSuccess", m_snapBackOnSuccess);
}

void PtdDragDrop::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdDraggable::InitComponent(sceneStarter, gameController);
  PtdObject* owner = Owner();
  PtdObject* parent = owner ? owner->Parent() : nullptr;
  m_originParent = platform::Ref<PtdObject>::FromRaw(parent);
  if (Node* node = owner ? owner->RootNode() : nullptr) m_originPos = node->AnchoredPosition();
  if (!m_dropTarget)
    if (platform::Runtime* rt = platform::Runtime::Current())
      rt->GetLog().Warning(PrintableName() + " has no drop target; every drop misses");
}

void PtdDragDrop::OnEndSwipe(const UI::SwipeEventData& e) {
  // Read before the base call, which clears the flag. A swipe whose start was refused is therefore
  // not judged as a drop.
  const bool wasDragging = m_hasDragged;
  PtdDraggable::OnEndSwipe(e);
  if (wasDragging) JudgeDrop();
}

void PtdDragDrop::JudgeDrop() {
  PtdObject* owner = Owner();
  Node* node = owner ? owner->RootNode() : nullptr;
  if (!node) return;
  const Node* target = m_dropTarget.get();
  if (target && Overlaps(*node, *target)) {
    if (m_hasSuccessDropEv) BroadcastEvent(m_successDropEv);
    if (m_snapBackOnSuccess) Glide();
    return;
  }
  PtdObject* parent = m_originParent.get();
  // A miss by an object that had no parent at init ends here, before the fail event.
  if (!parent) return;
  bool glide = false;
  // A duration of -1 or less means a missed object stays where it was dropped; 0 still sends it
  // home.
  if (m_snapBackDuration > -1.0f) {
    owner->SetParent(parent);
    if (Node* parentNode = parent->RootNode()) node->SetParent(parentNode, true);
    glide = true;
  }
  // Sent between the change of parent and the glide: receivers find the object under its home
  // parent but not yet in action.
  if (m_hasFailDropEv) BroadcastEvent(m_failedDropEv);
  if (glide) Glide();
}

void PtdDragDrop::Glide() {
  PtdObject* owner = Owner();
  Node* node = owner ? owner->RootNode() : nullptr;
  if (!node) return;
  owner->SetIsInAction(true);
  m_snapBackTween = StartGlide(*node, m_originPos, m_snapBackDuration, {});
}

void PtdDragDrop::UpdateComponent(float dt) { StepGlide(m_snapBackTween, Owner(), dt); }

// --- lock onto a target ------------------------------------------------------------------------------------

void PtdDragCol::VisitFields(platform::FieldVisitor& v) {
  PtdDragSnapBack::VisitFields(v);
  platform::Visit(v, "m_dropTargets", m_dropTargets);
}

void PtdDragCol::OnStartSwipe(const UI::SwipeEventData& e) {
  if (m_lockSwipe) return;
  PtdDragSnapBack::OnStartSwipe(e);
}

void PtdDragCol::OnSwiping(const UI::SwipeEventData& e) {
  if (m_lockSwipe) return;
  // Skips the PtdDragSnapBack version, whose only addition is the lock check already made above.
  PtdDraggable::OnSwiping(e);
  const Node* area = CheckArea();
  if (!area) return;
  for (const platform::NodeRef& ref : m_dropTargets) {
    const Node* target = ref.get();
    if (!target || !Overlaps(*area, *target)) continue;
    // Set before the event and before OnEndSwipe, which reads it. When the finger is lifted later,
    // the drag is already closed and the lock still holds, so that call changes nothing.
    m_lockSwipe = true;
    // The event id ends in the name of the target node: with m_eventId "drop_" and a node "Bowl",
    // "drop_Bowl" is sent. Renaming a target node therefore changes the event its receivers must
    // listen for. The first overlapping target in list order wins.
    BroadcastEvent(BaseSenderEv(m_successDropEv.m_senderId, m_successDropEv.m_eventId + target->Name()));
    // Ends the drag now; the lock keeps the glide from starting.
    OnEndSwipe(e);
    return;
  }
}

// --- rubbing over receivers --------------------------------------------------------------------------------

void PtdDragCounterReceiver::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_evExceedCounter", m_evExceedCounter);
  platform::Visit(v, "m_maxCounter", m_maxCounter);
}

void PtdDragCounterReceiver::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  Node* node = GetNode();
  m_rect = node ? node->Handle() : platform::NodeRef();
  m_counter = 0;
  m_isPlaying = false;
}

bool PtdDragCounterReceiver::IncCounter(const std::string& tweenName, PtdDragCounter* dragCounter) {
  // Refusing while the tween plays turns continuous rubbing into one count per playback. With
  // m_maxCounter at 0 every call is refused and the receiver never reports itself done.
  if (!IsActive() || m_counter == m_maxCounter || m_isPlaying) return false;
  // Flag and count are set before the tween starts, because its completion clears the one and
  // reads the other.
  m_isPlaying = true;
  ++m_counter;
  PtdObject* owner = Owner();
  if (Tween::CTweenChainer* tweener = owner ? owner->Tweener() : nullptr) {
    // The drag counter can be destroyed while the tween plays. The Ref only tells whether it still
    // exists; the call goes through the raw pointer.
    const auto counter = platform::Ref<platform::Component>::FromRaw(dragCounter);
    // Without such a tween the completion never comes, so the receiver counts once only.
    tweener->PlayExistingTween({tweenName}, platform::WhileAlive(this, [this, counter, dragCounter] {
      m_isPlaying = false;
      // The limit takes effect when the last tween ends, not when it starts. With m_maxCounter 3,
      // the third rub raises the count to 3, and the receiver switches off and reports only after
      // that playback.
      if (m_counter != m_maxCounter) return;
      SetIsActive(false);
      BroadcastEvent(m_evExceedCounter);
      if (counter) dragCounter->OnCounterDone();
    }));
  }
  return true;
}

void PtdDragCounter::VisitFields(platform::FieldVisitor& v) {
  PtdDragSnapBack::VisitFields(v);
  platform::Visit(v, "m_onAllCounterDoneEv", m_onAllCounterDoneEv);
  platform::Visit(v, "m_targets", m_targets);
  platform::Visit(v, "m_tweenCount", m_tweenCount);
  platform::Visit(v, "m_sfxs", m_sfxs);
}

void PtdDragCounter::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdDragSnapBack::InitComponent(sceneStarter, gameController);
  m_done = false;
  m_counterDone = 0;
}

void PtdDragCounter::OnSwiping(const UI::SwipeEventData& e) {
  if (m_lockSwipe || m_done) return;
  PtdDraggable::OnSwiping(e);
  const Node* area = CheckArea();
  if (!area) return;
  bool counted = false;
  for (const auto& ref : m_targets) {
    PtdDragCounterReceiver* receiver = ref.get();
    const Node* spot = receiver ? receiver->Rect() : nullptr;
    // IncCounter comes last because it changes the receiver; it must run only on a real overlap.
    // Several receivers can count in one step, and they share a single sound.
    if (spot && Overlaps(*spot, *area) && receiver->IncCounter(m_tweenCount, this)) counted = true;
  }
  if (counted) PlaySfx(m_sfxs);
}

void PtdDragCounter::OnEndSwipe(const UI::SwipeEventData& e) {
  // A finished counter stays where it is, and stays in action.
  if (m_lockSwipe || m_done) return;
  PtdDragSnapBack::OnEndSwipe(e);
}

// Called by a receiver when its final tween completes, possibly while the finger is still
// dragging. Setting m_done then stops the movement at once.
void PtdDragCounter::OnCounterDone() {
  ++m_counterDone;
  // Each receiver reports once, so m_targets must list every receiver once and hold no empty
  // entries; otherwise the total is never reached.
  if (m_counterDone != static_cast<int>(m_targets.size())) return;
  SetIsActive(false);
  m_done = true;
  BroadcastEvent(m_onAllCounterDoneEv);
}

// --- touching one target -----------------------------------------------------------------------------------

void PtdDragStay::VisitFields(platform::FieldVisitor& v) {
  PtdDraggable::VisitFields(v);
  platform::Visit(v, "m_target", m_target);
  platform::Visit(v, "m_onCollidingTweenId", m_onCollidingTweenId);
  platform::Visit(v, "m_maxCount", m_maxCount);
  platform::Visit(v, "m_hasExceedMaxEv", m_hasExceedMaxEv);
  platform::Visit(v, "m_onExceedMaxEv", m_onExceedMaxEv);
  platform::Visit(v, "m_hasCounterEv", m_hasCounterEv);
  platform::Visit(v, "m_onIncrementedEv", m_onIncrementedEv);
  platform::Visit(v, "m_hasResetCounterEv", m_hasResetCounterEv);
  platform::Visit(v, "m_onResetCounterEv", m_onResetCounterEv);
}

bool PtdDragStay::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (m_onResetCounterEv.Matches(ev, scope, false)) {
    m_counter = 0;
    return true;
  }
  return activated;
}

void PtdDragStay::OnSwiping(const UI::SwipeEventData& e) {
  PtdDraggable::OnSwiping(e);
  // At the limit the object can still be dragged, but touches no longer play the tween or count
  // until the reset event sets the counter to 0.
  if (m_counter >= m_maxCount) return;
  PtdObject* owner = Owner();
  PtdObject* target = m_target.get();
  const Node* node = owner ? owner->RootNode() : nullptr;
  const Node* targetNode = target ? target->RootNode() : nullptr;
  Tween::CTweenChainer* tweener = target ? target->Tweener() : nullptr;
  if (!node || !targetNode || !tweener || !Overlaps(*node, *targetNode)) return;
  // Staying on the target counts once per playback, not once per swipe step.
  if (tweener->IsTweenPlaying(m_onCollidingTweenId)) return;
  tweener->PlayExistingTween({m_onCollidingTweenId}, {});
  ++m_counter;
  if (m_hasCounterEv) BroadcastEvent(m_onIncrementedEv);
  // With m_maxCount 3, the third touch sends the increment event and then this one, both as the
  // tween starts. The equality test and the check at the top keep it to one event per run up to
  // the limit.
  if (m_hasExceedMaxEv && m_counter == m_maxCount) BroadcastEvent(m_onExceedMaxEv);
}

}  // namespace Orvane::Pretend
