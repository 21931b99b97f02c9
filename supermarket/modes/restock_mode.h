// Restocking: the child drags lit stock items from the tray onto the empty slots of the current shelf
// segment; a full segment glides the wall on to the next, and the last one loads the done scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/sfx_manager.h"
#include "platform/assets.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/scene_exits.h"
#include "pretend/runtime/component.h"
#include "pretend/runtime/component_base.h"
#include "supermarket/behaviours/hand_pointer.h"
#include "supermarket/modes/restock_parts.h"
#include "util/lerp.h"

namespace Orvane::Tween {
class CTweenChainer;
}

namespace Quillberry::Supermarket {

class QGRRestockMode : public Orvane::Pretend::PtdComponentBase,
                       public Orvane::Pretend::IUpdateableComponent,
                       public platform::ISceneExits {
 public:
  void SceneExits(std::vector<std::string>& out) const override { out.push_back(m_toSceneOnDone); }
  static constexpr float m_durationMovePointer = 1.0f;  // seconds of one hint glide
  static constexpr float m_durationMoveBg = 1.0f;       // seconds of the wall glide between segments
  static constexpr float m_delayVoice = 0.5f;           // seconds before the opening voice
  static constexpr const char* m_tweenNext = "next";

  void VisitFields(platform::FieldVisitor& v) override;
  void Validate(std::vector<std::string>& problems) const override;

  void InitComponent(Orvane::Core::ISceneStarter* sceneStarter,
                     Orvane::Pretend::IGameController* gameController) override;
  void UpdateComponent(float dt) override;

  // Whether the released item filled a slot of the current segment.
  bool IsInSegment(QGRInventoryItem& item);
  void OnDragStartInventory(QGRInventoryItem& item);
  void OnSegmentDone();
  // Gives the next unused tray item this grocery; ignored once the tray is used up.
  void SetInventoryItem(const std::string& id, platform::SpriteRef sprite);
  void ActivateInventoryItem(const std::string& id);
  void ActivateCurSegment();
  // Shows the hand gliding from the hint's tray item to the slot.
  void MovePointer(QGRRestockItem& restockItem);

  int SegmentIdx() const { return m_segmentIdx; }
  int InventoryPointerIdx() const { return m_inventoryPointerIdx; }
  float MoveLimitX() const { return m_moveLimitX; }
  bool IsWallGliding() const { return m_lerperBg.has_value(); }
  std::vector<QGRInventoryItem*> Inventories() const;

  // --- configuration ---------------------------------------------------------------------------------
  platform::NodeRef m_bgGroup;  // the shelf wall
  platform::Ref<QGRHandPointer> m_pointer;
  std::vector<platform::Ref<QGRRestockSegment>> m_segments;  // in play order
  std::string m_toSceneOnDone;
  float m_segmentMovementRatio = 1.0f;  // the wall glides to x = -(move limit x this ratio)

 private:
  Orvane::Tween::CTweenChainer* Tweener() const;
  void PlaySfx(const std::string& name, float delay);

  platform::Ref<Orvane::Audio::SfxManager> m_sfxManager;
  std::vector<platform::Ref<QGRInventoryItem>> m_inventories;
  int m_inventoryIdx = 0;
  int m_inventoryPointerIdx = 0;
  int m_segmentIdx = 0;
  std::optional<Orvane::Generic::CLerp> m_lerperBg;
  float m_moveLimitX = 0.0f;  // half the width by which the wall exceeds the screen
};

}  // namespace Quillberry::Supermarket
