// Pictures of the screen, written as PNG files outside the data folder.
#pragma once

#include <string>

namespace platform {
class Runtime;
}

namespace app {

enum class ShotResult { Written, NoDrawing, Failed };

// Draws the current trees and writes the picture into `file` (through a temporary file and a rename).
// NoDrawing when the backend does not draw; Failed with `error` set when the capture or the write fails.
ShotResult WriteScreenshot(platform::Runtime& runtime, const std::string& file, std::string& error);

}  // namespace app
