// The card machine of the self-checkout: the child drags the card into the slot, types the total on the
// keypad and submits it; a correct amount thanks the child and moves on to packing the bags.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/component.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/scene_exits.h"
#include "supermarket/data/drag_glide.h"
#include "tween/chainer.h"
#include "ui/gesture_handler.h"
#include "util/lerp.h"
#include "util/timer.h"

namespace Quillberry::Supermarket {

class QGRSystem;
class QGRPaymentCC;

// The card the child drags into the machine.
class QGRCCCard : public platform::Component {
 public:
  static constexpr float m_durationBackToInitPos = 0.2f;  // seconds of the glide back after a miss

  ~QGRCCCard() override;

  void Init(QGRPaymentCC* controller);
  void UpdateCard(float dt);
  void OnStartSwipe(const Orvane::UI::SwipeEventData& e);
  void OnSwiping(const Orvane::UI::SwipeEventData& e);
  void OnEndSwipe(const Orvane::UI::SwipeEventData& e);
  // Centred on the card's world position, the node's own size times 8.
  platform::Rect Rect() const;
  bool IsDraggable() const { return m_isDraggable; }

  std::string Id;  // not read by the payment

 private:
  platform::Node* m_node = nullptr;
  DragGlide m_drag;
  bool m_isDraggable = false;
  platform::Vec2 m_posInit;
  QGRPaymentCC* m_controller = nullptr;
};

// One digit key of the keypad.
class QGRPaymentKey : public platform::Component {
 public:
  ~QGRPaymentKey() override;
  void VisitFields(platform::FieldVisitor& v) override;

  void InitPaymentKey(QGRPaymentCC* controller);
  void UpdatePaymentKey(float dt) { (void)dt; }
  void OnTap(platform::Vec2 pos);

  int m_number = 0;  // the digit this key types

 private:
  QGRPaymentCC* m_controller = nullptr;
  std::unique_ptr<Orvane::UI::CGestureHandler> m_tapHandler;
};

// The card machine panel, driven by the scanner mode: Init at scene start, Show once the child picks the
// card, UpdatePayment every frame.
class QGRPaymentCC : public platform::Component, public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(m_sceneBag); }
  static constexpr const char* m_sceneBag = "bag";
  static constexpr const char* m_tweenInsertCC = "insertCC";
  static constexpr const char* m_tweenInsertCCFinish = "insertCCFinish";
  static constexpr const char* m_tweenLoop = "loop";
  static constexpr int m_maxText = 6;              // digits the keypad takes
  static constexpr float m_durationThanks = 1.0f;  // seconds "THANKS" shows before the bag scene

  void VisitFields(platform::FieldVisitor& v) override;

  // `system` is not used.
  void Init(QGRSystem* system, Orvane::Audio::SfxManager* sfxManager);
  void Show(const std::string& total);
  void UpdatePayment(float dt);

  void OnStartSwipe();
  bool IsCardInMachine(QGRCCCard* card);
  void OnTapKeyNumber(int number);
  void OnUndo();
  void OnClean();
  void OnSubmit();
  void SetTotal(int number);
  void RenderDisplay();
  void PlaySfxButton();
  void PlaySfxUndoButton();
  void PlaySfxSubmitButton(bool isCorrectSound);

  const std::string& Total() const { return m_total; }
  const std::string& Entry() const { return m_cur; }
  bool IsSelected() const { return m_isSelected; }
  bool IsAbleToPress() const { return m_isAbleToPress; }

  platform::Ref<QGRCCCard> m_card;
  platform::NodeRef m_machine;    // drop target of the card
  platform::NodeRef m_cardPlace;  // where the inserted card sits
  platform::Ref<platform::TextLabel> m_txtDisplay;
  bool m_isForceCorrect = false;  // every submit counts as correct

 private:
  void PlaySfx(const char* name, float delay = 0.0f);
  // Plays the panel's tweens of this id, then `then`; a missing tween must not leave the machine stuck.
  void PlayThen(const char* id, std::function<void()> then);
  void SetDisplay(const std::string& text);

  std::vector<QGRPaymentKey*> m_keys;
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  std::unique_ptr<Orvane::Tween::CTweenChainer> m_tweener;
  std::string m_total;
  std::string m_cur;
  std::optional<Orvane::Chrono::Timer> m_timerDuration;
  bool m_isSelected = false;
  bool m_isAbleToPress = false;
};

}  // namespace Quillberry::Supermarket
