/*
 * Runs the card payment from the dragged card to the change of scene. Init hides the panel; Show
 * opens it and lets UpdatePayment tick the card, the tweens and the closing timer. A card dropped
 * on the machine starts two tweens in a row, and the end of the second sets m_isAbleToPress, which
 * the digit, undo, clean and submit handlers test first. Digits gather as text in m_cur, which
 * OnSubmit compares with m_total as a number. A match locks the keypad and starts the timer that
 * leads to the bag scene.
 */
#include "supermarket/modes/payment_cc.h"

#include <charconv>

#include "platform/node.h"
#include "platform/runtime.h"
#include "supermarket/system/constants.h"
#include "supermarket/system/util.h"
#include "util/rect_ext.h"

namespace Quillberry::Supermarket {

namespace {

using platform::Node;
using platform::Vec2;

constexpr const char* kEmptyDisplay = "$0000.00";
constexpr const char* kThanks = "THANKS";
constexpr platform::Color kTextNormal{0, 0, 0, 1};
constexpr platform::Color kTextWrong{1, 0, 0, 1};

// A whole number written in decimal digits only; the empty text is none.
bool ReadWholeNumber(const std::string& text, long long& out) {
  // from_chars stops at the first character it can't use, so "12a" leaves ptr short of the end and
  // is refused. A value too large for long long sets ec and is refused too.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// --- card --------------------------------------------------------------------------------------------------

QGRCCCard::~QGRCCCard() = default;

// The position at this moment becomes the place a missed card glides back to, so the card must be
// at rest when this runs. Without a node the card stays undraggable.
void QGRCCCard::Init(QGRPaymentCC* controller) {
  m_controller = controller;
  m_node = GetNode();
  if (!m_node) return;
  m_posInit = m_node->AnchoredPosition();
  m_drag.Listen(
      *this, *m_node, [this](const Orvane::UI::SwipeEventData& e) { OnStartSwipe(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnSwiping(e); },
      [this](const Orvane::UI::SwipeEventData& e) { OnEndSwipe(e); });
  m_isDraggable = true;
}

void QGRCCCard::UpdateCard(float dt) {
  if (m_node) m_drag.Step(dt);
}

void QGRCCCard::OnStartSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (m_controller) m_controller->OnStartSwipe();
  if (m_node) m_node->SetLocalScale({1.0f, 1.0f});
}

void QGRCCCard::OnSwiping(const Orvane::UI::SwipeEventData& e) {
  if (!m_isDraggable || !m_node) return;
  DragGlide::Follow(*m_node, e);
}

void QGRCCCard::OnEndSwipe(const Orvane::UI::SwipeEventData& e) {
  (void)e;
  if (!m_isDraggable || !m_node) return;
  // IsCardInMachine is more than a test: a hit already plays the sound and starts the insert
  // tweens. Dragging is then switched off, so a later release returns early above and can't insert
  // the card twice.
  const bool inserted = m_controller && m_controller->IsCardInMachine(this);
  m_isDraggable = !inserted;
  if (!inserted) m_drag.GlideTo(*m_node, m_posInit, m_durationBackToInitPos);
}

platform::Rect QGRCCCard::Rect() const {
  if (!m_node) return {};
  const Vec2 centre = m_node->WorldPosition();
  // A card node of 50 by 30 gives 400 by 240, still in canvas units; IsCardInMachine applies the
  // screen scale afterwards.
  const Vec2 size = m_node->Size() * 8.0f;
  return {centre.x, centre.y, size.x, size.y};
}

// --- key ---------------------------------------------------------------------------------------------------

QGRPaymentKey::~QGRPaymentKey() = default;

void QGRPaymentKey::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_number", m_number);
}

void QGRPaymentKey::InitPaymentKey(QGRPaymentCC* controller) {
  m_controller = controller;
  if (m_tapHandler || !GetNode()) return;
  m_tapHandler = std::make_unique<Orvane::UI::CGestureHandler>(GetNode());
  m_tapHandler->SetTappable();
  m_tapHandler->OnTapListeners.Add([this](Vec2 pos) { OnTap(pos); });
}

void QGRPaymentKey::OnTap(Vec2 pos) {
  (void)pos;
  if (m_controller) m_controller->OnTapKeyNumber(m_number);
}

// --- machine -----------------------------------------------------------------------------------------------

void QGRPaymentCC::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_card", m_card);
  platform::Visit(v, "m_machine", m_machine);
  platform::Visit(v, "m_cardPlace", m_cardPlace);
  platform::Visit(v, "m_txtDisplay", m_txtDisplay);
  platform::Visit(v, "m_isForceCorrect", m_isForceCorrect);
}

void QGRPaymentCC::Init(QGRSystem* system, Orvane::Audio::SfxManager* sfxManager) {
  (void)system;
  m_sfxManager = sfxManager;
  Node* node = GetNode();
  if (!node) return;
  m_keys = node->GetComponentsInChildren<QGRPaymentKey>(true);
  for (QGRPaymentKey* key : m_keys) key->InitPaymentKey(this);
  if (QGRCCCard* card = m_card.get()) card->Init(this);
  SetDisplay(kEmptyDisplay);
  m_tweener = std::make_unique<Orvane::Tween::CTweenChainer>();
  m_tweener->Add(node, true);
  m_tweener->PlayExistingTween({m_tweenLoop}, {});
  node->SetActive(false);
}

// The total is kept as text and must be a plain whole number such as "1250" for a typed entry to
// match it, because OnSubmit parses both sides.
void QGRPaymentCC::Show(const std::string& total) {
  if (auto* sfx = m_sfxManager.get()) sfx->StopAudioByName(Constants::SfxVoiceCashCard, false);
  PlaySfx(Constants::SfxSwipeCreditCard);
  if (Node* node = GetNode()) node->SetActive(true);
  m_total = total;
  m_isSelected = true;
}

void QGRPaymentCC::UpdatePayment(float dt) {
  if (!m_isSelected) return;
  if (m_tweener) m_tweener->Update(dt);
  if (QGRCCCard* card = m_card.get()) card->UpdateCard(dt);
  // False from UpdateTimer means the time is up. The timer is dropped before the load is
  // requested, so later frames don't request it again.
  if (m_timerDuration && !m_timerDuration->UpdateTimer(dt)) {
    m_timerDuration.reset();
    if (auto* rt = platform::Runtime::Current()) rt->Scenes().LoadScene(m_sceneBag);
  }
}

void QGRPaymentCC::OnStartSwipe() {
  if (m_tweener) m_tweener->StopTween(m_tweenLoop);
}

bool QGRPaymentCC::IsCardInMachine(QGRCCCard* card) {
  Node* machine = m_machine.get();
  if (!card || !machine) return false;
  // World positions are screen pixels, sizes canvas units: both sizes take the screen's scale, so the card
  // at rest never counts as inserted on a small screen.
  const Vec2 centre = machine->WorldPosition();
  const Vec2 scale = machine->WorldScale();
  const Vec2 size = {machine->Size().x * scale.x, machine->Size().y * scale.y};
  platform::Rect cardRect = card->Rect();
  cardRect.width *= scale.x;
  cardRect.height *= scale.y;
  // A miss leaves here before any sound or tween, so the caller can simply send the card back.
  if (!Orvane::RectExt::Intersects(cardRect, {centre.x, centre.y, size.x, size.y})) return false;
  PlaySfx(Constants::SfxSwipe, 0.7f);
  const platform::Ref<platform::Component> cardRef = platform::Ref<platform::Component>::FromRaw(card);
  PlayThen(m_tweenInsertCC, [this, cardRef] {
    Node* place = m_cardPlace.get();
    if (cardRef && place) cardRef->GetNode()->SetParent(place, true);
    // The keypad opens only after this second tween, so digits can't be typed while the card is
    // still going in.
    PlayThen(m_tweenInsertCCFinish, [this] {
      PlaySfx(Constants::SfxVoiceEnterTotal);
      m_isAbleToPress = true;
    });
  });
  return true;
}

void QGRPaymentCC::OnTapKeyNumber(int number) {
  if (!m_isAbleToPress) return;
  if (number < 0 || number > 9) return;
  // A full entry ignores further digits until something is undone or cleared. Leading zeros are
  // dropped below: tapping 0, 1, 2 leaves "12".
  if (static_cast<int>(m_cur.size()) >= m_maxText) return;
  if (number == 0 && m_cur.empty()) return;
  m_cur += static_cast<char>('0' + number);
  RenderDisplay();
  PlaySfxButton();
}

void QGRPaymentCC::OnUndo() {
  if (!m_isAbleToPress || m_cur.empty()) return;
  m_cur.pop_back();
  RenderDisplay();
  PlaySfxUndoButton();
}

void QGRPaymentCC::OnClean() {
  if (!m_isAbleToPress) return;
  SetDisplay(kEmptyDisplay);
  m_cur.clear();
  PlaySfxUndoButton();
}

void QGRPaymentCC::OnSubmit() {
  if (!m_isAbleToPress) return;
  long long total = 0;
  long long typed = 0;
  // The comparison is by value, and an empty or unreadable side counts as wrong unless
  // m_isForceCorrect skips the parsing. With m_total "1250", tapping 1, 2, 5, 0 gives a match.
  const bool correct =
      m_isForceCorrect || (ReadWholeNumber(m_total, total) && ReadWholeNumber(m_cur, typed) && total == typed);
  if (correct) {
    m_timerDuration.emplace(m_durationThanks);
    SetDisplay(kThanks);
    PlaySfx(Constants::SfxVoiceGreatJob);
    // This also locks the keypad, so a second submit can't restart the timer.
    PlaySfxSubmitButton(true);
  } else {
    // The entry is kept after a wrong submit, so the child can undo digits and try again; the next
    // RenderDisplay turns the text black.
    if (auto* text = m_txtDisplay.get()) text->SetColor(kTextWrong);
    PlaySfxSubmitButton(false);
  }
}

void QGRPaymentCC::SetTotal(int number) { m_total = std::to_string(number); }

void QGRPaymentCC::RenderDisplay() {
  if (auto* text = m_txtDisplay.get()) text->SetColor(kTextNormal);
  SetDisplay(Util::GetDisplayTotal(m_cur, m_maxText));
}

void QGRPaymentCC::PlaySfxButton() { PlaySfx(Constants::SfxButton); }

void QGRPaymentCC::PlaySfxUndoButton() { PlaySfx(Constants::SfxUndoButton); }

void QGRPaymentCC::PlaySfxSubmitButton(bool isCorrectSound) {
  if (isCorrectSound) {
    m_isAbleToPress = false;
    PlaySfx(Constants::SfxSubmitButtonCorrect);
  } else {
    PlaySfx(Constants::SfxSubmitButtonWrong);
  }
}

void QGRPaymentCC::PlaySfx(const char* name, float delay) {
  if (auto* sfx = m_sfxManager.get()) sfx->PlaySound(name, 1, delay);
}

void QGRPaymentCC::PlayThen(const char* id, std::function<void()> then) {
  // If no tween takes over, `then` runs at once, inside the caller. With both insert tweens
  // missing, the keypad is unlocked before IsCardInMachine even returns.
  if (m_tweener && m_tweener->PlayExistingTween({id}, then)) return;
  if (auto* rt = platform::Runtime::Current())
    rt->GetLog().Warning(std::string("card payment : no tween ") + id + ", going on without it");
  then();
}

void QGRPaymentCC::SetDisplay(const std::string& text) {
  if (auto* label = m_txtDisplay.get()) label->SetText(text);
}

}  // namespace Quillberry::Supermarket
