/*
 * Shows the persister's stored list in two views driven by UpdateView: a banner that fills a row
 * of slots and a popup that shows one entry at a time. InitView comes first; it ties the view to
 * the persister, prepares the icons, hides the view, builds its show tween and loads the cached
 * pictures. Show then acts at once or starts a timer that UpdateView runs down, and Hide cancels
 * both timer and tween. An icon keeps its link and reports presses to its view, while banner icons
 * also alternate between waiting and shaking for as long as the banner is visible.
 */
#include "crosspromo/cross_promo_views.h"

#include <algorithm>
#include <cmath>

#include "crosspromo/cross_promo_utils.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace CrossPromo {

namespace {

// A scale of practically zero would make the icons vanish, so it is read as 1; negative scales
// pass through.
float OrOne(float scale) { return std::fabs(scale) < 1e-4f ? 1.0f : scale; }

// The pointer must have been an ICrossPromoView* when it became void*, since the static_cast
// restores exactly that type. The dynamic_cast then crosses to the Component base of the same
// object, which may lie at another address, and gives null if there is none.
platform::Ref<platform::Component> OwnerOf(void* p) {
  return platform::Ref<platform::Component>::FromRaw(dynamic_cast<platform::Component*>(static_cast<ICrossPromoView*>(p)));
}

}  // namespace

// --- icons -------------------------------------------------------------------------------------------------

void CrossPromoIcon::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_image", m_image);
  platform::Visit(v, "m_placeHolder", m_placeHolder);
}

void CrossPromoIcon::InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize, bool hideAdText) {
  (void)hideAdText;
  m_controller = controller;
  // The raw interface pointer cannot tell whether its view still exists; this reference to the
  // same object is what callers test before using it.
  m_controllerOwner = OwnerOf(controller);
  m_url.clear();
  if (platform::Node* n = GetNode()) n->SetLocalScale({scaleSize, scaleSize});
  m_scaleSize = scaleSize;
}

void CrossPromoIcon::SetSpriteAndUrl(platform::SpriteRef sprite, std::string url) {
  if (platform::Image* image = m_image.get()) image->SetSprite(std::move(sprite));
  m_url = std::move(url);
}

void CrossPromoIcon::Show() {
  if (platform::Node* n = GetNode()) n->SetActive(true);
}

void CrossPromoIcon::Hide() {
  if (platform::Node* n = GetNode()) n->SetActive(false);
}

bool CrossPromoIcon::IsShown() const { return GetNode() && GetNode()->ActiveSelf(); }

void CrossPromoIcon::OnPress() {
  // Links come from the downloaded list: the link path refuses other schemes and asks a grown-up first.
  if (!m_url.empty())
    if (platform::Runtime* rt = platform::Runtime::Current()) rt->Links().Open(m_url);
  // Told last, because a popup answers by moving on to its next entry, which can replace m_url;
  // the link has to be opened before that.
  if (m_controller && m_controllerOwner) m_controller->OnIconPress();
}

float CrossPromoIcon::GetWidth() const { return GetNode() ? GetNode()->Size().x : 0.0f; }
float CrossPromoIcon::GetHeight() const { return GetNode() ? GetNode()->Size().y : 0.0f; }

void BannerIcon::VisitFields(platform::FieldVisitor& v) {
  CrossPromoIcon::VisitFields(v);
  platform::Visit(v, "m_adText", m_adText);
}

void BannerIcon::InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize, bool hideAdText) {
  // The base version comes first, as it sets the controller that the shake callback later asks for
  // visibility.
  CrossPromoIcon::InitCrossPromoIcon(controller, scaleSize, hideAdText);
  // A fresh chainer on each call keeps the holder's tweens from being added twice.
  m_moveTween = std::make_unique<Orvane::Tween::CTweenChainer>(Orvane::Tween::TweenerType::Simultaneous);
  if (platform::Node* holder = m_placeHolder.get()) m_moveTween->Add(holder, true);
  if (platform::Node* label = m_adText.get()) label->SetActive(!hideAdText);
}

void BannerIcon::UpdateIcon(float dt) {
  if (m_moveTween) m_moveTween->Update(dt);
  // UpdateTimer returns false once the wait is over. The chainer was updated above, so a shake
  // started here first advances on the next call.
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    // Cleared before the shake starts, because StartDelayAnimation does nothing while a timer is
    // set and the next wait could not begin.
    m_timer.reset();
    StartAnimation();
  }
}

void BannerIcon::StartDelayAnimation() {
  if (m_timer) return;
  platform::Runtime* rt = platform::Runtime::Current();
  // The upper bound is excluded, so this gives 1 to 6; without a runtime the wait is 1 second.
  const int seconds = rt ? rt->Random().Shared().Range(1, 7) : 1;
  m_timer.emplace(seconds);
}

void BannerIcon::StartAnimation() {
  if (!m_moveTween) return;
  platform::Runtime* rt = platform::Runtime::Current();
  const int which = rt ? rt->Random().Shared().Range(1, 3) : 1;
  // When the shake ends, the callback starts the next wait, which leads to the next shake. If the
  // banner is hidden by then the cycle stops, and ShowNow starts it again. WhileAlive guards the
  // captured `this` in case the icon is gone when the tween finishes.
  m_moveTween->PlayExistingTween({which == 1 ? "tw_shake1" : "tw_shake2"}, platform::WhileAlive(this, [this] {
    if (m_controller && m_controllerOwner && m_controller->IsVisible()) StartDelayAnimation();
  }));
}

float BannerIcon::GetX() const { return GetNode() ? GetNode()->AnchoredPosition().x : 0.0f; }
float BannerIcon::GetY() const { return GetNode() ? GetNode()->AnchoredPosition().y : 0.0f; }
void BannerIcon::SetPosition(platform::Vec2 pos) {
  if (platform::Node* n = GetNode()) n->SetAnchoredPosition(pos);
}

// --- banner ------------------------------------------------------------------------------------------------

void CrossPromoBanner::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_position", m_position);
  platform::Visit(v, "m_icons", m_icons);
  platform::Visit(v, "m_scaleSize", m_scaleSize);
  platform::Visit(v, "m_offset", m_offset);
}

// Tells only of the node's own active flag, so a banner still waiting for its delay is not visible
// yet.
bool CrossPromoBanner::IsVisible() const { return GetNode() && GetNode()->ActiveSelf(); }

// The node must stand at its shown place on entry, because that place is stored as m_showPos. The
// hidden place lies one thickness beyond the edge: a bottom banner shown at (0, 0) hides at (0,
// -100).
void CrossPromoBanner::InitPosition() {
  platform::Node* n = GetNode();
  m_showPos = n->AnchoredPosition();
  const float t = m_viewThick;
  switch (m_position) {
    case Position::top:
      // The anchors span the whole edge and the size delta along it is 0, so the banner follows
      // its parent's length and is fixed only in thickness. The other cases do the same for their
      // edges.
      n->SetAnchors({0, 1}, {1, 1});
      n->SetPivot({0.5f, 1});
      n->SetSizeDelta({0, t});
      m_hidePos = m_showPos + platform::Vec2{0, t};
      break;
    case Position::bottom:
      n->SetAnchors({0, 0}, {1, 0});
      n->SetPivot({0.5f, 0});
      n->SetSizeDelta({0, t});
      m_hidePos = m_showPos - platform::Vec2{0, t};
      break;
    case Position::left:
      n->SetAnchors({0, 0}, {0, 1});
      n->SetPivot({0, 0.5f});
      n->SetSizeDelta({t, 0});
      m_hidePos = m_showPos - platform::Vec2{t, 0};
      break;
    case Position::right:
      n->SetAnchors({1, 0}, {1, 1});
      n->SetPivot({1, 0.5f});
      n->SetSizeDelta({t, 0});
      m_hidePos = m_showPos + platform::Vec2{t, 0};
      break;
  }
  n->SetAnchoredPosition(m_hidePos);
}

void CrossPromoBanner::InitView(CrossPromoPersister* persister, bool hideAdText) {
  platform::Node* n = GetNode();
  if (!n) return;
  m_persister = persister;
  m_persisterOwner = platform::Ref<platform::Component>::FromRaw(persister);
  m_scaleSize = OrOne(m_scaleSize);
  // Has to run before the move tween is built, which takes m_showPos as its target, and before
  // Hide, which uses m_hidePos.
  InitPosition();
  for (const auto& icon : m_icons)
    if (BannerIcon* i = icon.get()) i->InitCrossPromoIcon(this, m_scaleSize, hideAdText);
  m_timer.reset();
  // Must come before the clear below: Hide stops m_tweenShow, which points into m_tweens and would
  // dangle once the list is emptied.
  Hide();
  m_tweens.clear();
  auto move = std::make_unique<Orvane::Tween::CTweenMove>(n, m_showPos, 0.3f, Orvane::Tween::Easing::OutQuad,
                                                          Orvane::Tween::TargetType::Node);
  m_tweenShow = move.get();
  m_tweens.push_back(std::move(move));
  RefreshIcons();
}

// Hides every slot first, so that one whose entry disappeared does not keep showing its old
// picture.
void CrossPromoBanner::RefreshIcons() {
  for (const auto& icon : m_icons)
    if (BannerIcon* i = icon.get()) i->Hide();
  if (!m_persister || !m_persisterOwner) return;
  const auto& banners = m_persister->StoredData().banners;
  // More entries than slots: every slot is filled and the slots are still laid out.
  for (size_t i = 0; i < banners.size() && i < m_icons.size(); ++i) {
    BannerIcon* slot = m_icons[i].get();
    if (!slot) continue;
    platform::SpriteRef sprite = CrossPromoUtils::LoadTexture(CrossPromoUtils::GetFileName(banners[i].img));
    // The slot stays hidden but keeps its place, since slots and entries are matched by index and
    // the layout counts entries, not loaded pictures.
    if (!sprite) continue;
    slot->SetSpriteAndUrl(std::move(sprite), banners[i].url);
    slot->Show();
  }
  RepositionIcons();
}

void CrossPromoBanner::RepositionIcons() {
  if (!m_persister || !m_persisterOwner || m_icons.empty() || !m_icons[0] || !GetNode()) return;
  const size_t n = std::min(m_icons.size(), m_persister->StoredData().banners.size());
  if (n == 0) return;
  // The first slot's size stands for all of them.
  const float w = m_icons[0]->GetScaledWidth();
  const float h = m_icons[0]->GetScaledHeight();
  const float m = m_offset * m_scaleSize;
  const platform::Vec2 size = GetNode()->Size();
  const bool horizontal = m_position == Position::top || m_position == Position::bottom;
  const float length = horizontal ? size.x : size.y;
  const float s = horizontal ? w : h;
  float across = 0.0f;
  switch (m_position) {
    // 50 is half of m_viewThick, and positions are measured from the banner's centre. With h = 80
    // and m = 5 the top case gives 5, so the icon's upper edge lies at 45, which is 5 inside the
    // outer edge.
    case Position::top: across = 50.0f - h / 2 - m; break;
    case Position::bottom: across = m + h / 2 - 50.0f; break;
    case Position::left: across = m + w / 2 - 50.0f; break;
    case Position::right: across = 50.0f - w / 2 - m; break;
  }
  // Equal gaps before, between and after the icons. For length 800 and three icons of 100 the gap
  // is (800 - 300) / 4 = 125, and the centres fall at -225, 0 and 225.
  const float gap = (length - static_cast<float>(n) * s) / static_cast<float>(n + 1);
  for (size_t k = 0; k < n; ++k) {
    BannerIcon* slot = m_icons[k].get();
    if (!slot) continue;
    const float along = -length / 2 + gap + s / 2 + static_cast<float>(k) * (gap + s);
    slot->SetPosition(horizontal ? platform::Vec2{along, across} : platform::Vec2{across, along});
  }
}

void CrossPromoBanner::Show(int delay) {
  // A pending show wins: further calls are ignored until it fires or Hide cancels it, even those
  // with a delay of 0.
  if (m_timer) return;
  if (delay <= 0) {
    ShowNow();
    return;
  }
  m_timer.emplace(delay);
}

void CrossPromoBanner::ShowNow() {
  if (platform::Node* n = GetNode()) n->SetActive(true);
  if (m_tweenShow) {
    // Hide left the node at m_hidePos, so the move to m_showPos makes the slide-in.
    m_tweenShow->Setup();
    m_tweenShow->Play();
  }
  for (const auto& icon : m_icons)
    if (BannerIcon* i = icon.get()) i->StartDelayAnimation();
}

void CrossPromoBanner::Hide() {
  m_timer.reset();
  // Stopped before the position is reset, or a move still playing would pull the node back towards
  // m_showPos on the next update.
  if (m_tweenShow) m_tweenShow->Stop();
  if (platform::Node* n = GetNode()) {
    n->SetActive(false);
    n->SetAnchoredPosition(m_hidePos);
  }
}

void CrossPromoBanner::UpdateView(float dt) {
  // Handled before the tween, so a banner whose delay has just ended starts to slide in the same
  // call.
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    m_timer.reset();
    ShowNow();
  }
  if (m_tweenShow && m_tweenShow->IsPlaying()) m_tweenShow->UpdateTween(dt);
  for (const auto& icon : m_icons)
    if (BannerIcon* i = icon.get()) i->UpdateIcon(dt);
}

// --- popup -------------------------------------------------------------------------------------------------

void CrossPromoPopup::VisitFields(platform::FieldVisitor& v) {
  platform::Component::VisitFields(v);
  platform::Visit(v, "m_icon", m_icon);
  platform::Visit(v, "m_closeButton", m_closeButton);
  platform::Visit(v, "m_scaleSize", m_scaleSize);
}

bool CrossPromoPopup::IsVisible() const { return GetNode() && GetNode()->ActiveSelf(); }

// Gives null when no persister was set or it no longer exists. The pointer leads into the
// persister's own data, so callers fetch it anew instead of keeping it.
const CrossPromoPersisterData* CrossPromoPopup::Cache() const {
  return m_persister && m_persisterOwner ? &m_persister->StoredData() : nullptr;
}

void CrossPromoPopup::InitView(CrossPromoPersister* persister, bool hideAdText) {
  platform::Node* n = GetNode();
  if (!n) return;
  m_canvasGroup = n->GetComponent<platform::AlphaGroup>();
  m_scaleSize = OrOne(m_scaleSize);
  m_persister = persister;
  m_persisterOwner = platform::Ref<platform::Component>::FromRaw(persister);
  m_timer.reset();
  // Comes before the close button is placed, because the scaled sizes read there depend on the
  // scale set here.
  if (PopupIcon* icon = m_icon.get()) icon->InitCrossPromoIcon(this, m_scaleSize, hideAdText);
  if (platform::Node* close = m_closeButton.get()) {
    const float s = m_scaleSize;
    const float w = m_icon ? m_icon->GetScaledWidth() : 0.0f;
    const float h = m_icon ? m_icon->GetScaledHeight() : 0.0f;
    close->SetLocalScale({s, s});
    // Puts the button near the icon's upper left corner, 5 scaled units inwards. With s = 1, w =
    // 300 and h = 400 it lands at (-145, 195).
    close->SetAnchoredPosition({5 * s - w / 2, h / 2 - 5 * s});
  }
  // As in the banner, the old tween must be stopped before the clear destroys it.
  Hide();
  m_tweens.clear();
  auto fade = std::make_unique<Orvane::Tween::CTweenFade>(n, 1.0f, 0.2f, 0.0f, Orvane::Tween::Easing::Linear,
                                                          Orvane::Tween::TargetType::CanvasGroup);
  m_tweenShow = fade.get();
  m_tweens.push_back(std::move(fade));
  m_indexPopup = 0;
  RefreshIcon();
}

void CrossPromoPopup::RefreshIcon() {
  const CrossPromoPersisterData* cache = Cache();
  PopupIcon* icon = m_icon.get();
  // Without a list, an entry or an icon, nothing is changed.
  if (!cache || cache->popups.empty() || !icon) return;
  icon->Hide();
  // The stored list may have been replaced by a shorter one: an index of 4 with three entries left
  // goes back to 0.
  if (m_indexPopup < 0 || m_indexPopup >= static_cast<int>(cache->popups.size())) m_indexPopup = 0;
  const IconData& entry = cache->popups[static_cast<size_t>(m_indexPopup)];
  platform::SpriteRef sprite = CrossPromoUtils::LoadTexture(CrossPromoUtils::GetFileName(entry.img));
  // Without a cached picture the icon stays hidden and the index stays on this entry.
  if (!sprite) return;
  icon->SetSpriteAndUrl(std::move(sprite), entry.url);
  icon->Show();
}

void CrossPromoPopup::Show(int delay) {
  // Unlike the banner, a popup already on screen ignores the call too, so its fade is not
  // restarted.
  if (m_timer || IsVisible()) return;
  if (delay <= 0) {
    ShowNow();
    return;
  }
  m_timer.emplace(delay);
}

void CrossPromoPopup::ShowNow() {
  if (platform::Node* n = GetNode()) n->SetActive(true);
  if (m_tweenShow) {
    m_tweenShow->Setup();
    m_tweenShow->Play();
  }
}

void CrossPromoPopup::Hide() {
  m_timer.reset();
  if (m_tweenShow) m_tweenShow->Stop();
  if (platform::Node* n = GetNode()) n->SetActive(false);
  // Leaves the group fully transparent, so the popup does not flash at full strength when it is
  // next activated.
  if (platform::AlphaGroup* group = m_canvasGroup.get()) group->SetAlpha(0.0f);
}

void CrossPromoPopup::OnClose() {
  // Hidden first, so the change to the next picture is not seen.
  Hide();
  const CrossPromoPersisterData* cache = Cache();
  const int count = cache ? static_cast<int>(cache->popups.size()) : 0;
  ++m_indexPopup;
  // Wraps after the last entry: with three entries, index 2 becomes 3 and then 0. An empty or
  // absent list also gives 0.
  if (m_indexPopup >= count) m_indexPopup = 0;
  RefreshIcon();
}

void CrossPromoPopup::UpdateView(float dt) {
  // The timer is cleared before ShowNow and the tween is updated afterwards, so the fade begins in
  // the call that ends the delay.
  if (m_timer && !m_timer->UpdateTimer(dt)) {
    m_timer.reset();
    ShowNow();
  }
  if (m_tweenShow && m_tweenShow->IsPlaying()) m_tweenShow->UpdateTween(dt);
}

}  // namespace CrossPromo
