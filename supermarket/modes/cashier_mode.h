// The cashier counter: every grocery of the cart comes twice along the belt, first to be weighed and
// stamped, then to be rung up on the register and put into the plastic bag.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/data/aisle_data.h"
#include "supermarket/modes/cashier_parts.h"
#include "supermarket/system/qgr_system.h"

namespace Quillberry::Supermarket {

class QGRCashierMode : public Orvane::Pretend::PtdComponentBase, public Orvane::Pretend::IUpdateableComponent {
 public:
  static constexpr const char* m_registerTweenId = "onregister";
  static constexpr const char* m_conveyorTweenId = "conveyor";
  static constexpr const char* m_zoomInTweenId = "zoomin";
  static constexpr const char* m_zoomOutTweenId = "zoomout";
  static constexpr float m_bagMoveDuration = 1.5f;  // seconds along the belt

  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;

  bool IsBagPlacedOnScale(QGRCashierBag* bag);
  void OnSelectorTapped(const std::string& id);
  bool IsStampPlacedOnBag();
  void OnBagDone();
  bool IsBagPlacedOnRegister(QGRCashierBagStamped* bagStamped);
  void OnBagRegistered(const std::string& price);
  bool IsPlacedOnPlasticBag(QGRCashierBagStamped* bagStamped);
  void OnInsertToPlasticBag();
  void MoveUnstampedBag();
  void MoveStampedBag();
  void PopulateBags(const GroceryItemData& itemData);

  // Whether the bag is the one in play (the front of its queue).
  bool IsFrontBag(const QGRCashierBag* bag) const;
  bool IsFrontBag(const QGRCashierBagStamped* bag) const;
  bool HasScaled() const { return m_hasScaled; }
  const std::deque<QGRCashierBag*>& UnstampedBags() const { return m_unstampedBags; }
  const std::deque<QGRCashierBagStamped*>& StampedBags() const { return m_stampedBags; }
  const std::vector<QGRCashierSelector*>& Selectors() const { return m_selectors; }
  QGRCashierRegister* Register() const { return m_register; }
  QGRCashierStamp* Stamp() const { return m_stamp; }

  platform::TemplateRef m_templateUnstamped;  // one unstamped bag (QGRCashierBag)
  platform::TemplateRef m_templateStamped;    // one stamped bag (QGRCashierBagStamped)
  platform::Ref<platform::Image> m_bg;  // gets the aisle's background
  platform::NodeRef m_groupUnstampedBag;
  platform::NodeRef m_groupStampedBag;
  platform::NodeRef m_scale;         // drop target of the unstamped bags
  platform::NodeRef m_registerArea;  // drop target of the stamped bags
  platform::NodeRef m_plasticArea;   // final drop target
  // Aisle whose groceries fill the counter when the scene is entered without a selected aisle (a direct
  // start); empty keeps the counter without aisle data.
  std::string m_fallbackAisleId;

 private:
  void PlaySfx(const char* name);
  void PlayOwnerTween(const char* id);

  QGRSystem* m_system = nullptr;
  // The parts are components of this object's descendants, so they end with it.
  std::vector<QGRCashierSelector*> m_selectors;
  QGRCashierStamp* m_stamp = nullptr;
  QGRCashierRegister* m_register = nullptr;
  QGRAisleData* m_aisleData = nullptr;
  std::deque<QGRCashierBag*> m_unstampedBags;
  std::deque<QGRCashierBagStamped*> m_stampedBags;
  bool m_hasScaled = false;  // the stamped phase has begun
  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
};

// Chooses the aisle whose cashier scene follows, on an event.
class QGRSelectCashier : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;

  Orvane::Pretend::BaseReceiverEv m_aisleEv;
  std::string m_aisleId;

 private:
  QGRSystem* m_system = nullptr;
};

}  // namespace Quillberry::Supermarket
