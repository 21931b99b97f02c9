/*
 * Implements the key/value lists behind the saved records. Two linear searches, by key and by key
 * with value, carry nearly all lookups and edits, and both stop at the first match, so list order
 * decides which duplicate is seen. The TryGet methods overwrite their output even when nothing is
 * found.
 */
#include "serialization/save_data.h"

#include <cmath>

#include "util/math_ext.h"
#include "util/string_ext.h"

namespace Orvane::Pretend {

namespace {

// List is deduced as const or non-const, so one search serves both FindPair overloads with the
// fitting iterator.
template <class List>
auto FindKey(List& kv, std::string_view key) {
  for (auto it = kv.begin(); it != kv.end(); ++it)
    if (StringExt::IsEqual(it->k, key)) return it;
  return kv.end();
}

// The value goes through the same IsEqual as the key, so both follow one matching rule.
template <class List>
auto FindKeyValue(List& kv, std::string_view key, std::string_view value) {
  for (auto it = kv.begin(); it != kv.end(); ++it)
    if (StringExt::IsEqual(it->k, key) && StringExt::IsEqual(it->v, value)) return it;
  return kv.end();
}

}  // namespace

// With A=1 and a=2 in the list, inserting a=3 gives A=3 and a=2: only the first match changes.
void SaveObjectData::InsertPair(KVData entry) {
  auto it = FindKey(kv, entry.k);
  if (it != kv.end())
    it->v = std::move(entry.v);
  else
    kv.push_back(std::move(entry));
}

// Erases one entry only; with a duplicate further on, the next lookup finds that one.
void SaveObjectData::RemovePair(std::string_view key) {
  auto it = FindKey(kv, key);
  if (it != kv.end()) kv.erase(it);
}

void SaveObjectData::AddPairWithValue(std::string_view key, std::string_view value) {
  if (FindKeyValue(kv, key, value) != kv.end()) return;
  kv.emplace_back(std::string(key), std::string(value));
}

bool SaveObjectData::RemovePairWithValue(std::string_view key, std::string_view value) {
  auto it = FindKeyValue(kv, key, value);
  if (it == kv.end()) return false;
  kv.erase(it);
  return true;
}

const KVData* SaveObjectData::FindPair(std::string_view key) const {
  auto it = FindKey(kv, key);
  return it == kv.end() ? nullptr : &*it;
}

KVData* SaveObjectData::FindPair(std::string_view key) {
  auto it = FindKey(kv, key);
  return it == kv.end() ? nullptr : &*it;
}

const KVData* SaveObjectData::FindPairWithValue(std::string_view key, std::string_view value) const {
  auto it = FindKeyValue(kv, key, value);
  return it == kv.end() ? nullptr : &*it;
}

bool SaveObjectData::TryGetPair(std::string_view key, KVData& out) const {
  const KVData* found = FindPair(key);
  out = found ? *found : KVData();
  return found != nullptr;
}

bool SaveObjectData::TryGetPairWithValue(std::string_view key, std::string_view value, KVData& out) const {
  const KVData* found = FindPairWithValue(key, value);
  out = found ? *found : KVData();
  return found != nullptr;
}

bool SaveObjectData::TryGetString(std::string_view key, std::string& out) const {
  out.clear();
  const KVData* found = FindPair(key);
  if (!found) return false;
  out = found->v;
  return true;
}

// A stored "-1" also gives -1, so only the return value tells it from a missing key.
bool SaveObjectData::TryGetInt(std::string_view key, int& out) const {
  out = -1;
  const KVData* found = FindPair(key);
  return found && StringExt::TryParseInt(found->v, out);
}

std::vector<std::string> SaveObjectData::GetStrings(std::string_view key) const {
  std::vector<std::string> out;
  for (const KVData& e : kv)
    if (StringExt::IsEqual(e.k, key)) out.push_back(e.v);
  return out;
}

// The volumes and m_stopRateGame are left alone, so clearing progress keeps those settings.
void PtdPersisterData::ResetData() {
  m_sceneData.clear();
  m_records = SaveObjectData(std::string(SaveKeys::Record));
  m_processedRecords = SaveObjectData(std::string(SaveKeys::ProcessedRecord));
}

void PtdPersisterData::Sanitize() { m_soundVolume = SanitizeVolume(m_soundVolume); }

float SanitizeVolume(float volume) {
  // Comparisons with NaN are false, so it is caught before the range clamp. Otherwise 1.5 becomes
  // 1 and -0.2 becomes 0.
  if (std::isnan(volume)) return 1.0f;
  return MathExtensions::Clamp(volume, 0.0f, 1.0f);
}

}  // namespace Orvane::Pretend
