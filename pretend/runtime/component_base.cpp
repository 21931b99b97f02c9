/*
 * Keeps a component's link to its owner and its active flag. The flag starts from the authored
 * m_isInactive, takes the saved value in OnLoaded if there is one, and is then switched by
 * activator events, which also write it to the owner's record. InitComponent has to run before
 * OnLoaded, or it would overwrite the loaded value.
 */
#include "pretend/runtime/component_base.h"

#include "pretend/runtime/object.h"
#include "serialization/save_data.h"

namespace Orvane::Pretend {

PtdObject* PtdComponentBase::Owner() const { return m_owner.get(); }

void PtdComponentBase::SetOwner(PtdObject* owner) { m_owner = platform::Ref<PtdObject>::FromRaw(owner); }

void PtdComponentBase::OnDestroy() {
  if (PtdObject* owner = Owner()) owner->ComponentSystem().RemoveComponent(static_cast<IComponent*>(this));
}

void PtdComponentActive::VisitFields(platform::FieldVisitor& v) {
  PtdComponentBase::VisitFields(v);
  platform::Visit(v, "m_isInactive", m_isInactive);
  platform::Visit(v, "m_activateEvs", m_activateEvs);
}

void PtdComponentActive::InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_gameController = gameController;
  m_isActive = !m_isInactive;
}

void PtdComponentActive::Reinit() { m_isActive = !m_isInactive; }

void PtdComponentActive::OnLoaded() {
  PtdObject* owner = Owner();
  if (!owner) return;
  int value = 0;
  // Any saved number other than 1 means inactive; without an entry the flag stays as it is.
  if (owner->ObjectData().TryGetInt(ComponentKey(std::string(SaveKeys::IsActive)), value)) m_isActive = value == 1;
}

bool PtdComponentActive::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const ActivatorEv* hit = nullptr;
  for (const ActivatorEv& a : m_activateEvs)
    if (a.Matches(ev, scope, false)) {
      hit = &a;
      break;
    }
  if (!hit) return false;
  m_isActive = hit->m_flag;
  // Only event switches are recorded here; SetIsActive changes the flag without touching the
  // record.
  if (PtdObject* owner = Owner())
    owner->ObjectData().InsertPair(KVData(ComponentKey(std::string(SaveKeys::IsActive)), m_isActive ? "1" : "0"));
  return true;
}

void PtdComponentActive::BroadcastEvent(const BaseSenderEv& ev) {
  if (!ev.IsSendable()) return;
  if (IGameController* controller = m_gameController.get()) controller->BroadcastEvent(Owner(), ev);
}

}  // namespace Orvane::Pretend
