// Records that outlive a scene: recorders write numbers or event ids into the saved record store (or the
// in-memory temporary one) on events; trackers read them back at scene start or on events and turn them
// into events; two helpers save every file at once or clear temporary records.
#pragma once

#include <string>
#include <vector>

#include "platform/fields.h"
#include "pretend/runtime/component_base.h"
#include "serialization/save_data.h"

namespace Orvane::Serialization {
class GamePersisters;
}

namespace Orvane::Pretend {

class PtdPersister;

// The engine's persisters and the pretend-play persister, as components find them at init.
struct RecordStores {
  Serialization::GamePersisters* persisters = nullptr;
  PtdPersister* persister = nullptr;

  void Find(Core::ISceneStarter* sceneStarter);
  // The temporary store or the record store; null without a persister.
  SaveObjectData* Store(bool temporary) const;
};

class PtdRecorderBase : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Every matching element records all its ids; never reported as handled.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  virtual void Record(const std::string& recordId, SaveObjectData& store, const BaseSenderEv& ev) = 0;

  std::vector<RecordEv> m_recordEvs;

 protected:
  RecordStores m_stores;
};

// Counts how often its events came.
class PtdRecordNumber : public PtdRecorderBase {
 public:
  void Record(const std::string& recordId, SaveObjectData& store, const BaseSenderEv& ev) override;
};

// Remembers the id of the last event that came.
class PtdRecordString : public PtdRecorderBase {
 public:
  void Record(const std::string& recordId, SaveObjectData& store, const BaseSenderEv& ev) override;
};

class PtdTrackerBase : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Tracks once when the scene starts, after every component is initialised and the scene is loaded.
  void OnStartGame() override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  virtual void Track() = 0;

  std::vector<BaseReceiverEv> m_shouldTrackEvs;

 protected:
  RecordStores m_stores;
};

// Sends an event once a counted record reaches its threshold: once for the life of the saved data, or at
// every tracking when repeatable.
class PtdTrackNumber : public PtdTrackerBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void Track() override;

  std::vector<TrackNumberEv> m_trackEvs;
};

// Sends the remembered event id as an event of its own, or the not-found event.
class PtdTrackString : public PtdTrackerBase {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;
  void Track() override;

  std::vector<TrackerEv> m_trackEvs;
  std::vector<BaseReceiverEv> m_trackTriggerEv;
};

// Writes every save file at once on its event.
class PtdSaveRecord : public PtdComponentActive {
 public:
  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  BaseReceiverEv m_shouldSaveEvs;  // unset while both its ids are empty

 private:
  RecordStores m_stores;
};

class PtdClearTemporaryRecord : public PtdComponentActive {
 public:
  struct ClearData {
    BaseReceiverEv m_clearEvs;
    std::string m_recordName;
    bool m_clearAllRecord = false;
    void VisitFields(platform::FieldVisitor& v);
  };

  void VisitFields(platform::FieldVisitor& v) override;
  void InitComponent(Core::ISceneStarter* sceneStarter, IGameController* gameController) override;
  // Clears also while inactive.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  std::vector<ClearData> m_clearTemporaryData;

 private:
  RecordStores m_stores;
};

}  // namespace Orvane::Pretend
