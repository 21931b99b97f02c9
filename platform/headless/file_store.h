// Files under a real folder on disk, written atomically through a temporary file and a rename.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"

namespace platform::headless {

class DiskFileStore : public IFileStore {
 public:
  // The folder is created, with its parents, on the first write.
  explicit DiskFileStore(std::string rootDir);

  std::string Root() const override { return m_root; }
  bool Exists(std::string_view name) const override;
  bool DirectoryExists(std::string_view name) const override;
  bool CreateDirectory(std::string_view name) override;
  std::optional<std::string> ReadText(std::string_view name) const override;
  bool WriteText(std::string_view name, std::string_view text) override;
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const override;
  bool WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) override;
  bool Delete(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;

  // The file of a name inside the folder, or nothing when the name is refused (empty, absolute, "..", NUL).
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

 private:
  bool WriteAtomic(std::string_view name, const char* data, size_t size);
  bool EnsureRoot();
  std::string m_root;
};

// $XDG_DATA_HOME/<appId>, or ~/.local/share/<appId> when that is unset.
std::string DefaultDataDir(const std::string& appId);

}  // namespace platform::headless
