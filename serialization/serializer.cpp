/*
 * Moves JSON text between records and the file store, and decides when a file must not be written.
 * Loading notes the paths that could not be read, and saving refuses those for as long as this
 * object lives. Saving also stops while another instance owns the folder.
 */
#include "serialization/serializer.h"

#include <string>

#include "platform/runtime.h"

namespace Orvane::Serialization {

platform::IFileStore* JsonDataSerializer::Files() {
  // An explicit store wins; otherwise the runtime is asked at each call, so no pointer to its
  // store is kept.
  if (m_files) return m_files;
  platform::Runtime* rt = platform::Runtime::Current();
  return rt ? &rt->Files() : nullptr;
}

platform::Log* JsonDataSerializer::GetLog() {
  if (m_log) return m_log;
  platform::Runtime* rt = platform::Runtime::Current();
  return rt ? &rt->GetLog() : nullptr;
}

bool JsonDataSerializer::Exists(std::string_view path) {
  platform::IFileStore* files = Files();
  return files && files->Exists(path);
}

bool JsonDataSerializer::Delete(std::string_view path) {
  platform::IFileStore* files = Files();
  if (!files) return false;
  // A file that is already absent counts as deleted.
  if (!files->Exists(path)) return true;
  return files->Delete(path);
}

bool JsonDataSerializer::Rename(std::string_view from, std::string_view to) {
  platform::IFileStore* files = Files();
  return files && files->Rename(from, to);
}

bool JsonDataSerializer::MayWrite(platform::IFileStore& files) {
  if (files.OwnsFolder()) return true;
  if (!m_toldHeldElsewhere) {
    m_toldHeldElsewhere = true;
    if (platform::Log* log = GetLog())
      log->Warning("another instance of the game is using the data folder " + files.Root() + ", this one does not save");
  }
  return false;
}

bool JsonDataSerializer::SaveDocument(const Json& doc, std::string_view path) {
  platform::IFileStore* files = Files();
  // No error line here, as MayWrite has its own one-time warning.
  if (files && !MayWrite(*files)) return false;
  // Must come before WriteText, which would replace content nobody managed to read.
  if (m_unreadable.count(path)) return false;
  if (files && files->WriteText(path, DumpCompact(doc))) return true;
  if (platform::Log* log = GetLog()) {
    const std::string reason = files ? files->LastError() : std::string("no data folder");
    log->Error("could not write " + std::string(path) + (reason.empty() ? "" : " (" + reason + ")") + ", the old file is kept");
  }
  return false;
}

LoadStatus JsonDataSerializer::LoadDocument(std::string_view path, Json& out) {
  platform::IFileStore* files = Files();
  if (!files) return LoadStatus::Unavailable;
  // The result is ignored on purpose: reading goes on without ownership, and the call only brings
  // the warning forward to the first load.
  MayWrite(*files);
  if (!files->Exists(path)) return LoadStatus::Missing;
  std::optional<std::string> text = files->ReadText(path);
  if (!text) {
    m_unreadable.emplace(path);
    if (platform::Log* log = GetLog()) {
      const std::string reason = files->LastError();
      log->Error(std::string(path) + " could not be read" + (reason.empty() ? "" : " (" + reason + ")") +
                 ", it is kept as it is and not saved over in this run");
    }
    return LoadStatus::Unreadable;
  }
  Json doc = ParseJson(*text);
  // Only malformed text is caught here. A file holding [1] parses and returns Loaded, and the Load
  // template then turns it into Corrupt because it is not an object.
  if (doc.is_discarded()) return LoadStatus::Corrupt;
  out = std::move(doc);
  return LoadStatus::Loaded;
}

}  // namespace Orvane::Serialization
