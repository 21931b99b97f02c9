/*
 * Turns swipes and taps on the pieces of the counter into calls to the mode and moves the pieces
 * by its answers. A released bag asks whether the drop counts, glides to the target or back, and
 * keeps the result in flags that decide whether it can be dragged again. The end of an animation,
 * not the drop, tells the mode that a bag is finished, so a bag depends on the mode passing it
 * time. The register gathers digits, hands the price to the mode and locks itself until the mode
 * unlocks it for the next bag.
 */
#include "supermarket/modes/cashier_parts.h"

#include "platform/node.h"
#include "supermarket/modes/cashier_mode.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/util.h"
#include "util/image_ext.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

using Orvane::ImageExtensions;
using Orvane::RectNodeExtensions;
using Orvane::UI::CGestureHandler;
using Orvane::UI::SwipeEventData;
using platform::Vec2;

namespace {

constexpr float kDropGlide = 0.3f;     // seconds back to a rest place or onto a target
constexpr float kSlideAway = 1.0f;     // seconds of the stamped bag's slide off the counter
// Longer than kDropGlide, which starts at the same release: the bag reaches its place in the
// plastic bag after 0.3 seconds and goes on shrinking there for another 0.2.
constexpr float kShrink = 0.5f;        // seconds of the shrinking into the plastic bag
constexpr float kFlash = 0.1f;         // seconds of the selector's highlight, each way
constexpr float kBagPicture = 90.0f;   // canvas units, larger side
constexpr float kSelectorPicture = 65.0f;
constexpr float kStampPicture = 100.0f;

// An empty sprite is still assigned, so the former picture does not linger, but there is then
// nothing to fit to a size. The sprite goes in before the sizing, which has to work on the new
// picture.
void ShowPicture(const platform::Ref<platform::Image>& img, const platform::SpriteRef& sprite, float max) {
  if (!img) return;
  img->SetSprite(sprite);
  if (sprite) ImageExtensions::SetMaxSize(*img.get(), max);
}

// Switches the image's whole node, so anything below it appears and disappears with it.
void SetActive(const platform::Ref<platform::Image>& img, bool active) {
  if (img && img->GetNode()) img->GetNode()->SetActive(active);
}

}  // namespace

// --- unstamped bag ---------------------------------------------------------------------------------------

QGRCashierBag::QGRCashierBag() = default;
QGRCashierBag::~QGRCashierBag() = default;

void QGRCashierBag::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_stamp", m_stamp);
  platform::Visit(v, "m_content", m_content, platform::Required);
  platform::Visit(v, "m_posInit", m_posInit);
  platform::Visit(v, "m_posConveyorEnd", m_posConveyorEnd);
  platform::Visit(v, "m_posOnScan", m_posOnScan);
  platform::Visit(v, "m_posEnd", m_posEnd);
}

// Places the bag at the start of the belt, where it waits until the mode calls SetMoveOnConveyor.
// The last call only hides the stamp mark; the progress flags are not touched by it.
void QGRCashierBag::InitCashierBag(QGRCashierMode* mode, std::string id, platform::SpriteRef sprite) {
  m_controller = mode;
  m_id = std::move(id);
  ShowPicture(m_content, sprite, kBagPicture);
  GetNode()->SetAnchoredPosition(m_posInit);
  m_drag.Listen(
      *this, *GetNode(), [this](const SwipeEventData& e) { OnStartSwipe(e); },
      [this](const SwipeEventData& e) { OnSwiping(e); }, [this](const SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, {});
  SetStamped(false);
}

// Read back from the image, as the bag keeps no copy of its own. The mode uses it for the right
// answer, so the button shows the same picture as the bag.
platform::SpriteRef QGRCashierBag::Sprite() const { return m_content ? m_content->GetSprite() : nullptr; }

void QGRCashierBag::GlideTo(Vec2 to, float duration) {
  m_drag.GlideTo(*GetNode(), to, duration);
}

// Goes past the first line only when Step reports true. The belt and drop glides need nothing
// further; after the slide started by SetStamped, m_hasDone is set and the mode is told. The flag
// is cleared before the call so that the bag reports once.
void QGRCashierBag::UpdateCashierBag(float dt) {
  if (!m_drag.Step(dt)) return;
  if (m_hasDone) {
    m_hasDone = false;
    if (QGRCashierMode* mode = m_controller.get()) mode->OnBagDone();
  }
}

// Begins at the start of the belt wherever the bag was before. While the glide lasts the bag
// cannot be dragged.
void QGRCashierBag::SetMoveOnConveyor(float duration) {
  GetNode()->SetAnchoredPosition(m_posInit);
  m_drag.Glide(*GetNode(), m_posInit, m_posConveyorEnd, duration);
}

// With false it only hides the mark. With true it also ends the bag's turn: it is marked done,
// jumps to its place on the scale in case the drop glide is still running, and slides away for one
// second. UpdateCashierBag then reports it.
void QGRCashierBag::SetStamped(bool flag) {
  SetActive(m_stamp, flag);
  if (!flag) return;
  m_hasDone = true;
  GetNode()->SetAnchoredPosition(m_posOnScan);
  m_drag.Glide(*GetNode(), m_posOnScan, m_posEnd, kSlideAway);
}

// True also guarantees a live mode, which OnEndSwipe relies on. Once weighed, a bag stays fixed
// for good, because nothing resets m_hasScaled.
bool QGRCashierBag::IsDraggable() const {
  // Bags waiting behind the front one may show on wide screens; they stay put until their turn.
  const QGRCashierMode* mode = m_controller.get();
  return !m_drag.IsGliding() && !m_hasScaled && !m_hasDone && mode && mode->IsFrontBag(this);
}

void QGRCashierBag::OnStartSwipe(const SwipeEventData& e) { (void)e; }

void QGRCashierBag::OnSwiping(const SwipeEventData& e) {
  // Tested on every move and not just at the start, so a swipe begun during a glide takes hold of
  // the bag once the glide is over.
  if (IsDraggable()) DragGlide::Follow(*GetNode(), e);
}

void QGRCashierBag::OnEndSwipe(const SwipeEventData& e) {
  (void)e;
  if (!IsDraggable()) return;
  QGRCashierMode* mode = m_controller.get();
  // The mode measures the bag where it was let go, so it has to be asked before the glide starts.
  // A refused bag returns to the end of the belt and can be tried again.
  m_hasScaled = mode->IsBagPlacedOnScale(this);
  GlideTo(m_hasScaled ? m_posOnScan : m_posConveyorEnd, kDropGlide);
}

// --- stamped bag -----------------------------------------------------------------------------------------

QGRCashierBagStamped::QGRCashierBagStamped() = default;
QGRCashierBagStamped::~QGRCashierBagStamped() = default;

void QGRCashierBagStamped::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_content", m_content, platform::Required);
  platform::Visit(v, "m_txtPrice", m_txtPrice, platform::Required);
  platform::Visit(v, "m_posInit", m_posInit);
  platform::Visit(v, "m_posConveyorEnd", m_posConveyorEnd);
  platform::Visit(v, "m_posRegister", m_posRegister);
  platform::Visit(v, "m_posPlasticBag", m_posPlasticBag);
}

// Takes no id, unlike the unstamped bag: in this phase no picture has to be matched to the
// grocery. The price text is left alone until SetRegistered.
void QGRCashierBagStamped::InitCashierBagStamped(QGRCashierMode* mode, platform::SpriteRef sprite) {
  m_controller = mode;
  ShowPicture(m_content, sprite, kBagPicture);
  GetNode()->SetAnchoredPosition(m_posInit);
  m_drag.Listen(
      *this, *GetNode(), [this](const SwipeEventData& e) { OnStartSwipe(e); },
      [this](const SwipeEventData& e) { OnSwiping(e); }, [this](const SwipeEventData& e) { OnEndSwipe(e); });
  m_drag.ListenTap(*this, {});
}

void QGRCashierBagStamped::GlideTo(Vec2 to, float duration) {
  m_drag.GlideTo(*GetNode(), to, duration);
}

void QGRCashierBagStamped::UpdateBag(float dt) {
  // The result of Step is not needed: this bag's turn ends with the shrinking and not with a
  // glide.
  m_drag.Step(dt);
  if (m_tweenScale && !m_tweenScale->UpdateTween(dt)) {
    // Released before the mode is told, so the finished animation cannot report a second time. The
    // mode then takes this bag out of the queue, and its updates stop.
    m_tweenScale.reset();
    if (QGRCashierMode* mode = m_controller.get()) mode->OnInsertToPlasticBag();
  }
}

void QGRCashierBagStamped::SetMoveOnConveyor(float duration) {
  GetNode()->SetAnchoredPosition(m_posInit);
  m_drag.Glide(*GetNode(), m_posInit, m_posConveyorEnd, duration);
}

// Frees the bag for its second drag. The flags go from placed on the register to registered, and
// OnEndSwipe then tests the plastic bag instead of the register.
void QGRCashierBagStamped::SetRegistered(const std::string& price) {
  if (m_txtPrice) m_txtPrice->SetText(price);
  m_isPlacedOnRegister = false;
  m_isRegistered = true;
}

// HasScaled is needed because the stamped bags exist from the start, while the unstamped ones are
// still being weighed. A registered bag passes, as it still has to reach the plastic bag.
bool QGRCashierBagStamped::IsDraggable() const {
  const QGRCashierMode* mode = m_controller.get();
  return !m_drag.IsGliding() && !m_isPlacedOnRegister && !m_isInPlasticBag && mode && mode->HasScaled() &&
         mode->IsFrontBag(this);
}

void QGRCashierBagStamped::OnStartSwipe(const SwipeEventData& e) { (void)e; }

void QGRCashierBagStamped::OnSwiping(const SwipeEventData& e) {
  if (IsDraggable()) DragGlide::Follow(*GetNode(), e);
}

void QGRCashierBagStamped::OnEndSwipe(const SwipeEventData& e) {
  (void)e;
  if (!IsDraggable()) return;
  QGRCashierMode* mode = m_controller.get();
  // First trip, from the belt to the register. An accepted bag is held there until the total key
  // calls SetRegistered; a refused one returns to the end of the belt.
  if (!m_isRegistered) {
    m_isPlacedOnRegister = mode->IsBagPlacedOnRegister(this);
    GlideTo(m_isPlacedOnRegister ? m_posRegister : m_posConveyorEnd, kDropGlide);
    return;
  }
  // Second trip. A missed drop returns to the register and not to the belt, since the price has
  // already been rung up.
  if (!mode->IsPlacedOnPlasticBag(this)) {
    GlideTo(m_posRegister, kDropGlide);
    return;
  }
  // Blocks dragging from here on, also in the time between the end of the glide and the end of the
  // shrinking. The glide and the shrinking run side by side in UpdateBag.
  m_isInPlasticBag = true;
  GlideTo(m_posPlasticBag, kDropGlide);
  m_tweenScale = std::make_unique<Orvane::Tween::CTweenScale>(GetNode(), Vec2{0.0f, 0.0f}, kShrink, 0.0f,
                                                                Orvane::Tween::Easing::Linear,
                                                                Orvane::Tween::TargetType::Node);
  m_tweenScale->Start();
}

// --- picture button --------------------------------------------------------------------------------------

QGRCashierSelector::QGRCashierSelector() = default;
QGRCashierSelector::~QGRCashierSelector() = default;

void QGRCashierSelector::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_highlight", m_highlight);
  platform::Visit(v, "m_content", m_content, platform::Required);
}

// Stays hidden until SetData gives it a grocery, so it cannot be tapped without an id.
void QGRCashierSelector::InitSelector(QGRCashierMode* mode) {
  m_controller = mode;
  m_tapHandler = std::make_unique<CGestureHandler>(GetNode());
  m_tapHandler->SetTappable();
  m_tapHandler->OnTapListeners.Add([this](Vec2 pos) { OnTap(pos); });
  Show(false);
}

// The same buttons serve one bag after another, so this replaces the former id and picture and
// shows the button again after OnSelectorTapped has hidden it.
void QGRCashierSelector::SetData(const std::string& id, const platform::SpriteRef& sprite) {
  Show(true);
  m_id = id;
  ShowPicture(m_content, sprite, kSelectorPicture);
}

void QGRCashierSelector::Show(bool flag) { GetNode()->SetActive(flag); }

// Dropping the finished highlight also makes the button tappable again, as OnTap ignores taps
// while one exists. The mode calls this for hidden buttons too, so a highlight cut off by a right
// answer still runs out.
void QGRCashierSelector::UpdateSelector(float dt) {
  if (m_tweenHighlight && !m_tweenHighlight->UpdateTween(dt)) m_tweenHighlight.reset();
}

void QGRCashierSelector::OnTap(Vec2 pos) {
  (void)pos;
  // One tap counts per highlight, about 0.2 seconds there and back, which keeps quick repeated
  // taps from being judged several times. Without a highlight image there is no such pause.
  if (m_tweenHighlight) return;
  if (m_highlight) {
    m_tweenHighlight = std::make_unique<Orvane::Tween::CTweenFade>(
        m_highlight->GetNode(), 1.0f, kFlash, Orvane::Tween::LoopData(1, Orvane::Tween::Loop::Yoyo), 0.0f,
        Orvane::Tween::Easing::Linear, Orvane::Tween::TargetType::Image);
    m_tweenHighlight->Start();
  }
  if (QGRCashierMode* mode = m_controller.get()) mode->OnSelectorTapped(m_id);
}

// --- stamp -----------------------------------------------------------------------------------------------

QGRCashierStamp::QGRCashierStamp() = default;
QGRCashierStamp::~QGRCashierStamp() = default;

void QGRCashierStamp::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_img", m_img);
  platform::Visit(v, "m_initSprite", m_initSprite);
  platform::Visit(v, "m_draggingSprite", m_draggingSprite);
}

// The position is read before any drag can change it, since every release sends the stamp back
// there. It stays hidden until the right picture has been tapped.
void QGRCashierStamp::InitCashierStamp(QGRCashierMode* mode) {
  m_controller = mode;
  m_initPos = GetNode()->AnchoredPosition();
  m_drag.Listen(
      *this, *GetNode(), [this](const SwipeEventData& e) { OnStartSwipe(e); },
      [this](const SwipeEventData& e) { OnSwiping(e); }, [this](const SwipeEventData& e) { OnEndSwipe(e); });
  Show(false);
}

void QGRCashierStamp::Show(bool flag) { GetNode()->SetActive(flag); }

void QGRCashierStamp::ShowSprite(const platform::SpriteRef& sprite) { ShowPicture(m_img, sprite, kStampPicture); }

void QGRCashierStamp::OnStartSwipe(const SwipeEventData& e) {
  (void)e;
  ShowSprite(m_draggingSprite);
}

// Needs no test like that of the bags: the mode shows the stamp only when there is a weighed bag
// to stamp.
void QGRCashierStamp::OnSwiping(const SwipeEventData& e) { DragGlide::Follow(*GetNode(), e); }

// Picture and place are restored before the mode is told, because the mode may hide the stamp. It
// is then already at home when it is shown for the next bag. The answer is not needed, as the
// stamp goes home either way.
void QGRCashierStamp::OnEndSwipe(const SwipeEventData& e) {
  (void)e;
  ShowSprite(m_initSprite);
  GetNode()->SetAnchoredPosition(m_initPos);
  if (QGRCashierMode* mode = m_controller.get()) mode->IsStampPlacedOnBag();
}

// --- register keys ---------------------------------------------------------------------------------------

QGRCashierRegisterKey::QGRCashierRegisterKey() = default;
QGRCashierRegisterKey::~QGRCashierRegisterKey() = default;

void QGRCashierRegisterKey::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_isNumeric", m_isNumeric);
  platform::Visit(v, "m_number", m_number);
  platform::Visit(v, "m_isOther", m_isOther);
  platform::Visit(v, "m_otherType", m_otherType);
}

// The number is checked for numeric keys only; on other keys it has no effect.
void QGRCashierRegisterKey::Validate(std::vector<std::string>& problems) const {
  if (m_isNumeric && (m_number < 0 || m_number > 9))
    problems.push_back("m_number " + std::to_string(m_number) + " is not a digit");
}

void QGRCashierRegisterKey::InitKey(QGRCashierRegister* owner) {
  m_register = owner;
  m_tapHandler = std::make_unique<CGestureHandler>(GetNode());
  m_tapHandler->SetTappable();
  m_tapHandler->OnTapListeners.Add([this](Vec2 pos) { OnTap(pos); });
  m_tweener.Add(GetNode(), true);
}

void QGRCashierRegisterKey::UpdateKey(float dt) { m_tweener.Update(dt); }

// The blinking is stopped first when switching off, so that it does not go on beside the animation
// that restores the key.
void QGRCashierRegisterKey::SetBlink(bool flag) {
  if (flag) {
    m_tweener.PlayExistingTween({m_tweenBlinkId}, {});
    return;
  }
  m_tweener.Stop();
  m_tweener.PlayExistingTween({m_tweenUnblinkId}, {});
}

void QGRCashierRegisterKey::OnTap(Vec2 pos) {
  (void)pos;
  // Played before anything is decided, so a key reacts to the finger even while the register is
  // locked.
  m_tweener.PlayExistingTween({m_tweenTapId}, {});
  QGRCashierRegister* owner = m_register.get();
  if (!owner) return;
  // Numeric wins when both kinds are set on one key. A key that is neither a digit nor the total
  // only plays its animation.
  if (m_isNumeric)
    owner->OnTapKeyNumber(m_number);
  else if (m_isOther && m_otherType == CahierKeyType::Total)
    owner->OnTapKeyTotal(this);
}

// --- register --------------------------------------------------------------------------------------------

void QGRCashierRegister::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_txtDisplay", m_txtDisplay);
}

// Each key gets a way back to this register, through which its taps arrive. The sound manager and
// the mode are stored first.
void QGRCashierRegister::InitCashierRegister(Orvane::Audio::SfxManager* sfxManager, QGRCashierMode* mode) {
  m_sfxManager = sfxManager;
  m_controller = mode;
  m_registerKeys = GetNode()->GetComponentsInChildren<QGRCashierRegisterKey>(true);
  for (QGRCashierRegisterKey* key : m_registerKeys) key->InitKey(this);
}

// Runs whether or not the keys are unlocked, so that tap and blink animations can finish after the
// total has locked them.
void QGRCashierRegister::UpdateCashierRegister(float dt) {
  for (QGRCashierRegisterKey* key : m_registerKeys) key->UpdateKey(dt);
}

void QGRCashierRegister::PlaySfx(const char* name) {
  if (Orvane::Audio::SfxManager* sfx = m_sfxManager.get()) sfx->PlaySound(name);
}

// Ignored while locked or full. A leading zero is dropped: tapping 0, 5, 0 gives "50".
void QGRCashierRegister::OnTapKeyNumber(int number) {
  if (!m_isTappable || HasMaxed()) return;
  if (number < 0 || number > 9) return;
  if (number == 0 && m_text.empty()) return;
  // Digit characters follow one another, so 7 becomes '7'. SetTotal turns them back the same way.
  m_text += static_cast<char>('0' + number);
  RenderDisplay();
  PlaySfx(Constants::SfxCashierButton);
  if (!HasMaxed()) return;
  for (QGRCashierRegisterKey* key : m_registerKeys)
    if (key->m_isOther && key->m_otherType == CahierKeyType::Total) {
      // Reached only by the digit that fills the display, as later ones are refused at the top.
      // The first total key found starts to blink, to show that it comes next.
      key->SetBlink(true);
      break;
    }
}

void QGRCashierRegister::OnTapKeyTotal(QGRCashierRegisterKey* key) {
  if (!m_isTappable || !HasRegistered()) return;
  if (key) key->SetBlink(false);
  // Read before SetTotal clears both the text and the display. Without a display the same
  // formatting is applied to the digits directly, so the bag still gets its price.
  const std::string price = m_txtDisplay ? m_txtDisplay->Text() : Util::GetDisplayTotal(m_text, m_maxText);
  if (QGRCashierMode* mode = m_controller.get()) mode->OnBagRegistered(price);
  SetTotal();
  PlaySfx(Constants::SfxSubmitButtonCorrect);
}

void QGRCashierRegister::RenderDisplay() {
  if (m_txtDisplay) m_txtDisplay->SetText(Util::GetDisplayTotal(m_text, m_maxText));
}

// Adds the typed amount to the running total, then empties the entry and locks the keys until the
// next bag lies on the register. For "250" the value grows from 2 to 25 to 250.
void QGRCashierRegister::SetTotal() {
  int typed = 0;
  for (char c : m_text) typed = typed * 10 + (c - '0');
  m_total += typed;
  m_text.clear();
  if (m_txtDisplay) m_txtDisplay->SetText("");
  m_isTappable = false;
}

}  // namespace Quillberry::Supermarket
