/*
 * Gathers the persisters below a node and drives them as a group, handing each call the one
 * serializer held here. InitSystem fills the list; saving and resetting before it do nothing, as
 * the list is empty.
 */
#include "serialization/game_persisters.h"

#include "platform/node.h"
#include "serialization/ptd_persister.h"

namespace Orvane::Serialization {

GamePersisters::GamePersisters() : m_serializer(std::make_unique<JsonDataSerializer>()) {}

void GamePersisters::VisitFields(platform::FieldVisitor& v) { Component::VisitFields(v); }

void GamePersisters::SetSerializer(std::unique_ptr<IDataSerializer> serializer) {
  // Null is ignored, so m_serializer keeps an object to dereference.
  if (serializer) m_serializer = std::move(serializer);
}

void GamePersisters::InitSystem() {
  // Without this, a second InitSystem would list every persister twice.
  m_persisters.clear();
  if (platform::Node* node = GetNode()) {
    for (IPersister<>* p : node->GetComponentsInChildren<IPersister<>>(true)) {
      auto* component = dynamic_cast<platform::Component*>(p);
      m_persisters.push_back({platform::Ref<platform::Component>::FromRaw(component), p});
    }
  }
  for (IPersister<>* p : Persisters()) p->Init(*m_serializer);
  // A separate pass, so every persister has been through Init before the first StartPersister
  // runs.
  for (IPersister<>* p : Persisters()) p->StartPersister(*this);
}

std::vector<IPersister<>*> GamePersisters::Persisters() const {
  std::vector<IPersister<>*> out;
  out.reserve(m_persisters.size());
  // Entries whose owner is gone are skipped, since their raw persister pointer dangles.
  for (const Entry& e : m_persisters)
    if (e.owner) out.push_back(e.persister);
  return out;
}

void GamePersisters::SaveAll() {
  for (IPersister<>* p : Persisters()) p->Save(*m_serializer);
}

void GamePersisters::ResetPersisters() {
  for (IPersister<>* p : Persisters()) p->Reset(*m_serializer);
}

void RegisterSerializationComponents(platform::ComponentRegistry& registry) {
  registry.Add<GamePersisters>("GamePersisters");
  registry.Add<Pretend::PtdPersister>("PtdPersister");
}

}  // namespace Orvane::Serialization
