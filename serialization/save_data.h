// The saved state of pretend objects and scenes: key/value records, scene records, the content of
// "ptddata.txt", and the keys the objects and components write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Pretend {

// One entry. Integers are written in decimal, flags as "1"/"0".
struct KVData {
  std::string k;
  std::string v;

  KVData() = default;
  explicit KVData(std::string key) : k(std::move(key)) {}
  KVData(std::string key, std::string value) : k(std::move(key)), v(std::move(value)) {}
  KVData(std::string key, const char* value) : k(std::move(key)), v(value ? value : "") {}
  KVData(std::string key, int value) : k(std::move(key)), v(std::to_string(value)) {}

  void Add(std::string value) { v = std::move(value); }
  void Add(const char* value) { v = value ? value : ""; }
  void Add(int value) { v = std::to_string(value); }

  bool operator==(const KVData&) const = default;

  template <class V>
  void Members(V& vis) {
    vis("k", k);
    vis("v", v);
  }
};

// The saved record of one object (or a named record set). Keys compare ignoring letter case, and a key may
// occur more than once (multi-valued keys).
struct SaveObjectData {
  std::string id;
  std::vector<KVData> kv;

  SaveObjectData() = default;
  explicit SaveObjectData(std::string objectId) : id(std::move(objectId)) {}

  int Count() const { return static_cast<int>(kv.size()); }
  void Clear() { kv.clear(); }
  void AddPair(KVData entry) { kv.push_back(std::move(entry)); }
  // Replaces the value of the first entry with a matching key (which keeps its own key text), else appends.
  void InsertPair(KVData entry);
  void RemovePair(std::string_view key);
  // Appends unless an entry with this key and this value exists already.
  void AddPairWithValue(std::string_view key, std::string_view value);
  bool RemovePairWithValue(std::string_view key, std::string_view value);

  // The first entry whose key matches, or null. Valid until the list changes.
  const KVData* FindPair(std::string_view key) const;
  KVData* FindPair(std::string_view key);
  const KVData* FindPairWithValue(std::string_view key, std::string_view value) const;
  bool TryGetPair(std::string_view key, KVData& out) const;
  bool TryGetPairWithValue(std::string_view key, std::string_view value, KVData& out) const;
  // out := "" first, then the value when the key exists.
  bool TryGetString(std::string_view key, std::string& out) const;
  // out := -1 first; true only when the value is a whole decimal number within 32 bits.
  bool TryGetInt(std::string_view key, int& out) const;
  // Every value of the key, in list order.
  std::vector<std::string> GetStrings(std::string_view key) const;

  bool operator==(const SaveObjectData&) const = default;

  template <class V>
  void Members(V& vis) {
    vis("id", id);
    vis("kv", kv);
  }
};

struct SceneData {
  std::string m_sceneId;
  std::vector<SaveObjectData> m_saveables;

  SceneData() = default;
  explicit SceneData(std::string sceneId) : m_sceneId(std::move(sceneId)) {}

  bool operator==(const SceneData&) const = default;

  template <class V>
  void Members(V& vis) {
    vis("m_sceneId", m_sceneId);
    vis("m_saveables", m_saveables);
  }
};

// The save keys; per-component keys are followed by the writing component's id (see PerComponent).
struct SaveKeys {
  static constexpr std::string_view Record = "rec";
  static constexpr std::string_view ProcessedRecord = "processed_rec";
  static constexpr std::string_view Temp = "temporary";
  static constexpr std::string_view PosX = "x";
  static constexpr std::string_view PosY = "y";
  static constexpr std::string_view IsActive = "active";
  static constexpr std::string_view Parent = "parent";
  static constexpr std::string_view ColliderArea = "collider_area";
  static constexpr std::string_view StickToOther = "stick_to_other";
  static constexpr std::string_view ArrayableKey = "array_key";
  static constexpr std::string_view ArrayableValue = "array_value";
  static constexpr std::string_view ArrayableSelectKey = "select_key";
  static constexpr std::string_view LastPlayedTween = "last_tween";
  static constexpr std::string_view PoolableRelease = "pool_release";
  static constexpr std::string_view TappableIndex = "tap_idx";

  // "active" and component 0 give "active0".
  static std::string PerComponent(std::string_view key, int componentId) {
    return std::string(key) + std::to_string(componentId);
  }
};

// Content of "ptddata.txt"; a default-constructed record holds the new-file values.
struct PtdPersisterData {
  bool m_stopRateGame = false;  // written, never read here
  float m_soundVolume = 1.0f;   // 0..1
  float m_bgmVolume = 1.0f;     // 0..1, written, not otherwise used
  std::vector<SceneData> m_sceneData;
  SaveObjectData m_records{std::string(SaveKeys::Record)};
  SaveObjectData m_processedRecords{std::string(SaveKeys::ProcessedRecord)};

  // The scene list and both record sets back to new, in place (references to the records stay valid).
  void ResetData();
  // The sound volume into [0, 1]; NaN becomes 1.
  void Sanitize();

  bool operator==(const PtdPersisterData&) const = default;

  template <class V>
  void Members(V& vis) {
    vis("m_stopRateGame", m_stopRateGame);
    vis("m_soundVolume", m_soundVolume);
    vis("m_bgmVolume", m_bgmVolume);
    vis("m_sceneData", m_sceneData);
    vis("m_records", m_records);
    vis("m_processedRecords", m_processedRecords);
  }
};

// A volume into [0, 1]; NaN becomes 1.
float SanitizeVolume(float volume);

}  // namespace Orvane::Pretend
