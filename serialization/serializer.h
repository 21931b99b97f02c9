// Save files as JSON records, through the platform's file store under the persistent data folder.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/file_store.h"
#include "platform/log.h"
#include "serialization/json_record.h"

namespace Orvane::Serialization {

enum class LoadStatus {
  Loaded = 0,       // read and parsed into the record
  Missing = 1,      // no such file
  Corrupt = 2,      // the file was read but is not a JSON object
  Unavailable = 3,  // no file store to read from
  Unreadable = 4,   // the file exists but the system could not read it (permissions, I/O error)
};

class IDataSerializer {
 public:
  virtual ~IDataSerializer() = default;

  // Writes the record as compact JSON, replacing the file atomically; false (and an error line) on failure.
  template <JsonRecord T>
  bool Save(const T& data, std::string_view path) {
    return SaveDocument(ToJson(data), path);
  }
  // Reads the file over `data`, which holds the new-file values: members that are missing or of the wrong
  // type keep them. `data` changes only when the result is Loaded.
  template <JsonRecord T>
  LoadStatus Load(std::string_view path, T& data) {
    Json doc;
    const LoadStatus status = LoadDocument(path, doc);
    if (status != LoadStatus::Loaded) return status;
    if (!doc.is_object()) return LoadStatus::Corrupt;
    FromJson(doc, data);
    return LoadStatus::Loaded;
  }
  // The record from a default-constructed one, or empty when the file is missing or unreadable.
  template <JsonRecord T>
  std::optional<T> Load(std::string_view path) {
    T data{};
    if (Load(path, data) != LoadStatus::Loaded) return std::nullopt;
    return data;
  }
  virtual bool Exists(std::string_view path) = 0;
  // Deletes the file if it exists; true when it is gone afterwards.
  virtual bool Delete(std::string_view path) = 0;
  // Moves a file aside, replacing the target.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  // Where file problems are reported; null when there is nowhere to report.
  virtual platform::Log* GetLog() = 0;

 protected:
  virtual bool SaveDocument(const Json& doc, std::string_view path) = 0;
  virtual LoadStatus LoadDocument(std::string_view path, Json& out) = 0;
};

// The game's serializer. Without explicit services it uses those of the live runtime at each call.
class JsonDataSerializer : public IDataSerializer {
 public:
  JsonDataSerializer() = default;
  JsonDataSerializer(platform::IFileStore& files, platform::Log& log) : m_files(&files), m_log(&log) {}

  bool Exists(std::string_view path) override;
  bool Delete(std::string_view path) override;
  bool Rename(std::string_view from, std::string_view to) override;
  platform::Log* GetLog() override;

 protected:
  bool SaveDocument(const Json& doc, std::string_view path) override;
  LoadStatus LoadDocument(std::string_view path, Json& out) override;

 private:
  platform::IFileStore* Files();
  // Says once that another instance holds the data folder; false while it does.
  bool MayWrite(platform::IFileStore& files);
  platform::IFileStore* m_files = nullptr;
  platform::Log* m_log = nullptr;
  bool m_toldHeldElsewhere = false;
  // Files that exist but could not be read this run: writing them would destroy what they hold.
  std::set<std::string, std::less<>> m_unreadable;
};

}  // namespace Orvane::Serialization
