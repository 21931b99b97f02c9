// An in-memory file store for save tests, with switches that make writes or renames fail.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"

namespace testing_support {

// Files are kept as text in a map by name. The byte calls go through the text calls, so the
// failure switches apply to them too. There are no directories, and creating one fails.
class MemoryFileStore : public platform::IFileStore {
 public:
  std::string Root() const override { return "memory"; }
  bool Exists(std::string_view name) const override { return m_files.count(std::string(name)) > 0; }
  bool DirectoryExists(std::string_view) const override { return false; }
  bool CreateDirectory(std::string_view) override { return false; }
  std::optional<std::string> ReadText(std::string_view name) const override {
    auto it = m_files.find(std::string(name));
    // Checked before the read switch, so a missing file gives no value and sets no error, while an
    // existing one that cannot be read also leaves a message.
    if (it == m_files.end()) return std::nullopt;
    if (failReads) {
      m_lastError = "memory/" + std::string(name) + ": Input/output error";
      return std::nullopt;
    }
    return it->second;
  }
  bool WriteText(std::string_view name, std::string_view text) override {
    // A refused write keeps the old text and is not counted; writes holds successful calls only.
    if (failWrites) {
      m_lastError = "memory/" + std::string(name) + ": No space left on device";
      return false;
    }
    m_files[std::string(name)] = std::string(text);
    ++writes;
    return true;
  }
  std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const override {
    auto text = ReadText(name);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
  }
  bool WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) override {
    return WriteText(name, std::string(bytes.begin(), bytes.end()));
  }
  bool Delete(std::string_view name) override { return m_files.erase(std::string(name)) > 0; }
  bool Rename(std::string_view from, std::string_view to) override {
    auto it = m_files.find(std::string(from));
    if (failRenames || it == m_files.end()) return false;
    // The text is moved out before its entry is erased, and a file already under the new name is
    // replaced.
    std::string text = std::move(it->second);
    m_files.erase(it);
    m_files[std::string(to)] = std::move(text);
    return true;
  }

  std::string LastError() const override { return m_lastError; }
  // The store only reports that another instance holds the folder. It does not block writes
  // itself, so the caller has to ask.
  bool OwnsFolder() const override { return !heldElsewhere; }

  // The text of a file, or "<missing>".
  std::string Text(const std::string& name) const {
    auto it = m_files.find(name);
    return it == m_files.end() ? "<missing>" : it->second;
  }
  // Put and Text go past the switches and the write counter, so a test can plant or inspect a file
  // while reads or writes are set to fail.
  void Put(const std::string& name, const std::string& text) { m_files[name] = text; }

  bool failWrites = false;
  bool failReads = false;
  bool failRenames = false;
  bool heldElsewhere = false;
  int writes = 0;

 private:
  std::map<std::string, std::string> m_files;
  // Mutable because the const ReadText records its failure here. A later success does not clear
  // it.
  mutable std::string m_lastError;
};

}  // namespace testing_support
