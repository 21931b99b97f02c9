// Pieces of the lobby street: a drag on a venue scrolls the street, the info desk shows one of its helpers
// at random, and the gift place puts up the gift an event names.
#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "pretend/behaviours/drag.h"
#include "pretend/runtime/component_base.h"

namespace Quillberry::Supermarket {

// A drag that starts on this object moves another, draggable object.
class LobbyGestureHandler : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void OnStartGame() override;

  platform::Ref<Orvane::Pretend::PtdDraggable> m_container;  // the object that moves
};

class CustomerServiceController : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter, Orvane::Pretend::IGameController* gameController) override;
  // Shows one character drawn at random and reports the others, by 1-based number.
  void OnStartGame() override;

  std::vector<platform::NodeRef> m_customerService;  // the characters
  Orvane::Pretend::BaseSenderEv m_onRandomCustomerServiceEv;
  int m_max = 0;
};

class QGRGiftController : public Orvane::Pretend::PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  // Places a copy of every gift whose template name is part of the event id.
  bool OnReceiveEvent(const Orvane::Pretend::BaseSenderEv& ev, Orvane::Pretend::EventScope scope) override;

  Orvane::Pretend::BaseReceiverEv m_onCloneGiftEv;
  platform::NodeRef m_giftPlace;  // parent of placed gifts
  std::vector<platform::TemplateRef> m_giftList;
};

// The name of a template: its file name without folder and extension.
std::string TemplateName(const platform::TemplateAsset& tmpl);

}  // namespace Quillberry::Supermarket
