// The pieces of the cashier counter: the bags that ride the belt (before and after the price stamp), the
// picture buttons, the stamp, and the register with its keys. Plain node components driven by the mode.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "tween/chainer.h"
#include "tween/tweens.h"
#include "supermarket/data/drag_glide.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"

namespace Quillberry::Supermarket {

class QGRCashierMode;
class QGRCashierRegister;

// A bag before the price stamp: rides the belt, is dropped on the scale, gets its tag and slides away.
class QGRCashierBag : public platform::Component {
 public:
  QGRCashierBag();
  ~QGRCashierBag() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitCashierBag(QGRCashierMode* mode, std::string id, platform::SpriteRef sprite);
  void UpdateCashierBag(float dt);
  // Glide from the belt's start to its end.
  void SetMoveOnConveyor(float duration);
  void SetStamped(bool flag);
  bool IsDraggable() const;
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }
  platform::Node* Node() const { return GetNode(); }
  platform::SpriteRef Sprite() const;
  bool HasScaled() const { return m_hasScaled; }
  bool HasDone() const { return m_hasDone; }
  bool IsGliding() const { return m_drag.IsGliding(); }

  platform::Ref<platform::Image> m_stamp;    // the price-tag mark, hidden until stamped
  platform::Ref<platform::Image> m_content;  // the grocery picture
  platform::Vec2 m_posInit;                           // start of the belt
  platform::Vec2 m_posConveyorEnd;                    // end of the belt, where the bag waits
  platform::Vec2 m_posOnScan;                         // on the scale
  platform::Vec2 m_posEnd;                            // where the stamped bag slides away to

 private:
  void GlideTo(platform::Vec2 to, float duration);

  platform::Ref<QGRCashierMode> m_controller;
  DragGlide m_drag;
  bool m_hasScaled = false;  // lies on the scale
  bool m_hasDone = false;    // the final slide is running
  std::string m_id;
};

// A bag after the price stamp: rides the belt, is dropped on the register, gets its price and goes into
// the plastic bag.
class QGRCashierBagStamped : public platform::Component {
 public:
  QGRCashierBagStamped();
  ~QGRCashierBagStamped() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitCashierBagStamped(QGRCashierMode* mode, platform::SpriteRef sprite);
  void UpdateBag(float dt);
  void SetMoveOnConveyor(float duration);
  void SetRegistered(const std::string& price);
  bool IsDraggable() const;
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  platform::Node* Node() const { return GetNode(); }
  bool IsPlacedOnRegister() const { return m_isPlacedOnRegister; }
  bool IsRegistered() const { return m_isRegistered; }
  bool IsGliding() const { return m_drag.IsGliding(); }

  platform::Ref<platform::Image> m_content;       // the grocery picture
  platform::Ref<platform::TextLabel> m_txtPrice;  // the price tag text
  platform::Vec2 m_posInit;                                // start of the belt
  platform::Vec2 m_posConveyorEnd;                         // end of the belt
  platform::Vec2 m_posRegister;                            // on the register
  platform::Vec2 m_posPlasticBag;                          // in the plastic bag

 private:
  void GlideTo(platform::Vec2 to, float duration);

  platform::Ref<QGRCashierMode> m_controller;
  DragGlide m_drag;
  bool m_isPlacedOnRegister = false;  // waits on the register for a price
  bool m_isRegistered = false;        // has its price
  bool m_isInPlasticBag = false;      // dropped into the plastic bag; never dragged again
  std::unique_ptr<Orvane::Tween::CTweenScale> m_tweenScale;  // the shrinking into the plastic bag
};

// A picture button: one of the three groceries the child picks from while a bag lies on the scale.
class QGRCashierSelector : public platform::Component {
 public:
  QGRCashierSelector();
  ~QGRCashierSelector() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitSelector(QGRCashierMode* mode);
  void SetData(const std::string& id, const platform::SpriteRef& sprite);
  void Show(bool flag);
  void UpdateSelector(float dt);
  void OnTap(platform::Vec2 pos);

  const std::string& Id() const { return m_id; }
  bool IsFlashing() const { return m_tweenHighlight != nullptr; }

  platform::Ref<platform::Image> m_highlight;  // flashed on tap
  platform::Ref<platform::Image> m_content;    // the picture

 private:
  std::string m_id;
  platform::Ref<QGRCashierMode> m_controller;
  std::unique_ptr<Orvane::UI::CGestureHandler> m_tapHandler;
  std::unique_ptr<Orvane::Tween::CTweenFade> m_tweenHighlight;
};

// The price stamp: dragged anywhere and released, it stamps the bag on the scale.
class QGRCashierStamp : public platform::Component {
 public:
  QGRCashierStamp();
  ~QGRCashierStamp() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitCashierStamp(QGRCashierMode* mode);
  void Show(bool flag);
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);

  platform::Node* Node() const { return GetNode(); }

  platform::Ref<platform::Image> m_img;
  platform::SpriteRef m_initSprite;      // resting look
  platform::SpriteRef m_draggingSprite;  // held look

 private:
  void ShowSprite(const platform::SpriteRef& sprite);

  platform::Ref<QGRCashierMode> m_controller;
  platform::Vec2 m_initPos;
  DragGlide m_drag;
};

// Keys that are not digits.
enum class CahierKeyType { Total = 0 };
constexpr std::array<const char*, 1> FieldEnumNames(CahierKeyType) { return {"Total"}; }

class QGRCashierRegisterKey : public platform::Component {
 public:
  static constexpr const char* m_tweenTapId = "ontap";
  static constexpr const char* m_tweenBlinkId = "blink";
  static constexpr const char* m_tweenUnblinkId = "unblink";

  QGRCashierRegisterKey();
  ~QGRCashierRegisterKey() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  void InitKey(QGRCashierRegister* owner);
  void UpdateKey(float dt);
  void SetBlink(bool flag);
  void OnTap(platform::Vec2 pos);

  Orvane::Tween::CTweenChainer& Tweener() { return m_tweener; }

  bool m_isNumeric = false;
  int m_number = 0;  // the digit
  bool m_isOther = false;
  CahierKeyType m_otherType = CahierKeyType::Total;

 private:
  platform::Ref<QGRCashierRegister> m_register;
  std::unique_ptr<Orvane::UI::CGestureHandler> m_tapHandler;
  Orvane::Tween::CTweenChainer m_tweener;
};

// The register: up to three typed digits shown as dollars and cents, entered with the total key.
class QGRCashierRegister : public platform::Component {
 public:
  static constexpr int m_maxText = 3;

  void VisitFields(platform::FieldVisitor& v) override;

  void InitCashierRegister(Orvane::Audio::SfxManager* sfxManager, QGRCashierMode* mode);
  // Steps each key's own tweens.
  void UpdateCashierRegister(float dt);
  void OnTapKeyNumber(int number);
  void OnTapKeyTotal(QGRCashierRegisterKey* key);
  void RenderDisplay();
  void SetTotal();
  bool HasMaxed() const { return static_cast<int>(m_text.size()) >= m_maxText; }
  bool HasRegistered() const { return !m_text.empty(); }

  int Total() const { return m_total; }
  void SetTotal(int total) { m_total = total; }
  bool IsTappable() const { return m_isTappable; }
  void SetIsTappable(bool tappable) { m_isTappable = tappable; }
  const std::string& Typed() const { return m_text; }
  const std::vector<QGRCashierRegisterKey*>& Keys() const { return m_registerKeys; }

  platform::Ref<platform::TextLabel> m_txtDisplay;

 private:
  void PlaySfx(const char* name);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  platform::Ref<QGRCashierMode> m_controller;
  std::vector<QGRCashierRegisterKey*> m_registerKeys;  // descendants of this node, so they end with it
  std::string m_text;
  int m_total = 0;
  bool m_isTappable = false;
};

}  // namespace Quillberry::Supermarket
