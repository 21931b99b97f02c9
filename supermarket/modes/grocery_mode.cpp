/*
 * Runs a shopping aisle: held arrows scroll the wall, groceries dropped on the cart count down a
 * quota, and reaching zero starts a timer that loads the next scene. InitComponent has to come
 * first, as it settles the quota, sets up racks and arrows and lays out the wall. After that
 * UpdateComponent steps racks, arrows and timer, while Move, EndMove and IsInCart change the
 * shared scroll position, tween flags and remaining count. The event-driven cleaner at the end
 * empties the collected groceries.
 */
#include "supermarket/modes/grocery_mode.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/sfx_manager.h"
#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "supermarket/modes/grocery_arrow.h"
#include "supermarket/modes/grocery_rack.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/qgr_system.h"
#include "tween/chainer.h"
#include "util/math_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::RectNodeExtensions;

namespace {

// Without a current runtime the message is dropped.
void Log(platform::LogLevel level, std::string text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Write(level, std::move(text));
}

}  // namespace

// --- QGRGroceryModeBase --------------------------------------------------------------------------------

void QGRGroceryModeBase::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_bgGroup", m_bgGroup, platform::Required);
  platform::Visit(v, "m_dragLayer", m_dragLayer);
  platform::Visit(v, "m_isUsingFg", m_isUsingFg);
  platform::Visit(v, "m_fgGroup", m_fgGroup);
  platform::Visit(v, "m_isUsingParalax", m_isUsingParalax);
  platform::Visit(v, "m_backLayer", m_backLayer);
  platform::Visit(v, "m_paralaxRatio", m_paralaxRatio);
  platform::Visit(v, "m_cart", m_cart, platform::Required);
  platform::Visit(v, "m_textItemLeft", m_textItemLeft);
  // A quota below 1 never counts down to exactly 0, so the scene could never be left.
  platform::Visit(v, "m_maxItem", m_maxItem, platform::AtLeast(1));
  platform::Visit(v, "m_isRandomMaxItem", m_isRandomMaxItem);
  platform::Visit(v, "m_randomMaxItem", m_randomMaxItem);
  platform::Visit(v, "m_aisleId", m_aisleId);
  platform::Visit(v, "m_isUsingResetTween", m_isUsingResetTween);
  platform::Visit(v, "m_isUsingGetTween", m_isUsingGetTween);
  platform::Visit(v, "m_isUsingUsingStoreSound", m_isUsingUsingStoreSound);
  platform::Visit(v, "m_startSound", m_startSound);
  platform::Visit(v, "m_delayShopSound", m_delayShopSound);
  platform::Visit(v, "m_customFinishSound", m_customFinishSound);
  platform::Visit(v, "m_ignoreAspectRatioScaling", m_ignoreAspectRatioScaling);
}

void QGRGroceryModeBase::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                       Orvane::Pretend::IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_system = QGRSystem::Find();
  m_aisleData = m_system ? m_system->GetAisleData(m_aisleId) : nullptr;
  // The racks carry their own pictures, so the aisle stays playable without its record.
  if (QGRAisleData* data = m_aisleData.get())
    data->InitData();
  else
    Log(platform::LogLevel::Error, "grocery mode : no aisle data for aisle " + m_aisleId);
  // The scene starter is searched for a sound manager only when the system is absent or has none.
  m_sfxManager = m_system && m_system->SfxManager() ? m_system->SfxManager()
                                                       : Orvane::Pretend::FindSfxManager(sceneStarter);
  // Has to be filled before RandomMaxItem, which uses it without a check.
  m_rand.emplace(Orvane::MathExtensions::GetRandom());

  // The default voice is set first so that a random pick can replace it. Both steps come before
  // the racks are set up, because each rack is handed m_maxItem.
  m_maxItemSound = GetStartShopSoundId();
  if (m_isRandomMaxItem) RandomMaxItem();

  platform::Node* own = GetNode();
  // Emptied first, so a repeated init does not list the same racks and arrows twice.
  m_racks.clear();
  m_arrows.clear();
  if (own) {
    for (QGRGroceryRack* rack : own->GetComponentsInChildren<QGRGroceryRack>(true)) {
      rack->InitRack(this, m_cart.get(), m_maxItem);
      m_racks.emplace_back(rack);
    }
    for (QGRGroceryArrow* arrow : own->GetComponentsInChildren<QGRGroceryArrow>(true)) {
      arrow->InitArrow(this);
      m_arrows.emplace_back(arrow);
    }
  }

  LayOut(false);

  m_remainingItem = GetInitialRemainingItem();
  SetItemsLeftText();

  if (m_isUsingUsingStoreSound) {
    PlaySfx(m_startSound, 0.0f);
    PlaySfx(m_maxItemSound, m_delayShopSound);
  } else {
    PlaySfx(m_maxItemSound, 0.2f);
  }

  if (Orvane::Tween::CTweenChainer* tweener = Tweener()) tweener->PlayExistingTween({m_tweenIdled}, {});

  // The customer is optional: without her, scrolling simply stops at the forward end of the wall.
  if (own)
    if (QRGCustomerMover* mover = own->GetComponentInChildren<QRGCustomerMover>(false)) {
      mover->InitCustomerMover(own);
      m_customerMover = mover;
    }
}

void QGRGroceryModeBase::RandomMaxItem() {
  // An empty list keeps the configured quota and its default voice.
  if (m_randomMaxItem.empty()) {
    Log(platform::LogLevel::Warning, "grocery mode : random quota list is empty, keeping " +
                                         std::to_string(m_maxItem) + " items");
    return;
  }
  const int pick = m_rand->Range(0, static_cast<int>(m_randomMaxItem.size()));
  // Quota and voice come from the same entry, so they stay matched.
  m_maxItem = m_randomMaxItem[static_cast<size_t>(pick)].maxItem;
  m_maxItemSound = m_randomMaxItem[static_cast<size_t>(pick)].sfxName;
}

void QGRGroceryModeBase::LayOut(bool keepScroll) {
  platform::Node* own = GetNode();
  platform::Node* wall = m_bgGroup.get();
  platform::Node* fg = m_isUsingFg ? m_fgGroup.get() : nullptr;
  platform::Node* back = m_isUsingParalax ? m_backLayer.get() : nullptr;
  if (wall) {
    const platform::Node* root = own ? own->Root() : wall->Root();
    const float oldLimit = m_moveLimitX;
    m_layoutWidth = RectNodeExtensions::Width(*root);
    // Half of what the wall is wider than the root: a wall of 3000 under a root of 1000 gives a
    // limit of 1000, and x then runs between -1000 and 1000.
    m_moveLimitX = (RectNodeExtensions::Width(*wall) - m_layoutWidth) * 0.5f;
    // Both limits have to be positive: the old one is a divisor, and a negative new one would give
    // clamp a lower bound above its upper bound. Otherwise the layers go back to the start
    // position.
    if (keepScroll && oldLimit > 0.0f && m_moveLimitX > 0.0f) {
      // The same share of the way along the aisle as before, for the new room to scroll in.
      const float ratio = m_moveLimitX / oldLimit;
      // When the limit shrinks from 1000 to 800 the ratio is 0.8, so a layer at 500 lands at 400.
      for (platform::Node* n : {wall, fg, back})
        if (n) RectNodeExtensions::SetX(*n, std::clamp(RectNodeExtensions::X(*n) * ratio, -m_moveLimitX, m_moveLimitX));
    } else {
      const float startX = m_moveLimitX + Constants::BgOffsetX;
      for (platform::Node* n : {wall, fg, back})
        if (n) RectNodeExtensions::SetX(*n, startX);
    }
  }
  if (!m_ignoreAspectRatioScaling) {
    if (platform::Runtime* rt = platform::Runtime::Current()) {
      const platform::Screen& screen = rt->GetScreen();
      // 2400 by 1080 is about 2.22 and counts as wide, 1920 by 1080 is about 1.78 and does not;
      // exactly 2 does not either. The height test avoids a division by zero.
      const bool wide = screen.height > 0 && static_cast<float>(screen.width) / static_cast<float>(screen.height) > 2.0f;
      // Scales are written only when the screen crosses the ratio, not on every layout.
      if (wide != m_squeezed) {
        m_squeezed = wide;
        for (platform::Node* n : {wall, back, fg})
          if (n) n->SetLocalScale({1.0f, wide ? 0.9f : 1.0f});
      }
    }
  }
}

void QGRGroceryModeBase::UpdateComponent(float dt) {
  // A window resized while the aisle is shown.
  if (const platform::Node* wall = m_bgGroup.get()) {
    const platform::Node* own = GetNode();
    const platform::Node* root = own ? own->Root() : wall->Root();
    // Half a unit of slack ignores rounding noise. LayOut stores the new width, so one resize
    // causes one new layout.
    if (std::fabs(RectNodeExtensions::Width(*root) - m_layoutWidth) > 0.5f) {
      LayOut(true);
      if (QRGCustomerMover* mover = m_customerMover.get()) mover->ReLay(GetNode());
    }
  }
  for (const auto& ref : m_racks)
    if (QGRGroceryRack* rack = ref.get()) rack->UpdateRack(dt);
  for (const auto& ref : m_arrows)
    if (QGRGroceryArrow* arrow = ref.get()) arrow->UpdateArrow(dt);
  // A false from UpdateTimer is taken as the end of the wait. The timer is dropped before loading,
  // so the scene is requested once, and the aisle is recorded before it is left.
  if (m_timerNextScene && !m_timerNextScene->UpdateTimer(dt)) {
    m_timerNextScene.reset();
    if (QGRSystem* system = m_system.get()) system->SetSelectedAisle(m_aisleId);
    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(GetNextSceneId());
  }
}

bool QGRGroceryModeBase::IsIntersectWithCart(const IGroceryItem& item) const {
  const platform::Node* cart = m_cart.get();
  if (!cart) return false;
  // World positions are screen pixels while sizes are canvas units: both sizes take the screen's scale, so
  // a grocery at rest on its rack never reaches the cart on a small screen.
  const platform::Node* own = GetNode();
  const platform::Vec2 scale = own ? own->WorldScale() : platform::Vec2{1.0f, 1.0f};
  platform::Rect a = item.Rect();
  platform::Rect b = RectNodeExtensions::RectWorldPos(*cart);
  // Only the sizes are scaled, as x and y are in pixels already: at a scale of 0.5 a grocery 120
  // units wide counts as 60 pixels.
  a.width *= scale.x;
  a.height *= scale.y;
  b.width *= scale.x;
  b.height *= scale.y;
  return Orvane::RectExt::Intersects(a, b);
}

void QGRGroceryModeBase::OnGroceryTapped(IGroceryItem& item) {
  (void)item;
  PlaySfx(Constants::SfxPop, 0.0f);
}

// More than a question: every call that finds an overlap records the grocery and takes one off the
// quota, so it should be made once per dropped item. A false result changes nothing.
bool QGRGroceryModeBase::IsInCart(IGroceryItem& item) {
  if (!IsIntersectWithCart(item)) return false;
  PlaySfx(Constants::SfxItemToCart, 0.0f);
  if (QGRSystem* system = m_system.get()) system->AddCurrentGrocery(m_aisleId, item.Id());
  // Lowered before the text and OnCarted, because both read the new count.
  --m_remainingItem;
  SetItemsLeftText();
  OnCarted();
  // Testing for exactly 0 starts the finish on the one item that completes the quota.
  if (m_remainingItem == 0) SetNextScene();
  if (m_isUsingGetTween) OnCartedAnim();
  return true;
}

void QGRGroceryModeBase::SetItemsLeftText() {
  platform::TextLabel* text = m_textItemLeft.get();
  if (!text) return;
  if (m_remainingItem == 0) {
    text->SetText("Well Done!");
    return;
  }
  text->SetText("Drag " + std::to_string(m_remainingItem) + (m_remainingItem == 1 ? " item" : " items") +
                " into your cart");
}

// Does not load the scene itself. It arms the timer that UpdateComponent steps, which leaves
// m_delayNextScene for the closing voice to be heard. The opening sounds are stopped first so that
// they do not talk over it.
void QGRGroceryModeBase::SetNextScene() {
  for (const auto& ref : m_racks)
    if (QGRGroceryRack* rack = ref.get()) rack->SetDone();
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) {
    if (!m_startSound.empty()) sfx->StopAudioByName(m_startSound, false);
    if (!m_maxItemSound.empty()) sfx->StopAudioByName(m_maxItemSound, false);
  }
  PlaySfx(m_customFinishSound.empty() ? std::string(Constants::SfxVoiceExcellentShop) : m_customFinishSound, 0.0f);
  m_timerNextScene.emplace(m_delayNextScene);
}

void QGRGroceryModeBase::Move(float dt, bool isBackwards) {
  // During the picking animation the wall stands still too, and no movement tween may cut in
  // before that sequence has ended in idle.
  if (m_isPicking) return;
  CheckBGMovement(dt, isBackwards);
  // Set before the tween is requested, because the continuation below reads it when "reset" ends:
  // still held goes on to the move tween, released goes to idle. PlayThen may run that
  // continuation at once.
  m_isMoving = true;
  Orvane::Tween::CTweenChainer* tweener = Tweener();
  if (!tweener || tweener->IsTweenPlaying(m_tweenMoveId)) return;
  if (m_isUsingResetTween) {
    tweener->StopTween(m_tweenIdled);
    // While "reset" runs this asks again every frame; only the first request is played.
    if (!tweener->IsTweenPlaying(m_tweenReset))
      PlayThen(m_tweenReset, [this] {
        if (Orvane::Tween::CTweenChainer* t = Tweener())
          t->PlayExistingTween({m_isMoving ? m_tweenMoveId : m_tweenIdled}, {});
      });
  } else {
    tweener->PlayExistingTween({m_tweenMoveId}, {});
  }
}

void QGRGroceryModeBase::EndMove() {
  Orvane::Tween::CTweenChainer* tweener = Tweener();
  if (m_isUsingResetTween) {
    // Cleared even when there is no tweener, so the flag does not outlast the press.
    m_isMoving = false;
    if (!tweener) return;
    tweener->StopTween(m_tweenMoveId);
    // A "reset" already running ends in "idle" itself, now that moving is over.
    if (!tweener->IsTweenPlaying(m_tweenReset))
      PlayThen(m_tweenReset, [this] {
        if (Orvane::Tween::CTweenChainer* t = Tweener()) t->PlayExistingTween({m_tweenIdled}, {});
      });
  } else if (tweener) {
    tweener->StopTween(m_tweenMoveId);
    tweener->PlayExistingTween({m_tweenIdled}, {});
  }
}

void QGRGroceryModeBase::OnCartedAnim() {
  if (m_isPicking) return;
  Orvane::Tween::CTweenChainer* tweener = Tweener();
  if (!tweener) return;
  // Stays set through the get and reset tweens, so another grocery carted meanwhile is counted but
  // starts no second animation. PlayThen runs the continuation directly when a tween cannot be
  // played, so a missing tween does not leave the flag set.
  m_isPicking = true;
  tweener->StopTween(m_tweenMoveId);
  tweener->StopTween(m_tweenIdled);
  PlayThen(m_tweenGet, [this] {
    PlayThen(m_tweenReset, [this] {
      m_isPicking = false;
      if (Orvane::Tween::CTweenChainer* t = Tweener()) t->PlayExistingTween({m_tweenIdled}, {});
    });
  });
}

void QGRGroceryModeBase::CheckBGMovement(float dt, bool isBackwards) {
  // While the customer is walking she takes the movement in both directions and the wall stays
  // put. Walking back to her start clears her flag, and the following call scrolls the wall again.
  if (QRGCustomerMover* mover = m_customerMover.get(); mover && mover->IsMoving()) {
    mover->Move(dt, isBackwards);
    return;
  }
  platform::Node* wall = m_bgGroup.get();
  if (!wall) return;
  // Forward is negative, since the wall slides left as the view goes on: 0.02 s at a speed of 500
  // gives a step of -10.
  const float step = dt * m_moveSpeed * (isBackwards ? 1.0f : -1.0f);
  const float newX = RectNodeExtensions::X(*wall) + step;
  // A step that would reach a limit is dropped whole, not shortened. With a limit of 1000 and the
  // wall at -995, a step of -10 gives -1005, so the wall stays at -995 and the customer takes
  // over.
  if (newX > -m_moveLimitX && newX < m_moveLimitX) {
    RectNodeExtensions::SetX(*wall, newX);
    // The foreground is given the wall's own x, so the two cannot drift apart while scrolling.
    if (platform::Node* fg = m_isUsingFg ? m_fgGroup.get() : nullptr) RectNodeExtensions::SetX(*fg, newX);
    if (platform::Node* back = m_isUsingParalax ? m_backLayer.get() : nullptr) {
      // The back layer adds a share of the step to its own x: at a ratio of 0.5 it moves 5 while
      // the wall moves 10. It therefore needs its own limit check.
      const float backX = RectNodeExtensions::X(*back) + step * m_paralaxRatio;
      if (backX > -m_moveLimitX && backX < m_moveLimitX) RectNodeExtensions::SetX(*back, backX);
    }
  } else if (newX <= -m_moveLimitX) {
    // Only the forward end sets her walking, and her first step comes with the next call.
    if (QRGCustomerMover* mover = m_customerMover.get()) mover->SetMoving(true);
  }
}

// Null when there is no owner or the owner has no tweener, so callers have to check.
Orvane::Tween::CTweenChainer* QGRGroceryModeBase::Tweener() const {
  Orvane::Pretend::PtdObject* owner = Owner();
  return owner ? owner->Tweener() : nullptr;
}

// Plays a tween and sees that the continuation follows in each case: after the tween just started,
// after one already running under that id, or at once when neither applies. The chains built on it
// rely on this to reach their last step.
void QGRGroceryModeBase::PlayThen(const std::string& id, std::function<void()> then) {
  Orvane::Tween::CTweenChainer* tweener = Tweener();
  // The chainer belongs to the owning object, which may outlive this component.
  const std::function<void()> bound = then ? std::function<void()>(platform::WhileAlive(this, then)) : nullptr;
  if (tweener && tweener->PlayExistingTween({id}, bound)) return;
  if (tweener && tweener->IsTweenPlaying(id)) {
    // Already running on behalf of an earlier request: follow it with this one's continuation.
    tweener->PlayOnly({}, bound);
    return;
  }
  // There is nothing to wait for, so a sequence such as get, reset, idle carries on past a tween
  // the object lacks. The unwrapped function will do here, as this component is still alive during
  // the call.
  if (then) then();
}

void QGRGroceryModeBase::PlaySfx(const std::string& name, float delay) {
  // An empty name means no sound, which lets callers pass optional sound fields unchecked.
  if (name.empty()) return;
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name, 1, delay);
}

// --- QGRGroceryMode ------------------------------------------------------------------------------------

void QGRGroceryMode::VisitFields(platform::FieldVisitor& v) {
  QGRGroceryModeBase::VisitFields(v);
  platform::Visit(v, "m_ladyGoodJob", m_ladyGoodJob);
  platform::Visit(v, "m_postGroceryMode", m_postGroceryMode);
}

void QGRGroceryMode::OnCarted() {
  // IsInCart has lowered the count before this call, so 0 means the last item has just gone in.
  if (m_remainingItem != 0) return;
  Orvane::Pretend::PtdObject* lady = m_ladyGoodJob.get();
  if (!lady) return;
  // Her node is switched on before her tweens start, so that they play on a visible figure.
  if (platform::Node* node = lady->GetNode()) node->SetActive(true);
  if (Orvane::Tween::CTweenChainer* tweener = lady->Tweener()) tweener->PlayExistingAll({});
}

// The one place that picks the exit, so the scene that gets loaded and the one listed by
// SceneExits agree. A value other than Cashier leads to the scanner.
const char* QGRGroceryMode::NextScene() const {
  return m_postGroceryMode == PostGroceryMode::Cashier ? Constants::SceneCashier : Constants::SceneScanner;
}

std::string QGRGroceryMode::GetNextSceneId() { return NextScene(); }

void QGRGroceryMode::SceneExits(std::vector<std::string>& out) const { out.push_back(NextScene()); }

std::string QGRGroceryMode::GetStartShopSoundId() { return Constants::SfxVoiceShopFiveItems; }

// --- QGRGroceryClean -----------------------------------------------------------------------------------

void QGRGroceryClean::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onClearGroceryData", m_onClearGroceryData);
}

void QGRGroceryClean::InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                                    Orvane::Pretend::IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_system = QGRSystem::Find();
}

bool QGRGroceryClean::OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) {
  // The base class sees the event first, so an event that activates this component can also clear
  // the groceries in the same call. When nothing matches, the base's answer is passed on.
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive() || !m_onClearGroceryData.Matches(ev, scope, false)) return activated;
  // Looks the system up again when the reference from init is empty.
  QGRSystem* system = m_system ? m_system.get() : QGRSystem::Find();
  if (system) system->ClearCurrentGroceries();
  return true;
}

}  // namespace Quillberry::Supermarket
