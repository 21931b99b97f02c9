// The gallery of runs without a device: pictures are stored as PNG files under "gallery/" in the data folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_store.h"
#include "platform/codecs.h"
#include "platform/gallery.h"
#include "platform/log.h"

namespace platform::headless {

class FolderGallery : public IGalleryBridge {
 public:
  // Warnings go to `log`, or to the live runtime's log when none is given.
  explicit FolderGallery(IFileStore& files, Log* log = nullptr) : m_files(files), m_log(log) {}
  void SaveScreenshot(const std::string& base64Png, const std::string& fileName) override;

 private:
  IFileStore& m_files;
  Log* m_log;
};

// A file name that stays inside its folder: [A-Za-z0-9._-] kept, other bytes '_', no leading dots, at most
// 100 characters, ending in ".png".
std::string GallerySafeName(std::string_view fileName);

}  // namespace platform::headless
