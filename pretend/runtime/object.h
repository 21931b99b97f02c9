// A pretend object: a node of the scene with an ordered list of pretend components (its own node's and
// those of plain descendant nodes), a tween chain, an optional gesture handler and a save record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/events.h"
#include "platform/handle.h"
#include "serialization/save_data.h"
#include "tween/chainer.h"
#include "ui/gesture_handler.h"
#include "util/containers.h"

namespace Orvane::Core {
class ISceneStarter;
}

namespace Orvane::Pretend {

class IGameController;

class PtdObject : public platform::Component {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  // --- scene set-up, in the controller's order ---------------------------------------------------------
  void Setup();
  // Registers the tween components of `node` with the object's chain.
  void SetupTweens(platform::Node* node);
  // Takes the pretend components of `node` into the object's component list.
  void SetupComponents(platform::Node* node);
  // Adopts the components of plain descendant nodes; nested objects become children of this one.
  void SetupChildren();
  void OnAwakeGame();
  void InitObject(Core::ISceneStarter* sceneStarter, IGameController* controller);
  void OnStartGame();
  void UpdateObject(float dt);

  // Offers the event to every active component, in list order.
  void OnReceiveEvent(const BaseSenderEv& ev, EventScope scope);

  // Writes position and parent into the object's record and returns it; an object swallowed or waiting to
  // come back is written at the place its respawnable restores.
  const SaveObjectData& OnSave();
  // Takes the record over and restores parent, component states and position from it.
  void OnLoad(const SaveObjectData& data);

  // Sets Parent only; the node tree is not touched.
  void SetParent(PtdObject* parent);
  void InitGestureHandler();
  // Whether `other` (an event's sender) counts as a sibling of this object.
  bool IsSibling(const PtdObject* other) const;

  // --- properties --------------------------------------------------------------------------------------
  const std::string& ObjectId() const { return m_objectId; }
  PtdObject* Parent() const { return m_parent.get(); }
  bool IsInAction() const { return m_isInAction; }
  void SetIsInAction(bool inAction) { m_isInAction = inAction; }
  bool IsDestroyed() const { return m_isDestroyed; }
  void SetIsDestroyed(bool destroyed) { m_isDestroyed = destroyed; }
  // Set while a destroyer pulls the object in, until it counts as destroyed.
  bool IsBeingSwallowed() const { return m_isBeingSwallowed; }
  void SetIsBeingSwallowed(bool swallowed) { m_isBeingSwallowed = swallowed; }
  platform::Node* RootNode() const { return m_rootNode.get(); }
  // Checked handles: a component freed with its node (awoken or not) drops out of every lookup.
  using ComponentList = Generic::CComponentable<platform::Ref<IComponent>>;
  ComponentList& ComponentSystem() { return m_componentSystem; }
  const ComponentList& ComponentSystem() const { return m_componentSystem; }
  // The live components of the list, in order.
  std::vector<IComponent*> LiveComponents() const;
  // Null before Setup.
  Tween::CTweenChainer* Tweener() const { return m_tweener.get(); }
  // Null until a component asks for gestures.
  UI::CGestureHandler* Gestures() const { return m_gestures.get(); }
  SaveObjectData& ObjectData() { return m_objectData; }
  const SaveObjectData& ObjectData() const { return m_objectData; }
  IGameController* GameController() const { return m_gameController.get(); }
  // Live components updated every frame, and those that take events, in list order.
  std::vector<IUpdateableComponent*> UpdateableComponents() const;
  std::vector<IActiveComponent*> ActiveComponents() const;

  bool m_isSaveable = false;  // the object's state is saved and restored with the scene

 private:
  void SetupChildrenOf(platform::Node& node);

  std::string m_objectId;
  platform::Ref<PtdObject> m_parent;
  bool m_isInAction = false;
  bool m_isDestroyed = false;
  bool m_isBeingSwallowed = false;
  platform::Ref<platform::Node> m_rootNode;
  ComponentList m_componentSystem{false};
  std::unique_ptr<Tween::CTweenChainer> m_tweener;
  std::unique_ptr<UI::CGestureHandler> m_gestures;
  // The object's own copy: records in the persister's lists move when those lists change.
  SaveObjectData m_objectData;
  std::vector<platform::Ref<IUpdateableComponent>> m_updateableComps;
  std::vector<platform::Ref<IActiveComponent>> m_activeComps;
  platform::Ref<IGameController> m_gameController;
};

}  // namespace Orvane::Pretend
