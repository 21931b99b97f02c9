// Screenshots of the last drawn frame as PNG files.
#pragma once

#include <string>

#include "platform/codecs.h"
#include "platform/renderer.h"

namespace platform::sdl {

// Writes the renderer's last frame to `file` as PNG, through a temporary file and a rename. False when
// nothing can be captured or the file cannot be written (the old file is then kept).
bool SaveScreenshot(IRenderer& renderer, const std::string& file);

}  // namespace platform::sdl
