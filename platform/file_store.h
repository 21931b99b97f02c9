// The persistent data folder service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files under the persistent data folder. Names are relative ("ptddata.txt", "crosspromo/a.png"); a name
// that is absolute or climbs out of the folder ("..") is refused. Writes are atomic: a temporary file in
// the same folder is written, flushed and renamed over the old one, so a cut-off write keeps the old file.
class IFileStore {
 public:
  virtual ~IFileStore() = default;
  virtual std::string Root() const = 0;
  virtual bool Exists(std::string_view name) const = 0;
  virtual bool DirectoryExists(std::string_view name) const = 0;
  virtual bool CreateDirectory(std::string_view name) = 0;
  virtual std::optional<std::string> ReadText(std::string_view name) const = 0;
  virtual bool WriteText(std::string_view name, std::string_view text) = 0;
  virtual std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const = 0;
  virtual bool WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) = 0;
  virtual bool Delete(std::string_view name) = 0;
  // Renames a file inside the folder, replacing the target.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  // Why the last call that failed did so, naming the file and the system's reason; empty when unknown.
  virtual std::string LastError() const { return {}; }
  // False when another running instance holds the folder: reads work, every write is refused.
  virtual bool OwnsFolder() const { return true; }
};

}  // namespace platform
