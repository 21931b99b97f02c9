// Pictures of the last drawn frame, written as PNG files outside the data folder.
#pragma once

#include <string>

namespace platform {
class Runtime;
}

namespace app {

enum class ShotResult { Written, NoDrawing, Failed };

// Captures the last drawn frame into `file` (through a temporary file and a rename). NoDrawing when the
// backend does not draw; Failed with `error` set when there is no frame yet or the file cannot be written.
ShotResult WriteScreenshot(platform::Runtime& runtime, const std::string& file, std::string& error);

}  // namespace app
