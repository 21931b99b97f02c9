// The desktop gallery: screenshots are saved as PNG files in the user's pictures folder.
#pragma once

#include <string>

#include "platform/gallery.h"
#include "platform/log.h"

namespace platform::sdl {

inline constexpr const char* kGalleryFolder = "Quillberry Supermarket";

// $XDG_PICTURES_DIR, or ~/Pictures, joined with the game's folder; empty when no home is known.
std::string DefaultGalleryDir();

class DesktopGallery : public IGalleryBridge {
 public:
  // `folder` empty: DefaultGalleryDir(). Lines go to `log`, or to the live runtime's log.
  explicit DesktopGallery(std::string folder = {}, Log* log = nullptr);
  void SaveScreenshot(const std::string& base64Png, const std::string& fileName) override;
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
  Log* m_log;
};

}  // namespace platform::sdl
