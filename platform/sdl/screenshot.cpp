/*
 * Takes the renderer's captured frame, encodes it as PNG and hands the bytes to a file store
 * rooted in the target's folder.
 */
#include "platform/sdl/screenshot.h"

#include <filesystem>

#include "platform/posix/file_store.h"
#include "platform/sdl/log.h"

namespace platform::sdl {

bool SaveScreenshot(IRenderer& renderer, const std::string& file) {
  const auto frame = renderer.Capture();
  if (!frame) {
    WriteLog(nullptr, LogLevel::Warning, "screenshot: no drawn frame to save in \"" + file + "\"");
    return false;
  }
  const std::filesystem::path path(file);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  posix::DiskFileStore store(folder);
  // A path ending in a slash has no file name and fails here before anything is encoded.
  if (path.filename().empty() || !store.WriteBytes(path.filename().string(), EncodePng(*frame))) {
    WriteLog(nullptr, LogLevel::Warning, "screenshot: cannot write \"" + file + "\"");
    return false;
  }
  return true;
}

}  // namespace platform::sdl
