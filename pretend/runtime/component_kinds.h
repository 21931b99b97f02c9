// Component kinds that the shared component controllers look for: colliders, layered, falling, ground
// and respawning components.
#pragma once

#include <vector>

#include "platform/math.h"
#include "pretend/runtime/component.h"

namespace platform {
class Node;
}

namespace Orvane::Pretend {

struct ColliderData;
struct OnCollideData;
class IGravityable;

class ICollider : public virtual IActiveComponent {
 public:
  virtual const std::vector<ColliderData>& Colliders() const = 0;
  virtual bool ShouldCollide(const OnCollideData& collideData) = 0;
};

class ILayerable : public virtual IComponent {
 public:
  virtual platform::Node* LayerArea() const = 0;
  virtual float Pivot() const = 0;
  virtual void SortLayer() = 0;
};

class IGravityable : public virtual IComponent {
 public:
  virtual platform::Node* GroundedArea() const = 0;
  virtual platform::Rect GroundBound() const = 0;
  virtual bool ShouldFall() const = 0;
  virtual void SetShouldFall(bool fall) = 0;
  virtual bool BeganLanded() const = 0;
  virtual void SetBeganLanded(bool landed) = 0;
  virtual void OnFalling(float dt) = 0;
  virtual bool HasGrounded(float dt) = 0;
};

class IGroundable : public virtual IComponent {
 public:
  virtual bool IsGrounded(IGravityable* gravityable) = 0;
};

class IRespawnable : public virtual IComponent {
 public:
  virtual bool HasRespawned() const = 0;
  virtual void SetHasRespawned(bool respawned) = 0;
  virtual bool Respawn(float dt) = 0;
  // Where the object comes back to: the anchored position under its original node parent, and its parent object.
  virtual platform::Vec2 ComebackPosition() const = 0;
  virtual PtdObject* ComebackParent() const = 0;
};

}  // namespace Orvane::Pretend
