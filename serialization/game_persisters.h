// The persistence system: finds every persister on its node and below, loads them all at engine start, and
// rewrites every save file on SaveAll.
#pragma once

#include <memory>
#include <vector>

#include "kernel/system.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/registry.h"
#include "serialization/persister.h"
#include "serialization/serializer.h"

namespace Orvane::Serialization {

class GamePersisters : public platform::Component, public Core::ISystem {
 public:
  GamePersisters();

  void VisitFields(platform::FieldVisitor& v) override;

  // Collects the persisters (inactive ones included, depth-first, components in node order), calls Init on
  // each, then StartPersister on each.
  void InitSystem() override;
  void StartSystem(Core::OrvEngine* gameEngine) override { (void)gameEngine; }
  void UpdateSystem(float dt) override { (void)dt; }
  void OnChangeScene(int index) override { (void)index; }

  // The first persister of kind T in collection order, or null.
  template <class T>
  T* GetPersister() const {
    for (const Entry& e : m_persisters)
      if (e.owner)
        if (auto* t = dynamic_cast<T*>(e.persister)) return t;
    return nullptr;
  }
  // Every persister writes its file (those whose convention says so).
  void SaveAll();
  void ResetPersisters();

  std::vector<IPersister<>*> Persisters() const;
  IDataSerializer& Serializer() { return *m_serializer; }
  // Replaces the serializer; call before InitSystem (tests use a file store of their own).
  void SetSerializer(std::unique_ptr<IDataSerializer> serializer);

 private:
  struct Entry {
    platform::Ref<platform::Component> owner;  // turns empty if the persister's node is destroyed
    IPersister<>* persister = nullptr;
  };
  std::vector<Entry> m_persisters;
  std::unique_ptr<IDataSerializer> m_serializer;
};

void RegisterSerializationComponents(platform::ComponentRegistry& registry);

}  // namespace Orvane::Serialization
