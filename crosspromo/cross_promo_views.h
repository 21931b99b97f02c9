// The two views of the cross-promotion list: an edge banner of icon slots that slides in and shakes its icons
// now and then, and a popup with one large icon that moves to the next app each time it is closed.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/cross_promo_persister.h"
#include "platform/component.h"
#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "tween/chainer.h"
#include "tween/tweens.h"
#include "util/timer.h"

namespace CrossPromo {

class ICrossPromoView {
 public:
  virtual ~ICrossPromoView() = default;
  virtual bool IsVisible() const = 0;
  virtual void InitView(CrossPromoPersister* persister, bool hideAdText) = 0;
  virtual void Show(int delay) = 0;
  virtual void Hide() = 0;
  virtual void UpdateView(float dt) = 0;
  virtual void OnIconPress() = 0;
};

class CrossPromoIcon : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  virtual void InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize, bool hideAdText);
  void SetSpriteAndUrl(platform::SpriteRef sprite, std::string url);
  void Show();
  void Hide();
  // Bound to the icon's button: opens its link (through the grown-up gate) and tells its view.
  void OnPress();
  float GetWidth() const;
  float GetHeight() const;
  float GetScaledWidth() const { return GetWidth() * m_scaleSize; }
  float GetScaledHeight() const { return GetHeight() * m_scaleSize; }
  const std::string& Url() const { return m_url; }
  bool IsShown() const;

  platform::Ref<platform::Image> m_image;
  platform::NodeRef m_placeHolder;  // holds the icon's shake tweens

 protected:
  ICrossPromoView* m_controller = nullptr;
  platform::Ref<platform::Component> m_controllerOwner;
  float m_scaleSize = 1.0f;
  std::string m_url;
};

class BannerIcon : public CrossPromoIcon {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize, bool hideAdText) override;
  void UpdateIcon(float dt);
  // Waits 1 to 6 whole seconds before the next shake, unless a wait is already pending.
  void StartDelayAnimation();
  void StartAnimation();
  float GetX() const;
  float GetY() const;
  void SetPosition(platform::Vec2 pos);
  bool HasPendingShake() const { return m_timer.has_value(); }

  platform::NodeRef m_adText;  // the "ad" label

 private:
  std::optional<Orvane::Chrono::Timer> m_timer;
  std::unique_ptr<Orvane::Tween::CTweenChainer> m_moveTween;
};

class PopupIcon : public CrossPromoIcon {};

enum class Position : int32_t { top = 0, bottom = 1, left = 2, right = 3 };
constexpr std::array<const char*, 4> FieldEnumNames(Position) { return {"top", "bottom", "left", "right"}; }

class CrossPromoBanner : public platform::Component, public ICrossPromoView {
 public:
  static constexpr float m_viewThick = 100.0f;

  void VisitFields(platform::FieldVisitor& v) override;
  bool IsVisible() const override;
  void InitView(CrossPromoPersister* persister, bool hideAdText) override;
  void Show(int delay) override;
  void Hide() override;
  void UpdateView(float dt) override;
  void OnIconPress() override {}
  // Puts the cached pictures into the slots; slots without an entry or a cached picture stay hidden.
  void RefreshIcons();
  void RepositionIcons();
  bool HasPendingShow() const { return m_timer.has_value(); }
  platform::Vec2 ShowPos() const { return m_showPos; }
  platform::Vec2 HidePos() const { return m_hidePos; }

  Position m_position = Position::bottom;
  std::vector<platform::Ref<BannerIcon>> m_icons;
  float m_scaleSize = 1.0f;
  float m_offset = 0.0f;  // inset of the icons from the outer edge, times m_scaleSize

 private:
  void InitPosition();
  void ShowNow();

  CrossPromoPersister* m_persister = nullptr;
  platform::Ref<platform::Component> m_persisterOwner;
  std::optional<Orvane::Chrono::Timer> m_timer;
  platform::Vec2 m_showPos;
  platform::Vec2 m_hidePos;
  std::vector<std::unique_ptr<Orvane::Tween::ITween>> m_tweens;
  Orvane::Tween::CTweenMove* m_tweenShow = nullptr;
};

class CrossPromoPopup : public platform::Component, public ICrossPromoView {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool IsVisible() const override;
  void InitView(CrossPromoPersister* persister, bool hideAdText) override;
  void Show(int delay) override;
  void Hide() override;
  void UpdateView(float dt) override;
  void OnIconPress() override { OnClose(); }
  // Bound to the close button: hides the popup and moves on to the next app.
  void OnClose();
  void RefreshIcon();
  int IndexPopup() const { return m_indexPopup; }
  bool HasPendingShow() const { return m_timer.has_value(); }

  platform::Ref<PopupIcon> m_icon;
  platform::NodeRef m_closeButton;
  float m_scaleSize = 1.0f;

 private:
  void ShowNow();
  const CrossPromoPersisterData* Cache() const;

  CrossPromoPersister* m_persister = nullptr;
  platform::Ref<platform::Component> m_persisterOwner;
  std::optional<Orvane::Chrono::Timer> m_timer;
  platform::Ref<platform::AlphaGroup> m_canvasGroup;
  std::vector<std::unique_ptr<Orvane::Tween::ITween>> m_tweens;
  Orvane::Tween::CTweenFade* m_tweenShow = nullptr;
  int m_indexPopup = 0;
};

}  // namespace CrossPromo
