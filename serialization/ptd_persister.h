// The scene-state persister: keeps "ptddata.txt" (saved scenes, game-wide records, volumes) in memory, plus a
// temporary record set that is never written.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "serialization/persister.h"
#include "serialization/save_data.h"

namespace Orvane::Pretend {

class PtdPersister : public platform::Component, public Serialization::IPersister<PtdPersisterData> {
 public:
  void VisitFields(platform::FieldVisitor& v) override;

  void Save(Serialization::IDataSerializer& serializer) override;
  void Reset(Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void Init(Serialization::IDataSerializer& serializer) override;
  void StartPersister(Serialization::GamePersisters& persisters) override { (void)persisters; }

  // Selects the scene record with a matching id (the last one, should there be several), creating it when
  // there is none.
  void SetSceneData(std::string_view id);
  // The current scene's record, or null before SetSceneData.
  SceneData* CurSceneData();
  // Empties the current scene's list.
  void ClearSaveables();
  // The first record of the current scene with a matching id, or null. Valid until the list changes.
  SaveObjectData* GetObjectData(std::string_view id);
  // Appends to the current scene's list; ignored before SetSceneData.
  void SetObjectData(SaveObjectData data);
  SaveObjectData& GetRecord() { return m_data.m_records; }
  SaveObjectData& GetProcessedRecord() { return m_data.m_processedRecords; }
  SaveObjectData& GetTemp() { return m_temp; }
  // Scene list and both record sets back to new. A scene that was selected stays selected, as a new record.
  void FlushSaveObjects();

  float SoundVolume() const { return m_data.m_soundVolume; }
  void SetSoundVolume(float volume) { m_data.m_soundVolume = SanitizeVolume(volume); }
  const PtdPersisterData& Data() const { return m_data; }

  static std::string_view GetPath() { return "ptddata.txt"; }
  static constexpr std::string_view kMissingText = "ptd data doesnt exist, create new";

 private:
  PtdPersisterData m_data;
  int m_curSceneIndex = -1;  // into m_data.m_sceneData; an index stays valid when the list grows
  SaveObjectData m_temp{std::string(SaveKeys::Temp)};
};

}  // namespace Orvane::Pretend
