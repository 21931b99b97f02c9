// The browser keeps the data folder in IndexedDB; every change is flushed at once so a closed tab loses
// nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/file_store.h"

namespace platform::web {

class SavingFileStore : public IFileStore {
 public:
  // `flush` runs after every change that succeeded; empty: the browser's persistent storage is synced.
  explicit SavingFileStore(std::unique_ptr<IFileStore> inner, std::function<void()> flush = {});
  std::string Root() const override { return m_inner->Root(); }
  bool Exists(std::string_view name) const override { return m_inner->Exists(name); }
  bool DirectoryExists(std::string_view name) const override { return m_inner->DirectoryExists(name); }
  bool CreateDirectory(std::string_view name) override { return Flushed(m_inner->CreateDirectory(name)); }
  std::optional<std::string> ReadText(std::string_view name) const override { return m_inner->ReadText(name); }
  bool WriteText(std::string_view name, std::string_view text) override {
    return Flushed(m_inner->WriteText(name, text));
  }
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const override {
    return m_inner->ReadBytes(name);
  }
  bool WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) override {
    return Flushed(m_inner->WriteBytes(name, bytes));
  }
  bool Delete(std::string_view name) override { return Flushed(m_inner->Delete(name)); }
  bool Rename(std::string_view from, std::string_view to) override { return Flushed(m_inner->Rename(from, to)); }
  std::string LastError() const override { return m_inner->LastError(); }
  bool OwnsFolder() const override { return m_inner->OwnsFolder(); }

 private:
  bool Flushed(bool ok);

  std::unique_ptr<IFileStore> m_inner;
  std::function<void()> m_flush;
};

// Writes the in-memory file system's persistent mounts back to IndexedDB (asynchronous, in order).
void SyncPersistentStorage();

}  // namespace platform::web
