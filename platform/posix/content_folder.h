// Content read from a folder on disk. Paths are checked by the caller (the resources); a path that climbs
// out of the folder is refused here too.
#pragma once

#include <string>

#include "platform/content.h"

namespace platform::posix {

class FolderContent : public IContentReader {
 public:
  explicit FolderContent(std::string folder) : m_folder(std::move(folder)) {}
  std::string Origin() const override { return m_folder; }
  bool Available() const override;
  bool IsFile(std::string_view path) const override;
  std::optional<std::string> Read(std::string_view path) const override;
  std::vector<std::string> List(std::string_view folder, bool recursive) const override;
  std::string DiskFile(std::string_view path) const override;

 private:
  std::string m_folder;
};

}  // namespace platform::posix
