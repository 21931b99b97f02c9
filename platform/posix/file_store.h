// Files under a real folder on disk, written atomically through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"

namespace platform::posix {

enum class FolderLock {
  None,  // share the folder (tools, tests, one-off writers)
  Take,  // the game's own store: one instance at a time may write
};

class DiskFileStore : public IFileStore {
 public:
  // The folder is created, with its parents, on the first write (or at once when the lock is taken).
  // Taking the lock also removes the temporary files that an earlier run left behind.
  explicit DiskFileStore(std::string rootDir, FolderLock lock = FolderLock::None);
  ~DiskFileStore() override;
  DiskFileStore(const DiskFileStore&) = delete;
  DiskFileStore& operator=(const DiskFileStore&) = delete;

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
  std::string LastError() const override { return m_lastError; }
  bool OwnsFolder() const override { return !m_heldElsewhere; }

  // The file of a name inside the folder, or nothing when the name is refused (empty, absolute, "..", NUL).
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

  // The lock file inside the folder.
  static constexpr const char* kLockName = ".instance.lock";

 private:
  bool WriteAtomic(std::string_view name, const char* data, size_t size);
  bool EnsureRoot();
  void TakeLock();
  void RemoveStaleTemporaries();
  bool Fail(const std::string& what, int error) const;
  std::string m_root;
  int m_lockFd = -1;
  bool m_heldElsewhere = false;
  uint64_t m_salt = 0;
  uint64_t m_written = 0;
  mutable std::string m_lastError;
};

}  // namespace platform::posix
