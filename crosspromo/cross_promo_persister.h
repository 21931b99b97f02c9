// The cache of the cross-promotion list: "crosspromo.txt" holds the list in use; a downloaded list waits
// beside it until all its pictures are cached.
#pragma once

#include <cstdint>
#include <string>

#include "crosspromo/cross_promo_data.h"
#include "platform/component.h"
#include "serialization/persister.h"

namespace CrossPromo {

class CrossPromoPersister : public platform::Component,
                            public Orvane::Serialization::IPersister<CrossPromoPersisterData> {
 public:
  static constexpr const char* kFileName = "crosspromo.txt";

  void Init(Orvane::Serialization::IDataSerializer& serializer) override;
  // The file changes only when a downloaded list is adopted.
  void Save(Orvane::Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void Reset(Orvane::Serialization::IDataSerializer& serializer) override { (void)serializer; }
  void StartPersister(Orvane::Serialization::GamePersisters& persisters) override { (void)persisters; }

  const CrossPromoPersisterData& StoredData() const { return m_storedData; }
  const CrossPromoPersisterData& DownloadedData() const { return m_downloadedData; }
  // False (with a warning) when the text is not a usable list.
  bool SetDownloadedData(const std::string& json);
  // Adopts the downloaded list: written to the file and read back; pictures the new list no longer names are
  // deleted from the cache.
  void OnLoadSuccess();
  void OnLoadFailed() { m_lastTimeLoad = 0; }
  void CleanDownloadedData() { m_downloadedData = CrossPromoPersisterData(); }
  // False while fewer than `interval` seconds have passed since the last download started; otherwise
  // remembers now as that start.
  bool IsIntervalValid(int64_t interval);
  int64_t LastTimeLoad() const { return m_lastTimeLoad; }

  static bool IsTotalDataSimilar(const std::vector<IconData>& stored, const std::vector<IconData>& downloaded) {
    return stored.size() == downloaded.size();
  }
  static bool IsInStoredData(const std::vector<IconData>& stored, const IconData& downloaded, int iconIndex);
  static bool IsIconsEqual(const IconData& a, const IconData& b) { return a == b; }

 private:
  void CheckStoredDataExist(bool loaded);

  CrossPromoPersisterData m_storedData;
  CrossPromoPersisterData m_downloadedData;
  Orvane::Serialization::IDataSerializer* m_dataSerializer = nullptr;
  int64_t m_lastTimeLoad = 0;  // second of the last download start; never saved
};

}  // namespace CrossPromo
