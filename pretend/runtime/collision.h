// Collision records: a collider area, an area generated at init, a trigger (when this area touches that one,
// send this event), one detected contact, and the collision event that carries it.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "pretend/runtime/component_kinds.h"
#include "pretend/runtime/events.h"
#include "platform/handle.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

// One rectangular collider area.
struct ColliderData {
  std::string m_id;  // matched by triggers; saved as "collider_area" by sticking
  platform::NodeRef m_area;

  ColliderData() = default;
  ColliderData(std::string id, platform::NodeRef area) : m_id(std::move(id)), m_area(std::move(area)) {}
  void VisitFields(platform::FieldVisitor& v);
};

// Vertical placement of a generated area inside its reference.
enum class AnchorType { Center = 0, Top = 1, Bottom = 2 };
constexpr std::array<const char*, 3> FieldEnumNames(AnchorType) {
  return {"Center", "Top", "Bottom"};
}

// An area created at init, sized after a reference node.
struct RuntimeColliderData {
  platform::NodeRef m_reference;  // whose size the area copies
  platform::NodeRef m_parent;     // under which the area is created
  std::string m_id;               // id and node name of the area
  platform::Vec2 m_sizeMultiplier{1.0f, 1.0f};  // per axis, times the reference's size
  AnchorType m_anchor = AnchorType::Center;

  // Creates the area node; without a reference or a parent it logs a warning and returns an area without node.
  ColliderData Generate() const;
  void VisitFields(platform::FieldVisitor& v);
};

// One detected contact. The moving side (the dropped object's collider) is always m_collider.
struct OnCollideData {
  platform::Ref<ICollider> m_collider;
  ColliderData m_colliderData;
  platform::Ref<ICollider> m_otherCollider;
  ColliderData m_otherColliderData;

  OnCollideData() = default;
  OnCollideData(ICollider* collider, ColliderData colliderData, ICollider* otherCollider,
                ColliderData otherColliderData)
      : m_collider(collider),
        m_colliderData(std::move(colliderData)),
        m_otherCollider(otherCollider),
        m_otherColliderData(std::move(otherColliderData)) {}
  OnCollideData(platform::Ref<ICollider> collider, ColliderData colliderData, platform::Ref<ICollider> otherCollider,
                ColliderData otherColliderData)
      : m_collider(std::move(collider)),
        m_colliderData(std::move(colliderData)),
        m_otherCollider(std::move(otherCollider)),
        m_otherColliderData(std::move(otherColliderData)) {}

  // Both owners hang under the same object: such objects never collide with each other.
  bool IsSticking() const;
};

// A trigger: when an area matching m_colliderId (the moving one) touches an area matching m_otherColliderId,
// m_senderEv is sent.
struct CollisionData {
  std::string m_colliderId;
  ComparisonType m_comparisonCollider = ComparisonType::Match;
  std::string m_otherColliderId;
  ComparisonType m_comparisonOther = ComparisonType::Match;
  BaseSenderEv m_senderEv;

  bool Matches(const OnCollideData& data) const;
  bool Matches(const std::string& colliderId, const std::string& otherId) const;
  void VisitFields(platform::FieldVisitor& v);
};

// A trigger's event with the contact that fired it.
struct CollisionSenderEv : BaseSenderEv {
  OnCollideData m_data;

  CollisionSenderEv() = default;
  CollisionSenderEv(const BaseSenderEv& ev, OnCollideData data) : BaseSenderEv(ev), m_data(std::move(data)) {}
};

}  // namespace Orvane::Pretend
