/*
 * Plays particle effects made from copies of a template node, driven by game events. A controller
 * builds its particles at init, starts them on an event and steps them in its update. A particle
 * waits out a delay, shows, moves and hides, then loops or reports back; the last report switches
 * the controller's node off. The concrete particles differ in their ranges, reset and movement. A
 * second controller turns its particles on a circle until it is stopped. The pool user picks a
 * controller whose node is inactive, so that flag doubles as the free mark.
 */
#include "pretend/behaviours/particles.h"

#include <cmath>

#include "platform/node.h"
#include "platform/runtime.h"
#include "pretend/behaviours/audio_lookup.h"
#include "pretend/runtime/object.h"
#include "tween/tweens.h"
#include "util/math_ext.h"

namespace Orvane::Pretend {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Both log helpers drop the text when no runtime is current.
void LogInfo(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Info(text);
}

void LogWarning(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

// Half of v rounded to the nearest integer, halves to even.
int HalfRounded(float v) { return static_cast<int>(std::nearbyint(v / 2.0f)); }
int Rounded(float v) { return static_cast<int>(std::nearbyint(v)); }

// The earliest match in list order, or null. The pointer refers into `evs`, so it is valid only as
// long as that list is unchanged.
template <class T>
const BaseReceiverEv* FirstMatch(const std::vector<T>& evs, const BaseSenderEv& ev, EventScope scope) {
  for (const T& e : evs)
    if (e.Matches(ev, scope, false)) return &e;
  return nullptr;
}

// Copies of the template (the template itself first) under `parent`, named "particle" + index, ignoring touches.
std::vector<platform::Node*> MakeParticleNodes(platform::Node* tmpl, platform::Node* parent, int total) {
  std::vector<platform::Node*> out;
  platform::Runtime* rt = platform::Runtime::Current();
  if (!tmpl || !parent || total <= 0) return out;
  // Reparenting the template under itself or its own descendant would make a loop in the node
  // tree, so this case ends with an empty list.
  if (tmpl == parent || tmpl->IsAncestorOf(parent)) {
    LogWarning("particle template " + tmpl->Path() + " contains its controller; no particles made");
    return out;
  }
  tmpl->SetParent(parent, false);
  for (int i = 0; i < total; ++i) {
    // Index 0 uses the template itself, so `total` nodes need only total - 1 copies. A failed copy
    // ends the loop, and callers must expect a shorter list than they asked for.
    platform::Node* node = i == 0 ? tmpl : (rt ? rt->Instantiate(*tmpl, parent) : nullptr);
    if (!node) break;
    node->SetName("particle" + std::to_string(i));
    if (auto* image = node->GetComponent<platform::Image>()) image->SetRaycastTarget(false);
    out.push_back(node);
  }
  return out;
}

}  // namespace

void ParticleRangeCustomization::VisitFields(platform::FieldVisitor& v) {
  platform::Visit(v, "min", min);
  platform::Visit(v, "max", max);
}

// --- particle base -----------------------------------------------------------------------------------------

void PtdParticle::BindNode(platform::Node* node) {
  // A null node clears both handles. A node without an image is kept, but then alpha reads as 0
  // and setting it does nothing.
  m_node = node ? node->Handle() : platform::Ref<platform::Node>();
  m_image = platform::Ref<platform::Image>::FromRaw(node ? node->GetComponent<platform::Image>() : nullptr);
}

// The derived InitParticle methods set the controller, fade rate and ranges before calling this,
// because it ends in ResetParticle, which draws from those ranges. The random source is filled
// before that call too, as the resets return early without one.
void PtdParticle::InitParticle(PtdParticleController* controller, platform::Node* area) {
  m_controller = controller;
  m_area = area ? area->Handle() : platform::Ref<platform::Node>();
  m_rand.emplace(MathExtensions::GetRandom());
  m_speedX = m_speedY = m_speedR = 0.0f;
  m_isPlaying = m_isShowing = m_isHiding = false;
  if (platform::Node* node = m_node.get()) node->SetActive(false);
  ResetParticle();
}

// An empty range gives its own bound without touching the random source: with no area, PtdConfetti
// asks for Draw(0, 0) and gets 0. The controller's warned flag is handed on, so its particles
// share one.
int PtdParticle::Draw(int min, int maxExcl) {
  if (min == maxExcl) return min;
  if (!m_rand) m_rand.emplace(MathExtensions::GetRandom());
  return MathExtensions::RandRange(*m_rand, min, maxExcl, m_controller ? m_controller->RangeWarned() : nullptr,
                                   "particle range");
}

float PtdParticle::Alpha() const {
  platform::Image* image = m_image.get();
  return image ? image->Alpha() : 0.0f;
}

void PtdParticle::SetAlpha(float a) {
  if (platform::Image* image = m_image.get()) image->SetAlpha(a);
}

platform::Vec2 PtdParticle::AreaSize() const {
  platform::Node* area = m_area.get();
  return area ? area->Size() : platform::Vec2{};
}

// A range set on the controller wins over the particle type's default. m_controller must therefore
// be assigned before this call, or the default stays.
void PtdParticle::SetShowDelay(ParticleRangeCustomization defaultRange) {
  m_showDelay = defaultRange;
  if (m_controller && !m_controller->ShowDelay().IsUnset()) m_showDelay = m_controller->ShowDelay();
}

// The axes are overridden separately, so a controller may set one range and leave the other at the
// type's default.
void PtdParticle::SetSpeed(ParticleRangeCustomization defaultRangeSpeedX, ParticleRangeCustomization defaultRangeSpeedY) {
  m_speedXRange = defaultRangeSpeedX;
  m_speedYRange = defaultRangeSpeedY;
  if (!m_controller) return;
  if (!m_controller->SpeedXRange().IsUnset()) m_speedXRange = m_controller->SpeedXRange();
  if (!m_controller->SpeedYRange().IsUnset()) m_speedYRange = m_controller->SpeedYRange();
}

// Begins a run, both at the controller's start and on each loop. The delay range counts hundredths
// of a second: a draw of 250 waits 2.5 s.
void PtdParticle::OnInitTimerShow() {
  ResetParticle();
  SetAlpha(0.0f);
  m_timer.emplace(static_cast<float>(Draw(m_showDelay)) / 100.0f);
}

// The timer goes first, so a particle whose delay runs out is shown and moved in the same update.
// Hiding comes before moving, so a particle that finishes its fade here is no longer moved.
void PtdParticle::UpdateParticle(float dt) {
  if (m_timer) UpdateTimer(dt);
  if (m_isShowing) UpdateShow(dt);
  if (m_isHiding) UpdateHide(dt);
  if (m_isPlaying) UpdateMove(dt);
}

// One timer serves two phases, told apart by m_isPlaying: before the run it is the show delay,
// during the run it is the time left until hiding.
void PtdParticle::UpdateTimer(float dt) {
  // A looping particle waits between runs while the screen rests.
  if (!m_isPlaying && m_controller && m_controller->IsLoop() && platform::AmbientResting()) return;
  if (m_timer->UpdateTimer(dt)) return;
  // Must come before OnShow: PtdDust and PtdSplash put their lifetime timer in m_timer there, and
  // a later reset would throw it away.
  m_timer.reset();
  if (m_isPlaying)
    OnHide();
  else
    OnShow();
}

void PtdParticle::OnShow() {
  if (platform::Node* node = m_node.get()) node->SetActive(true);
  m_isPlaying = true;
  m_isShowing = true;
}

// Fades in by m_alphaInc a second, so a rate of 4 takes 0.25 s from 0 to 1. The sum is capped at 1
// and the flag cleared once it gets there.
void PtdParticle::UpdateShow(float dt) {
  const float a = Alpha() + m_alphaInc * dt;
  if (a >= 1.0f) {
    SetAlpha(1.0f);
    m_isShowing = false;
  } else {
    SetAlpha(a);
  }
}

void PtdParticle::OnHide() { m_isHiding = true; }

// Fades out at the same rate as the fade in, and reaching 0 is what ends a run. A looping particle
// goes back to its show delay; otherwise it reports to the controller through OnDone.
void PtdParticle::UpdateHide(float dt) {
  const float a = Alpha() - m_alphaInc * dt;
  if (a > 0.0f) {
    SetAlpha(a);
    return;
  }
  SetAlpha(0.0f);
  m_isPlaying = false;
  m_isHiding = false;
  m_isShowing = false;
  if (m_controller && m_controller->IsLoop())
    OnInitTimerShow();
  else
    OnDone();
}

// Each call adds one to the controller's count, so it must happen once per particle and run.
// Looping particles skip it until looping is turned off.
void PtdParticle::OnDone() {
  if (platform::Node* node = m_node.get()) node->SetActive(false);
  m_isPlaying = false;
  if (m_controller) m_controller->ParticlesDone();
}

// --- confetti ----------------------------------------------------------------------------------------------

void PtdConfetti::InitParticle(PtdParticleController* controller, platform::Node* area) {
  // Fade rate, controller and ranges come before the base call, which resets the particle using
  // them. Here the rate matters for the fade out, which takes 1 s, since OnShow sets full alpha at
  // once.
  m_alphaInc = 1.0f;
  m_controller = controller;
  SetShowDelay({1, 1});
  SetSpeed({20, 50}, {70, 400});
  PtdParticle::InitParticle(controller, area);
}

// Places the piece above the area's half height. In an area 800 by 600, x falls within -399 to 399
// and y within 330 to 899, that is 30 to 599 plus the half height of 300.
void PtdConfetti::ResetParticle() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand) return;
  const platform::Vec2 size = AreaSize();
  const float x = static_cast<float>(Sign() * Draw(0, HalfRounded(size.x)));
  const float y = static_cast<float>(Draw(30, Rounded(size.y)) + HalfRounded(size.y));
  node->SetAnchoredPosition({x, y});
  m_speedY = static_cast<float>(Draw(m_speedYRange));
  m_speedR = static_cast<float>(Sign() * Draw(100, 200));
  node->SetLocalRotation(0.0f);
  // Comes after the position is set, because the sideways target is measured from where the node
  // stands.
  SetXTargetAndSpeed();
}

void PtdConfetti::SetXTargetAndSpeed() {
  platform::Node* node = m_node.get();
  if (!node) return;
  float offset = static_cast<float>(Draw(300, 600));
  m_speedX = static_cast<float>(Draw(m_speedXRange));
  // Offset and speed change sign together, so with a speed range that isn't negative the piece
  // heads towards its target, on either side.
  if (Sign() < 0) {
    offset = -offset;
    m_speedX = -m_speedX;
  }
  m_targetX = node->AnchoredPosition().x + offset;
}

// Falls at a steady speed while spinning and swaying: each time the sideways target is reached, a
// new one is drawn on a random side.
void PtdConfetti::UpdateMove(float dt) {
  platform::Node* node = m_node.get();
  if (!node) return;
  platform::Vec2 pos = node->AnchoredPosition();
  pos.y -= m_speedY * dt;
  node->SetLocalRotation(node->LocalRotation() + m_speedR * dt);
  const float step = m_speedX * dt;
  // Tests whether this step would pass the target, for either direction. At x 100 with target 103,
  // a speed of 40 and a dt of 0.1 give a step of 4; 104 is past 103, so x is set to 103. A zero
  // step counts as not reached.
  const bool reached = step < 0.0f ? m_targetX > pos.x + step : step > 0.0f && m_targetX < pos.x + step;
  if (reached) {
    pos.x = m_targetX;
    // Written to the node before the next target is drawn, since SetXTargetAndSpeed reads the
    // position back from it.
    node->SetAnchoredPosition(pos);
    SetXTargetAndSpeed();
  } else {
    pos.x += step;
    node->SetAnchoredPosition(pos);
  }
  // Hiding starts 30 units beyond the lower half height, at y below -330 for a height of 600. The
  // piece keeps falling while it fades.
  if (!m_isHiding && pos.y < -AreaSize().y / 2.0f - 30.0f) OnHide();
}

// Full alpha right away, so the UpdateShow that follows only clears the showing flag.
void PtdConfetti::OnShow() {
  PtdParticle::OnShow();
  SetAlpha(1.0f);
}

// --- dust --------------------------------------------------------------------------------------------------

void PtdDust::InitParticle(PtdParticleController* controller, platform::Node* area) {
  m_alphaInc = 4.0f;
  m_controller = controller;
  SetShowDelay({0, 60});
  SetSpeed({1, 40}, {20, 80});
  PtdParticle::InitParticle(controller, area);
}

// Scatters the speck over the whole area, with random scale and angle, and leaves it transparent
// for the fade in.
void PtdDust::ResetParticle() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand) return;
  const platform::Vec2 size = AreaSize();
  const int rW = HalfRounded(size.x);
  const int rH = HalfRounded(size.y);
  node->SetAnchoredPosition({static_cast<float>(Draw(-rW, rW)), static_cast<float>(Draw(-rH, rH))});
  m_speedX = static_cast<float>(Sign() * Draw(m_speedXRange));
  // Negative, so the speck starts by sinking; UpdateMove then raises this speed step by step.
  m_speedY = -static_cast<float>(Draw(m_speedYRange));
  m_speedDistance = static_cast<float>(Draw(2, 8));
  const float scale = static_cast<float>(Draw(20, 100)) / 100.0f;
  node->SetLocalScale({scale, scale});
  node->SetLocalRotation(static_cast<float>(Draw(0, 360)));
  SetAlpha(0.0f);
}

void PtdDust::UpdateMove(float dt) {
  platform::Node* node = m_node.get();
  if (!node) return;
  const platform::Vec2 pos = node->AnchoredPosition();
  node->SetAnchoredPosition({pos.x + m_speedX * dt, pos.y + m_speedY * dt});
  // Added once per update, which bends the path from sinking to rising. A start of -40 with a step
  // of 5 reaches 0 after 8 updates.
  m_speedY += m_speedDistance;
}

// Sets the lifetime, 1 to 3.99 s, in the timer that held the show delay. When it runs out during
// play, UpdateTimer begins the hide.
void PtdDust::OnShow() {
  PtdParticle::OnShow();
  m_timer.emplace(static_cast<float>(Draw(100, 400)) / 100.0f);
}

// --- splash ------------------------------------------------------------------------------------------------

void PtdSplash::InitParticle(PtdParticleController* controller, platform::Node* area) {
  m_alphaInc = 4.0f;
  m_controller = controller;
  SetShowDelay({0, 300});
  SetSpeed({0, 180}, {220, 400});
  PtdParticle::InitParticle(controller, area);
}

// Every drop starts at the anchored origin and gets its spread from the speeds alone: sideways to
// a random side, and upwards with the default range.
void PtdSplash::ResetParticle() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand) return;
  node->SetAnchoredPosition({0.0f, 0.0f});
  m_speedX = static_cast<float>(Sign() * Draw(m_speedXRange));
  m_speedY = static_cast<float>(Draw(m_speedYRange));
  m_gravity = static_cast<float>(Draw(10, 20));
  const float scale = static_cast<float>(Draw(90, 100)) / 100.0f;
  node->SetLocalScale({scale, scale});
  node->SetLocalRotation(static_cast<float>(Draw(0, 360)));
  SetAlpha(0.0f);
}

void PtdSplash::UpdateMove(float dt) {
  platform::Node* node = m_node.get();
  if (!node) return;
  const platform::Vec2 pos = node->AnchoredPosition();
  node->SetAnchoredPosition({pos.x + m_speedX * dt, pos.y + m_speedY * dt});
  // Taken off once per update, giving an arc: an upward speed of 300 with a gravity of 15 peaks
  // after 20 updates.
  m_speedY -= m_gravity;
}

// The drop lives 1 to 1.99 s before it fades, however far it has flown by then.
void PtdSplash::OnShow() {
  PtdParticle::OnShow();
  m_timer.emplace(static_cast<float>(Draw(100, 200)) / 100.0f);
}

// --- spread ------------------------------------------------------------------------------------------------

PtdSpread::PtdSpread() = default;
// Defaulted here, where CTweenMove is a complete type, as deleting the tween held by m_tweenMove
// requires.
PtdSpread::~PtdSpread() = default;

void PtdSpread::InitParticle(PtdParticleController* controller, platform::Node* area) {
  m_alphaInc = 20.0f;
  m_controller = controller;
  SetShowDelay({0, 200});
  SetSpeed({100, 250}, {0, 0});
  // Needs the node from BindNode, and must exist before the base call, whose reset returns early
  // without a tween. Target and duration here are placeholders that ResetParticle replaces.
  m_tweenMove = std::make_unique<Tween::CTweenMove>(m_node.get(), platform::Vec2{}, 1.0f, Tween::Easing::Linear,
                                                    Tween::TargetType::Node);
  PtdParticle::InitParticle(controller, area);
}

// Returns the node to the origin, draws a target and flight time, and readies the tween.
// UpdateMove advances it only once the particle plays, after the show delay.
void PtdSpread::ResetParticle() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand || !m_tweenMove) return;
  node->SetAnchoredPosition({0.0f, 0.0f});
  const platform::Vec2 size = AreaSize();
  // Horizontal targets take the half height and vertical ones the half width.
  const int hh = static_cast<int>(size.y / 2.0f);
  const int hw = static_cast<int>(size.x / 2.0f);
  // An even choice of which axis must reach far out. With half height 300 and half width 400, this
  // branch gives x a distance of 350 to 399 and y one of 0 to 499.
  if (Draw(0, 2) == 0) {
    m_targetX = static_cast<float>(Sign() * Draw(hh + 50, hh + 100));
    m_targetY = static_cast<float>(Sign() * Draw(0, hw + 100));
  } else {
    m_targetY = static_cast<float>(Sign() * Draw(hw + 50, hw + 100));
    m_targetX = static_cast<float>(Sign() * Draw(0, hh + 100));
  }
  const float scale = static_cast<float>(Draw(20, 100)) / 100.0f;
  node->SetLocalScale({scale, scale});
  node->SetLocalRotation(static_cast<float>(Draw(0, 360)));
  SetAlpha(0.0f);
  // The X speed range is read as a flight time in hundredths of a second, so larger values fly
  // slower: the default 100 to 250 gives 1 to 2.49 s.
  const float flight = static_cast<float>(Draw(m_speedXRange)) / 100.0f;
  m_tweenMove->m_data.assign(1, Tween::MoveData({m_targetX, m_targetY}, flight));
  m_tweenMove->Play();
  // Holds a plain pointer to the tween that m_tweenMove owns. Assigning, not appending, keeps one
  // entry however often the particle loops.
  m_tweens.assign(1, m_tweenMove.get());
}

// The end of the flight starts the hide. While hiding, the finished tween is left alone and OnHide
// isn't repeated.
void PtdSpread::UpdateMove(float dt) {
  if (m_tweens.empty() || m_isHiding) return;
  if (!m_tweens.front()->UpdateTween(dt)) OnHide();
}

// Emptying the list leaves UpdateMove with nothing to do until the next reset fills it again.
void PtdSpread::OnDone() {
  for (Tween::CTweenMove* t : m_tweens) t->Stop();
  m_tweens.clear();
  PtdParticle::OnDone();
}

// --- twinkle -----------------------------------------------------------------------------------------------

void PtdTwinkle::InitParticle(PtdParticleController* controller, platform::Node* area) {
  // A rate of 0 leaves the base fades without effect, because UpdateMove drives the alpha itself.
  // The hide still ends the run, as alpha is already 0 by then.
  m_alphaInc = 0.0f;
  m_controller = controller;
  SetShowDelay({0, 250});
  SetSpeed({11, 11}, {0, 0});
  PtdParticle::InitParticle(controller, area);
}

void PtdTwinkle::ResetParticle() {
  platform::Node* node = m_node.get();
  if (!node || !m_rand) return;
  // Only the lower bound of the X range is used, as hundredths of alpha per update: 11 gives 0.11.
  m_speed = static_cast<float>(m_speedXRange.min) / 100.0f;
  const platform::Vec2 size = AreaSize();
  m_posX = static_cast<float>(Sign() * Draw(0, static_cast<int>(size.x / 2.0f)));
  m_posY = static_cast<float>(Sign() * Draw(0, static_cast<int>(size.y / 2.0f)));
  node->SetAnchoredPosition({m_posX, m_posY});
  const float scale = static_cast<float>(Draw(20, 100)) / 100.0f;
  node->SetLocalScale({scale, scale});
  node->SetLocalRotation(static_cast<float>(Draw(0, 360)));
  SetAlpha(0.0f);
}

// Steps the alpha up to 1, turns round and steps down to 0, once per run. At 0.11 an update, 1 is
// reached on the tenth step, since nine give 0.99, and the way down takes ten more.
void PtdTwinkle::UpdateMove(float dt) {
  (void)dt;
  if (m_isHiding) return;
  const float a = Alpha() + m_speed;
  if (a >= 1.0f) {
    SetAlpha(1.0f);
    m_speed = -m_speed;
  } else if (a <= 0.0f) {
    SetAlpha(0.0f);
    OnHide();
  } else {
    SetAlpha(a);
  }
}

// --- controller --------------------------------------------------------------------------------------------

void PtdParticleController::LimitSpriteSelectionEv::VisitFields(platform::FieldVisitor& v) {
  BaseReceiverEv::VisitFields(v);
  platform::Visit(v, "m_limitStart", m_limitStart, platform::AtLeast(0));
  platform::Visit(v, "m_limitEnd", m_limitEnd, platform::AtLeast(0));
}

PtdParticleController::PtdParticleController() = default;
PtdParticleController::~PtdParticleController() = default;

void PtdParticleController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_type", m_type);
  platform::Visit(v, "m_sprites", m_sprites, platform::Required);
  platform::Visit(v, "m_template", m_template, platform::Required);
  platform::Visit(v, "m_onStartParticleEv", m_onStartParticleEv);
  platform::Visit(v, "m_onStopParticleEv", m_onStopParticleEv);
  platform::Visit(v, "m_limitSpriteSelectionEvs", m_limitSpriteSelectionEvs);
  platform::Visit(v, "m_area", m_area);
  platform::Visit(v, "m_isLoop", m_isLoop);
  // InitComponent later lowers this to the number of particles really made.
  platform::Visit(v, "m_total", m_total, platform::Range{0, 1000});
  platform::Visit(v, "m_nativeSizeRatio", m_nativeSizeRatio, platform::AtLeast(0));
  platform::Visit(v, "m_showDelay", m_showDelay);
  platform::Visit(v, "m_speedXRange", m_speedXRange);
  platform::Visit(v, "m_speedYRange", m_speedYRange);
}

// Confetti leaves the switch by break, so it shares the final return with a value that matches no
// case.
std::unique_ptr<PtdParticle> PtdParticleController::AddParticleScript() const {
  switch (m_type) {
    case ParticleType::Dust: return std::make_unique<PtdDust>();
    case ParticleType::Splash: return std::make_unique<PtdSplash>();
    case ParticleType::Spread: return std::make_unique<PtdSpread>();
    case ParticleType::Twinkle: return std::make_unique<PtdTwinkle>();
    case ParticleType::Confetti: break;
  }
  return std::make_unique<PtdConfetti>();
}

// Builds the particles and leaves the controller's node inactive, which PtdShowGameParticle reads
// as free. The random source must be filled before the loop, since SetImage dereferences it.
void PtdParticleController::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  platform::Node* own = GetNode();
  if (!own) return;
  own->SetActive(false);
  m_rand.emplace(MathExtensions::GetRandom());
  if (!m_area) m_area = own->Handle();
  if (m_sprites.empty()) LogWarning("particle controller " + PrintableName() + " has no sprites; particles keep their picture");
  m_particles.clear();
  for (platform::Node* node : MakeParticleNodes(m_template.get(), own, m_total)) {
    std::unique_ptr<PtdParticle> particle = AddParticleScript();
    particle->BindNode(node);
    // m_image is a working slot that tells SetImage which picture to change; it is cleared
    // afterwards so that no particle's image stays selected.
    m_image = particle->GetImage();
    SetImage(0, static_cast<int>(m_sprites.size()));
    m_image = nullptr;
    particle->InitParticle(this, m_area.get());
    m_particles.push_back(std::move(particle));
  }
  // A template that could not be copied leaves fewer particles; the run ends after the ones that exist.
  m_total = static_cast<int>(m_particles.size());
}

// Picks a sprite from min up to but not including max. Equal bounds name one sprite without a
// draw.
void PtdParticleController::SetImage(int min, int max) {
  if (!m_image || m_sprites.empty()) return;
  const int count = static_cast<int>(m_sprites.size());
  int idx = min == max ? min : MathExtensions::RandRange(*m_rand, min, max, &m_rangeWarned, "particle sprite range");
  // Limits from an event may exceed the list: with 5 sprites, a draw of 8 becomes index 4.
  idx = MathExtensions::Clamp(idx, 0, count - 1);
  m_image->SetSprite(m_sprites[static_cast<size_t>(idx)]);
  m_image->SetNativeSize();
  // Scales the size SetNativeSize has just applied; a ratio of 0 leaves that size as it is.
  if (m_nativeSizeRatio > 0.0f)
    if (platform::Node* node = m_image->GetNode()) node->SetSizeDelta(node->SizeDelta() * m_nativeSizeRatio);
}

// The base class sees the event first, so one that activates the component can also start the
// particles. Start, stop and sprite limits are tried in that order, and the first match ends the
// search.
bool PtdParticleController::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (m_onStartParticleEv.Matches(ev, scope, false)) {
    OnParticleStart();
    return true;
  }
  if (m_onStopParticleEv.Matches(ev, scope, false)) {
    // Stopping only ends the looping: particles in flight or still waiting finish their run, and
    // the node goes off after the last one.
    m_isLoop = false;
    return true;
  }
  for (const LimitSpriteSelectionEv& limit : m_limitSpriteSelectionEvs) {
    if (!limit.Matches(ev, scope, false)) continue;
    for (const auto& p : m_particles) {
      m_image = p->GetImage();
      // The event's end is inclusive and SetImage's max is not, hence the + 1: limits 2 and 4 draw
      // from sprites 2, 3 and 4.
      SetImage(limit.m_limitStart, limit.m_limitEnd + 1);
    }
    m_image = nullptr;
    return true;
  }
  return activated;
}

// A start during a run is ignored; otherwise it would clear m_totalDone while particles are still
// reporting.
void PtdParticleController::OnParticleStart() {
  if (m_isAnimated) return;
  if (platform::Node* own = GetNode()) own->SetActive(true);
  m_isAnimated = true;
  m_totalDone = 0;
  for (size_t i = 0; i < m_particles.size(); ++i) m_particles[i]->OnInitTimerShow();
  // With no particles there is nobody to report, so the run is closed here: the count becomes 1,
  // which is not below a total of 0.
  if (m_particles.empty()) ParticlesDone();
}

// Called once by each particle that finishes. The call that brings the count to m_total resets it,
// ends the run and hides the node.
void PtdParticleController::ParticlesDone() {
  ++m_totalDone;
  if (m_totalDone < m_total) return;
  m_totalDone = 0;
  m_isAnimated = false;
  if (platform::Node* own = GetNode()) own->SetActive(false);
  LogInfo("PARTICLE DONE");
}

void PtdParticleController::UpdateComponent(float dt) {
  if (!IsActive() || !m_isAnimated) return;
  // m_isAnimated is tested again on each pass because a particle's update can deliver the last
  // report and end the run inside this loop.
  for (size_t i = 0; i < m_particles.size() && m_isAnimated; ++i) m_particles[i]->UpdateParticle(dt);
}

// The pointers stay owned by the controller and dangle once InitComponent rebuilds the list.
std::vector<PtdParticle*> PtdParticleController::GetParticles() const {
  std::vector<PtdParticle*> out;
  out.reserve(m_particles.size());
  for (const auto& p : m_particles) out.push_back(p.get());
  return out;
}

// --- circular ----------------------------------------------------------------------------------------------

void PtdCircularParticle::InitParticle(platform::Node* node, float angle, float radius, float speed) {
  m_node = node ? node->Handle() : platform::Ref<platform::Node>();
  m_image = platform::Ref<platform::Image>::FromRaw(node ? node->GetComponent<platform::Image>() : nullptr);
  m_angle = angle;
  m_radius = radius;
  m_speed = speed;
  // The angle is in radians: 0 lies at (radius, 0) and a quarter turn at (0, radius).
  m_originalPos = {std::cos(angle) * radius, std::sin(angle) * radius};
  m_isAnimating = false;
  if (node) {
    node->SetActive(false);
    node->SetAnchoredPosition(m_originalPos);
  }
}

void PtdCircularParticle::OnStart() {
  m_isAnimating = true;
  if (platform::Node* node = m_node.get()) {
    node->SetAnchoredPosition(m_originalPos);
    node->SetActive(true);
  }
  if (platform::Image* image = m_image.get()) image->SetAlpha(1.0f);
}

void PtdCircularParticle::OnStop() {
  m_isAnimating = false;
  if (platform::Node* node = m_node.get()) node->SetActive(false);
  if (platform::Image* image = m_image.get()) image->SetAlpha(0.0f);
}

// The position is worked out afresh from the angle, so the distance from the centre does not
// drift. At 3 radians a second a full turn takes about 2.1 s.
void PtdCircularParticle::UpdateParticle(float dt) {
  m_angle += m_speed * dt;
  Place();
}

void PtdCircularParticle::Place() {
  if (platform::Node* node = m_node.get())
    node->SetAnchoredPosition({std::cos(m_angle) * m_radius, std::sin(m_angle) * m_radius});
}

void PtdCircularParticleController::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_sprites", m_sprites, platform::Required);
  platform::Visit(v, "m_colors", m_colors);
  platform::Visit(v, "m_template", m_template, platform::Required);
  platform::Visit(v, "m_onStartParticleEv", m_onStartParticleEv);
  platform::Visit(v, "m_onStopParticleEv", m_onStopParticleEv);
  platform::Visit(v, "m_area", m_area);
  platform::Visit(v, "m_total", m_total, platform::Range{0, 1000});
  platform::Visit(v, "m_nativeSizeRatio", m_nativeSizeRatio, platform::AtLeast(0));
  platform::Visit(v, "m_speed", m_speed);
}

void PtdCircularParticleController::InitComponent(Core::ISceneStarter* sceneStarter,
                                                  IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  platform::Node* own = GetNode();
  if (!own) return;
  m_rand.emplace(MathExtensions::GetRandom());
  if (!m_area) m_area = own->Handle();
  if (m_speed == 0.0f) m_speed = 3.0f;
  // With -1 the index test in SetImage fails for each sprite, so an empty colour list is not read.
  m_totalColor = m_colors.empty() ? -1 : static_cast<int>(m_colors.size());
  // The circle spans the area's width; its height plays no part.
  const float radius = m_area->Size().x / 2.0f;
  m_particles.clear();
  const std::vector<platform::Node*> nodes = MakeParticleNodes(m_template.get(), own, m_total);
  for (size_t i = 0; i < nodes.size(); ++i) {
    m_image = nodes[i]->GetComponent<platform::Image>();
    SetImage(0, static_cast<int>(m_sprites.size()));
    m_image = nullptr;
    auto particle = std::make_unique<PtdCircularParticle>();
    // Spreads the particles evenly: with a total of 4 they start at 0, 90, 180 and 270 degrees.
    particle->InitParticle(nodes[i], static_cast<float>(i) * kTwoPi / static_cast<float>(m_total), radius, m_speed);
    m_particles.push_back(std::move(particle));
  }
  // OnParticleStart refuses to run while this node is active, so the node has to be off for the
  // first start to work.
  own->SetActive(false);
}

void PtdCircularParticleController::SetImage(int min, int max) {
  if (!m_image || m_sprites.empty()) return;
  const int count = static_cast<int>(m_sprites.size());
  int idx = min == max ? min : MathExtensions::RandRange(*m_rand, min, max, &m_rangeWarned, "particle sprite range");
  idx = MathExtensions::Clamp(idx, 0, count - 1);
  m_image->SetSprite(m_sprites[static_cast<size_t>(idx)]);
  m_image->SetNativeSize();
  if (m_nativeSizeRatio > 0.0f)
    if (platform::Node* node = m_image->GetNode()) node->SetSizeDelta(node->SizeDelta() * m_nativeSizeRatio);
  // Colours pair with sprites by index, and the list may be shorter than the sprite list. White or
  // a missing entry leaves the image's colour untouched.
  if (idx < m_totalColor && !(m_colors[static_cast<size_t>(idx)] == platform::Color::White()))
    m_image->SetColor(m_colors[static_cast<size_t>(idx)]);
}

bool PtdCircularParticleController::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (FirstMatch(m_onStartParticleEv, ev, scope)) {
    OnParticleStart();
    return true;
  }
  if (FirstMatch(m_onStopParticleEv, ev, scope)) {
    OnParticleStop();
    return true;
  }
  return activated;
}

// The node's own active flag serves as the running mark, so a second start event changes nothing.
void PtdCircularParticleController::OnParticleStart() {
  platform::Node* own = GetNode();
  if (!own || own->ActiveSelf()) return;
  own->SetActive(true);
  m_isAnimated = true;
  for (const auto& p : m_particles) p->OnStart();
}

// Takes effect at once, without a fade, unlike the other controller, whose particles finish their
// run.
void PtdCircularParticleController::OnParticleStop() {
  if (platform::Node* own = GetNode()) own->SetActive(false);
  m_isAnimated = false;
  for (const auto& p : m_particles) p->OnStop();
  LogInfo("PARTICLE DONE");
}

void PtdCircularParticleController::UpdateComponent(float dt) {
  if (!IsActive() || !m_isAnimated) return;
  for (const auto& p : m_particles) p->UpdateParticle(dt);
}

std::vector<PtdCircularParticle*> PtdCircularParticleController::GetParticles() const {
  std::vector<PtdCircularParticle*> out;
  for (const auto& p : m_particles) out.push_back(p.get());
  return out;
}

// --- pool user ---------------------------------------------------------------------------------------------

void PtdShowGameParticle::VisitFields(platform::FieldVisitor& v) {
  PtdComponentActive::VisitFields(v);
  platform::Visit(v, "m_onShowGameParticleEvs", m_onShowGameParticleEvs);
  platform::Visit(v, "m_particleArea", m_particleArea);
  platform::Visit(v, "m_particleSfx", m_particleSfx);
}

// Without a game controller the pool stays empty, and show events are then accepted but play
// nothing.
void PtdShowGameParticle::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = FindSfxManager(sceneStarter);
  m_gameParticles.clear();
  if (gameController)
    for (PtdParticleController* c : gameController->GetGameParticles()) m_gameParticles.emplace_back(c);
}

void PtdShowGameParticle::OnStartGame() {
  PtdComponentActive::OnStartGame();
  if (!m_particleArea && GetNode()) m_particleArea = GetNode()->Handle();
}

// First controller in list order whose node is switched off, or -1 if there is none. This relies
// on controllers switching their node off when a run ends.
int PtdShowGameParticle::GetAvailable() const {
  for (size_t i = 0; i < m_gameParticles.size(); ++i) {
    PtdParticleController* c = m_gameParticles[i].get();
    if (c && c->GetNode() && !c->GetNode()->ActiveSelf()) return static_cast<int>(i);
  }
  return -1;
}

bool PtdShowGameParticle::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool activated = PtdComponentActive::OnReceiveEvent(ev, scope);
  if (!IsActive()) return activated;
  if (!FirstMatch(m_onShowGameParticleEvs, ev, scope)) return activated;
  const int idx = GetAvailable();
  // With no free controller the event still counts as handled, but neither particles nor sound are
  // played.
  if (idx < 0) return true;
  PtdParticleController* controller = m_gameParticles[static_cast<size_t>(idx)].get();
  // GetAvailable has already checked the controller and its node, so neither is tested again. The
  // particles are children of that node, so moving it moves the whole effect.
  if (platform::Node* area = m_particleArea.get()) controller->GetNode()->SetWorldPosition(area->WorldPosition());
  controller->OnParticleStart();
  if (Audio::SfxManager* sfx = m_sfxManager.get(); sfx && !m_particleSfx.empty()) sfx->PlaySound(m_particleSfx, 1);
  return true;
}

}  // namespace Orvane::Pretend
