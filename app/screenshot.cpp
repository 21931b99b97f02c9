#include "app/screenshot.h"

#include <filesystem>
#include <fstream>

#include "platform/codecs.h"
#include "platform/runtime.h"

namespace app {

ShotResult WriteScreenshot(platform::Runtime& runtime, const std::string& file, std::string& error) {
  if (!runtime.Renderer().CanDraw()) return ShotResult::NoDrawing;
  // Drawn again rather than read back: a window's presented frame cannot be read, and between frames
  // the trees are exactly as the last frame drew them.
  runtime.DrawFrame();
  std::optional<platform::RgbImage> image = runtime.Renderer().Capture();
  if (!image || image->width <= 0 || image->height <= 0) {
    error = "the frame could not be captured";
    return ShotResult::Failed;
  }
  const std::vector<uint8_t> png = platform::EncodePng(*image);
  const std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.flush();
    if (!out) {
      error = "cannot write \"" + file + "\"";
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return ShotResult::Failed;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot write \"" + file + "\": " + ec.message();
    std::filesystem::remove(temp, ec);
    return ShotResult::Failed;
  }
  return ShotResult::Written;
}

}  // namespace app
