/*
 * Turns a Base64 picture into a file in the gallery folder, which is fixed at construction.
 * SaveScreenshot() decodes before it looks at the folder, so bad data is reported first, and each
 * way out writes one log line. No failure reaches the caller: the log is where it shows.
 */
#include "platform/sdl/gallery.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/posix/file_store.h"
#include "platform/headless/gallery.h"
#include "platform/sdl/log.h"

namespace platform::sdl {

namespace fs = std::filesystem;

std::string DefaultGalleryDir() {
  // Relative values are ignored, as if unset.
  if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && dir[0] == '/') return (fs::path(dir) / kGalleryFolder).string();
  std::string home;
  // HOME wins over the account database, which is asked only when HOME is unset or relative. With
  // HOME=/home/u the result is /home/u/Pictures plus the game's folder.
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  }
  if (home.empty()) return {};
  return (fs::path(home) / "Pictures" / kGalleryFolder).string();
}

DesktopGallery::DesktopGallery(std::string folder, Log* log)
    : m_folder(folder.empty() ? DefaultGalleryDir() : std::move(folder)), m_log(log) {}

void DesktopGallery::SaveScreenshot(const std::string& base64Png, const std::string& fileName) {
  // From here on this result names both the file and the log lines; fileName is not used again.
  const std::string name = headless::GallerySafeName(fileName);
  const auto bytes = Base64Decode(base64Png);
  if (!bytes) {
    WriteLog(m_log, LogLevel::Warning, "gallery: picture \"" + name + "\" is not valid Base64, nothing saved");
    return;
  }
  if (m_folder.empty()) {
    WriteLog(m_log, LogLevel::Warning, "gallery: no pictures folder, \"" + name + "\" not saved");
    return;
  }
  // The file store writes through a temporary file and a rename, and creates the folder.
  posix::DiskFileStore folder(m_folder);
  const std::string path = (fs::path(m_folder) / name).string();
  if (!folder.WriteBytes(name, *bytes)) {
    WriteLog(m_log, LogLevel::Warning, "gallery: cannot write \"" + path + "\"");
    return;
  }
  WriteLog(m_log, LogLevel::Info, "gallery: saved \"" + path + "\"");
}

}  // namespace platform::sdl
