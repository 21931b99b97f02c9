/*
 * Keeps two lists in memory, the one in use and the one just downloaded, and replaces the first
 * with the second only in OnLoadSuccess. Init comes first, because it clears both lists and
 * supplies the serializer used for later writes. SetDownloadedData must have filled the second
 * list before OnLoadSuccess copies it, saves it and deletes pictures that fell out of use.
 */
#include "crosspromo/cross_promo_persister.h"

#include <algorithm>
#include <set>

#include "crosspromo/cross_promo_utils.h"
#include "platform/runtime.h"

namespace CrossPromo {

namespace {

void Warn(const std::string& text) {
  if (platform::Runtime* rt = platform::Runtime::Current()) rt->GetLog().Warning(text);
}

// Gathers cache names, not links, so a picture whose link changed only in its query still counts
// as the same file.
std::set<std::string> CachedNames(const CrossPromoPersisterData& data) {
  std::set<std::string> names;
  for (const auto* list : {&data.banners, &data.popups})
    for (const IconData& icon : *list)
      if (!icon.img.empty()) names.insert(CrossPromoUtils::GetFileName(icon.img));
  return names;
}

}  // namespace

void CrossPromoPersister::Init(Orvane::Serialization::IDataSerializer& serializer) {
  m_dataSerializer = &serializer;
  m_storedData = CrossPromoPersisterData();
  m_downloadedData = CrossPromoPersisterData();
  const auto status = serializer.Load(kFileName, m_storedData);
  CheckStoredDataExist(status == Orvane::Serialization::LoadStatus::Loaded);
}

void CrossPromoPersister::CheckStoredDataExist(bool loaded) {
  // Any load status other than Loaded ends in an empty list, which is written out at once.
  if (loaded) return;
  if (platform::Runtime* rt = platform::Runtime::Current())
    rt->GetLog().Info("cross promo : cross promo doesnt exist, create new");
  m_storedData = CrossPromoPersisterData();
  if (m_dataSerializer) m_dataSerializer->Save(m_storedData, kFileName);
}

bool CrossPromoPersister::SetDownloadedData(const std::string& json) {
  std::string error;
  size_t maxIcons = CrossPromoLimits::kMaxIcons;
  // The runtime's limit can only lower the cap: with 32 here, a limit of 10 gives 10 and a limit
  // of 100 gives 32.
  if (platform::Runtime* rt = platform::Runtime::Current()) maxIcons = std::min(maxIcons, rt->Web().Limits().maxListEntries);
  auto parsed = CrossPromoUtils::ParseList(json, &error, maxIcons);
  if (!parsed) {
    // A refused text leaves the previously downloaded list untouched.
    Warn("cross promo : downloaded list refused : " + error);
    return false;
  }
  m_downloadedData = std::move(*parsed);
  return true;
}

void CrossPromoPersister::OnLoadSuccess() {
  // The old names must be taken before m_storedData is replaced, or the pictures to delete could
  // no longer be told.
  const std::set<std::string> before = CachedNames(m_storedData);
  CrossPromoPersisterData adopted = m_downloadedData;
  if (m_dataSerializer) {
    m_dataSerializer->Save(adopted, kFileName);
    // A file that cannot be read back must not leave the views without a list: keep the downloaded one.
    if (auto reloaded = m_dataSerializer->Load<CrossPromoPersisterData>(kFileName)) adopted = std::move(*reloaded);
  }
  m_storedData = std::move(adopted);
  const std::set<std::string> after = CachedNames(m_storedData);
  if (platform::Runtime* rt = platform::Runtime::Current())
    for (const std::string& name : before)
      if (!after.count(name)) rt->Files().Delete(CrossPromoUtils::CachePath(name));
}

// A true answer also records the time, so ask only when a download will follow. With interval 300
// and a last start at 1000, 1299 is refused and 1300 passes. A last start of 0, as OnLoadFailed
// sets it, lets the next call through.
bool CrossPromoPersister::IsIntervalValid(int64_t interval) {
  const int64_t now = CrossPromoUtils::GetCurrentSecond();
  // A clock set back counts as a passed interval, or downloads would stop for the rest of the run.
  if (now >= m_lastTimeLoad && now - m_lastTimeLoad < interval) return false;
  m_lastTimeLoad = now;
  return true;
}

bool CrossPromoPersister::IsInStoredData(const std::vector<IconData>& stored, const IconData& downloaded,
                                         int iconIndex) {
  // A valid index compares that position only, so a reordered list counts as different; an index
  // out of range, such as -1, searches the whole list.
  if (iconIndex >= 0 && iconIndex < static_cast<int>(stored.size()))
    return IsIconsEqual(stored[static_cast<size_t>(iconIndex)], downloaded);
  for (const IconData& icon : stored)
    if (IsIconsEqual(icon, downloaded)) return true;
  return false;
}

}  // namespace CrossPromo
