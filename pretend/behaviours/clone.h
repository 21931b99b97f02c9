// More things in a scene without creating anything during play: a pool of picture copies shown on events,
// a pool of whole objects handed out and taken back when destroyed, a pile of pictures that grows on events
// and loses its bottom item on a tap, and a picture loaded by a name built from an event id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/components/image.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "pretend/behaviours/pictures.h"
#include "pretend/behaviours/stick.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "pretend/runtime/object.h"
#include "ui/gesture_handler.h"

namespace Orvane::Pretend {

class PtdCloneable : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  int HiddenCount() const { return static_cast<int>(m_items.size()); }
  int ShownCount() const { return static_cast<int>(m_released.size()); }

  platform::Ref<platform::Image> m_reference;
  platform::NodeRef m_cloneArea;  // parent of copies 1 onwards
  std::vector<std::string> m_spriteFolders;
  int m_maxCount = 0;  // number of copies
  std::vector<CloneableEv> m_cloneEvs;
  std::vector<BaseReceiverEv> m_undoEvs;
  bool m_hasClonedEv = false;
  BaseSenderEv m_clonedEv;
  bool m_hasUndoneEv = false;
  BaseSenderEv m_undoneEv;

 private:
  SpriteMap m_sprites;
  std::vector<platform::Ref<platform::Image>> m_items;
  std::vector<platform::Ref<platform::Image>> m_released;
};

// One pooled object with its home place.
struct PoolItemData {
  platform::Ref<PtdObject> m_item;
  BaseSenderEv m_onReleaseEv;  // sent when this item is handed out

  void InitPoolItem();
  void Release();
  // Back home: parent node, position, rotation, scale 1; visible exactly when showOnStart.
  void Retain(bool showOnStart);
  bool IsReleased() const { return m_isReleased; }
  void SetIsReleased(bool released) { m_isReleased = released; }
  void VisitFields(platform::FieldVisitor& v);

 private:
  platform::Vec2 m_originPos;
  float m_originRotation = 0.0f;  // degrees
  platform::Ref<PtdObject> m_originParent;
  platform::NodeRef m_originNodeParent;
  bool m_isReleased = false;
};

class PtdPoolable : public PtdComponentActive, public IUpdateableComponent {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  // Takes destroyed handed-out items back home.
  void UpdateComponent(float dt) override;
  // Hands the saved items out again, without their events.
  void OnLoaded() override;

  int ReleasedCount() const;

  std::vector<PoolableEv> m_poolEvs;
  std::vector<PoolItemData> m_items;
  bool m_hasRetainEv = false;
  PoolableSenderEv m_retainEv;
  bool m_hasRunOutEv = false;
  PoolableSenderEv m_runOutEv;  // after every hand-out request that leaves no item in the pool
  bool m_showOnStart = false;   // pooled objects are visible while in the pool

 private:
  std::string SaveKey() const { return ComponentKey(std::string(SaveKeys::PoolableRelease)); }
};

class PtdStackCloner : public PtdComponentActive, public IUpdateableComponent {
 public:
  PtdStackCloner();
  ~PtdStackCloner() override;
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Never reported as handled.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  void AddPicture(const platform::SpriteRef& sprite);
  // Takes the bottom item off the pile.
  void OnTap(platform::Vec2 screenPos);
  int PileCount() const { return static_cast<int>(m_stacking.size()); }
  platform::Node* PileItem(int i) const;

  platform::Ref<platform::Image> m_creamRef;
  int m_maxItem = 10;  // pool size
  std::string m_spriteFolder;
  std::vector<BaseReceiverEv> m_cloneEvs;
  platform::NodeRef m_creamContainer;  // parent of items 1 onwards; its anchored position starts the pile
  float m_spacing = -10.0f;            // gap between items; negative overlaps them

 private:
  void Rearrange();

  SpriteMap m_spriteCollections;
  std::vector<platform::Ref<platform::Image>> m_pools;
  std::vector<platform::Ref<platform::Image>> m_stacking;  // bottom first
  std::unique_ptr<UI::CGestureHandler> m_gestureHandler;
  std::unique_ptr<CStacker> m_stacker;
};

class PtdResourceLoadable : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<BaseReceiverEv> m_onShouldLoadSpriteEv;
  platform::Ref<platform::Image> m_targetImage;  // defaults to the own image
  std::string m_folderName;
  std::string m_fileNamePrefix;
  bool m_useSelectedImage = false;
  platform::SpriteRef m_selectedImage;
  float m_nativeSizeRatio = 0.0f;  // > 0: native size times this
};

}  // namespace Orvane::Pretend
