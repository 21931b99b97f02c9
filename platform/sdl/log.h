// Log lines of the desktop backend: to the given log, else the live runtime's, else standard error.
#pragma once

#include <string>

#include "platform/log.h"

namespace platform::sdl {

void WriteLog(Log* log, LogLevel level, const std::string& text);

}  // namespace platform::sdl
