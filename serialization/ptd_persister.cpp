/*
 * Loads the scene state into m_data and serves records out of it. SetSceneData picks a scene by
 * index, and the object calls then work on that scene's list. Changes stay in memory until Save
 * writes m_data whole; m_temp sits outside m_data and so is not written.
 */
#include "serialization/ptd_persister.h"

#include "util/string_ext.h"

namespace Orvane::Pretend {

void PtdPersister::VisitFields(platform::FieldVisitor& v) { Component::VisitFields(v); }

void PtdPersister::Init(Serialization::IDataSerializer& serializer) {
  // Members missing from the file keep what m_data holds, so a repeated Init must begin from fresh
  // values.
  m_data = PtdPersisterData();
  m_curSceneIndex = -1;
  Serialization::LoadOrCreate(serializer, GetPath(), m_data, kMissingText);
  m_data.Sanitize();
  m_temp = SaveObjectData(std::string(SaveKeys::Temp));
}

void PtdPersister::Save(Serialization::IDataSerializer& serializer) { serializer.Save(m_data, GetPath()); }

// The scan has no early exit: with matches at 0 and 2, found ends as 2.
void PtdPersister::SetSceneData(std::string_view id) {
  int found = -1;
  for (size_t i = 0; i < m_data.m_sceneData.size(); ++i)
    if (StringExt::IsEqual(m_data.m_sceneData[i].m_sceneId, id)) found = static_cast<int>(i);
  if (found < 0) {
    m_data.m_sceneData.emplace_back(std::string(id));
    found = static_cast<int>(m_data.m_sceneData.size()) - 1;
  }
  m_curSceneIndex = found;
}

// The pointer leads into the vector, so don't hold it across SetSceneData, which may append and
// reallocate.
SceneData* PtdPersister::CurSceneData() {
  if (m_curSceneIndex < 0 || m_curSceneIndex >= static_cast<int>(m_data.m_sceneData.size())) return nullptr;
  return &m_data.m_sceneData[static_cast<size_t>(m_curSceneIndex)];
}

void PtdPersister::ClearSaveables() {
  if (SceneData* scene = CurSceneData()) scene->m_saveables.clear();
}

SaveObjectData* PtdPersister::GetObjectData(std::string_view id) {
  SceneData* scene = CurSceneData();
  if (!scene) return nullptr;
  for (SaveObjectData& rec : scene->m_saveables)
    if (StringExt::IsEqual(rec.id, id)) return &rec;
  return nullptr;
}

void PtdPersister::SetObjectData(SaveObjectData data) {
  if (SceneData* scene = CurSceneData()) scene->m_saveables.push_back(std::move(data));
}

void PtdPersister::FlushSaveObjects() {
  const SceneData* scene = CurSceneData();
  // Copied before ResetData, which destroys the scene record that owns this string.
  const std::string selected = scene ? scene->m_sceneId : std::string();
  const bool hadScene = scene != nullptr;
  m_data.ResetData();
  m_curSceneIndex = -1;
  // Without this the selected scene would keep writing into a record that no file ever sees.
  if (hadScene) SetSceneData(selected);
}

}  // namespace Orvane::Pretend
