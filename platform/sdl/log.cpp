/*
 * Picks the target as each line is written, so a null log follows whichever runtime is current
 * then.
 */
#include "platform/sdl/log.h"

#include <cstdio>

#include "platform/runtime.h"

namespace platform::sdl {

void WriteLog(Log* log, LogLevel level, const std::string& text) {
  if (!log && Runtime::Current()) log = &Runtime::Current()->GetLog();
  if (log) {
    log->Write(level, text);
    return;
  }
  // Indexed by the numeric value of LogLevel.
  static constexpr const char* kLevels[] = {"info", "warning", "error"};
  std::fprintf(stderr, "%s: %s\n", kLevels[static_cast<int>(level)], text.c_str());
}

}  // namespace platform::sdl
